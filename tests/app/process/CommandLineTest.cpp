// SPDX-License-Identifier: GPL-3.0-or-later
// The command line read into what the program is to do, and the device a
// user's words for an output name.
#include "app/process/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fretlark {
namespace {

// A fixed driver list stands in for the one the real callback would supply, so the "known:" texts
// stay the same from run to run.
const std::vector<std::string> kDrivers { "alsa", "jack", "pulseaudio" };

// The program name goes first because parseCommandLine takes a whole argument list, which starts
// with it.
CommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("fretlark-synth"));
    return parseCommandLine(arguments, [] { return kDrivers; });
}

// Each case checks the action and that result.text holds the fragment. An empty fragment is
// contained in any text, so it leaves the text unchecked. A mistake beats --help, --list-outputs
// beats --output, and Qt's own options pass with their values whether written with one dash or
// two.
TEST(CommandLineParse, ActionsAndMistakes)
{
    using Action = CommandLine::Action;
    struct Case {
        QStringList arguments;
        Action action;
        const char* text; // a part of the help or error text; empty: not checked
    };
    const Case cases[] = {
        { {}, Action::Run, "" },
        { { "--help" }, Action::ShowHelp, "Usage: fretlark-synth [options]" },
        { { "-h" }, Action::ShowHelp, "--audio-driver <NAME>" },
        { { "--help", "--bogus" }, Action::Fail, "Unknown option 'bogus'" },
        { { "--version" }, Action::ShowVersion, "" },
        { { "--list-outputs" }, Action::ListOutputs, "" },
        { { "--list-outputs", "--output", "2" }, Action::ListOutputs, "" },
        { { "--bogus" }, Action::Fail, "Unknown option 'bogus'" },
        { { "--output" }, Action::Fail, "Missing value after '--output'" },
        { { "--audio-driver", "oss" }, Action::Fail,
            "unknown audio system \"oss\"; known: alsa, jack, pulseaudio" },
        { { "--audio-driver", "" }, Action::Fail, "unknown audio system \"\"" },
        { { "--soundfont", "/nonexistent/GM.sf2" }, Action::Fail,
            "/nonexistent/GM.sf2 is not a file" },
        { { "--soundfont", "/tmp" }, Action::Fail, "/tmp is not a file" },
        { { "somefile.mid" }, Action::Fail, "Unexpected argument: somefile.mid" },
        // Qt's own options are QApplication's business, with their values.
        { { "-platform", "offscreen", "-style", "fusion", "-reverse" }, Action::Run, "" },
        { { "--platform", "offscreen", "--list-outputs" }, Action::ListOutputs, "" },
    };
    for (const Case& c : cases) {
        const CommandLine result = parse(c.arguments);
        const std::string where = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.action, c.action) << where << ": " << result.text.toStdString();
        EXPECT_TRUE(result.text.contains(QString::fromUtf8(c.text)))
            << where << ": " << result.text.toStdString();
    }
}

// The callback counts its calls. Only --help, which lists the audio systems, and --audio-driver,
// which checks the name, may call it, and each calls it exactly once.
TEST(CommandLineParse, TheAudioSystemsAreAskedForOnlyByWhatShowsOrChecksThem)
{
    // Asking costs FluidSynth a settings object, which a plain start goes
    // without.
    struct Case {
        QStringList arguments;
        bool asked;
    };
    const Case cases[] = {
        { {}, false },
        { { "--output", "2" }, false },
        { { "--list-outputs" }, false },
        { { "--version" }, false },
        { { "--bogus" }, false },
        { { "--help" }, true },
        { { "--audio-driver", "jack" }, true },
    };
    for (const Case& c : cases) {
        int asked = 0;
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("fretlark-synth"));
        const CommandLine result = parseCommandLine(arguments, [&asked] {
            ++asked;
            return kDrivers;
        });
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.arguments.join(' ').toStdString();
        if (result.action == CommandLine::Action::ShowHelp) {
            // simplified() folds the help's line wrapping into single spaces, so the list is found
            // wherever it breaks.
            EXPECT_TRUE(result.text.simplified().contains(
                QStringLiteral("one of: alsa, jack, pulseaudio.")))
                << result.text.toStdString();
        }
    }
}

