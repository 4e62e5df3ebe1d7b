// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/UniformChooser.h"

namespace fretlark {

UniformChooser::UniformChooser(std::mt19937 engine)
    : engine_(engine)
{
}

std::size_t UniformChooser::next(std::span<const Question> pool, std::optional<std::size_t> last)
{
    const bool skipLast = last && *last < pool.size() && pool.size() > 1;
    const std::size_t choices = pool.size() - (skipLast ? 1 : 0);
    std::uniform_int_distribution<std::size_t> pick(0, choices - 1);
    std::size_t index = pick(engine_);
    // Drawn from the others, then shifted over the last one.
    if (skipLast && index >= *last)
        ++index;
    return index;
}

} // namespace fretlark
