// A stable sort that looks at a stop request between its steps, so that Ctrl+C
// during a SORT of millions of elements is answered in a fraction of a second
// rather than after the whole sort.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace mirvel {

// Blocks this long are sorted in one go; merging two blocks is one step.
inline constexpr std::ptrdiff_t kSortStepElements = std::ptrdiff_t{1} << 16;

// Sorts [first, last) stably by `less` in blocks merged bottom-up, which gives
// exactly the order std::stable_sort gives. Returns false, with the range in
// some permutation of its elements, as soon as `stop_requested()` is true.
template <class It, class Less, class StopRequested>
bool interruptible_stable_sort(It first, It last, Less less, StopRequested stop_requested) {
    const std::ptrdiff_t n = std::distance(first, last);
    if (n <= kSortStepElements) {
        std::stable_sort(first, last, less);
        return true;
    }
    for (std::ptrdiff_t at = 0; at < n; at += kSortStepElements) {
        if (stop_requested()) return false;
        std::stable_sort(first + at, first + std::min(n, at + kSortStepElements), less);
    }
    for (std::ptrdiff_t width = kSortStepElements; width < n; width *= 2) {
        for (std::ptrdiff_t at = 0; at + width < n; at += 2 * width) {
            if (stop_requested()) return false;
            std::inplace_merge(first + at, first + at + width,
                               first + std::min(n, at + 2 * width), less);
        }
    }
    return true;
}

}  // namespace mirvel
