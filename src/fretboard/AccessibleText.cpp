// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/AccessibleText.h"

#include "fretboard/KeyLayout.h"
#include "fretboard/TabLayout.h"
#include "fretboard/Tuning.h"

namespace fretlark {

namespace {

// For example, 0 gives "open" and 5 gives "fret 5".
std::string fretName(int fret) { return fret == 0 ? "open" : "fret " + std::to_string(fret); }

// Lines and spaces of the treble stave counted upwards in diatonic steps from
// C0, so that E4 (the bottom line) is 30 and F5 (the top line) is 38.
constexpr int kBottomLineStep = 30;
constexpr int kTopLineStep = 38;

// Expects a letter first and a one-digit octave last: "E4" is 2 + 28 = 30 and "A3" is 5 + 21 = 26.
int diatonicStep(std::string_view position)
{
    constexpr std::string_view kLetters = "CDEFGAB";
    return int(kLetters.find(position.front())) + 7 * (position.back() - '0');
}

// Count 0 adds nothing; count 1 gives ", 1 ledger line below the stave".
std::string ledgerLines(int count, const char* where)
{
    if (count == 0)
        return {};
    return ", " + std::to_string(count) + (count == 1 ? " ledger line " : " ledger lines ") + where
        + " the stave";
}

} // namespace

// Empty for a string outside 1 to kStringCount.
std::string stringName(int string)
{
    static constexpr const char* kOrdinals[] = { "1st", "2nd", "3rd", "4th", "5th", "6th" };
    if (string < 1 || string > kStringCount)
        return {};
    return std::string(kOrdinals[string - 1]) + " string";
}

std::string keyAccessibleName(int index) { return keyAccessibleName(index, Tuning()); }

// Empty for an unknown key, a hidden key on string 0, or a note with no stave row; when the sharp
// and flat rows differ, both are spoken, such as "G sharp or A flat".
std::string keyAccessibleName(int index, const Tuning& tuning)
{
    const FretKey* key = findFretKey(index);
    if (!key || key->string == 0)
        return {};
    const StaveRow* sharp = staveRowForNote(keyMidiNote(index, tuning), true);
    const StaveRow* flat = staveRowForNote(keyMidiNote(index, tuning), false);
    if (!sharp || !flat)
        return {};
    std::string note = spokenNoteName(sharp->letter);
    if (sharp->letter != flat->letter)
        note += " or " + spokenNoteName(flat->letter);
    return stringName(key->string) + ", " + fretName(key->fret) + ", " + note;
}

// Any second character other than '#' is read as a flat: "C#" gives "C sharp", "Bb" gives "B
// flat".
std::string spokenNoteName(std::string_view letter)
{
    if (letter.empty())
        return {};
    std::string spoken(1, letter.front());
    if (letter.size() > 1)
        spoken += letter[1] == '#' ? " sharp" : " flat";
    return spoken;
}

std::string tabAccessibleDescription(int index)
{
    const auto place = tabPosition(index);
    if (!place)
        return {};
    return stringName(place->string) + ", " + fretName(place->fret);
}

std::string staveAccessibleDescription(const StaveRow& row)
{
    const int step = diatonicStep(row.position);
    std::string text = "crotchet " + spokenNoteName(row.letter) + " " + row.position.back();
    // Every two steps beyond a stave line is one ledger line: "A3" (26) gives (30 - 26) / 2 = 2
    // below, while "D4" (29) gives 0 and adds nothing.
    if (step < kBottomLineStep)
        text += ledgerLines((kBottomLineStep - step) / 2, "below");
    else if (step > kTopLineStep)
        text += ledgerLines((step - kTopLineStep) / 2, "above");
    return text;
}

} // namespace fretlark
