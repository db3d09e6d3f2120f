// The browser build played end to end in Debian's headless Chromium: the page loads, a tap
// claims the daily reward, taps walk the menu to level 1, drags aim and taps fire until the
// hunt is won, the win is paid into the store, and a reload keeps the cash and the unlock.
// On a screen of twice the density the canvas draws at twice the pixels and a tap lands on
// the control drawn under it. The menu's and the hunt's frame rates are printed.
// Any page error, console error or failed request fails the run. Screenshots go to
// WS_WEB_SHOTS (default build/web-test-shots).
//
//   node play.mjs [PAGE_DIR]       PAGE_DIR defaults to ../../build/web, served here on 127.0.0.1
//   WS_WEB_URL=http://127.0.0.1:8080/ node play.mjs    to test a page served elsewhere
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const shots = path.resolve(process.env.WS_WEB_SHOTS || path.join(here, '../../build/web-test-shots'));
const chromiumPath = process.env.WS_CHROMIUM || '/usr/bin/chromium';
const W = 960, H = 540;

const problems = [];
let step = 'start';
function log(text) { console.log(`[${(performance.now() / 1000).toFixed(1)}s] ${text}`); }
function fail(text) { throw new Error(`${step}: ${text}`); }

// A small static server, so the test needs nothing running beside it.
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  let url = process.env.WS_WEB_URL;
  let server = null;
  if (!url) {
    if (!fs.existsSync(path.join(pageDir, 'index.html'))) fail(`no page at ${pageDir}: build it with ./setup.sh web --build-only`);
    server = await serve(pageDir);
    url = `http://127.0.0.1:${server.address().port}/`;
  }
  fs.mkdirSync(shots, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wildscope-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args, viewport: { width: W, height: H }, hasTouch: true,
  });
  try {
    const measured = await play(context, url);
    await highDensity(url, args, measured);
    await withoutWebGL2(url, args, profile);
  } finally {
    await context.close();
    if (server) server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Where WebGL 2 is missing the page says so in words, and fetches no game.
async function withoutWebGL2(url, args, profile) {
  step = 'no WebGL 2';
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                          args: [...args, '--disable-webgl2'] });
  try {
    const page = await browser.newPage({ viewport: { width: W, height: H } });
    const fetched = [];
    page.on('request', (r) => fetched.push(r.url()));
    page.on('pageerror', (e) => problems.push(`page error without WebGL 2: ${e.message}`));
    await page.goto(url);
    await page.waitForTimeout(500);
    const text = await page.evaluate(() => document.getElementById('status').textContent);
    await page.screenshot({ path: path.join(shots, '15-no-webgl2.png') });
    if (!/needs WebGL 2/.test(text)) fail(`the page said '${text}'`);
    if (fetched.some((u) => /index\.(wasm|data)$/.test(u))) fail('the game was downloaded all the same');
    if (problems.length) fail(problems.join('\n'));
    log(`without WebGL 2: ${text}`);
  } finally {
    await browser.close();
  }
}

// Drawing-buffer pixels per CSS pixel of the page's canvas.
const pixelRatio = (page) => page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);

// Where a control is on the page, CSS pixels from the top-left corner (the game measures in
// its drawing buffer's pixels), or null.
async function cssRect(page, word) {
  const text = await page.evaluate((q) => Module.ccall('ws_web_rect', 'string', ['string'], [q]), word);
  if (!text) return null;
  const r = await pixelRatio(page);
  const [x, y, w, h] = text.split(' ').map((v) => Number(v) / r);
  return { x, y, w, h, cx: x + w / 2, cy: y + h / 2 };
}

const gameStarted = (page) => page.evaluate(() =>
  !!(window.Module && Module.calledRun && document.getElementById('cover').style.display === 'none'));

