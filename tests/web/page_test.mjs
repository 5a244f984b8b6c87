// The page itself: what it loads, what it leaves to the browser, and that a
// waiting game keeps the browser idle.
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expectText, openPage, PlayersPage, test, TestPage } from './browser.mjs';

test("the players' page loads its own files and nothing else, and has no test hook", async () => {
  const { page, server, origin, context, errors, close } = await openPage(PlayersPage);
  try {
    // Every request of the page and of its service worker.
    const requested = [];
    context.on('request', (request) => requested.push(request.url()));
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('zifferon-waits').length > 0);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.equal(await page.evaluate(() => typeof window.zifferonTest), 'undefined');
    const own = ['/', '/index.html', '/zifferon.js', '/zifferon.wasm', '/default8x16.psf', '/icon-192.png',
                 '/icon-512.png', '/manifest.webmanifest', '/service_worker.js'];
    for (const path of server.requests) assert.ok(own.includes(path), path);
    for (const path of ['/', '/zifferon.js', '/zifferon.wasm', '/default8x16.psf']) {
      assert.ok(server.requests.includes(path), path);
    }
    for (const url of requested) assert.equal(new URL(url).origin, origin, url);
    for (const path of own.slice(1)) assert.ok(existsSync(`${PlayersPage}${path}`), path);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('keys the browser needs stay the browser\'s; the game\'s keys are kept from it', async () => {
  const { page, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    const cases = [
      { code: 'KeyY', key: 'y', game: true },
      { code: 'ArrowUp', key: 'ArrowUp', game: true },
      { code: 'Numpad7', key: '7', game: true },
      { code: 'Backspace', key: 'Backspace', game: true },
      { code: 'F5', key: 'F5', game: false },
      { code: 'F11', key: 'F11', game: false },
      { code: 'KeyW', key: 'w', ctrlKey: true, game: false },
      { code: 'KeyL', key: 'l', ctrlKey: true, game: false },
      { code: 'ArrowLeft', key: 'ArrowLeft', altKey: true, game: false },
      // On the picture Tab is the game's, as on the PC.
      { code: 'Tab', key: 'Tab', game: true },
    ];
    for (const c of cases) {
      const prevented = await page.evaluate((init) => {
        const event = new KeyboardEvent('keydown', Object.assign({ cancelable: true, bubbles: true }, init));
        document.getElementById('screen').dispatchEvent(event);
        return event.defaultPrevented;
      }, c);
      assert.equal(prevented, c.game, `${c.ctrlKey ? 'Ctrl+' : ''}${c.altKey ? 'Alt+' : ''}${c.code}`);
    }
    // A focused button keeps Space and Enter.
    await page.locator('#fullscreen').focus();
    const prevented = await page.evaluate(() => {
      const event = new KeyboardEvent('keydown', { code: 'Space', key: ' ', cancelable: true, bubbles: true });
      document.getElementById('fullscreen').dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(prevented, false);
  } finally {
    await close();
  }
});

test('a waiting game asks for no frames and, without a cursor, never wakes', async () => {
  const countFrames = () => {
    window.framesAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
      ++window.framesAsked;
      return ask(callback);
    };
  };
  const { page, close } = await openPage(undefined, { initScript: countFrames });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    const before = await page.evaluate(() => [zifferonTest.waits, zifferonTest.paints]);
    await page.waitForTimeout(1000);
    assert.deepEqual(await page.evaluate(() => [zifferonTest.waits, zifferonTest.paints]), before);

    // A name field's cursor blinks: the page wakes for it and paints it,
    // with a timer, never a frame.
    await page.keyboard.press('n');
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
    await page.keyboard.press('Enter');
    await page.keyboard.press('1');
    await expectText(page, 16, 36, 'Enter the name(s)...');
    const paints = await page.evaluate(() => zifferonTest.paints);
    await page.waitForFunction((p) => zifferonTest.paints > p + 2, paints, { polling: 50 });
    assert.equal(await page.evaluate(() => window.framesAsked), 0);
  } finally {
    await close();
  }
});

test('full screen holds the picture, the buttons and the keys, and the button leads back', async () => {
  const { page, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.locator('#fullscreen').click();
    await page.waitForFunction(() => document.fullscreenElement?.id === 'game' &&
        document.getElementById('fullscreen').textContent === 'Leave full screen');
    const held = await page.evaluate(() => ['screen', 'sound', 'fullscreen', 'keys']
        .filter((id) => document.fullscreenElement.contains(document.getElementById(id))));
    assert.deepEqual(held, ['screen', 'sound', 'fullscreen', 'keys']);
    assert.equal(await page.locator('#fullscreen').textContent(), 'Leave full screen');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await page.locator('#screen').press('n');  // the game still has the keys
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.locator('#fullscreen').click();
    // The button's name follows the browser's fullscreenchange event,
    // which comes after the element has left the full screen.
    await page.waitForFunction(() => document.fullscreenElement === null &&
        document.getElementById('fullscreen').textContent === 'Full screen');
  } finally {
    await close();
  }
});

test('the page keeps its keyboard: Tab is the game\'s, Shift+Tab the way out, a button takes only its keys',
     async () => {
  const { page, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    const focused = () => page.evaluate(() => document.activeElement.id);
    // The way out is told under the picture.
    assert.match(await page.locator('#hint').textContent(), /Shift\+Tab leaves the picture/);
    await page.keyboard.press('n');
    await expectText(page, 25, 2, 'Press any key to continue...');
    // Tab on the picture ends the wait for any key, as on the PC.
    await page.keyboard.press('Tab');
    await expectText(page, 10, 32, 'Play the Game');
    assert.equal(await focused(), 'screen');

    // Shift+Tab leaves the picture for the buttons; from there Tab and
    // Shift+Tab move as on any page, back to the picture too.
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'fullscreen');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'sound');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'read');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'replay');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'new-game');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'screen');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'fullscreen');

    // With a button focused, the game's keys still reach the game.
    await page.keyboard.press('Enter');  // the button's: full screen
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);
    // Down twice to "Quit the Program" from a button, Enter on the picture.
    await page.locator('#sound').focus();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Space');  // the button's: the sound off
    assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false');
    await page.locator('#screen').focus();
    await page.keyboard.press('Enter');
    await expectText(page, 17, 32, 'Are you sure?  y/n');
    await page.locator('#sound').focus();
    await page.keyboard.press('n');
    await expectText(page, 10, 32, 'Play the Game');
    await page.keyboard.press('Enter');  // the button's again
    assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true');
    await page.locator('#screen').focus();
    await page.keyboard.press('Enter');
    await expectText(page, 14, 34, 'How many players?');
  } finally {
    await close();
  }
});

