// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace fretlark {

// The maker named in the about window, set where the program is built.
QString makerName();
QString makerUrl();

} // namespace fretlark
