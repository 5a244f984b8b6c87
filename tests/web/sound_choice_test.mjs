// The page's "Sound off" is the page's own choice, kept from visit to visit.
import assert from 'node:assert/strict';
import { expectText, openPage, test } from './browser.mjs';

test('the sound switched off stays off at the next visit, and on again once switched on', async () => {
  const { page, errors, close } = await openPage();
  try {
    const sound = page.locator('#sound');
    const shown = async () => [await sound.textContent(), await sound.getAttribute('aria-pressed')];
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.deepEqual(await shown(), ['Sound', 'true']);
    await sound.click();
    assert.deepEqual(await shown(), ['Sound', 'false']);

    await page.reload();
    await expectText(page, 5, 5, ' Do you want to use the');
    assert.deepEqual(await shown(), ['Sound', 'false']);
    // A key, which would start the audio, plays nothing.
    await page.keyboard.press('y');
    await expectText(page, 25, 2, 'Press any key to continue...');
    assert.equal(await page.evaluate(() => ZifferonPage.soundOn()), false);
    assert.equal(await page.evaluate(() => ZifferonPage.audioState()), 'none');

    // The game goes on where it stood; the sound is the page's choice.
    await sound.click();
    await page.reload();
    await expectText(page, 25, 2, 'Press any key to continue...');
    assert.deepEqual(await shown(), ['Sound', 'true']);
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
    assert.equal(await page.evaluate(() => ZifferonPage.soundOn()), true);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
