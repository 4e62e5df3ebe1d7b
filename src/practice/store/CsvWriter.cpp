// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/store/CsvWriter.h"

#include <QIODevice>

namespace fretlark::store {

namespace {

// The buffer is flushed once it reaches 64 KiB at a record's end. The 1024 bytes reserved beyond
// that leave room for the record that crosses the mark.
constexpr qsizetype kBlockBytes = 64 * 1024;

bool needsQuotes(std::string_view text)
{
    // Only these four characters force quotes; leading or trailing spaces are written as they are.
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

} // namespace

CsvWriter::CsvWriter(QIODevice& out)
    : out_(out)
{
    buffer_.reserve(kBlockBytes + 1024);
}

// A comma goes before every field except a record's first. endRecord() resets recordStarted_ for
// the next record.
void CsvWriter::separate()
{
    if (recordStarted_)
        buffer_ += ',';
    recordStarted_ = true;
}

void CsvWriter::field(std::string_view utf8)
{
    separate();
    if (!needsQuotes(utf8)) {
        buffer_.append(utf8.data(), qsizetype(utf8.size()));
        return;
    }
    buffer_ += '"';
    // Each quote is doubled inside the surrounding quotes: say "hi" is written as "say ""hi""".
    for (char c : utf8) {
        if (c == '"')
            buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void CsvWriter::field(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    field(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void CsvWriter::field(std::int64_t number)
{
    separate();
    // Numbers never need quoting, so they are appended as plain decimal digits.
    buffer_ += QByteArray::number(qlonglong(number));
}

void CsvWriter::emptyField() { separate(); }

void CsvWriter::endRecord()
{
    buffer_ += "\r\n";
    recordStarted_ = false;
    // Blocks are written only at a record's end, so each write to the device holds whole records.
    if (buffer_.size() >= kBlockBytes)
        writeBlock();
}

void CsvWriter::writeBlock()
{
    // After the first failure, later blocks are dropped without writing, so error_ keeps the first
    // cause.
    if (!error_.isEmpty() || buffer_.isEmpty())
        return;
    if (out_.write(buffer_) != buffer_.size()) {
        error_ = out_.errorString();
        // A short write whose device gives no reason still counts as a failure.
        if (error_.isEmpty())
            error_ = QStringLiteral("only part of it was written");
    }
    // The buffer is cleared even after a failure, so it never grows past one block.
    buffer_.clear();
}

bool CsvWriter::finish()
{
    writeBlock();
    return error_.isEmpty();
}

} // namespace fretlark::store
