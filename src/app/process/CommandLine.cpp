// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process/CommandLine.h"

#include "midi/InstrumentNames.h"
#include "midi/OutputCatalogue.h"
#include "platform/ProgramIdentity.h"
#include "synth/BuiltinSynth.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace fretlark {

namespace {

// Qt's own options for a graphical program, taken by QApplication later: they
// are left alone here (with the value of those that take one).
constexpr std::initializer_list<const char*> kQtOptionsWithValue
    = { "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
          "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-display", "-style",
          "-stylesheet", "-session", "-name", "-qmljsdebugger" };
// Qt options that take no value: each is dropped on its own.
constexpr std::initializer_list<const char*> kQtFlags
    = { "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync" };

// Accepts both one-dash and two-dash spellings, so "-style" and "--style" both match.
bool isOneOf(const QString& argument, std::initializer_list<const char*> options)
{
    return std::any_of(options.begin(), options.end(), [&argument](const char* option) {
        return argument == QLatin1String(option)
            || argument == QLatin1Char('-') + QLatin1String(option);
    });
}

// Element 0, the program's name, is always kept. An option with a value drops itself and the
// element after it. For example, {"fretlark", "-style", "fusion", "--output", "2"} becomes
// {"fretlark", "--output", "2"}.
QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i > 0 && isOneOf(argument, kQtOptionsWithValue))
            ++i; // and its value
        else if (i > 0 && isOneOf(argument, kQtFlags))
            continue;
        else
            kept << argument;
    }
    return kept;
}

// Turns the names into one QString joined by separator, for the help text and the error messages.
// An empty list gives an empty string.
QString joined(const std::vector<std::string>& names, const QString& separator)
{
    QStringList list;
    for (const auto& name : names)
        list << QString::fromStdString(name);
    return list.join(separator);
}

// Builds a Fail answer whose text is the reason later printed to the error stream.
CommandLine failure(QString reason)
{
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    result.text = std::move(reason);
    return result;
}

// The program's options, with the audio systems --audio-driver accepts named
// in its description when they are known.
struct OptionParser {
    explicit OptionParser(const QString& audioDrivers);