test('without its font the page says so, and the game still runs', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zifferon-page-'));
  cpSync(TestPage, folder, { recursive: true });
  rmSync(join(folder, 'default8x16.psf'));
  const { page, errors, close } = await openPage(folder);
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.match(await page.locator('#again').textContent(), /^Cannot show the game: .*font/);
    assert.equal(await page.locator('#again').isVisible(), true);
    assert.deepEqual(errors, []);
  } finally {
    await close();
    rmSync(folder, { recursive: true, force: true });
  }
});

// 14 MB would not even fit in the program's memory: the page copies none
// of it and says so as for a bad font.
test('a font file far too large is refused with the message, and the game still runs', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zifferon-page-'));
  cpSync(TestPage, folder, { recursive: true });
  const large = Buffer.alloc(14 * 1000 * 1000);
  readFileSync(join(folder, 'default8x16.psf')).copy(large);
  writeFileSync(join(folder, 'default8x16.psf'), large);
  const { page, errors, close } = await openPage(folder);
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.equal(await page.locator('#again').textContent(), 'Cannot show the game: the font file is too large.');
    assert.equal(await page.locator('#again').isVisible(), true);
    assert.deepEqual(errors, []);
  } finally {
    await close();
    rmSync(folder, { recursive: true, force: true });
  }
});
