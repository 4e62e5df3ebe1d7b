// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MakerInfo.h"

namespace fretlark {

QString makerName() { return QStringLiteral(FRETLARK_MAKER_NAME); }

QString makerUrl() { return QStringLiteral(FRETLARK_MAKER_URL); }

} // namespace fretlark
