# Fails when a source of the web build reaches for what only POSIX systems give:
# the terminal, signals, threads, processes, blocking sleeps. Under emscripten
# these compile and link but do not work (isatty says yes for files, fork always
# fails), so the file must be on MIRVEL_POSIX_ONLY_SOURCES with a replacement
# under web/platform/. Run by web/CMakeLists.txt with SOURCE_LIST (a file that
# holds the list of sources) and STAMP.
set(forbidden_includes "termios\\.h|signal\\.h|csignal|poll\\.h|sys/ioctl\\.h|sys/wait\\.h|sys/select\\.h|pthread\\.h|thread|spawn\\.h")
set(forbidden_calls "isatty|ttyname|fork|vfork|execvp|execv|execve|waitpid|tcgetattr|tcsetattr|tcflush|ioctl|sigaction|sigprocmask|sigaltstack|clock_nanosleep|nanosleep|usleep|pthread_[a-z_]+")
file(READ ${SOURCE_LIST} SOURCES)
string(STRIP "${SOURCES}" SOURCES)
set(failures "")
foreach(source ${SOURCES})
  file(READ ${source} text)
  string(REGEX MATCH "#[ \t]*include[ \t]*<(${forbidden_includes})>" include_hit "${text}")
  string(REGEX MATCH "(^|[^A-Za-z0-9_.>])(${forbidden_calls})[ \t]*\\(" call_hit "${text}")
  if(include_hit OR call_hit)
    string(STRIP "${include_hit} ${call_hit}" hit)
    string(APPEND failures "\n  ${source}: ${hit}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "POSIX-only code in the web build:${failures}\n"
          "Add such a file to MIRVEL_POSIX_ONLY_SOURCES in web/CMakeLists.txt and give "
          "web/platform/ a replacement (see docs/playground.md).")
endif()
file(TOUCH ${STAMP})
