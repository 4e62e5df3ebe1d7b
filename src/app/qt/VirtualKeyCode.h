// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

namespace fretlark {

// The platform-neutral key code the keyboard rules speak in: the classic
// virtual-key numbering, where A to Z are 65 to 90 whatever the Shift or Caps
// Lock state, and the numeric keypad's digits are 96 to 105. Keys without a
// code here give 0.
int virtualKeyCode(const QKeyEvent& event);

} // namespace fretlark
