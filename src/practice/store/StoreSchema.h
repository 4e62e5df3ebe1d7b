// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace fretlark::store {

// The answers file's layout, kept in PRAGMA user_version. Each version is
// reached from the one before by its step; a new file runs every step from 0.
//   1  one row per answer, every answer under the standard tuning
//   2  answers name their tuning; indexes for the chooser's history and the
//      progress report
inline constexpr int kSchemaVersion = 2;

// The statements that bring a file from version `to - 1` to `to`.
struct SchemaStep {
    int to;
    std::span<const std::string_view> statements;
};

// Every step, oldest first; the last one reaches kSchemaVersion.
std::span<const SchemaStep> schemaSteps();

} // namespace fretlark::store
