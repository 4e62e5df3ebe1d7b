// SPDX-License-Identifier: GPL-3.0-or-later
// Real instances meeting over real local sockets: one at a time, many at once,
// ended by signals, and under a flood of connections.
#include "ProbeProcess.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

using test::kPatienceMs;
using test::leftIn;
using test::Probe;
using test::socketsIn;

mode_t modeOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

int openDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                   .entryList(QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

class SingleInstanceProcess : public ::testing::Test {
protected:
    // Doubles as the private runtime folder of every probe started here.
    QTemporaryDir base;
    QString folder = base.filePath(QStringLiteral("instances"));

    std::unique_ptr<Probe> start(bool holdBoxes = false)
    {
        return std::make_unique<Probe>(folder, base.path(), holdBoxes);
    }
    std::unique_ptr<Probe> startRunning()
    {
        auto probe = start(true);
        EXPECT_FALSE(probe->waitFor(QStringLiteral("started ")).isEmpty()) << probe->output();
        return probe;
    }
};

TEST_F(SingleInstanceProcess, SecondInstanceClosesTheFirstAndKeepsRunning)
{
    auto first = start();
    const QString started = first->waitFor(QStringLiteral("started "));
    ASSERT_FALSE(started.isEmpty()) << first->output();
    EXPECT_TRUE(first->lines.contains(QStringLiteral("open 0")));
    EXPECT_FALSE(first->said(QStringLiteral("box"))) << "nothing running before it";

    // Only this user may reach the socket: a private folder, a private socket.
    const QString socket = started.mid(8);
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    EXPECT_TRUE(S_ISSOCK(modeOf(socket)));
    EXPECT_EQ(modeOf(socket) & 077, 0u);

    auto second = start();
    ASSERT_FALSE(second->waitFor(QStringLiteral("started ")).isEmpty()) << second->output();
    EXPECT_TRUE(
        second->lines.contains(QStringLiteral("box Fretlark Synth: Closing Previous Instance")));

    // The first closes its port and ends; the second goes on.
    ASSERT_FALSE(first->waitFor(QStringLiteral("ended")).isEmpty()) << first->output();
    EXPECT_TRUE(first->lines.contains(QStringLiteral("close")));
    ASSERT_TRUE(first->process.waitForFinished(kPatienceMs));
    EXPECT_EQ(first->process.exitCode(), 0);
    EXPECT_EQ(second->process.state(), QProcess::Running);
    EXPECT_EQ(socketsIn(folder),
        QStringList { QFileInfo(second->waitFor("started ").mid(8)).fileName() });

    // The last one to quit leaves nothing behind.
    second->signal(SIGTERM);
    ASSERT_TRUE(second->process.waitForFinished(kPatienceMs));
    EXPECT_EQ(leftIn(folder), QStringList {});
}

TEST_F(SingleInstanceProcess, StaleSocketOfACrashedInstanceDoesNotStopAStart)
{
    {
        auto crashed = start();
        ASSERT_FALSE(crashed->waitFor(QStringLiteral("started ")).isEmpty());
        crashed->process.kill(); // no chance to remove its socket
        crashed->process.waitForFinished(5000);
    }
    ASSERT_EQ(socketsIn(folder).size(), 1);
    auto next = start();
    ASSERT_FALSE(next->waitFor(QStringLiteral("started ")).isEmpty()) << next->output();
    EXPECT_FALSE(next->said(QStringLiteral("box")));
    EXPECT_EQ(socketsIn(folder).size(), 1) << "the crashed one's socket is gone";
}

TEST_F(SingleInstanceProcess, AFolderOthersCanEnterIsNotUsed)
{
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    auto probe = start();
    ASSERT_FALSE(probe->waitFor(QStringLiteral("started ")).isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::System | QDir::Files).isEmpty())
        << "no socket and no lock in a shared folder";
}

