// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

class QIODevice;

namespace fretlark::store {

// Comma-separated values as RFC 4180 has them, in UTF-8: fields joined by
// commas, each record ended by CRLF, and a field that holds a comma, a quote,
// CR or LF quoted, with its quotes doubled. Written to the device in blocks.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice& out);

    void field(std::string_view utf8);
    void field(const QString& text);
    void field(std::int64_t number);
    // An empty field: a value that is not there.
    void emptyField();
    void endRecord();
    // Writes what is left; false, with error(), when the device refused any of it.
    bool finish();
    QString error() const { return error_; }

private:
    void separate();
    void writeBlock();

    QIODevice& out_;
    QByteArray buffer_;
    bool recordStarted_ = false;
    QString error_;
};

} // namespace fretlark::store
