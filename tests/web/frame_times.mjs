// The frame times of the browser build while the bot plays level 1, for docs/performance.md:
//   node --experimental-websocket tests/web/frame_times.mjs build/web/site [WIDTHxHEIGHT@RATIO]
// (412x915@2.6 by default, a phone's screen). Prints the page's own report: the frames' work and
// the time from one frame to the next, median and p99, from the start of play to the win.
import { spawn } from 'node:child_process';
import { launch } from './cdp.mjs';

const site = process.argv[2] || 'build/web/site';
const [, w, h, r] = (process.argv[3] || '412x915@2.6').match(/^(\d+)x(\d+)@([\d.]+)$/) || [];
if (!w) { console.error('frame_times: the viewport is WIDTHxHEIGHT@RATIO, e.g. 412x915@2.6'); process.exit(2); }
const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
let browser;
try {
  const port = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = String(c).match(/port (\d+)/); if (m) resolve(m[1]); }));
  browser = await launch({ width: Number(w), height: Number(h), scale: Number(r) });
  const isState = (name) => (l) => l.startsWith('{') && l.includes('"kind":"state"') && l.includes(`"to":"${name}"`);
  const play = browser.waitForConsole(isState('PlayLevel'), 'the start of play', 120);
  const won = browser.waitForConsole((l) => l.startsWith('autoplay: '), 'the end of the level', 300);
  await browser.send('Page.navigate', { url: `http://127.0.0.1:${port}/?autoplay=1&autoplay-levels=1&trace=1` });
  await play;
  await browser.evaluate('Module._vorrin_frame_times(1)');
  console.log(await won);
  const report = browser.waitForConsole((l) => l.includes('frame work over'), 'the report', 10);
  await browser.evaluate('Module._vorrin_frame_times(0)');
  console.log(`${w} x ${h} at ${r}: ${await report}`);
} finally {
  browser?.close();
  server.kill('SIGKILL');
}
