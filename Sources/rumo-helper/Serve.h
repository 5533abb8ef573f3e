#pragma once
// The helper's request loop: each line feed read asks for one batch.

#include "rumo-helper/Batcher.h"

#include <cstdint>

namespace rumo::helper {

// Reads `input` in fixed chunks, counting line feeds only (a line of any length costs nothing), and
// writes one batch per line feed to `output`. Returns the exit status: 0 at end of input, 1 when reading
// or writing fails or a batch cannot be taken (the app then reports the helper as stopped, rather than a
// machine without processes).
int serve(int input, int output, Batcher& batcher, std::uint64_t (*now)());

} // namespace rumo::helper
