// The game played on the page in the system's Chromium, as a player would:
// keys, clicks, the quit and a new start, and the tones of a round.
import assert from 'node:assert/strict';
import {
  cellPoint, clickCell, expectPointerAt, expectText, namesAsked, openPage, pastTitleWithoutMouse, pitchOf, playTurn, secondsOf,
  snapshot, tapCell, test, textAt, tones,
} from './browser.mjs';

// The pitches and lengths the page was asked to play since a count of tones.
async function tonesSince(page, count) {
  return (await tones(page)).slice(count);
}

function assertTone(tone, frequencyHz, ticks, what) {
  assert.ok(Math.abs(tone.pitchHz - pitchOf(frequencyHz)) < 1e-6, `${what}: ${tone.pitchHz} Hz, not ${frequencyHz}`);
  // A tone due at once starts the moment the page hears of it, a little
  // after its due time.
  assert.ok(Math.abs(tone.durationSeconds - secondsOf(ticks)) < 0.002,
            `${what}: ${tone.durationSeconds} s, not ${ticks} ticks`);
}

// A turn's end: the beep for a solved number, else the buzz without its pause.
function assertTurnEnd(played, solved, what) {
  if (solved) {
    assertTone(played.shift(), 800, 0.25 * 18.2, `${what}'s beep`);
  } else {
    assertTone(played.shift(), 150, 1, `${what}'s buzz`);
    assertTone(played.shift(), 110, 4, `${what}'s buzz`);
  }
}

// Two tones with a pause as long as each between them.
function assertFanfare(played, what) {
  const [first, second] = [played.shift(), played.shift()];
  assertTone(first, 800, 0.1, what);
  assertTone(second, 800, 0.1, what);
  const apartMs = (second.startSeconds - first.startSeconds) * 1000;
  // Where the program put the second tone after the first: on its clock,
  // read as it called (the page's clock, to a tenth of a millisecond).
  const askedApartMs = (second.pageSeconds + second.delaySeconds - first.pageSeconds - first.delaySeconds) * 1000;
  const expectedMs = 2 * secondsOf(0.1) * 1000;
  // The program queues the pause, a silent note, while the first tone
  // sounds, and the second tone behind it; the page keeps their places on
  // the audio's clock, however far apart the calls came, while a tone is
  // due.
  const backBeforeEndMs = (first.pageSeconds + first.delaySeconds + first.durationSeconds - second.pageSeconds) * 1000;
  if (backBeforeEndMs > 0.5) {
    assert.ok(Math.abs(askedApartMs - expectedMs) < 1, `${what}: the second tone asked ${askedApartMs} ms after the first`);
    assert.ok(Math.abs(apartMs - askedApartMs) < 0.5,
              `${what}: the second tone ${apartMs} ms after the first on the audio's clock, asked ${askedApartMs} ms after`);
  } else {
    // The program came back only once the first tone had ended (held up
    // that long, on a loaded machine): as on the PC, the pause begins
    // late, and the second tone comes after it, never over the first.
    assert.ok(askedApartMs > expectedMs - 1, `${what}: the second tone asked ${askedApartMs} ms after the first`);
    assert.ok(apartMs > first.durationSeconds * 1000 - 0.5,
              `${what}: the second tone ${apartMs} ms after the first on the audio's clock, over it`);
  }
}

