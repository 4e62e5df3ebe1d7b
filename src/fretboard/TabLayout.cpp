#include "fretboard/TabLayout.h"

namespace fretlark {

namespace {

// A run of keys along one string: consecutive indices at consecutive frets.
// A string's keys change hundreds where a thinner string can play the same
// pitch at a lower fret, so each string is two or three runs.
struct TabRun {
    int string;
    int firstIndex;
    int lastIndex;
    int firstFret;
};

// clang-format off
constexpr TabRun kRuns[] = {
    {1,  26,  38,  0},
    {2,  21,  25,  0}, {2, 126, 133,  5},
    {3,  17,  20,  0}, {3, 121, 125,  4}, {3, 226, 229,  9},
    {4,  12,  16,  0}, {4, 117, 120,  5}, {4, 221, 224,  9},
    {5,   7,  11,  0}, {5, 112, 116,  5}, {5, 217, 219, 10},
    {6,   2,   6,  0}, {6, 107, 111,  5}, {6, 212, 214, 10},
};
// clang-format on

} // namespace

std::optional<TabPosition> tabPosition(int index)
{
    for (const TabRun& run : kRuns)
        if (index >= run.firstIndex && index <= run.lastIndex)
            return TabPosition { run.string, run.firstFret + index - run.firstIndex };
    return std::nullopt;
}

std::optional<std::array<std::string, kTabStringCount>> tabCaptions(int index)
{
    const auto position = tabPosition(index);
    if (!position)
        return std::nullopt;
    std::array<std::string, kTabStringCount> captions;
    captions[position->string - 1] = std::to_string(position->fret);
    return captions;
}

} // namespace fretlark
