// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/progress/ProgressSource.h"

#include <functional>
#include <string>

namespace fretlark {

class AnswerStore;

// The Progress window's source on the kept answers under the tuning of the
// moment (its text, Tuning::text()), asked at each report. The store
// is asked for each time it is needed, so that it opens when the window first
// wants it; null (nothing kept) gives an empty report, and an export or a
// forgetting that says so.
ProgressSource storeProgress(
    std::function<AnswerStore*()> store, std::function<std::string()> tuning);

} // namespace fretlark
