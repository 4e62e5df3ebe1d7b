// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/StaveTable.h"

#include "fretboard/KeyLayout.h"
#include "fretboard/Tuning.h"

#include <array>

namespace fretlark {

namespace {

// Short aliases for the spellings, so each row of the table below stays on one line.
constexpr Spelling Both = Spelling::Both;
constexpr Spelling Sharps = Spelling::Sharps;
constexpr Spelling Flats = Spelling::Flats;
// An empty accidentalTop in a row: the accidental sign is not moved, so it keeps whatever place
// the last row that set one gave it.
constexpr std::optional<int> keep = std::nullopt;
// The pitch numbers the standard tuning's fret keys play: E2 to E5.
constexpr int kLowestKeyPitch = 2;
// Pitches above 38 have rows too, but only staveRowForNote reaches them, for tunings that raise a
// string.
constexpr int kHighestKeyPitch = 38;

// Kept as data rather than computed: several values depart from any simple
// rule (the short stem of the plain C4, the masks of Ab3 and A3, the small
// offsets of the accidental), and the stave must show exactly these.
// A sharp sits on the place of the natural below it, a flat on the one above.
// The rows outside E2 to E5 are for the other tunings: down to B1 (the 6th
// string tuned a fourth down) and up to A5 (the 1st string a fourth up, at
// the 12th fret); they need ledger lines beyond the picture's three a side.
// Columns: pitch, MIDI note, spelling, letter, accidental, place, head Top,
// stem Y1, stem Y2, accidental Top, above-mask Top, below-mask Top, extra
// ledger lines.
// clang-format off
constexpr std::array<StaveRow, 66> kRows = {{
    {   -3,   35, Both,   "B",    "",   "B2",  3293, 3463, 2763,    keep,   720,  3500, -2},
    {   -2,   36, Both,   "C",    "",   "C3",  3180, 3350, 2650,    keep,   720,  3500, -1},
    {   -1,   37, Sharps, "C#",   "#",  "C3",  3180, 3350, 2650,    3180,   720,  3500, -1},
    {   -1,   37, Flats,  "Db",   "b",  "D3",  3068, 3238, 2538,    3068,   720,  3500, -1},
    {    0,   38, Both,   "D",    "",   "D3",  3068, 3238, 2538,    keep,   720,  3500, -1},
    {    1,   39, Sharps, "D#",   "#",  "D3",  3068, 3238, 2538,    3068,   720,  3500, -1},
    {    1,   39, Flats,  "Eb",   "b",  "E3",  2950, 3120, 2420,    2950,   720,  3500,  0},
    {    2,   40, Both,   "E",    "",   "E3",  2950, 3120, 2420,    keep,   720,  3500,  0},
    {    3,   41, Both,   "F",    "",   "F3",  2850, 3020, 2320,    keep,   720,  3500,  0},
    {    4,   42, Sharps, "F#",   "#",  "F3",  2850, 3020, 2320,    2850,   720,  3500,  0},
    {    4,   42, Flats,  "Gb",   "b",  "G3",  2730, 2900, 2200,    2720,   720,  3010,  0},
    {    5,   43, Both,   "G",    "",   "G3",  2730, 2900, 2200,    keep,   720,  3010,  0},
    {    6,   44, Sharps, "G#",   "#",  "G3",  2730, 2900, 2200,    2740,   720,  3010,  0},
    {    6,   44, Flats,  "Ab",   "b",  "A3",  2610, 2780, 2080,    2615,   720,  2900,  0},
    {    7,   45, Both,   "A",    "",   "A3",  2610, 2780, 2080,    2620,   720,  3010,  0},
    {    8,   46, Sharps, "A#",   "#",  "A3",  2610, 2780, 2080,    2620,   720,  3010,  0},
    {    8,   46, Flats,  "Bb",   "b",  "B3",  2500, 2670, 1970,    2490,   720,  2790,  0},
    {    9,   47, Both,   "B",    "",   "B3",  2500, 2670, 1970,    2490,   720,  2790,  0},
    {   10,   48, Both,   "C",    "",   "C4",  2380, 2550, 1950,    2390,   720,  2790,  0},
    {   11,   49, Sharps, "C#",   "#",  "C4",  2380, 2550, 1850,    2390,   720,  2790,  0},
    {   11,   49, Flats,  "Db",   "b",  "D4",  2280, 2450, 1750,    2270,   720,  2570,  0},
    {   12,   50, Both,   "D",    "",   "D4",  2280, 2450, 1750,    2270,   720,  2570,  0},
    {   13,   51, Sharps, "D#",   "#",  "D4",  2280, 2450, 1750,    2270,   720,  2570,  0},
    {   13,   51, Flats,  "Eb",   "b",  "E4",  2170, 2340, 1640,    2150,   720,  2570,  0},
    {   14,   52, Both,   "E",    "",   "E4",  2170, 2340, 1640,    keep,   720,  2570,  0},
    {   15,   53, Both,   "F",    "",   "F4",  2050, 2230, 1530,    keep,   720,  2570,  0},
    {   16,   54, Sharps, "F#",   "#",  "F4",  2050, 2230, 1530,    2050,   720,  2570,  0},
    {   16,   54, Flats,  "Gb",   "b",  "G4",  1960, 2120, 1420,    1940,   720,  2570,  0},
    {   17,   55, Both,   "G",    "",   "G4",  1960, 2120, 1420,    1940,   720,  2570,  0},
    {   18,   56, Sharps, "G#",   "#",  "G4",  1960, 2120, 1420,    1960,   720,  2570,  0},
    {   18,   56, Flats,  "Ab",   "b",  "A4",  1860, 2020, 1320,    1850,   720,  2570,  0},
    {   19,   57, Both,   "A",    "",   "A4",  1860, 2020, 1320,    1850,   720,  2570,  0},
    {   20,   58, Sharps, "A#",   "#",  "A4",  1860, 2020, 1320,    1850,   720,  2570,  0},
    {   20,   58, Flats,  "Bb",   "b",  "B4",  1760, 1920, 2570,    1740,   720,  2570,  0},
    {   21,   59, Both,   "B",    "",   "B4",  1760, 1920, 2570,    1740,   720,  2570,  0},
    {   22,   60, Both,   "C",    "",   "C5",  1660, 1820, 2470,    1640,   720,  2570,  0},
    {   23,   61, Sharps, "C#",   "#",  "C5",  1660, 1820, 2470,    1650,   720,  2570,  0},
    {   23,   61, Flats,  "Db",   "b",  "D5",  1550, 1710, 2360,    1530,   720,  2570,  0},
    {   24,   62, Both,   "D",    "",   "D5",  1550, 1710, 2360,    1530,   720,  2570,  0},
    {   25,   63, Sharps, "D#",   "#",  "D5",  1550, 1710, 2360,    1560,   720,  2570,  0},
    {   25,   63, Flats,  "Eb",   "b",  "E5",  1440, 1600, 2250,    1440,   720,  2570,  0},
    {   26,   64, Both,   "E",    "",   "E5",  1440, 1600, 2250,    1440,   600,  2570,  0},
    {   27,   65, Both,   "F",    "",   "F5",  1330, 1490, 2140,    1320,   610,  2570,  0},
    {   28,   66, Sharps, "F#",   "#",  "F5",  1330, 1490, 2140,    1350,   610,  2570,  0},
    {   28,   66, Flats,  "Gb",   "b",  "G5",  1230, 1390, 2040,    1210,   565,  2570,  0},
    {   29,   67, Both,   "G",    "",   "G5",  1230, 1390, 2040,    1210,   565,  2570,  0},
    {   30,   68, Sharps, "G#",   "#",  "G5",  1230, 1390, 2040,    1210,   565,  2570,  0},
    {   30,   68, Flats,  "Ab",   "b",  "A5",  1120, 1280, 1930,    1100,   445,  2570,  0},
    {   31,   69, Both,   "A",    "",   "A5",  1120, 1280, 1930,    1110,   445,  2570,  0},
    {   32,   70, Sharps, "A#",   "#",  "A5",  1120, 1280, 1930,    1110,   445,  2570,  0},
    {   32,   70, Flats,  "Bb",   "b",  "B5",  1010, 1170, 1820,     990,   340,  2570,  0},
    {   33,   71, Both,   "B",    "",   "B5",  1010, 1170, 1820,     990,   340,  2570,  0},
    {   34,   72, Both,   "C",    "",   "C6",   900, 1060, 1710,     880,   230,  2570,  0},
    {   35,   73, Sharps, "C#",   "#",  "C6",   900, 1060, 1710,     880,   230,  2570,  0},
    {   35,   73, Flats,  "Db",   "b",  "D6",   780,  940, 1590,     770,   120,  2570,  0},
    {   36,   74, Both,   "D",    "",   "D6",   780,  940, 1590,     770,   120,  2570,  0},
    {   37,   75, Sharps, "D#",   "#",  "D6",   780,  940, 1590,     770,   120,  2570,  0},
    {   37,   75, Flats,  "Eb",   "b",  "E6",   670,  830, 1480,     660,     0,  2570,  0},
    {   38,   76, Both,   "E",    "",   "E6",   670,  830, 1480,     660,     0,  2570,  0},
    {   39,   77, Both,   "F",    "",   "F6",   555,  715, 1365,    keep,     0,  2570,  0},
    {   40,   78, Sharps, "F#",   "#",  "F6",   555,  715, 1365,     555,     0,  2570,  0},
    {   40,   78, Flats,  "Gb",   "b",  "G6",   443,  603, 1253,     443,     0,  2570,  1},
    {   41,   79, Both,   "G",    "",   "G6",   443,  603, 1253,    keep,     0,  2570,  1},
    {   42,   80, Sharps, "G#",   "#",  "G6",   443,  603, 1253,     443,     0,  2570,  1},
    {   42,   80, Flats,  "Ab",   "b",  "A6",   330,  490, 1140,     330,     0,  2570,  1},
    {   43,   81, Both,   "A",    "",   "A6",   330,  490, 1140,    keep,     0,  2570,  1},
}};
// clang-format on

} // namespace

// All 66 rows in table order, the same order staveRowForNote scans.
std::span<const StaveRow> staveRows() { return kRows; }

// Standard-tuning lookup: checks the pitch range, then turns the pitch number into a MIDI note and
// leaves the search to staveRowForNote.
const StaveRow* staveRow(int pitchNumber, bool sharps)
{
    // Rejects the hidden keys' pitches 0 and 1, and anything past the 1st string's 12th fret,
    // before any search.
    if (pitchNumber < kLowestKeyPitch || pitchNumber > kHighestKeyPitch)
        return nullptr;
    // The same offset of 38 as midiNote in KeyLayout: pitch 2 becomes 40 (E2), which matches the
    // single "E" row with spelling Both.
    return staveRowForNote(pitchNumber + 38, sharps);
}

// Looks a row up by the sounding note rather than the pitch number, so that tuned-down or tuned-up
// strings can reach the rows outside E2 to E5.
const StaveRow* staveRowForNote(int midiNote, bool sharps)
{
    // A sharps request never matches a Flats row, and a flats request never matches a Sharps row;
    // natural notes have a single Both row that answers either request.
    const Spelling wanted = sharps ? Spelling::Sharps : Spelling::Flats;
    // Linear scan with the first match winning. For MIDI 37, sharps=true skips nothing and returns
    // the "C#" row; sharps=false passes over that row and returns "Db".
    for (const StaveRow& row : kRows)
        if (row.midiNote == midiNote && (row.mode == Spelling::Both || row.mode == wanted))
            return &row;
    // Reached for any MIDI note that has no row in the table, for example 34 or 82.
    return nullptr;
}

// Standard-tuning lesson lookup by key index, with no tuning involved.
std::optional<std::string_view> helpTextFor(int index)
{
    // Keys 100 and up are a second or third place of a pitch, and placeOfPitch gives them 1 or 2,
    // so they leave the label's text as it is.
    if (placeOfPitch(index) != 0)
        return std::nullopt;
    // Below 100 the index is the pitch number, so these cases are pitch numbers.
    switch (index) {
    // 7, 19 and 31 are MIDI 45, 57 and 69, which are A2, A3 and A4; each gives 9 modulo 12.
    case 7:
    case 19:
    case 31:
        return kAMinorHelpText;
    // 10, 22 and 34 are MIDI 48, 60 and 72, which are C3, C4 and C5; each gives 0 modulo 12.
    case 10:
    case 22:
    case 34:
        return kCMajorHelpText;
    // Every other note, sharps and flats included, keeps the current help text.
    default:
        return std::nullopt;
    }
}

// Same rule as the index version, but the pitch comes from the tuning instead of from the index
// digits.
std::optional<std::string_view> helpTextFor(int index, const Tuning& tuning)
{
    // Only the key at the first place of its pitch under this tuning gives a lesson, so playing
    // the same note higher up the neck keeps the text.
    if (!isFirstPlace(index, tuning))
        return std::nullopt;
    // Pitch class of the sounding note. In standard tuning key 7 sounds 45, and 45 % 12 = 9, which
    // gives the same result as the index version.
    switch (keyMidiNote(index, tuning) % 12) {
    // 9 is the pitch class of A in MIDI numbering, where 69 is A4.
    case 9:
        return kAMinorHelpText;
    // 0 is the pitch class of C, where 60 is C4.
    case 0:
        return kCMajorHelpText;
    // Any other pitch class leaves the label as it is.
    default:
        return std::nullopt;
    }
}

} // namespace fretlark
