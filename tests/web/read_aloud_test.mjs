// The page read aloud, as Chromium's accessibility tree gives it to a
// screen reader: the log of the game's words at every wait, the picture an
// application with its keys' help, the whole screen read by F2 and a
// button, the controls' names, states and Tab order, the play-again notice
// said, and at 400 % zoom nothing over anything.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { expectText, openPage, snapshot, textAt } from './browser.mjs';

// Chromium's accessibility tree, the nodes by their id.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return new Map(nodes.map((node) => [node.nodeId, node]));
}

function property(node, name) {
  const found = (node.properties || []).find((p) => p.name === name);
  return found ? found.value.value : undefined;
}

// The text of a node's static texts, one line each, in order.
function textLines(tree, node) {
  if (node.role && node.role.value === 'StaticText') return [node.name.value];
  return (node.childIds || []).flatMap((id) => (tree.has(id) ? textLines(tree, tree.get(id)) : []));
}

// The log the game's words go to, and what it holds.
async function logLines(page) {
  const tree = await accessibilityTree(page);
  const roots = [...tree.values()].filter((node) => node.role && node.role.value === 'log');
  assert.equal(roots.length, 1, 'one log');
  assert.equal(property(roots[0], 'live'), 'polite');
  return textLines(tree, roots[0]).map((line) => line.trim());
}

