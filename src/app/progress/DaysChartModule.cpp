// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/DaysChartModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace fretlark {

// The file is looked for first in the program's own folder, then in the folder
// FRETLARK_DAYS_CHART_FROM_PROGRAM names relative to it. cleanPath collapses any ".." in that
// second place.
QStringList daysChartPlaces()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = QStringLiteral(FRETLARK_DAYS_CHART_FILE);
    return { program.filePath(file),
        QDir::cleanPath(program.filePath(QStringLiteral(FRETLARK_DAYS_CHART_FROM_PROGRAM))
            + QLatin1Char('/') + file) };
}

DaysChartModule loadDaysChartModule(const QString& path)
{
    // An explicit path is the only place tried. Otherwise the places are tried in order, and the
    // first one that is a regular file wins.
    const QStringList places = path.isEmpty() ? daysChartPlaces() : QStringList { path };
    QString found;
    for (const QString& place : places)
        if (QFileInfo(place).isFile()) {
            found = place;
            break;
        }
    // The message names every place tried, so the learner sees where the module was expected.
    if (found.isEmpty())
        return { nullptr,
            QStringLiteral("its chart module is missing; it was looked for as %1.")
                .arg(places.join(QStringLiteral(" and "))) };

    // Never unloaded: QLibrary's destructor leaves the module in place.
    QLibrary module(found);
    if (!module.load())
        return { nullptr,
            QStringLiteral("its chart module could not be loaded: %1.").arg(module.errorString()) };
    auto make = reinterpret_cast<MakeDaysView>(module.resolve(kMakeDaysViewSymbol));
    // A file that loads but lacks the exported function is unloaded, and the message keeps
    // QLibrary's reason.
    if (!make) {
        const QString why = module.errorString();
        module.unload(); // nothing of it is used
        return { nullptr,
            QStringLiteral("%1 is not the chart module of this program: %2.")
                .arg(QDir::toNativeSeparators(found), why) };
    }
    // On success the error is empty, and make is the module's factory.
    return { make, {} };
}

} // namespace fretlark
