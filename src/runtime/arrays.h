// Arrays: named, one- or two-dimensional, numbers or strings, explicit bounds,
// stored row-major. The ArrayTable keeps its records in order of creation and
// finds them by name case-insensitively; a scalar variable may share a name
// with an array.
//
// Elements are plain doubles or strings with no Value flags: a boolean, complex
// or rational value stored into a numeric array keeps only its `number`.
#pragma once

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/element_view.h"
#include "runtime/reporter.h"
#include "runtime/value.h"

namespace mirvel {

// Largest element count one array may have: 2^27 doubles are 1 GiB. Asking for
// more reports "Array too large: " instead of exhausting the machine.
inline constexpr int64_t kMaxArrayElements = int64_t{1} << 27;

struct ArrayRecord {
    std::string name;  // trimmed, letter case of the first DIM
    bool isString = false;
    int32_t dims = 1;
    int32_t lower1 = 0;
    int32_t upper1 = -1;
    int32_t lower2 = 0;  // 0 and 0 for one dimension
    int32_t upper2 = 0;
    std::vector<double> numbers;       // numeric arrays only
    std::vector<std::string> strings;  // string arrays only

    // Rows (the first subscript's range) and columns (1 for one dimension).
    int64_t rows() const { return int64_t{upper1} - lower1 + 1; }
    int64_t columns() const { return dims == 2 ? int64_t{upper2} - lower2 + 1 : 1; }
    int64_t element_count() const;
    bool has_elements() const { return element_count() > 0; }

    // Storage position of element (i, j), or -1 when out of range. j is only
    // looked at for a two-dimensional array; without a second subscript the
    // caller passes has_j false and the row's first column (lower2) is meant.
    int64_t position_of(int64_t i, bool has_j, int64_t j) const {
        if (i < lower1 || i > upper1) return -1;
        if (dims != 2) return i - lower1;
        const int64_t col = has_j ? j : lower2;
        if (col < lower2 || col > upper2) return -1;
        return (i - lower1) * columns() + (col - lower2);
    }
};

// A subscript written in a statement: the `number` of its value rounded down.
inline int64_t subscript_of(double x) {
    // Loops index with small whole numbers: floor them without the general
    // saturating path (which also takes NaN, failing both tests here).
    constexpr double kFastRange = 2147483648.0;
    if (x >= -kFastRange && x < kFastRange) {
        const auto whole = static_cast<int64_t>(x);
        return static_cast<double>(whole) > x ? whole - 1 : whole;
    }
    return saturate_to_int64(std::floor(x));
}

class ArrayTable {
public:
    static constexpr int32_t kInitialCapacity = 256;

    ArrayTable();

    // The array of that name (trimmed, any letter case), or nullptr. The pointer
    // stays valid until generation() changes.
    ArrayRecord* find_array(std::string_view name);
    const ArrayRecord* find_array(std::string_view name) const;
    int32_t index_of(std::string_view name) const;  // -1 when absent
    // The same lookup for a name whose text lives unchanged as long as the
    // program does (a statement's field, an expression node's text). The text's
    // address keys a cache entry that stays good until an array is removed, so
    // a statement in a hot loop finds its array without comparing names. Names
    // built on the fly must use find_array.
    ArrayRecord* find_array_fixed(const std::string& name) {
        const FixedSlot& slot = fixed_[cache_slot_of(name.data())];
        if (slot.key == name.data() && slot.size == name.size() && slot.removals == removals_)
            return &records_[static_cast<size_t>(slot.index)];
        return find_array_fixed_slow(name);
    }

    // The same for a name whose holder can remember where the array was found:
    // `index` and `generation` (kept by the caller, -1 and 0 at first) make the
    // next lookup a comparison while no array has been added or removed.
    ArrayRecord* find_array_cached(const std::string& name, int32_t& index, uint64_t& generation) {
        // Records move only when one is added or removed, which changes the
        // generation: an index taken under the same generation still holds.
        if (generation == generation_ && index >= 0) {
            assert(index < count());
            return &records_[static_cast<size_t>(index)];
        }
        index = index_of(name);
        generation = generation_;
        return index < 0 ? nullptr : &records_[static_cast<size_t>(index)];
    }

    // Points `at` to the element at subscript `x` (before rounding) through a
    // view filled by remember_view; false when the view is stale or `x` out of
    // range (the caller then takes its general path, which reports what is wrong).
    bool view_element(const ElementView& view, double x, double*& at) const {
        if (view.layout != layout_) return false;
        // In range (NaN fails too): the rounded subscript is in range as well.
        if (!(x >= view.first && x < view.end)) return false;
        auto whole = static_cast<int64_t>(x);
        if (static_cast<double>(whole) > x) --whole;  // round down below zero
        at = view.data + (whole - view.lower);
        return true;
    }
    // Fills `view` for `a` when it is a one-dimensional numeric array (else
    // leaves it stale). `a` must be a record of this table.
    void remember_view(ArrayRecord& a, ElementView& view) const {
        if (a.isString || a.dims != 1) return;
        view.data = a.numbers.data();
        view.lower = a.lower1;
        view.first = static_cast<double>(a.lower1);
        // The vector's own size, so that a view can never reach past it.
        view.end = static_cast<double>(a.numbers.size()) + view.first;
        view.layout = layout_;
    }
    // Changes with every change of any array's storage or shape. Code that
    // resizes, replaces or swaps an array's storage itself must call
    // storage_changed() (the table's own operations do).
    uint64_t layout() const { return layout_; }
    void storage_changed() { ++layout_; }

