#include "fretboard/KeyLayout.h"

#include <algorithm>

namespace fretlark {

namespace {

// Pitch number 0 is MIDI note 38, so that key 2 (the open 6th string) is E2.
constexpr int kPitchToMidiNote = 38;

constexpr int kStrings = 6;
constexpr int kFrets = 13; // open string and frets 1 to 12

// Key index by string (row 0 = 1st string) and fret (column 0 = open).
// Where a pitch can be played in several places, the place at the lowest fret
// has the plain pitch number, the next one +100, the next +200.
constexpr int kKeyIndex[kStrings][kFrets] = {
    { 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38 },
    { 21, 22, 23, 24, 25, 126, 127, 128, 129, 130, 131, 132, 133 },
    { 17, 18, 19, 20, 121, 122, 123, 124, 125, 226, 227, 228, 229 },
    { 12, 13, 14, 15, 16, 117, 118, 119, 120, 221, 222, 223, 224 },
    { 7, 8, 9, 10, 11, 112, 113, 114, 115, 116, 217, 218, 219 },
    { 2, 3, 4, 5, 6, 107, 108, 109, 110, 111, 212, 213, 214 },
};

// Left edge of the keys by fret, top edge by string, in twips.
constexpr int kFretLeft[kFrets]
    = { 2640, 3400, 4200, 4846, 5456, 6120, 6600, 7080, 7560, 8040, 8400, 8760, 9120 };
constexpr int kStringTop[kStrings] = { 4501, 4774, 5040, 5327, 5594, 5880 };

constexpr int kKeyHeight = 222;
constexpr int kWideKey = 375;
constexpr int kNarrowKey = 370;

constexpr Colour kOpenStringColour = Colour::rgb(128, 128, 128);
constexpr Colour kBassStringColour = Colour::rgb(0, 0, 255); // 4th to 6th strings
constexpr Colour kTrebleStringColour = Colour::rgb(128, 128, 255); // 1st to 3rd strings

int keyWidth(int string, int fret)
{
    if (fret == 4 || (fret >= 5 && string <= 3))
        return kNarrowKey;
    return kWideKey;
}

std::string captionFor(int index)
{
    // Natural notes show their letter; the five others a "+", which says
    // neither sharp nor flat.
    static const char* const kByNote[12]
        = { "C", "+", "D", "+", "E", "F", "+", "G", "+", "A", "+", "B" };
    return kByNote[midiNote(index) % 12];
}

FretKey fretKeyAt(int string, int fret)
{
    FretKey key;
    key.index = kKeyIndex[string - 1][fret];
    key.string = string;
    key.fret = fret;
    key.rect = { kFretLeft[fret], kStringTop[string - 1], keyWidth(string, fret), kKeyHeight };
    // Three keys stand slightly off the grid in the window design.
    if (key.index == 26)
        key.rect.top = 4502;
    else if (key.index == 25)
        key.rect.top = 4800;
    else if (key.index == 29)
        key.rect.left = 4854;
    key.background = fret == 0 ? kOpenStringColour
        : string >= 4          ? kBassStringColour
                               : kTrebleStringColour;
    key.caption = captionFor(key.index);
    return key;
}

std::array<FretKey, kFretKeyCount> buildKeys()
{
    std::array<FretKey, kFretKeyCount> keys;
    std::size_t n = 0;
    // The two special keys lie at the bottom-left corner, hidden by a frame.
    keys[n++]
        = { 0, 0, -1, { 0, 8040, 370, 222 }, Colour::named(SystemColour::ActiveTitleBar), "0" };
    keys[n++] = { 1, 0, -1, { 360, 8040, 370, 222 }, Colour::rgb(128, 128, 255), "1" };
    for (int string = 1; string <= kStrings; ++string)
        for (int fret = 0; fret < kFrets; ++fret)
            keys[n++] = fretKeyAt(string, fret);
    std::sort(keys.begin(), keys.end(),
        [](const FretKey& a, const FretKey& b) { return a.index < b.index; });
    return keys;
}

} // namespace

const std::array<FretKey, kFretKeyCount>& fretKeys()
{
    static const auto keys = buildKeys();
    return keys;
}

const FretKey* findFretKey(int index)
{
    const auto& keys = fretKeys();
    const auto it = std::lower_bound(keys.begin(), keys.end(), index,
        [](const FretKey& key, int value) { return key.index < value; });
    return it != keys.end() && it->index == index ? &*it : nullptr;
}

bool isKeyIndex(int index) { return findFretKey(index) != nullptr; }

int pitchNumber(int index) { return index % 100; }

int placeOfPitch(int index)
{
    if (index < 100)
        return 0;
    if (index == 100 || index == 200)
        return kNoPlace;
    return index < 200 ? 1 : 2;
}

int midiNote(int index) { return pitchNumber(index) + kPitchToMidiNote; }

int keyIndexAt(int string, int fret)
{
    if (string < 1 || string > kStrings || fret < 0 || fret >= kFrets)
        return kNoKey;
    return kKeyIndex[string - 1][fret];
}

} // namespace fretlark
