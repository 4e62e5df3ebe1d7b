// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/sources/ListenChoice.h"
#include "listen/sources/NoteSource.h"
#include "listen/sources/PulseSources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fretlark {

// What listening takes from the system, so that a test offers sources of its
// own: the sound server's sources, the MIDI input ports, and the opening of
// either. Each left empty is the real one.
struct ListenSystem {
    std::function<std::vector<PulseSourceEntry>()> sources {};
    std::function<std::vector<std::string>()> midiPorts {};
    std::function<std::unique_ptr<NoteSource>(
        const ListenChoice& choice, NoteSourceEvents events, std::string& whyNot)>
        open {};
};

ListenSystem withRealParts(ListenSystem system);

} // namespace fretlark
