// The canvas shows the VGA's picture: each cell's pixels from the console
// font in the VGA's colours, the band around the cells, the driver's
// pointer, at 4:3 whatever the window.
import assert from 'node:assert/strict';
import {
  expectPointerAt, expectText, moveToCell, openPage, pointerCell, snapshot, test,
} from './browser.mjs';
import {
  BandHeight, BandWidth, CellHeight, CellWidth, expectedCell, Palette, PictureHeight, PictureWidth, wholePixels,
} from './vga_picture.mjs';


// The canvas's pixels inside a part of the picture, as the picture's pixel
// each shows: [[x, y, 0xRRGGBB], ...] for every canvas pixel off the seams.
async function canvasPixelsIn(page, left, top, width, height) {
  const { shownWidth, shownHeight } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { shownWidth: canvas.width, shownHeight: canvas.height };
  });
  const columns = wholePixels(shownWidth, PictureWidth);
  const rows = wholePixels(shownHeight, PictureHeight);
  // The canvas's part that shows the picture's part.
  const x0 = Math.floor(left * shownWidth / PictureWidth);
  const y0 = Math.floor(top * shownHeight / PictureHeight);
  const x1 = Math.min(shownWidth, Math.ceil((left + width) * shownWidth / PictureWidth));
  const y1 = Math.min(shownHeight, Math.ceil((top + height) * shownHeight / PictureHeight));
  const data = await page.evaluate(([x, y, w, h]) => Array.from(
      document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data), [x0, y0, x1 - x0, y1 - y0]);
  const pixels = [];
  for (let y = y0; y < y1; ++y) {
    if (rows[y] < top || rows[y] >= top + height) continue;
    for (let x = x0; x < x1; ++x) {
      if (columns[x] < left || columns[x] >= left + width) continue;
      const i = ((y - y0) * (x1 - x0) + x - x0) * 4;
      pixels.push([columns[x], rows[y], data[i] << 16 | data[i + 1] << 8 | data[i + 2]]);
    }
  }
  return pixels;
}

async function assertCell(page, row, column, shownAttribute, what) {
  const screen = await snapshot(page);
  const character = screen.rows[row - 1].charCodeAt(column - 1);
  const attribute = shownAttribute ?? screen.attributes[row - 1][column - 1];
  const expected = expectedCell(character, attribute);
  const left = BandWidth + (column - 1) * CellWidth;
  const top = BandHeight + (row - 1) * CellHeight;
  const pixels = await canvasPixelsIn(page, left, top, CellWidth, CellHeight);
  assert.equal(new Set(pixels.map(([x, y]) => `${x},${y}`)).size, CellWidth * CellHeight, `${what}: all seen`);
  const wrong = pixels.filter(([x, y, colour]) => colour !== expected[(y - top) * CellWidth + x - left]);
  assert.deepEqual(wrong, [], `${what}: character ${character}, attribute ${attribute.toString(16)}`);
}

test('cells, band and pointer on the canvas are the VGA\'s pixels', async () => {
  // At least two device pixels to a pixel of the picture, each way: each
  // of its pixels has a canvas pixel of its own.
  const { page, close } = await openPage(undefined, { contextOptions: { deviceScaleFactor: 2 } });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await assertCell(page, 1, 2, undefined, 'the header\'s Z');
    await assertCell(page, 2, 40, undefined, 'the half block of the header\'s rule');
    await assertCell(page, 3, 2, undefined, 'a frame\'s corner, its ninth column drawn on');
    await assertCell(page, 6, 19, undefined, 'the y of y/n');
    await assertCell(page, 12, 60, undefined, 'a blank');
    const band = [];
    for (const [x, y, width, height] of [[0, 0, 738, 7], [0, 407, 738, 7], [0, 0, 9, 414], [729, 0, 9, 414]]) {
      band.push(...(await canvasPixelsIn(page, x, y, width, height)).filter(([, , colour]) => colour !== Palette[5]));
    }
    assert.deepEqual(band, [], 'the magenta border in the band');

    // The game's pointer: its cell with the colours inverted, the
    // intensity cleared.
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    const { pointer } = await snapshot(page);
    assert.ok(pointer.visible);
    const row = Math.floor(pointer.y / 8) + 1;
    const column = Math.floor(pointer.x / 8) + 1;
    const under = (await snapshot(page)).attributes[row - 1][column - 1];
    await assertCell(page, row, column, (under & 0x77) ^ 0x77, 'the pointer\'s cell');
  } finally {
    await close();
  }
});

