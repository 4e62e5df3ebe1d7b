// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeMenu.h"

#include "fretboard/Tuning.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace fretlark {

namespace {

// Builds the Practice menu on the menu bar and keeps its checked items in step with one
// PracticeSettings copy. The constructor adds the exercise items, Stop and Progress…, then the
// string, fret, spelling, length and question-choice items, then checks the items that match the
// settings and disables Stop. Each item that alters the scope, length or choice copies settings_,
// changes one field and hands the copy to change(), which stores it, re-checks every item and
// emits settingsChanged(). Exercise items instead record the exercise and find mode and emit
// exerciseChosen(). The item pointers are kept in fields so that reflect() and setTuning() can
// reach them later.
QString text(const std::string& s) { return QString::fromStdString(s); }

// Makes a checkable item with its own object name; whether it is checked is left to reflect(), not
// set here.
QAction* addCheckable(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    return action;
}

} // namespace

// The order of the add… calls is the order of the items in the menu.
PracticeMenu::PracticeMenu(QMenuBar& bar, const PracticeSettings& settings)
    : settings_(settings)
    , lengthChoices_(lengthChoices())
{
    menu_ = bar.addMenu(QStringLiteral("&Practice"));
    menu_->setObjectName(QStringLiteral("mnupractice"));
    addExercises();
    menu_->addSeparator();
    addScope();
    addLength();
    addChoice();
    // reflect() dereferences every item pointer the add… calls filled in, so it must come after
    // all of them.
    reflect();
    // No session is up while the menu is being built, so Stop (and its Esc shortcut) starts
    // disabled.
    setPractising(false);
}

void PracticeMenu::addExercises()
{
    struct Item {
        const char* caption;
        const char* name;
        Exercise exercise;
        FindMode findMode;
    };
    // Each row carries the exercise and find mode its item starts; Find the note appears twice,
    // once for each find mode, and the other exercises use OnString.
    static constexpr Item kItems[] = {
        { "&Name the note", "practiceNameTheNote", Exercise::NameTheNote, FindMode::OnString },
        { "&Find the note on a string", "practiceFindOnString", Exercise::FindTheNote,
            FindMode::OnString },
        { "Find the note in &every place", "practiceFindEveryPlace", Exercise::FindTheNote,
            FindMode::EveryPlace },
        { "Read the &stave", "practiceReadTheStave", Exercise::ReadTheStave, FindMode::OnString },
        { "Read the &tab", "practiceReadTheTab", Exercise::ReadTheTab, FindMode::OnString },
        { "By &ear", "practiceByEar", Exercise::ByEar, FindMode::OnString },
    };
    for (const Item& item : kItems) {
        QAction* action = menu_->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        // The row is captured by value, so each lambda keeps its own copy. The choice goes into
        // settings_ before the signal, so a receiver that reads settings() sees the new exercise;
        // settingsChanged() is not emitted for it.
        connect(action, &QAction::triggered, this, [this, item] {
            settings_.exercise = item.exercise;
            settings_.findMode = item.findMode;
            emit exerciseChosen(item.exercise, item.findMode);
        });
    }
    menu_->addSeparator();
    stop_ = menu_->addAction(QStringLiteral("&Stop practice"));
    stop_->setObjectName(QStringLiteral("practiceStop"));
    // A disabled action's shortcut does not fire, so Esc stops a session only while
    // setPractising(true) holds.
    stop_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(stop_, &QAction::triggered, this, &PracticeMenu::stopRequested);
    progress_ = menu_->addAction(QStringLiteral("&Progress…"));
    progress_->setObjectName(QStringLiteral("practiceProgress"));
    connect(progress_, &QAction::triggered, this, &PracticeMenu::progressRequested);
}

