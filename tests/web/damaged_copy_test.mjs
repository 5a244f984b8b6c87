// A kept copy of the page that got damaged in the browser (bytes flipped in
// the program, its script or its font cut short): the page finds that its
// program does not load or compile or its font does not read, fetches the
// copy afresh and starts again; without the network it says so and how to
// get the game back, and gets it back.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expectText, openPage, test, TestPage } from './browser.mjs';
import { servePage } from './page_server.mjs';

const Damaged = 'The game\'s offline copy is damaged. Connect to the network and reload the page to get it back.';

const damages = [
  ['two bytes of zifferon.wasm flipped', 'zifferon.wasm', 'flip'],
  ['zifferon.js cut in half', 'zifferon.js', 'cut'],
  ['the font cut in half', 'default8x16.psf', 'cut'],
];

// Damages a file in the page's one cache.
function damage(page, file, how) {
  return page.evaluate(async ([file, how]) => {
    const [name] = await caches.keys();
    const cache = await caches.open(name);
    const url = new URL(file, location.href).href;
    const kept = await cache.match(url);
    const bytes = new Uint8Array(await kept.arrayBuffer());
    const damaged = how === 'flip' ? bytes.map((byte, i) => (i === 4 || i === 5 ? byte ^ 0xff : byte))
      : bytes.subarray(0, bytes.length >> 1);
    await cache.put(url, new Response(damaged, { headers: kept.headers }));
  }, [file, how]);
}

// The bytes of a file as the page's one cache keeps it.
async function kept(page, file) {
  return Buffer.from(await page.evaluate(async (file) => {
    const [name] = await caches.keys();
    const response = await (await caches.open(name)).match(new URL(file, location.href).href);
    return response ? [...new Uint8Array(await response.arrayBuffer())] : [];
  }, file));
}

async function visitedOnce(folder = TestPage) {
  const session = await openPage(folder);
  await expectText(session.page, 5, 5, ' Do you want to use the');
  await session.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return session;
}

test('with the network, a damaged copy is fetched afresh and the game starts', async () => {
  for (const [what, file, how] of damages) {
    const { page, close } = await visitedOnce();
    try {
      await damage(page, file, how);
      assert.notDeepEqual(await kept(page, file), readFileSync(join(TestPage, file)), what);
      // The damaged copy loads, and the fresh one once.
      let loads = 0;
      page.on('load', () => ++loads);
      await page.reload();
      for (let tries = 0; tries < 200 && loads < 2; ++tries) await new Promise((resolve) => setTimeout(resolve, 50));
      assert.equal(loads, 2, what);
      await expectText(page, 5, 5, ' Do you want to use the');
      assert.equal(await page.locator('#again').isHidden(), true, what);
      assert.deepEqual(await kept(page, file), readFileSync(join(TestPage, file)), what);
    } finally {
      await close();
    }
  }
});

test('without the network, a damaged copy says so, and comes back with the network', async () => {
  for (const [what, file, how] of damages) {
    const { page, server, context, origin, close } = await visitedOnce();
    try {
      await damage(page, file, how);
      await server.close();
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction((text) => document.getElementById('again').textContent === text, Damaged,
                                 { timeout: 10000 });
      assert.equal(await page.locator('#again').isVisible(), true, what);

      // Back on the network, where the page was: the game, kept again.
      const back = await servePage(TestPage, Number(new URL(origin).port));
      try {
        await context.setOffline(false);
        await page.reload();
        await expectText(page, 5, 5, ' Do you want to use the');
        for (let tries = 0; tries < 100 && !(await kept(page, file)).equals(readFileSync(join(TestPage, file)));
          ++tries) {
          await page.waitForTimeout(50);
        }
        assert.deepEqual(await kept(page, file), readFileSync(join(TestPage, file)), what);
      } finally {
        await back.close();
      }
      await context.setOffline(true);
      await page.reload();
      await expectText(page, 5, 5, ' Do you want to use the');
    } finally {
      await close();
    }
  }
});

test('a fresh copy that fails as well is said to, not fetched again and again', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zifferon-page-'));
  cpSync(TestPage, folder, { recursive: true });
  try {
    const { page, close } = await visitedOnce(folder);
    try {
      const wasm = readFileSync(join(folder, 'zifferon.wasm'));
      writeFileSync(join(folder, 'zifferon.wasm'), wasm.subarray(0, wasm.length >> 1));
      await damage(page, 'zifferon.wasm', 'cut');
      let loads = 0;
      page.on('load', () => ++loads);
      await page.reload();
      await page.waitForFunction(() => document.getElementById('again').textContent ===
                                     'The game did not load. Reload the page to try again.', null, { timeout: 10000 });
      await page.waitForTimeout(500);
      assert.equal(loads, 2, 'the page loaded again once');
    } finally {
      await close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
