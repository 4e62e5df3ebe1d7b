// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBoxSink.h"

#include <QString>

#include <memory>

class QMessageBox;

namespace fretlark {

// A modal box with one OK button and no icon.
class QtMessageBox : public MessageBoxSink {
public:
    void showMessage(std::string_view caption, std::string_view text) override;
};

// The box as it is shown, ready to run: caption, text, no icon, and a plain
// OK button, without the picture some styles put on dialog buttons.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& caption, const QString& text);

} // namespace fretlark
