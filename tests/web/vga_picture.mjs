// The VGA's picture as the page should draw it: its colours, its cells and
// band, the console font's glyphs, and which canvas pixels show a pixel of
// the picture whole.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { TestPage } from './browser.mjs';

// The VGA's sixteen text colours.
export const Palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
export const CellWidth = 9;
export const CellHeight = 16;
export const BandWidth = 9;
export const BandHeight = 7;

// Glyph n of the PSF (version 1) font the page loads: 16 lines of 8 pixels.
const font = readFileSync(`${TestPage}/default8x16.psf`);
assert.equal(font.readUInt16LE(0), 0x0436, 'a PSF 1 font');
const glyphLine = (code, line) => font[4 + code * 16 + line];

// A cell as the VGA draws it: the glyph in the foreground, the rest in the
// background; the ninth column repeats the eighth for the line-drawing
// codes 0xC0-0xDF and is background for the others.
export function expectedCell(character, attribute) {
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

export const PictureWidth = 738;
export const PictureHeight = 414;

// The canvas holds the picture at its own device pixels, scaled sharp: a
// canvas pixel that lies wholly inside one of the picture's pixels is that
// pixel's colour exactly; the others, at the seams, are blends. Per axis,
// the picture's pixel that canvas pixel i lies in, or -1 for a seam.
export function wholePixels(shown, picture) {
  const inside = [];
  for (let i = 0; i < shown; ++i) {
    const first = Math.floor(i * picture / shown);
    inside.push((i + 1) * picture <= (first + 1) * shown ? first : -1);
  }
  return inside;
}
