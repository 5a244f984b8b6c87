// After one visit the page loads and plays without the network, from the
// files its service worker kept; a new build replaces what was kept.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expectText, openPage, pastTitleWithoutMouse, test, TestPage } from './browser.mjs';

const workerVersion = (text) => /const Version = '([0-9a-f]+)';/.exec(text)?.[1];

// Waits until the page's origin has exactly the caches named, as a new
// worker drops old ones after it took over; fails with those it has.
async function expectCaches(page, names) {
  const kept = await page.evaluate(async (wanted) => {
    const sorted = async () => (await caches.keys()).sort().join('\n');
    for (let tries = 0; tries < 200 && await sorted() !== wanted; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return sorted();
  }, names.slice().sort().join('\n'));
  assert.deepEqual(kept.split('\n'), names.slice().sort());
}

test('visited once, the page loads and plays with its server gone', async () => {
  const { page, server, context, close } = await openPage();
  try {
    await expectText(page, 5, 5, ' Do you want to use the');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await pastTitleWithoutMouse(page);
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
    const { page, origin, close } = await openPage(folder);
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      await page.evaluate(() => navigator.serviceWorker.ready);
      // Named by the version and the place the page is served from.
      assert.deepEqual(await page.evaluate(() => caches.keys()), [`zifferon-${version} ${origin}/`]);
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
      const rebuilt = `zifferon-feedfacefeedface ${origin}/`;
      await expectCaches(page, [rebuilt]);
      await page.reload();
      assert.equal(await page.title(), 'Zifferon, rebuilt');
      assert.deepEqual(await page.evaluate(() => caches.keys()), [rebuilt]);
    } finally {
      await close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('two builds at two paths of one origin keep their own copies: a new build at one drops none of the other\'s',
     async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zifferon-page-'));
  cpSync(TestPage, join(folder, 'a'), { recursive: true });
  cpSync(TestPage, join(folder, 'b'), { recursive: true });
  try {
    const { page, server, context, origin, close } = await openPage(folder, { path: '/a/' });
    try {
      await expectText(page, 5, 5, ' Do you want to use the');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const other = await context.newPage();
      await other.goto(`${origin}/b/?fast`);
      await expectText(other, 5, 5, ' Do you want to use the');
      await other.waitForFunction(() => navigator.serviceWorker.controller !== null);
      // What builds from before the caches were named by their place left:
      // the one that holds /a/ is /a/'s to drop, the one of /b/ stays.
      await page.evaluate(async (places) => {
        for (const [name, place] of places) await (await caches.open(name)).put(place, new Response('earlier'));
      }, [['zifferon-0123456789abcdef', `${origin}/a/`], ['zifferon-fedcba9876543210', `${origin}/b/`]]);

      // A new build at /a/ takes over there.
      const worker = readFileSync(join(folder, 'a', 'service_worker.js'), 'utf8');
      writeFileSync(join(folder, 'a', 'service_worker.js'), worker.replace(workerVersion(worker), 'feedfacefeedface'));
      await page.evaluate(async () => {
        const takenOver = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
        await (await navigator.serviceWorker.getRegistration()).update();
        await takenOver;
      });
      await expectCaches(page, [`zifferon-${workerVersion(worker)} ${origin}/b/`, 'zifferon-fedcba9876543210',
                                `zifferon-feedfacefeedface ${origin}/a/`]);

      // Both load without the network.
      await server.close();
      await context.setOffline(true);
      for (const shown of [page, other]) {
        await shown.reload();
        await expectText(shown, 5, 5, ' Do you want to use the');
      }
    } finally {
      await close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
