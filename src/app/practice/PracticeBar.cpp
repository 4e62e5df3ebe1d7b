// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/PracticeBar.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fretlark {

namespace {

constexpr char kLetters[] = "ABCDEFG";

// One line of text that never widens the window: what does not fit ends in
// an ellipsis, and the whole text is the tooltip.
class LineLabel : public QLabel {
public:
    explicit LineLabel(const QString& name, QWidget* parent)
        : QLabel(parent)
    {
        setObjectName(name);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setTextFormat(Qt::PlainText);
    }

    void setLine(const QString& text)
    {
        full_ = text;
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, width());
        setText(shown);
        setToolTip(shown == full_ ? QString() : full_);
    }

    QString full_;
};

LineLabel* line(QLabel* label) { return static_cast<LineLabel*>(label); }

// The toolkit tells screen readers when a name or a description changes.
// The same words again are news as well (every By ear question reads alike),
// so they are told too.
void tell(QWidget* widget, QAccessible::Event change, bool same)
{
    if (!same)
        return;
    QAccessibleEvent event(widget, change);
    QAccessible::updateAccessibility(&event);
}

void setSpokenName(QWidget* widget, const QString& name)
{
    const bool same = widget->accessibleName() == name;
    widget->setAccessibleName(name);
    tell(widget, QAccessible::NameChanged, same);
}

void setSpokenDescription(QWidget* widget, const QString& description)
{
    const bool same = widget->accessibleDescription() == description;
    widget->setAccessibleDescription(description);
    tell(widget, QAccessible::DescriptionChanged, same && !description.isEmpty());
}

