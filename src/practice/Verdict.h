// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/NoteName.h"
#include "practice/Place.h"
#include "practice/Question.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fretlark {

enum class Outcome {
    Right,
    Wrong,
    AlreadyFound, // every place: a place found before; neither right nor wrong
};

// The judgement of one answer and what the window shows and says of it.
struct Verdict {
    Outcome outcome = Outcome::Wrong;
    // The question is over: answered, found everywhere, or answered wrongly.
    bool questionDone = true;
    std::optional<Place> chosenPlace; // the clicked key, for a key answer
    std::optional<int> playedPitch; // the MIDI note played, for a played answer
    // A played answer found right: the question's places that sound it (every
    // place: those not found before).
    std::vector<Place> heardPlaces;
    // A played note of the right name in an octave that does not answer:
    // octaves too high (> 0) or too low (< 0); 0 otherwise, or when the
    // note lies between octaves that answer.
    int octavesOff = 0;
    NoteName chosenName; // the typed name, or the clicked key's in the scope's spelling
    NoteName rightName; // the note asked, in the scope's spelling
    std::vector<Place> rightPlaces; // the question's
    int found = 0; // every place: places found so far, this answer included
    int toFind = 1; // every place: places to find in all
    std::string text; // "Right: F#", "That is G, not F#", "It is F#, not G"
    std::string
        spoken; // "Right: F sharp", "Wrong: that is G; F sharp is on the 3rd string, 11th fret"
};

// A typed name: right for either spelling of the question's pitch class.
Verdict judgeName(const Question& question, const NoteName& typed);

// A clicked place, given the places of an every-place question found before.
// A wrong place ends the question; so does the last place to find.
Verdict judgePlace(const Question& question, Place clicked, std::span<const Place> foundBefore);

// A played note (from a microphone or a MIDI keyboard), for the exercises
// answered on the keys. The check is exact to the octave: a note answers when
// a key that answers the question sounds it, on whatever string, since a
// microphone cannot tell the strings apart. For FindTheNote on a string those
// are the string's places of the note, open to 12th fret, as for a click. The
// right name in another octave is its own verdict ("Right note, an octave too
// high") and counts as wrong. Every place: the note finds each place of the
// scope that sounds it; a note whose places were all found before is
// AlreadyFound.
Verdict judgePitch(const Question& question, int midiNote, std::span<const Place> foundBefore);

// "an octave too high", "2 octaves too low"; empty for 0.
std::string octaveWords(int octavesOff);

} // namespace fretlark
