// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/FontMapping.h"

#include <QFont>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace fretlark {

void installFontSubstitutions()
{
    // Each family gets the look-alike first and the fallback second, for when the look-alike is
    // not installed.
    const auto substitute = [](const char* family, const char* lookAlike, const char* fallback) {
        QFont::insertSubstitutions(QString::fromLatin1(family),
            QStringList() << QString::fromLatin1(lookAlike) << QString::fromLatin1(fallback));
    };
    substitute("MS Sans Serif", "Liberation Sans", "DejaVu Sans");
    substitute("Times New Roman", "Liberation Serif", "DejaVu Serif");
    substitute("Garamond", "EB Garamond", "Liberation Serif");
}

QFont toQFont(const DesignFont& design)
{
    QFont font(QString::fromLatin1(design.family));
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    // Italic is only ever turned on, never forced off.
    if (design.italic)
        font.setItalic(true);
    return font;
}

// Loads fontconfig's configuration through FcInit and does nothing else.
void readFontConfiguration() { FcInit(); }

} // namespace fretlark