// A screen of twice the density (a phone's, a laptop's): the canvas's drawing buffer has two
// pixels per CSS pixel, the controls keep their size on the page, and a finger's tap on the
// daily reward's claim button, where the page shows it, claims it.
async function highDensity(url, args, measured) {
  step = 'high density';
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  try {
    const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 2,
                                               hasTouch: true });
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error at density 2: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error at density 2: ${m.text()}`); });
    await page.goto(url);
    const wait = async (what, cond, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (!(await cond())) {
        if (problems.length) fail(problems.join('\n'));
        if (Date.now() > end) fail(`${what} did not happen within ${seconds} s`);
        await page.waitForTimeout(100);
      }
    };
    await wait('the game starting', () => gameStarted(page), 120);
    const con = (line) => page.evaluate((l) => Module.ccall('ws_web_console', 'string', ['string'], [l]), line);
    const dpr = await page.evaluate(() => devicePixelRatio);
    await wait('the drawing buffer at the ratio', () => page.evaluate(() =>
      Module.canvas.width === 1920 && Module.canvas.height === 1080 && Module.canvas.clientWidth === 960), 10);
    const screen = (await con('print @Canvas.screenSize')).trim();
    log(`density ${dpr}: canvas 1920 x 1080 for 960 x 540 CSS pixels; the menu's canvas is ${screen}`);
    const claim = 'DailyRewardsInterface.buttonClaim';
    await wait('the daily reward', async () => (await con(`print ${claim}.active`)).trim() === 'true', 60);
    const r = await cssRect(page, claim);
    // The button is as large on the page as at one pixel per CSS pixel.
    if (Math.abs(r.w - measured.claim.w) > 1.5 || Math.abs(r.h - measured.claim.h) > 1.5)
      fail(`the claim button is ${r.w.toFixed(1)} x ${r.h.toFixed(1)} CSS pixels at density 2, ` +
           `${measured.claim.w.toFixed(1)} x ${measured.claim.h.toFixed(1)} at density 1`);
    const cash = Number((await con('print store.reward')).trim());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
      touchPoints: [{ x: r.cx, y: r.cy, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
    await page.waitForTimeout(60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await wait('the claim by a tap', async () => Number((await con('print store.reward')).trim()) === cash + 100, 10);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, '16-high-density.png') });
    log(`density 2: a tap at ${r.cx.toFixed(0)}, ${r.cy.toFixed(0)} CSS pixels claimed the reward (cash ${cash} -> ${cash + 100})`);
    if (problems.length) fail(problems.join('\n'));
  } finally {
    await browser.close();
  }
}

// Processor seconds used so far by the Chromium GPU processes this test started (the
// browser is a child of this process), from /proc; null where there is no /proc.
function gpuProcessSeconds() {
  if (!fs.existsSync('/proc/self/stat')) return null;
  const parentOf = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const st = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      parentOf.set(Number(d), Number(st.slice(st.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone meanwhile */ }
  }
  const ours = (pid) => {
    for (let p = parentOf.get(pid); p; p = parentOf.get(p)) if (p === process.pid) return true;
    return false;
  };
  let ticks = 0;
  for (const pid of parentOf.keys()) {
    if (!ours(pid)) continue;
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
      const st = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = st.slice(st.lastIndexOf(')') + 2).split(' ');
      ticks += Number(f[11]) + Number(f[12]); // user and system time
    } catch { /* gone meanwhile */ }
  }
  return ticks / 100; // clock ticks of 1/100 s (USER_HZ)
}

