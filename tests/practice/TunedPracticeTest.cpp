// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeckFacts.h"
#include "practice/AdaptiveChooser.h"
#include "practice/AnswerRecord.h"
#include "practice/Question.h"
#include "practice/Scope.h"
#include "practice/Verdict.h"

#include <gtest/gtest.h>

#include <set>

namespace fretlark {
namespace {

// The alternative tunings' open strings, 1st string first, written out here.
struct TunedNeck {
    const char* text; // as answers are kept under it, 6th string first
    std::array<int, 6> open; // 1st to 6th
};
const TunedNeck kNecks[] = {
    { "D2 A2 D3 G3 B3 E4", { 64, 59, 55, 50, 45, 38 } }, // Drop D
    { "D2 A2 D3 G3 A3 D4", { 62, 57, 55, 50, 45, 38 } }, // DADGAD
    { "Eb2 Ab2 Db3 Gb3 Bb3 Eb4", { 63, 58, 54, 49, 44, 39 } }, // half a step down
};

Scope scopeFor(const TunedNeck& neck, bool sharps = true)
{
    Scope scope;
    scope.tuning = *Tuning::fromText(neck.text);
    scope.sharps = sharps;
    return scope;
}

int pitchAt(const TunedNeck& neck, Place place) { return neck.open[place.string - 1] + place.fret; }

TEST(TunedPractice, NamesAndPitchesAreTheTunedNeckOnesAndKeptUnderItsText)
{
    for (const TunedNeck& neck : kNecks) {
        SCOPED_TRACE(neck.text);
        for (bool sharps : { true, false }) {
            const auto pool
                = questionPool(Exercise::NameTheNote, FindMode::OnString, scopeFor(neck, sharps));
            ASSERT_EQ(pool.size(), 78u);
            for (const Question& q : pool) {
                const int pitch = pitchAt(neck, q.place);
                EXPECT_EQ(q.midiNote(), pitch);
                const auto& names = sharps ? neck::kSharpNames : neck::kFlatNames;
                EXPECT_EQ(q.name.text(), names[std::size_t(pitch % 12)]);
                EXPECT_EQ(answerTuning(q), neck.text);
            }
        }
    }
}

TEST(TunedPractice, TheStaveAndEarAskEachTunedPitchOnceWithEveryPlaceOfIt)
{
    const TunedNeck& dadgad = kNecks[1];
    const auto pool = questionPool(Exercise::ReadTheStave, FindMode::OnString, scopeFor(dadgad));
    std::set<int> pitches;
    for (Place place : neck::everyPlace())
        pitches.insert(pitchAt(dadgad, place));
    ASSERT_EQ(pool.size(), pitches.size());
    for (const Question& q : pool) {
        for (Place place : neck::everyPlace())
            EXPECT_EQ(isRightPlace(q, place), pitchAt(dadgad, place) == q.midiNote())
                << q.midiNote() << " at string " << place.string << " fret " << place.fret;
    }
    EXPECT_EQ(*pitches.begin(), 38) << "D2, the 6th string open";
}

TEST(TunedPractice, AClickIsJudgedByWhatTheClickedPlaceSoundsInTheTuning)
{
    const TunedNeck& dropD = kNecks[0];
    const auto pool = questionPool(Exercise::FindTheNote, FindMode::OnString, scopeFor(dropD));
    // D on the 6th string: open in Drop D (E standard's fret 10 is no longer D).
    const auto it = std::find_if(pool.begin(), pool.end(),
        [](const Question& q) { return q.string == 6 && q.name.text() == "D"; });
    ASSERT_NE(it, pool.end());
    EXPECT_EQ(judgePlace(*it, Place { 6, 0 }, {}).outcome, Outcome::Right);
    EXPECT_EQ(judgePlace(*it, Place { 6, 12 }, {}).outcome, Outcome::Right);
    const Verdict wrong = judgePlace(*it, Place { 6, 10 }, {});
    EXPECT_EQ(wrong.outcome, Outcome::Wrong);
    EXPECT_EQ(wrong.chosenName.text(), "C");
}

// The same place is another question under another tuning: answers are kept
// with the tuning, so that statistics of one never mix with another's.
TEST(TunedPractice, OnePlaceUnderTwoTuningsIsKeptApart)
{
    const auto standard = questionPool(Exercise::NameTheNote, FindMode::OnString, Scope {});
    const auto dropD = questionPool(Exercise::NameTheNote, FindMode::OnString, scopeFor(kNecks[0]));
    ASSERT_EQ(standard.size(), dropD.size());
    const Question& e = standard.back(); // 6th string, fret 12
    const Question& d = dropD.back();
    ASSERT_EQ(e.place, d.place);
    EXPECT_EQ(questionKey(e), questionKey(d)) << "the same place";
    EXPECT_NE(answerTuning(e), answerTuning(d)) << "kept under different tunings";
    EXPECT_EQ(answerTuning(e), kStandardTuningName);
    EXPECT_EQ(e.name.text(), "E");
    EXPECT_EQ(d.name.text(), "D");
}

// Answers kept under standard tuning say nothing of a Drop D session: its
// chooser, given the answers of Drop D alone, finds the 6th string's keys
// as unasked as every other, however often they were missed in standard.
TEST(TunedPractice, ASessionWeighsOnlyTheAnswersOfItsOwnTuning)
{
    const auto standardPool = questionPool(Exercise::NameTheNote, FindMode::OnString, Scope {});
    const auto dropDPool
        = questionPool(Exercise::NameTheNote, FindMode::OnString, scopeFor(kNecks[0]));
    std::vector<AnswerRecord> kept;
    for (int n = 0; n < 20; ++n)
        for (const Question& q : standardPool) {
            if (q.place.string != 6)
                continue;
            AnswerRecord missed;
            missed.answeredAtMs = 1'000'000 + n;
            missed.tuning = answerTuning(q);
            missed.questionKey = questionKey(q);
            missed.place = q.place;
            missed.midiNote = q.midiNote();
            missed.right = false;
            missed.answerMs = 9000;
            kept.push_back(missed);
        }
    ASSERT_EQ(answersUnder(kept, kStandardTuningName).size(), kept.size());
    ASSERT_TRUE(answersUnder(kept, answerTuning(dropDPool.front())).empty());

    const auto now = [] { return std::int64_t(2'000'000); };
    AdaptiveChooser mixed(kept, now, 1);
    AdaptiveChooser own(answersUnder(kept, answerTuning(dropDPool.front())), now, 1);
    const std::vector<double> mixedWeights = mixed.weights(dropDPool);
    const std::vector<double> ownWeights = own.weights(dropDPool);
    for (std::size_t i = 0; i < dropDPool.size(); ++i) {
        EXPECT_DOUBLE_EQ(ownWeights[i], ownWeights[0]) << "nothing asked yet in Drop D";
        if (dropDPool[i].place.string == 6) {
            EXPECT_NE(mixedWeights[i], ownWeights[i]) << "the standard answers would count";
        }
    }
}

} // namespace
} // namespace fretlark
