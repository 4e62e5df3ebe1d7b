/*
 * Registers fallback families for three design font names. When a named family is not installed,
 * Qt tries the listed families in order.
 */
#include "app/FontMapping.h"

#include <QFont>

namespace fretlark {

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Garamond"), QStringList{QStringLiteral("EB Garamond"), QStringLiteral("Liberation Serif")});
}

} // namespace fretlark
