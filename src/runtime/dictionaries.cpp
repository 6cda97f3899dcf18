// Dictionary registry: creation, lookup by name, CLEAR.
#include "runtime/dictionaries.h"

#include "runtime/text.h"

namespace mirvel {

int32_t DictRegistry::find(std::string_view name) const {
    // Compared as written, untrimmed and case-sensitive: " A" after "a" misses here and goes
    // through the index.
    if (last_index_ >= 0 && name == last_name_) return last_index_;
    auto it = index_.find(lower_ascii(trim_spaces(name)));
    if (it == index_.end()) return -1;
    // Only hits are cached; a miss keeps the previous answer.
    last_name_.assign(name);
    last_index_ = it->second;
    return it->second;
}

int32_t DictRegistry::create(std::string_view name) {
    const int32_t existing = find(name);
    if (existing >= 0) {
        // The entry keeps its place and its first name; only the contents go.
        dicts_[static_cast<size_t>(existing)].table.clear();
        return existing;
    }
    const std::string_view trimmed = trim_spaces(name);
    const auto index = static_cast<int32_t>(dicts_.size());
    dicts_.push_back(DictTable{std::string(trimmed), NameTable()});
    // Keyed by the trimmed, lower-cased name, the same way find looks it up, while the entry keeps
    // the case as written.
    index_.emplace(lower_ascii(trimmed), index);
    return index;
}

void DictRegistry::clear() {
    dicts_.clear();
    index_.clear();
    last_name_.clear();
    last_index_ = -1;
}

std::string_view dict_key_text(const Value& key, std::string& scratch) {
    if (!key.is_number()) return key.text();
    // The view then points into scratch and lasts only until scratch changes.
    scratch = display_text(key);
    return scratch;
}

}  // namespace mirvel
