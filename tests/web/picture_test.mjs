// The canvas shows the VGA's picture: each cell's pixels from the console
// font in the VGA's colours, the band around the cells, the driver's
// pointer, at 4:3 whatever the window.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { expectText, openPage, snapshot, test, TestPage } from './browser.mjs';

// The VGA's sixteen text colours.
const Palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const CellWidth = 9;
const CellHeight = 16;
const BandWidth = 9;
const BandHeight = 7;

// Glyph n of the PSF (version 1) font the page loads: 16 lines of 8 pixels.
const font = readFileSync(`${TestPage}/default8x16.psf`);
assert.equal(font.readUInt16LE(0), 0x0436, 'a PSF 1 font');
const glyphLine = (code, line) => font[4 + code * 16 + line];

// A cell as the VGA draws it: the glyph in the foreground, the rest in the
// background; the ninth column repeats the eighth for the line-drawing
// codes 0xC0-0xDF and is background for the others.
function expectedCell(character, attribute) {
  const pixels = [];
  for (let line = 0; line < CellHeight; ++line) {
    for (let x = 0; x < CellWidth; ++x) {
      const column = x < 8 ? x : (character >= 0xc0 && character <= 0xdf ? 7 : -1);
      const set = column >= 0 && (glyphLine(character, line) >> (7 - column) & 1) === 1;
      pixels.push(Palette[set ? attribute & 0x0f : attribute >> 4 & 0x07]);
    }
  }
  return pixels;
}

// A cell's pixels as the canvas holds them, 0xRRGGBB each.
function canvasCell(page, row, column) {
  return page.evaluate(({ x, y, width, height }) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(x, y, width, height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push(data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
    return pixels;
  }, { x: BandWidth + (column - 1) * CellWidth, y: BandHeight + (row - 1) * CellHeight, width: CellWidth,
       height: CellHeight });
}

async function assertCell(page, row, column, shownAttribute, what) {
  const screen = await snapshot(page);
  const character = screen.rows[row - 1].charCodeAt(column - 1);
  const attribute = shownAttribute ?? screen.attributes[row - 1][column - 1];
  assert.deepEqual(await canvasCell(page, row, column), expectedCell(character, attribute),
                   `${what}: character ${character}, attribute ${attribute.toString(16)}`);
}

test('cells, band and pointer on the canvas are the VGA\'s pixels', async () => {
  const { page, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await assertCell(page, 1, 2, undefined, 'the header\'s Z');
    await assertCell(page, 2, 40, undefined, 'the half block of the header\'s rule');
    await assertCell(page, 3, 2, undefined, 'a frame\'s corner, its ninth column drawn on');
    await assertCell(page, 6, 19, undefined, 'the y of y/n');
    await assertCell(page, 12, 60, undefined, 'a blank');
    const band = await page.evaluate(() => {
      const context = document.getElementById('screen').getContext('2d');
      return [[0, 0], [737, 413], [4, 200], [400, 410]].map(([x, y]) => {
        const [r, g, b] = context.getImageData(x, y, 1, 1).data;
        return r << 16 | g << 8 | b;
      });
    });
    assert.deepEqual(band, Array(4).fill(Palette[5]), 'the magenta border in the band');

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