// Many copies started at the same moment, with or without one running, each
// holding its box until it is answered: once every box is answered exactly
// one copy is left, one of those that started last, with the only socket.
TEST_F(SingleInstanceProcess, AStormOfStartsEndsWithExactlyOneOfTheNewest)
{
    struct Case {
        int copies;
        bool oneRunning;
    };
    for (const Case c :
        { Case { 5, false }, Case { 5, true }, Case { 20, false }, Case { 20, true } }) {
        SCOPED_TRACE(testing::Message() << c.copies << " copies, one running: " << c.oneRunning);
        std::unique_ptr<Probe> running;
        if (c.oneRunning)
            running = startRunning();

        std::vector<std::unique_ptr<Probe>> copies;
        for (int i = 0; i < c.copies; ++i)
            copies.push_back(start(true));

        // Each copy either finds a predecessor and holds its box, or is the
        // very first and starts; none is closed before a box is answered.
        int boxes = 0;
        int startedWithoutBox = 0;
        for (auto& copy : copies) {
            const QString line
                = copy->waitFor(QStringList { QStringLiteral("box "), QStringLiteral("started ") });
            if (line == QStringLiteral("box Fretlark Synth: Closing Previous Instance"))
                ++boxes;
            else if (line.startsWith(QStringLiteral("started ")))
                ++startedWithoutBox;
            else
                ADD_FAILURE() << "neither box nor start:\n" << copy->output();
        }
        EXPECT_EQ(startedWithoutBox, c.oneRunning ? 0 : 1);
        EXPECT_EQ(boxes, c.copies - startedWithoutBox);
        if (running) {
            EXPECT_EQ(running->process.state(), QProcess::Running);
        }

        for (auto& copy : copies)
            copy->tell("ok");

        // All but one end, each through its Quit.
        std::vector<Probe*> all;
        if (running)
            all.push_back(running.get());
        for (auto& copy : copies)
            all.push_back(copy.get());
        const auto stillRunning = [&] {
            return std::count_if(all.begin(), all.end(),
                [](Probe* p) { return p->process.state() != QProcess::NotRunning; });
        };
        QElapsedTimer timer;
        timer.start();
        while (stillRunning() > 1 && timer.elapsed() < kPatienceMs)
            for (Probe* p : all)
                p->process.waitForFinished(20);
        ASSERT_EQ(stillRunning(), 1);
        Probe* survivor = nullptr;
        for (Probe* p : all) {
            p->readAvailable();
            if (p->process.state() != QProcess::NotRunning) {
                survivor = p;
                continue;
            }
            EXPECT_TRUE(p->said(QStringLiteral("ended"))) << p->output();
            EXPECT_EQ(p->process.exitCode(), 0) << p->output();
        }
        ASSERT_NE(survivor, nullptr);
        EXPECT_NE(survivor, running.get()) << "the new start closes the old one";
        ASSERT_FALSE(survivor->waitFor(QStringLiteral("started ")).isEmpty()) << survivor->output();
        // The one left looked last, so it found the others and said so.
        EXPECT_TRUE(survivor->said(QStringLiteral("box answered"))) << survivor->output();
        EXPECT_EQ(socketsIn(folder),
            QStringList { QStringLiteral("instance-%1").arg(survivor->process.processId()) });

        survivor->signal(SIGTERM);
        ASSERT_TRUE(survivor->process.waitForFinished(kPatienceMs));
        EXPECT_EQ(leftIn(folder), QStringList {});
    }
}

// Each of the three signals, sent at rest, during a hover, with a box up while
// running and with the start-up box up: the Quit sequence runs, nothing is
// left in the folder, and the exit code names the signal.
TEST_F(SingleInstanceProcess, TerminationSignalsRunTheQuitSequence)
{
    enum class When { Idle, MidHover, BoxUp, StartUpBox };
    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP }) {
        for (const When when : { When::Idle, When::MidHover, When::BoxUp, When::StartUpBox }) {
            SCOPED_TRACE(testing::Message() << "signal " << signalNumber << ", case " << int(when));
            std::unique_ptr<Probe> predecessor;
            if (when == When::StartUpBox)
                predecessor = startRunning();
            auto probe = start(true);
            if (when == When::StartUpBox) {
                ASSERT_FALSE(
                    probe->waitFor(QStringLiteral("box Fretlark Synth: Closing")).isEmpty())
                    << probe->output();
            } else {
                ASSERT_FALSE(probe->waitFor(QStringLiteral("started ")).isEmpty())
                    << probe->output();
            }
            if (when == When::MidHover) {
                probe->tell("hover 26");
                ASSERT_FALSE(probe->waitFor(QStringLiteral("hovering")).isEmpty());
            } else if (when == When::BoxUp) {
                probe->tell("box");
                ASSERT_FALSE(probe->waitFor(QStringLiteral("box Fretlark Synth: error")).isEmpty());
            }
            probe->signal(signalNumber);
            ASSERT_TRUE(probe->process.waitForFinished(kPatienceMs));
            probe->readAvailable();
            EXPECT_EQ(probe->process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(probe->process.exitCode(), 128 + signalNumber) << probe->output();
            EXPECT_TRUE(probe->said(QStringLiteral("ended"))) << probe->output();
            if (when == When::StartUpBox) {
                EXPECT_FALSE(probe->said(QStringLiteral("open"))) << "ended before its load";
                EXPECT_TRUE(probe->said(QStringLiteral("box gone with the program")));
                EXPECT_EQ(predecessor->process.state(), QProcess::Running) << "nobody was asked";
                EXPECT_EQ(socketsIn(folder),
                    QStringList {
                        QStringLiteral("instance-%1").arg(predecessor->process.processId()) });
                predecessor->signal(signalNumber);
                ASSERT_TRUE(predecessor->process.waitForFinished(kPatienceMs));
            } else {
                // The port closed by the Quit sequence, after it was opened.
                const qsizetype open = probe->lines.indexOf(QStringLiteral("open 0"));
                const qsizetype close = probe->lines.lastIndexOf(QStringLiteral("close"));
                EXPECT_GE(open, 0);
                EXPECT_GT(close, open) << probe->output();
            }
            EXPECT_EQ(leftIn(folder), QStringList {});
        }
    }
}