test('the picture is shown at 4:3 exactly, as large as the window lets it, in whole pixels', async () => {
  const { page, close } = await openPage(undefined, { viewport: { width: 1300, height: 700 } });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    const sizes = [];
    for (const viewport of [{ width: 1300, height: 700 }, { width: 500, height: 900 }]) {
      await page.setViewportSize(viewport);
      await page.waitForTimeout(100);
      const box = await page.locator('#screen').boundingBox();
      const stage = await page.locator('#stage').boundingBox();
      sizes.push([box.width, box.height]);
      assert.equal(box.width * 3, box.height * 4, `${box.width}x${box.height}`);
      assert.ok(box.width <= stage.width && box.height <= stage.height);
      assert.ok(box.width > stage.width - 4 || box.height > stage.height - 3, 'fills one side');
      assert.equal(box.width, Math.round(box.width), 'whole pixels');
    }
    assert.notDeepEqual(sizes[0], sizes[1], 'follows the window');
  } finally {
    await close();
  }
});

// The layout step of a pixel ratio in device pixels: the fewest that make a
// whole number of 64ths of a CSS pixel.
const LayoutSteps = { 1: 1, 1.5: 3, 2: 1, 2.625: 8 };

test('the picture stands in the middle of its stage, each way, at any size and pixel ratio', async () => {
  const failures = [];
  for (const ratio of [1, 1.5, 2, 2.625]) {
    const { page, close } = await openPage(undefined, { viewport: { width: 1300, height: 700 },
                                                        contextOptions: { deviceScaleFactor: ratio } });
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      for (const viewport of [{ width: 1300, height: 700 }, { width: 501, height: 903 }, { width: 777, height: 611 }]) {
        await page.setViewportSize(viewport);
        await page.waitForFunction(({ width }) => innerWidth === width, viewport);
        await page.waitForTimeout(50);
        const gaps = await page.evaluate(() => {
          const picture = document.getElementById('screen').getBoundingClientRect();
          const stage = document.getElementById('stage').getBoundingClientRect();
          // In device pixels.
          return [picture.left - stage.left, stage.right - picture.right, picture.top - stage.top,
                  stage.bottom - picture.bottom].map((gap) => gap * devicePixelRatio);
        });
        const [left, right, top, bottom] = gaps;
        // The two gaps differ by less than two steps: each is a whole
        // number of them, and the free space may be an odd number.
        const step = LayoutSteps[ratio];
        const centred = (before, after) => before >= -0.01 && after >= -0.01 &&
            Math.abs(after - before) < 2 * step - 0.01;
        if (!centred(left, right) || !centred(top, bottom)) {
          failures.push(`${viewport.width}x${viewport.height} at ${ratio}: gaps ${gaps.map((gap) => gap.toFixed(2))}`);
        }
      }
    } finally {
      await close();
    }
  }
  assert.deepEqual(failures, []);
});

test('the game\'s pointer moved alone is shown where it went, and its old cell as it was', async () => {
  const { page, close } = await openPage(undefined, { contextOptions: { deviceScaleFactor: 2 } });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
    // Along the menu's item: nothing but the pointer changes on the screen.
    const [row, column] = [10, 45];
    await expectPointerAt(page, row, column, 'the menu');
    const before = (await snapshot(page)).rows;
    await moveToCell(page, 10, 50);
    await page.waitForFunction(() => window.zifferonTest.snapshot().pointer.x >= 8 * 46, null, { polling: 20 });
    const to = await pointerCell(page);
    assert.equal(to[0], row);
    assert.deepEqual((await snapshot(page)).rows, before);
    const under = (await snapshot(page)).attributes[to[0] - 1][to[1] - 1];
    await assertCell(page, ...to, (under & 0x77) ^ 0x77, 'the pointer\'s new cell');
    await assertCell(page, row, column, undefined, 'the pointer\'s old cell');
  } finally {
    await close();
  }
});

