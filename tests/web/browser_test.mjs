// The game in headless Chromium as a phone shows it (412 x 915 CSS pixels at a pixel ratio of 2.6,
// touch): Play pressed and the level started by touch, a drag to steer, the states lobby -> level
// -> play on the console (the trace), a hidden page pausing the run, a value saved before a reload
// still there after it, a screenshot that is not blank; then the bot (?autoplay=1) wins level 1 and
// the page reports its frame times over the level; last, a browser without WebGL 2 gets a message.
// Usage:
//   node --experimental-websocket tests/web/browser_test.mjs build/web/site [screenshot.png]
// Exit 0 when every check passes; the browser and the server are always closed.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { launch, sleep } from './cdp.mjs';

const site = process.argv[2] || 'build/web/site';
const shotFile = process.argv[3] || '';
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    const timer = setTimeout(() => reject(new Error('the page server did not start')), 15000);
    server.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/port (\d+)/);
      if (m) { clearTimeout(timer); resolve({ server, port: Number(m[1]) }); }
    });
    server.on('exit', () => { clearTimeout(timer); reject(new Error('the page server exited')); });
  });
}

const trace = (line) => { try { return line.startsWith('{') ? JSON.parse(line) : null; } catch { return null; } };
const stateTo = (name) => (line) => { const r = trace(line); return r?.kind === 'state' && r.to === name; };