QToolButton* nameButton(const QString& caption, const QString& spoken, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(spoken);
    button->setToolTip(spoken);
    // The keyboard stays with the fret keys, where typed names are read.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PracticeBar::PracticeBar(QMainWindow& window)
    : window_(window)
{
    setObjectName(QStringLiteral("practiceBar"));
    question_ = new LineLabel(QStringLiteral("practiceQuestion"), this);
    QFont bold = question_->font();
    bold.setBold(true);
    question_->setFont(bold);
    answer_ = new LineLabel(QStringLiteral("practiceAnswer"), this);
    verdict_ = new LineLabel(QStringLiteral("practiceVerdict"), this);
    status_ = new LineLabel(QStringLiteral("practiceStatus"), this);

    nameButtons_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(nameButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        const QString letter(QChar::fromLatin1(kLetters[i]));
        letters_[i] = nameButton(letter, letter, nameButtons_);
        letters_[i]->setObjectName(QStringLiteral("practiceLetter") + letter);
        buttons->addWidget(letters_[i]);
        connect(letters_[i], &QToolButton::clicked, this, [this, i] {
            const Accidental sign = sharp_->isChecked() ? Accidental::Sharp
                : flat_->isChecked()                    ? Accidental::Flat
                                                        : Accidental::Natural;
            sharp_->setChecked(false);
            flat_->setChecked(false);
            emit nameClicked(NoteName { kLetters[i], sign });
        });
    }
    sharp_ = nameButton(QStringLiteral("\u266F"), QStringLiteral("Sharp"), nameButtons_);
    flat_ = nameButton(QStringLiteral("\u266D"), QStringLiteral("Flat"), nameButtons_);
    sharp_->setObjectName(QStringLiteral("practiceSharp"));
    flat_->setObjectName(QStringLiteral("practiceFlat"));
    for (QToolButton* sign : { sharp_, flat_ }) {
        sign->setCheckable(true);
        buttons->addWidget(sign);
        // At most one sign at a time, and neither is allowed.
        connect(sign, &QToolButton::toggled, this, [this, sign](bool on) {
            if (on)
                (sign == sharp_ ? flat_ : sharp_)->setChecked(false);
        });
    }
    QSizePolicy keepRoom = nameButtons_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    nameButtons_->setSizePolicy(keepRoom);

    // The meter reads dB below full scale, from kQuietestDb up to 0.
    level_ = new QProgressBar(this);
    level_->setObjectName(QStringLiteral("listenLevel"));
    level_->setRange(0, -kQuietestDb);
    level_->setTextVisible(false);
    level_->setMaximumWidth(level_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    level_->setAccessibleName(QStringLiteral("Level heard"));
    heard_ = new QLabel(this);
    heard_->setObjectName(QStringLiteral("listenHeard"));
    heard_->setMinimumWidth(
        heard_->fontMetrics().horizontalAdvance(QStringLiteral("F#5 +50 cents")));
    heard_->setAccessibleName(QStringLiteral("Note heard"));
    level_->hide();
    heard_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(question_, 1);
    top->addWidget(heard_);
    top->addWidget(level_);
    top->addWidget(nameButtons_);
    auto* rows = new QVBoxLayout(this);
    // The status bar draws its own frame at the right edge: keep clear of it.
    rows->setContentsMargins(0, 0, style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
    rows->addLayout(top);
    rows->addWidget(answer_);
    rows->addWidget(verdict_);
    rows->addWidget(status_);

    // The window's status bar is the one place below the central widget that
    // the window's own layout keeps; the bar goes in it once it has its lines,
    // which set the status bar's height.
    holder_ = new QStatusBar(&window);
    holder_->setObjectName(QStringLiteral("practiceBarHolder"));
    holder_->setSizeGripEnabled(false);
    holder_->addPermanentWidget(this, 1);
    window.setStatusBar(holder_);
    holder_->hide();
}

void PracticeBar::open()
{
    if (open_)
        return;
    open_ = true;
    sizeBeforeOpen_ = window_.size();
    holder_->show();
    // Fixed, so that no later text can take room from the designed area.
    const int height = holder_->sizeHint().height();
    holder_->setFixedHeight(height);
    window_.resize(sizeBeforeOpen_.width(), sizeBeforeOpen_.height() + height);
    layOutNow();
}

void PracticeBar::layOutNow()
{
    // The texts are cut to the labels' widths, which must be right before the
    // first question is written, not at the next pass of the event loop.
    for (QWidget* w : { static_cast<QWidget*>(&window_), static_cast<QWidget*>(holder_),
             static_cast<QWidget*>(this) }) {
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
}

void PracticeBar::close()
{
    if (!open_)
        return;
    open_ = false;
    holder_->hide();
    window_.resize(sizeBeforeOpen_);
    layOutNow();
}

void PracticeBar::setQuestion(const QString& shown, const QString& spoken)
{
    line(question_)->setLine(shown);
    setSpokenName(question_, spoken);
    setSpokenDescription(question_, QString());
}

void PracticeBar::setAnswerLine(const QString& typed, const QString& help)
{
    const QString gap = typed.isEmpty() || help.isEmpty() ? QString() : QStringLiteral("    ");
    line(answer_)->setLine(typed + gap + help);
}

void PracticeBar::setVerdict(
    const QString& text, const QString& spoken, std::optional<Outcome> outcome)
{
    line(verdict_)->setLine(text);
    QPalette palette = verdict_->palette();
    QColor colour = this->palette().color(QPalette::WindowText);
    if (outcome == Outcome::Right)
        colour = QColor(0, 128, 0);
    else if (outcome == Outcome::Wrong)
        colour = QColor(192, 0, 0);
    palette.setColor(QPalette::WindowText, colour);
    verdict_->setPalette(palette);
    setSpokenDescription(question_, spoken);
}

void PracticeBar::setStatus(const QString& text) { line(status_)->setLine(text); }

void PracticeBar::setNameButtonsShown(bool shown)
{
    nameButtons_->setVisible(shown);
    if (!shown) {
        sharp_->setChecked(false);
        flat_->setChecked(false);
    }
}

void PracticeBar::setListening(bool listening)
{
    level_->setVisible(listening);
    heard_->setVisible(listening);
    if (!listening)
        setHeard(kQuietestDb, {});
}

void PracticeBar::setHeard(float levelDb, const QString& note)
{
    const int level = int(std::clamp(levelDb, float(kQuietestDb), 0.0f) - kQuietestDb);
    level_->setValue(level);
    heard_->setText(note);
}

QToolButton* PracticeBar::letterButton(char letter) const
{
    const int i = letter - 'A';
    return i >= 0 && i < 7 ? letters_[i] : nullptr;
}

} // namespace fretlark
