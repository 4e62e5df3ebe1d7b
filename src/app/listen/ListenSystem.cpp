// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listen/ListenSystem.h"

#include "listen/sources/MidiInputSource.h"
#include "listen/sources/PulseNoteSource.h"

namespace fretlark {

ListenSystem withRealParts(ListenSystem system)
{
    // Each empty member is filled on its own, so a test can replace just one and keep the real
    // others.
    if (!system.sources)
        system.sources = pulseSources;
    if (!system.midiPorts)
        system.midiPorts = midiInputPorts;
    if (!system.open)
        system.open = [](const ListenChoice& choice, NoteSourceEvents events,
                          std::string& whyNot) -> std::unique_ptr<NoteSource> {
            // For Off, or any kind not listed, the result is null and whyNot is left as given.
            switch (choice.kind) {
            case ListenChoice::Kind::Microphone:
                return PulseNoteSource::open(choice.name, std::move(events), whyNot);
            case ListenChoice::Kind::Midi:
                return MidiInputSource::open(choice.name, std::move(events), whyNot);
            case ListenChoice::Kind::Off:
                break;
            }
            return nullptr;
        };
    return system;
}

} // namespace fretlark
