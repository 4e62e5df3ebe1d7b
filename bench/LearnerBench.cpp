// SPDX-License-Identifier: GPL-3.0-or-later
// Does the adaptive choice help? A simulated learner practises Name the note
// in daily sessions of 30 questions through the real PracticeSession, once
// with the adaptive and once with the uniform chooser, until every place in
// scope has been answered right and fast twice in a row; 100 seeded runs per
// scope, the same learners for both schemes. The model is stated in README.md
// (Benchmarks) and below, beside its constants.
#include "practice/AdaptiveChooser.h"
#include "practice/AnswerRecord.h"
#include "practice/PracticeSession.h"
#include "practice/UniformChooser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace fretlark;

// The learner. Each place has a memory of some stability S (hours); t hours
// after the place was last shown, the learner recalls it with p = exp(-t/S).
// A recalled place is answered right, and faster the more often it has been
// recalled before. A place not recalled is worked out by counting frets from
// a string's open note: slowly, and wrong one time in five. Every question
// ends with the right name shown, so it is also a lesson:
//   recalled:     S *= 1.2 + 3 (1 - p)   (a harder recall strengthens more:
//                                          the spacing effect)
//   not recalled: S = 24 h + 0.6 S       (a lapse keeps part of the memory;
//                                          the first lesson gives 24 h)
struct Model {
    double firstStabilityH = 24.0;
    double lapseKeeps = 0.6;
    double massedGrowth = 1.2;
    double spacingGrowth = 3.0;
    double countRight = 0.8; // counting frets gets a place right so often
    int sessionQuestions = 30;
    std::int64_t breakMs = 24LL * 60 * 60 * 1000; // from a session's start to the next one's
};
constexpr double kFastRecallMs = 1000; // the recall time after much practice
constexpr double kSlowRecallMs = 2500; // added at the first recall, falling by e every 3 recalls
constexpr double kCountingMs = 5000; // working a place out
constexpr double kWrongMs = 4000;
constexpr double kTimeSpread = 0.3; // answer times are lognormal, sigma of ln
constexpr std::int64_t kFastMs = 3000; // "fast" for mastery
constexpr std::int64_t kVerdictMs = 2000; // the verdict shown between questions
constexpr int kMaxSessions = 1000;
constexpr int kRuns = 100;

struct Memory {
    bool seen = false;
    double stabilityH = 0;
    std::int64_t lastMs = 0;
    int recalls = 0;
};

struct Response {
    bool right;
    std::int64_t ms;
};

class Learner {
public:
    Learner(const Model& model, std::uint64_t seed)
        : model_(model)
        , random_(seed)
    {
    }

    Response answer(Place place, std::int64_t nowMs)
    {
        Memory& memory = memories_[place];
        const double p = memory.seen
            ? std::exp(-static_cast<double>(nowMs - memory.lastMs) / 3.6e6 / memory.stabilityH)
            : 0.0;
        Response response {};
        if (unit() < p) {
            response
                = { true, spread(kFastRecallMs + kSlowRecallMs * std::exp(-memory.recalls / 3.0)) };
            ++memory.recalls;
            memory.stabilityH *= model_.massedGrowth + model_.spacingGrowth * (1 - p);
        } else {
            const bool right = unit() < model_.countRight;
            response = { right, spread(right ? kCountingMs : kWrongMs) };
            memory.stabilityH = model_.firstStabilityH
                + model_.lapseKeeps * (memory.seen ? memory.stabilityH : 0);
        }
        memory.seen = true;
        memory.lastMs = nowMs + response.ms;
        return response;
    }

private:
    double unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    std::int64_t spread(double ms)
    {
        return static_cast<std::int64_t>(ms * std::exp(kTimeSpread * normal_(random_)));
    }

    Model model_;
    std::mt19937_64 random_;
    std::normal_distribution<double> normal_;
    std::map<Place, Memory> memories_;
};

enum class Scheme { Adaptive, Uniform };

