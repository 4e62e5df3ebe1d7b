// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fretboard/FretboardView.h"
#include "fretboard/KeyLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fretlark::test {

// A fretboard view made of plain variables. Keeps every call in order, and
// lets a test look at the keys at the moment the note display is written.
class FakeFretboardView : public FretboardView {
public:
    // One recorded view call; index and value default to -1, so calls that carry no key or value
    // compare equal through the defaulted == by kind alone.
    struct Call {
        enum Kind { SetKey, ShowNote, ShowTab, ClearTab, SetTab, Repaint } kind;
        int index = -1;
        int value = -1;
        bool operator==(const Call&) const = default;
    };

    // Every call in the order it arrived; tests clear it after their own setup writes so that only
    // the calls of the code under test are compared.
    std::vector<Call> calls;
    // Run after each call has been appended, so a hook fired at ShowNote sees the key values as
    // they stand at that moment; a test that assigns it replaces whatever PlayerRig put there.
    std::function<void(const Call&)> onCall;

    // Puts every index of fretKeys() in the map at 0, which is what lets keyValue and setKeyValue
    // tell an index that no key has.
    FakeFretboardView()
    {
        for (const FretKey& key : fretKeys())
            values_[key.index] = 0;
    }

    // An unknown index reports a test failure and returns 0 without adding it to the map.
    int keyValue(int index) const override
    {
        const auto it = values_.find(index);
        if (it == values_.end()) {
            ADD_FAILURE() << "keyValue of index " << index << ", which no key has";
            return 0;
        }
        return it->second;
    }
    // An unknown index reports a failure but is still stored and recorded, so later reads of it no
    // longer fail and pressedKeys may list it.
    void setKeyValue(int index, int value) override
    {
        if (!values_.contains(index))
            ADD_FAILURE() << "setKeyValue on index " << index << ", which no key has";
        values_[index] = value;
        record({ Call::SetKey, index, value });
    }
    // These calls change no key value; they are only logged and passed to the hook.
    void showNote(int index) override { record({ Call::ShowNote, index }); }
    void showTab(int index) override { record({ Call::ShowTab, index }); }
    void clearTabHighlighting() override { record({ Call::ClearTab }); }
    void setTabHighlighting() override { record({ Call::SetTab }); }
    void repaintNow() override { record({ Call::Repaint }); }

    // Only a value of exactly 1 counts as down, so a stray 2 would not show; the result is
    // ascending because it walks the ordered map.
    std::set<int> pressedKeys() const
    {
        std::set<int> pressed;
        for (const auto& [index, value] : values_)
            if (value == 1)
                pressed.insert(index);
        return pressed;
    }
    // Keeps repeats and call order, so its size counts how many hover sequences reached the note
    // display.
    std::vector<int> notesShown() const
    {
        std::vector<int> shown;
        for (const Call& c : calls)
            if (c.kind == Call::ShowNote)
                shown.push_back(c.index);
        return shown;
    }

private:
    // Appends before running the hook, so the hook already finds this call at the end of calls.
    void record(const Call& call)
    {
        calls.push_back(call);
        if (onCall)
            onCall(call);
    }

    // Key index to current value; holds exactly the layout's indices unless setKeyValue was given
    // an unknown one.
    std::map<int, int> values_;
};

} // namespace fretlark::test
