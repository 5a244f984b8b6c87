// Where the page's build keeps emscripten's system libraries: in the
// user's cache folder, one folder for each emscripten version, or a scratch
// folder where that cannot be written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const config = fileURLToPath(new URL('../../cmake/emscripten.config', import.meta.url));

function cacheFolder(env) {
  const clean = Object.fromEntries(Object.entries(process.env).filter(
      ([name]) => !['EM_CACHE', 'XDG_CACHE_HOME', 'ZIFFERON_EMSCRIPTEN_SCRATCH'].includes(name)));
  return execFileSync('em-config', ['CACHE'], { env: { ...clean, EM_CONFIG: config, ...env }, encoding: 'utf8' })
      .trim();
}

test('the cache folder by the cache home, the emscripten version and what can be written', () => {
  const root = execFileSync('em-config', ['EMSCRIPTEN_ROOT'], { encoding: 'utf8' }).trim();
  const version = readFileSync(join(root, 'emscripten-version.txt'), 'utf8').trim().replace(/"/g, '');
  const emscripten = `emscripten-${version}`;
  const home = mkdtempSync(join(tmpdir(), 'zifferon-home-'));
  try {
    const notAFolder = join(home, 'a-file');
    writeFileSync(notAFolder, '');
    const cases = [
      { what: 'the cache home', env: { HOME: home, XDG_CACHE_HOME: join(home, 'xdg') },
        folder: join(home, 'xdg', 'zifferon', emscripten) },
      { what: 'no cache home: ~/.cache', env: { HOME: home }, folder: join(home, '.cache', 'zifferon', emscripten) },
      { what: 'a relative cache home counts as none', env: { HOME: home, XDG_CACHE_HOME: 'relative' },
        folder: join(home, '.cache', 'zifferon', emscripten) },
      { what: 'a cache home that cannot be made: the scratch folder',
        env: { HOME: home, XDG_CACHE_HOME: join(notAFolder, 'cache'), ZIFFERON_EMSCRIPTEN_SCRATCH: join(home, 'scratch') },
        folder: join(home, 'scratch', emscripten) },
      { what: 'EM_CACHE wins', env: { HOME: home, EM_CACHE: join(home, 'own') }, folder: join(home, 'own') },
    ];
    for (const { what, env, folder } of cases) assert.equal(cacheFolder(env), folder, what);
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
});
