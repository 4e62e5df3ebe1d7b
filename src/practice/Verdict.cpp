// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/Verdict.h"

#include "fretboard/AccessibleText.h"
#include "practice/PracticeText.h"

#include <algorithm>
#include <utility>

namespace fretlark {

namespace {

// The note as the question names it: with its written octave where the octave
// is asked.
std::string shownName(const Question& question, int midiNote, const NoteName& name)
{
    // The same wording serves the asked note and the chosen one. That way the two texts compare
    // equal exactly when they name the same note.
    return question.asksExactPitch() ? pitchText(midiNote, question.sharps) : name.text();
}

std::string spokenName(const Question& question, int midiNote, const NoteName& name)
{
    return question.asksExactPitch() ? pitchSpoken(midiNote, question.sharps) : name.spoken();
}

std::string progress(const Verdict& verdict)
{
    // For example, 2 found out of 5 gives "2 of 5 found".
    return std::to_string(verdict.found) + " of " + std::to_string(verdict.toFind) + " found";
}

Verdict begun(const Question& question)
{
    Verdict verdict;
    verdict.rightName = question.name;
    verdict.rightPlaces = question.rightPlaces;
    // Only every-place questions have several places to find; every other question ends at one.
    verdict.toFind = question.asksEveryPlace() ? int(question.rightPlaces.size()) : 1;
    return verdict;
}

// A right answer that finds `found` more of the question's places; the
// question is over once every place is found.
Verdict foundRight(Verdict verdict, int found, bool every, const std::string& right,
    const std::string& rightSpoken)
{
    verdict.outcome = Outcome::Right;
    verdict.found += found;
    // For example, an every-place question with 4 places, 3 found before and 1 found now gives 4
    // >= 4, so the question is over. A single-place question is over at its first right answer,
    // since 0 + 1 >= 1.
    verdict.questionDone = verdict.found >= verdict.toFind;
    verdict.text = "Right: " + right;
    verdict.spoken = "Right: " + rightSpoken;
    // A progress count is added only when there are several places to find.
    if (every) {
        verdict.text += ", " + progress(verdict);
        verdict.spoken += ", " + progress(verdict);
    }
    return verdict;
}

} // namespace

// A typed name has a single answer, so a right name counts as one found.
Verdict judgeName(const Question& question, const NoteName& typed)
{
    Verdict verdict = begun(question);
    verdict.chosenName = typed;
    const std::string right = question.name.text();
    if (isRightName(question, typed)) {
        verdict.outcome = Outcome::Right;
        verdict.found = 1;
        verdict.text = "Right: " + right;
        verdict.spoken = "Right: " + question.name.spoken();
    } else {
        verdict.outcome = Outcome::Wrong;
        verdict.text = "It is " + right + ", not " + typed.text();
        verdict.spoken = "Wrong: it is " + question.name.spoken() + ", not " + typed.spoken();
    }
    return verdict;
}

Verdict judgePlace(const Question& question, Place clicked, std::span<const Place> foundBefore)
{
    Verdict verdict = begun(question);
    verdict.chosenPlace = clicked;
    const int clickedMidi = clicked.midiNote(question.tuning);
    verdict.chosenName = noteName(pitchClassOf(clickedMidi), question.sharps);
    const bool every = question.asksEveryPlace();
    // Counting starts from the places already found, so foundRight adds to that total.
    verdict.found = int(foundBefore.size());
    const bool foundAlready
        = every && std::find(foundBefore.begin(), foundBefore.end(), clicked) != foundBefore.end();
    // The check for an already-found place comes before judging, so clicking it again in an
    // every-place question neither counts twice nor counts as wrong.
    if (foundAlready) {
        verdict.outcome = Outcome::AlreadyFound;
        verdict.questionDone = false;
        verdict.text = "Already found; " + progress(verdict);
        verdict.spoken = "Already found: " + placeWords(clicked) + "; " + progress(verdict);
        return verdict;
    }
    const std::string right = shownName(question, question.midiNote(), question.name);
    const std::string rightSpoken = spokenName(question, question.midiNote(), question.name);
    if (isRightPlace(question, clicked))
        return foundRight(std::move(verdict), 1, every, right, rightSpoken);
    verdict.outcome = Outcome::Wrong;
    const std::string where
        = "; " + rightSpoken + " is on " + placeList(question.rightPlaces, every);
    const std::string chosen = shownName(question, clickedMidi, verdict.chosenName);
    // Equal texts mean the clicked key holds the note asked for, but in a place that does not
    // answer. For every-place questions that place is outside the scope; otherwise it is off the
    // asked string.
    if (chosen == right) {
        // The note asked, in a place that does not count.
        const std::string why = every ? "outside the chosen strings and frets"
                                      : "not on the " + stringName(question.string);
        verdict.text = "That " + chosen + " is " + why;
        verdict.spoken = "Wrong: that " + rightSpoken + " is " + why + where;
        return verdict;
    }
    verdict.text = "That is " + chosen + ", not " + right;
    verdict.spoken
        = "Wrong: that is " + spokenName(question, clickedMidi, verdict.chosenName) + where;
    return verdict;
}

// For example, 0 gives an empty string, 1 gives "an octave too high", and -2 gives "2 octaves too
// low".
std::string octaveWords(int octavesOff)
{
    if (octavesOff == 0)
        return {};
    const int count = octavesOff > 0 ? octavesOff : -octavesOff;
    const std::string way = octavesOff > 0 ? " too high" : " too low";
    return (count == 1 ? std::string("an octave") : std::to_string(count) + " octaves") + way;
}

Verdict judgePitch(const Question& question, int midiNote, std::span<const Place> foundBefore)
{
    Verdict verdict = begun(question);
    verdict.playedPitch = midiNote;
    verdict.chosenName = noteName(pitchClassOf(midiNote), question.sharps);
    const bool every = question.asksEveryPlace();
    verdict.found = int(foundBefore.size());
    const std::string right = shownName(question, question.midiNote(), question.name);
    const std::string rightSpoken = spokenName(question, question.midiNote(), question.name);

    std::vector<Place> sounding;
    // One played pitch may sound at several right places on different strings.
    for (const Place& place : question.rightPlaces)
        if (place.midiNote() == midiNote)
            sounding.push_back(place);
    if (!sounding.empty()) {
        // In every-place mode only the places not yet found count. In other modes all sounding
        // places count.
        for (const Place& place : sounding)
            if (!every
                || std::find(foundBefore.begin(), foundBefore.end(), place) == foundBefore.end())
                verdict.heardPlaces.push_back(place);
        // Every place sounding this pitch has already been found, so the answer neither adds nor
        // counts as wrong.
        if (verdict.heardPlaces.empty()) {
            verdict.outcome = Outcome::AlreadyFound;
            verdict.questionDone = false;
            verdict.text = "Already found; " + progress(verdict);
            verdict.spoken
                = "Already found: " + placeList(sounding, true) + "; " + progress(verdict);
            return verdict;
        }
        // Outside every-place mode one place is counted even when several sound, since toFind is 1
        // there.
        const int found = every ? int(verdict.heardPlaces.size()) : 1;
        return foundRight(std::move(verdict), found, every, right, rightSpoken);
    }

    verdict.outcome = Outcome::Wrong;
    const std::string where
        = "; " + rightSpoken + " is on " + placeList(question.rightPlaces, every);
    // The right pitch class in the wrong octave is measured from the nearer end of the right
    // places' range. Integer division gives whole octaves, since same-class pitches differ by
    // multiples of 12. For example, with a range of 52 to 64, 88 gives +2 and 40 gives -1. A pitch
    // inside the range stays at 0. This branch needs rightPlaces to be non-empty.
    if (pitchClassOf(midiNote) == question.name.pitchClass()) {
        int lowest = question.rightPlaces.front().midiNote();
        int highest = lowest;
        for (const Place& place : question.rightPlaces) {
            lowest = std::min(lowest, place.midiNote());
            highest = std::max(highest, place.midiNote());
        }
        if (midiNote > highest)
            verdict.octavesOff = (midiNote - highest) / 12;
        else if (midiNote < lowest)
            verdict.octavesOff = -((lowest - midiNote) / 12);
        const std::string how = verdict.octavesOff != 0 ? octaveWords(verdict.octavesOff)
                                                        : "not in the chosen strings and frets";
        verdict.text = "Right note, " + how;
        verdict.spoken = "Wrong: right note, " + how + where;
        return verdict;
    }
    // A different pitch class gets the plain correction, naming the played note in the question's
    // own form.
    verdict.text
        = "That is " + shownName(question, midiNote, verdict.chosenName) + ", not " + right;
    verdict.spoken = "Wrong: that is " + spokenName(question, midiNote, verdict.chosenName) + where;
    return verdict;
}

} // namespace fretlark
