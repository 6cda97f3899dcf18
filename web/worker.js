// The interpreter's worker: one per run, so Stop is simply terminate().
//
// The interpreter blocks for keys and pauses the way a console program does: it
// waits with Atomics.wait on a SharedArrayBuffer that the page fills with the
// bytes typed into the terminal (a ring: [written, read, pause cell, bytes...]).
'use strict';

importScripts('mirvel.js');

const WRITTEN = 0;
const READ = 1;
const PAUSE = 2; // never notified: pauses always run their full length
const HEADER_BYTES = 16;

function makeHost(keyBuffer) {
  const cells = new Int32Array(keyBuffer, 0, 4);
  const ring = new Uint8Array(keyBuffer, HEADER_BYTES);
  const mask = ring.length - 1;
  return {
    mode() {
      return 1;
    },
    write(bytes) {
      const copy = bytes.slice();
      postMessage({ type: 'output', bytes: copy }, [copy.buffer]);
    },
    key(timeoutMs) {
      const deadline = timeoutMs < 0 ? Infinity : performance.now() + timeoutMs;
      let waiting = false;
      for (;;) {
        const written = Atomics.load(cells, WRITTEN);
        const read = Atomics.load(cells, READ);
        if (written !== read) {
          const byte = ring[read & mask];
          Atomics.store(cells, READ, (read + 1) | 0);
          if (waiting) postMessage({ type: 'waiting', waiting: false });
          return byte;
        }
        const left = deadline - performance.now();
        if (left <= 0) return -1;
        // Only a wait without limit (INPUT, a key wait) is shown on the page.
        if (left === Infinity && !waiting) {
          waiting = true;
          postMessage({ type: 'waiting', waiting: true });
        }
        Atomics.wait(cells, WRITTEN, written, left === Infinity ? undefined : left);
      }
    },
    sleep(ms) {
      if (ms > 0) Atomics.wait(cells, PAUSE, 0, ms);
    },
  };
}

onmessage = async (event) => {
  const { source, name, keyBuffer } = event.data;
  try {
    const module = await createMirvel({
      mirvelHost: makeHost(keyBuffer),
      print: (text) => postMessage({ type: 'text', text: text + '\n' }),
      printErr: (text) => postMessage({ type: 'text', text: text + '\n' }),
    });
    const home = '/home/web_user';
    module.FS.chdir(home);
    module.FS.writeFile(home + '/' + name, source);
    const code = module.callMain([name]);
    postMessage({ type: 'exit', code });
  } catch (error) {
    postMessage({ type: 'failure', message: String(error && error.message ? error.message : error) });
  }
};
