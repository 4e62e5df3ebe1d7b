// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An instance_probe run as a real process, and what tests look at around it.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <string>

namespace test {

// Generous: a busy machine may start twenty Qt programs slowly.
constexpr int kPatienceMs = 120000;

class Probe {
public:
    // platform: the toolkit's window system plugin, offscreen unless a test
    // needs a real one.
    explicit Probe(const QString& folder, const QString& runtimeDir, bool holdBoxes = false,
        const QString& platform = QStringLiteral("offscreen"))
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        process.setProcessEnvironment(env);
        QStringList arguments { folder };
        if (holdBoxes)
            arguments << QStringLiteral("--hold-boxes");
        process.start(QStringLiteral(INSTANCE_PROBE_PATH), arguments);
    }
    ~Probe()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Reads what has come so far without waiting.
    void readAvailable()
    {
        while (process.canReadLine())
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    bool said(const QString& prefix) const
    {
        return std::any_of(
            lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    }
    // Reads output until a line starting with prefix appears.
    QString waitFor(const QString& prefix, int timeoutMs = kPatienceMs)
    {
        return waitFor(QStringList { prefix }, timeoutMs);
    }
    QString waitFor(const QStringList& prefixes, int timeoutMs = kPatienceMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (qsizetype seen = 0; timer.elapsed() < timeoutMs;) {
            readAvailable();
            for (; seen < lines.size(); ++seen)
                for (const QString& prefix : prefixes)
                    if (lines[seen].startsWith(prefix))
                        return lines[seen];
            if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning
                && !process.canReadLine())
                break;
        }
        return {};
    }
    void tell(const char* line) { process.write(QByteArray(line) + '\n'); }
    void signal(int signalNumber) { ::kill(pid_t(process.processId()), signalNumber); }
    std::string output() const { return lines.join('\n').toStdString(); }

    QProcess process;
    QStringList lines;
};

inline QStringList socketsIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("instance-*") }, QDir::System | QDir::Files);
}

// Anything at all left in the folder, or the folder itself.
inline QStringList leftIn(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return {};
    return QDir(folder).entryList(
               QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
        << QStringLiteral("(the folder)");
}

} // namespace test
