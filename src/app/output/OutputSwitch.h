// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QActionGroup;
class QListWidget;
class QMenu;

namespace fretlark {

class MIDI_CMD;
class MIDI_OUT;
class MessageBoxSink;
class OpenAheadService;
class OutputCatalogue;
class OutputMemory;

// Which device the port plays through: the one opened at start-up, and the
// Output menu that lists the devices (read afresh each time it opens, the
// current one checked) and switches to the one chosen.
class OutputSwitch : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QMenu& menu;
        // Null: only the built-in synthesizer is known.
        OutputCatalogue* catalogue;
        OutputMemory& memory;
        MIDI_OUT& port;
        MIDI_CMD& commands;
        // Its selected item is the instrument a new device is sent.
        QListWidget& instruments;
        MessageBoxSink& messageBox;
    };

    struct StartUp {
        int device;
        std::string name;
        // Named on the command line: kept for later starts once it opens, as a
        // choice in the menu is.
        bool chosenNow = false;
    };

    explicit OutputSwitch(Parts parts);

    // The device start-up opens: the one named on the command line, else the
    // remembered one while it is there, else the built-in synthesizer (device
    // 0). Decided before the window is built, and the device begins to open
    // on `service` at once (after `before`), so that it opens meanwhile.
    static StartUp beginStartUp(OpenAheadService& service, OutputCatalogue* catalogue,
        const OutputMemory& memory, std::optional<int> commandLineDevice,
        std::function<void()> before = {});
    // The load sequence's open of that device.
    void openStartUpDevice(const StartUp& choice);

    // Silences the current device, closes it, opens the named one, sends it the
    // selected instrument and remembers it.
    void choose(const std::string& name);

    // The open device's name; empty when the port is closed.
    const std::string& current() const { return current_; }

    // Lists the devices in the menu again.
    void refillMenu();

private:
    static StartUp startUpChoice(OutputCatalogue* catalogue, const OutputMemory& memory,
        std::optional<int> commandLineDevice);
    std::vector<std::string> outputNames() const;
    void open(int device, std::string name);

    Parts parts_;
    std::string current_;
    QActionGroup* group_ = nullptr; // the menu's items, made anew on each refill
};

} // namespace fretlark
