// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress/ProgressText.h"

#include "fretboard/KeyLayout.h"
#include "practice/PracticeText.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace fretlark {

namespace {

// Picks the singular only for exactly 1, so 0 and negatives take the plural: counted(0, "answer",
// "answers") gives "0 answers".
std::string counted(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "E2", "F#3", "Bb1" as a MIDI note; nothing for anything else.
std::optional<int> pitchOfName(std::string_view name)
{
    static constexpr std::array<int, 7> kLetterClass = { 9, 11, 0, 2, 4, 5, 7 }; // A to G
    // At least a letter and one more character; the letter range keeps the table index below
    // seven.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int pitch = kLetterClass[std::size_t(name[0] - 'A')];
    std::size_t i = 1;
    // At most one accidental moves the pitch a semitone; a flat on C goes below the table's lowest
    // entry, so "Cb4" gives 59, the same number as "B3".
    if (name[i] == '#' || name[i] == 'b') {
        pitch += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one octave digit must end the name, so "E10" and "E2x" give nothing.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return std::nullopt;
    // Octave 0 starts at 12: "E2" is (2 + 1) * 12 + 4 = 40.
    return (name[i] - '0' + 1) * 12 + pitch;
}

// Accepts exactly kStringCount readable names separated by whitespace; one bad word, too many or
// too few gives nothing.
std::optional<std::array<int, kStringCount>> openStrings(std::string_view tuning)
{
    std::array<int, kStringCount> notes {};
    std::istringstream words { std::string(tuning) };
    std::string word;
    std::size_t count = 0;
    while (words >> word) {
        const auto pitch = pitchOfName(word);
        // Checked before storing, so a surplus word returns instead of writing past the array.
        if (!pitch || count == notes.size())
            return std::nullopt;
        notes[count++] = *pitch;
    }
    if (count != notes.size())
        return std::nullopt;
    return notes;
}

} // namespace

std::string secondsText(std::int64_t milliseconds)
{
    // Negative times show as zero; adding 50 before dividing rounds to the nearest tenth: 1749 ms
    // gives 17 tenths, "1.7 s", and 1750 gives 18, "1.8 s".
    const std::int64_t tenths = (std::max<std::int64_t>(0, milliseconds) + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

std::string percentText(int right, int attempts)
{
    if (attempts <= 0)
        return "–";
    // Rounds half up in integers: 2 right of 3 gives (400 + 3) / 6 = 67, and 1 of 8 gives (200 +
    // 8) / 16 = 13.
    return std::to_string((right * 200 + attempts) / (attempts * 2)) + " %";
}

std::string agoText(std::int64_t thenMs, std::int64_t nowMs)
{
    // Division truncates, so 90 minutes reads "1 hour ago"; a then-time ahead of the clock gives
    // zero or less and reads "just now".
    const std::int64_t minutes = (nowMs - thenMs) / 60'000;
    if (minutes < 1)
        return "just now";
    if (minutes < 60)
        return counted(minutes, "minute", "minutes") + " ago";
    if (minutes < 24 * 60)
        return counted(minutes / 60, "hour", "hours") + " ago";
    return counted(minutes / (24 * 60), "day", "days") + " ago";
}

int placeMidiNote(Place place, std::string_view tuning)
{
    const auto strings = openStrings(tuning);
    // An unreadable tuning or a string number outside 1 to kStringCount falls back to the place's
    // own pitch.
    if (!strings || place.string < 1 || place.string > kStringCount)
        return place.midiNote();
    // The tuning lists the 6th string first.
    return (*strings)[std::size_t(kStringCount - place.string)] + place.fret;
}

std::string placeTitle(Place place, std::string_view note)
{
    std::string words = placeWords(place);
    if (!words.empty())
        words[0] = char(std::toupper(static_cast<unsigned char>(words[0])));
    return words + " (" + std::string(note) + ")";
}

std::string placeSummary(
    Place place, std::string_view note, const PlaceProgress* progress, std::int64_t nowMs)
{
    std::string text = placeTitle(place, note) + ": ";
    // A missing record and one with no attempts read the same.
    if (!progress || progress->attempts <= 0)
        return text + "not asked yet";
    text += counted(progress->attempts, "answer", "answers") + ", "
        + percentText(progress->right, progress->attempts) + " right";
    if (progress->medianMs)
        text += ", median " + secondsText(*progress->medianMs);
    return text + ", last seen " + agoText(progress->lastSeenMs, nowMs);
}

std::string confusionText(const Confusion& confusion)
{
    return confusion.asked + " answered as " + confusion.given + " ("
        + std::to_string(confusion.count) + "×)";
}

std::string exportFileName(int year, int month, int day)
{
    char name[64];
    // Zero padding keeps month and day two digits wide, so the names sort by date; snprintf
    // truncates anything past the buffer.
    std::snprintf(name, sizeof name, "fretlark-answers-%04d-%02d-%02d.csv", year, month, day);
    return name;
}

} // namespace fretlark
