// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/practice/ScopeChoices.h"
#include "fretboard/KeyLayout.h"
#include "practice/PracticeSession.h"

#include <QObject>

#include <array>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace fretlark {

class Tuning;

// The Practice menu: the exercises, "Stop practice", and the scope, the
// session length and the choice of questions, which it shows checked and
// keeps in step as they are chosen. It starts nothing itself; it says what was chosen.
class PracticeMenu : public QObject {
    Q_OBJECT
public:
    // Added at the end of the menu bar.
    PracticeMenu(QMenuBar& bar, const PracticeSettings& settings);

    QMenu* menu() const { return menu_; }
    // The scope and length chosen; the exercise is the one of the last start.
    const PracticeSettings& settings() const { return settings_; }
    // "Stop practice" (Esc) works only while a session is up.
    void setPractising(bool practising);
    // The strings' items name their open notes under the neck's tuning.
    void setTuning(const Tuning& tuning);
    // "Progress…" works only where answers are kept.
    void setProgressAvailable(bool available);
    QAction* progressAction() const { return progress_; }

signals:
    void exerciseChosen(fretlark::Exercise exercise, fretlark::FindMode findMode);
    void stopRequested();
    void progressRequested();
    // The scope, the length or the choice of questions changed.
    void settingsChanged();

private:
    void addExercises();
    void addScope();
    void addLength();
    void addChoice();
    void change(const PracticeSettings& settings);
    void reflect();

    PracticeSettings settings_;
    QMenu* menu_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* progress_ = nullptr;
    std::array<QAction*, kStringCount> strings_ {};
    std::array<QAction*, kFretCount> lowFrets_ {};
    std::array<QAction*, kFretCount> highFrets_ {};
    QAction* naturals_ = nullptr;
    QAction* sharps_ = nullptr;
    QAction* flats_ = nullptr;
    std::vector<LengthChoice> lengthChoices_;
    std::vector<QAction*> lengths_;
    QAction* adaptive_ = nullptr;
    QAction* uniform_ = nullptr;
};

} // namespace fretlark
