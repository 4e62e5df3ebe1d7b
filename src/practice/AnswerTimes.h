// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace fretlark {

// The answer times of a session, in milliseconds, in the order answered.
class AnswerTimes {
public:
    void add(std::int64_t milliseconds);

    // The middle time; for an even count the mean of the two middle ones,
    // rounded down. Nothing before the first answer.
    std::optional<std::int64_t> median() const;
    std::optional<std::int64_t> slowest() const;

private:
    std::vector<std::int64_t> times_;
};

} // namespace fretlark
