// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/neck/NeckSettingsStore.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace fretlark {

class FretboardController;
class MainWindow;

// The Guitar menu: the tuning (the presets, or one set string by string) and
// a left-handed neck. It applies the kept choice at start, applies each new
// one to the window and the fretboard, and keeps it.
class GuitarMenu : public QObject {
    Q_OBJECT
public:
    // Asks for a custom tuning, starting from the current one; nothing when
    // the learner cancels. Empty: the real dialog.
    using AskTuning = std::function<std::optional<Tuning>(const Tuning& current)>;

    GuitarMenu(MainWindow& window, FretboardController& fretboard, QString settingsFile,
        AskTuning askTuning = {});

    QMenu* menu() const { return menu_; }
    const NeckSettings& settings() const { return settings_; }
    void chooseTuning(const Tuning& tuning);
    void chooseLeftHanded(bool leftHanded);

signals:
    // The tuning changed (not at start): the practice and the tuner follow it.
    void tuningChanged(const Tuning& tuning);

private:
    void apply();
    void showChoice();

    MainWindow& window_;
    FretboardController& fretboard_;
    NeckSettingsStore store_;
    AskTuning askTuning_;
    NeckSettings settings_;
    QMenu* menu_ = nullptr;
    QActionGroup* tunings_ = nullptr;
    QAction* custom_ = nullptr;
    QAction* leftHanded_ = nullptr;
};

} // namespace fretlark