async function logHolds(page, wanted) {
  const deadline = Date.now() + 10000;
  let lines = [];
  while (Date.now() < deadline) {
    lines = await logLines(page);
    if (wanted(lines)) return lines;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the log holds:\n${lines.join('\n')}`);
}

// The counts of a guess as the game says them.
function countsSaid(present, inPlace) {
  if (present === 0) return 'none right';
  return `${present} right, ${inPlace === 0 ? 'none' : inPlace} in place`;
}

test('after a guess the log says its counts; F2 and the button read the screen', async () => {
  const { page, errors, close } = await openPage();
  try {
    const tree = await accessibilityTree(page);
    const applications = [...tree.values()].filter((node) => node.role && node.role.value === 'application');
    assert.deepEqual(applications.map((node) => node.name.value), ['Zifferon']);

    await expectText(page, 5, 5, ' Do you want to use the');
    await logHolds(page, (lines) => lines.includes('Mouse support is active. Use the mouse?'));
    await page.keyboard.press('x');
    await logHolds(page, (lines) => lines.at(-2) === 'y or n');
    await page.keyboard.press('n');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('Space');
    await logHolds(page, (lines) => lines.at(-1) === 'Play the Game, 1 of 3');
    await page.keyboard.press('Enter');
    await expectText(page, 14, 34, 'How many players?');
    await page.keyboard.press('1');
    await logHolds(page, (lines) => lines.at(-1) === 'Name of player 1:');
    // The keys typed are the screen reader's to echo: the log waits for Enter.
    await page.keyboard.type('Ann');
    await page.keyboard.press('Enter');
    await expectText(page, 20, 44, 'Can I play, too?  y/n');
    await page.keyboard.press('n');
    await expectText(page, 21, 6, 'Attempt 1 ');
    await logHolds(page, (lines) => lines.at(-2) === 'Round 1. Ann.' && lines.at(-1) === 'Guess 1:');
    assert.ok(!(await logLines(page)).some((line) => line.startsWith('Name of player 1: A')), 'no echo of a key');

    await page.keyboard.type('123');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /^123 \d \d$/.test(window.zifferonTest.snapshot().rows[4].substr(6, 7)),
                               null, { polling: 20 });
    const scored = await textAt(page, 5, 7, 7);
    const counts = countsSaid(Number(scored[4]), Number(scored[6]));
    await logHolds(page, (said) => said.at(-2) === counts && said.at(-1) === 'Guess 2:');
    // The listener's keys: the guesses, again, what is asked.
    await page.keyboard.press('F4');
    await logHolds(page, (said) => said.at(-2) === `1 2 3: ${counts}` && said.at(-1) === 'Guess 2:');
    await page.keyboard.press('F3');
    await logHolds(page, (said) => said.at(-2) === counts && said.at(-4) === `1 2 3: ${counts}`);
    await page.keyboard.press('F1');
    await logHolds(page, (said) => said.at(-2).startsWith('Ann, guess 2: type 3 digits'));

    // The whole screen, once, without the key reaching the game.
    const before = await snapshot(page);
    await page.keyboard.press('F2');
    const whole = await logHolds(page, (said) => said.at(-2) === 'Ann, guess 2, empty');
    assert.ok(whole.includes(`1 2 3: ${counts}`), whole.join('\n'));
    assert.ok(!whole.some((line) => line.includes(before.rows[0].substr(71, 8))), 'no date: ' + whole.join('\n'));
    assert.deepEqual((await snapshot(page)).rows, before.rows, 'F2 is no key of the game');

    await page.keyboard.type('4');
    await page.getByRole('button', { name: 'Read the screen' }).click();
    await logHolds(page, (said) => said.at(-2) === 'Ann, guess 2: 4');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys go to the game again');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the controls: named, in the Tab order but the hidden field, the sound one name with its state', async () => {
  const { page, errors, close } = await openPage();
  try {
    const tree = await accessibilityTree(page);
    const named = (role) => [...tree.values()].filter((node) => node.role && node.role.value === role)
        .map((node) => node.name.value);
    assert.deepEqual(named('button'), ['New game', 'Replay…', 'Read the screen', 'Sound', 'Full screen']);
    const application = [...tree.values()].find((node) => node.role && node.role.value === 'application');
    assert.match(application.description.value, /F2 reads the whole screen/);
    // What Tab reaches, in order: the picture and the buttons, not the
    // system keyboard's field while "abc" does not show it.
    const tabOrder = () => page.evaluate(() => [...document.querySelectorAll('canvas, button, input')]
        .filter((element) => element.tabIndex >= 0)
        .map((element) => element.id));
    assert.deepEqual(await tabOrder(), ['screen', 'new-game', 'replay', 'read', 'sound', 'fullscreen']);
    await page.locator('#sound').click();
    assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false');
    assert.equal(await page.locator('#sound').textContent(), 'Sound');
    // The canvas shows where the keys go.
    await page.locator('#screen').focus();
    await page.keyboard.press('Shift');
    assert.notEqual(await page.locator('#screen').evaluate((element) => getComputedStyle(element).boxShadow), 'none');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the log keeps the last lines to be read back, and says the play-again notice', async () => {
  const { page, errors, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('n');
    await expectText(page, 25, 2, 'Press any key to continue...');
    // Many waits: the instructions and back, three times.
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Space');
      await expectText(page, 10, 32, 'Play the Game');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      await expectText(page, 22, 2, 'Ready?');
    }
    const lines = await logLines(page);
    assert.ok(lines.length <= 30 && lines.length >= 20, `${lines.length} lines`);
    assert.equal(lines.at(-1), 'Press any key.');
    await page.keyboard.press('Space');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await logHolds(page, (said) => said.at(-1) === 'Quit: are you sure?');
    await page.keyboard.press('y');
    await logHolds(page, (said) => said.at(-1) === 'Press a key or click to play again.');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// The boxes of the picture, the buttons and the hint, none over another.
async function expectNothingCovered(page) {
  const boxes = await page.evaluate(() => [...document.querySelectorAll('#screen, #bar button, #hint')]
      .map((element) => {
        const box = element.getBoundingClientRect();
        return { id: element.id, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
      }));
  for (const a of boxes) {
    for (const b of boxes) {
      if (a === b) continue;
      const overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      assert.ok(!overlap, `${a.id} covers ${b.id}: ${JSON.stringify([a, b])}`);
    }
  }
  return boxes;
}

test('at 200 % zoom the picture fits above the buttons', async () => {
  const { page, errors, close } = await openPage(undefined, { viewport: { width: 640, height: 512 },
                                                              contextOptions: { deviceScaleFactor: 2 } });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await expectNothingCovered(page);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('at 400 % zoom the picture is as wide as the page, nothing covers anything, and the page scrolls', async () => {
  const { page, errors, close } = await openPage(undefined, { viewport: { width: 320, height: 256 },
                                                              contextOptions: { deviceScaleFactor: 4 } });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 320);
    const boxes = await expectNothingCovered(page);
    const game = await page.evaluate(() => {
      const element = document.getElementById('game');
      return { scrolls: element.scrollHeight > element.clientHeight, height: element.scrollHeight };
    });
    assert.ok(game.scrolls, 'the page scrolls');
    assert.ok(boxes.every((box) => box.right <= 320 && box.bottom <= game.height), JSON.stringify(boxes));
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
