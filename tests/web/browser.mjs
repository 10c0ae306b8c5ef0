// Driving the browser build in headless Chromium, shared by the browser test (play.test.mjs) and
// the frame-rate run (bench/web-fps.mjs): the browser, the page's query, touches and drags, and the
// frame clock.
//   SPINFORGE_CHROMIUM    the browser to drive (default: chromium on PATH)
//   SPINFORGE_WEB_GL      how WebGL draws: swiftshader (default) or mesa (see glPaths)
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export const consentAccept = 'ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step1/ButtonAccept';
export const playButton = 'MainCanvas/MenuHome/ButtonPlay';

function findChromium() {
  if (process.env.SPINFORGE_CHROMIUM) return process.env.SPINFORGE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH; set SPINFORGE_CHROMIUM');
}

// Chromium's own connections would only be refused here.
const chromiumArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--autoplay-policy=user-gesture-required',
];
// How WebGL draws without a GPU (SPINFORGE_WEB_GL): "swiftshader", Chromium's own software
// renderer, which it picks itself on a machine without a GPU; or "mesa", ANGLE on the machine's
// GL driver (Mesa's llvmpipe here), which Chromium uses once told not to pass it over.
const glPaths = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  mesa: ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

function glArgs() {
  const name = process.env.SPINFORGE_WEB_GL || 'swiftshader';
  if (!glPaths[name]) throw new Error(`SPINFORGE_WEB_GL: ${name} is not one of ${Object.keys(glPaths).join(', ')}`);
  return glPaths[name];
}

// Headless Chromium and a page the size of the phone's screen, the page's frame clock running.
export async function openPage(extraArgs = []) {
  const browser = await chromium.launch({ executablePath: findChromium(), args: [...chromiumArgs, ...glArgs(), ...extraArgs] });
  const context = await browser.newContext({ viewport: { width: 540, height: 1170 }, hasTouch: true });
  const page = await context.newPage();
  await page.addInitScript(recordFrames);
  return { browser, page };
}

// The page's frame clock: every animation frame's time, kept from the start, and how long the
// page's own animation-frame callbacks ran in it (the game's update and its GL calls).
function recordFrames() {
  window.spinforgeFrameTimes = [];
  window.spinforgeFrameWork = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    callback(t);
    window.spinforgeFrameWork.push([t, performance.now() - start]);
  });
  const tick = (t) => {
    window.spinforgeFrameTimes.push(t);
    request(tick);
  };
  request(tick);
}

export async function query(page, question) {
  const answer = await page.evaluate((q) => (window.Module && Module.spinforgeQuery ? Module.spinforgeQuery(q) : ''), question);
  return answer ? JSON.parse(answer) : null;
}

export async function waitFor(page, ready, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await ready();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

export async function waitForState(page, accept, seconds, what) {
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
export async function canvasPoint(page, fx, fy) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}

// Press, pull over half a second (the aim and the charge), release: one dash.
export async function drag(page, from, dx, dy) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) {
    await page.mouse.move(from.x + (dx * i) / 10, from.y + (dy * i) / 10);
    await page.waitForTimeout(50);
  }
  await page.mouse.up();
}

// A touch on a screen pixel of the game.
export async function tap(page, screenPoint) {
  const at = await pagePoint(page, screenPoint);
  await page.touchscreen.tap(at.x, at.y);
}

// The home screen of a fresh page, past its consent screen (which a fresh data folder shows).
export async function reachHome(page, url) {
  await page.goto(url);
  const state = await waitForState(page, (s) => s.state === 'Home', 90, 'home screen');
  const accept = await query(page, `point ${consentAccept}`);
  if (accept) {
    await tap(page, accept);
    await waitFor(page, async () => (await query(page, `point ${consentAccept}`)) === null, 10, 'consent screen closing');
  }
  return { state, consentShown: accept !== null };
}

// PLAY, then the touch that starts the fight; returns the level opened and the page time of the start.
export async function startFight(page) {
  const play = await query(page, `point ${playButton}`);
  if (!play) throw new Error('the home screen shows no PLAY');
  await tap(page, play);
  const opened = await waitForState(page, (s) => s.state === 'Playing', 20, 'level after PLAY');
  const centre = await canvasPoint(page, 0.5, 0.45);
  await page.waitForTimeout(500);
  await page.touchscreen.tap(centre.x, centre.y);
  return { opened, centre, start: await page.evaluate(() => performance.now()) };
}

// Dashes aimed round the arena until the fight is over (the game leaves Playing) or `seconds`
// have passed, whichever comes first; `afterFirst` runs after the first dash. Returns the last state.
export async function dashUntilOver(page, centre, seconds, afterFirst = async () => {}) {
  const directions = [[0, 120], [120, 0], [0, -120], [-120, 0], [90, 90], [-90, -90]];
  const deadline = Date.now() + seconds * 1000;
  for (let i = 0; ; ++i) {
    const state = await query(page, 'state');
    if (state.state !== 'Playing' || Date.now() >= deadline) return state;
    const [dx, dy] = directions[i % directions.length];
    await drag(page, centre, dx, dy);
    if (i === 0) await afterFirst();
    await page.waitForTimeout(300);
  }
}

// The frames inside spans [from, to] of the page clock: frames per second, the distribution of
// the intervals between them, the share slower than a 60 Hz frame, and the page's own work a frame.
export async function frameRate(page, spans) {
  const { times, work } = await page.evaluate(() => ({ times: window.spinforgeFrameTimes, work: window.spinforgeFrameWork }));
  const gaps = [], ownWork = [];
  let seconds = 0;
  for (const [from, to] of spans) {
    const inside = times.filter((t) => t >= from && t <= to);
    if (inside.length < 2) continue;
    gaps.push(...inside.slice(1).map((t, i) => t - inside[i]));
    seconds += (inside[inside.length - 1] - inside[0]) / 1000;
    ownWork.push(...work.filter(([t]) => t >= from && t <= to).map(([, ms]) => ms));
  }
  gaps.sort((a, b) => a - b);
  ownWork.sort((a, b) => a - b);
  const at = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return {
    frames: gaps.length,
    fps: gaps.length / seconds,
    medianMs: at(gaps, 0.5),
    p95Ms: at(gaps, 0.95),
    over17: gaps.filter((g) => g > 17).length / gaps.length,
    workMedianMs: at(ownWork, 0.5),
    workP95Ms: at(ownWork, 0.95),
  };
}

export function describeRate(rate) {
  return `${rate.fps.toFixed(1)} frames per second over ${rate.frames} frames ` +
    `(interval median ${rate.medianMs.toFixed(1)} ms, 95th percentile ${rate.p95Ms.toFixed(1)} ms, ` +
    `${(100 * rate.over17).toFixed(1)}% over 17 ms; the page's own work a frame: median ` +
    `${rate.workMedianMs.toFixed(2)} ms, 95th percentile ${rate.workP95Ms.toFixed(2)} ms)`;
}
