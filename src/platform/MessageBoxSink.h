// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ProgramIdentity.h"

#include <string_view>

namespace fretlark {

// Shows a modal message box with one OK button and no icon, and returns when
// the user has dismissed it.
class MessageBoxSink {
public:
    virtual ~MessageBoxSink() = default;
    virtual void showMessage(std::string_view caption, std::string_view text) = 0;
};

// The caption of every box the program shows.
inline constexpr std::string_view kProgramTitle = identity::kProgramName;

} // namespace fretlark
