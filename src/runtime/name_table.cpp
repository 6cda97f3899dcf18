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
    const uint32_t home = hash(key) % capacity;
    uint32_t i = home;
    while (slots_[i].inUse) {
        if (slots_[i].key == key) return static_cast<int32_t>(i);
        i = (i + 1) % capacity;
        if (i == home) break;
    }
    return -1;
}

std::string NameTable::get(std::string_view key) const {
    int32_t i = find_slot(key);
    return i < 0 ? std::string() : slots_[static_cast<size_t>(i)].value;
}

const std::string* NameTable::find(std::string_view key) const {
    int32_t i = find_slot(key);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)].value;
}

bool NameTable::contains(std::string_view key) const { return find_slot(key) >= 0; }

void NameTable::set(std::string_view key, std::string_view value) {
    // Growth is checked before the key is looked for, so an overwrite can grow too.
    if (static_cast<int64_t>(used_) * 10 >= static_cast<int64_t>(slots_.size()) * 7) grow();
    const auto capacity = static_cast<uint32_t>(slots_.size());
    uint32_t i = hash(key) % capacity;
    while (slots_[i].inUse) {
        if (slots_[i].key == key) {
            slots_[i].value.assign(value);
            return;
        }
        i = (i + 1) % capacity;
    }
    slots_[i].key.assign(key);
    slots_[i].value.assign(value);
    slots_[i].inUse = true;
    ++used_;
}

void NameTable::place(std::string key, std::string value) {
    const auto capacity = static_cast<uint32_t>(slots_.size());
    uint32_t i = hash(key) % capacity;
    while (slots_[i].inUse) i = (i + 1) % capacity;
    slots_[i].key = std::move(key);
    slots_[i].value = std::move(value);
    slots_[i].inUse = true;
    ++used_;
}

void NameTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(old.size() * 2);
    used_ = 0;
    for (Slot& slot : old) {
        if (slot.inUse) place(std::move(slot.key), std::move(slot.value));
    }
}

void NameTable::remove(std::string_view key) {
    if (used_ <= 0) return;
    int32_t found = find_slot(key);
    if (found < 0) return;
    const auto capacity = static_cast<uint32_t>(slots_.size());
    auto i = static_cast<uint32_t>(found);
    slots_[i] = Slot{};
    --used_;
    // Re-insert the rest of the probe run so no key is cut off from its home slot.
    for (i = (i + 1) % capacity; slots_[i].inUse; i = (i + 1) % capacity) {
        std::string k = std::move(slots_[i].key);
        std::string v = std::move(slots_[i].value);
        slots_[i] = Slot{};
        --used_;
        set(k, v);
    }
}

void NameTable::clear() {
    slots_ = std::vector<Slot>(kInitialCapacity);
    used_ = 0;
}

}  // namespace mirvel
