// SPDX-License-Identifier: GPL-3.0-or-later
// The export read back by a reader of RFC 4180 of the test's own: every
// answer, every field, with commas, quotes, line breaks and non-ASCII text
// intact, CRLF between records, and nothing half-written on failure.
#include "StoreRig.h"

#include <QBuffer>

#include <optional>

namespace fretlark::test {
namespace {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180, strictly: records end in CRLF (the last one may not); a field is
// either plain (no comma, quote, CR or LF) or quoted, with "" for a quote.
// Nothing for text that breaks the rules.
std::optional<Records> readCsv(const QByteArray& bytes)
{
    // A quote opens a quoted field only when atFieldStart is true; anywhere else it is refused as
    // an error.
    Records records;
    std::vector<std::string> record;
    std::string field;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    bool atFieldStart = true;
    while (i < n) {
        const char c = bytes[i];
        if (atFieldStart && c == '"') {
            ++i;
            // Inside quotes, a doubled quote stands for one quote and a single quote ends the
            // field. Commas, CR and LF are kept as text.
            for (;;) {
                if (i >= n)
                    return std::nullopt; // unterminated
                if (bytes[i] == '"') {
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
            atFieldStart = false;
            // After the closing quote only a comma, a CR or the end may follow. A CR is checked
            // for its LF on the next pass.
            if (i < n && bytes[i] != ',' && bytes[i] != '\r')
                return std::nullopt; // text after the closing quote
            // Skipping the rest of the loop leaves the following delimiter to the branches below.
            continue;
        }
        if (c == ',') {
            // std::exchange hands the field over and leaves it empty for the next one.
            record.push_back(std::exchange(field, {}));
            atFieldStart = true;
            ++i;
        } else if (c == '\r') {
            if (i + 1 >= n || bytes[i + 1] != '\n')
                return std::nullopt; // CR without LF
            record.push_back(std::exchange(field, {}));
            records.push_back(std::exchange(record, {}));
            atFieldStart = true;
            i += 2;
        } else if (c == '"' || c == '\n') {
            return std::nullopt; // a quote or a bare LF in a plain field
        } else {
            field += c;
            atFieldStart = false;
            ++i;
        }
    }
    // Input ending in CRLF leaves atFieldStart true and the record empty, so no empty record is
    // added. Input like "a," ends with an empty last field.
    if (!atFieldStart || !record.empty()) {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}

// The first input has a quoted field holding a comma, doubled quotes and a CRLF, then an empty
// last field. The others break a rule each: a bare LF, a quote inside a plain field, text after a
// closing quote, and a quote never closed.
TEST(CsvReader, ReadsTheRulesAndRefusesWhatBreaksThem)
{
    EXPECT_EQ(readCsv("a,b\r\n\"c,\"\"d\"\"\r\ne\",\r\n"),
        (Records { { "a", "b" }, { "c,\"d\"\r\ne", "" } }));
    EXPECT_EQ(readCsv("a\nb\r\n"), std::nullopt);
    EXPECT_EQ(readCsv("a\"b\r\n"), std::nullopt);
    EXPECT_EQ(readCsv("\"a\"b\r\n"), std::nullopt);
    EXPECT_EQ(readCsv("\"a\r\n"), std::nullopt);
}

using CsvExport = StoreRig;

// Fifteen columns: index 1 is answered_at_ms and index 14 is answer_ms, as the row checks below
// use them.
const std::vector<std::string> kHeader = { "answered_at", "answered_at_ms", "exercise", "find_mode",
    "tuning", "question_key", "string", "fret", "midi_note", "asked", "given", "given_string",
    "given_fret", "right", "answer_ms" };

TEST_F(CsvExport, EveryAnswerComesBackFieldForField)
{
    auto store = open();
    // Text that needs every rule: a comma, quotes, CRLF and LF, and F sharp
    // written with the sharp sign.
    AnswerRecord odd = nameAnswer({ 6, 2 }, "F\xE2\x99\xAF", "G, \"or\" A", false, 2400, 0);
    odd.tuning = "E2,A2 \"open\"\r\nD3\nG3 B3 E4";
    AnswerRecord stave = keyAnswer(
        Exercise::ReadTheStave, { 2, 1 }, { 5, 3 }, "C", "C", false, 3100, 1'765'663'500'123);
    AnswerRecord find = nameAnswer({ 3, 5 }, "C", "C", true, 1800, 1'765'663'500'124);
    find.exercise = Exercise::FindTheNote;
    find.findMode = FindMode::EveryPlace;
    find.questionKey = "find-all pc0";
    find.givenPlace = Place { 3, 5 };
    // The answers are written out of time order, so the export's oldest-first order (odd at 0
    // first) is not just insertion order.
    for (const AnswerRecord& a : { stave, odd, find })
        ASSERT_TRUE(store->record(a));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const AnswerStore::ExportResult result = store->exportCsv(buffer);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.answers, 3);
    const QByteArray bytes = buffer.data();
    // The last record ends in CRLF as well, not only the ones between.
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    const std::optional<Records> records = readCsv(bytes);
    ASSERT_TRUE(records.has_value()) << bytes.toStdString();
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0], kHeader);
    // Oldest first.
    EXPECT_EQ((*records)[1],
        (std::vector<std::string> { "1970-01-01T00:00:00.000Z", "0", "name", "string",
            "E2,A2 \"open\"\r\nD3\nG3 B3 E4", "name s6f2", "6", "2", "42", "F\xE2\x99\xAF",
            "G, \"or\" A", "", "", "0", "2400" }));
    EXPECT_EQ((*records)[2],
        (std::vector<std::string> { "2025-12-13T22:05:00.123Z", "1765663500123", "stave", "string",
            "E2 A2 D3 G3 B3 E4", "stave m60", "2", "1", "60", "C", "C", "5", "3", "0", "3100" }));
    EXPECT_EQ((*records)[3],
        (std::vector<std::string> { "2025-12-13T22:05:00.124Z", "1765663500124", "find", "every",
            "E2 A2 D3 G3 B3 E4", "find-all pc0", "3", "5", "60", "C", "C", "3", "5", "1",
            "1800" }));
}

TEST_F(CsvExport, FileHoldsEveryRowOrIsNotWrittenAtAll)
{
    auto store = open();
    // Each answer is answered at i, so row i + 1 must hold i in answered_at_ms and 900 + i in
    // answer_ms. The value i % 2 becomes right as a bool.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(store->record(nameAnswer({ 1 + i % 6, i % 13 }, "C", "C", i % 2, 900 + i, i)));

    const QString path = QString::fromStdString((dir / "answers.csv").string());
    const AnswerStore::ExportResult result = store->exportCsv(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.answers, 5000);
    const std::optional<Records> records = readCsv(bytesOf(path));
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 5001u);
    for (int i = 0; i < 5000; ++i) {
        const std::vector<std::string>& row = (*records)[std::size_t(i) + 1];
        ASSERT_EQ(row.size(), kHeader.size());
        EXPECT_EQ(row[1], std::to_string(i));
        EXPECT_EQ(row[14], std::to_string(900 + i));
    }

