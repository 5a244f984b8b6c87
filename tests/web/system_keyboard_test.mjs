// Sideways with the system keyboard up, the page has a strip of the screen
// (emulated by a viewport 190 pixels high): the name field with its cursor,
// and the keys the field needs, stay on it and a finger large.
import assert from 'node:assert/strict';
import { cellPoint, expectText, openPage, snapshot, tapCell, test } from './browser.mjs';

const Phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const tapKey = (page, name) => page.locator(`#keys button[aria-label="${name}"]`).tap();

async function shownKeys(page) {
  return page.evaluate(() => [...document.querySelectorAll('#keys button')].filter((key) => key.offsetParent !== null)
      .map((key) => {
        const box = key.getBoundingClientRect();
        return { name: key.getAttribute('aria-label'), width: box.width, height: box.height,
                 inside: box.left >= -0.5 && box.top >= -0.5 && box.right <= innerWidth + 0.5 &&
                         box.bottom <= innerHeight + 0.5 };
      }));
}

test('with the system keyboard up the field and its keys stay in the strip left above it', async () => {
  const { page, errors, close } = await openPage(undefined, { viewport: { width: 844, height: 390 },
                                                              contextOptions: Phone });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await tapCell(page, 12, 40);
    await tapKey(page, 'y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await tapKey(page, 'Space');
    await expectText(page, 10, 32, 'Play the Game');
    await tapKey(page, 'Enter');
    await expectText(page, 14, 34, 'How many players?');
    await tapKey(page, '1');
    await expectText(page, 16, 36, 'Enter the name(s)...');
    await tapKey(page, 'Keyboard for names');
    await page.setViewportSize({ width: 844, height: 190 });
    await page.keyboard.insertText('Ann');
    await page.waitForFunction(() => zifferonTest.snapshot().rows.some((row) => row.includes('Ann')));

    // The field's keys, each on the strip and a finger large.
    const keys = await shownKeys(page);
    assert.deepEqual(keys.map((key) => key.name).sort(), ['Backspace', 'Enter', 'Escape', 'Keyboard for names']);
    for (const key of keys) {
      assert.ok(key.inside && key.width >= 44 && key.height >= 44, JSON.stringify(key));
    }
    // The cursor's cell is on the strip, beside the keys, and so is the
    // field's row to either side of it.
    const { cursor } = await snapshot(page);
    assert.ok(cursor.visible);
    const keysLeft = await page.locator('#controls').evaluate((element) => element.getBoundingClientRect().left);
    for (const column of [cursor.column - 4, cursor.column, cursor.column + 4]) {
      const point = await cellPoint(page, cursor.row, column);
      assert.ok(point.y > 0 && point.y < 190 && point.x > 0 && point.x < keysLeft,
                `the field's row at column ${column}: ${JSON.stringify(point)}`);
    }
    // Large enough to read: a cell at least 6 pixels wide.
    const [left, right] = [await cellPoint(page, cursor.row, 1), await cellPoint(page, cursor.row, 80)];
    assert.ok((right.x - left.x) / 79 >= 6, `cells ${(right.x - left.x) / 79} pixels wide`);
    // A tap on the strip's Backspace and Enter reaches the game.
    await tapKey(page, 'Backspace');
    await page.waitForFunction(() => zifferonTest.snapshot().rows.some((row) => row.includes('An ')));
    await tapKey(page, 'Enter');
    await expectText(page, 20, 44, 'Can I play, too?  y/n');

    // The keyboard put away, the page is as it was.
    await tapKey(page, 'Keyboard for names');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => !document.getElementById('game').classList.contains('system-keyboard'));
    await page.waitForFunction(() => document.querySelectorAll('#keys button').length === 25 &&
        [...document.querySelectorAll('#keys button')].every((key) => key.offsetParent !== null &&
                                                              key.getBoundingClientRect().bottom <= innerHeight + 0.5));
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
