// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/neck/GuitarMenu.h"

#include "app/neck/CustomTuningDialog.h"
#include "app/window/FretboardController.h"
#include "app/window/MainWindow.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace fretlark {

namespace {

// Gives the preset's name followed by its tuning text in parentheses; the name is read from its
// data and size as Latin-1, so it needs no terminating null.
QString presetText(const TuningPreset& preset)
{
    return QStringLiteral("%1 (%2)").arg(
        QString::fromLatin1(preset.name.data(), qsizetype(preset.name.size())),
        QString::fromStdString(preset.tuning.text()));
}

} // namespace

GuitarMenu::GuitarMenu(
    MainWindow& window, FretboardController& fretboard, QString settingsFile, AskTuning askTuning)
    : window_(window)
    , fretboard_(fretboard)
    , store_(std::move(settingsFile))
    , askTuning_(std::move(askTuning))
{
    // When no AskTuning is given, the dialog is shown modally over the window, and a cancel gives
    // nullopt.
    if (!askTuning_)
        askTuning_ = [this](const Tuning& current) -> std::optional<Tuning> {
            CustomTuningDialog dialog(current, &window_);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.tuning();
        };

    menu_ = window.menuBar()->addMenu(QStringLiteral("&Guitar"));
    menu_->setObjectName(QStringLiteral("mnuguitar"));
    // The preset actions and custom_ share one exclusive group, so checking one unchecks the rest.
    // Preset i is the group's action i, which showChoice relies on, and custom_ is added after
    // them.
    tunings_ = new QActionGroup(menu_);
    const auto presets = tuningPresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        QAction* item = menu_->addAction(presetText(presets[i]));
        item->setObjectName(QStringLiteral("mnutuning%1").arg(i));
        item->setCheckable(true);
        tunings_->addAction(item);
        // The tuning is captured by value, so each action keeps its own preset after the loop
        // ends.
        const Tuning tuning = presets[i].tuning;
        connect(item, &QAction::triggered, this, [this, tuning] { chooseTuning(tuning); });
    }
    custom_ = menu_->addAction(QStringLiteral("Custom tuning..."));
    custom_->setObjectName(QStringLiteral("mnutuningcustom"));
    custom_->setCheckable(true);
    tunings_->addAction(custom_);
    // The dialog starts from the kept tuning. Through the group, the trigger has already moved the
    // tick to custom_.
    connect(custom_, &QAction::triggered, this, [this] {
        if (const auto tuning = askTuning_(settings_.tuning))
            chooseTuning(*tuning);
        else
            showChoice(); // cancelled: the tick goes back where it was
    });
    menu_->addSeparator();
    leftHanded_ = menu_->addAction(QStringLiteral("&Left-handed"));
    leftHanded_->setObjectName(QStringLiteral("mnulefthanded"));
    leftHanded_->setCheckable(true);
    // toggled fires on programmatic setChecked as well, which is why showChoice blocks this
    // action's signals.
    connect(leftHanded_, &QAction::toggled, this, [this](bool on) { chooseLeftHanded(on); });

    // The settings are loaded only once every action exists, because apply reaches showChoice,
    // which uses tunings_, custom_ and leftHanded_. Nothing is emitted at start, since apply never
    // emits.
    settings_ = store_.load();
    apply();
}

// The tuning is applied and saved even when it is unchanged, for example when the same preset is
// picked again; only a real change emits tuningChanged.
void GuitarMenu::chooseTuning(const Tuning& tuning)
{
    const bool changed = tuning != settings_.tuning;
    settings_.tuning = tuning;
    apply();
    store_.save(settings_);
    if (changed)
        emit tuningChanged(tuning);
}

// A value equal to the kept one returns before anything is applied or saved.
void GuitarMenu::chooseLeftHanded(bool leftHanded)
{
    if (leftHanded == settings_.leftHanded)
        return;
    settings_.leftHanded = leftHanded;
    apply();
    store_.save(settings_);
}

void GuitarMenu::apply()
{
    // The standard right-handed neck is how the window is built: leave it be.
    if (!settings_.tuning.isStandard() || fretboard_.tuning() != settings_.tuning)
        fretboard_.setTuning(settings_.tuning);
    // The window is switched only when its hand differs from the kept one.
    if (settings_.leftHanded != window_.leftHanded())
        window_.setLeftHanded(settings_.leftHanded);
    showChoice();
}

void GuitarMenu::showChoice()
{
    // The loop has no break, so if two presets share a tuning the later one is ticked; when no
    // preset matches, custom_ stays chosen.
    const auto presets = tuningPresets();
    QAction* chosen = custom_;
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].tuning == settings_.tuning)
            chosen = tunings_->actions().at(qsizetype(i));
    chosen->setChecked(true);
    // For a custom tuning the item shows it, as in "Custom tuning (D2 A2 D3 G3 B3 E4)...".
    custom_->setText(chosen == custom_ ? QStringLiteral("Custom tuning (%1)...")
                                             .arg(QString::fromStdString(settings_.tuning.text()))
                                       : QStringLiteral("Custom tuning..."));
    // While the tick is set to match the settings, the blocker keeps toggled from calling
    // chooseLeftHanded; it releases when the scope ends.
    const QSignalBlocker quiet(leftHanded_);
    leftHanded_->setChecked(settings_.leftHanded);
}

} // namespace fretlark
