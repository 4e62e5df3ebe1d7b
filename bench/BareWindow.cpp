// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up benchmark: an empty Qt window of a given size and
// nothing else, started the way the program is.
//   bare_window <width> <height>
#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // Started by the benchmark: its clock at the exec, to tell the time to here.
    if (const char* execNs = std::getenv("FRETLARK_BENCH_EXEC_NS")) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const double ms = double(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()
                              - std::atoll(execNs))
            / 1e6;
        std::printf("exec to main=%.3f\n", ms);
        std::fflush(stdout);
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    if (argc >= 3)
        window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return app.exec();
}