    QCommandLineParser parser;
    const QCommandLineOption help { { QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Show this help and exit.") };
    const QCommandLineOption version { { QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Show the version and exit.") };
    const QCommandLineOption listOutputs { QStringLiteral("list-outputs"),
        QStringLiteral(
            "List the numbered MIDI outputs (the built-in synthesizer first) and exit.") };
    const QCommandLineOption output { QStringLiteral("output"),
        QStringLiteral("Play through DEVICE: its number from --list-outputs, its name, or a "
                       "part of its name that fits no other. It is kept for the next start, as "
                       "a choice in the Output menu is."),
        QStringLiteral("DEVICE") };
    const QCommandLineOption soundFont { QStringLiteral("soundfont"),
        QStringLiteral("Load FILE (.sf2 or .sf3) into the built-in synthesizer instead of the "
                       "system's General MIDI SoundFont."),
        QStringLiteral("FILE") };
    // Const, and set in the constructor's initializer list, because its description embeds the
    // audio system names passed in.
    const QCommandLineOption audioDriver;
};

OptionParser::OptionParser(const QString& audioDrivers)
    : audioDriver(QStringLiteral("audio-driver"),
        QStringLiteral("Let the built-in synthesizer play through the audio system NAME, one of: "
                       "%1.")
            .arg(audioDrivers),
        QStringLiteral("NAME"))
{
    parser.setApplicationDescription(QStringLiteral(
        "Learn the notes of the guitar neck by sound and sight: hover over a fret to hear it."));
    // The options are registered here, so help and version are ordinary options rather than Qt's
    // built-in handlers.
    parser.addOptions({ help, version, listOutputs, output, soundFont, audioDriver });
}

} // namespace

CommandLine parseCommandLine(
    QStringList arguments, const std::function<std::vector<std::string>()>& audioDrivers)
{
    // The audio systems' names are asked for only by the answers that show or
    // check them: FluidSynth makes a settings object of its own to tell them,
    // which a plain start does without.
    const QStringList kept = withoutQtOptions(arguments);
    // The first parse passes no driver names, so audioDrivers is not called for a plain start or a
    // parse error.
    OptionParser options { QString() };
    QCommandLineParser& parser = options.parser;
    // An unknown option or a missing value ends here with Qt's error text.
    if (!parser.parse(kept))
        return failure(parser.errorText());
    // The program takes no plain arguments. Only the first extra one is named.
    if (!parser.positionalArguments().isEmpty())
        return failure(
            QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    CommandLine result;
    if (parser.isSet(options.help)) {
        // A second parser whose --audio-driver description lists the real names, used only to
        // produce the help text.
        OptionParser described(joined(audioDrivers(), QStringLiteral(", ")));
        described.parser.parse(kept);
        result.action = CommandLine::Action::ShowHelp;
        // Qt names the program only once an application object exists.
        result.text = described.parser.helpText();
        // Everything from the first newline onwards is kept. Only Qt's usage line is replaced with
        // one that carries the command name.
        result.text
            = QStringLiteral("Usage: %1 [options]").arg(QLatin1String(identity::kCommandName))
            + result.text.mid(result.text.indexOf(QLatin1Char('\n')));
        return result;
    }
    // Checked after help, so --help --version shows the help.
    if (parser.isSet(options.version)) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    // A relative path is made absolute against the current folder before it is stored.
    if (parser.isSet(options.soundFont)) {
        const QFileInfo file(parser.value(options.soundFont));
        if (!file.isFile())
            return failure(QStringLiteral("--soundfont: %1 is not a file.")
                               .arg(parser.value(options.soundFont)));
        result.soundFont = file.absoluteFilePath();
    }
    // audioDrivers is asked only here and for the help, and the value must match one of its names
    // exactly.
    if (parser.isSet(options.audioDriver)) {
        const QString name = parser.value(options.audioDriver);
        const std::vector<std::string> known = audioDrivers();
        if (std::find(known.begin(), known.end(), name.toStdString()) == known.end())
            return failure(QStringLiteral("--audio-driver: unknown audio system \"%1\"; known: %2.")
                               .arg(name, joined(known, QStringLiteral(", "))));
        result.audioDriver = name;
    }
    // The device name is kept as typed; it is matched against the devices later, in
    // carryOutCommandLine.
    if (parser.isSet(options.output))
        result.output = parser.value(options.output);
    // No early return, so a bad --soundfont or --audio-driver still fails, and --output and
    // --soundfont still apply to the listing.
    if (parser.isSet(options.listOutputs))
        result.action = CommandLine::Action::ListOutputs;
    return result;
}

QString versionText()
{
    return QStringLiteral("%1 %2\n"
                          "Licence: GPL-3.0-or-later (GNU General Public License, version 3 or "
                          "any later version).\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(QLatin1String(identity::kProgramName), QLatin1String(identity::kVersion));
}

// Each line is the device number, two spaces and the name. Only device 0 gets the SoundFont note,
// and a missing SoundFont is stated rather than left out.
QString outputListText(
    const std::vector<std::string>& names, const std::optional<std::string>& soundFont)
{
    QString text;
    for (std::size_t device = 0; device < names.size(); ++device) {
        text += QStringLiteral("%1  %2").arg(device).arg(QString::fromStdString(names[device]));
        if (device == 0)
            text += soundFont
                ? QStringLiteral(" (SoundFont: %1)").arg(QString::fromStdString(*soundFont))
                : QStringLiteral(" (no SoundFont found)");
        text += QLatin1Char('\n');
    }
    return text;
}

// Matching runs in three steps: a number, then a whole name, then a part of a name.
OutputMatch matchOutput(const std::vector<std::string>& names, const QString& text)
{
    const int count = static_cast<int>(names.size());
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // Text that reads as a number is taken only as a device number and never matched against
    // names.
    if (isNumber) {
        if (number >= 0 && number < count)
            return { number, {} };
        return { -1,
            QStringLiteral("--output: there is no device %1; the devices are 0 to %2 "
                           "(--list-outputs lists them).")
                .arg(text)
                .arg(count - 1) };
    }
    // A whole-name match ignores case and wins even if the text is also part of other names.
    for (int device = 0; device < count; ++device)
        if (QString::fromStdString(names[device]).compare(text, Qt::CaseInsensitive) == 0)
            return { device, {} };
    // An empty text fits nothing here, so it ends with the no-device error.
    std::vector<int> fitting;
    for (int device = 0; device < count; ++device)
        if (!text.isEmpty()
            && QString::fromStdString(names[device]).contains(text, Qt::CaseInsensitive))
            fitting.push_back(device);
    // For example, with names {"Built-in", "USB MIDI"}, the text "usb" fits device 1 alone.
    if (fitting.size() == 1)
        return { fitting.front(), {} };
    if (fitting.empty())
        return { -1,
            QStringLiteral("--output: no device is called \"%1\" or has it in its name "
                           "(--list-outputs lists them).")
                .arg(text) };
    // Each candidate is listed as "name (number)" so that the user can pick one by its number.
    QStringList candidates;
    for (int device : fitting)
        candidates
            << QStringLiteral("%1 (%2)").arg(QString::fromStdString(names[device])).arg(device);
    return { -1,
        QStringLiteral("--output: \"%1\" fits several devices: %2. Name one by its number or "
                       "more of its name.")
            .arg(text, candidates.join(QStringLiteral(", "))) };
}

// Decodes each argument in the locale's 8-bit encoding.
QStringList argumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Without --soundfont the candidates keep their default.
BuiltinSynthConfig synthConfigFor(const CommandLine& commandLine)
{
    BuiltinSynthConfig config;
    // The chosen file is handed to soundFontSearchOrder, and its result replaces the candidate
    // list.
    if (commandLine.soundFont)
        config.soundFontCandidates
            = soundFontSearchOrder(std::filesystem::path(commandLine.soundFont->toStdString()));
    // Empty when --audio-driver was not given.
    config.audioDriver = commandLine.audioDriver.toStdString();
    // The instrument the load sequence chooses the moment device 0 is open.
    config.readAheadProgram = kStartUpInstrument;
    return config;
}

// Returns an exit code when the process should end now, or nullopt to go on starting; in that case
// startDevice may have been set.
std::optional<int> carryOutCommandLine(const CommandLine& commandLine, OutputCatalogue& outputs,
    const BuiltinSynthConfig& synthConfig, std::optional<int>& startDevice, std::FILE* out,
    std::FILE* err)
{
    // Each message is flushed at once so that it is out before the caller ends the process.
    const auto print = [](std::FILE* stream, const QString& text) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    };
    // Every error ends with a hint to run --help and yields the usage error code.
    const auto fail = [&](const QString& reason) {
        print(err,
            QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n")
                .arg(QLatin1String(identity::kCommandName), reason));
        return CommandLine::kUsageError;
    };

    // Help, version and a parse failure never touch the outputs.
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        print(out, commandLine.text);
        return 0;
    case CommandLine::Action::ShowVersion:
        print(out, versionText());
        return 0;
    case CommandLine::Action::Fail:
        return fail(commandLine.text);
    case CommandLine::Action::ListOutputs:
    case CommandLine::Action::Run:
        break;
    }

    // The output names are fetched only for the listing or to resolve --output.
    std::vector<std::string> names;
    if (commandLine.action == CommandLine::Action::ListOutputs || commandLine.output)
        names = outputs.outputNames();
    if (commandLine.output) {
        const OutputMatch match = matchOutput(names, *commandLine.output);
        // A bad --output fails even when only the listing was asked for.
        if (match.device < 0)
            return fail(match.error);
        startDevice = match.device;
    }
    if (commandLine.action == CommandLine::Action::ListOutputs) {
        // Looks for the SoundFont the built-in synthesizer would load, so that the listing shows
        // it next to device 0.
        const auto soundFont = findSoundFont(synthConfig.soundFontsToTry());
        print(out,
            outputListText(
                names, soundFont ? std::optional<std::string>(soundFont->string()) : std::nullopt));
        return 0;
    }
    return std::nullopt;
}

} // namespace fretlark
