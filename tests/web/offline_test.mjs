// After one visit the page loads and plays without the network, from the
// files its service worker kept; a new build replaces what was kept.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expectText, openPage, test, TestPage } from './browser.mjs';

const workerVersion = (text) => /const Version = '([0-9a-f]+)';/.exec(text)?.[1];

test('visited once, the page loads and plays with its server gone', async () => {
  const { page, server, context, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.keyboard.press('n');
    await expectText(page, 25, 2, 'Press any key to continue...');
    await page.keyboard.press('Space');
    await expectText(page, 10, 32, 'Play the Game');
  } finally {
    await close();
  }
});

test('the cache is named by a version drawn from the page\'s files, and a new one replaces the old', async () => {
  // The build's version: from the SHA-256 of each file, in the worker's order.
  const worker = readFileSync(join(TestPage, 'service_worker.js'), 'utf8');
  const files = /const Files = \[([^\]]*)\];/.exec(worker)[1].split(',').map((name) => name.trim().slice(1, -1));
  assert.deepEqual(files.slice().sort(), ['default8x16.psf', 'icon-192.png', 'icon-512.png', 'index.html',
                                          'manifest.webmanifest', 'zifferon.js', 'zifferon.wasm']);
  const hashes = files.map((name) => `${createHash('sha256').update(readFileSync(join(TestPage, name))).digest('hex')}\n`);
  const version = createHash('sha256').update(hashes.join('')).digest('hex').slice(0, 16);
  assert.equal(workerVersion(worker), version);

  const folder = mkdtempSync(join(tmpdir(), 'zifferon-page-'));
  cpSync(TestPage, folder, { recursive: true });
  try {
    const { page, close } = await openPage(folder);
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      await page.evaluate(() => navigator.serviceWorker.ready);
      assert.deepEqual(await page.evaluate(() => caches.keys()), [`zifferon-${version}`]);
      // A new build: another version, another page.
      writeFileSync(join(folder, 'service_worker.js'), worker.replace(version, 'feedfacefeedface'));
      writeFileSync(join(folder, 'index.html'),
                    readFileSync(join(folder, 'index.html'), 'utf8').replace('<title>Zifferon</title>',
                                                                            '<title>Zifferon, rebuilt</title>'));
      // The browser looks for a new worker on every visit; the new one takes
      // over at once.
      await page.evaluate(async () => {
        const takenOver = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
        await (await navigator.serviceWorker.getRegistration()).update();
        await takenOver;
      });
      // Once it is in place it drops the old cache.
      await page.waitForFunction(async () => (await caches.keys()).join() === 'zifferon-feedfacefeedface', null,
                                 { polling: 50 });
      await page.reload();
      assert.equal(await page.title(), 'Zifferon, rebuilt');
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['zifferon-feedfacefeedface']);
    } finally {
      await close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
