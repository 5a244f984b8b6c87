// A waiting page costs nothing: the audio rests while no tone is due, and
// wakes for the next one; with the sound off it stays at rest.
import assert from 'node:assert/strict';
import { expectText, openPage, test, tones } from './browser.mjs';

// Every start and rest of the page's audio, in order.
function logAudio() {
  window.audioLog = [];
  const { resume, suspend } = AudioContext.prototype;
  AudioContext.prototype.resume = function () {
    window.audioLog.push('resume');
    return resume.call(this);
  };
  AudioContext.prototype.suspend = function () {
    window.audioLog.push('suspend');
    return suspend.call(this);
  };
}

test('the audio rests between tones and with the sound off', async () => {
  const { page, close } = await openPage(undefined, { initScript: logAudio });
  try {
    const audioState = () => page.evaluate(() => ZifferonPage.audioState());
    const log = () => page.evaluate(() => window.audioLog.slice());
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('n');  // the first key starts the audio
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
    await page.waitForFunction(() => ZifferonPage.audioState() === 'suspended' && window.audioLog.includes('suspend'));
    // Made by a key, the audio runs at once.
    assert.deepEqual(await log(), ['suspend']);
    // At rest the sound is still on: the next tick wakes it, then it rests.
    assert.equal(await page.evaluate(() => ZifferonPage.soundOn()), true);
    const before = (await tones(page)).length;
    await page.keyboard.press('ArrowDown');  // the menu's tick
    await page.waitForFunction(() => window.audioLog.length === 3);
    assert.deepEqual(await log(), ['suspend', 'resume', 'suspend']);
    assert.ok((await tones(page)).length > before);
    await page.waitForFunction(() => ZifferonPage.audioState() === 'suspended');

    // Sound off: keys play nothing and wake nothing.
    await page.locator('#sound').click();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.waitForTimeout(500);
    assert.deepEqual(await log(), ['suspend', 'resume', 'suspend']);
    assert.equal(await audioState(), 'suspended');
  } finally {
    await close();
  }
});