// The output is kept as the words given, not turned into a number. A plain start leaves output and
// soundFont as empty optionals and audioDriver as an empty string.
TEST(CommandLineParse, ValuesForTheDevices)
{
    QTemporaryDir folder;
    const QString soundFont = folder.filePath(QStringLiteral("mine.sf2"));
    QFile(soundFont).open(QIODevice::WriteOnly);
    const CommandLine result = parse(
        { "--output", "Fretlark Synth", "--audio-driver", "jack", "--soundfont", soundFont });
    EXPECT_EQ(result.action, CommandLine::Action::Run);
    EXPECT_EQ(result.output, QStringLiteral("Fretlark Synth"));
    EXPECT_EQ(result.audioDriver, QStringLiteral("jack"));
    EXPECT_EQ(result.soundFont, soundFont);

    const CommandLine plain = parse({});
    EXPECT_FALSE(plain.output);
    EXPECT_FALSE(plain.soundFont);
    EXPECT_TRUE(plain.audioDriver.isEmpty());
}

TEST(CommandLineParse, ARelativeSoundFontBecomesAbsolute)
{
    QTemporaryDir folder;
    QFile(folder.filePath(QStringLiteral("mine.sf2"))).open(QIODevice::WriteOnly);
    const QString previous = QDir::currentPath();
    // The working folder changes only around the parse and is restored before the checks. The
    // expected path uses canonicalPath so that a temporary folder reached through a link still
    // compares equal.
    QDir::setCurrent(folder.path());
    const CommandLine result = parse({ "--soundfont", "mine.sf2" });
    QDir::setCurrent(previous);
    EXPECT_EQ(result.soundFont, QDir(folder.path()).canonicalPath() + QStringLiteral("/mine.sf2"));
}

TEST(CommandLineVersion, NamesTheVersionAndTheLicence)
{
    // The text opens with the program name, the build's version and a newline, and names the
    // licence somewhere after.
    const QString text = versionText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fretlark Synth " FRETLARK_VERSION "\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("GPL-3.0-or-later")));
}

// A number picks a device by index if it lies in range, and any other number is an error.
// Otherwise the text is matched against the names without regard to case, either whole or as a
// part. Exactly one fit gives that device, and several give an error listing each with its index
// in brackets. A text equal to one whole name picks that device.
TEST(OutputMatching, NumberNameOrAPartThatFitsOneDevice)
{
    const std::vector<std::string> names { "Built-in synthesizer",
        "Midi Through:Midi Through Port-0 14:0", "a2j:Roland UM-ONE [20] (playback): UM-ONE MIDI 1",
        "fretlark-receiver:in", "Fretlark Synth (virtual port)", "UM-ONE:UM-ONE MIDI 1 20:0" };
    struct Case {
        const char* text;
        int device; // -1: an error
        const char* error;
    };
    const Case cases[] = {
        { "0", 0, "" },
        { "3", 3, "" },
        { "6", -1, "there is no device 6; the devices are 0 to 5" },
        { "-1", -1, "there is no device -1" },
        { "Built-in synthesizer", 0, "" },
        { "built-in", 0, "" },
        { "RECEIVER", 3, "" },
        { "virtual", 4, "" },
        { "fretlark", -1,
            "\"fretlark\" fits several devices: fretlark-receiver:in (3), Fretlark Synth (virtual "
            "port) (4)" },
        { "UM-ONE", -1, "fits several devices" },
        { "UM-ONE:UM-ONE MIDI 1 20:0", 5, "" }, // a full name wins over the parts of others
        { "Yamaha", -1, "no device is called \"Yamaha\"" },
        { "", -1, "no device is called \"\"" },
    };
    for (const Case& c : cases) {
        const OutputMatch match = matchOutput(names, QString::fromUtf8(c.text));
        EXPECT_EQ(match.device, c.device) << c.text << ": " << match.error.toStdString();
        EXPECT_TRUE(match.error.contains(QString::fromUtf8(c.error)))
            << c.text << ": " << match.error.toStdString();
        // An error and a device of -1 must always come together.
        EXPECT_EQ(match.error.isEmpty(), c.device >= 0) << c.text;
    }
}

TEST(OutputListing, NumbersTheDevicesAndNamesTheSoundFont)
{
    const std::vector<std::string> names { "Built-in synthesizer", "fretlark-receiver:in" };
    // Each device gets its index and two spaces. Only the first line names the SoundFont path, or
    // says none was found when the path is nullopt.
    EXPECT_EQ(outputListText(names, "/usr/share/sounds/sf2/default-GM.sf2"),
        "0  Built-in synthesizer (SoundFont: /usr/share/sounds/sf2/default-GM.sf2)\n"
        "1  fretlark-receiver:in\n");
    EXPECT_EQ(outputListText({ "Built-in synthesizer" }, std::nullopt),
        "0  Built-in synthesizer (no SoundFont found)\n");
}

} // namespace
} // namespace fretlark