    // The folder does not exist, so the export fails with a message and must leave no file behind.
    const QString nowhere = QString::fromStdString((dir / "no-folder" / "answers.csv").string());
    const AnswerStore::ExportResult refused = store->exportCsv(nowhere);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A device that takes so many bytes and then refuses.
class FillingDevice : public QIODevice {
public:
    // The constructor opens the device itself, so the export can write to it at once.
    explicit FillingDevice(qint64 room)
        : room_(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write larger than the room left fails whole, writing nothing. Its error string is what the
    // export must pass on.
    qint64 writeData(const char*, qint64 length) override
    {
        if (length > room_) {
            setErrorString(QStringLiteral("no room left"));
            return -1;
        }
        room_ -= length;
        return length;
    }

private:
    qint64 room_;
};

TEST_F(CsvExport, DeviceThatFillsUpGivesItsError)
{
    auto store = open();
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(store->record(nameAnswer({ 1, 1 }, "F", "F", true, 900, i)));
    // 64 KiB of room against 3000 rows. The test expects this to run out.
    FillingDevice device(64 * 1024);
    const AnswerStore::ExportResult result = store->exportCsv(device);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "no room left");
    // The store itself is unharmed.
    EXPECT_TRUE(store->keeping());
    EXPECT_FALSE(store->takeNotice().has_value());
}

} // namespace
} // namespace fretlark::test
