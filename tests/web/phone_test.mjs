// The page on a phone, with touch alone: the on-screen keys and the
// system keyboard's key, the picture and the keys fitting the screen held
// either way, nothing that scrolls, zooms or selects.
import assert from 'node:assert/strict';
import {
  expectText, openPage, playTurn, snapshot, tapCell, test, textAt,
} from './browser.mjs';

const Phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

const tapKey = (page, name) => page.locator(`#keys button[aria-label="${name}"]`).tap();

async function tapDigits(page, digits) {
  for (const digit of digits) await tapKey(page, digit);
}

// A human turn in the given column with taps on the on-screen keys.
function playTurnWithTaps(page, column) {
  return playTurn(page, column, {
    enter: async (guess) => {
      await tapDigits(page, guess);
      await tapKey(page, 'Enter');
    },
  });
}

async function fits(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const within = (b) => b.left >= 0 && b.top >= 0 && b.right <= innerWidth + 0.5 && b.bottom <= innerHeight + 0.5;
    const keys = [...document.querySelectorAll('#keys button')].map((key) => key.getBoundingClientRect());
    const picture = box('screen');
    return {
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      pictureInside: within(picture),
      keysInside: keys.length > 0 && keys.every(within),
      keysBesidePicture: keys.every((key) => key.top >= picture.bottom - 0.5 || key.left >= picture.right - 0.5),
      ratio: picture.width / picture.height,
      pictureShare: Math.max(picture.width / innerWidth, picture.height / innerHeight),
      smallestKey: Math.min(...keys.map((key) => Math.min(key.width, key.height))),
    };
  });
}

test('held upright and sideways, the picture and the keys fit without scrolling, touch moves nothing', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    const { page, close } = await openPage(undefined, { viewport, contextOptions: Phone });
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      // A phone's first touch brings the keys, if its pointer did not.
      await tapCell(page, 12, 40);
      await page.waitForFunction(() => !document.getElementById('keys').hidden);
      const layout = await fits(page);
      const what = `${viewport.width}x${viewport.height}`;
      assert.equal(layout.scrolls, false, `${what}: the page scrolls`);
      assert.ok(layout.pictureInside && layout.keysInside && layout.keysBesidePicture, `${what}: ${JSON.stringify(layout)}`);
      assert.ok(Math.abs(layout.ratio - 4 / 3) < 0.01, `${what}: ${layout.ratio}`);
      // As large as fits beside the keys: the whole width upright, nearly
      // the whole height sideways.
      assert.ok(layout.pictureShare > 0.9, `${what}: the picture fills ${layout.pictureShare} of the screen`);
      assert.ok(layout.smallestKey >= 44 - 0.01, `${what}: keys ${layout.smallestKey} pixels`);
      // A screen reader names every key by what it does.
      const names = await page.locator('#keys button').evaluateAll(
          (keys) => keys.map((key) => key.getAttribute('aria-label')));
      assert.deepEqual(names, ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'y', 'n', 'Escape', 'Up', 'Down',
                               'Left', 'Right', 'Home', 'End', 'Insert', 'Delete', 'Keyboard for names', 'Space',
                               'Backspace', 'Enter'], what);
      const styles = await page.evaluate(() => {
        const game = getComputedStyle(document.getElementById('game'));
        return { touch: getComputedStyle(document.body).touchAction, select: game.userSelect,
                 overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
                 zoomable: document.querySelector('meta[name=viewport]').content };
      });
      assert.deepEqual([styles.touch, styles.select, styles.overscroll], ['none', 'none', 'none'], what);
      // A double tap does not zoom, a swipe does not scroll.
      await tapCell(page, 12, 40);
      await tapCell(page, 12, 40);
      assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]), [1, 0, 0], what);
    } finally {
      await close();
    }
  }
});

test('a whole game against the computer with taps alone, names through the system keyboard', async () => {
  const { page, errors, close } = await openPage(undefined, { viewport: { width: 390, height: 844 },
                                                              contextOptions: Phone });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await tapCell(page, 12, 40);  // the first touch: the keys come
    await tapKey(page, 'y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await tapCell(page, 25, 10);
    await expectText(page, 10, 32, 'Play the Game');
    await tapCell(page, 10, 36);
    await expectText(page, 14, 34, 'How many players?');
    await tapKey(page, '2');
    await expectText(page, 16, 36, 'Enter the name(s)...');

    // The keyboard key brings the system's keyboard (its field takes the
    // focus); what it types goes to the game as it is typed.
    await tapKey(page, 'Keyboard for names');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    const nameField = async () => (await snapshot(page)).rows.find((row) => row.includes('Ann')) ?? '';
    await page.keyboard.insertText('Anm');
    await tapKey(page, 'Backspace');
    await page.keyboard.insertText('n');
    await page.waitForFunction(() => zifferonTest.snapshot().rows.some((row) => row.includes('Ann')));
    assert.equal(await page.evaluate(() => document.getElementById('typing').value), '');
    assert.ok((await nameField()).includes('Ann'));
    await tapKey(page, 'Enter');
    await page.keyboard.insertText('Bo');
    await page.waitForFunction(() => zifferonTest.snapshot().rows.some((row) => row.includes('Bo')));
    await tapKey(page, 'Enter');
    // Tapped again, the key puts the system keyboard away.
    await tapKey(page, 'Keyboard for names');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing');
    // Two names: the questions stand a row lower than for one.
    await expectText(page, 21, 44, 'Can I play, too?  y/n');
    // With two players the computer has a number of its own.
    await tapKey(page, 'y');

    // The field's keys, tapped: Home, Del, Ins, Backspace, Esc.
    await expectText(page, 21, 6, 'Attempt 1 ');
    const field = () => textAt(page, 5, 7, 3);
    await tapDigits(page, '98');
    await tapKey(page, 'Home');
    await tapKey(page, 'Delete');
    await expectText(page, 5, 7, '8  ');
    await tapKey(page, 'Insert');
    await tapKey(page, '7');
    await expectText(page, 5, 7, '78 ');
    await tapKey(page, 'Backspace');
    await expectText(page, 5, 7, '8  ');
    await tapKey(page, '5');
    await expectText(page, 5, 7, '58 ');
    await tapKey(page, 'Home');
    await tapKey(page, 'End');
    await tapKey(page, '4');
    await expectText(page, 5, 7, '584');
    await tapKey(page, 'Left');
    await tapKey(page, 'Left');
    await tapKey(page, 'Right');
    await tapKey(page, 'Delete');
    await expectText(page, 5, 7, '54 ');
    await tapKey(page, 'Escape');
    await expectText(page, 5, 7, '   ');
    assert.equal(await field(), '   ');

    await playTurnWithTaps(page, 7);
    await expectText(page, 25, 64, 'Press any key...');
    await tapCell(page, 25, 70);
    await playTurnWithTaps(page, 22);
    await expectText(page, 25, 64, 'Press any key...');
    await tapCell(page, 25, 70);
    await expectText(page, 25, 61, 'Another Round?  y/n');
    await tapKey(page, 'n');
    await expectText(page, 19, 5, 'Total Games Played:  1 ');
    await tapKey(page, 'Space');
    await expectText(page, 10, 32, 'Play the Game');

    await tapKey(page, 'Down');
    await tapKey(page, 'Up');
    await tapKey(page, 'Down');
    await tapKey(page, 'Down');
    await tapKey(page, 'Enter');
    await expectText(page, 17, 32, 'Are you sure?  y/n');
    await tapKey(page, 'y');
    await page.waitForFunction(() => window.zifferonTest.restartOffered);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
