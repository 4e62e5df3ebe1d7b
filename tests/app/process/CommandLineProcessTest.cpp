// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's command line, run while a real copy of the program is
// running: what each prints, its exit code, and that none of them reaches the
// running copy.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CommandLineProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No JACK server of anyone else's is asked about its ports.
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"),
            QStringLiteral("fretlark-none-") + QString::number(::getpid()));
    }

    // The running copy listens once a socket appears in its folder.
    bool runningCopyListens() const
    {
        const QDir folder(runtime.filePath(QStringLiteral("fretlark-synth")));
        for (const QFileInfo& entry : folder.entryInfoList(QDir::System | QDir::Files)) {
            struct stat st { };
            if (::stat(QFile::encodeName(entry.filePath()).constData(), &st) == 0
                && S_ISSOCK(st.st_mode))
                return true;
        }
        return false;
    }

    QTemporaryDir runtime, config, work;
    QProcessEnvironment env;
};

TEST_F(CommandLineProcess, EachAnswersWithoutTouchingTheRunningCopy)
{
    // The running copy plays into a file, so that it needs no sound server.
    QProcess running;
    running.setProcessEnvironment(env);
    running.setWorkingDirectory(work.path());
    running.start(QStringLiteral(FRETLARK_SYNTH_PATH),
        { QStringLiteral("--audio-driver"), QStringLiteral("file") });
    ASSERT_TRUE(running.waitForStarted(5000));
    QElapsedTimer timer;
    timer.start();
    while (
        !runningCopyListens() && timer.elapsed() < 15000 && running.state() != QProcess::NotRunning)
        QThread::msleep(50);
    ASSERT_TRUE(runningCopyListens()) << running.readAllStandardError().toStdString();

    const QString soundFont = work.filePath(QStringLiteral("mine.sf3"));
    QFile(soundFont).open(QIODevice::WriteOnly);

    struct Case {
        QStringList arguments;
        int exitCode;
        QString out; // a part of stdout
        QString err; // a part of stderr; empty: stderr stays empty
    };
    const Case cases[] = {
        { { "--help" }, 0, "Usage: fretlark-synth [options]", "" },
        { { "--version" }, 0, "Fretlark Synth " FRETLARK_VERSION "\nLicence: GPL-3.0-or-later",
            "" },
        { { "--list-outputs" }, 0, "0  Built-in synthesizer (SoundFont: ", "" },
        { { "--soundfont", soundFont, "--list-outputs" }, 0, "(SoundFont: " + soundFont + ")\n",
            "" },
        { { "-platform", "offscreen", "--version" }, 0, "Fretlark Synth", "" },
        { { "--bogus" }, 2, "",
            "fretlark-synth: Unknown option 'bogus'.\nTry 'fretlark-synth --help'" },
        { { "--output" }, 2, "", "Missing value after '--output'" },
        { { "--output", "7" }, 2, "", "there is no device 7; the devices are 0 to 0" },
        { { "--output", "Yamaha" }, 2, "", "no device is called \"Yamaha\"" },
        { { "--audio-driver", "nope" }, 2, "", "unknown audio system \"nope\"" },
        { { "--soundfont", "/nonexistent/GM.sf2" }, 2, "", "/nonexistent/GM.sf2 is not a file" },
        { { "song.mid" }, 2, "", "Unexpected argument: song.mid" },
    };
    for (const Case& c : cases) {
        const std::string where = c.arguments.join(' ').toStdString();
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(work.path());
        program.start(QStringLiteral(FRETLARK_SYNTH_PATH), c.arguments);
        // A start that went as far as the single-instance check would wait for
        // its "Closing Previous Instance" box to be answered.
        ASSERT_TRUE(program.waitForFinished(10000)) << where;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << where;
        EXPECT_EQ(program.exitCode(), c.exitCode) << where;
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(out.contains(c.out)) << where << ": " << out.toStdString();
        if (c.err.isEmpty())
            EXPECT_TRUE(err.isEmpty()) << where << ": " << err.toStdString();
        else
            EXPECT_TRUE(err.contains(c.err)) << where << ": " << err.toStdString();
        EXPECT_EQ(running.state(), QProcess::Running) << "after " << where;
    }
    EXPECT_TRUE(runningCopyListens());
    running.kill();
    running.waitForFinished(5000);
}

} // namespace
