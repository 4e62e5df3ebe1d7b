#pragma once

#include "platform/MessageBoxSink.h"

namespace fretlark {

// A modal box with one OK button and no icon.
class QtMessageBox : public MessageBoxSink {
public:
    void showMessage(std::string_view caption, std::string_view text) override;
};

} // namespace fretlark
