// The four calls of web/platform/host.h, forwarded to Module.mirvelHost, which the
// page's worker (worker.js) or the node runner (node_host.js) provides.
mergeInto(LibraryManager.library, {
  mirvel_host_mode: function () {
    return Module['mirvelHost'].mode();
  },
  mirvel_host_write: function (bytes, size) {
    Module['mirvelHost'].write(HEAPU8.subarray(bytes, bytes + size));
  },
  mirvel_host_key: function (timeoutMs) {
    return Module['mirvelHost'].key(timeoutMs);
  },
  mirvel_host_sleep: function (ms) {
    Module['mirvelHost'].sleep(ms);
  },
});
