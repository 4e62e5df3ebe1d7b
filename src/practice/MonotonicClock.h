// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace fretlark {

// Milliseconds on a clock that never runs backwards; only differences count.
// Given to a session, so that tests set the time.
using MonotonicClock = std::function<std::int64_t()>;

inline std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace fretlark