    // Creates the array, or replaces the shape and contents of the existing one
    // in place (its record keeps its position and first name). Reports and
    // fails on invalid bounds; a failure leaves an existing array unchanged.
    bool dim_array(Reporter& reporter, std::string_view name, int32_t dims, int32_t lower1,
                   int32_t upper1, int32_t lower2, int32_t upper2);
    // REDIM [PRESERVE]: new upper bounds, lower bounds kept (0 for a new array).
    bool redim_array(Reporter& reporter, std::string_view name, bool preserve, int32_t dims,
                     int32_t upper1, int32_t upper2);
    // Removes the array; later records move one place forward. A missing array
    // reports "Array not dimensioned in ERASE: " and is not an error beyond that.
    void erase_array(Reporter& reporter, std::string_view name);
    void clear();

    // One-dimensional list primitives (nothing happens for two dimensions).
    // Inserts `value` (its text, or its number) so that it gets position
    // index - lower1, limited to 0..count. Fails with "Array too large: " when
    // the array cannot grow any more.
    bool insert_element(Reporter& reporter, ArrayRecord& a, int64_t index, const Value& value);
    // Removes the element at index; reports "Cannot delete from empty array" or
    // "Subscript out of range in DELETE" (not stops: the statements check first).
    void remove_element(Reporter& reporter, ArrayRecord& a, int64_t index);

    int32_t count() const { return static_cast<int32_t>(records_.size()); }
    ArrayRecord& at(int32_t index) { return records_[static_cast<size_t>(index)]; }
    const ArrayRecord& at(int32_t index) const { return records_[static_cast<size_t>(index)]; }
    const std::vector<ArrayRecord>& records() const { return records_; }

    // Changes whenever a record is added or removed (records may move then), so
    // a caller holding a record across an evaluation can tell it must look again.
    uint64_t generation() const { return generation_; }

    // Caps the storage one array may take (on top of kMaxArrayElements); an
    // embedder's memory budget. Kept across clear().
    void set_max_array_bytes(int64_t bytes) { max_array_bytes_ = bytes; }

private:
    // Remembers where a name was last found, keyed by the address of the
    // caller's name text (a statement's or expression node's string, which
    // lives as long as the program). A hit is confirmed by comparing the name,
    // so a stale or colliding entry only costs a map lookup.
    struct CacheSlot {
        const char* key = nullptr;
        size_t size = 0;
        int32_t index = -1;
    };
    static constexpr size_t kCacheSlots = 64;  // enough for the arrays of one hot loop

    // Cache of find_array_fixed: valid while no record has been removed.
    struct FixedSlot {
        const char* key = nullptr;
        size_t size = 0;
        int32_t index = -1;
        uint64_t removals = 0;
    };

    static size_t cache_slot_of(const char* key) {
        // Name texts are heap or small-string buffers; the low bits carry little.
        const auto address = reinterpret_cast<uintptr_t>(key);
        return static_cast<size_t>((address >> 4) ^ (address >> 10)) % kCacheSlots;
    }
    ArrayRecord* find_array_fixed_slow(const std::string& name);
    void reindex();
    bool too_large(Reporter& reporter, std::string_view name, int64_t elements) const;

    std::vector<ArrayRecord> records_;
    std::unordered_map<std::string, int32_t> index_;  // lower-cased name -> position
    mutable std::array<CacheSlot, kCacheSlots> cache_{};
    std::array<FixedSlot, kCacheSlots> fixed_{};
    uint64_t generation_ = 0;
    uint64_t removals_ = 0;  // records removed so far (ERASE, clear): positions shift
    uint64_t layout_ = 1;    // see layout(); 0 marks a view never filled
    int64_t max_array_bytes_ = std::numeric_limits<int64_t>::max();
};

// Storage of `count` zero-filled elements of the array's kind.
void allocate_array_storage(ArrayRecord& a, int64_t count);
// Releases the elements; both storages become empty.
void free_array_storage(ArrayRecord& a);

// Reading an element in an expression: argc is the number of index arguments
// written, has_first whether the first one is present, i and j the integer
// arguments. Reports "Wrong number of dimensions for array: " or "Subscript out
// of range: " followed by `name` and yields 0; the run goes on.
Value read_array_element(Reporter& reporter, const ArrayRecord& a, std::string_view name,
                         int32_t argc, bool has_first, int64_t i, int64_t j);

}  // namespace mirvel
