// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The n-th answer the appender writes: every field follows from n, so that
// the test knows each one it finds, or misses.

#include "practice/AnswerRecord.h"

#include <string>

namespace fretlark::test {

inline AnswerRecord appendedAnswer(int n)
{
    const Place place { 1 + n % 6, n % 13 };
    AnswerRecord a;
    a.answeredAtMs = 1'700'000'000'000 + n;
    a.exercise = Exercise::NameTheNote;
    a.questionKey = "name s" + std::to_string(place.string) + "f" + std::to_string(place.fret);
    a.place = place;
    a.midiNote = place.midiNote();
    a.asked = "C";
    a.given = n % 3 ? "C" : "D";
    a.right = n % 3 != 0;
    a.answerMs = 500 + n;
    return a;
}

} // namespace fretlark::test