test('a game against the computer with keys, its round heard tone by tone', async () => {
  const { page, errors, close } = await openPage();
  try {
    // The title's click came before any key: the page may not sound yet.
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.deepEqual(await tones(page), []);
    assert.equal(await page.evaluate(() => ZifferonPage.soundOn()), false);
    await pastTitleWithoutMouse(page);
    await page.waitForFunction(() => ZifferonPage.soundOn());
    await namesAsked(page, 1);
    await page.keyboard.type('Ann');
    await page.keyboard.press('Enter');
    await expectText(page, 20, 44, 'Can I play, too?  y/n');
    await page.keyboard.press('y');
    await expectText(page, 21, 42, 'Same hidden number for you & me? y/n');
    await page.keyboard.press('n');

    await expectText(page, 3, 7, 'Ann');
    const before = (await tones(page)).length;
    // The page held up between the program's calls, as on a loaded
    // machine: the tones keep their places all the same.
    await page.evaluate(() => { window.zifferonTest.toneLagMs = 3; });
    // The game turns Num Lock on for the guesses: the keypad types digits.
    const attempts = await playTurn(page, 7, { keypad: true });
    await expectText(page, 25, 64, 'Press any key...');
    const solved = (await textAt(page, 23, 6, 10)) === 'Very good!';
    await page.keyboard.press('Space');
    await expectText(page, 25, 61, 'Another Round?  y/n');
    const screen = await snapshot(page);
    let computerAttempts = 0;
    while (computerAttempts < 15 && /^\d{3} \d \d$/.test(screen.rows[4 + computerAttempts].substr(67, 7))) {
      ++computerAttempts;
    }
    assert.equal(screen.rows[2].substr(67, 3), 'Me!');
    assert.ok(computerAttempts >= 1, screen.rows.join('\n'));
    const computerSolved = screen.rows[4 + computerAttempts - 1].substr(71, 3) === '3 3';

    const played = await tonesSince(page, before);
    const count = played.length;
    assertTurnEnd(played, solved, 'Ann');
    assertFanfare(played, "the computer's turn");
    for (let k = 1; k <= computerAttempts; ++k) assertTone(played.shift(), 400, 0.2, `the computer's attempt ${k}`);
    assertTurnEnd(played, computerSolved, 'the computer');
    assertFanfare(played, "the round's end");
    assert.deepEqual(played, [], `${count} tones in the round`);

    await page.keyboard.press('n');
    await expectText(page, 9, 7, 'Ann');
    await expectText(page, 15, 7, (110 - 10 * attempts).toFixed(2).padStart(6));
    await expectText(page, 19, 5, 'Total Games Played:  1 ');
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the instructions, then the quit: the screen as the program leaves it, and a new start', async () => {
  const { page, errors, close } = await openPage();
  try {
    await pastTitleWithoutMouse(page);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expectText(page, 4, 2, 'Zifferon is a logical game');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('x');
    await expectText(page, 10, 32, 'Play the Game');

    assert.equal(await page.locator('#again').isVisible(), false);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await expectText(page, 17, 32, 'Are you sure?  y/n');
    await page.keyboard.press('y');
    await page.waitForFunction(() => window.zifferonTest.restartOffered);
    const left = await snapshot(page);
    assert.ok(left.rows.every((row) => row === ' '.repeat(80)), left.rows.join('\n'));
    assert.ok(left.attributes.every((row) => row.every((attribute) => attribute === 0x07)));
    assert.equal(await page.locator('#again').isVisible(), true);

    // Nothing starts by itself.
    await page.waitForTimeout(300);
    assert.ok((await snapshot(page)).rows.every((row) => row === ' '.repeat(80)));

    await page.keyboard.press('Enter');
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.equal(await page.locator('#again').isVisible(), false);
    assert.equal(await page.evaluate(() => window.zifferonTest.restartOffered), false);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a game with clicks and the sound off: the pointer is the game\'s while it shows, and the queue drains', async () => {
  const { page, errors, close } = await openPage();
  try {
    const canvas = page.locator('#screen');
    const systemPointerHidden = () => canvas.evaluate((element) => getComputedStyle(element).cursor === 'none');
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.locator('#sound').click();
    assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');

    // The title's question takes keys only.
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    assert.ok((await snapshot(page)).pointer.visible);
    assert.equal(await systemPointerHidden(), true);
    await clickCell(page, 25, 10);
    await expectText(page, 10, 32, 'Play the Game');

    // The game's pointer shows where the game put it, just right of "Play
    // the Game", though the hand rests where it clicked.
    await expectPointerAt(page, 10, 45, 'the menu');
    await clickCell(page, 10, 36);
    await expectText(page, 14, 34, 'How many players?');
    await expectText(page, 15, 34, '1 2 3 4');
    await clickCell(page, 15, 34);
    await expectText(page, 16, 36, 'Enter the name(s)...');
    // Typing a name: the game's pointer is hidden, and so is nothing else.
    assert.equal((await snapshot(page)).pointer.visible, false);
    assert.equal(await systemPointerHidden(), false);
    await page.keyboard.type('Bo');
    await page.keyboard.press('Enter');
    await expectText(page, 20, 44, 'Can I play, too?  y/n');
    await clickCell(page, 20, 62);
    await expectText(page, 21, 42, 'Same hidden number for you & me? y/n');
    await clickCell(page, 21, 75);

    await playTurn(page, 7);
    await expectText(page, 25, 64, 'Press any key...');
    await clickCell(page, 25, 70);
    await expectText(page, 25, 61, 'Another Round?  y/n');
    // The computer guessed the player's own number.
    assert.equal(await textAt(page, 22, 67, 3), await textAt(page, 22, 6, 3));
    await clickCell(page, 25, 79);
    await expectText(page, 19, 5, 'Total Games Played:  1 ');
    await clickCell(page, 25, 10);
    await expectText(page, 10, 32, 'Play the Game');

    await clickCell(page, 16, 36);
    await expectText(page, 17, 32, 'Are you sure?  y/n');
    await clickCell(page, 17, 47);
    await page.waitForFunction(() => window.zifferonTest.restartOffered);
    assert.equal(await systemPointerHidden(), false);
    await clickCell(page, 12, 40);
    await expectText(page, 5, 5, ' Do you want to use the');

    assert.deepEqual(await tones(page), [], 'tones with the sound off');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test("the game's pointer is where the hand is: every menu item clicked by where the hand rests", async () => {
  const { page, errors, close } = await openPage();
  try {
    const canvas = page.locator('#screen');
    const systemPointerShown = () => canvas.evaluate((element) => getComputedStyle(element).cursor !== 'none');
    const handAt = async (row, column) => {
      const { x, y } = await cellPoint(page, row, column);
      await page.mouse.move(x, y);
    };
    const click = async (row, column) => {
      await handAt(row, column);
      await page.mouse.down();
      await page.mouse.up();
    };
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    // Any click goes on, in the middle of the screen too.
    await click(12, 40);
    await expectText(page, 10, 32, 'Play the Game');
    // Where the game puts its pointer it shows, until the hand moves.
    await expectPointerAt(page, 10, 45, 'the menu');
    await handAt(12, 36);
    await expectPointerAt(page, 12, 36, 'the hand on "Instructions"');
    assert.equal(await systemPointerShown(), false);
    await page.mouse.down();
    await page.mouse.up();
    await expectText(page, 4, 2, 'Zifferon is a logical game');
    await click(12, 40);
    await expectText(page, 10, 32, 'Play the Game');

    // Below the items the game's pointer waits on the last item's row and
    // the system's pointer shows where the hand is; a press there is none.
    await handAt(21, 40);
    await expectPointerAt(page, 16, 40, 'the hand below the items');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('screen')).cursor !== 'none');
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForTimeout(200);
    assert.equal(await textAt(page, 17, 32, 13), ' '.repeat(13));
    await click(16, 36);
    await expectText(page, 17, 32, 'Are you sure?  y/n');
    // Beside "y/n" is no answer; the n is.
    await click(17, 52);
    await click(17, 44);
    await page.waitForTimeout(200);
    assert.equal(await textAt(page, 17, 32, 18), 'Are you sure?  y/n');
    await click(17, 49);
    await expectText(page, 17, 32, ' '.repeat(18));

    await click(10, 36);
    await expectText(page, 14, 34, 'How many players?');
    await click(8, 20);
    await page.waitForTimeout(200);
    assert.equal(await textAt(page, 14, 51, 2), '  ');
    await click(15, 36);
    await expectText(page, 14, 51, ' 2');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a tap is a click where it touches: anywhere for any key, on a choice or within a finger of it for a choice', async () => {
  const { page, errors, close } = await openPage(undefined, { hasTouch: true });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    // The title's prompt takes a tap anywhere on the screen.
    await tapCell(page, 5, 10);
    await expectText(page, 10, 32, 'Play the Game');
    // The menu takes a tap on its items only.
    await tapCell(page, 22, 40);
    await page.waitForTimeout(300);
    assert.equal(await textAt(page, 17, 32, 13), ' '.repeat(13));
    // A tap within half a finger of a small answer takes the nearest of it;
    // one farther off takes nothing.
    await tapCell(page, 16, 36);
    await expectText(page, 17, 32, 'Are you sure?  y/n');
    await tapCell(page, 17, 44);
    await page.waitForTimeout(300);
    assert.equal(await textAt(page, 17, 32, 18), 'Are you sure?  y/n');
    await tapCell(page, 17, 50);
    await expectText(page, 17, 32, ' '.repeat(18));
    await tapCell(page, 12, 36);
    await expectText(page, 4, 2, 'Zifferon is a logical game');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
