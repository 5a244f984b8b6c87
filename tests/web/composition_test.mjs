// The system keyboard of a phone, which composes a word as it is typed and
// may change what it composed: the game gets the word as it stands, and
// only what the game took is ever taken back.
import assert from 'node:assert/strict';
import { namesAsked, openPage, pastTitleWithoutMouse, test } from './browser.mjs';

// A word composed step by step, then committed, as the keyboard's browser
// reports it.
async function compose(cdp, steps, committed) {
  for (const text of steps) {
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await cdp.send('Input.insertText', { text: committed });
}

// The names the game shows in its box, row by row.
function namesShown() {
  return window.zifferonTest.snapshot().rows.slice(17, 19).map((row) => row.slice(34, 56).trim());
}

async function expectNames(page, names) {
  try {
    await page.waitForFunction(`(${namesShown})().join() === ${JSON.stringify(names.join())}`, null,
                               { timeout: 5000, polling: 20 });
  } catch {
    assert.deepEqual(await page.evaluate(namesShown), names);
  }
}

test('a composed word reaches the game as committed; characters the game refused are not taken back', async () => {
  const { page, errors, close } = await openPage();
  try {
    await pastTitleWithoutMouse(page);
    await namesAsked(page, 2);
    await page.focus('#typing');
    const cdp = await page.context().newCDPSession(page);

    // Each step of the word stands in the field as it goes.
    await compose(cdp, ['A', 'An', 'Ann'], 'Ann');
    await expectNames(page, ['Ann', '']);
    // An emoji is two units of the field's text and no key of the PC's:
    // the game refuses it, and it takes nothing back when it is replaced.
    await compose(cdp, ['x', '\u{1f600}', 'y'], 'y');
    await expectNames(page, ['Anny', '']);
    await page.keyboard.press('Enter');
    await page.keyboard.insertText('Bo');
    // Ł is no character of the PC's either.
    await compose(cdp, ['\u0141', '\u0141u', 'Lu'], 'Lu');
    await expectNames(page, ['Anny', 'BoLu']);
    assert.equal(await page.evaluate(() => document.getElementById('typing').value), '');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