// --- the cursor's blink ------------------------------------------------------
// The VGA's blink: 8 frames of 70 shown, 8 not.
const cursorShownAt = (ms) => Math.floor(ms / 1000 * 70) % 16 < 8;
const BlinkPhaseMs = 8 / 70 * 1000;
// How late after its time a blink may come and still count as on time.
const BlinkLatenessMs = 40;

// The pixels that show cells, sampled in the page for a while: at each
// sample its time on the page's clock (the program's) and what each cell
// showed, as the picture's pixels of the cell.
async function sampleCells(page, cells, durationMs) {
  const { shownWidth, shownHeight } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { shownWidth: canvas.width, shownHeight: canvas.height };
  });
  const columns = wholePixels(shownWidth, PictureWidth);
  const rows = wholePixels(shownHeight, PictureHeight);
  const parts = cells.map(([row, column]) => {
    const left = BandWidth + (column - 1) * CellWidth;
    const top = BandHeight + (row - 1) * CellHeight;
    const x0 = Math.floor(left * shownWidth / PictureWidth);
    const y0 = Math.floor(top * shownHeight / PictureHeight);
    const x1 = Math.ceil((left + CellWidth) * shownWidth / PictureWidth);
    const y1 = Math.ceil((top + CellHeight) * shownHeight / PictureHeight);
    return { left, top, x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
  });
  const { samples, looks } = await page.evaluate(async ({ parts, durationMs }) => {
    // What shows: the picture's canvas, and over it the cursor's while it
    // shows.
    const canvas = document.getElementById('screen');
    const cursor = document.getElementById('cursor');
    const shows = (x, y, width, height) => {
      const picture = canvas.getContext('2d').getImageData(x, y, width, height);
      if (cursor.hidden) return picture.data;
      const ratio = window.devicePixelRatio;
      const left = Math.round((parseFloat(cursor.style.left) - parseFloat(canvas.style.left)) * ratio);
      const top = Math.round((parseFloat(cursor.style.top) - parseFloat(canvas.style.top)) * ratio);
      const over = cursor.getContext('2d').getImageData(0, 0, cursor.width, cursor.height).data;
      for (let j = 0; j < height; ++j) {
        for (let i = 0; i < width; ++i) {
          const cx = x + i - left;
          const cy = y + j - top;
          if (cx < 0 || cy < 0 || cx >= cursor.width || cy >= cursor.height) continue;
          picture.data.set(over.subarray((cy * cursor.width + cx) * 4, (cy * cursor.width + cx) * 4 + 4),
                           (j * width + i) * 4);
        }
      }
      return picture.data;
    };
    const looks = [];
    const samples = [];
    const end = performance.now() + durationMs;
    while (performance.now() < end) {
      const atMs = performance.now();
      samples.push({ atMs, looks: parts.map(({ x, y, width, height }) => {
        const look = Array.from(shows(x, y, width, height)).join();
        if (!looks.includes(look)) looks.push(look);
        return looks.indexOf(look);
      }) });
      await new Promise((resolve) => setTimeout(resolve, 7));
    }
    return { samples, looks: looks.map((look) => look.split(',').map(Number)) };
  }, { parts, durationMs });
  // A look as the picture's pixels of the cell, row by row; -1 where no
  // canvas pixel shows a pixel whole.
  const cellPixels = (data, { left, top, x, y, width }) => {
    const pixels = new Array(CellWidth * CellHeight).fill(-1);
    for (let j = 0; j < data.length / 4; ++j) {
      const px = columns[x + j % width] - left;
      const py = rows[y + Math.floor(j / width)] - top;
      if (px < 0 || px >= CellWidth || py < 0 || py >= CellHeight) continue;
      pixels[py * CellWidth + px] = data[j * 4] << 16 | data[j * 4 + 1] << 8 | data[j * 4 + 2];
    }
    return pixels;
  };
  return samples.map(({ atMs, looks: seen }) => ({
    atMs, cells: seen.map((look, k) => cellPixels(looks[look], parts[k])),
  }));
}