// A local process that floods the instance with connections, silent ones and
// junk, as fast as it can, from another thread of this test.
class Flood {
public:
    explicit Flood(QString socketPath)
        : path_(std::move(socketPath))
        , thread_(QThread::create([this] { run(); }))
    {
        thread_->start();
    }
    ~Flood()
    {
        stop_ = true;
        thread_->wait();
    }
    int connections() const { return connected_; }

private:
    void run()
    {
        std::vector<std::unique_ptr<QLocalSocket>> held;
        const QByteArray junk(1 << 16, 'x');
        for (int i = 0; !stop_; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(path_);
            if (!socket->waitForConnected(100))
                continue;
            ++connected_;
            if (i % 3 == 1)
                socket->write(junk);
            else if (i % 3 == 2)
                socket->write("quit please\nclose\n");
            socket->waitForBytesWritten(0);
            held.push_back(std::move(socket));
            if (held.size() > 200)
                held.erase(held.begin());
        }
    }
    QString path_;
    std::atomic<bool> stop_ { false };
    std::atomic<int> connected_ { 0 };
    std::unique_ptr<QThread> thread_;
};

TEST_F(SingleInstanceProcess, AFloodOfConnectionsNeitherPilesUpNorStopsAClose)
{
    auto first = start();
    const QString socket = first->waitFor(QStringLiteral("started ")).mid(8);
    ASSERT_FALSE(socket.isEmpty()) << first->output();
    const int idleDescriptors = openDescriptors(first->process.processId());

    {
        // Connections are refused or dropped, never kept in their thousands.
        Flood flood(socket);
        QElapsedTimer timer;
        timer.start();
        int most = 0;
        while (flood.connections() < 1000 && timer.elapsed() < kPatienceMs) {
            most = std::max(most, openDescriptors(first->process.processId()));
            QThread::msleep(5);
        }
        ASSERT_GE(flood.connections(), 1000) << "the flood never got going";
        EXPECT_LE(most, idleDescriptors + 16);
        EXPECT_EQ(first->process.state(), QProcess::Running);
        EXPECT_FALSE(first->said(QStringLiteral("ended"))) << "junk is not a request";

        // While it goes on, a new copy's request still gets through.
        auto second = start();
        ASSERT_FALSE(first->waitFor(QStringLiteral("ended")).isEmpty()) << first->output();
        ASSERT_TRUE(first->process.waitForFinished(kPatienceMs));
        EXPECT_EQ(first->process.exitCode(), 0);
        ASSERT_FALSE(second->waitFor(QStringLiteral("started ")).isEmpty()) << second->output();
    }
}

// A connection that says nothing is dropped after a while, and one that sends
// more than a request is dropped once a request's worth is read.
TEST_F(SingleInstanceProcess, SilentAndOverlongConnectionsAreDropped)
{
    auto probe = start();
    const QString socket = probe->waitFor(QStringLiteral("started ")).mid(8);
    ASSERT_FALSE(socket.isEmpty());
    QLocalSocket silent;
    QLocalSocket overlong;
    silent.connectToServer(socket);
    overlong.connectToServer(socket);
    ASSERT_TRUE(silent.waitForConnected(kPatienceMs));
    ASSERT_TRUE(overlong.waitForConnected(kPatienceMs));
    overlong.write(QByteArray(4096, 'c')); // no line end within a request's length
    overlong.flush();
    EXPECT_TRUE(overlong.waitForDisconnected(kPatienceMs));
    EXPECT_TRUE(silent.waitForDisconnected(kPatienceMs));
    EXPECT_EQ(probe->process.state(), QProcess::Running);
}

} // namespace
