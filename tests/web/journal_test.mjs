// The page's journal: a game left mid-round comes back when the page is
// opened again and plays on with the same hidden number; "New game" starts
// afresh; a journal picked with the file button is played back.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expectText, namesAsked, openPage, pastTitleWithoutMouse, score, test, textAt } from './browser.mjs';

// Ann alone, without the computer, her first guess 123 taken.
async function firstGuessTaken(page) {
  await pastTitleWithoutMouse(page);
  await namesAsked(page, 1);
  await page.keyboard.type('Ann');
  await page.keyboard.press('Enter');
  await expectText(page, 20, 44, 'Can I play, too?  y/n');
  await page.keyboard.press('n');
  await expectText(page, 21, 6, 'Attempt 1 ');
  // One hidden number in 720 is 123 itself: that round is over at once,
  // and the next one is played instead.
  for (;;) {
    await page.keyboard.type('123');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => {
      const rows = window.zifferonTest.snapshot().rows;
      return rows[20].substr(5, 10) === 'Attempt 2 ' || rows[24].substr(60, 14) === 'Another Round?';
    }, null, { polling: 20 });
    if (await textAt(page, 21, 6, 10) === 'Attempt 2 ') return;
    await page.keyboard.press('y');
    await expectText(page, 21, 6, 'Attempt 1 ');
  }
}

// The turn played to its end with 999s: the hidden number revealed.
async function hiddenAtTheEnd(page) {
  for (let attempt = 2; attempt <= 15; ++attempt) {
    await expectText(page, 21, 6, `Attempt ${attempt} `);
    await page.keyboard.type('999');
    await page.keyboard.press('Enter');
  }
  await expectText(page, 23, 6, 'Oh, well...');
  return textAt(page, 22, 6, 3);
}

test('a page closed mid-round opens again where it stood and plays on', async () => {
  const session = await openPage();
  const { page, context, origin, errors } = session;
  await firstGuessTaken(page);
  const firstScore = await textAt(page, 5, 7, 7);
  assert.match(firstScore, /^123 \d \d$/);
  const rows = (await page.evaluate(() => window.zifferonTest.snapshot())).rows;
  await page.close();

  const again = await context.newPage();
  again.on('pageerror', (error) => errors.push(error.message));
  await again.goto(`${origin}/?fast`);
  await expectText(again, 21, 6, 'Attempt 2 ');
  assert.deepEqual((await again.evaluate(() => window.zifferonTest.snapshot())).rows, rows);
  const hidden = await hiddenAtTheEnd(again);
  assert.equal(firstScore, `123 ${score('123', hidden).join(' ')}`, `the hidden number ${hidden}`);

  // Its journal, for the next test's file button.
  const journal = await again.evaluate(() => atob(localStorage.getItem('zifferon-journal-1')));
  assert.ok(journal.startsWith('ZIFFJRNL'));

  // "New game": the title again, and a reload finds the new game.
  await again.click('#new-game');
  await expectText(again, 5, 5, ' Do you want to use the');
  await again.reload();
  await expectText(again, 5, 5, ' Do you want to use the');
  assert.deepEqual(errors, []);
});

test('a journal picked with the file button is played back and plays on', async () => {
  const first = await openPage();
  await firstGuessTaken(first.page);
  const rows = (await first.page.evaluate(() => window.zifferonTest.snapshot())).rows;
  const journal = await first.page.evaluate(() => atob(localStorage.getItem('zifferon-journal-1')));
  await first.close();

  const folder = mkdtempSync(join(tmpdir(), 'zifferon-journal-'));
  const path = join(folder, 'game.journal');
  writeFileSync(path, Buffer.from(journal, 'latin1'));
  writeFileSync(join(folder, 'notes.txt'), 'no journal');

  // In a browser context of its own: nothing kept, the title showing.
  const { page, errors } = await openPage();
  await expectText(page, 5, 5, ' Do you want to use the');
  await page.setInputFiles('#journal-file', join(folder, 'notes.txt'));
  await page.waitForFunction(() => /^Cannot replay/.test(document.getElementById('journal-note').textContent));
  await page.setInputFiles('#journal-file', path);
  await expectText(page, 21, 6, 'Attempt 2 ');
  assert.deepEqual((await page.evaluate(() => window.zifferonTest.snapshot())).rows, rows);
  await page.keyboard.type('456');
  await page.keyboard.press('Enter');
  // The guess is taken (and may even be the hidden number).
  await expectText(page, 6, 7, '456 ');
  assert.deepEqual(errors, []);
});

