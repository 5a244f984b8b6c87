// The page read aloud, as Chromium's accessibility tree gives it to a
// screen reader: the live region with the game's words at every wait, the
// picture as a named image, and the whole screen read by F2 and a button.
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

// The polite live region's root and what it holds.
async function liveRegion(page) {
  const tree = await accessibilityTree(page);
  const roots = [...tree.values()].filter((node) => property(node, 'live') === 'polite' &&
                                              property(node, 'atomic') === true);
  assert.equal(roots.length, 1, 'one polite, atomic live region');
  return textLines(tree, roots[0]);
}

async function liveRegionHolds(page, wanted) {
  const deadline = Date.now() + 10000;
  let lines = [];
  while (Date.now() < deadline) {
    lines = await liveRegion(page);
    if (wanted(lines)) return lines;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the live region holds:\n${lines.join('\n')}`);
}

test('after a guess the live region says the guess and its two counts; F2 and the button read the screen', async () => {
  const { page, errors, close } = await openPage();
  try {
    const tree = await accessibilityTree(page);
    const images = [...tree.values()].filter((node) => node.role && node.role.value === 'image');
    assert.deepEqual(images.map((node) => node.name.value), ['Game screen']);

    await expectText(page, 5, 5, ' Do you want to use the');
    await liveRegionHolds(page, (lines) => lines.includes('Mouse support is active!') &&
                                           lines.includes('mouse? y/n'));
    await page.keyboard.press('n');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('Space');
    await liveRegionHolds(page, (lines) => lines[0] === '[Play the Game]');
    await page.keyboard.press('Enter');
    await expectText(page, 14, 34, 'How many players?');
    await page.keyboard.press('1');
    await liveRegionHolds(page, (lines) => lines.includes('Enter the name(s)...') && lines.includes('[ ]'));
    await page.keyboard.type('Ann');
    await liveRegionHolds(page, (lines) => lines.join() === '[Ann]');
    await page.keyboard.press('Enter');
    await expectText(page, 20, 44, 'Can I play, too?  y/n');
    await page.keyboard.press('n');
    await expectText(page, 21, 6, 'Attempt 1 ');

    await page.keyboard.type('123');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /^123 \d \d$/.test(window.zifferonTest.snapshot().rows[4].substr(6, 7)),
                               null, { polling: 20 });
    const scored = await textAt(page, 5, 7, 7);
    const lines = await liveRegionHolds(page, (said) => said.includes(scored));
    assert.equal(lines[0], scored, 'the guess and its counts come first');

    // The whole screen, once, without the key reaching the game.
    const before = await snapshot(page);
    await page.keyboard.press('F2');
    const whole = await liveRegionHolds(page, (said) => said[0] === 'Zifferon! v1.5 ' + before.rows[0].substr(71, 8));
    assert.ok(whole.includes('Ann'), whole.join('\n'));
    assert.ok(whole.includes(scored), whole.join('\n'));
    assert.ok(whole.some((line) => line.startsWith('Game 1 Round 1 Player 1 of 1')), whole.join('\n'));
    assert.deepEqual((await snapshot(page)).rows, before.rows, 'F2 is no key of the game');

    await page.keyboard.type('4');
    await liveRegionHolds(page, (said) => said.join() === '[4]');
    await page.getByRole('button', { name: 'Read the screen' }).click();
    await liveRegionHolds(page, (said) => said.includes('[4]') && said.includes(scored));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys go to the game again');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
