// The playground page: an editor, Run and Stop, and an 80x25 terminal showing
// the interpreter that runs in worker.js.
'use strict';

(function () {
  // The classic 16-colour text palette; colour 0 is the background.
  const PALETTE = {
    black: '#000000', blue: '#0000aa', green: '#00aa00', cyan: '#00aaaa',
    red: '#aa0000', magenta: '#aa00aa', yellow: '#aa5500', white: '#aaaaaa',
    brightBlack: '#555555', brightBlue: '#5555ff', brightGreen: '#55ff55',
    brightCyan: '#55ffff', brightRed: '#ff5555', brightMagenta: '#ff55ff',
    brightYellow: '#ffff55', brightWhite: '#ffffff',
  };
  const RING_BYTES = 4096; // keys typed ahead of the program; a power of two
  const HEADER_BYTES = 16;
  const EXAMPLE_NAME = /^[A-Za-z0-9_-]{1,64}$/;
  const RUNNING = 'Running: type into the console';

  const editor = document.getElementById('editor');
  const runButton = document.getElementById('run');
  const stopButton = document.getElementById('stop');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const examples = document.getElementById('examples');

  const term = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    cursorBlink: true,
    fontFamily: 'monospace',
    fontSize: 15,
    scrollback: 1000,
    theme: Object.assign({ background: PALETTE.black, foreground: PALETTE.white,
                           cursor: PALETTE.white }, PALETTE),
  });
  term.open(document.getElementById('terminal'));

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let worker = null;
  let keys = null;
  let programName = 'program.mvl';

  // What tests read: the state and every byte the program wrote, as text.
  const playground = {
    state: 'ready',
    output: '',
    terminalText() {
      const buffer = term.buffer.active;
      const lines = [];
      for (let i = 0; i < buffer.length; i++) {
        lines.push(buffer.getLine(i).translateToString(true));
      }
      return lines.join('\n').replace(/\n+$/, '');
    },
  };
  window.playground = playground;

  function setState(state, text) {
    playground.state = state;
    status.textContent = text;
    runButton.disabled = !window.crossOriginIsolated;
    stopButton.disabled = state !== 'running';
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  function endWorker() {
    if (worker) worker.terminate();
    worker = null;
    keys = null;
  }

  function pushKeys(text) {
    if (!keys) return;
    const cells = new Int32Array(keys, 0, 4);
    const ring = new Uint8Array(keys, HEADER_BYTES);
    let written = Atomics.load(cells, 0);
    const read = Atomics.load(cells, 1);
    for (const byte of encoder.encode(text)) {
      if (((written - read) | 0) >= ring.length) break; // full: the rest is dropped
      ring[written & (ring.length - 1)] = byte;
      written = (written + 1) | 0;
    }
    Atomics.store(cells, 0, written);
    Atomics.notify(cells, 0);
  }

  function run() {
    if (!window.crossOriginIsolated) return;
    endWorker();
    term.reset();
    playground.output = '';
    keys = new SharedArrayBuffer(HEADER_BYTES + RING_BYTES);
    worker = new Worker('worker.js');
    const current = worker;
    worker.onmessage = (event) => {
      if (worker !== current) return;
      const message = event.data;
      if (message.type === 'output') {
        playground.output += decoder.decode(message.bytes, { stream: true });
        term.write(message.bytes);
      } else if (message.type === 'text') {
        playground.output += message.text;
        term.write(message.text);
      } else if (message.type === 'waiting') {
        setState('running', message.waiting ? 'Waiting for a key' : RUNNING);
      } else if (message.type === 'exit') {
        endWorker();
        setState('finished', 'Finished' + (message.code ? ' (exit code ' + message.code + ')' : ''));
      } else if (message.type === 'failure') {
        endWorker();
        term.write('\r\n\x1b[0;91mThe interpreter stopped: ' + message.message + '\x1b[0m\r\n');
        setState('failed', 'Failed');
      }
    };
    worker.onerror = (event) => {
      if (worker !== current) return;
      endWorker();
      setState('failed', 'Failed: ' + (event.message || 'the worker could not start'));
    };
    worker.postMessage({ source: editor.value, name: programName, keyBuffer: keys });
    setState('running', RUNNING);
    term.focus();
  }

  function stop() {
    if (!worker) return;
    endWorker();
    term.write('\x1b[0m');
    setState('stopped', 'Stopped');
  }

  async function loadExample(name) {
    if (!EXAMPLE_NAME.test(name)) {
      showNotice('There is no example called "' + name + '".');
      return;
    }
    const response = await fetch('examples/' + name + '.mvl');
    if (!response.ok) {
      showNotice('There is no example called "' + name + '".');
      return;
    }
    editor.value = await response.text();
    programName = name + '.mvl';
    examples.value = name;
    playground.example = name;
  }

  async function listExamples() {
    const response = await fetch('examples/index.json');
    if (!response.ok) return;
    for (const name of await response.json()) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name;
      examples.appendChild(option);
    }
  }

  // Ctrl+C ends the program, as it does on the console (where it is never a key).
  term.onData((text) => (text === '\x03' ? stop() : pushKeys(text)));
  runButton.addEventListener('click', run);
  stopButton.addEventListener('click', stop);
  editor.addEventListener('input', () => {
    programName = 'program.mvl';
  });
  editor.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      run();
    }
  });
  examples.addEventListener('change', () => {
    if (!examples.value) return;
    const url = new URL(location.href);
    url.searchParams.set('example', examples.value);
    history.replaceState(null, '', url);
    loadExample(examples.value);
  });

  async function start() {
    setState('ready', 'Ready');
    if (!window.crossOriginIsolated) {
      showNotice(
        'Programs cannot run here: this page is not cross-origin isolated. Serve it with ' +
        'the headers "Cross-Origin-Opener-Policy: same-origin" and ' +
        '"Cross-Origin-Embedder-Policy: require-corp" (web/serve.py does; see ' +
        'docs/playground.md).');
      setState('unavailable', 'Cannot run without cross-origin isolation');
    }
    await listExamples();
    const wanted = new URLSearchParams(location.search).get('example');
    await loadExample(wanted === null ? 'tour' : wanted);
    playground.loaded = true;
  }

  start();
})();
