// The web page's numbers: the size of its files (raw and compressed), the
// time from loading it to the title in headless Chromium, and the processor
// time a waiting game takes, in the page's renderer and in all of the
// browser's processes, against about:blank in the same run, with the goals
// for them. Prints a report; asserts nothing. ZIFFERON_WEB_BENCH_SECONDS
// sets how long each wait is measured (60 s).
import { readdirSync, readFileSync } from 'node:fs';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { servePage } from '../../tests/web/page_server.mjs';
import { PlayersPage, TestPage } from '../../tests/web/browser.mjs';

const Loads = 15;
const IdleSeconds = 5;
const WholeBrowserSeconds = Number(process.env.ZIFFERON_WEB_BENCH_SECONDS ?? 60);
// Above about:blank, in % of one core.
const MenuGoalPercent = 0.3;
const BlinkGoalPercent = 1;

function sizes() {
  console.log('files of build/web          raw      gzip -9    brotli');
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const name of readdirSync(PlayersPage).sort()) {
    const body = readFileSync(`${PlayersPage}/${name}`);
    const g = gzipSync(body, { level: 9 }).length;
    const b = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += body.length;
    gzip += g;
    brotli += b;
    console.log(`  ${name.padEnd(22)} ${String(body.length).padStart(9)} ${String(g).padStart(10)} ${String(b).padStart(9)}`);
  }
  console.log(`  ${'together'.padEnd(22)} ${String(raw).padStart(9)} ${String(gzip).padStart(10)} ${String(brotli).padStart(9)}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function loadTimes(browser, origin) {
  const times = [];
  for (let i = 0; i < Loads; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => performance.getEntriesByName('zifferon-waits').length > 0, null,
                               { polling: 5 });
    times.push(await page.evaluate(() => performance.getEntriesByName('zifferon-waits')[0].startTime));
    await context.close();
  }
  console.log(`load to the title (${Loads} fresh loads, from the navigation's start to the game's first wait):`);
  console.log(`  median ${median(times).toFixed(1)} ms, fastest ${Math.min(...times).toFixed(1)} ms, ` +
              `slowest ${Math.max(...times).toFixed(1)} ms`);
}

// The renderer's main thread: all its tasks, and the script among them.
async function busySeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  const value = (name) => metrics.find((m) => m.name === name).value;
  return { task: value('TaskDuration'), script: value('ScriptDuration') };
}

async function idle(browser, origin, what, reach) {
  const page = await browser.newPage();
  await page.goto(`${origin}/`);
  await reach(page);
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const paintsBefore = await page.evaluate(() => zifferonTest.paints);
  const before = await busySeconds(session);
  await new Promise((resolve) => setTimeout(resolve, IdleSeconds * 1000));
  const after = await busySeconds(session);
  const busy = after.task - before.task;
  const script = after.script - before.script;
  const paints = await page.evaluate(() => zifferonTest.paints) - paintsBefore;
  console.log(`  ${what}: ${(busy / IdleSeconds * 100).toFixed(3)} % of one core ` +
              `(${(busy * 1000).toFixed(1)} ms in ${IdleSeconds} s, ${(script * 1000).toFixed(1)} ms of it script; ` +
              `${paints} paints)`);
  await page.close();
}

// The processor time of every process below this one (the browser's), in
// seconds, from /proc.
const ClockTicksPerSecond = 100;
function browserSeconds() {
  const parents = new Map();
  const busy = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      busy.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ClockTicksPerSecond);
    } catch {
      // gone meanwhile
    }
  }
  let seconds = 0;
  for (const [pid, ticks] of busy) {
    for (let up = parents.get(pid); up; up = parents.get(up)) {
      if (up === process.pid) {
        seconds += ticks;
        break;
      }
    }
  }
  return seconds;
}

// % of one core that all the browser's processes take while a page waits.
async function wholeBrowser(browser, url, reach) {
  const page = await browser.newPage();
  await page.goto(url);
  if (reach) await reach(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = browserSeconds();
  await new Promise((resolve) => setTimeout(resolve, WholeBrowserSeconds * 1000));
  const percent = (browserSeconds() - before) / WholeBrowserSeconds * 100;
  await page.close();
  return percent;
}

const screenShows = (row, text) => (page) =>
  page.waitForFunction(([r, t]) => window.zifferonTest?.snapshot()?.rows[r - 1].includes(t), [row, text]);

sizes();
const players = await servePage(PlayersPage);
const tests = await servePage(TestPage);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true });
try {
  await loadTimes(browser, players.origin);
  console.log(`processor time of the page's renderer while the game waits (test build, ${IdleSeconds} s):`);
  await idle(browser, tests.origin, 'the title, no cursor', screenShows(5, 'Do you want to use the'));
  const toNameField = async (page) => {
    await screenShows(5, 'Do you want to use the')(page);
    for (const key of ['n', 'Space']) await page.keyboard.press(key);
    await screenShows(10, 'Play the Game')(page);
    for (const key of ['Enter', '1']) await page.keyboard.press(key);
    await screenShows(16, 'Enter the name(s)...')(page);
  };
  // At the menu after its first tone: the audio has started and rests.
  const toMenuAfterATone = async (page) => {
    await screenShows(5, 'Do you want to use the')(page);
    for (const key of ['n', 'Space']) await page.keyboard.press(key);
    await screenShows(10, 'Play the Game')(page);
    for (const key of ['ArrowDown', 'ArrowUp']) await page.keyboard.press(key);
  };
  await idle(browser, tests.origin, 'a name field, its cursor blinking', toNameField);

  console.log(`processor time of all the browser's processes while the page waits (${WholeBrowserSeconds} s each):`);
  const blank = await wholeBrowser(browser, 'about:blank');
  const menu = await wholeBrowser(browser, `${tests.origin}/`, toMenuAfterATone);
  const blink = await wholeBrowser(browser, `${tests.origin}/`, toNameField);
  const line = (what, percent, goal) => {
    const over = percent - blank;
    const verdict = goal === undefined ? '' : `, goal at most +${goal.toFixed(2)}: ${over <= goal ? 'met' : 'NOT met'}`;
    console.log(`  ${what.padEnd(34)} ${percent.toFixed(2).padStart(6)} % of one core` +
                (goal === undefined ? '' : ` (${over >= 0 ? '+' : ''}${over.toFixed(2)} over about:blank${verdict})`));
  };
  line('about:blank', blank);
  line('the menu, after its first tone', menu, MenuGoalPercent);
  line('a name field, its cursor blinking', blink, BlinkGoalPercent);
} finally {
  await browser.close();
  await players.close();
  await tests.close();
}
