// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/sources/ListenChoice.h"

namespace fretlark {

namespace {
constexpr std::string_view kSourcePrefix = "source:";
constexpr std::string_view kMidiPrefix = "midi:";
} // namespace

std::string keptText(const ListenChoice& choice)
{
    switch (choice.kind) {
    case ListenChoice::Kind::Microphone:
        return std::string(kSourcePrefix) + choice.name;
    case ListenChoice::Kind::Midi:
        return std::string(kMidiPrefix) + choice.name;
    case ListenChoice::Kind::Off:
        break;
    }
    // Off, and any other value, is kept as "off".
    return "off";
}

ListenChoice choiceFromKept(std::string_view text)
{
    for (const auto& [prefix, kind] : { std::pair { kSourcePrefix, ListenChoice::Kind::Microphone },
             std::pair { kMidiPrefix, ListenChoice::Kind::Midi } }) {
        // A prefix with no name after it, such as "source:", is not accepted. The name is
        // everything after the first prefix, colons included: "midi:A:B 24:0" gives the name "A:B
        // 24:0".
        if (text.starts_with(prefix) && text.size() > prefix.size())
            return { kind, std::string(text.substr(prefix.size())) };
    }
    // A default ListenChoice is Off with an empty name.
    return {};
}

} // namespace fretlark
