// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/KeyLayout.h"

#include <QLine>
#include <QMainWindow>
#include <QPixmap>
#include <QRect>

#include <array>
#include <map>
#include <vector>

class QLabel;
class QListWidget;
class QRadioButton;
class QAction;
class QMenu;
class QKeyEvent;

namespace fretlark {

class ClickableLabel;
class FretKeyButton;
class LineShape;
class PictureBox;
class Tuning;

// The main window "main": the guitar picture, the fret keys laid over its neck,
// the note, tab and stave displays, the instrument list and the menu. It holds
// no program logic: it reports events and lets the logic write its controls.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    FretKeyButton* key(int index) const;
    // Gives the keyboard to key(0), hidden under Frame1, so that the letters
    // reach the fret keys.
    void focusFretboard();
    const std::map<int, FretKeyButton*>& keys() const { return keys_; }

    ClickableLabel* noteLetter() const { return lblNoteLetter_; }
    QRadioButton* sharps() const { return option1_; }
    QRadioButton* flats() const { return option2_; }
    ClickableLabel* help() const { return lblHelp_; }
    QListWidget* soundList() const { return soundList_; }
    // The Output menu; its items are the MIDI output devices.
    QMenu* outputMenu() const { return outputMenu_; }
    // 1st string first.
    const std::array<QLabel*, kStringCount>& tabLabels() const { return tabLabels_; }
    QLabel* staveAccidental() const { return staveAccidental_; }
    QWidget* crotchetHead() const { return crotchetHead_; }
    LineShape* crotchetStem() const { return crotchetStem_; }
    QLabel* aboveStaveMask() const { return aboveStave_; }
    QLabel* belowStaveMask() const { return belowStave_; }
    PictureBox* stavePicture() const { return picture3_; }
    PictureBox* tabPicture() const { return picture1_; }
    // The ledger lines beyond the picture's, from the stave outwards; hidden
    // until a note wants them.
    const std::array<QLabel*, 2>& extraLedgersAbove() const { return extraAbove_; }
    const std::array<QLabel*, 2>& extraLedgersBelow() const { return extraBelow_; }

    // Captions and spoken names of the keys under a tuning, and the open
    // strings' names beside the nut, shown while the tuning is not standard.
    void setTuning(const Tuning& tuning);
    // 1st string first.
    const std::array<QLabel*, kStringCount>& openStringNames() const { return openNames_; }
    // The guitar mirrored for a left-handed player (NeckMirror), or back.
    void setLeftHanded(bool leftHanded);
    bool leftHanded() const { return leftHanded_; }

    // The client area's size in the window design.
    static QSize designClientSize();
    // Centred when it fits the screen; otherwise its title bar and menu stay on it.
    void centreOnScreen();

signals:
    void keyMouseMoved(int index);
    void keyPressed(int index, QKeyEvent* event);
    void keyReleased(int index, QKeyEvent* event);
    void aboutRequested();
    // The Quit menu item or any close request of the window.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildSurface();
    void buildPlayerFigure(QWidget* surface);
    void buildFretboard(QWidget* surface);
    void buildDisplays(QWidget* surface);
    void buildStave(QWidget* stave);

    // Remembers a part of the guitar where the right-handed design puts it.
    void addNeckPart(QWidget* part);

    std::map<int, FretKeyButton*> keys_;
    // What the mirror moves, with its right-handed geometry.
    std::vector<std::pair<QWidget*, QRect>> neckParts_;
    std::vector<std::pair<LineShape*, QLine>> neckLines_;
    std::vector<PictureBox*> neckPictures_;
    std::array<QLabel*, kStringCount> openNames_ {};
    bool leftHanded_ = false;
    ClickableLabel* lblNoteLetter_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    PictureBox* picture1_ = nullptr;
    PictureBox* picture2_ = nullptr;
    PictureBox* picture3_ = nullptr;
    std::array<QLabel*, kStringCount> tabLabels_ {};
    QLabel* staveAccidental_ = nullptr;
    QWidget* crotchetHead_ = nullptr;
    LineShape* crotchetStem_ = nullptr;
    QLabel* aboveStave_ = nullptr;
    QLabel* belowStave_ = nullptr;
    std::array<QLabel*, 2> extraAbove_ {};
    std::array<QLabel*, 2> extraBelow_ {};
    ClickableLabel* lblHelp_ = nullptr;
    QListWidget* soundList_ = nullptr;
    QMenu* outputMenu_ = nullptr;
};

} // namespace fretlark
