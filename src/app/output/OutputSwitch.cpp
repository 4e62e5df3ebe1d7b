// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/OutputSwitch.h"

#include "app/output/OpenAheadService.h"
#include "app/output/OutputMemory.h"
#include "fretboard/FretboardMidi.h"
#include "midi/MIDI_CMD.h"
#include "midi/MIDI_OUT.h"
#include "midi/OutputCatalogue.h"
#include "platform/MessageBoxSink.h"

#include <QActionGroup>
#include <QListWidget>
#include <QMenu>

#include <algorithm>

namespace fretlark {

namespace {

// Returns the index of the first exact match, or -1; callers use that index as the device number.
int deviceNamed(const std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// Without a catalogue, only the built-in synthesizer's name is listed, as device 0.
std::vector<std::string> namesIn(OutputCatalogue* catalogue)
{
    if (!catalogue)
        return { OutputCatalogue::kBuiltinSynthName };
    return catalogue->outputNames();
}
} // namespace

OutputSwitch::OutputSwitch(Parts parts)
    : parts_(parts)
{
    // The list is rebuilt each time the menu is about to open, so devices added or removed
    // meanwhile show up.
    connect(&parts_.menu, &QMenu::aboutToShow, this, &OutputSwitch::refillMenu);
}

std::vector<std::string> OutputSwitch::outputNames() const { return namesIn(parts_.catalogue); }

OutputSwitch::StartUp OutputSwitch::beginStartUp(OpenAheadService& service,
    OutputCatalogue* catalogue, const OutputMemory& memory, std::optional<int> commandLineDevice,
    std::function<void()> before)
{
    // The choice is made first and its open starts on the worker; openStartUpDevice takes it later
    // in the load sequence.
    const StartUp choice = startUpChoice(catalogue, memory, commandLineDevice);
    service.openAhead(choice.device, std::move(before));
    return choice;
}

OutputSwitch::StartUp OutputSwitch::startUpChoice(
    OutputCatalogue* catalogue, const OutputMemory& memory, std::optional<int> commandLineDevice)
{
    // The default is the built-in synthesizer. chosenNow is true whenever the command line named a
    // device, device 0 included.
    StartUp choice { OutputCatalogue::kBuiltinSynthDevice, OutputCatalogue::kBuiltinSynthName,
        commandLineDevice.has_value() };
    const auto names = [catalogue] { return namesIn(catalogue); };
    // The system's ports are counted only when a port is asked for, so that
    // the usual start with the built-in synthesizer never waits for them.
    if (commandLineDevice && *commandLineDevice != OutputCatalogue::kBuiltinSynthDevice) {
        const auto all = names();
        choice.device = *commandLineDevice;
        if (choice.device > 0 && choice.device < static_cast<int>(all.size()))
            choice.name = all[static_cast<std::size_t>(choice.device)];
    } else if (!commandLineDevice) {
        const std::optional<QString> remembered = memory.remembered();
        if (remembered && remembered->toStdString() != choice.name) {
            // A port that is gone since the last run: the built-in synthesizer
            // plays instead, without a box, and the menu shows it.
            const auto all = names();
            // found > 0 excludes both a missing name (-1) and device 0. chosenNow is false because
            // the name is already remembered.
            if (const int found = deviceNamed(all, remembered->toStdString()); found > 0)
                choice = { found, all[static_cast<std::size_t>(found)], false };
        }
    }
    return choice;
}

void OutputSwitch::openStartUpDevice(const StartUp& choice)
{
    // Any port already open is closed before the start-up device is opened.
    parts_.port.CloseOutputPort();
    open(choice.device, choice.name);
    // The command-line device is remembered only once it has actually opened.
    if (choice.chosenNow && parts_.port.isOpen())
        parts_.memory.remember(QString::fromStdString(choice.name));
}

void OutputSwitch::open(int device, std::string name)
{
    parts_.port.OpenOutputPort(device); // its failure is shown by the port
    // current_ is emptied on failure, so the menu ticks nothing and choosing the same name tries
    // again.
    current_ = parts_.port.isOpen() ? std::move(name) : std::string();
}

void OutputSwitch::choose(const std::string& name)
{
    // Choosing the device already open does nothing; with the port closed, the same name is tried
    // again.
    if (parts_.port.isOpen() && name == current_)
        return;
    // The device is looked up afresh by name, because numbers shift as ports come and go.
    const int device = deviceNamed(outputNames(), name);
    if (device < 0) {
        // When nothing is open, current_ is empty and the second sentence is left out.
        parts_.messageBox.showMessage(kProgramTitle,
            "The MIDI output \"" + name + "\" is no longer there."
                + (current_.empty() ? std::string() : " The notes still go to " + current_ + "."));
        return;
    }
    // All notes are switched off only if a port is open to receive the command.
    if (parts_.port.isOpen())
        parts_.commands.AllNotesOff(); // no note of the old device may hang
    parts_.port.CloseOutputPort();
    open(device, name);
    // If the new device fails to open, nothing is remembered and no instrument is sent.
    if (!parts_.port.isOpen())
        return;
    parts_.memory.remember(QString::fromStdString(name));
    // The new device plays what the instrument list shows.
    const int program = parts_.instruments.currentRow();
    // currentRow is -1 when no instrument is selected, and then no program change is sent.
    if (program >= 0)
        parts_.commands.ProgramChange(kFretboardChannel, kInstrumentBank, program);
}

void OutputSwitch::refillMenu()
{
    QMenu& menu = parts_.menu;
    // clear removes the items; the group is parented to the menu, which lives on, so it is deleted
    // here and made anew to keep groups from piling up.
    menu.clear();
    delete group_;
    group_ = new QActionGroup(&menu);
    group_->setExclusive(true);
    for (const std::string& name : outputNames()) {
        QString text = QString::fromStdString(name);
        // For example, "A&B" becomes "A&&B", which shows a literal ampersand.
        text.replace(QLatin1Char('&'), QStringLiteral("&&")); // no access key from a name
        QAction* action = menu.addAction(text);
        action->setCheckable(true);
        action->setChecked(name == current_);
        group_->addAction(action);
        // The name is captured by value, so each handler keeps its own copy for this menu build.
        connect(action, &QAction::triggered, this, [this, name] { choose(name); });
    }
}

} // namespace fretlark
