// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

#include <optional>

namespace fretlark {

// One key of the fretboard: a two-state push button that stays in when down.
// It reports pointer moves (no button held) and key presses with its index.
// The pointer entering it counts as a move onto it: coming back onto the very
// pixel it left from brings no move event of its own.
class FretKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    FretKeyButton(
        int index, const QColor& background, const QString& caption, QWidget* parent = nullptr);

    int index() const { return index_; }
    // The key's Value: 1 shown down, 0 shown up.
    int value() const { return isChecked() ? 1 : 0; }
    QColor background() const { return background_; }
    void setValue(int value) { setChecked(value != 0); }
    // A key that no one can see or reach with the pointer stays out of what
    // screen readers list (see FretboardAccessibility.h).
    bool isAccessibilityHidden() const { return accessibilityHidden_; }
    void setAccessibilityHidden(bool hidden) { accessibilityHidden_ = hidden; }

    QSize sizeHint() const override;

signals:
    void mouseMoved(int index);
    // Key codes are the toolkit's; the receiver maps them. A receiver that
    // accepts the press takes it: the button's own handling (Space) is skipped.
    void keyPressed(int index, QKeyEvent* event);
    void keyReleased(int index, QKeyEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int index_;
    QColor background_;
    // Where the pointer came in, until the next move; the move that usually
    // comes with an entry at the same place is the entry itself.
    std::optional<QPoint> enteredAt_;
    bool accessibilityHidden_ = false;
};

} // namespace fretlark