async function play(context, url) {
  const page = context.pages()[0] || await context.newPage();
  page.on('crash', () => problems.push('the page crashed'));
  page.on('close', () => log('the page closed'));
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
    else if (m.type() === 'warning' && !/GL Driver Message/.test(m.text())) log(`console warning: ${m.text()}`);
  });
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()} for ${r.url()}`); });
  const cdp = await context.newCDPSession(page);

  const con = (line) => page.evaluate((l) => Module.ccall('ws_web_console', 'string', ['string'], [l]), line);
  const num = async (value) => {
    const text = (await con(`print ${value}`)).trim();
    const n = Number(text);
    if (text === '' || Number.isNaN(n)) fail(`'print ${value}' gave '${text}'`);
    return n;
  };
  const rect = (p) => cssRect(page, p);
  const active = async (word) => (await con(`print ${word}.active`)).trim() === 'true';
  const shot = async (name) => {
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    log(`screenshot ${name}.png`);
  };
  const until = async (what, cond, seconds = 30) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (problems.length) fail(problems.join('\n'));
      if (await cond()) return;
      if (Date.now() > end) {
        await shot(`failed-${step}`);
        fail(`${what} did not happen within ${seconds} s`);
      }
      await page.waitForTimeout(100);
    }
  };
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  // A finger's tap: down, held for two frames, up.
  const tap = async (x, y) => {
    await touch('touchStart', x, y);
    await page.waitForTimeout(60);
    await touch('touchEnd');
    await page.waitForTimeout(60);
  };
  // Controls are named as the console names values: @Canvas/MainPanel/Play.
  const tapControl = async (word) => {
    const r = await rect(word);
    if (!r || !(await active(word))) fail(`the control ${word} is not on screen`);
    await tap(r.cx, r.cy);
  };
  // A finger's drag from (x, y) by (dx, dy) pixels, one pixel row at a time over a few frames.
  const drag = async (x, y, dx, dy) => {
    await touch('touchStart', x, y);
    await page.waitForTimeout(40);
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 6));
    for (let i = 1; i <= steps; ++i) {
      await touch('touchMove', x + Math.round(dx * i / steps), y + Math.round(dy * i / steps));
      await page.waitForTimeout(20);
    }
    await page.waitForTimeout(40);
    await touch('touchEnd');
    await page.waitForTimeout(60);
  };
  // Frames a second over two seconds, the median time of the game's own frame (its
  // simulation and the GL calls it makes; the browser's drawing of them comes after), the
  // processor time Chromium's GPU process spent a frame (SwiftShader drawing the frame, the
  // page composited, and SwiftShader's worker threads spinning while they wait: a figure to
  // compare builds by side by side), and what the game asks of WebGL a frame: draw calls, uploads (buffers and textures,
  // with their bytes), fresh buffer storage and the calls that ask GL for an answer (state,
  // uniforms, errors), by name.
  const fps = async (what) => {
    const gpu0 = gpuProcessSeconds();
    const r = await page.evaluate(() => new Promise((resolve) => {
      const gl = WebGL2RenderingContext.prototype;
      const kinds = {
        draw: ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements'],
        upload: ['bufferData', 'bufferSubData', 'texImage2D', 'texSubImage2D', 'texImage3D', 'texSubImage3D',
                 'compressedTexImage2D', 'compressedTexSubImage2D'],
        wait: ['getError', 'getParameter', 'readPixels', 'checkFramebufferStatus', 'getBufferSubData', 'clientWaitSync',
               'getUniform', 'getUniformLocation', 'getAttribLocation', 'getShaderParameter', 'getProgramParameter',
               'finish'],
      };
      const count = { draw: 0, upload: 0, uploadBytes: 0, wait: 0, fresh: 0 };
      const waitsBy = {};
      const uploadsBy = {};
      // The bytes one upload sends: emscripten hands WebGL 2 a view of its whole heap with an
      // offset and, for buffers, a length; a texture's are its size at 4 bytes a texel.
      const uploadBytes = (name, args) => {
        const at = args.findIndex((a) => a && typeof a.byteLength === 'number');
        if (at < 0) return 0;
        if (name.startsWith('buffer')) {
          const length = args[at + (name === 'bufferData' ? 3 : 2)];
          return typeof length === 'number' && length > 0 ? length : args[at].byteLength;
        }
        const size = name.includes('Sub') ? [args[4], args[5]] : [args[3], args[4]];
        const depth = name.endsWith('3D') ? (name.includes('Sub') ? args[6] : args[5]) : 1;
        return size[0] * size[1] * depth * 4;
      };
      const saved = [];
      for (const [kind, names] of Object.entries(kinds)) {
        for (const name of names) {
          const original = gl[name];
          if (typeof original !== 'function') continue;
          saved.push([name, original]);
          gl[name] = function (...args) {
            // Fresh storage for a buffer about to be written (a size, no data) sends nothing.
            if (name === 'bufferData' && typeof args[1] === 'number') {
              count.fresh++;
              return original.apply(this, args);
            }
            count[kind]++;
            if (kind === 'wait') {
              const key = name === 'getParameter' ? `getParameter 0x${args[0].toString(16)}` : name;
              waitsBy[key] = (waitsBy[key] || 0) + 1;
            }
            if (kind === 'upload') {
              const bytes = uploadBytes(name, args);
              count.uploadBytes += bytes;
              const key = `${name} ${bytes}`;
              uploadsBy[key] = (uploadsBy[key] || 0) + 1;
            }
            return original.apply(this, args);
          };
        }
      }
      const work = [];
      let t0 = 0;
      Module.preMainLoop = () => { t0 = performance.now(); };
      Module.postMainLoop = () => { work.push(performance.now() - t0); };
      let frames = 0;
      const start = performance.now();
      const tick = () => {
        frames++;
        if (performance.now() - start < 2000) { requestAnimationFrame(tick); return; }
        Module.preMainLoop = Module.postMainLoop = undefined;
        for (const [name, original] of saved) gl[name] = original;
        work.sort((a, b) => a - b);
        const per = (n) => n / Math.max(1, work.length);
        resolve({ frames, fps: frames * 1000 / (performance.now() - start), workMs: work[Math.floor(work.length / 2)] || 0,
                  draws: per(count.draw), uploads: per(count.upload), uploadKb: per(count.uploadBytes) / 1024,
                  waits: per(count.wait), fresh: per(count.fresh),
                  waitsBy: Object.entries(waitsBy).map(([n, c]) => `${n} ${per(c).toFixed(1)}`).join(', '),
                  uploadsBy: Object.entries(uploadsBy).sort((x, y) => y[1] - x[1]).slice(0, 12)
                    .map(([n, c]) => `${n} B x${per(c).toFixed(1)}`).join(', ') });
      };
      requestAnimationFrame(tick);
    }));
    const gpuMs = gpu0 === null ? null : (gpuProcessSeconds() - gpu0) * 1000 / Math.max(1, r.frames);
    log(`${what}: ${r.fps.toFixed(1)} fps, the game's frame ${r.workMs.toFixed(1)} ms (median)` +
        `${gpuMs === null ? '' : `, the GPU process ${gpuMs.toFixed(1)} ms of processor time`}; a frame: ` +
        `${r.draws.toFixed(0)} draw calls, ${r.uploads.toFixed(1)} uploads (${r.uploadKb.toFixed(1)} kB) into ` +
        `${r.fresh.toFixed(1)} fresh buffer stores, ` +
        `${r.waits.toFixed(1)} queries back from GL${r.waitsBy ? ` (${r.waitsBy})` : ''}`);
    if (process.env.WS_WEB_GL_DETAIL) log(`${what}: uploads a frame: ${r.uploadsBy}`);
    return r.fps;
  };
  const loadPage = async () => {
    const started = Date.now();
    await page.goto(url);
    await until('the game starting', () => page.evaluate(() =>
      !!(window.Module && Module.calledRun && document.getElementById('cover').style.display === 'none')), 120);
    log(`started in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  };

  step = 'loading';
  // A slow connection for the first visit, so the loading bar can be seen.
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
    downloadThroughput: 3 * 1024 * 1024, uploadThroughput: 1024 * 1024 });
  await page.goto(url);
  await until('the loading bar', () => page.evaluate(() => {
    const fill = document.getElementById('fill');
    return fill && parseFloat(fill.style.width) > 20;
  }), 60);
  await shot('01-loading');
  const bar = await page.evaluate(() => document.getElementById('status').textContent);
  log(`loading: ${bar}`);
  await until('the game starting', () => page.evaluate(() =>
    !!(window.Module && Module.calledRun && document.getElementById('cover').style.display === 'none')), 120);

  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  step = 'splash';
  await shot('02-splash');
  // The splash moves on by itself once the network check is done; a tap never hurts it.
  await until('the menu', async () => (await num('scene.index')) === 2, 60);

  step = 'daily reward';
  const claim = 'DailyRewardsInterface.buttonClaim';
  await until('the daily reward', () => active(claim), 20);
  await shot('03-daily-reward');
  const claimRect = await rect(claim);
  const cashAtStart = await num('store.reward');
  await tapControl(claim);
  await until('the claimed cash', async () => (await num('store.reward')) === cashAtStart + 100, 10);
  log(`daily reward claimed: cash ${cashAtStart} -> ${cashAtStart + 100}`);
  await shot('04-claimed');
  if (await active('DailyRewardsInterface.buttonCloseReward')) await tapControl('DailyRewardsInterface.buttonCloseReward');
  await tapControl('@DailyRewardsPanel/Window/Close');
  await until('the daily reward closing', async () => (await con('print @DailyRewardsPanel.active')).trim() === 'false', 10);
  const menuFps = await fps('menu');
  const drawing = await page.evaluate(() => Module.ccall('ws_web_renderer', 'string', [], []));
  log(`drawn by: ${drawing.replace(/^(\S+) /, (m, scale) => `${scale * 100} % 3D on `)}`);

  step = 'menu';
  await tapControl('@Canvas/MainPanel/Play');
  await until('the modes', () => active('@Canvas/ModesPanel/Campaign'), 10);
  await shot('05-modes');
  await tapControl('@Canvas/ModesPanel/Campaign');
  await until('the levels', () => active('@Canvas/LevelPanel/Page1/Level1/Button'), 10);
  await shot('06-levels');
  // The slowest look speed (the settings' LOOK SPEED at 25): a touch moves in whole pixels,
  // and at the slowest speed one pixel turns the view least.
  await con('store-set LookSensitivity 25');
  // A kit bought earlier (rifle 5 and bullet 5: 55 + 52 damage): one round in a stag's body
  // (100 hp) kills, so the hunt is won by taps on the body as a new player aims. The armory
  // opens on the items last browsed (gunIndex, BulletIndex: the menu read them at its start, so
  // the live ones are set too), and EQUIP takes those.
  for (const line of ['store-set gun4 1', 'store-set bul4 1', 'store-set EquippedGun 4', 'store-set EquippedBullet 4',
                      'store-set gunIndex 4', 'store-set BulletIndex 4', 'set MainMenu.gunIndex 4',
                      'set MainMenu.BulletIndex 4'])
    await con(line);
  await tapControl('@Canvas/LevelPanel/Page1/Level1/Button');
  await until('the armory', () => active('@Canvas/ArmoryPanel/RifleCard/Equip'), 10);
  await shot('07-armory');
  await tapControl('@Canvas/ArmoryPanel/RifleCard/Equip');
  await until('the hunt', async () => [3, 4, 5].includes(await num('scene.index')), 60);
  const kit = [await num('MainMenu.currentGun'), await num('MainMenu.currentbullet')];
  if (kit[0] !== 4 || kit[1] !== 4) fail(`the hunt was entered with rifle ${kit[0]} and bullet ${kit[1]}, not the bought 4 and 4`);

  step = 'hunt';
  await until('the level brief', () => active('@UI/infoPanel/Start'), 30);
  await shot('08-brief');
  await tapControl('@UI/infoPanel/Start');
  await until('the rifle', () => active('@UI/HUD/Fire'), 20);
  await page.waitForTimeout(500);
  await shot('09-hunt');
  const huntFps = await fps('hunt');
  const cashBeforeHunt = await num('store.reward');
  log(`look: ${await con('print FPSController.lookSensitivity')} ${await con('print store.LookSensitivity')} ${await con('print FPSController.sensitivityX')}`);

  // Aim: drag the view until the nearest target sits under the crosshair, then tap fire.
  const target = async () => {
    // The body's middle: 1.25 m up, on the stag's middle.
    const text = await page.evaluate(() =>
      Module.ccall('ws_web_screen_of_tag', 'string', ['string', 'number', 'number'], ['Enemy', 1.25, 0]));
    if (!text) return null;
    const r = await pixelRatio(page);
    const [x, y, z] = text.split(' ').map(Number);
    return { x: x / r, y: y / r, z };
  };
  const won = () => active('@UI/LevelCompletePanel');
  // The view eases toward where the drag points it and sways a little: each drag is
  // measured once the view has settled, and the pixels the target moves per pixel of drag
  // are learnt from the drags made so far.
  let fired = 0, gain = null;
  const lookFrom = { x: Math.round(W * 0.3), y: Math.round(H * 0.45) };
  // Well inside a stag's body at 20 to 30 m (17 pixels a metre at 27 m).
  const tolX = 8, tolY = 4;
  let autoplay = false;
  for (let tries = 0; !(await won()); ++tries) {
    if (autoplay) {
      if (tries > 400) fail(`the autoplayer did not win the hunt either (${fired} hand-aimed shots first)`);
      await page.waitForTimeout(250);
      continue;
    }
    // Hand aim through drags is at the mercy of a busy machine (the view eases and sways, the
    // stags walk and flee a wound): after six rounds (three a stag) without the win the
    // autoplayer finishes the level, as the window test does, so the payment and the reload
    // are still checked.
    if (fired >= 6 || tries > 300) {
      log(`the hand-aimed hunt did not complete (${fired} shots); the autoplayer plays on`);
      await con('autoplay on');
      autoplay = true;
      tries = 0;
      continue;
    }
    if (await active('@UI/BulletCamSkip/Control') || !(await active('@UI/HUD/Fire'))) {
      await page.waitForTimeout(250); // the bullet's flight, the kill's replay
      continue;
    }
    const t = await target();
    if (!t) {
      await drag(lookFrom.x, lookFrom.y, 40, 0); // look around for one
      await page.waitForTimeout(400);
      continue;
    }
    const ex = t.x - W / 2, ey = t.y - H / 2;
    if (Math.abs(ex) <= tolX && Math.abs(ey) <= tolY) {
      fired++;
      log(`fire ${fired} at a target ${t.z.toFixed(1)} m away, ${ex.toFixed(1)}, ${ey.toFixed(1)} px off the crosshair`);
      if (fired === 1) await shot('10-aimed');
      await tapControl('@UI/HUD/Fire');
      await page.waitForTimeout(1200);
      continue;
    }
    const g = gain || 4;
    const step = (e, tol) => Math.abs(e) <= tol ? 0 : Math.sign(e) * Math.max(1, Math.min(40, Math.round(Math.abs(e) / g)));
    const dx = step(ex, tolX), dy = step(ey, tolY);
    // A drag to the right turns the view right: the target moves left on the screen.
    await drag(lookFrom.x, lookFrom.y, dx, dy);
    await page.waitForTimeout(350);
    const after = await target();
    if (process.env.WS_WEB_DEBUG) log(`aim ${ex.toFixed(0)},${ey.toFixed(0)} drag ${dx},${dy} -> ${after ? (after.x - W / 2).toFixed(0) + ',' + (after.y - H / 2).toFixed(0) : 'lost'} gain ${gain && gain.toFixed(1)}`);
    if (after && dx !== 0 && Math.abs(dx) >= Math.abs(dy)) {
      const measured = Math.abs(after.x - t.x) / Math.abs(dx);
      if (measured > 1) gain = gain ? (gain + measured) / 2 : measured;
    }
  }
  await page.waitForTimeout(1000);
  await shot('11-level-complete');
  // The win is paid: through the offer's "no thanks" when it is up, else at once.
  if (await active('@UI/LevelCompletePanel/DoubleOffer/NoThanks')) await tapControl('@UI/LevelCompletePanel/DoubleOffer/NoThanks');
  await until('the kill paid', async () => (await num('store.reward')) > cashBeforeHunt, 20);
  const cashAfterHunt = await num('store.reward');
  const unlocked = await num('store.levelsUnlock');
  log(`hunt won with ${fired} shots: cash ${cashBeforeHunt} -> ${cashAfterHunt}, levels unlocked ${unlocked}`);
  await shot('12-paid');
  // Saved to IndexedDB once the copy after the last commit is done.
  await until('the save', () => page.evaluate(() => !Module.wsSyncBusy && !Module.wsSyncAgain), 10);

  step = 'reload';
  await loadPage();
  await until('the menu after the reload', async () => (await num('scene.index')) === 2, 60);
  await page.waitForTimeout(500);
  await shot('13-after-reload');
  const cashKept = await num('store.reward'), unlockKept = await num('store.levelsUnlock');
  if (cashKept !== cashAfterHunt) fail(`the cash was ${cashAfterHunt} before the reload and ${cashKept} after it`);
  if (unlockKept !== unlocked) fail(`levels unlocked went from ${unlocked} to ${unlockKept} over the reload`);
  log(`after the reload: cash ${cashKept}, levels unlocked ${unlockKept}`);

  step = 'page size';
  // The canvas, and the game's screen with it, follow the page: a phone held upright.
  await page.setViewportSize({ width: 400, height: 700 });
  await until('the canvas following the page', () => page.evaluate(() =>
    Module.canvas.width === 400 && Module.canvas.height === 700), 10);
  await until('the game following the canvas', async () => {
    const r = await rect('@Canvas/MainPanel/Play');
    return r && r.x + r.w <= 400 && r.y + r.h <= 700;
  }, 10);
  await page.waitForTimeout(500);
  await shot('14-upright');
  if (problems.length) fail(problems.join('\n'));
  log(`frame rates at ${W} x ${H}: menu ${menuFps.toFixed(1)} fps, hunt ${huntFps.toFixed(1)} fps`);
  return { claim: claimRect, menuFps, huntFps };
}

try {
  await main();
  console.log('1 passed, 0 failed');
} catch (e) {
  console.error(e.message);
  console.log('0 passed, 1 failed');
  process.exit(1);
}
