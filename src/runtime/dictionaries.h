// The dictionary registry: named maps from key texts to stored value texts.
//
// Each dictionary's contents are a NameTable, so DKEYS lists keys in that
// table's slot order. Dictionaries keep their order of creation and are found
// by name, trimmed and in any letter case, through an index rather than a scan.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/name_table.h"
#include "runtime/value.h"

namespace mirvel {

struct DictTable {
    std::string name;  // trimmed, as first written in DICT
    NameTable table;
};

class DictRegistry {
public:
    // Index of the dictionary of that name, or -1. Indexes stay valid until
    // clear(): dictionaries are never removed one by one.
    int32_t find(std::string_view name) const;
    // DICT: a new empty dictionary, or the existing one emptied in place.
    int32_t create(std::string_view name);
    DictTable& at(int32_t index) { return dicts_[static_cast<size_t>(index)]; }
    int32_t count() const { return static_cast<int32_t>(dicts_.size()); }
    // CLEAR and a new run: no dictionaries at all.
    void clear();

private:
    std::vector<DictTable> dicts_;
    std::unordered_map<std::string, int32_t> index_;  // lower-cased name -> index
    // The name last looked up, as written, and its answer: a statement or call
    // in a loop names the same dictionary every time. Reset when the registry changes.
    mutable std::string last_name_;
    mutable int32_t last_index_ = -1;
};

// The key an expression gives: a string's own text; any other value's display
// text (the number text "5" or "2.5", "true", "3/4", "3 + 4i"), so that
// numeric keys stay distinct.
std::string_view dict_key_text(const Value& key, std::string& scratch);

}  // namespace mirvel
