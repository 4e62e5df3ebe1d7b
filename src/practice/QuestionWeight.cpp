// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/QuestionWeight.h"

#include <algorithm>
#include <cmath>

namespace fretlark {

namespace {

constexpr double kNewest = 0.5; // the share of the newest answer in the running rates
constexpr double kFloor = 0.05;
constexpr double kMissWeight = 3.0;
constexpr double kStaleWeight = 2.0;
constexpr double kStaleHalfMs = 24.0 * 60 * 60 * 1000;
constexpr double kFastest = 0.5;
constexpr double kSlowest = 4.0;
constexpr int kSurest = 8; // right answers in a row beyond which a place is no surer

} // namespace

void QuestionRecord::fold(
    bool right, std::int64_t answerMs, std::int64_t atMs, std::optional<std::int64_t> medianMs)
{
    const double miss = right ? 0.0 : 1.0;
    missRate = answers == 0 ? miss : missRate + kNewest * (miss - missRate);
    ++answers;
    const bool slow
        = medianMs && static_cast<double>(answerMs) > kSureRatio * static_cast<double>(*medianMs);
    sureInARow = right && !slow ? sureInARow + 1 : 0;
    if (right) {
        // A time of 0 (or a bad one) is taken as 1 ms rather than as -inf.
        const double logMs = std::log(static_cast<double>(std::max<std::int64_t>(answerMs, 1)));
        logRightMs = logRightMs ? *logRightMs + kNewest * (logMs - *logRightMs) : logMs;
    }
    lastAskedMs = std::max(lastAskedMs, atMs);
}

double questionWeight(
    const QuestionRecord& record, std::optional<std::int64_t> medianMs, std::int64_t nowMs)
{
    if (record.answers == 0)
        return kFloor + kMissWeight + kSlowest * 1.0 * (1.0 + kStaleWeight);
    double slow = 1.0;
    if (record.logRightMs && medianMs && *medianMs > 0)
        slow = std::clamp(std::exp(*record.logRightMs - std::log(static_cast<double>(*medianMs))),
            kFastest, kSlowest);
    const double doubt = std::exp2(-std::min(record.sureInARow, kSurest));
    const double elapsed
        = static_cast<double>(std::max<std::int64_t>(nowMs - record.lastAskedMs, 0));
    const double stale = elapsed / (elapsed + kStaleHalfMs);
    return kFloor + kMissWeight * record.missRate + slow * doubt * (1.0 + kStaleWeight * stale);
}

} // namespace fretlark
