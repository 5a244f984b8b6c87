// The game played on the page in the system's Chromium, as a player would:
// keys, clicks, the quit and a new start, and the tones of a round.
import assert from 'node:assert/strict';
import {
  cellPoint, clickCell, expectPointerAt, expectText, offPicture, openPage, pitchOf, playTurn, pointerCell, secondsOf,
  snapshot, tapCell, test, textAt, tones,
} from './browser.mjs';

async function pastTitleWithoutMouse(page) {
  await expectText(page, 5, 5, ' Do you want to use the');
  await page.keyboard.press('n');
  await expectText(page, 25, 2, 'Press any key to continue...');
  await page.keyboard.press('Space');
  await expectText(page, 10, 32, 'Play the Game');
}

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

function assertFanfare(played, what) {
  const [first, second] = [played.shift(), played.shift()];
  assertTone(first, 800, 0.1, what);
  assertTone(second, 800, 0.1, what);
  // The pause between the two is kept as silence.
  assert.ok(Math.abs(second.startMs - first.startMs - 2 * secondsOf(0.1) * 1000) < 1,
            `${what}: the second tone ${second.startMs - first.startMs} ms after the first`);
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
    await page.keyboard.press('Enter');
    await expectText(page, 14, 34, 'How many players?');
    await page.keyboard.press('1');
    await expectText(page, 16, 36, 'Enter the name(s)...');
    await page.keyboard.type('Ann');
    await page.keyboard.press('Enter');
    await expectText(page, 20, 44, 'Can I play, too?  y/n');
    await page.keyboard.press('y');
    await expectText(page, 21, 42, 'Same hidden number for you & me? y/n');
    await page.keyboard.press('n');

    await expectText(page, 3, 7, 'Ann');
    const before = (await tones(page)).length;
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

test("the mouse moves the game's pointer from where the game put it", async () => {
  const { page, errors, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
    await expectPointerAt(page, 10, 45, 'the menu');

    // The hand comes onto the picture and moves down to rest on row 14: the
    // game's pointer goes as far down from its place.
    const [row13, row14] = [await cellPoint(page, 13, 40), await cellPoint(page, 14, 40)];
    await page.mouse.move(row13.x, row13.y);
    await page.mouse.move(row14.x, row14.y);
    await expectPointerAt(page, 11, 45, 'a row down');
    // After a key the menu puts its pointer back.
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => window.zifferonTest.snapshot().attributes[11][31] === 0x70);
    await expectPointerAt(page, 10, 45, 'after Down');
    assert.deepEqual(await pointerCell(page), [10, 45]);
    const right = await cellPoint(page, 14, 41);
    await page.mouse.move(right.x, right.y);
    await expectPointerAt(page, 10, 46, 'a cell to the right');

    // Off the picture and back in elsewhere: the game's pointer stays.
    const off = await offPicture(page);
    const elsewhere = await cellPoint(page, 20, 70);
    await page.mouse.move(off.x, off.y);
    await page.mouse.move(elsewhere.x, elsewhere.y);
    await page.waitForTimeout(200);
    assert.deepEqual(await pointerCell(page), [10, 46]);
    // A press is a click where the game's pointer stands: on "Play the Game".
    await page.mouse.down();
    await page.mouse.up();
    await expectText(page, 14, 34, 'How many players?');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a tap is a click where it touches, and none outside the pointer\'s window', async () => {
  const { page, errors, close } = await openPage(undefined, { hasTouch: true });
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    // The title's prompt takes a click on its own row only.
    await tapCell(page, 5, 10);
    await page.waitForTimeout(300);
    assert.equal(await textAt(page, 25, 2, 28), 'Press any key to continue...');
    await tapCell(page, 25, 10);
    await expectText(page, 10, 32, 'Play the Game');
    await tapCell(page, 12, 36);
    await expectText(page, 4, 2, 'Zifferon is a logical game');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
