// The playground in a real browser: headless Chromium (Debian's /usr/bin/chromium)
// driven by puppeteer-core, against the page served by web/serve.py on 127.0.0.1.
//
// Checks: every example prints what the native interpreter prints (the tour's
// screenshot goes to build-web/tour.png), typed INPUT, INKEY$ with and without a
// timeout, SLEEP that a key does not cut short, Stop and Ctrl+C, and the message
// of a page that is not cross-origin isolated.
//
// Usage: node web/test/browser_test.mjs [BUILD_WEB_DIR] [NATIVE_MIRVEL]
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const nativeMirvel = path.resolve(process.argv[3] || path.join(root, 'build/mirvel'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const STEP_TIMEOUT_MS = 20000;
// Empty answers typed for the examples' INPUT statements.
const ANSWERED_LINES = 20;

let passed = 0;
let failed = 0;
const cleanups = [];

async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').join('\n     ')}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// Starts web/serve.py on a free port; resolves to its address.
function serve(extraArgs) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'web/serve.py'), '--port', '0',
      '--dir', buildDir, ...extraArgs], { stdio: ['ignore', 'pipe', 'inherit'] });
    cleanups.push(() => server.kill());
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = seen.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (match) resolve(match[1]);
    });
    server.on('exit', (code) => reject(new Error(`serve.py ended with ${code}`)));
  });
}

// The text a program wrote, without escape sequences: what a plain stream shows.
function plain(text) {
  return text.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '');
}

async function waitFor(page, predicate, arg, what) {
  try {
    await page.waitForFunction(predicate, { timeout: STEP_TIMEOUT_MS, polling: 50 }, arg);
  } catch (error) {
    const state = await page.evaluate(() => ({ state: playground.state, output: playground.output }));
    throw new Error(`timed out waiting for ${what}; state ${state.state}, output:\n${state.output}`);
  }
}

async function waitForOutput(page, text) {
  await waitFor(page, (wanted) => window.playground.output.includes(wanted), text,
    JSON.stringify(text));
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`     page error: ${error.message}`));
  await page.setViewport({ width: 1400, height: 820 });
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, () => window.playground && window.playground.loaded, null, 'the page');
  return page;
}

async function runProgram(page, source) {
  await page.evaluate((text) => {
    const editor = document.getElementById('editor');
    editor.value = text;
    editor.dispatchEvent(new Event('input'));
  }, source);
  await page.click('#run');
  await waitFor(page, () => playground.state === 'running', null, 'the run to start');
}

// Types into the terminal as a user would: strings are typed, {press} names a key.
async function typeKeys(page, ...keys) {
  await page.focus('#terminal .xterm-helper-textarea');
  for (const key of keys) {
    if (typeof key === 'string') {
      await page.keyboard.type(key);
    } else {
      await page.keyboard.press(key.press);
    }
  }
}

// The final key wait drops keys typed in its first moment: press until it ends.
async function endKeyWait(page) {
  for (let i = 0; i < 40; i++) {
    await typeKeys(page, ' ');
    const ended = await page.waitForFunction(() => playground.state === 'finished',
      { timeout: 250, polling: 25 }).then(() => true, () => false);
    if (ended) return;
  }
  throw new Error('the final key wait did not end');
}

