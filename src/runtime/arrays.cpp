// ArrayTable and the element primitives.
#include "runtime/arrays.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "runtime/text.h"

namespace mirvel {
namespace {

// Only ASCII A-Z are lowered; every other byte, including non-ASCII, is compared as it is.
char lower_char(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower_key(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower_char(c);
    return out;
}

// Case-insensitive equality, used to confirm a cache hit against the record's stored name.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (lower_char(a[k]) != lower_char(b[k])) return false;
    return true;
}

}  // namespace

// Zero when either range is empty: the empty one-dimensional shape upper1 = lower1 - 1 gives 0
// rows. Bounds 1..3 by 0..4 give 3 * 5 = 15.
int64_t ArrayRecord::element_count() const {
    const int64_t r = rows();
    const int64_t c = columns();
    if (r <= 0 || c <= 0) return 0;
    // Both factors are below 2^33, but their product may not fit: saturate.
    if (r > std::numeric_limits<int64_t>::max() / c) return std::numeric_limits<int64_t>::max();
    return r * c;
}

// Freeing first leaves elements only in the vector of the array's kind. A count of zero or less
// leaves both vectors empty. New numbers are 0.0 and new strings are empty.
void allocate_array_storage(ArrayRecord& a, int64_t count) {
    free_array_storage(a);
    if (count <= 0) return;
    if (a.isString)
        a.strings.resize(static_cast<size_t>(count));
    else
        a.numbers.resize(static_cast<size_t>(count), 0.0);
}

// Swapping with empty temporaries gives back the capacity, which clear() would keep.
void free_array_storage(ArrayRecord& a) {
    std::vector<double>().swap(a.numbers);
    std::vector<std::string>().swap(a.strings);
}

ArrayTable::ArrayTable() {
    records_.reserve(kInitialCapacity);
}

// A hit needs the same text address and length, an index still inside the table, and a matching
// name. An entry made stale by ERASE therefore falls through to the map. A name that is not found
// leaves the slot unchanged.
int32_t ArrayTable::index_of(std::string_view name) const {
    name = trim_spaces(name);
    CacheSlot& slot = cache_[cache_slot_of(name.data())];
    if (slot.key == name.data() && slot.size == name.size() && slot.index >= 0 &&
        slot.index < count() && same_name(records_[static_cast<size_t>(slot.index)].name, name)) {
        return slot.index;
    }
    const auto it = index_.find(lower_key(name));
    if (it == index_.end()) return -1;
    slot = CacheSlot{name.data(), name.size(), it->second};
    return it->second;
}

ArrayRecord* ArrayTable::find_array(std::string_view name) {
    const int32_t index = index_of(name);
    return index < 0 ? nullptr : &records_[static_cast<size_t>(index)];
}

const ArrayRecord* ArrayTable::find_array(std::string_view name) const {
    const int32_t index = index_of(name);
    return index < 0 ? nullptr : &records_[static_cast<size_t>(index)];
}

// The slot stores the current removal count, so the inline fast path trusts this index until the
// next ERASE or clear. Appending a record does not change an earlier record's index.
ArrayRecord* ArrayTable::find_array_fixed_slow(const std::string& name) {
    FixedSlot& slot = fixed_[cache_slot_of(name.data())];
    const int32_t index = index_of(name);
    if (index < 0) return nullptr;
    slot = FixedSlot{name.data(), name.size(), index, removals_};
    return &records_[static_cast<size_t>(index)];
}

// The element size follows the '$' suffix. Dividing the byte cap, instead of multiplying, cannot
// overflow: with a cap of 800 bytes, a numeric array may hold at most 800 / 8 = 100 elements.
bool ArrayTable::too_large(Reporter& reporter, std::string_view name, int64_t elements) const {
    const bool is_string = !name.empty() && name.back() == '$';
    const int64_t element_bytes = is_string ? sizeof(std::string) : sizeof(double);
    if (elements <= kMaxArrayElements && elements <= max_array_bytes_ / element_bytes) return false;
    reporter.report("Array too large: " + std::string(name));
    return true;
}

bool ArrayTable::dim_array(Reporter& reporter, std::string_view name, int32_t dims, int32_t lower1,
                           int32_t upper1, int32_t lower2, int32_t upper2) {
    name = trim_spaces(name);
    const bool is_string = !name.empty() && name.back() == '$';
    if (dims == 2) {
        if (upper1 < lower1 || upper2 < lower2) {
            reporter.report("Invalid 2D array bounds for " + std::string(name));
            return false;
        }
    } else {
        // Any dims other than 2 is treated as one dimension.
        dims = 1;
        lower2 = 0;
        upper2 = 0;
        // upper1 = lower1 - 1 is allowed: an empty array.
        if (int64_t{upper1} < int64_t{lower1} - 1) {
            reporter.report("Invalid array bounds for " + std::string(name));
            return false;
        }
    }
    // The shape is sized in a scratch record, so a size failure returns before an existing array
    // is touched.
    ArrayRecord shape;
    shape.dims = dims;
    shape.lower1 = lower1;
    shape.upper1 = upper1;
    shape.lower2 = lower2;
    shape.upper2 = upper2;
    const int64_t elements = shape.element_count();
    if (too_large(reporter, name, elements)) return false;

    storage_changed();
    ArrayRecord* a = find_array(name);
    // A new record is appended at the last position. The generation changes because the vector may
    // reallocate and move every record. An existing record keeps its position and the letter case
    // of its name.
    if (a == nullptr) {
        records_.emplace_back();
        a = &records_.back();
        a->name = std::string(name);
        index_.emplace(lower_key(name), count() - 1);
        ++generation_;
    }
    a->isString = is_string;
    a->dims = dims;
    a->lower1 = lower1;
    a->upper1 = upper1;
    a->lower2 = lower2;
    a->upper2 = upper2;
    allocate_array_storage(*a, elements);
    return true;
}

bool ArrayTable::redim_array(Reporter& reporter, std::string_view name, bool preserve, int32_t dims,
                             int32_t upper1, int32_t upper2) {
    // REDIM checks only upper bounds; lower bounds come from the existing array or are 0.
    if (upper1 < 0 || (dims == 2 && upper2 < 0)) {
        reporter.report("Illegal function call (negative array size): " + std::string(name));
        return false;
    }
    storage_changed();
    ArrayRecord* a = find_array(name);
    if (a == nullptr) return dim_array(reporter, name, dims, 0, upper1, 0, upper2);
    if (!preserve) {
        // Without PRESERVE the array keeps its lower bounds and is rebuilt zero-filled by
        // dim_array.
        const int32_t lower2 = dims == 2 ? a->lower2 : 0;
        return dim_array(reporter, name, dims, a->lower1, upper1, lower2, upper2);
    }
    if (dims != a->dims) {
        reporter.report("Cannot change dimensions with REDIM PRESERVE: " + std::string(name));
        return false;
    }
    // The same bound rules as DIM: a one-dimensional array may become empty.
    const bool bad = dims == 2 ? (upper1 < a->lower1 || upper2 < a->lower2)
                               : int64_t{upper1} < int64_t{a->lower1} - 1;
    if (bad) {
        reporter.report("Invalid bounds in REDIM PRESERVE: " + std::string(name));
        return false;
    }

    // Only the overlapping rectangle is copied. For example, 0..2 by 0..3 (4 columns) becoming
    // 0..1 by 0..5 (6 columns) keeps 2 rows and 4 columns, and element (1,2) moves from 1*4+2 = 6
    // to 1*6+2 = 8.
    ArrayRecord resized;
    resized.isString = a->isString;
    resized.dims = a->dims;
    resized.lower1 = a->lower1;
    resized.upper1 = upper1;
    resized.lower2 = a->lower2;
    resized.upper2 = dims == 2 ? upper2 : a->upper2;
    const int64_t new_rows = resized.rows();
    const int64_t new_cols = resized.columns();
    if (too_large(reporter, name, resized.element_count())) return false;
    allocate_array_storage(resized, resized.element_count());

    const int64_t old_rows = a->rows();
    const int64_t old_cols = a->columns();
    const int64_t keep_rows = std::min(old_rows, new_rows);
    const int64_t keep_cols = std::min(old_cols, new_cols);
    for (int64_t r = 0; r < keep_rows; ++r) {
        for (int64_t c = 0; c < keep_cols; ++c) {
            const auto from = static_cast<size_t>(r * old_cols + c);
            const auto to = static_cast<size_t>(r * new_cols + c);
            if (a->isString)
                resized.strings[to] = std::move(a->strings[from]);
            else
                resized.numbers[to] = a->numbers[from];
        }
    }
    // Only the storage and upper bounds change: the record keeps its position and the generation
    // stays the same.
    a->numbers = std::move(resized.numbers);
    a->strings = std::move(resized.strings);
    a->upper1 = resized.upper1;
    a->upper2 = resized.upper2;
    return true;
}

void ArrayTable::erase_array(Reporter& reporter, std::string_view name) {
    const int32_t index = index_of(name);
    if (index < 0) {
        reporter.report("Array not dimensioned in ERASE: " + std::string(name));
        return;
    }
    storage_changed();
    // Later records shift down one place, so the map is rebuilt. The removal count invalidates
    // every fixed slot; the name cache confirms its hits by name, so it is not cleared.
    records_.erase(records_.begin() + index);
    reindex();
    ++generation_;
    ++removals_;
}

void ArrayTable::clear() {
    storage_changed();
    records_.clear();
    index_.clear();
    // The fixed slots are invalidated by the removal count rather than by being cleared. The byte
    // cap is untouched.
    cache_.fill(CacheSlot{});
    ++generation_;
    ++removals_;
}

void ArrayTable::reindex() {
    index_.clear();
    for (int32_t k = 0; k < count(); ++k)
        index_.emplace(lower_key(records_[static_cast<size_t>(k)].name), k);
}

bool ArrayTable::insert_element(Reporter& reporter, ArrayRecord& a, int64_t index,
                                const Value& value) {
    // A two-dimensional array is left alone and still counts as success.
    if (a.dims != 1) return true;
    storage_changed();
    const int64_t n = a.element_count();
    // Both the element limit and the new upper bound, lower1 + n, must fit before growing.
    if (n + 1 > kMaxArrayElements || int64_t{a.lower1} + n > std::numeric_limits<int32_t>::max()) {
        reporter.report("Array too large: " + a.name);
        return false;
    }
    // An index below lower1 goes to the front and one past the end is appended. With lower1 1,
    // three elements and index 10, k is 9, clamped to 3: the value is appended and upper1 becomes
    // 4.
    const int64_t k = std::clamp<int64_t>(index - a.lower1, 0, n);
    if (a.isString)
        a.strings.insert(a.strings.begin() + k, value.text());
    else
        a.numbers.insert(a.numbers.begin() + k, value.number());
    a.upper1 = static_cast<int32_t>(a.lower1 + n);
    return true;
}

void ArrayTable::remove_element(Reporter& reporter, ArrayRecord& a, int64_t index) {
    if (a.dims != 1) return;
    storage_changed();
    const int64_t n = a.element_count();
    if (n == 0) {
        reporter.report("Cannot delete from empty array");
        return;
    }
    const int64_t k = index - a.lower1;
    if (k < 0 || k >= n) {
        reporter.report("Subscript out of range in DELETE");
        return;
    }
    // Deleting the last element frees the storage. The bound update below then gives upper1 =
    // lower1 - 1, the empty shape: with lower1 1 and n 1, upper1 becomes 0.
    if (n == 1) {
        free_array_storage(a);
    } else if (a.isString) {
        a.strings.erase(a.strings.begin() + k);
    } else {
        a.numbers.erase(a.numbers.begin() + k);
    }
    a.upper1 = static_cast<int32_t>(a.lower1 + n - 2);
}

Value read_array_element(Reporter& reporter, const ArrayRecord& a, std::string_view name,
                         int32_t argc, bool has_first, int64_t i, int64_t j) {
    // A missing first subscript is reported as a dimension mismatch. Both errors yield Value{}.
    if (argc != a.dims || !has_first) {
        reporter.report("Wrong number of dimensions for array: " + std::string(name));
        return Value{};
    }
    // has_j is passed as true, so a two-dimensional array always uses j as given.
    const int64_t pos = a.position_of(i, true, j);
    if (pos < 0) {
        reporter.report("Subscript out of range: " + std::string(name));
        return Value{};
    }
    if (a.isString) return Value::of_string(a.strings[static_cast<size_t>(pos)]);
    return Value::of_number(a.numbers[static_cast<size_t>(pos)]);
}

}  // namespace mirvel
