// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/ClickableLabel.h"

namespace fretlark {

// The help label "lblHelp": plain text, word-wrapped at the label's width, a
// long run of blanks ending its line (see HelpTextLayout.h). Its text reads as
// it was set.
class HelpLabel : public ClickableLabel {
    Q_OBJECT
public:
    explicit HelpLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace fretlark
