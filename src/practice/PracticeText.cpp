// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/PracticeText.h"

#include "fretboard/AccessibleText.h"

namespace fretlark {

namespace {

// Numbers ending in 11, 12 or 13 take "th" even though their last digit would call for "st", "nd"
// or "rd". So 12 gives "12th", 22 gives "22nd", and 113 gives "113th".
std::string ordinal(int n)
{
    const int lastTwo = n % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

} // namespace

// Fret 0 is the open string and gets no ordinal. For example, string 3 at fret 0 reads "open "
// plus the string's name, while fret 5 reads the name plus ", 5th fret".
std::string placeWords(Place place)
{
    if (place.fret == 0)
        return "open " + stringName(place.string);
    return stringName(place.string) + ", " + ordinal(place.fret) + " fret";
}

// Each place gets a leading "the" and places are joined in the given order. An empty span gives an
// empty string, and a single place has no joiner.
std::string placeList(std::span<const Place> places, bool every)
{
    std::string list;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0)
            list += every ? " and " : " or ";
        list += "the " + placeWords(places[i]);
    }
    return list;
}

std::string questionSpoken(const Question& question)
{
    switch (question.exercise) {
    case Exercise::NameTheNote:
        return "Name the note on the " + placeWords(question.place);
    case Exercise::FindTheNote:
        // Every-place questions name no string. The on-string form names question.string.
        if (question.findMode == FindMode::EveryPlace)
            return "Find every " + question.name.spoken();
        return "Find " + question.name.spoken() + " on the " + stringName(question.string);
    case Exercise::ReadTheStave:
        // The stave asks for an exact pitch, so the words include its octave.
        return "Find the note on the stave: " + pitchSpoken(question.midiNote(), question.sharps);
    case Exercise::ReadTheTab:
        return "Name the note on the tab: " + placeWords(question.place);
    case Exercise::ByEar:
        // Nothing about the note is said, since it is only heard.
        return "Find the note you hear";
    }
    return {};
}

// The order of the tests matters. Stave and by-ear questions take the pitch with its octave, and
// the remaining non-Find exercises take name and place. Only FindTheNote reaches the last two
// branches.
std::string questionLabel(const Question& question)
{
    if (question.asksExactPitch())
        return pitchText(question.midiNote(), question.sharps);
    if (question.exercise != Exercise::FindTheNote)
        return question.name.text() + " at " + placeWords(question.place);
    if (question.asksEveryPlace())
        return "every " + question.name.text();
    return question.name.text() + " on the " + stringName(question.string);
}

} // namespace fretlark
