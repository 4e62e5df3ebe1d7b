// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace fretlark {

// One key of the fretboard's key array. The index is the key's identity: its
// remainder modulo 100 is the pitch number, and the hundreds digit tells apart
// the places of one pitch on different strings.
struct FretKey {
    int index = -1;
    int string = 0; // 1 (thinnest) to kStringCount; 0 for the two special keys
    int fret = -1; // 0 (open) to 12; -1 for the two special keys
    std::string caption;
};

inline constexpr int kStringCount = 6;
inline constexpr int kFretCount = 13; // the open string and frets 1 to 12
// Every string at every fret, and the two special keys.
inline constexpr int kFretKeyCount = kStringCount * kFretCount + 2;
inline constexpr int kNoKey = -1;
// Key 0, one of the two special keys hidden under the window's frame: it holds
// the keyboard focus for the letters, and each hover strikes it.
inline constexpr int kFocusKey = 0;

// All 80 keys in ascending index order.
const std::array<FretKey, kFretKeyCount>& fretKeys();
// The key with that index, or nullptr when no key has it.
const FretKey* findFretKey(int index);
bool isKeyIndex(int index);

int pitchNumber(int index); // index modulo 100
// Which place of its pitch a key index names, by comparisons on the index
// alone: 0 below 100 (the lowest fret, where the index is the pitch number),
// 1 between 100 and 200, 2 above 200; kNoPlace for 100 and 200, which no key has.
int placeOfPitch(int index);
inline constexpr int kNoPlace = -1;
int midiNote(int index); // pitch number + 38; index 2 is E2 (40)
// The key of a string and fret, or kNoKey.
int keyIndexAt(int string, int fret);

} // namespace fretlark
