// Plays the browser build in headless Chromium as a player would: the home screen loads, a touch
// on PLAY opens the level, mouse drags dash until the fight ends, and after a reload the saved
// progress is still there. Takes the README's browser screenshots and measures the frame rate.
//   SPINFORGE_PAGE_URL    the served page (scripts/test-web serves build-web/page)
//   SPINFORGE_SHOTS       folder for web-home.png and web-fight.png (default: none taken)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { dashUntilOver, describeRate, frameRate, openPage, query, reachHome, startFight, waitForState } from './browser.mjs';

const url = process.env.SPINFORGE_PAGE_URL || 'http://127.0.0.1:8080/';
const shots = process.env.SPINFORGE_SHOTS || '';
const fightSeconds = 120;  // a fight that lasts longer than this fails the test

test('the browser build plays a fight and keeps the progress over a reload', { timeout: 300_000 }, async (t) => {
  const { browser, page } = await openPage();
  t.after(() => browser.close());
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && /Aborted|exception|RuntimeError/i.test(m.text())) problems.push(m.text());
  });

  await t.test('loads the home screen', async () => {
    const { state, consentShown } = await reachHome(page, url);
    assert.equal(state.level, 1, 'a fresh page starts at level 1');
    assert.ok(consentShown, 'a fresh page shows the consent screen');
    await page.waitForTimeout(800);
    if (shots) await page.screenshot({ path: join(shots, 'web-home.png') });
  });

  let home, before;
  await t.test('plays a fight to its end with touch and mouse', async () => {
    home = await query(page, 'state');
    // The next touch starts the fight; then dashes until it ends.
    const fight = await startFight(page);
    const shoot = async () => { if (shots) await page.screenshot({ path: join(shots, 'web-fight.png') }); };
    const state = await dashUntilOver(page, fight.centre, fightSeconds, shoot);
    const fightEnd = await page.evaluate(() => performance.now());
    assert.notEqual(state.state, 'Playing', `the fight is not over after ${fightSeconds} s`);
    // A won or lost fight goes back to the home screen; a win moves to the next level.
    assert.equal(state.state, 'Home', 'the fight ends on the home screen');
    const result = state.level > fight.opened.level ? 'won' : 'lost';
    const rate = await frameRate(page, [[fight.start, fightEnd]]);
    console.log(`web: fight ${result} in ${((fightEnd - fight.start) / 1000).toFixed(1)} s; ${describeRate(rate)}`);
    // The progress is written to IndexedDB after the store's commit; wait for that write.
    await page.waitForFunction(() => Module.spinforgeDataWritten(), null, { timeout: 10_000 });
    await page.waitForTimeout(300);
    await page.waitForFunction(() => Module.spinforgeDataWritten(), null, { timeout: 10_000 });
    before = await query(page, 'state');
  });

  await t.test('keeps the progress over a reload', async () => {
    assert.ok(before, 'a fight was played');
    await page.reload();
    const after = await waitForState(page, (s) => s.state === 'Home', 90, 'home screen after the reload');
    assert.equal(after.level, before.level, 'the level is kept');
    assert.equal(after.store.ZOLVA_PLAYER_LAUNCH_COUNT, before.store.ZOLVA_PLAYER_LAUNCH_COUNT + 1, 'one more launch');
    // What the fight wrote is read back as it was written.
    const written = Object.keys(before.store).filter(
      (key) => JSON.stringify(before.store[key]) !== JSON.stringify(home.store[key]));
    assert.ok(written.length > 0, 'the fight wrote to the store');
    for (const key of written) assert.deepEqual(after.store[key], before.store[key], `stored ${key} is kept`);
    console.log(`web: level ${after.level} and the ${written.length} keys the fight wrote kept over the reload`);
  });

  assert.deepEqual(problems, [], 'the page reported no error');
});
