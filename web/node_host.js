// The host of the node build: a plain stream on standard output and lines from
// standard input, like the native interpreter with a pipe on both ends. Only the
// tests use it (web/test/run_scripts.sh).
Module['mirvelHost'] = (function () {
  var fs = require('fs');
  var sleepCell = new Int32Array(new SharedArrayBuffer(4));
  var input = Buffer.alloc(4096);
  var inputStart = 0;
  var inputEnd = 0;
  var inputDone = false;

  function retryLater(error) {
    if (error.code !== 'EAGAIN') throw error;
    Atomics.wait(sleepCell, 0, 0, 1);
  }

  return {
    mode: function () {
      return 0;
    },
    write: function (bytes) {
      var done = 0;
      while (done < bytes.length) {
        try {
          done += fs.writeSync(1, bytes, done, bytes.length - done);
        } catch (error) {
          retryLater(error);
        }
      }
    },
    key: function (timeoutMs) {
      while (inputStart === inputEnd) {
        if (inputDone) return -2;
        if (timeoutMs === 0) return -1;
        try {
          inputEnd = fs.readSync(0, input, 0, input.length, null);
          inputStart = 0;
          if (inputEnd === 0) inputDone = true;
        } catch (error) {
          if (error.code === 'EOF') {
            inputDone = true;
          } else {
            retryLater(error);
          }
        }
      }
      return input[inputStart++];
    },
    sleep: function (ms) {
      if (ms > 0) Atomics.wait(sleepCell, 0, 0, ms);
    },
  };
})();
