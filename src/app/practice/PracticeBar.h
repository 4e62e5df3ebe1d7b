// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/NoteName.h"
#include "practice/Verdict.h"

#include <QSize>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QProgressBar;
class QMainWindow;
class QToolButton;
class QStatusBar;

namespace fretlark {

// The practice bar under the window's designed client area: the question,
// the answer being typed with its help, the verdict, and the status line,
// with buttons that answer a name by pointer. The window grows by the bar's
// height while it is open and gets its size back when it closes, so that the
// designed controls keep their places and nothing covers them.
class PracticeBar : public QWidget {
    Q_OBJECT
public:
    // The meter's floor.
    static constexpr int kQuietestDb = -60;

    explicit PracticeBar(QMainWindow& window);

    void open();
    void close();
    bool isOpen() const { return open_; }

    // The shown question, and what screen readers say for it (its name).
    void setQuestion(const QString& shown, const QString& spoken);
    // Under the question: what has been typed, and how to answer.
    void setAnswerLine(const QString& typed, const QString& help);
    // Empty text clears it; the spoken words become the question's
    // description for screen readers.
    void setVerdict(const QString& text, const QString& spoken, std::optional<Outcome> outcome);
    void setStatus(const QString& text);
    // The letter, sharp and flat buttons; their room is kept while hidden, so
    // that the bar's height never changes.
    void setNameButtonsShown(bool shown);
    // The level meter and the note heard, shown while listening; they sit
    // in the question's row, so the bar keeps its height.
    void setListening(bool listening);
    void setHeard(float levelDb, const QString& note);

    QLabel* questionLabel() const { return question_; }
    QLabel* answerLabel() const { return answer_; }
    QLabel* verdictLabel() const { return verdict_; }
    QLabel* statusLabel() const { return status_; }
    // 'A' to 'G'.
    QToolButton* letterButton(char letter) const;
    QToolButton* sharpButton() const { return sharp_; }
    QToolButton* flatButton() const { return flat_; }
    QProgressBar* levelMeter() const { return level_; }
    QLabel* heardLabel() const { return heard_; }

signals:
    // A letter button, with the sharp or flat toggled before it.
    void nameClicked(fretlark::NoteName name);

private:
    void layOutNow();

    QStatusBar* holder_ = nullptr;
    QMainWindow& window_;
    QLabel* question_ = nullptr;
    QLabel* answer_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* nameButtons_ = nullptr;
    std::array<QToolButton*, 7> letters_ {};
    QToolButton* sharp_ = nullptr;
    QToolButton* flat_ = nullptr;
    QProgressBar* level_ = nullptr;
    QLabel* heard_ = nullptr;
    bool open_ = false;
    QSize sizeBeforeOpen_;
};

} // namespace fretlark