void PracticeMenu::addScope()
{
    QMenu* strings = menu_->addMenu(QStringLiteral("St&rings"));
    strings->setObjectName(QStringLiteral("mnupracticestrings"));
    // Strings are numbered from 1 while strings_ is indexed from 0, hence string - 1 here and in
    // the lambda.
    for (int string = 1; string <= kStringCount; ++string) {
        QAction* action = addCheckable(strings, text(stringChoiceText(string)),
            QStringLiteral("practiceString%1").arg(string));
        // Qt toggles a checkable item before emitting triggered, so checked is the item's new
        // state.
        connect(action, &QAction::triggered, this, [this, string](bool checked) {
            PracticeSettings next = settings_;
            next.scope.strings[string - 1] = checked;
            change(next);
        });
        strings_[string - 1] = action;
    }

    // lowest picks which end of the range a fret item sets; the other end is whatever
    // withLowestFret or withHighestFret return, and reflect() then checks the pair actually
    // stored.
    const auto addFrets = [this](const QString& caption, const QString& name,
                              std::array<QAction*, kFretCount>& actions, bool lowest) {
        QMenu* frets = menu_->addMenu(caption);
        frets->setObjectName(QStringLiteral("mnu") + name.toLower());
        // An action group is exclusive by default, so at most one fret in each submenu is checked;
        // the group is parented to its submenu.
        auto* group = new QActionGroup(frets);
        // Frets run from 0 to kFretCount - 1 and index actions directly; fret 0 of the lowest-fret
        // submenu is named practiceLowFret0.
        for (int fret = 0; fret < kFretCount; ++fret) {
            QAction* action
                = addCheckable(frets, text(fretChoiceText(fret)), name + QString::number(fret));
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, fret, lowest] {
                PracticeSettings next = settings_;
                next.scope
                    = lowest ? withLowestFret(next.scope, fret) : withHighestFret(next.scope, fret);
                change(next);
            });
            actions[fret] = action;
        }
    };
    addFrets(QStringLiteral("&Lowest fret"), QStringLiteral("practiceLowFret"), lowFrets_, true);
    addFrets(
        QStringLiteral("&Highest fret"), QStringLiteral("practiceHighFret"), highFrets_, false);

    naturals_ = addCheckable(
        menu_, QStringLiteral("&Naturals only"), QStringLiteral("practiceNaturalsOnly"));
    connect(naturals_, &QAction::triggered, this, [this](bool checked) {
        PracticeSettings next = settings_;
        next.scope.naturalsOnly = checked;
        change(next);
    });

    // Sharps and flats share an exclusive group; each lambda captures whether its own action is
    // the sharps one, so choosing flats stores sharps = false.
    auto* spelling = new QActionGroup(menu_);
    sharps_
        = addCheckable(menu_, QStringLiteral("Names in &sharps"), QStringLiteral("practiceSharps"));
    flats_
        = addCheckable(menu_, QStringLiteral("Names in &flats"), QStringLiteral("practiceFlats"));
    for (QAction* action : { sharps_, flats_ }) {
        spelling->addAction(action);
        connect(action, &QAction::triggered, this, [this, sharps = action == sharps_] {
            PracticeSettings next = settings_;
            next.scope.sharps = sharps;
            change(next);
        });
    }
}

void PracticeMenu::addLength()
{
    QMenu* lengths = menu_->addMenu(QStringLiteral("Sess&ion length"));
    lengths->setObjectName(QStringLiteral("mnupracticelength"));
    auto* group = new QActionGroup(lengths);
    // Item i stays tied to lengthChoices_[i]: its name carries i and its lambda reads the length
    // back by index, so lengthChoices_ must not change once the items are made.
    for (std::size_t i = 0; i < lengthChoices_.size(); ++i) {
        QAction* action = addCheckable(
            lengths, text(lengthChoices_[i].text), QStringLiteral("practiceLength%1").arg(i));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] {
            PracticeSettings next = settings_;
            next.length = lengthChoices_[i].length;
            change(next);
        });
        lengths_.push_back(action);
    }
}

void PracticeMenu::addChoice()
{
    QMenu* choices = menu_->addMenu(QStringLiteral("&Choose questions"));
    choices->setObjectName(QStringLiteral("mnupracticechoice"));
    auto* group = new QActionGroup(choices);
    adaptive_ = addCheckable(
        choices, QStringLiteral("Where I am &weak"), QStringLiteral("practiceChoiceAdaptive"));
    uniform_ = addCheckable(
        choices, QStringLiteral("At &random"), QStringLiteral("practiceChoiceUniform"));
    for (QAction* action : { adaptive_, uniform_ }) {
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, adaptive = action == adaptive_] {
            PracticeSettings next = settings_;
            next.choice = adaptive ? QuestionChoice::Adaptive : QuestionChoice::Uniform;
            change(next);
        });
    }
}

void PracticeMenu::setPractising(bool practising) { stop_->setEnabled(practising); }

void PracticeMenu::setProgressAvailable(bool available) { progress_->setEnabled(available); }

// Every scope, length and choice item comes through here; re-checking all items makes the menu
// show the settings as stored, not just the item clicked.
void PracticeMenu::change(const PracticeSettings& settings)
{
    settings_ = settings;
    reflect();
    emit settingsChanged();
}

// Sets every check from settings_ alone, so calling it again changes nothing. The spelling items
// are set as opposites, and a length item is checked only when sameLength() matches, so a stored
// length that no choice offers leaves none checked.
void PracticeMenu::reflect()
{
    const Scope& scope = settings_.scope;
    for (int string = 1; string <= kStringCount; ++string)
        strings_[string - 1]->setChecked(scope.hasString(string));
    for (int fret = 0; fret < kFretCount; ++fret) {
        lowFrets_[fret]->setChecked(fret == scope.lowFret);
        highFrets_[fret]->setChecked(fret == scope.highFret);
    }
    naturals_->setChecked(scope.naturalsOnly);
    sharps_->setChecked(scope.sharps);
    flats_->setChecked(!scope.sharps);
    for (std::size_t i = 0; i < lengths_.size(); ++i)
        lengths_[i]->setChecked(sameLength(lengthChoices_[i].length, settings_.length));
    adaptive_->setChecked(settings_.choice == QuestionChoice::Adaptive);
    uniform_->setChecked(settings_.choice == QuestionChoice::Uniform);
}

// Only the captions change; object names and checks stay as they are.
void PracticeMenu::setTuning(const Tuning& tuning)
{
    for (int string = 1; string <= kStringCount; ++string)
        strings_[std::size_t(string - 1)]->setText(text(stringChoiceText(string, tuning)));
}

} // namespace fretlark