// A cell with the cursor on lines top-bottom, drawn in its foreground.
function expectedCursorCell(character, attribute, [top, bottom]) {
  const pixels = expectedCell(character, attribute);
  for (let line = top; line <= bottom; ++line) {
    pixels.fill(Palette[attribute & 0x0f], line * CellWidth, (line + 1) * CellWidth);
  }
  return pixels;
}

// Each sample shows the cell lit or unlit, lit when the VGA shows the
// cursor (give or take a blink come late); both were seen.
function assertBlinks(samples, k, lit, unlit, what) {
  const seen = new Set();
  for (const { atMs, cells } of samples) {
    const look = cells[k];
    const is = (expected) => look.every((p, i) => p === -1 || p === expected[i]);
    const shown = is(lit) ? true : is(unlit) ? false : null;
    assert.notEqual(shown, null, `${what} at ${atMs.toFixed(1)} ms: neither the cursor nor the cell without it`);
    seen.add(shown);
    const intoPhaseMs = atMs % BlinkPhaseMs;
    if (intoPhaseMs > BlinkLatenessMs && BlinkPhaseMs - intoPhaseMs > 2) {
      assert.equal(shown, cursorShownAt(atMs),
                   `${what} at ${atMs.toFixed(1)} ms, ${intoPhaseMs.toFixed(1)} ms into a blink`);
    }
  }
  assert.deepEqual([...seen].sort(), [false, true], `${what}: shown and hidden`);
}

test('the cursor blinks at its cell in its lines at the VGA\'s pace, typed on, and at a new size', async () => {
  const { page, close } = await openPage(undefined, { contextOptions: { deviceScaleFactor: 1.25 } });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    for (const key of ['n', 'Space']) await page.keyboard.press(key);
    await expectText(page, 10, 32, 'Play the Game');
    for (const key of ['Enter', '1']) await page.keyboard.press(key);
    await expectText(page, 16, 36, 'Enter the name(s)...');
    const { cursor, rows, attributes } = await snapshot(page);
    assert.ok(cursor.visible);
    const { row, column } = cursor;
    const attribute = attributes[row - 1][column - 1];
    // The field's cursor is an underline: the cell's last two lines.
    const Underline = [14, 15];
    const cellOf = (character) => ({
      lit: expectedCursorCell(character, attribute, Underline), unlit: expectedCell(character, attribute),
    });
    const blank = cellOf(rows[row - 1].charCodeAt(column - 1));
    let samples = await sampleCells(page, [[row, column]], 1200);
    assertBlinks(samples, 0, blank.lit, blank.unlit, 'the empty field\'s first cell');

    // Typed on, the cursor moves on and leaves the letter behind it plain.
    await page.keyboard.press('A');
    await page.waitForFunction((c) => zifferonTest.snapshot().cursor.column === c + 1, column);
    await expectText(page, row, column, 'A');
    samples = await sampleCells(page, [[row, column], [row, column + 1]], 1200);
    const letter = expectedCell(65, attribute);
    const stale = samples.filter(({ cells }) => cells[0].some((p, i) => p !== -1 && p !== letter[i]));
    assert.deepEqual(stale.map(({ atMs }) => atMs), [], 'the typed letter, without the cursor');
    const next = cellOf((await snapshot(page)).rows[row - 1].charCodeAt(column));
    assertBlinks(samples, 1, next.lit, next.unlit, 'the cell after the letter');

    // A new size puts the picture on the canvas again, the blink with it.
    const width = await page.evaluate(() => document.getElementById('screen').width);
    await page.setViewportSize({ width: 900, height: 700 });
    await page.waitForFunction((before) => document.getElementById('screen').width < before, width);
    samples = await sampleCells(page, [[row, column], [row, column + 1]], 1200);
    assert.deepEqual(samples.filter(({ cells }) => cells[0].some((p, i) => p !== -1 && p !== letter[i]))
        .map(({ atMs }) => atMs), [],
                     'the letter at the new size');
    assertBlinks(samples, 1, next.lit, next.unlit, 'the cell after the letter at the new size');
  } finally {
    await close();
  }
});
