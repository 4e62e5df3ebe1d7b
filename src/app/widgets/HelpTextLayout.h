// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QTextLayout;

namespace fretlark {

// Lays out the help label's text in lines of the given width, word-wrapped as
// a label is, with one rule of its own: a run of more than two blanks ends its
// line. Words are separated by one blank and sentences by two; a longer run was
// typed to fill the rest of the line, so that the next sentence starts on the
// following one whatever the width of a blank in the font at hand. Lines are
// positioned from (0, 0) down; the text itself is untouched.
void layOutHelpText(QTextLayout& layout, qreal width);

} // namespace fretlark
