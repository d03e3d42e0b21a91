// Work split into bands (of rows, say) shared between the calling thread and helper threads
// that wait for it, started once and kept for the whole run. The caller works on the bands
// too, taking the next one that nobody has taken, so a helper that the system is slow to wake
// costs nothing: the caller then does every band itself.
#pragma once

#include <cstdint>
#include <functional>

namespace stormrend_oathfall_pc {

// How many threads work on bands, the caller included: 0 (the default) one per processor core,
// at most four; 1 keeps all work on the calling thread.
void set_band_threads(unsigned threads);
// The number in use.
unsigned band_threads();

// Calls band(i) once for every i below count, on the calling thread and any helpers, and
// returns when all calls have returned. The bands must be independent of one another. Calls
// from several threads at once are served one after the other.
void run_bands(std::uint32_t count, const std::function<void(std::uint32_t)>& band);

}  // namespace stormrend_oathfall_pc
