// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/design/Twips.h"

#include <array>

namespace fretlark {

// Where the stave picture has its lines and where the note controls sit on it,
// in twips from the picture's top-left corner. The note table's Top values are
// made to put the head's centre on these lines.
namespace stave {

inline constexpr int kLineThickness = 2 * kTwipsPerPixel;

// Top edges of the lines, from the top of the picture down.
inline constexpr std::array<int, 3> kLedgerLinesAbove = { 840, 1065, 1290 };
inline constexpr std::array<int, 5> kStaveLines = { 1515, 1725, 1935, 2130, 2340 };
inline constexpr std::array<int, 3> kLedgerLinesBelow = { 2565, 2790, 3015 };
// Drawn over the picture only for the notes of the other tunings that need
// them (StaveRow::extraLedgers), from the stave outwards: G6 and B6 above, D3
// and B2 below as written.
inline constexpr std::array<int, 2> kExtraLedgerLinesAbove = { 615, 390 };
inline constexpr std::array<int, 2> kExtraLedgerLinesBelow = { 3240, 3465 };
inline constexpr int kLedgerLeft = 1800;
inline constexpr int kLedgerRight = 2100;

// The note head: a filled circle in a box of this size; its centre lies
// kHeadCentreOffset below the table's head Top.
inline constexpr int kHeadLeft = 1850;
inline constexpr int kHeadWidth = 195;
inline constexpr int kHeadHeight = 375;
inline constexpr int kHeadCentreOffset = 187;

inline constexpr int kStemX = 2020;
inline constexpr int kStemWidthPixels = 2;

inline constexpr int kAccidentalLeft = 1650;
inline constexpr int kAccidentalWidth = 255;
inline constexpr int kAccidentalHeight = 375;

// Opaque boxes in the window colour that hide the ledger lines a note does not need.
inline constexpr int kAboveMaskLeft = 1800;
inline constexpr int kAboveMaskWidth = 495;
inline constexpr int kAboveMaskHeight = 750;
inline constexpr int kBelowMaskLeft = 1440;
inline constexpr int kBelowMaskWidth = 975;
inline constexpr int kBelowMaskHeight = 855;

} // namespace stave

} // namespace fretlark
