// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fretlark {

struct BuiltinSynthConfig;
class OutputCatalogue;

// What the command line asks for. It is read before anything else happens, so
// that --help, --version, --list-outputs and a mistake never touch a running
// copy of the program.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, ListOutputs, Fail };

    // The exit code of a bad option or value.
    static constexpr int kUsageError = 2;

    Action action = Action::Run;
    // The device to open instead of the remembered one, as the user named it.
    std::optional<QString> output;
    // An absolute path to a file that exists.
    std::optional<QString> soundFont;
    // One of the names passed to parseCommandLine, or empty.
    QString audioDriver;
    // The help text for ShowHelp, the reason for Fail.
    QString text;
};

// Reads the arguments (the program's name first). audioDrivers answers the
// names --audio-driver accepts; it is asked only for the help and to check
// that option.
CommandLine parseCommandLine(
    QStringList arguments, const std::function<std::vector<std::string>()>& audioDrivers);

// "Fretlark Synth <version>" and the licence, for --version.
QString versionText();

// The numbered outputs for --list-outputs, device 0 with the SoundFont it
// would load.
QString outputListText(
    const std::vector<std::string>& names, const std::optional<std::string>& soundFont);

// Finds the device the user means by text: its number, its name, or a part of
// its name that fits no other (case ignored). The device number, or an error
// text that says what went wrong.
struct OutputMatch {
    int device = -1;
    QString error;
};
OutputMatch matchOutput(const std::vector<std::string>& names, const QString& text);

// The program's arguments as Qt reads them, before any application object.
QStringList argumentList(int argc, char* argv[]);

// The built-in synthesizer as the command line sets it up.
BuiltinSynthConfig synthConfigFor(const CommandLine& commandLine);

// What happens before the window: help, version, the output list or an error
// are printed (to out, errors to err) and an exit code returned; otherwise the
// device --output names, if any, is found for the load sequence to open.
std::optional<int> carryOutCommandLine(const CommandLine& commandLine, OutputCatalogue& outputs,
    const BuiltinSynthConfig& synthConfig, std::optional<int>& startDevice, std::FILE* out,
    std::FILE* err);

} // namespace fretlark
