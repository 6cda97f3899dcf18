// PlainConsole: unregisters its buffer from the exit hooks before it goes away.
#include "platform/plain_console.h"

#include "platform/terminal_mode.h"

namespace mirvel {

PlainConsole::~PlainConsole() {
    terminal_mode::unregister_stdout(out_);
}

}  // namespace mirvel