struct RunResult {
    bool mastered = false;
    int questions = 0;
    int sessions = 0;
    int askedMastered = 0; // questions of a place already mastered
    int lost = 0; // of those, answered wrong or slow, so mastered no more
};

RunResult run(const Model& model, Scheme scheme, const Scope& scope, std::uint64_t seed)
{
    Learner learner(model, seed);
    std::vector<AnswerRecord> history;
    std::map<Place, int> fastRuns; // right-and-fast answers in a row, per place
    const std::size_t places = placesInScope(scope).size();
    std::size_t mastered = 0;
    std::int64_t now = 1'800'000'000'000; // some day in 2027
    RunResult result;
    for (int day = 0; day < kMaxSessions; ++day) {
        const std::int64_t sessionStart = now;
        std::unique_ptr<QuestionChooser> chooser;
        const std::uint64_t chooserSeed = seed * 100'003 + day;
        if (scheme == Scheme::Adaptive)
            chooser = std::make_unique<AdaptiveChooser>(
                history, [&now] { return now; }, chooserSeed);
        else
            chooser = std::make_unique<UniformChooser>(
                std::mt19937(static_cast<unsigned>(chooserSeed)));
        PracticeSession session({ Exercise::NameTheNote, FindMode::OnString, scope,
                                    SessionLength::questionCount(model.sessionQuestions) },
            std::move(chooser), [&now] { return now; });
        ++result.sessions;
        while (const Question* current = session.current()) {
            const Question question = *current;
            session.questionShown();
            const Response response = learner.answer(question.place, now);
            now += response.ms;
            session.answer(response.right ? question.name
                                          : noteName((question.name.pitchClass() + 1) % 12, true));
            AnswerRecord record;
            record.answeredAtMs = now;
            record.questionKey = questionKey(question);
            record.place = question.place;
            record.midiNote = question.midiNote();
            record.right = response.right;
            record.answerMs = response.ms;
            history.push_back(std::move(record));
            ++result.questions;

            int& runs = fastRuns[question.place];
            const bool wasMastered = runs >= 2;
            result.askedMastered += wasMastered;
            runs = response.right && response.ms < kFastMs ? runs + 1 : 0;
            result.lost += wasMastered && runs < 2;
            mastered += (runs >= 2) - wasMastered;
            if (mastered == places) {
                result.mastered = true;
                return result;
            }
            now += kVerdictMs;
        }
        now = sessionStart + model.breakMs;
    }
    return result;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

struct Summary {
    double median, mean, p90, sessionsMedian, askedMastered, lost;
    int mastered;
};

Summary summarise(const std::vector<RunResult>& results)
{
    std::vector<double> questions, sessions;
    int mastered = 0;
    double askedMastered = 0, lost = 0;
    for (const RunResult& r : results) {
        questions.push_back(r.questions);
        sessions.push_back(r.sessions);
        mastered += r.mastered;
        askedMastered += r.askedMastered;
        lost += r.lost;
    }
    const auto runs = static_cast<double>(results.size());
    double sum = 0;
    for (double q : questions)
        sum += q;
    return { percentile(questions, 0.5), sum / static_cast<double>(questions.size()),
        percentile(questions, 0.9), percentile(sessions, 0.5), askedMastered / runs, lost / runs,
        mastered };
}

struct Comparison {
    Summary adaptive, uniform;
    double medianPairRatio;
};

Comparison compare(const Model& model, const Scope& scope)
{
    std::vector<RunResult> adaptive, uniform;
    std::vector<double> pairRatios;
    for (int seed = 1; seed <= kRuns; ++seed) {
        adaptive.push_back(run(model, Scheme::Adaptive, scope, static_cast<std::uint64_t>(seed)));
        uniform.push_back(run(model, Scheme::Uniform, scope, static_cast<std::uint64_t>(seed)));
        pairRatios.push_back(
            static_cast<double>(adaptive.back().questions) / uniform.back().questions);
    }
    return { summarise(adaptive), summarise(uniform), percentile(pairRatios, 0.5) };
}

void report(const char* name, const Scope& scope)
{
    const Model model;
    const Comparison c = compare(model, scope);
    std::printf("%s: %zu places, %d runs, sessions of %d questions a day apart, "
                "mastery = every place right and under %lld ms twice in a row\n",
        name, placesInScope(scope).size(), kRuns, model.sessionQuestions,
        static_cast<long long>(kFastMs));
    std::printf(
        "  questions to mastery per run; sessions: median; asked again / lost: mean per run, "
        "questions of a place already mastered, and those that undid it\n");
    std::printf("  %-9s %8s %8s %8s %9s %9s %12s %6s\n", "scheme", "median", "mean", "p90",
        "sessions", "mastered", "asked again", "lost");
    for (auto [label, s] :
        { std::pair { "adaptive", c.adaptive }, std::pair { "uniform", c.uniform } })
        std::printf("  %-9s %8.0f %8.1f %8.0f %9.0f %5d/%d %12.1f %6.1f\n", label, s.median, s.mean,
            s.p90, s.sessionsMedian, s.mastered, kRuns, s.askedMastered, s.lost);
    std::printf(
        "  ratio adaptive/uniform: median %.2f, mean %.2f, median of the runs' own ratios %.2f\n\n",
        c.adaptive.median / c.uniform.median, c.adaptive.mean / c.uniform.mean, c.medianPairRatio);
}

// The whole neck under other learners and habits, one change at a time: how
// much the answer depends on the model's constants.
void reportVariants()
{
    struct Variant {
        const char* what;
        Model model;
    };
    const auto with = [](auto change) {
        Model model;
        change(model);
        return model;
    };
    const Variant variants[] = {
        { "as above", Model {} },
        { "first lesson lasts 8 h", with([](Model& m) { m.firstStabilityH = 8; }) },
        { "first lesson lasts 72 h", with([](Model& m) { m.firstStabilityH = 72; }) },
        { "a lapse keeps 0.3 of S", with([](Model& m) { m.lapseKeeps = 0.3; }) },
        { "weaker spacing effect (1.5)", with([](Model& m) { m.spacingGrowth = 1.5; }) },
        { "counting right 0.6", with([](Model& m) { m.countRight = 0.6; }) },
        { "counting right 0.95", with([](Model& m) { m.countRight = 0.95; }) },
        { "sessions of 15 questions", with([](Model& m) { m.sessionQuestions = 15; }) },
        { "sessions of 60 questions", with([](Model& m) { m.sessionQuestions = 60; }) },
        { "sessions 2 days apart", with([](Model& m) { m.breakMs *= 2; }) },
        { "sessions 4 h apart", with([](Model& m) { m.breakMs /= 6; }) },
    };
    std::printf("The whole neck under other models (medians of %d runs):\n", kRuns);
    std::printf("  %-30s %9s %9s %6s %9s %9s\n", "model", "adaptive", "uniform", "ratio",
        "mastered", "(uniform)");
    Scope neck;
    for (const Variant& v : variants) {
        const Comparison c = compare(v.model, neck);
        std::printf("  %-30s %9.0f %9.0f %6.2f %5d/%d %5d/%d\n", v.what, c.adaptive.median,
            c.uniform.median, c.adaptive.median / c.uniform.median, c.adaptive.mastered, kRuns,
            c.uniform.mastered, kRuns);
    }
}

} // namespace

// --variants also runs the whole neck under other models (a minute or so).
int main(int argc, char** argv)
{
    Scope neck; // every string, open to the 12th fret
    report("Name the note, the whole neck", neck);
    Scope low;
    low.strings = { false, false, false, true, true, true };
    low.lowFret = 0;
    low.highFret = 5;
    report("Name the note, strings 4 to 6, frets 0 to 5", low);
    if (argc > 1 && std::string_view(argv[1]) == "--variants")
        reportVariants();
    return 0;
}
