// The four calls the web platform makes into JavaScript (web/host_library.js).
// The page's worker and the node test runner each provide them as
// Module.mirvelHost; see docs/playground.md.
#pragma once

#include <cstddef>

extern "C" {

// 1 when output goes to the page's terminal (escape sequences, keys one at a
// time); 0 for a plain stream (the node build under tests).
int mirvel_host_mode();
// Hands `size` bytes of output to the page or to standard output.
void mirvel_host_write(const char* bytes, size_t size);
// The next input byte, waiting up to `timeout_ms` (-1: no limit); kHostTimedOut
// when none came in time, kHostEndOfInput when the input has ended.
int mirvel_host_key(int timeout_ms);
// Blocks for `ms` milliseconds; keys typed meanwhile wait for the next read.
void mirvel_host_sleep(int ms);
}

namespace mirvel {

inline constexpr int kHostTimedOut = -1;
inline constexpr int kHostEndOfInput = -2;

}  // namespace mirvel
