// Two real instances meeting over a real local socket.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Probe starts the probe program as a child on the offscreen platform, with the instances folder
// as its only argument. The child's stderr goes straight to the test's stderr, and its stdout is
// read line by line by waitFor.
class Probe {
public:
    explicit Probe(const QString& folder)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(INSTANCE_PROBE_PATH), { folder });
    }
    // A child still running is killed and waited for up to five seconds, so no probe outlives its
    // test.
    ~Probe()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Reads output until a line starting with prefix appears.
    QString waitFor(const QString& prefix, int timeoutMs = 15000)
    {
        // Every line read is kept in lines, including those before the match, so later checks such
        // as "open 0" can look back at them.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                lines << line;
                if (line.startsWith(prefix))
                    return line;
            }
            // The wait ends early only when no data came within 200 ms, the child has ended and no
            // whole line is left in the buffer; otherwise it goes on until the timeout and then
            // returns an empty string.
            if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning
                && !process.canReadLine())
                break;
        }
        return {};
    }
    QProcess process;
    QStringList lines;
};

// lstat reports on the path itself, not on what a link points to; if it fails, a test failure is
// recorded and the zeroed mode is returned.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

TEST(SingleInstanceProcess, SecondInstanceClosesTheFirstAndKeepsRunning)
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("instances"));

    Probe first(folder);
    const QString started = first.waitFor(QStringLiteral("started "));
    ASSERT_FALSE(started.isEmpty()) << first.lines.join('\n').toStdString();
    EXPECT_TRUE(first.lines.contains(QStringLiteral("open 0")));
    EXPECT_FALSE(first.lines.join('\n').contains(QStringLiteral("box")))
        << "nothing running before it";

    // Only this user may reach the socket: a private folder, a private socket.
    const QString socket = started.mid(8);
    // The socket path is what follows the eight characters of "started ". The folder must be 0700
    // exactly, and the socket must give group and others no bits at all.
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    EXPECT_TRUE(S_ISSOCK(modeOf(socket)));
    EXPECT_EQ(modeOf(socket) & 077, 0u);

    // The second probe uses the same folder, so it meets the first one's socket.
    Probe second(folder);
    ASSERT_FALSE(second.waitFor(QStringLiteral("started ")).isEmpty())
        << second.lines.join('\n').toStdString();
    EXPECT_TRUE(
        second.lines.contains(QStringLiteral("box Fretlark Synth: Closing Previous Instance")));

    // The first closes its port and ends; the second goes on.
    ASSERT_FALSE(first.waitFor(QStringLiteral("ended")).isEmpty())
        << first.lines.join('\n').toStdString();
    EXPECT_TRUE(first.lines.contains(QStringLiteral("close")));
    ASSERT_TRUE(first.process.waitForFinished(10000));
    EXPECT_EQ(first.process.exitCode(), 0);
    EXPECT_EQ(second.process.state(), QProcess::Running);
}

TEST(SingleInstanceProcess, StaleSocketOfACrashedInstanceDoesNotStopAStart)
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("instances"));
    {
        Probe crashed(folder);
        ASSERT_FALSE(crashed.waitFor(QStringLiteral("started ")).isEmpty());
        crashed.process.kill(); // no chance to remove its socket
        crashed.process.waitForFinished(5000);
    }
    // The killed instance's socket file is still in the folder, but nothing listens on it.
    Probe next(folder);
    ASSERT_FALSE(next.waitFor(QStringLiteral("started ")).isEmpty())
        << next.lines.join('\n').toStdString();
    EXPECT_FALSE(next.lines.join('\n').contains(QStringLiteral("Closing Previous Instance")));
}

TEST(SingleInstanceProcess, AFolderOthersCanEnterIsNotUsed)
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("instances"));
    // mkdir's mode is cut by the umask, so chmod follows to make the folder open to everyone
    // whatever the umask is.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    Probe probe(folder);
    ASSERT_FALSE(probe.waitFor(QStringLiteral("started ")).isEmpty());
    // Listing System entries includes sockets, so an empty list means the probe started without
    // creating a socket in the shared folder.
    EXPECT_TRUE(QDir(folder).entryList(QDir::System | QDir::Files).isEmpty())
        << "no socket in a shared folder";
}

} // namespace
