// The page's tests' player: the system's Chromium, headless, on the page
// served from 127.0.0.1, reading the screen through the test build's hook.
import { after, test as nodeTest } from 'node:test';
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import { servePage } from './page_server.mjs';

const repository = fileURLToPath(new URL('../..', import.meta.url));
export const TestPage = `${repository}build/web-test`;
export const PlayersPage = `${repository}build/web`;

// What a page test may take before it fails: a whole game played with
// taps takes a few seconds.
export const PageTestTimeoutMs = 90000;

// The sessions the running test has open.
const openSessions = new Set();

// One browser for a file's tests, each page in a new context of its own
// (its own storage, caches, service workers and network): launched when a
// test first opens a page, closed when the file's tests are done, or at
// once where a test ran out of time with it, lest a browser that hangs
// hold the tests after it.
let sharedBrowser = null;

function launchBrowser() {
  if (!sharedBrowser) {
    const launched = chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      headless: true,
      args: ['--autoplay-policy=user-gesture-required'],
    });
    sharedBrowser = launched;
    launched.then((browser) => browser.on('disconnected', () => {
      if (sharedBrowser === launched) sharedBrowser = null;
    }), () => {
      if (sharedBrowser === launched) sharedBrowser = null;
    });
  }
  return sharedBrowser;
}

async function closeBrowser() {
  const launched = sharedBrowser;
  sharedBrowser = null;
  if (launched) await settleWithin(launched.then((browser) => browser.close()), 10000);
}

after(closeBrowser);

// node:test's test, for the page: each test has a time-out, and every
// page and server it opened is closed when it ends, however it ends, so
// that a failure is reported at once and the file's process exits. Options:
// timeoutMs.
export function test(name, optionsOrBody, maybeBody) {
  const body = maybeBody ?? optionsOrBody;
  const { timeoutMs = PageTestTimeoutMs } = maybeBody ? optionsOrBody : {};
  nodeTest(name, async (context) => {
    let timer = null;
    let timedOut = false;
    const run = Promise.resolve().then(() => body(context));
    // Once the time is up the body's steps fail as its browser closes.
    run.catch(() => {});
    const timeUp = new Promise((resolve, reject) => {
      timer = setTimeout(() => {
        timedOut = true;
        reject(new Error(`no end after ${timeoutMs / 1000} s`));
      }, timeoutMs);
    });
    try {
      await Promise.race([run, timeUp]);
    } finally {
      clearTimeout(timer);
      await Promise.all([...openSessions].map((session) => session.close()));
      if (timedOut) await closeBrowser();
    }
  });
}

function settleWithin(promise, ms) {
  let timer = null;
  return Promise.race([
    Promise.resolve(promise).catch(() => {}),
    new Promise((resolve) => { timer = setTimeout(resolve, ms); }),
  ]).finally(() => clearTimeout(timer));
}

// Opens the page in a fresh browser context, at path of the server's
// folder; every request the page makes is kept. contextOptions go to the
// new context (viewport, hasTouch, isMobile, deviceScaleFactor...).
export async function openPage(folder = TestPage,
                               { viewport = { width: 1024, height: 800 }, initScript, hasTouch = false,
                                 contextOptions = {}, path = '/' } = {}) {
  if (!existsSync(`${folder}${path}index.html`)) {
    throw new Error(`${folder}${path} holds no page: make web-test builds it`);
  }
  const server = await servePage(folder);
  let context = null;
  let closed = null;
  const session = {
    origin: server.origin,
    server,
    requested: [],
    errors: [],
    // Safe to call again; gives up on a context that does not close, and
    // then on its browser.
    close() {
      if (!closed) {
        openSessions.delete(session);
        closed = (async () => {
          if (context) {
            let done = false;
            await settleWithin(context.close().then(() => { done = true; }), 10000);
            if (!done) await closeBrowser();
          }
          await server.close();
        })();
      }
      return closed;
    },
  };
  openSessions.add(session);
  try {
    const browser = await launchBrowser();
    session.browser = browser;
    context = await browser.newContext({ viewport, hasTouch, ...contextOptions });
    session.context = context;
    const page = await context.newPage();
    session.page = page;
    page.on('request', (request) => session.requested.push(request.url()));
    page.on('pageerror', (error) => session.errors.push(error.message));
    if (initScript) await page.addInitScript(initScript);
    // Without the period PC's pace: the computer's turns take no time.
    await page.goto(`${server.origin}${path}?fast`);
  } catch (error) {
    await session.close();
    throw error;
  }
  return session;
}

export function snapshot(page) {
  return page.evaluate(() => window.zifferonTest.snapshot());
}

// Row and column 1-based, as the game counts them.
export async function textAt(page, row, column, length) {
  const screen = await snapshot(page);
  return screen ? screen.rows[row - 1].substr(column - 1, length) : '';
}

// Waits until the screen shows text at the cell; fails with the screen.
export async function expectText(page, row, column, text, timeout = 10000) {
  try {
    await page.waitForFunction(
      ({ row, column, text }) => {
        const screen = window.zifferonTest && window.zifferonTest.snapshot();
        return screen && screen.rows[row - 1].substr(column - 1, text.length) === text;
      },
      { row, column, text },
      { timeout, polling: 20 },
    );
  } catch {
    const screen = await snapshot(page);
    throw new Error(`no "${text}" at row ${row}, column ${column}; the screen:\n` +
                    (screen ? screen.rows.join('\n') : '(none)'));
  }
}

