// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/RunningMedian.h"

namespace fretlark {

void RunningMedian::add(std::int64_t value)
{
    if (lower_.empty() || value <= lower_.top())
        lower_.push(value);
    else
        upper_.push(value);
    // The lower half holds the middle one of an odd count.
    if (lower_.size() > upper_.size() + 1) {
        upper_.push(lower_.top());
        lower_.pop();
    } else if (upper_.size() > lower_.size()) {
        lower_.push(upper_.top());
        upper_.pop();
    }
}

std::optional<std::int64_t> RunningMedian::median() const
{
    if (lower_.empty())
        return std::nullopt;
    if (lower_.size() > upper_.size())
        return lower_.top();
    return (lower_.top() + upper_.top()) / 2;
}

} // namespace fretlark
