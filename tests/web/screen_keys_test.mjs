// The on-screen keys' labels: drawn in the font the game read, once the
// keys first show, and not at all from a font the game refused.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expectText, openPage, tapCell, test, TestPage } from './browser.mjs';

// The page's own font (PSF 1, its glyphs from byte 4 on) as a PSF 2 file
// of 256 glyphs, with header fields replaced by changes (offsets to
// values).
function psf2Font(changes = {}) {
  const glyphs = readFileSync(join(TestPage, 'default8x16.psf')).subarray(4, 4 + 256 * 16);
  const header = Buffer.alloc(32);
  [0x864ab572, 0, 32, 0, 256, 16, 16, 8].forEach((value, i) => header.writeUInt32LE(value, i * 4));
  for (const [at, value] of Object.entries(changes)) header.writeUInt32LE(value, Number(at));
  return Buffer.concat([header, glyphs]);
}

const HeaderSizeAt = 8;
const CharSizeAt = 20;
const HeightAt = 24;

// What the keys show: for each, a label drawn (its rows of pixels, 1 where
// the font's pixel is set) or none.
function keyLabels() {
  return [...document.querySelectorAll('#keys button')].map((key) => {
    const label = key.querySelector('canvas');
    if (!label) return null;
    const { data } = label.getContext('2d').getImageData(0, 0, label.width, label.height);
    const rows = [];
    for (let y = 0; y < label.height; ++y) {
      let row = '';
      for (let x = 0; x < label.width; ++x) row += data[(y * label.width + x) * 4 + 3] ? '1' : '0';
      rows.push(row);
    }
    return rows;
  });
}

// A glyph of the page's font as keyLabels gives it.
function glyphRows(code) {
  const font = readFileSync(join(TestPage, 'default8x16.psf'));
  return [...font.subarray(4 + code * 16, 4 + code * 16 + 16)].map((bits) => bits.toString(2).padStart(8, '0'));
}

test('the keys\' labels are drawn in the game\'s font when the keys first show, never on a page without them',
     async () => {
  const { page, errors, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.equal(await page.locator('#keys').isHidden(), true);
    assert.equal(await page.locator('#keys canvas').count(), 0, 'labels drawn for keys that do not show');
    // A first touch brings the keys.
    await page.evaluate(() => window.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch' })));
    await page.waitForFunction(() => document.querySelectorAll('#keys canvas').length === 25);
    const labels = await page.evaluate(keyLabels);
    assert.deepEqual(labels[0], glyphRows(0x31), 'the label of 1');
    // The up arrow is code 18h of the PC's, Enter two codes.
    assert.deepEqual(labels[13], glyphRows(0x18), 'the label of Up');
    assert.deepEqual(labels[24], glyphRows(0x11).map((row, i) => row + glyphRows(0xd9)[i]), 'the label of Enter');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a font the game refuses draws no labels, whatever its header says; one it reads draws them', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zifferon-page-'));
  cpSync(TestPage, folder, { recursive: true });
  try {
    const fonts = [
      ['a PSF 2 font', psf2Font()],
      ['a height of 2^31', psf2Font({ [HeightAt]: 0x80000000 })],
      ['a height of 2^31 + 16', psf2Font({ [HeightAt]: 0x80000010 })],
      ['a height of 2^32 - 1', psf2Font({ [HeightAt]: 0xffffffff })],
      ['a character size of 0', psf2Font({ [CharSizeAt]: 0 })],
      ['a header size of 0', psf2Font({ [HeaderSizeAt]: 0 })],
    ];
    for (const [what, font] of fonts) {
      writeFileSync(join(folder, 'default8x16.psf'), font);
      const { page, errors, close } = await openPage(folder, { hasTouch: true });
      try {
        await expectText(page, 5, 5, ' Do you want to use the');
        await tapCell(page, 12, 40);
        await page.waitForFunction(() => !document.getElementById('keys').hidden);
        // The page still answers, and draws labels exactly when the game
        // shows its picture.
        const problem = await page.locator('#again').isVisible() ? await page.locator('#again').textContent() : '';
        const drawn = (await page.evaluate(keyLabels)).filter((label) => label !== null).length;
        if (what === 'a PSF 2 font') assert.equal(problem, '', what);
        assert.match(problem, /^$|^Cannot show the game: .+\.$/, what);
        assert.equal(drawn, problem ? 0 : 25, `${what}: ${drawn} labels drawn, the page says "${problem}"`);
        assert.deepEqual(errors, [], what);
      } finally {
        await close();
      }
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
