// The page tests' harness: a failing test fails at once, and its file's
// process ends, its browsers and servers closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

test('failing page tests are reported and their process exits by itself', () => {
  const fixture = fileURLToPath(new URL('fixtures/failing_page_tests.mjs', import.meta.url));
  // A runner of its own, not a part of this one's; only a process that
  // hangs meets the limit.
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;
  const run = spawnSync(process.execPath, ['--test', '--test-reporter=tap', fixture],
                        { encoding: 'utf8', env, timeout: 120000, killSignal: 'SIGKILL' });
  assert.equal(run.signal, null, `killed, still running after two minutes:\n${run.stdout}`);
  assert.equal(run.status, 1, run.stdout);
  for (const name of ['a test that never ends', 'a test that throws with its page open',
                      'a test whose page is not built']) {
    assert.match(run.stdout, new RegExp(`^not ok \\d+ - ${name}$`, 'm'), run.stdout);
  }
  assert.match(run.stdout, /no end after 2 s/);
  assert.match(run.stdout, /failed on purpose/);
  assert.match(run.stdout, /holds no page: make web-test builds it/);
  assert.match(run.stdout, /^# fail 3$/m);
});
