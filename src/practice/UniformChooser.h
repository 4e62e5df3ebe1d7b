// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/QuestionChooser.h"

#include <random>

namespace fretlark {

// Every question but the last one asked is equally likely; the record is not
// used. The engine is given, so that a seed repeats a session.
class UniformChooser : public QuestionChooser {
public:
    explicit UniformChooser(std::mt19937 engine);

    std::size_t next(std::span<const Question> pool, std::optional<std::size_t> last) override;
    void answered(std::size_t, bool, std::int64_t) override { }

private:
    std::mt19937 engine_;
};

} // namespace fretlark
