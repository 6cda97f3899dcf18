// Force-included into the platform files that the web build compiles (see
// CMakeLists.txt beside this file). Under emscripten these POSIX calls compile
// and link but do not work: isatty says yes for files, fork always fails,
// signals never come, there is no terminal. A platform file that uses one of them
// is POSIX-only: it must be added to MIRVEL_POSIX_ONLY_SOURCES and replaced under
// web/platform/, and this makes the web build stop with an error until it is.
#pragma once

// The headers come first so that their own declarations are not refused.
#include <csignal>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#pragma GCC poison isatty ttyname fork vfork execv execve execvp waitpid pipe pipe2
#pragma GCC poison tcgetattr tcsetattr tcflush ioctl poll select
#pragma GCC poison sigaction sigprocmask sigaltstack signal raise kill alarm
#pragma GCC poison clock_nanosleep nanosleep usleep sleep
#pragma GCC poison pthread_create pthread_attr_setstacksize
