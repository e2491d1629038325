// Plays the web build in Debian's headless chromium at a phone's size and
// checks what a player would see: the court, a touch shot, a whole solo game,
// a level, and saves that survive a reload with the desktop build's bytes.
//
//   node tests/web/browser_test.mjs --web build/web --desktop build/release/backspin
import {chromium} from 'playwright-core';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {startServer} from '../../web/serve.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const webDir = path.resolve(arg('--web', 'build/web'));
const desktop = path.resolve(arg('--desktop', 'build/release/backspin'));
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const seed = 7;

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// The desktop build's run of the same thing: its report line and its save files.
function desktopRun(scene) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'backspin-web-ref-'));
  const out = execFileSync(desktop, ['--headless', '--scene', scene, '--autoplay', 'perfect', '--seed', String(seed),
                                     '--report', 'json', '--data-dir', dir], {encoding: 'utf8'});
  const report = JSON.parse(out.trim().split('\n').filter((l) => l.startsWith('{')).pop());
  const files = {};
  for (const name of fs.readdirSync(dir)) if (name.endsWith('.kestrowsave')) files[name] = fs.readFileSync(path.join(dir, name));
  fs.rmSync(dir, {recursive: true, force: true});
  return {report, files};
}

function gzipSize(port, file) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: '/' + file, headers: {'Accept-Encoding': 'gzip'}}, (res) => {
      let n = 0;
      res.on('data', (c) => (n += c.length));
      res.on('end', () => resolve(n));
    }).on('error', reject);
  });
}

const state = (page) => page.evaluate(() => (window.Module && Module._backspin_state ? JSON.parse(Module.UTF8ToString(Module._backspin_state())) : null));

async function waitState(page, predicate, timeoutMs, what, pollMs = 100) {
  const end = Date.now() + timeoutMs;
  let s = null;
  while (Date.now() < end) {
    s = await state(page).catch(() => null);
    if (s && predicate(s)) return s;
    await page.waitForTimeout(pollMs);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
}

async function open(context, query) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (process.env.WEB_TEST_VERBOSE) console.log('  page:', m.text()); });
  await page.goto(base + query);
  await page.waitForFunction(() => window.backspinFirstFrameMs !== undefined || window.backspinError, null, {timeout: 120000});
  const error = await page.evaluate(() => window.backspinError);
  if (error) throw new Error('the page says: ' + error);
  return {page, errors};
}

// The data folder's files as the page's file system holds them.
const webFiles = (page) => page.evaluate(() => {
  const out = {};
  for (const name of Module.FS.readdir('/data')) if (name.endsWith('.kestrowsave')) out[name] = Array.from(Module.FS.readFile('/data/' + name));
  return out;
});

// Waits for the autoplay run to end and its last saves to reach IndexedDB.
async function waitSaved(page) {
  await page.waitForFunction(() => Module.backspinStopped && !window.backspinSaving && window.backspinSaves > 0, null,
                             {timeout: 120000});
}

