// Random: splitmix64, a small generator with full period whose every state is
// valid, so any seed (even 0 or a NaN's bits) gives a good sequence.
#include "numeric/double_bits.h"
#include "platform/system.h"

namespace mirvel {
namespace {

constexpr uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;

uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(double seed) {
    // The bit pattern, mixed once, so that nearby seeds start far apart.
    state_ = mix(bits_of_double(seed));
}

double Random::next() {
    state_ += kGoldenGamma;
    // The top 53 bits as a fraction: exactly representable, always below 1.
    return static_cast<double>(mix(state_) >> 11) * 0x1.0p-53;
}

}  // namespace mirvel