let browser, server;
try {
  const served = await serve(site);
  server = served.server;
  const url = `http://127.0.0.1:${served.port}/?trace=1`;
  browser = await launch({ width: 412, height: 915, scale: 2.6 });
  const b = browser;
  const touch = (type, points) => b.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const tap = async (x, y) => {
    await touch('touchStart', [{ x, y, id: 1 }]);
    await sleep(120);
    await touch('touchEnd', []);
  };
  const center = async (name) => {
    const text = await b.evaluate(`Module.ccall('vorrin_object_center', 'string', ['string'], [${JSON.stringify(name)}])`);
    if (!text) throw new Error(`no active UI element named ${name}`);
    const [x, y] = text.split(',').map(Number);
    return { x, y };
  };
  const frames = () => b.evaluate(`Module._vorrin_frames()`);

  await b.send('Page.navigate', { url });
  await b.waitForConsole(stateTo('Lobby'), 'the lobby', 120, true);
  check(true, 'the page loaded and the game reached the lobby');
  // The designer data is packed with the page: the balance file was read, not replaced by the shipped values.
  check(!b.console.some((l) => l.includes('balance file')), 'the balance file was read from the page\'s data');
  const size = await b.evaluate(`[document.getElementById('canvas').width, document.getElementById('canvas').height, innerWidth, innerHeight, document.scrollingElement.scrollHeight]`);
  check(size[0] === Math.round(412 * 2.6) && size[1] === Math.round(915 * 2.6),
        `the canvas has the device's pixels (${size[0]} x ${size[1]})`);
  check(size[4] <= size[3], 'the page does not scroll');

  // A tab the browser kills (no unload, no visibility change: a phone ending the browser) keeps
  // what was saved: the launch counter goes on from it.
  const counter = 'Vexa_load_i';
  const lastSaved = (lines, key) => lines.map(trace).filter((r) => r?.kind === 'save' && r.key === key).pop()?.value;
  // Twice: the first start also makes the file, whose set-up syncs whatever else was written.
  let mark = 0;
  for (let kill = 1; kill <= 2; kill++) {
    const before = lastSaved(b.console.slice(mark), counter);
    await sleep(300);
    await Promise.race([b.send('Page.crash').catch(() => {}), sleep(1000)]);
    await sleep(500);
    mark = b.console.length;
    const relaunch = b.waitForConsole(stateTo('Lobby'), 'the lobby after the tab was killed', 120);
    await b.send('Page.navigate', { url });
    await relaunch;
    const after = lastSaved(b.console.slice(mark), counter);
    check(before !== undefined && after === before + 1,
          `a killed tab keeps its saves: the launch counter goes on (${before} -> ${after})`);
  }

  // Play, by touch.
  await sleep(500);  // the lobby's buttons take input once its screen has appeared
  const play = await center('LobbyPlayButton');
  const soundBefore = await b.evaluate(`Module.vorrinAudio?.context?.state ?? 'none'`);
  const level = b.waitForConsole(stateTo('PlayLevelWaitUserStart'), 'the level waiting for the start tap', 60);
  await tap(play.x, play.y);
  await level;
  check(b.console.some(stateTo('LoadingLevel')), 'Play by touch: lobby -> level');
  // Browsers start sound only after a touch: the first one made the audio context run.
  const soundAfter = await b.evaluate(`Module.vorrinAudio?.context?.state ?? 'none'`);
  check(soundBefore !== 'running' && soundAfter === 'running', `sound starts with the first touch (${soundBefore} -> ${soundAfter})`);

  // Tap to start, by touch; then a drag to steer.
  const playing = b.waitForConsole(stateTo('PlayLevel'), 'the run', 30);
  const start = await center('StartTapArea');
  await tap(start.x, start.y);
  await playing;
  check(true, 'tap to start by touch: level -> play');
  const pointerLines = b.console.length;
  const heroX = async () => Number((await b.evaluate(`Module.ccall('vorrin_object_position', 'string', ['string'], ['PlayerBody'])`)).split(',')[0]);
  const x0 = await heroX();
  await touch('touchStart', [{ x: 206, y: 700, id: 2 }]);
  for (let i = 1; i <= 8; i++) {
    await touch('touchMove', [{ x: 206 + i * 15, y: 700, id: 2 }]);
    await sleep(30);
  }
  await touch('touchEnd', []);
  await sleep(500);
  const x1 = await heroX();
  const afterDrag = b.console.slice(pointerLines);
  check(Number.isFinite(x0) && Math.abs(x1 - x0) > 0.2 && !afterDrag.some((l) => trace(l)?.channel === 'error'),
        `a drag to steer moves the hero sideways (x ${x0} -> ${x1})`);

  // Hidden, the run pauses (no frames); shown again, it goes on.
  await b.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => window.__vorrinHidden === true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => window.__vorrinHidden ? 'hidden' : 'visible' });
    window.__vorrinHidden = true;
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  await b.waitForConsole((l) => l.includes('the page is hidden'), 'the pause on hiding', 10, true);
  const hiddenAt = await frames();
  await sleep(1500);
  const hiddenLater = await frames();
  check(hiddenLater === hiddenAt, `hidden, the run is paused (${hiddenLater - hiddenAt} frames in 1.5 s)`);
  await b.evaluate(`window.__vorrinHidden = false; document.dispatchEvent(new Event('visibilitychange'))`);
  await sleep(1000);
  check((await frames()) > hiddenLater, 'shown again, the run goes on');

  // The screenshot: a phone's picture, not one colour.
  const shot = await b.send('Page.captureScreenshot', { format: 'png' });
  if (shotFile) writeFileSync(shotFile, Buffer.from(shot.data, 'base64'));
  const colours = await b.evaluate(`new Promise((resolve) => {
    const img = new Image();
    img.onload = () => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      resolve(seen.size);
    };
    img.src = 'data:image/png;base64,${shot.data}';
  })`);
  check(colours > 20, `the screenshot is not blank (${colours} colours)`);

  // Saves survive a reload: the last integer the game saved before it is read back after it.
  const saved = new Map();
  for (const line of b.console) {
    const r = trace(line);
    if (r?.kind === 'save' && r.valueKind === 'int') saved.set(r.key, r.value);
  }
  await sleep(500);  // the frame's end sends the writes to the browser's storage
  const before = b.console.length;
  await b.send('Page.reload', { ignoreCache: false });
  await b.waitForConsole(stateTo('Lobby'), 'the lobby after the reload', 120);
  // The launch counter counts every start from the saved count: one more than before the reload
  // when the save came back, 1 again when it was lost. Values not written again must read the same.
  const second = b.console.slice(before).map(trace).filter((r) => r?.kind === 'save');
  const relaunched = second.find((r) => r.key === counter)?.value;
  check(saved.has(counter) && relaunched === saved.get(counter) + 1,
        `the launch counter continues after the reload (${saved.get(counter)} -> ${relaunched})`);
  const rewritten = new Set(second.map((r) => r.key));
  for (const [key, value] of [...saved].filter(([key]) => !rewritten.has(key))) {
    const now = await b.evaluate(`Module.ccall('vorrin_saved_int', 'number', ['string', 'number'], [${JSON.stringify(key)}, -987654])`);
    check(now === value, `${key} saved as ${value} before the reload reads ${now} after it`);
  }

  // The bot wins level 1; the frames' work is measured from the run's start to the win. The same
  // phone at a pixel ratio of 1: SwiftShader draws in software, and at 2.6 (6.8 times the pixels)
  // the frames come so slowly that the bot's steering lags behind the level on a busy machine.
  await b.send('Emulation.setDeviceMetricsOverride', { width: 412, height: 915, deviceScaleFactor: 1, mobile: true });
  const won = b.waitForConsole((l) => /^autoplay: \S+ (won|lost)/.test(l), 'the bot to finish level 1', 240);
  const run = b.waitForConsole(stateTo('PlayLevel'), 'the bot to start the level', 120);
  await b.send('Page.navigate', { url: `http://127.0.0.1:${served.port}/?autoplay=1&autoplay-levels=1&trace=1` });
  await run;
  await b.evaluate(`Module._vorrin_frame_times(1)`);
  const result = await won;
  check(/ won /.test(result), `the bot in the browser: ${result}`);
  const times = b.waitForConsole((l) => l.includes('frame work over'), 'the frame times', 10);
  await b.evaluate(`Module._vorrin_frame_times(0)`);
  console.log(`     ${await times}`);

  // A browser without WebGL 2 gets a message, not a blank page (and no download of the game).
  const noWebgl2 = await b.send('Page.addScriptToEvaluateOnNewDocument', { source: `
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };` });
  await b.send('Page.navigate', { url: `http://127.0.0.1:${served.port}/` });
  await b.waitForConsole((l) => l.includes('no WebGL 2'), 'the page to notice that WebGL 2 is missing', 20);
  const message = await b.evaluate(`[document.getElementById('status').textContent, getComputedStyle(document.getElementById('overlay')).display, typeof Module.asm]`);
  check(/WebGL 2/.test(message[0]) && message[1] !== 'none' && message[2] === 'undefined',
        `without WebGL 2 the page says so: "${message[0].slice(0, 60)}..."`);
  await b.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: noWebgl2.identifier });
} catch (error) {
  check(false, String(error?.message ?? error));
  if (browser) console.log(browser.console.slice(-15).map((l) => `  page: ${l.slice(0, 300)}`).join('\n'));
} finally {
  browser?.close();
  server?.kill('SIGKILL');
}
console.log(failures === 0 ? 'browser test: every check passed' : `browser test: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
