// Interpreter: construction and the shared reporting and colour paths.
#include "driver/interpreter.h"

namespace mirvel {

Interpreter::Interpreter(Platform platform, bool batch_mode)
    : platform_(std::move(platform)), batch_mode_(batch_mode) {
    variables.set_reporter(this);
}

Interpreter::~Interpreter() {
    if (platform_.console) platform_.console->flush();
}

void Interpreter::report(std::string_view message) {
    console().write_line(message);
}

void Interpreter::set_foreground(int colour) {
    remembered_foreground = colour;
    console().set_foreground(colour);
}

void Interpreter::set_background(int colour) {
    remembered_background = colour;
    console().set_background(colour);
}

}  // namespace mirvel
