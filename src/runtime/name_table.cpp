// NameTable: open addressing with linear probing. Slot order is observable (it is
// the order dictionaries list their keys), so growth and removal follow fixed rules.
#include "runtime/name_table.h"

namespace mirvel {

NameTable::NameTable() : slots_(kInitialCapacity) {}

uint32_t NameTable::hash(std::string_view key) {
    uint32_t h = 2166136261u;
    for (char c : key) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

int32_t NameTable::find_slot(std::string_view key) const {
    const auto capacity = static_cast<uint32_t>(slots_.size());
    if (capacity == 0) return -1;
    const uint32_t h = hash(key);
    const uint32_t home = h % capacity;
    uint32_t i = home;
    while (slots_[i].entry >= 0) {
        if (slots_[i].hash == h && entries_[static_cast<size_t>(slots_[i].entry)].key == key)
            return static_cast<int32_t>(i);
        i = (i + 1) % capacity;
        if (i == home) break;
    }
    return -1;
}

std::string NameTable::get(std::string_view key) const {
    const std::string* value = find(key);
    return value == nullptr ? std::string() : *value;
}

const std::string* NameTable::find(std::string_view key) const {
    const int32_t i = find_slot(key);
    if (i < 0) return nullptr;
    return &entries_[static_cast<size_t>(slots_[static_cast<size_t>(i)].entry)].value;
}

bool NameTable::contains(std::string_view key) const {
    return find_slot(key) >= 0;
}

int32_t NameTable::new_entry(std::string_view key, std::string_view value) {
    if (!free_entries_.empty()) {
        const int32_t e = free_entries_.back();
        free_entries_.pop_back();
        Entry& entry = entries_[static_cast<size_t>(e)];
        entry.key.assign(key);
        entry.value.assign(value);
        return e;
    }
    Entry& entry = entries_.emplace_back();
    entry.key.assign(key);
    entry.value.assign(value);
    return static_cast<int32_t>(entries_.size() - 1);
}

void NameTable::set(std::string_view key, std::string_view value) {
    // Growth is checked before the key is looked for, so an overwrite can grow too.
    if (static_cast<int64_t>(used_) * 10 >= static_cast<int64_t>(slots_.size()) * 7) grow();
    const auto capacity = static_cast<uint32_t>(slots_.size());
    const uint32_t h = hash(key);
    uint32_t i = h % capacity;
    while (slots_[i].entry >= 0) {
        if (slots_[i].hash == h) {
            Entry& entry = entries_[static_cast<size_t>(slots_[i].entry)];
            if (entry.key == key) {
                entry.value.assign(value);
                return;
            }
        }
        i = (i + 1) % capacity;
    }
    slots_[i] = Slot{h, new_entry(key, value)};
    ++used_;
}

void NameTable::place(Slot slot) {
    const auto capacity = static_cast<uint32_t>(slots_.size());
    uint32_t i = slot.hash % capacity;
    while (slots_[i].entry >= 0) i = (i + 1) % capacity;
    slots_[i] = slot;
    ++used_;
}

void NameTable::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.entry >= 0) place(slot);
    }
}

void NameTable::remove(std::string_view key) {
    if (used_ <= 0) return;
    const int32_t found = find_slot(key);
    if (found < 0) return;
    const auto capacity = static_cast<uint32_t>(slots_.size());
    auto i = static_cast<uint32_t>(found);
    const int32_t e = slots_[i].entry;
    entries_[static_cast<size_t>(e)] = Entry{};
    free_entries_.push_back(e);
    slots_[i] = Slot{};
    --used_;
    // Re-insert the rest of the probe run so no key is cut off from its home slot.
    // Each goes back as a set of a new key would: its key is unique, so no
    // comparison, and no growth either, since every set leaves
    // (used - 1) * 10 below capacity * 7 and the table now holds one key less.
    for (i = (i + 1) % capacity; slots_[i].entry >= 0; i = (i + 1) % capacity) {
        const Slot moved = slots_[i];
        slots_[i] = Slot{};
        --used_;
        place(moved);
    }
}

void NameTable::clear() {
    slots_.assign(kInitialCapacity, Slot{});
    entries_.clear();
    free_entries_.clear();
    used_ = 0;
}

}  // namespace mirvel
