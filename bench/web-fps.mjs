// The browser build's frame rate over fights in headless Chromium (bench/web-fps serves the page
// and runs this). Each run is a fresh browser on a fresh page started at stored level LEVEL (the
// page is given --level); it plays that level's fights with dashes, like a player, one after the
// other until SECONDS of fighting are done, and reads the page's frame clock over the fights.
//   node bench/web-fps.mjs URL [RUNS (5)] [SECONDS (20)] [LEVEL (8: four enemies, kill zones)]
//   SPINFORGE_CHROMIUM_ARGS  more Chromium switches, space separated (to try the browser's options)
//   SPINFORGE_TRACE          a file for Chromium's trace of the last run's first fight (chrome://tracing)
//   SPINFORGE_TRACE_CATEGORIES  the trace's categories, comma separated
//   SPINFORGE_INIT_SCRIPT    a script run in the page before its own (to count or skip GL calls)
//   SPINFORGE_WEB_GL         Chromium's WebGL path: swiftshader (default) or mesa (tests/web/browser.mjs)
import { dashUntilOver, describeRate, frameRate, openPage, reachHome, startFight, waitForState } from '../tests/web/browser.mjs';

const [url, runs = '5', seconds = '20', level = '8'] = process.argv.slice(2);
if (!url) {
  console.error('usage: node bench/web-fps.mjs URL [RUNS] [SECONDS] [LEVEL]');
  process.exit(2);
}
const extraArgs = (process.env.SPINFORGE_CHROMIUM_ARGS || '').split(' ').filter(Boolean);
const traceFile = process.env.SPINFORGE_TRACE || '';
const initScript = process.env.SPINFORGE_INIT_SCRIPT || '';
const traceCategories = (process.env.SPINFORGE_TRACE_CATEGORIES || 'devtools.timeline,disabled-by-default-devtools.timeline,gpu,viz,cc,benchmark').split(',');

// The page's command line, written into its shell on the way (the page itself takes none).
async function startAtLevel(page) {
  await page.route((u) => u.pathname === '/' || u.pathname.endsWith('/index.html'), async (route) => {
    const response = await route.fetch();
    const body = (await response.text()).replace('var Module = {', `var Module = { arguments: ['--level', '${level}'],`);
    await route.fulfill({ response, body });
  });
}

async function run(last) {
  const { browser, page } = await openPage(extraArgs);
  try {
    await startAtLevel(page);
    if (initScript) await page.addInitScript({ path: initScript });
    await reachHome(page, url);
    const spans = [];
    let fought = 0, fights = 0;
    while (fought < Number(seconds)) {
      await page.waitForTimeout(500);
      const fight = await startFight(page);
      const trace = last && traceFile && fights === 0;
      if (trace) await browser.startTracing(page, { path: traceFile, categories: traceCategories });
      const state = await dashUntilOver(page, fight.centre, Number(seconds) - fought);
      const end = await page.evaluate(() => performance.now());
      if (trace) await browser.stopTracing();
      spans.push([fight.start, end]);
      fought += (end - fight.start) / 1000;
      ++fights;
      if (state.state !== 'Playing') await waitForState(page, (s) => s.state === 'Home', 20, 'home screen after the fight');
    }
    const renderer = await page.evaluate(() => {
      const info = Module.ctx.getExtension('WEBGL_debug_renderer_info');
      return Module.ctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : Module.ctx.RENDERER);
    });
    return { ...(await frameRate(page, spans)), seconds: fought, fights, renderer };
  } finally {
    await browser.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const rates = [];
for (let i = 1; i <= Number(runs); ++i) {
  const rate = await run(i === Number(runs));
  rates.push(rate);
  if (i === 1) console.log(`WebGL: ${rate.renderer}`);
  console.log(`run ${i}: ${rate.fights} fights from level ${level}, ${rate.seconds.toFixed(1)} s; ${describeRate(rate)}`);
}
const keys = ['frames', 'fps', 'medianMs', 'p95Ms', 'over17', 'workMedianMs', 'workP95Ms'];
const middle = Object.fromEntries(keys.map((k) => [k, median(rates.map((r) => r[k]))]));
console.log(`median of ${rates.length} runs: ${describeRate(middle)}`);
