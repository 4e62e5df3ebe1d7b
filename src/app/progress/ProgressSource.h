// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace fretlark {

// Declared only: moc reads the windows' headers and stumbles on <compare>
// when it meets practice/Place.h before any standard header.
struct ProgressReport;

// What the Progress window reads and asks of the kept answers, so that it is
// shown and tested without the store behind it.
struct ProgressSource {
    // What the answers under the current tuning say.
    std::function<ProgressReport()> report;
    // Writes every kept answer to the file as CSV; an empty text when done,
    // else what went wrong, for the learner to read.
    std::function<std::string(const std::string& path)> exportCsv;
    // Forgets every kept answer; an empty text when done, else what went wrong.
    std::function<std::string()> forget;
};

} // namespace fretlark
