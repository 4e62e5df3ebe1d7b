// SPDX-License-Identifier: GPL-3.0-or-later
#include "fretboard/Tuning.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace fretlark {

namespace {

// The standard open-string MIDI notes, 1st string first; every tuning's range check and isStandard
// compare against these.
constexpr std::array<int, kStringCount> kStandard = { 64, 59, 55, 50, 45, 40 };

constexpr const char* kSharpNames[12]
    = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr const char* kFlatNames[12]
    = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };

// Each string is measured against its own standard pitch, so a shift of exactly kMaxShift passes
// and one more semitone fails.
bool inRange(const std::array<int, kStringCount>& notes)
{
    for (int i = 0; i < kStringCount; ++i)
        if (std::abs(notes[i] - kStandard[i]) > Tuning::kMaxShift)
            return false;
    return true;
}

// "Eb2", "F#3", "D2": a letter, at most one sign, one octave digit.
std::optional<int> parseNote(std::string_view word)
{
    // Pitch classes indexed by the letter minus 'A'.
    static constexpr int kLetterClass[7] = { 9, 11, 0, 2, 4, 5, 7 }; // A to G
    if (word.size() < 2 || word.size() > 3)
        return std::nullopt;
    const char letter = char(std::toupper(static_cast<unsigned char>(word[0])));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int pitchClass = kLetterClass[letter - 'A'];
    if (word.size() == 3) {
        if (word[1] == '#')
            ++pitchClass;
        else if (word[1] == 'b')
            --pitchClass;
        else
            return std::nullopt;
    }
    const char octave = word.back();
    if (octave < '0' || octave > '8')
        return std::nullopt;
    // The octave numbering puts C-1 at 0, so "E2" gives (2 + 1) * 12 + 4 = 40.
    return (octave - '0' + 1) * 12 + pitchClass;
}

std::string noteText(int midiNote, bool flats)
{
    const auto& names = flats ? kFlatNames : kSharpNames;
    // The reverse of parseNote: 40 % 12 = 4 gives "E" and 40 / 12 - 1 = 2, so "E2".
    return std::string(names[midiNote % 12]) + std::to_string(midiNote / 12 - 1);
}

// The result is dereferenced unchecked, so every preset text given to it must parse and lie within
// range.
Tuning presetOf(std::string_view text) { return *Tuning::fromText(text); }

} // namespace

Tuning::Tuning()
    : open_(kStandard)
{
}

std::optional<Tuning> Tuning::fromOpenNotes(const std::array<int, kStringCount>& notes)
{
    if (!inRange(notes))
        return std::nullopt;
    Tuning tuning;
    tuning.open_ = notes;
    return tuning;
}

std::optional<Tuning> Tuning::fromText(std::string_view text)
{
    std::vector<int> notes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // When no space follows, find returns npos; the min clamps it so that the last word runs
        // to the end of the text.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const auto note = parseNote(text.substr(i, end - i));
        // A seventh note fails here at once, before the loop ends.
        if (!note || notes.size() == std::size_t(kStringCount))
            return std::nullopt;
        notes.push_back(*note);
        i = end;
    }
    // Fewer than six notes, an empty or all-space text included, gives nothing.
    if (notes.size() != std::size_t(kStringCount))
        return std::nullopt;
    std::array<int, kStringCount> open {};
    for (int n = 0; n < kStringCount; ++n)
        open[n] = notes[kStringCount - 1 - n]; // the text starts with the 6th string
    // The range check lives in fromOpenNotes, so the text form and the array form reject the same
    // tunings.
    return fromOpenNotes(open);
}

int Tuning::openNote(int string) const { return open_.at(std::size_t(string - 1)); }

bool Tuning::isStandard() const { return open_ == kStandard; }

std::string Tuning::text() const
{
    // One string at or above its standard pitch is enough for sharps: Drop D lowers only the 6th
    // string and reads "D2 A2 D3 G3 B3 E4".
    bool everyStringLowered = true;
    for (int i = 0; i < kStringCount; ++i)
        everyStringLowered = everyStringLowered && open_[i] < kStandard[i];
    std::string text;
    for (int string = kStringCount; string >= 1; --string) {
        if (!text.empty())
            text += ' ';
        text += noteText(openNote(string), everyStringLowered);
    }
    return text;
}

std::string Tuning::openStringName(int string) const
{
    // Note letters are uppercase, so a 'b' in text() means the flat names are in use; the name
    // then matches the tuning's text. Dropping the last character strips the single octave digit.
    const std::string full = noteText(openNote(string), text().find('b') != std::string::npos);
    return full.substr(0, full.size() - 1);
}

int standardOpenNote(int string) { return kStandard.at(std::size_t(string - 1)); }

std::span<const TuningPreset> tuningPresets()
{
    // Built on the first call, and only then.
    static const std::array<TuningPreset, 7> kPresets = { {
        { "Standard", Tuning() },
        { "Drop D", presetOf("D2 A2 D3 G3 B3 E4") },
        { "DADGAD", presetOf("D2 A2 D3 G3 A3 D4") },
        { "Open G", presetOf("D2 G2 D3 G3 B3 D4") },
        { "Open D", presetOf("D2 A2 D3 F#3 A3 D4") },
        { "Half step down", presetOf("Eb2 Ab2 Db3 Gb3 Bb3 Eb4") },
        { "Whole step down", presetOf("D2 G2 C3 F3 A3 D4") },
    } };
    return kPresets;
}

std::string tuningName(const Tuning& tuning)
{
    // Stops at the first preset whose pitches match.
    for (const TuningPreset& preset : tuningPresets())
        if (preset.tuning == tuning)
            return std::string(preset.name);
    return "Custom";
}

int keyMidiNote(int index, const Tuning& tuning)
{
    const FretKey* key = findFretKey(index);
    // Unknown indices and the hidden keys keep the standard numbering.
    if (!key || key->string == 0)
        return midiNote(index);
    return tuning.noteAt(key->string, key->fret);
}

int firstPlaceOf(int midiNote, const Tuning& tuning)
{
    // Frets outermost and strings from the 1st: the lowest fret wins, and a tie goes to the
    // thinner string. E4 (64) under standard tuning is found on the open 1st string before the 2nd
    // string's 5th fret.
    for (int fret = 0; fret < kFretCount; ++fret)
        for (int string = 1; string <= kStringCount; ++string)
            if (tuning.noteAt(string, fret) == midiNote)
                return keyIndexAt(string, fret);
    return kNoKey;
}

bool isFirstPlace(int index, const Tuning& tuning)
{
    const FretKey* key = findFretKey(index);
    // Hidden keys never count, even when their number matches a pitch.
    return key && key->string != 0 && firstPlaceOf(keyMidiNote(index, tuning), tuning) == index;
}

std::string keyCaption(int index, const Tuning& tuning)
{
    const FretKey* key = findFretKey(index);
    if (!key || key->string == 0)
        return std::to_string(index);
    const char* name = kSharpNames[keyMidiNote(index, tuning) % 12];
    // Natural names are a single character; a sharp name such as "C#" shows "+".
    return name[1] == '\0' ? name : "+";
}

} // namespace fretlark