// A journal recorded in the terminal (tests/fixtures/journal), dropped in
// through the file button: the page shows the screen the terminal showed.
test('a journal of the terminal plays back on the page to the terminal\'s last screen', async () => {
  const fixture = new URL('../fixtures/journal/terminal_round', import.meta.url).pathname;
  const glyphs = { '═': 205, '║': 186, '╔': 201, '╗': 187, '╚': 200, '╝': 188, '▀': 223 };
  const expected = readFileSync(`${fixture}.txt`, 'utf8').split('\n').slice(0, 25)
    .map((row) => [...row].map((c) => String.fromCharCode(glyphs[c] ?? c.charCodeAt(0))).join(''));
  const { page, errors } = await openPage();
  await expectText(page, 5, 5, ' Do you want to use the');
  await page.setInputFiles('#journal-file', `${fixture}.journal`);
  await expectText(page, 25, 61, 'Another Round?');
  const rows = (await page.evaluate(() => window.zifferonTest.snapshot())).rows.map((row) => row.trimEnd());
  assert.deepEqual(rows, expected);
  assert.deepEqual(errors, []);
});

// The game's own quit ends its journal: the offer of a new start, and a
// reload, begin afresh; nothing is set aside.
test('after the quit, the page starts a new game, also after a reload', async () => {
  const { page, errors } = await openPage();
  await pastTitleWithoutMouse(page);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await expectText(page, 17, 32, 'Are you sure?  y/n');
  await page.keyboard.press('y');
  await page.waitForFunction(() => window.zifferonTest.restartOffered);
  await page.reload();
  await expectText(page, 5, 5, ' Do you want to use the');
  await page.keyboard.press('n');
  await expectText(page, 25, 2, 'Press any key to continue...');
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('.bad')));
  assert.deepEqual(kept, []);
  assert.equal(await page.evaluate(() => document.getElementById('journal-note').textContent), '');
  assert.deepEqual(errors, []);
});

// A journal dropped onto the page plays back as one picked does.
test('a journal dropped onto the page is played back to its last screen', async () => {
  const fixture = new URL('../fixtures/journal/terminal_round.journal', import.meta.url).pathname;
  const bytes = [...readFileSync(fixture)];
  const { page, errors } = await openPage();
  await expectText(page, 5, 5, ' Do you want to use the');
  const dropped = await page.evaluateHandle((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], 'round.journal'));
    return transfer;
  }, bytes);
  await page.dispatchEvent('#screen', 'drop', { dataTransfer: dropped });
  await expectText(page, 25, 61, 'Another Round?');
  assert.deepEqual(errors, []);
});

// A kept journal that cannot resume: a new game, the line that says why,
// and the journal kept beside under .bad.
test('a broken journal in the storage is set aside and a new game starts', async () => {
  const broken = btoa('ZIFFJRNL' + '\x05Sjunk\x00\x00');
  const { page, errors } = await openPage(undefined, {
    initScript: `if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('zifferon-journal-1', '${broken}');
    }`,
  });
  await expectText(page, 5, 5, ' Do you want to use the');
  await page.waitForFunction(() => /^A new game: the last one cannot resume, /.test(
    document.getElementById('journal-note').textContent));
  assert.equal(await page.evaluate(() => localStorage.getItem('zifferon-journal-1.bad')), broken);
  assert.deepEqual(errors, []);
});
