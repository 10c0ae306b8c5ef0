// Plays the browser build in headless Chromium as a player would: the home screen loads, a touch
// on PLAY opens the level, mouse drags dash until the fight ends, and after a reload the saved
// progress is still there. Takes the README's browser screenshots and measures the frame rate.
//   SPINFORGE_PAGE_URL    the served page (scripts/test-web serves build-web/page)
//   SPINFORGE_CHROMIUM    the browser to drive (default: chromium on PATH)
//   SPINFORGE_SHOTS       folder for web-home.png and web-fight.png (default: none taken)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const url = process.env.SPINFORGE_PAGE_URL || 'http://127.0.0.1:8080/';
const shots = process.env.SPINFORGE_SHOTS || '';
const fightSeconds = 120;  // a fight that lasts longer than this fails the test
const consentAccept = 'ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step1/ButtonAccept';

function findChromium() {
  if (process.env.SPINFORGE_CHROMIUM) return process.env.SPINFORGE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH; set SPINFORGE_CHROMIUM');
}

// Chromium's own connections would only be refused here; WebGL draws with its software renderer.
const chromiumArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
];

// The page's frame clock: every animation frame's time, kept from the start.
function recordFrames() {
  window.spinforgeFrameTimes = [];
  const tick = (t) => {
    window.spinforgeFrameTimes.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function query(page, question) {
  const answer = await page.evaluate((q) => (window.Module && Module.spinforgeQuery ? Module.spinforgeQuery(q) : ''), question);
  return answer ? JSON.parse(answer) : null;
}

async function waitFor(page, ready, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await ready();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

async function waitForState(page, accept, seconds, what) {
  let last = null;
  try {
    return await waitFor(page, async () => {
      last = await query(page, 'state');
      return last && accept(last) ? last : null;
    }, seconds, what);
  } catch (e) {
    throw new Error(`${e.message}; last state ${JSON.stringify(last)}`);
  }
}

// A screen pixel of the game (origin bottom-left) as a point of the page.
async function pagePoint(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (x * box.width) / canvas.width, y: box.top + ((canvas.height - y) * box.height) / canvas.height };
  }, [x, y]);
}

// A fraction of the canvas as a point of the page.
async function canvasPoint(page, fx, fy) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}

// Press, pull over half a second (the aim and the charge), release: one dash.
async function drag(page, from, dx, dy) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) {
    await page.mouse.move(from.x + (dx * i) / 10, from.y + (dy * i) / 10);
    await page.waitForTimeout(50);
  }
  await page.mouse.up();
}

// A touch on a screen pixel of the game.
async function tap(page, screenPoint) {
  const at = await pagePoint(page, screenPoint);
  await page.touchscreen.tap(at.x, at.y);
}

// Frame intervals between two times of the page clock: frames per second and the slow ones.
function frameRate(times, from, to) {
  const inside = times.filter((t) => t >= from && t <= to);
  const gaps = inside.slice(1).map((t, i) => t - inside[i]).sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return {
    frames: gaps.length,
    fps: gaps.length / ((inside[inside.length - 1] - inside[0]) / 1000),
    medianMs: at(0.5),
    p95Ms: at(0.95),
  };
}

test('the browser build plays a fight and keeps the progress over a reload', { timeout: 300_000 }, async (t) => {
  const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
  t.after(() => browser.close());
  const context = await browser.newContext({ viewport: { width: 540, height: 1170 }, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && /Aborted|exception|RuntimeError/i.test(m.text())) problems.push(m.text());
  });
  await page.addInitScript(recordFrames);

  await t.test('loads the home screen', async () => {
    await page.goto(url);
    const state = await waitForState(page, (s) => s.state === 'Home', 90, 'home screen');
    assert.equal(state.level, 1, 'a fresh page starts at level 1');
    // A fresh store asks for consent first.
    const accept = await query(page, `point ${consentAccept}`);
    assert.ok(accept, 'a fresh page shows the consent screen');
    await tap(page, accept);
    await waitFor(page, async () => (await query(page, `point ${consentAccept}`)) === null, 10, 'consent screen closing');
    await page.waitForTimeout(800);
    if (shots) await page.screenshot({ path: join(shots, 'web-home.png') });
  });

  let home, before;
  await t.test('plays a fight to its end with touch and mouse', async () => {
    home = await query(page, 'state');
    const play = await query(page, 'point MainCanvas/MenuHome/ButtonPlay');
    assert.ok(play, 'the home screen shows PLAY');
    await tap(page, play);
    const opened = await waitForState(page, (s) => s.state === 'Playing', 20, 'level after PLAY');
    // The next touch starts the fight; then dashes, aimed round the arena, until it ends.
    const centre = await canvasPoint(page, 0.5, 0.45);
    await page.waitForTimeout(500);
    await page.touchscreen.tap(centre.x, centre.y);
    const fightStart = await page.evaluate(() => performance.now());
    const directions = [[0, 120], [120, 0], [0, -120], [-120, 0], [90, 90], [-90, -90]];
    const deadline = Date.now() + fightSeconds * 1000;
    // A won or lost fight goes back to the home screen; a win moves to the next level.
    let state;
    for (let i = 0; ; ++i) {
      state = await query(page, 'state');
      if (state.state !== 'Playing') break;
      assert.ok(Date.now() < deadline, `the fight is not over after ${fightSeconds} s`);
      const [dx, dy] = directions[i % directions.length];
      await drag(page, centre, dx, dy);
      if (i === 0 && shots) await page.screenshot({ path: join(shots, 'web-fight.png') });
      await page.waitForTimeout(300);
    }
    const fightEnd = await page.evaluate(() => performance.now());
    assert.equal(state.state, 'Home', 'the fight ends on the home screen');
    const result = state.level > opened.level ? 'won' : 'lost';
    const times = await page.evaluate(() => window.spinforgeFrameTimes);
    const rate = frameRate(times, fightStart, fightEnd);
    console.log(`web: fight ${result} in ${((fightEnd - fightStart) / 1000).toFixed(1)} s; ` +
      `${rate.fps.toFixed(1)} frames per second over ${rate.frames} frames ` +
      `(median ${rate.medianMs.toFixed(1)} ms, 95th percentile ${rate.p95Ms.toFixed(1)} ms)`);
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