async function main() {
  const isolated = await serve([]);
  const notIsolated = await serve(['--no-isolation']);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mirvel-chromium-'));
  cleanups.push(() => fs.rmSync(profile, { recursive: true, force: true }));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  cleanups.push(() => browser.close());

  const examples = fs.readdirSync(path.join(root, 'examples'))
    .filter((name) => name.endsWith('.mvl')).map((name) => name.slice(0, -4)).sort();
  for (const name of examples) {
    await check(`example ${name} prints what the native interpreter prints`, async () => {
      const source = fs.readFileSync(path.join(root, 'examples', name + '.mvl'), 'utf8');
      // Every INPUT gets an empty answer on both sides: Enter typed ahead on the
      // page, empty lines on the native interpreter's standard input.
      const answers = ANSWERED_LINES;
      // The page is a terminal, where every message carries its location line:
      // --where gives the native interpreter the same.
      const runNative = () => spawnSync(nativeMirvel, ['--where', name + '.mvl'], {
        cwd: path.join(root, 'examples'), input: '\n'.repeat(answers), encoding: 'utf8' }).stdout;
      const native = runNative();
      // Keys typed ahead reach INKEY$ on the page but never on a pipe, and an
      // example that reads the clock prints something new each time: such an
      // example is only run to its end.
      const comparable = !/\binkey\$?\s*\(/i.test(source) && runNative() === native;
      const page = await openPage(browser, `${isolated}?example=${name}`);
      await page.click('#run');
      await waitFor(page, () => playground.state === 'running', null, 'the run to start');
      // Answers left over may end the final key wait early: type only where read.
      const reads = /\b(input|inkey\$?|sleep|wait|pause|alert)\b/i.test(source);
      if (reads) {
        for (let i = 0; i < answers; i++) await typeKeys(page, { press: 'Enter' });
      }
      await waitForOutput(page, 'Execution complete.');
      if (!reads) {
        await waitFor(page, () => document.getElementById('status').textContent ===
          'Waiting for a key', null, 'the final key wait to show');
      }
      const output = await page.evaluate(() => playground.output);
      if (!comparable) console.log(`     (${name}: reads INKEY$ or the clock; run to its end only)`);
      if (comparable) {
        expect(plain(output) === native,
          `the page printed:\n${plain(output)}\nthe native interpreter printed:\n${native}`);
      }
      if (name === 'tour') {
        const text = await page.evaluate(() => playground.terminalText());
        expect(text.includes('Welcome to Mirvel BASIC!'), `the terminal shows:\n${text}`);
        expect(text.includes('1/3 + 1/6 = 1/2'), `the terminal shows:\n${text}`);
        await page.screenshot({ path: path.join(buildDir, 'tour.png') });
      }
      await endKeyWait(page);
      await page.close();
    });
  }

  await check('typed INPUT, INKEY$ with a timeout, SLEEP, Stop and Ctrl+C', async () => {
    const page = await openPage(browser, isolated);
    await runProgram(page, [
      'INPUT "Your name"; n$',
      'PRINT "Hello, "; n$; "!"',
      'PRINT "Press a key"',
      'PRINT "Key: "; INKEY$(20)',
      't = TIMER',
      'k$ = INKEY$(0.4)',
      'PRINT "Timed out: "; k$ = ""; " after"; INT((TIMER - t) * 10) / 10',
      'PRINT "Sleeping"',
      't = TIMER',
      'SLEEP 600',
      'PRINT "Slept: "; TIMER - t >= 0.55',
      'PRINT "Key kept: "; INKEY$()',
      'PRINT "Counting"',
      'DO',
      '  i = i + 1',
      'LOOP',
    ].join('\n'));
    await waitForOutput(page, 'Your name');
    await typeKeys(page, 'Adx', { press: 'Backspace' }, 'a', { press: 'Enter' });
    await waitForOutput(page, 'Hello, Ada!');
    await waitForOutput(page, 'Press a key');
    await typeKeys(page, { press: 'ArrowUp' });
    await waitForOutput(page, 'Key: up');
    await waitForOutput(page, 'Sleeping');
    const timedOut = plain(await page.evaluate(() => playground.output));
    expect(/Timed out: true after ?0\.[45]/.test(timedOut), `INKEY$(0.4) gave:\n${timedOut}`);
    await typeKeys(page, 'z');
    await waitForOutput(page, 'Counting');
    const text = plain(await page.evaluate(() => playground.output));
    expect(text.includes('Slept: true'), `SLEEP was cut short:\n${text}`);
    expect(text.includes('Key kept: z'), `the key typed during SLEEP was lost:\n${text}`);
    const screen = await page.evaluate(() => playground.terminalText());
    expect(screen.includes('Your name? Ada'), `the typed answer is not echoed:\n${screen}`);
    await page.click('#stop');
    await waitFor(page, () => playground.state === 'stopped', null, 'the stop');
    expect(await page.$eval('#status', (e) => e.textContent) === 'Stopped', 'status after Stop');
    expect(await page.$eval('#run', (e) => !e.disabled), 'Run is available again');
    await page.click('#run');
    await waitForOutput(page, 'Your name');
    await page.focus('#terminal .xterm-helper-textarea');
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    await waitFor(page, () => playground.state === 'stopped', null, 'Ctrl+C to stop the run');
    await page.close();
  });

  await check('a page without cross-origin isolation says why it cannot run', async () => {
    const page = await openPage(browser, notIsolated);
    const notice = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
    expect(notice.includes('Cross-Origin-Opener-Policy: same-origin'), `notice: ${notice}`);
    expect(notice.includes('Cross-Origin-Embedder-Policy: require-corp'), `notice: ${notice}`);
    expect(await page.$eval('#run', (e) => e.disabled), 'Run must be disabled');
    await page.close();
  });

  await check('an unknown example is named in the notice', async () => {
    const page = await openPage(browser, `${isolated}?example=../secret`);
    const notice = await page.$eval('#notice', (e) => e.textContent);
    expect(notice.includes('There is no example called "../secret"'), `notice: ${notice}`);
    await page.close();
  });
}

try {
  await main();
} catch (error) {
  failed++;
  console.log(`FAIL browser test setup\n     ${error.stack || error}`);
} finally {
  for (const cleanup of cleanups.reverse()) {
    try {
      await cleanup();
    } catch {
      // already gone
    }
  }
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