const server = await startServer(webDir, '127.0.0.1', 0);
const port = server.address().port;
const base = `http://127.0.0.1:${port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
// Chromium's sandbox cannot start as root; as any other user it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({executablePath: browserPath, headless: true, args});
const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const started = Date.now();

async function step(name, body) {
  const context = await browser.newContext(phone);
  try {
    await body(context);
  } catch (e) {
    check(name, false, e.message.split('\n')[0]);
  } finally {
    await context.close();
  }
}

try {
  // 1. The start-up scene loads the classic court; the canvas shows it.
  await step('first frame', async (context) => {
    const {page, errors} = await open(context, `?seed=${seed}`);
    figures.firstFrameMs = Math.round(await page.evaluate(() => window.backspinFirstFrameMs));
    check('first frame', true, `${figures.firstFrameMs} ms from navigation`);
    await waitState(page, (s) => s.scene === 'Classic' && s.frame > 90, 60000, 'the classic scene');
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check('canvas at the device pixel ratio', size[0] === 1170 && size[1] === 2532, size.join('x'));
    const png = path.join(webDir, 'screenshot-phone.png');
    await page.locator('#canvas').screenshot({path: png, scale: 'css'});
    // A blank or error page has a handful of colours; the court has many.
    const look = await page.evaluate(() => {
      const c = document.createElement('canvas');
      c.width = 39;
      c.height = 84;
      const g = c.getContext('2d');
      g.drawImage(Module.canvas, 0, 0, c.width, c.height);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) {
        colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
        if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
      }
      return {colours: colours.size, lit: lit / (d.length / 4),
              overlays: !document.getElementById('loading').hidden || !document.getElementById('message').hidden};
    });
    check('the canvas shows the court', look.colours >= 24 && look.lit > 0.5 && !look.overlays,
          `${look.colours} colours, ${(look.lit * 100).toFixed(0)}% lit, screenshot ${png}`);
    check('no page errors', errors.length === 0, errors.join('; '));
  });

  // The cohort in the query reaches the start-up loader, as --cohort does.
  await step('cohort', async (context) => {
    const {page} = await open(context, `?cohort=NewProgression&seed=${seed}`);
    const s = await waitState(page, (x) => x.scene === 'Levels', 60000, 'the level scene');
    check('?cohort=NewProgression starts the level variant', s.scene === 'Levels', s.scene);
  });

  // 2. A touch hold of 0.35 s and a release on the field shoots a ball, and the
  //    phone vibrates with the effect table's durations.
  await step('touch shot', async (context) => {
    await context.addInitScript(() => {
      window.vibrations = [];
      navigator.vibrate = (p) => { window.vibrations.push(Array.isArray(p) ? p : [p]); return true; };
    });
    const {page} = await open(context, `?scene=Classic&seed=${seed}`);
    await waitState(page, (s) => s.shots === 0 && s.frame > 60, 60000, 'the shooter');
    // Frame time in this browser, drawing every frame at the phone's size.
    await page.waitForTimeout(2500);
    figures.frameMs = await page.evaluate(() => Module.backspinFrameMs);
    figures.animationFrameMs = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const tick = (t) => { times.push(t); if (times.length < 61) requestAnimationFrame(tick); else resolve((times[60] - times[0]) / 60); };
      requestAnimationFrame(tick);
    }));
    const cdp = await context.newCDPSession(page);
    const point = {x: 195, y: 316};  // open court above the shooter, no widget there
    let s = null;
    for (let attempt = 0; attempt < 3 && !(s && s.shots > 0); ++attempt) {
      // Held 0.35 s of the clock and of game time: a loaded machine's slow
      // frames must not see the press and the release at once.
      const pressed = (await state(page)).time;
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
      await page.waitForTimeout(350);
      await waitState(page, (x) => x.time >= pressed + 0.35, 10000, 'the hold', 10);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      s = await waitState(page, (x) => x.shots > 0, 8000, 'the shot').catch(() => state(page));
    }
    check('a touch hold and release shoots', s && s.shots > 0, `shots ${s && s.shots}`);
    // The space bar holds a finger on the field, as on the desktop.
    const before = s ? s.shots : 0;
    let k = null;
    for (let attempt = 0; attempt < 3 && !(k && k.shots > before); ++attempt) {
      await page.waitForTimeout(1500);  // the next ball comes to the hand
      const pressed = (await state(page)).time;
      await page.keyboard.down('Space');
      await page.waitForTimeout(350);
      await waitState(page, (x) => x.time >= pressed + 0.35, 10000, 'the hold', 10);
      await page.keyboard.up('Space');
      k = await waitState(page, (x) => x.shots > before, 8000, 'the shot').catch(() => state(page));
    }
    check('a space-bar hold shoots', k && k.shots > before, `shots ${k && k.shots}`);
    // Success, Failure, light, medium and heavy pulses (20, 40 and 80 ms).
    const table = ['20,20,80', '40,20,40,20,80,20,20', '20', '40', '80', '80,20,40'];
    const felt = await page.evaluate(() => window.vibrations.map((p) => p.join(',')));
    // The tab hides: the game loses focus and the data folder goes to IndexedDB.
    const saves = await page.evaluate(() => window.backspinSaves);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const away = await waitState(page, (x) => !x.focused, 5000, 'focus loss');
    await page.waitForFunction((n) => window.backspinSaves > n, saves, {timeout: 10000});
    await setHidden(false);
    const back = await waitState(page, (x) => x.focused && x.frame > away.frame, 5000, 'focus back');
    check('a hidden tab loses focus and saves; it comes back', !away.focused && back.focused);
    check('haptics reach navigator.vibrate', felt.length > 0 && felt.every((p) => table.includes(p)), felt.join(' | '));
  });

  // A browser without WebGL 2 gets a message, not a blank page.
  await step('no WebGL 2', async (context) => {
    await context.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : get.call(this, type, ...rest);
      };
    });
    const page = await context.newPage();
    await page.goto(base);
    const text = await page.locator('#message').textContent({timeout: 10000});
    check('no WebGL 2: a clear message', /needs WebGL 2/.test(text) && await page.locator('#message').isVisible(), text);
  });

  // 3. A whole solo game to its report, then the best score after a reload.
  const classic = desktopRun('Classic');
  await step('classic game', async (context) => {
    const {page} = await open(context, `?scene=Classic&autoplay=perfect&seed=${seed}`);
    await page.waitForFunction(() => window.backspinReports.length > 0, null, {timeout: 300000});
    const report = await page.evaluate(() => window.backspinReport);
    check('classic autoplay report', report.variant === 'classic' && report.score === 34, `score ${report.score}`);
    check('classic report equals the desktop build\'s', JSON.stringify(report) === JSON.stringify(classic.report),
          JSON.stringify(report).slice(0, 120));
    await waitSaved(page);
    await page.goto(base + `?scene=Classic&seed=${seed}`);
    await page.waitForFunction(() => window.backspinFirstFrameMs !== undefined, null, {timeout: 120000});
    const s = await waitState(page, (x) => x.best >= 0, 30000, 'the best score');
    check('best score survives a reload', s.best === 34, `best ${s.best}`);
  });

  // 4. A level to its report; its key files come back from IndexedDB with the
  //    desktop build's bytes.
  const level = desktopRun('Levels');
  await step('level', async (context) => {
    const {page} = await open(context, `?scene=Levels&autoplay=perfect&seed=${seed}`);
    await page.waitForFunction(() => window.backspinReports.length > 0, null, {timeout: 300000});
    const report = await page.evaluate(() => window.backspinReport);
    check('level autoplay report', report.variant === 'level' && report.level === 1 && report.missionComplete === true,
          `level ${report.level} score ${report.score}`);
    check('level report equals the desktop build\'s', report.score === level.report.score &&
          report.nextLevel === level.report.nextLevel, `score ${report.score} / ${level.report.score}`);
    await waitSaved(page);
    await page.goto(base + `?scene=Levels&seed=${seed}`);
    await page.waitForFunction(() => window.backspinFirstFrameMs !== undefined, null, {timeout: 120000});
    const files = await webFiles(page);
    // The offline-earnings key holds the clock's time, which no two runs share.
    const names = Object.keys(level.files).filter((n) => n !== 'OFFLINETIME_PREF.kestrowsave').sort();
    const differ = names.filter((n) => !files[n] || Buffer.compare(Buffer.from(files[n]), level.files[n]) !== 0)
                        .map((n) => `${n} (${files[n] ? files[n].length : 'missing'} / ${level.files[n].length} bytes)`);
    check('key files after a reload equal the desktop build\'s', names.length >= 3 && differ.length === 0,
          `${names.length} files${differ.length ? ', differing: ' + differ.join(' ') : ''}`);
  });

  for (const f of ['index.html', 'backspin-page.js', 'backspin.js', 'backspin.wasm', 'backspin.data'])
    figures[f] = await gzipSize(port, f);
  figures.transferKiB = Math.round(['index.html', 'backspin-page.js', 'backspin.js', 'backspin.wasm', 'backspin.data']
                                       .reduce((a, f) => a + figures[f], 0) / 1024);
} finally {
  await browser.close();
  server.close();
}

console.log(`web: transferred ${figures.transferKiB} KiB gzip (wasm ${Math.round(figures['backspin.wasm'] / 1024)}, ` +
            `js ${Math.round(figures['backspin.js'] / 1024)}, data ${Math.round(figures['backspin.data'] / 1024)}); ` +
            `first frame ${figures.firstFrameMs} ms; frame ${figures.frameMs && figures.frameMs.toFixed(1)} ms of work, ` +
            `${figures.animationFrameMs && figures.animationFrameMs.toFixed(1)} ms between animation frames; ` +
            `${((Date.now() - started) / 1000).toFixed(0)} s in the browser`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
