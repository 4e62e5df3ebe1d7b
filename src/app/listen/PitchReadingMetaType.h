// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A reading carried by a queued signal, from the capture thread or the
// listener to the tuner: one declaration for every header that signals one.

#include "listen/HeardNote.h"

#include <QMetaType>

Q_DECLARE_METATYPE(fretlark::PitchReading)
