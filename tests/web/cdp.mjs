// A small driver for headless Chromium over its DevTools protocol (node 20's built-in WebSocket,
// node --experimental-websocket): start the browser, open one page, send commands, wait for
// console lines. The browser is always closed by close(), which the tests call in `finally`.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const kChromium = process.env.VORRIN_CHROMIUM || '/usr/lib/chromium/chromium';

export async function launch({ width = 412, height = 915, scale = 2.6 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'vorrin-chromium-'));
  const child = spawn(kChromium, [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check',
    '--mute-audio', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const browser = { child, profile, closed: false };
  browser.close = () => {
    if (browser.closed) return;
    browser.closed = true;
    try { browser.socket?.close(); } catch {}
    try { child.kill('SIGKILL'); } catch {}
    try { rmSync(profile, { recursive: true, force: true }); } catch {}
  };
  try {
    const wsUrl = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error(`Chromium did not start: ${text}`)), 30000);
      child.stderr.on('data', (chunk) => {
        text += chunk;
        const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`Chromium exited (${code}): ${text}`)); });
    });
    const port = new URL(wsUrl).port;
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find((t) => t.type === 'page');
    const socket = new WebSocket(page.webSocketDebuggerUrl);
    browser.socket = socket;
    await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = () => reject(new Error('no DevTools connection')); });
    let nextId = 1;
    const pending = new Map();
    browser.console = [];
    browser.listeners = new Set();
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && pending.has(message.id)) {
        const { resolve, reject } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error))); else resolve(message.result);
      } else if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        browser.console.push(text);
        if (process.env.VORRIN_WEB_VERBOSE) console.log(`  page: ${text}`);
        for (const listener of [...browser.listeners]) listener(text);
      } else if (message.method === 'Runtime.exceptionThrown') {
        const text = `exception: ${message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text}`;
        browser.console.push(text);
        console.log(`  page: ${text}`);
      }
    };
    browser.send = (method, params = {}) => new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      socket.send(JSON.stringify({ id, method, params }));
    });
    browser.evaluate = async (expression) => {
      const r = await browser.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
      return r.result.value;
    };
    // Resolves with the first console line (from now, or already seen when `seen` is true) that
    // `test` accepts; rejects after `seconds`, naming `what`.
    browser.waitForConsole = (test, what, seconds = 60, seen = false) => new Promise((resolve, reject) => {
      if (seen) { const line = browser.console.find(test); if (line) return resolve(line); }
      const timer = setTimeout(() => { browser.listeners.delete(listener); reject(new Error(`timed out after ${seconds} s waiting for ${what}`)); }, seconds * 1000);
      const listener = (text) => { if (test(text)) { clearTimeout(timer); browser.listeners.delete(listener); resolve(text); } };
      browser.listeners.add(listener);
    });
    await browser.send('Runtime.enable');
    await browser.send('Page.enable');
    await browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return browser;
  } catch (error) {
    browser.close();
    throw error;
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
