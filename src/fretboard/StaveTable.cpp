// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/StaveTable.h"

#include "fretboard/KeyLayout.h"

#include <array>

namespace fretlark {

namespace {

constexpr Spelling Both = Spelling::Both;
constexpr Spelling Sharps = Spelling::Sharps;
constexpr Spelling Flats = Spelling::Flats;
constexpr std::optional<int> keep = std::nullopt;

// Kept as data rather than computed: several values depart from any simple
// rule (the short stem of the plain C4, the masks of Ab3 and A3, the small
// offsets of the accidental), and the stave must show exactly these.
// A sharp sits on the place of the natural below it, a flat on the one above.
// Columns: pitch, MIDI note, spelling, letter, accidental, place, head Top,
// stem Y1, stem Y2, accidental Top, above-mask Top, below-mask Top.
// clang-format off
constexpr std::array<StaveRow, 52> kRows = {{
    {    2,   40, Both,   "E",    "",   "E3",  2950, 3120, 2420,    keep,   720,  3500},
    {    3,   41, Both,   "F",    "",   "F3",  2850, 3020, 2320,    keep,   720,  3500},
    {    4,   42, Sharps, "F#",   "#",  "F3",  2850, 3020, 2320,    2850,   720,  3500},
    {    4,   42, Flats,  "Gb",   "b",  "G3",  2730, 2900, 2200,    2720,   720,  3010},
    {    5,   43, Both,   "G",    "",   "G3",  2730, 2900, 2200,    keep,   720,  3010},
    {    6,   44, Sharps, "G#",   "#",  "G3",  2730, 2900, 2200,    2740,   720,  3010},
    {    6,   44, Flats,  "Ab",   "b",  "A3",  2610, 2780, 2080,    2615,   720,  2900},
    {    7,   45, Both,   "A",    "",   "A3",  2610, 2780, 2080,    2620,   720,  3010},
    {    8,   46, Sharps, "A#",   "#",  "A3",  2610, 2780, 2080,    2620,   720,  3010},
    {    8,   46, Flats,  "Bb",   "b",  "B3",  2500, 2670, 1970,    2490,   720,  2790},
    {    9,   47, Both,   "B",    "",   "B3",  2500, 2670, 1970,    2490,   720,  2790},
    {   10,   48, Both,   "C",    "",   "C4",  2380, 2550, 1950,    2390,   720,  2790},
    {   11,   49, Sharps, "C#",   "#",  "C4",  2380, 2550, 1850,    2390,   720,  2790},
    {   11,   49, Flats,  "Db",   "b",  "D4",  2280, 2450, 1750,    2270,   720,  2570},
    {   12,   50, Both,   "D",    "",   "D4",  2280, 2450, 1750,    2270,   720,  2570},
    {   13,   51, Sharps, "D#",   "#",  "D4",  2280, 2450, 1750,    2270,   720,  2570},
    {   13,   51, Flats,  "Eb",   "b",  "E4",  2170, 2340, 1640,    2150,   720,  2570},
    {   14,   52, Both,   "E",    "",   "E4",  2170, 2340, 1640,    keep,   720,  2570},
    {   15,   53, Both,   "F",    "",   "F4",  2050, 2230, 1530,    keep,   720,  2570},
    {   16,   54, Sharps, "F#",   "#",  "F4",  2050, 2230, 1530,    2050,   720,  2570},
    {   16,   54, Flats,  "Gb",   "b",  "G4",  1960, 2120, 1420,    1940,   720,  2570},
    {   17,   55, Both,   "G",    "",   "G4",  1960, 2120, 1420,    1940,   720,  2570},
    {   18,   56, Sharps, "G#",   "#",  "G4",  1960, 2120, 1420,    1960,   720,  2570},
    {   18,   56, Flats,  "Ab",   "b",  "A4",  1860, 2020, 1320,    1850,   720,  2570},
    {   19,   57, Both,   "A",    "",   "A4",  1860, 2020, 1320,    1850,   720,  2570},
    {   20,   58, Sharps, "A#",   "#",  "A4",  1860, 2020, 1320,    1850,   720,  2570},
    {   20,   58, Flats,  "Bb",   "b",  "B4",  1760, 1920, 2570,    1740,   720,  2570},
    {   21,   59, Both,   "B",    "",   "B4",  1760, 1920, 2570,    1740,   720,  2570},
    {   22,   60, Both,   "C",    "",   "C5",  1660, 1820, 2470,    1640,   720,  2570},
    {   23,   61, Sharps, "C#",   "#",  "C5",  1660, 1820, 2470,    1650,   720,  2570},
    {   23,   61, Flats,  "Db",   "b",  "D5",  1550, 1710, 2360,    1530,   720,  2570},
    {   24,   62, Both,   "D",    "",   "D5",  1550, 1710, 2360,    1530,   720,  2570},
    {   25,   63, Sharps, "D#",   "#",  "D5",  1550, 1710, 2360,    1560,   720,  2570},
    {   25,   63, Flats,  "Eb",   "b",  "E5",  1440, 1600, 2250,    1440,   720,  2570},
    {   26,   64, Both,   "E",    "",   "E5",  1440, 1600, 2250,    1440,   600,  2570},
    {   27,   65, Both,   "F",    "",   "F5",  1330, 1490, 2140,    1320,   610,  2570},
    {   28,   66, Sharps, "F#",   "#",  "F5",  1330, 1490, 2140,    1350,   610,  2570},
    {   28,   66, Flats,  "Gb",   "b",  "G5",  1230, 1390, 2040,    1210,   565,  2570},
    {   29,   67, Both,   "G",    "",   "G5",  1230, 1390, 2040,    1210,   565,  2570},
    {   30,   68, Sharps, "G#",   "#",  "G5",  1230, 1390, 2040,    1210,   565,  2570},
    {   30,   68, Flats,  "Ab",   "b",  "A5",  1120, 1280, 1930,    1100,   445,  2570},
    {   31,   69, Both,   "A",    "",   "A5",  1120, 1280, 1930,    1110,   445,  2570},
    {   32,   70, Sharps, "A#",   "#",  "A5",  1120, 1280, 1930,    1110,   445,  2570},
    {   32,   70, Flats,  "Bb",   "b",  "B5",  1010, 1170, 1820,     990,   340,  2570},
    {   33,   71, Both,   "B",    "",   "B5",  1010, 1170, 1820,     990,   340,  2570},
    {   34,   72, Both,   "C",    "",   "C6",   900, 1060, 1710,     880,   230,  2570},
    {   35,   73, Sharps, "C#",   "#",  "C6",   900, 1060, 1710,     880,   230,  2570},
    {   35,   73, Flats,  "Db",   "b",  "D6",   780,  940, 1590,     770,   120,  2570},
    {   36,   74, Both,   "D",    "",   "D6",   780,  940, 1590,     770,   120,  2570},
    {   37,   75, Sharps, "D#",   "#",  "D6",   780,  940, 1590,     770,   120,  2570},
    {   37,   75, Flats,  "Eb",   "b",  "E6",   670,  830, 1480,     660,     0,  2570},
    {   38,   76, Both,   "E",    "",   "E6",   670,  830, 1480,     660,     0,  2570},
}};
// clang-format on

} // namespace

std::span<const StaveRow> staveRows() { return kRows; }

const StaveRow* staveRow(int pitchNumber, bool sharps)
{
    const Spelling wanted = sharps ? Spelling::Sharps : Spelling::Flats;
    for (const StaveRow& row : kRows)
        if (row.pitch == pitchNumber && (row.mode == Spelling::Both || row.mode == wanted))
            return &row;
    return nullptr;
}

std::optional<std::string_view> helpTextFor(int index)
{
    if (placeOfPitch(index) != 0)
        return std::nullopt;
    switch (index) {
    case 7:
    case 19:
    case 31:
        return kAMinorHelpText;
    case 10:
    case 22:
    case 34:
        return kCMajorHelpText;
    default:
        return std::nullopt;
    }
}

} // namespace fretlark
