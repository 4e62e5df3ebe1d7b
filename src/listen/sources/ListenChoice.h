// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fretlark {

// What the program listens to: nothing, a sound server source (by its name,
// such as "alsa_input.usb-...") or a MIDI input port (by its name, such as
// "USB Keyboard:USB Keyboard MIDI 1 24:0").
struct ListenChoice {
    enum class Kind { Off, Microphone, Midi };
    Kind kind = Kind::Off;
    std::string name;

    bool operator==(const ListenChoice&) const = default;
};

// As kept in the settings file: "off", "source:NAME", "midi:NAME".
std::string keptText(const ListenChoice& choice);
// Off for an empty or unknown text.
ListenChoice choiceFromKept(std::string_view text);

} // namespace fretlark
