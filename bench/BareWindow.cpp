// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up benchmark: an empty Qt window of a given size and
// nothing else, started the way the program is.
//   bare_window <width> <height>
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    if (argc >= 3)
        window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return app.exec();
}
