// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include <map>
#include <optional>

class QWidget;

namespace fretlark {

class MainWindow;

enum class KeyMark {
    Asked, // the key a question is about
    Right, // a right answer, or where the right answer was
    Wrong, // the key chosen wrongly
};

// Coloured rings laid over fret keys. A hover sets every key's Value, so a
// mark must not be one: the rings are widgets of their own, stacked above the
// keys and letting the pointer through to them.
class KeyMarks {
public:
    explicit KeyMarks(MainWindow& window);
    ~KeyMarks();
    KeyMarks(const KeyMarks&) = delete;
    KeyMarks& operator=(const KeyMarks&) = delete;

    // A key holds one mark; marking it again changes it.
    void mark(int keyIndex, KeyMark kind);
    void clear();

    std::optional<KeyMark> markOf(int keyIndex) const;
    std::map<int, KeyMark> marks() const;
    // The ring over a key, or nullptr.
    QWidget* ring(int keyIndex) const;

private:
    struct Ring {
        QPointer<QWidget> widget;
        KeyMark kind;
    };

    MainWindow& window_;
    std::map<int, Ring> rings_;
};

} // namespace fretlark
