// The web build in a real browser, as a player meets it: Debian's Chromium (headless), driven by
// puppeteer-core, opens the page served by scripts/serve-web and
//  - waits for the main menu and compares it with the desktop game's headless picture of the same
//    moment (PSNR at least 30 dB);
//  - presses PLAY with a real click and lets the autopilot ride level 1 to its finish;
//  - opens a second tab, which is told the game is open elsewhere and does not start;
//  - loads the page again and finds level 2 open (levelMax 2 kept in the browser's storage);
//  - follows a resize of the page, and shows the touch controls in phone-sized pages, portrait
//    and landscape, at the phone's pixel ratio.
// It prints the figures it measured (download size, page open to menu, frame times) and leaves its
// pictures in the output folder.
//
// Usage: node browser-test.mjs NATIVE_GAME OUTPUT_DIR
// Exits 77 (skipped) when there is no web build.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const webDir = process.env.FLIPLINE_WEB_DIR || path.join(root, 'build', 'web');
const [nativeGame, outDir] = process.argv.slice(2);
const chromium = process.env.FLIPLINE_CHROMIUM || '/usr/bin/chromium';

if (!fs.existsSync(path.join(webDir, 'index.html'))) {
  console.log(`web browser test: skipped: no web build in ${webDir} (scripts/build-web makes it)`);
  process.exit(77);
}
if (!nativeGame || !outDir) {
  console.error('usage: node browser-test.mjs NATIVE_GAME OUTPUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// ---- Small helpers -----------------------------------------------------------------------------
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}
function figure(name, value) {
  console.log(`figure: ${name}: ${value}`);
}
async function until(what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(100);
  }
}
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

