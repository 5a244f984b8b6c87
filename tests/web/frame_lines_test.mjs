// The double frames' two lines on the screen, at odd window sizes and pixel
// ratios: the picture scaled sharp leaves neither line thinner than the
// other.
import assert from 'node:assert/strict';
import { expectText, openPage, test } from './browser.mjs';
import { decodePng } from './png.mjs';
import { BandHeight, BandWidth, CellHeight, CellWidth, PictureHeight, PictureWidth } from './vga_picture.mjs';

// How thick each of the two lines of a double frame's side comes out on the
// screen: the device pixels across the side, at the middle of one of its
// cells, each counted by how much of the frame's colour it shows, and
// given to the line whose pixels of the picture it covers.
function lineThicknesses(shot, canvas, { cellLeft, cellTop, vertical, lines, colour }) {
  const [scaleX, scaleY] = [canvas.width / PictureWidth, canvas.height / PictureHeight];
  const channel = colour === 2 ? 1 : 0;  // green or red, at 0xAA
  const thick = lines.map(() => 0);
  // Across the lines: device pixels along x for a vertical side, along y
  // for a horizontal one; along the side, the cell's middle.
  const [across, along, scaleAcross, from] = vertical
    ? [(i) => [i, Math.floor((cellTop + CellHeight / 2) * scaleY)], 'x', scaleX, cellLeft]
    : [(i) => [Math.floor((cellLeft + CellWidth / 2) * scaleX), i], 'y', scaleY, cellTop];
  const size = vertical ? CellWidth : CellHeight;
  for (let i = Math.floor(from * scaleAcross); i < Math.ceil((from + size) * scaleAcross); ++i) {
    const [x, y] = across(i);
    const value = shot.rgb[((canvas.y + y) * shot.width + canvas.x + x) * 3 + channel] / 0xaa;
    // The part of the picture this pixel covers, across the lines.
    const start = i / scaleAcross;
    const end = (i + 1) / scaleAcross;
    lines.forEach(([first, last], k) => {
      if (end > from + first && start < from + last + 1) thick[k] += value;
    });
  }
  return thick;
}

test('the two lines of every double frame are as thick as each other at odd sizes and pixel ratios', async () => {
  const session = await openPage();
  const failures = [];
  for (const viewport of [{ width: 1001, height: 701 }, { width: 1280, height: 1024 }, { width: 853, height: 611 }]) {
    for (const deviceScaleFactor of [1, 1.25, 3]) {
      const context = await session.browser.newContext({ viewport, deviceScaleFactor });
      try {
        const page = await context.newPage();
        await page.goto(`${session.origin}/`);
        await expectText(page, 5, 5, ' Do you want to use the');
        const canvas = await page.evaluate((ratio) => {
          const element = document.getElementById('screen');
          const box = element.getBoundingClientRect();
          return { x: Math.round(box.x * ratio), y: Math.round(box.y * ratio), width: element.width,
                   height: element.height };
        }, deviceScaleFactor);
        const shot = decodePng(await page.screenshot());
        // The screen shows the canvas pixel for pixel: a part of it with
        // both frames in it is found as it is in the screenshot, where
        // layout put it, give or take a device pixel of rounding.
        const part = { width: Math.round(canvas.width * 0.7), rows: [] };
        for (let k = 0; k < 24; ++k) part.rows.push(Math.floor(canvas.height * 0.6 * k / 24));
        // The rows' bytes, one after the other, in base 64 on the way out.
        const heldRows = Buffer.from(await page.evaluate(({ width, rows }) => {
          const context = document.getElementById('screen').getContext('2d');
          let text = '';
          for (const y of rows) {
            const data = context.getImageData(0, y, width, 1).data;
            for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
          }
          return btoa(text);
        }, part), 'base64');
        const held = part.rows.map((y, k) => heldRows.subarray(k * part.width * 4, (k + 1) * part.width * 4));
        const matches = (dx, dy) => part.rows.every((y, k) => {
          for (let x = 0; x < part.width; ++x) {
            const i = ((canvas.y + dy + y) * shot.width + canvas.x + dx + x) * 3;
            const j = x * 4;
            if (shot.rgb[i] !== held[k][j] || shot.rgb[i + 1] !== held[k][j + 1] || shot.rgb[i + 2] !== held[k][j + 2]) {
              return false;
            }
          }
          return true;
        });
        const offsets = [[0, 0], [-1, 0], [0, -1], [-1, -1], [1, 0], [0, 1], [1, 1], [-1, 1], [1, -1]];
        const found = offsets.find(([dx, dy]) => matches(dx, dy));
        assert.ok(found, `${viewport.width}x${viewport.height} at ${deviceScaleFactor}: the canvas is not shown pixel for pixel`);
        canvas.x += found[0];
        canvas.y += found[1];
        // The title box (green, rows 8-16, columns 29-51) and the mouse
        // box (red, rows 3-7, columns 2-31): both lines of each side.
        const sides = [];
        for (const { top, left, bottom, right, colour } of [{ top: 8, left: 29, bottom: 16, right: 51, colour: 2 },
                                                            { top: 3, left: 2, bottom: 7, right: 31, colour: 4 }]) {
          const middleRow = Math.floor((top + bottom) / 2);
          const middleColumn = Math.floor((left + right) / 2);
          for (const [row, column, vertical] of [[middleRow, left, true], [middleRow, right, true],
                                                 [top, middleColumn, false], [bottom, middleColumn, false]]) {
            // In the font: the vertical double line's two lines are pixel
            // columns 2-3 and 5-6 of the cell, the horizontal one's lines
            // 5 and 7.
            sides.push({ cellLeft: BandWidth + (column - 1) * CellWidth, cellTop: BandHeight + (row - 1) * CellHeight,
                         vertical, lines: vertical ? [[2, 3], [5, 6]] : [[5, 5], [7, 7]], colour,
                         what: `row ${row}, column ${column}` });
          }
        }
        for (const side of sides) {
          const [a, b] = lineThicknesses(shot, canvas, side);
          const what = `${viewport.width}x${viewport.height} at ${deviceScaleFactor}, ${side.what}`;
          if (Math.abs(a - b) > 0.1) failures.push(`${what}: ${a.toFixed(2)} and ${b.toFixed(2)} pixels`);
        }
      } finally {
        await context.close();
      }
    }
  }
  await session.close();
  assert.deepEqual(failures, []);
});
