#pragma once
// Short effects: the gear change click, the tyre skid loop and the UI button click.
#include <cstdint>

#include "Synth.h"

namespace sl::synth {

// Two metallic clacks 45 ms apart over a low thunk (the lever and the dog engaging), about 0.13 s.
Samples gearClick();

constexpr double kSkidLoopSeconds = 2.0;
// `count` samples of the tyre squeal, unscaled. Every component makes a whole number of cycles in
// kSkidLoopSeconds, so sample n + 88200 equals sample n.
Samples renderTyreSkid(int64_t count);
// The finished loop: two seconds, starting at a zero crossing, peak at -4 dBFS. Also played once through
// (a long slide heard as one playing), hence the length.
Samples tyreSkid();

// A soft tick for UI buttons, 45 ms.
Samples buttonClick();

} // namespace sl::synth
