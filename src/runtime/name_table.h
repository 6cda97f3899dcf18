// NameTable: the interpreter's string-to-string map. FNV-1a hashing, linear
// probing, 64 slots at first, doubled at 70 % load. Dictionaries list their keys
// in slot order, so the probing and growth rules below are observable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirvel {

class NameTable {
public:
    struct Slot {
        std::string key;
        std::string value;
        bool inUse = false;
    };

    static constexpr int32_t kInitialCapacity = 64;

    NameTable();

    // Empty string when absent: absent and empty look alike.
    std::string get(std::string_view key) const;
    // Pointer to the stored value, or nullptr; avoids a copy on hot paths.
    const std::string* find(std::string_view key) const;
    bool contains(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();

    int32_t capacity() const { return static_cast<int32_t>(slots_.size()); }
    int32_t used() const { return used_; }
    const std::vector<Slot>& slots() const { return slots_; }

    static uint32_t hash(std::string_view key);

private:
    int32_t find_slot(std::string_view key) const;  // -1 when absent
    void grow();
    void place(std::string key, std::string value);  // no key comparison

    std::vector<Slot> slots_;
    int32_t used_ = 0;
};

}  // namespace mirvel
