// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace fretlark {

// The median of a growing set of times, kept as it grows: the lower half in a
// max-heap, the upper half in a min-heap, so that adding is O(log n) and
// reading O(1). For an even count the mean of the two middle ones, rounded
// down, as AnswerTimes gives it.
class RunningMedian {
public:
    void add(std::int64_t value);
    std::optional<std::int64_t> median() const;
    std::size_t size() const { return lower_.size() + upper_.size(); }

private:
    std::priority_queue<std::int64_t> lower_;
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> upper_;
};

} // namespace fretlark
