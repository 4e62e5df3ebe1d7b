// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/practice/KeyMarks.h"

#include "app/window/MainWindow.h"
#include "fretboard/widgets/FretKeyButton.h"

#include <QPainter>
#include <QWidget>

namespace fretlark {

namespace {

// How far a ring reaches past its key, and how thick it is drawn.
constexpr int kRingMargin = 3;
constexpr qreal kRingWidth = 3.0;

// Each mark kind has its own ring colour; the value-initialised QColor after the switch is reached
// only by a value outside the three kinds.
QColor colourOf(KeyMark kind)
{
    switch (kind) {
    case KeyMark::Asked:
        return QColor(255, 128, 0);
    case KeyMark::Right:
        return QColor(0, 170, 0);
    case KeyMark::Wrong:
        return QColor(220, 0, 0);
    }
    return {};
}

// A ring is drawn only as an outline, so the key under it shows through its middle.
class RingWidget : public QWidget {
public:
    RingWidget(QWidget* parent, KeyMark kind)
        : QWidget(parent)
        , kind_(kind)
    {
        // Clicks and hovers pass through to the key below, and the ring never takes the keyboard
        // from the fret keys.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setKind(KeyMark kind)
    {
        kind_ = kind;
        // Repaints the same ring in the new colour rather than making a second widget.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colourOf(kind_), kRingWidth));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on the rectangle's edge, so it is moved in by half its width to stay
        // unclipped: with a width of 3 the outline runs 1.5 px in from each side.
        const qreal inset = kRingWidth / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
    }

private:
    KeyMark kind_;
};

} // namespace

KeyMarks::KeyMarks(MainWindow& window)
    : window_(window)
{
}

// The rings are children of the keys' parent rather than of this object, so they are deleted here.
KeyMarks::~KeyMarks() { clear(); }

void KeyMarks::mark(int keyIndex, KeyMark kind)
{
    const auto it = rings_.find(keyIndex);
    // The QPointer is null when the widget has already gone with its parent; a new ring then takes
    // its place.
    if (it != rings_.end() && it->second.widget) {
        it->second.kind = kind;
        // Every widget kept in rings_ is made as a RingWidget below, so the cast holds.
        static_cast<RingWidget*>(it->second.widget.data())->setKind(kind);
        return;
    }
    FretKeyButton* key = window_.key(keyIndex);
    // An index with no key marks nothing, and markOf stays empty for it.
    if (!key)
        return;
    auto* ring = new RingWidget(key->parentWidget(), kind);
    ring->setObjectName(QStringLiteral("mark(%1)").arg(keyIndex));
    // The key's parent is the ring's parent, so they share coordinates: a 40x30 key at (10,20)
    // gets a 46x36 ring at (7,17).
    ring->setGeometry(
        key->geometry().adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin));
    // Stacked above the key and any sibling made before it.
    ring->raise();
    ring->show();
    rings_[keyIndex] = { ring, kind };
}

void KeyMarks::clear()
{
    // A ring already deleted leaves a null QPointer, and deleting null does nothing.
    for (auto& [index, ring] : rings_)
        delete ring.widget.data();
    rings_.clear();
}

std::optional<KeyMark> KeyMarks::markOf(int keyIndex) const
{
    const auto it = rings_.find(keyIndex);
    if (it == rings_.end())
        return std::nullopt;
    return it->second.kind;
}

std::map<int, KeyMark> KeyMarks::marks() const
{
    std::map<int, KeyMark> out;
    // A copy of the kinds, ordered by key index.
    for (const auto& [index, ring] : rings_)
        out[index] = ring.kind;
    return out;
}

QWidget* KeyMarks::ring(int keyIndex) const
{
    const auto it = rings_.find(keyIndex);
    return it == rings_.end() ? nullptr : it->second.widget.data();
}

} // namespace fretlark
