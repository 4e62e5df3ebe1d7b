// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Exercise.h"

namespace fretlark {

AnswerKind answerKind(Exercise exercise)
{
    // Only these two are answered by typing a name; FindTheNote, ReadTheStave and ByEar are all
    // answered by clicking a key.
    return exercise == Exercise::NameTheNote || exercise == Exercise::ReadTheTab ? AnswerKind::Name
                                                                                 : AnswerKind::Key;
}

std::string_view exerciseTitle(Exercise exercise)
{
    switch (exercise) {
    case Exercise::NameTheNote:
        return "Name the note";
    case Exercise::FindTheNote:
        return "Find the note";
    case Exercise::ReadTheStave:
        return "Read the stave";
    case Exercise::ReadTheTab:
        return "Read the tab";
    case Exercise::ByEar:
        return "By ear";
    }
    // A value outside the enumerators gets an empty title.
    return {};
}

} // namespace fretlark
