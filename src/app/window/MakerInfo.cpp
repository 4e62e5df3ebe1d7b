// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MakerInfo.h"

#include "platform/ProgramIdentity.h"

namespace fretlark {

// Both strings are read as UTF-8 from the program identity constants on each call.
QString makerName() { return QString::fromUtf8(identity::kMakerName); }

QString makerUrl() { return QString::fromUtf8(identity::kMakerUrl); }

} // namespace fretlark
