// Recording console and scripted keyboard for tests.
#include "platform/testing.h"

#include "platform/plain_console.h"

namespace mirvel {

void RecordingConsole::set_foreground(int colour) {
    if (record_colours_) output += "{fg " + std::to_string(colour) + "}";
}

void RecordingConsole::set_background(int colour) {
    if (record_colours_) output += "{bg " + std::to_string(colour) + "}";
}

// Text goes through the cursor tracker, using the set width and kPlainHeight, so cursor_column and
// cursor_row report what a plain console would. Markers from the colour, locate and clear methods
// are appended straight to output and never move that cursor.
void RecordingConsole::write(std::string_view text) {
    output += text;
    cursor_.advance(text, width_, kPlainHeight);
}

void RecordingConsole::locate(int row, int column) {
    if (record_colours_) {
        output += "{locate " + std::to_string(row) + "," + std::to_string(column) + "}";
    }
}

void RecordingConsole::clear_screen() {
    if (record_colours_) output += "{cls}";
}

// Flushes first, as a real keyboard does before reading. Returns "" once the script is used up
// rather than waiting.
std::string ScriptedKeyboard::poll() {
    console_.flush();
    if (keys.empty()) return {};
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}

void ScriptedKeyboard::drain() {
    console_.flush();
    keys.clear();
}

// Echoes through write, so the cursor moves as if the line had been typed; the line end follows
// only when end_line is set.
std::optional<std::string> ScriptedKeyboard::read_line(bool end_line) {
    console_.flush();
    if (lines.empty()) return std::nullopt;
    std::string line = std::move(lines.front());
    lines.pop_front();
    console_.write(line);
    if (end_line) console_.line_end();
    return line;
}

}  // namespace mirvel
