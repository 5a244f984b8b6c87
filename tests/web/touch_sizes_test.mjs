// A finger's sizes: on a phone or a tablet, held either way, every
// on-screen key and every button is at least 44 CSS pixels wide and high
// and lies on the screen; held upright, where the picture is too small to
// read, the page says to turn the phone.
import assert from 'node:assert/strict';
import { expectText, openPage, tapCell, test } from './browser.mjs';

const Touch = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const LeastPx = 44;

async function measureControls(page) {
  return page.evaluate(() => {
    const shown = (element) => element.offsetParent !== null && getComputedStyle(element).visibility !== 'hidden';
    const controls = [...document.querySelectorAll('#keys button, #bar button')].filter(shown);
    return controls.map((control) => {
      const box = control.getBoundingClientRect();
      // A finger on its middle reaches it, not the picture over it.
      const reached = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      return { name: control.getAttribute('aria-label') ?? control.textContent, width: box.width, height: box.height,
               inside: box.left >= -0.5 && box.top >= -0.5 && box.right <= innerWidth + 0.5 &&
                       box.bottom <= innerHeight + 0.5 && reached !== null && reached.closest('button') === control };
    });
  });
}

test('every key and button is a finger large and on the screen, from 320 pixels wide up, either way up', async () => {
  const layouts = [
    { width: 320, height: 568, turn: true }, { width: 568, height: 320, turn: false },
    { width: 360, height: 740, turn: true }, { width: 740, height: 360, turn: false },
    { width: 390, height: 844, turn: true }, { width: 844, height: 390, turn: false },
    { width: 430, height: 932, turn: true }, { width: 932, height: 430, turn: false },
    { width: 768, height: 1024, turn: false }, { width: 1024, height: 768, turn: false },
    // A strip of a screen: sideways with little height left, or shared
    // with another app.
    { width: 844, height: 190, turn: false }, { width: 740, height: 200, turn: false },
  ];
  for (const { width, height, turn } of layouts) {
    const what = `${width}x${height}`;
    const { page, errors, close } = await openPage(undefined, { viewport: { width, height }, contextOptions: Touch });
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      await tapCell(page, 12, 40);  // the first touch brings the keys
      await page.waitForFunction(() => !document.getElementById('keys').hidden);
      const controls = await measureControls(page);
      assert.ok(controls.length >= 25 + 4, `${what}: ${controls.length} controls`);
      // Every button of the bar shows (none hidden to make room), but
      // "Replay…", whose file is seldom at hand on a touch screen.
      assert.deepEqual(controls.slice(25).map((c) => c.name), ['New game', 'Read the screen', 'Sound', 'Full screen'],
                       what);
      const small = controls.filter((c) => c.width < LeastPx - 0.01 || c.height < LeastPx - 0.01);
      assert.deepEqual(small, [], `${what}: smaller than a finger`);
      assert.deepEqual(controls.filter((c) => !c.inside), [], `${what}: off the screen or covered`);
      const noticeShown = await page.locator('#turn').isVisible();
      assert.equal(noticeShown, turn, `${what}: "Turn your phone for a larger picture" ${noticeShown ? 'shown' : 'not shown'}`);
      if (turn) assert.equal(await page.locator('#turn').textContent(), 'Turn your phone for a larger picture');
      assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), true, what);
      assert.deepEqual(errors, [], what);
    } finally {
      await close();
    }
  }
});

test('with a mouse, the buttons are as large as for a finger', async () => {
  for (const viewport of [{ width: 320, height: 568 }, { width: 1024, height: 800 }]) {
    const what = `${viewport.width}x${viewport.height}`;
    const { page, close } = await openPage(undefined, { viewport });
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      const controls = await measureControls(page);
      assert.deepEqual(controls.map((c) => c.name), ['New game', 'Replay…', 'Read the screen', 'Sound', 'Full screen'],
                       what);
      const small = controls.filter((c) => c.width < LeastPx - 0.01 || c.height < LeastPx - 0.01 || !c.inside);
      assert.deepEqual(small, [], `${what}: smaller than a finger, off the screen or covered`);
    } finally {
      await close();
    }
  }
});

test('turned from upright to sideways, the notice goes', async () => {
  const { page, close } = await openPage(undefined, { viewport: { width: 390, height: 844 }, contextOptions: Touch });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await tapCell(page, 12, 40);
    await page.waitForFunction(() => !document.getElementById('turn').hidden);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => document.getElementById('turn').hidden);
  } finally {
    await close();
  }
});