// Where a cell's middle lies on the page.
export async function cellPoint(page, row, column) {
  const box = await page.locator('#screen').boundingBox();
  const { picture } = await snapshot(page);
  const x = picture.textLeft + (column - 0.5) * picture.textWidth / 80;
  const y = picture.textTop + (row - 0.5) * picture.textHeight / 25;
  return { x: box.x + x * box.width / picture.width, y: box.y + y * box.height / picture.height };
}

// A point of the page below the picture.
export async function offPicture(page) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height + 5 };
}

// The game's pointer is where the hand is: the hand moves to the cell's
// middle.
export async function moveToCell(page, row, column) {
  const to = await cellPoint(page, row, column);
  await page.mouse.move(to.x, to.y);
}

// A click with the game's pointer on the cell.
export async function clickCell(page, row, column) {
  await moveToCell(page, row, column);
  await page.mouse.down();
  await page.mouse.up();
}

// The cell the game's pointer is on, row first.
export async function pointerCell(page) {
  const { pointer } = await snapshot(page);
  return [Math.floor(pointer.y / 8) + 1, Math.floor(pointer.x / 8) + 1];
}

export async function expectPointerAt(page, row, column, what) {
  try {
    await page.waitForFunction(({ row, column }) => {
      const { pointer } = window.zifferonTest.snapshot();
      return pointer.visible && Math.floor(pointer.y / 8) + 1 === row && Math.floor(pointer.x / 8) + 1 === column;
    }, { row, column }, { timeout: 5000, polling: 20 });
  } catch {
    throw new Error(`${what}: the game's pointer is at ${await pointerCell(page)}, not ${row},${column}`);
  }
}

export async function tapCell(page, row, column) {
  const { x, y } = await cellPoint(page, row, column);
  await page.touchscreen.tap(x, y);
}

// The column of the first place the text stands in a row, 1-based.
export async function columnOf(page, row, text) {
  const screen = await snapshot(page);
  const at = screen.rows[row - 1].indexOf(text);
  if (at < 0) throw new Error(`no "${text}" in row ${row}: "${screen.rows[row - 1]}"`);
  return at + 1;
}

// Every number of three different digits.
export function allNumbers() {
  const numbers = [];
  for (let n = 0; n < 1000; ++n) {
    const digits = String(n).padStart(3, '0');
    if (new Set(digits).size === 3) numbers.push(digits);
  }
  return numbers;
}

// How many digits of the guess are in the hidden number, and how many in
// their place.
export function score(guess, hidden) {
  let present = 0;
  let inPlace = 0;
  for (let i = 0; i < 3; ++i) {
    if (hidden.includes(guess[i])) ++present;
    if (hidden[i] === guess[i]) ++inPlace;
  }
  return [present, inPlace];
}

// From the title to the menu by keys: the mouse declined, the title's
// wait for a key passed.
export async function pastTitleWithoutMouse(page) {
  await expectText(page, 5, 5, ' Do you want to use the');
  await page.keyboard.press('n');
  await expectText(page, 25, 2, 'Press any key to continue...');
  await page.keyboard.press('Space');
  await expectText(page, 10, 32, 'Play the Game');
}

// From the menu to the first name by keys, for so many players.
export async function namesAsked(page, players) {
  await page.keyboard.press('Enter');
  await expectText(page, 14, 34, 'How many players?');
  await page.keyboard.press(String(players));
  await expectText(page, 16, 36, 'Enter the name(s)...');
}

// Plays a human turn in the given column as a player who reads the counts:
// each guess agrees with every count so far; typed on the numeric keypad
// when asked, or by enter, which types a guess and takes it. Returns the
// attempts taken.
export async function playTurn(page, column, { keypad = false, enter } = {}) {
  const typeGuess = enter ?? (async (guess) => {
    if (keypad) {
      for (const digit of guess) await page.keyboard.press(`Numpad${digit}`);
    } else {
      await page.keyboard.type(guess);
    }
    await page.keyboard.press('Enter');
  });
  let candidates = allNumbers();
  for (let attempt = 1; attempt <= 15; ++attempt) {
    await expectText(page, 21, column - 1, `Attempt ${attempt} `);
    const guess = candidates[0];
    await typeGuess(guess);
    const row = 4 + attempt;
    await expectText(page, row, column, guess + ' ');
    await page.waitForFunction(
      ({ row, column }) => /^\d \d$/.test(window.zifferonTest.snapshot().rows[row - 1].substr(column + 3, 3)),
      { row, column }, { polling: 20 });
    const counts = (await textAt(page, row, column + 4, 3)).split(' ').map(Number);
    if (counts[1] === 3) return attempt;
    candidates = candidates.filter((n) => {
      const [present, inPlace] = score(guess, n);
      return present === counts[0] && inPlace === counts[1];
    });
  }
  return 15;
}

export function tones(page) {
  return page.evaluate(() => window.zifferonTest.tones.slice());
}

// The pitch the PC's timer makes for a frequency.
export function pitchOf(frequencyHz) {
  return 1193182 / Math.round(1193182 / frequencyHz);
}

// A tone's length in seconds from the PC's clock ticks, kept to 1/32 tick.
export function secondsOf(ticks) {
  return Math.max(1, Math.round(ticks * 32)) / 32 / 18.2;
}