// ---- The page's server -------------------------------------------------------------------------
async function serve() {
  const port = await freePort();
  const server = spawn(path.join(root, 'scripts', 'serve-web'), [String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let said = '';
  server.stdout.on('data', (d) => { said += d; });
  server.stderr.on('data', (d) => { said += d; });
  const url = await until('scripts/serve-web to serve the page', () => (/serving .* on (http:\/\/\S+)/.exec(said) || [])[1], 30000)
    .catch((e) => { throw new Error(`${e.message}; it said:\n${said}`); });
  return { url: url.endsWith('/') ? url : `${url}/`, stop: () => { try { process.kill(-server.pid, 'SIGTERM'); } catch { /* gone */ } } };
}

// A page of the game with its console kept; `args` is the game's command line. Requests whose
// address `refuse` accepts are refused, as by a network that is down.
async function openGame(browser, base, args, viewport, refuse) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (refuse) {
    await page.setRequestInterception(true);
    page.on('request', (r) => (refuse(r.url()) ? r.abort('connectionrefused') : r.continue()));
  }
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  const opened = Date.now();
  await page.goto(`${base}index.html${args ? `?args=${encodeURIComponent(args)}` : ''}`);
  return { page, log, opened };
}
const frames = (page) => page.evaluate(() => (Module.flipline ? Module.flipline.frames() : -1));
const gameTime = (page) => page.evaluate(() => (Module.flipline ? Module.flipline.gameTime() : -1));
const canvasSize = (page) => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
const ended = (page) => page.evaluate(() => (Module.flipline ? Module.flipline.ended : null));
const readFile = (page, file) => page.evaluate((f) => {
  try { return FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; }
}, file);

function psnr(a, b) {
  // ImageMagick prints the PSNR in dB on stderr (and exits 1 when the pictures differ at all).
  const run = spawnSync('compare', ['-metric', 'PSNR', a, b, 'null:'], { encoding: 'utf8' });
  const value = parseFloat(run.stderr);
  return Number.isNaN(value) ? (/inf/i.test(run.stderr) ? Infinity : NaN) : value;
}

// ---- The test ------------------------------------------------------------------------------------
const server = await serve();
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  // As root (CI) Chromium runs only without its sandbox; SwiftShader draws WebGL on the CPU.
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--window-size=1280,720', '--mute-audio'],
});
const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
try {
  // Download size: what the page fetches, gzipped as the server sends it.
  let gz = 0;
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    gz += zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 6 }).length;
  }
  figure('download size, gzipped', `${(gz / 1048576).toFixed(2)} MB`);

  // 1. The main menu, against the desktop game's headless picture of the same moment. The desktop
  //    run has no promotion server, so this page's promotion requests are refused too.
  const menu = await openGame(browser, server.url, '', desktop, (url) => /\/ad\//.test(url));
  await until('the first frame of the main menu', async () => (await frames(menu.page)) >= 1, 60000);
  figure('page open to the main menu', `${Date.now() - menu.opened} ms`);
  await until('two seconds of the menu', async () => (await gameTime(menu.page)) >= 2.0, 30000);
  await menu.page.evaluate(() => Module.pauseMainLoop());
  await sleep(300);
  const shownAt = await gameTime(menu.page);
  const browserShot = path.join(outDir, 'menu-browser.png');
  await menu.page.screenshot({ path: browserShot });
  await menu.page.evaluate(() => Module.resumeMainLoop());
  const nativeShot = path.join(outDir, 'menu-native.png');
  const playerDir = fs.mkdtempSync(path.join(os.tmpdir(), 'flipline-web-test-'));
  const timeline = path.join(playerDir, 'shot.jsonl');
  fs.writeFileSync(timeline, `${JSON.stringify({ t: shownAt, screenshot: nativeShot })}\n`);
  const native = spawnSync(nativeGame, ['--headless', '--size', '1280x720', '--seconds', String(shownAt + 0.1),
    '--input', timeline, '--data-dir', path.join(playerDir, 'player'), '--log-level', 'off'], { encoding: 'utf8' });
  check(native.status === 0 && fs.existsSync(nativeShot), `the desktop game drew the menu at ${shownAt.toFixed(3)} s`);
  const db = psnr(browserShot, nativeShot);
  figure('main menu, browser against desktop', `PSNR ${db.toFixed(1)} dB`);
  check(db >= 30, `the browser's main menu looks like the desktop's (PSNR ${db.toFixed(1)} dB, at least 30)`);

  // F12 hands the player a screenshot as a download.
  const downloads = path.join(outDir, 'downloads');
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await menu.page.keyboard.press('F12');
  const shot = await until('the screenshot download', () => fs.readdirSync(downloads).find((f) => /^flipline-.*\.png$/.test(f)), 15000)
    .catch(() => null);
  check(!!shot, `F12 gives a screenshot as a download (${shot || 'none'})`);

  // 2. The page follows its own resize.
  await menu.page.setViewport({ width: 1000, height: 600, deviceScaleFactor: 1 });
  await sleep(1000);
  const resized = await canvasSize(menu.page);
  check(resized[0] === 1000 && resized[1] === 600, `the canvas follows the page to 1000x600 (${resized.join('x')})`);
  await menu.page.close();

  // 3. PLAY with a real click (where the menu has it at 1280x720), and the autopilot's ride, with
  //    the promotion server's banners on the menu.
  const game = await openGame(browser, server.url, '--autopilot --frame-times /tmp/frame-times.txt', desktop);
  await until('the main menu', async () => (await gameTime(game.page)) >= 1.5, 60000);
  const framesBeforeRide = await frames(game.page);
  await game.page.mouse.click(640, 453);
  await until('the autopilot to finish level 1', async () => game.log.some((l) => /autopilot: level \d+ finished/.test(l)), 150000)
    .catch((e) => { throw new Error(`${e.message}; the page said:\n${game.log.slice(-20).join('\n')}`); });
  const code = await until('the run to end', async () => { const c = await ended(game.page); return c === null ? null : { c }; }, 30000);
  check(code.c === 0, `the ride ended with status 0 (${code.c})`);
  const finish = game.log.find((l) => /autopilot: level \d+ finished/.test(l));
  check(/crashes 0/.test(finish), `the ride finished without a crash: "${finish}"`);
  // The finish's save reached the browser's storage while the page was still in sight (written
  // through, not only at pagehide).
  const kept = await game.page.evaluate(() => [Module.flipline.persisted, Module.flipline.persistErrors]);
  check(kept[0] > 0 && kept[1] === 0, `the ride's saves were written through to IndexedDB (${kept[0]} syncs, ${kept[1]} failed)`);
  const times = (await readFile(game.page, '/tmp/frame-times.txt') || '').split('\n').filter((l) => l).map(Number);
  const ride = times.slice(framesBeforeRide);
  figure('frame time of the ride, median', `${(median(ride) / 1000).toFixed(2)} ms over ${ride.length} frames`);
  figure('frame time of the ride, 95th percentile', `${(ride.sort((a, b) => a - b)[Math.floor(ride.length * 0.95)] / 1000).toFixed(2)} ms`);
  await game.page.screenshot({ path: path.join(outDir, 'ride-finished.png') });

  // 4. A second tab of the game, while the first is open, is told it is open elsewhere and does
  //    not start.
  const second = await openGame(browser, server.url, '', desktop);
  await sleep(3000);
  const status = await second.page.evaluate(() => document.getElementById('status-text').textContent);
  check(/already open in another tab/.test(status), `a second tab says the game is open elsewhere ("${status.split('\n')[0]}")`);
  check((await frames(second.page)) < 1, 'the second tab runs no frames');
  await second.page.close();
  await game.page.close();

  // 5. Loaded again: the progress is kept.
  const again = await openGame(browser, server.url, '--frames 30 --dump /tmp/dump.json', desktop);
  const dumpText = await until('the dump of the reloaded page', () => readFile(again.page, '/tmp/dump.json'), 60000);
  const store = JSON.parse(dumpText).store;
  check(store.levelMax === 2, `after a reload level 2 is open (levelMax ${store.levelMax})`);
  await again.page.close();

  // 6. Phone-sized pages with touch: the touch controls, at the phone's pixel ratio.
  for (const [name, width, height] of [['portrait', 390, 844], ['landscape', 844, 390]]) {
    const phone = await openGame(browser, server.url, '--level 1 --seconds 3 --dump /tmp/dump.json',
      { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await until(`the ${name} page's ride`, async () => (await gameTime(phone.page)) >= 2.0, 60000);
    const canvas = await canvasSize(phone.page);
    await phone.page.screenshot({ path: path.join(outDir, `phone-${name}.png`) });
    const asksToTurn = await phone.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    check(asksToTurn === (height > width), `${name}: the page ${asksToTurn ? 'asks' : 'does not ask'} to turn the phone sideways`);
    const dump = JSON.parse(await until(`the ${name} page's dump`, () => readFile(phone.page, '/tmp/dump.json'), 30000));
    // All the phone's pixels where a GPU draws; drawn on the CPU (as here, with no GPU), the
    // page's own size, which the browser scales up.
    const display = dump.state.display;
    const full = canvas[0] === width * 3 && canvas[1] === height * 3;
    const points = canvas[0] === width && canvas[1] === height;
    check((full || points) && display.width === canvas[0] && display.height === canvas[1],
      `${name}: the game draws the whole canvas, ${canvas.join('x')} (${display.width}x${display.height} drawn)`);
    const buttons = dump.objects.filter((o) => /\/mobile buttons\//.test(o.path) && o.active).map((o) => o.path.replace(/.*\//, ''));
    check(buttons.length >= 4, `${name}: the touch controls are shown (${buttons.join(', ')})`);
    await phone.page.close();
  }
} catch (e) {
  check(false, e.stack || e.message);
} finally {
  await browser.close();
  server.stop();
}
console.log(failures ? `web browser test: ${failures} check(s) failed` : 'web browser test: every check passed');
process.exit(failures ? 1 : 0);
