// NameTable: the interpreter's string-to-string map. FNV-1a hashing, linear
// probing, 64 slots at first, doubled at 70 % load. Dictionaries list their keys
// in slot order, so the probing and growth rules below are observable.
//
// A slot holds only the key's hash and the index of its entry (key and value);
// the entries live apart and never move when the slots double, so growing
// re-places 8-byte slots without hashing or moving a single string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirvel {

class NameTable {
public:
    static constexpr int32_t kInitialCapacity = 64;

    NameTable();

    // Empty string when absent: absent and empty look alike.
    std::string get(std::string_view key) const;
    // Pointer to the stored value, or nullptr; avoids a copy on hot paths.
    // Valid until the table is next changed.
    const std::string* find(std::string_view key) const;
    bool contains(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void clear();

    int32_t capacity() const { return static_cast<int32_t>(slots_.size()); }
    int32_t used() const { return used_; }
    // Calls f(key) for every key in ascending slot order.
    template <class F>
    void for_each_key(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.entry >= 0) f(std::string_view(entries_[static_cast<size_t>(slot.entry)].key));
    }

    static uint32_t hash(std::string_view key);

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t entry = -1;  // index into entries_, -1 when the slot is free
    };
    struct Entry {
        std::string key;
        std::string value;
    };

    int32_t find_slot(std::string_view key) const;  // -1 when absent
    void grow();
    void place(Slot slot);  // at the first free slot from its home; no key comparison
    int32_t new_entry(std::string_view key, std::string_view value);

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<int32_t> free_entries_;  // entries of removed keys, to be reused
    int32_t used_ = 0;
};

}  // namespace mirvel
