// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/KeyLayout.h"

#include <algorithm>

namespace fretlark {

namespace {

// Pitch number 0 is MIDI note 38, so that key 2 (the open 6th string) is E2.
constexpr int kPitchToMidiNote = 38;

// Key index by string (row 0 = 1st string) and fret (column 0 = open).
// Where a pitch can be played in several places, the place at the lowest fret
// has the plain pitch number, the next one +100, the next +200.
constexpr int kKeyIndex[kStringCount][kFretCount] = {
    { 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38 },
    { 21, 22, 23, 24, 25, 126, 127, 128, 129, 130, 131, 132, 133 },
    { 17, 18, 19, 20, 121, 122, 123, 124, 125, 226, 227, 228, 229 },
    { 12, 13, 14, 15, 16, 117, 118, 119, 120, 221, 222, 223, 224 },
    { 7, 8, 9, 10, 11, 112, 113, 114, 115, 116, 217, 218, 219 },
    { 2, 3, 4, 5, 6, 107, 108, 109, 110, 111, 212, 213, 214 },
};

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
    key.caption = captionFor(key.index);
    return key;
}

std::array<FretKey, kFretKeyCount> buildKeys()
{
    std::array<FretKey, kFretKeyCount> keys;
    std::size_t n = 0;
    // The two special keys, captioned with their index, belong to no string.
    keys[n++] = { 0, 0, -1, "0" };
    keys[n++] = { 1, 0, -1, "1" };
    for (int string = 1; string <= kStringCount; ++string)
        for (int fret = 0; fret < kFretCount; ++fret)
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
    if (string < 1 || string > kStringCount || fret < 0 || fret >= kFretCount)
        return kNoKey;
    return kKeyIndex[string - 1][fret];
}

} // namespace fretlark
