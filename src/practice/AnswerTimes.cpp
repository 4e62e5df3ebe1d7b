// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/AnswerTimes.h"

#include <algorithm>

namespace fretlark {

void AnswerTimes::add(std::int64_t milliseconds) { times_.push_back(milliseconds); }

// The copy is sorted and times_ keeps the answer order; e.g. 300, 100, 200, 400 sorts to 100 200
// 300 400, middle is 2, giving (200 + 300) / 2 = 250.
std::optional<std::int64_t> AnswerTimes::median() const
{
    if (times_.empty())
        return std::nullopt;
    std::vector<std::int64_t> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1)
        return sorted[middle];
    return (sorted[middle - 1] + sorted[middle]) / 2;
}

// With no answers there is nothing to report, as with median().
std::optional<std::int64_t> AnswerTimes::slowest() const
{
    if (times_.empty())
        return std::nullopt;
    return *std::max_element(times_.begin(), times_.end());
}

} // namespace fretlark
