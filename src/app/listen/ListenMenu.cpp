// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listen/ListenMenu.h"

#include <QActionGroup>
#include <QMenu>

namespace fretlark {

namespace {
QString text(const std::string& s) { return QString::fromStdString(s); }
// Menu captions take '&' as a mnemonic mark; a name shows as it is.
QString caption(const std::string& s) { return text(s).replace(u'&', QStringLiteral("&&")); }
} // namespace

ListenMenu::ListenMenu(QMenu& parent, ListenSystem& system)
    : system_(system)
{
    parent.addSeparator();
    menu_ = parent.addMenu(QStringLiteral("&Listen"));
    menu_->setObjectName(QStringLiteral("mnulisten"));
    connect(menu_, &QMenu::aboutToShow, this, &ListenMenu::refill);
    // Filled with Off alone until it opens: nothing is asked of the sound
    // server or the MIDI system before the user looks.
    add(QStringLiteral("&Off"), {});
}

void ListenMenu::refill()
{
    menu_->clear();
    add(QStringLiteral("&Off"), {});
    const auto sources = system_.sources();
    if (!sources.empty())
        menu_->addSection(QStringLiteral("Microphone"));
    for (const PulseSourceEntry& source : sources)
        add(caption(source.description), { ListenChoice::Kind::Microphone, source.name });
    const auto ports = system_.midiPorts();
    if (!ports.empty())
        menu_->addSection(QStringLiteral("MIDI input"));
    for (const std::string& port : ports)
        add(caption(port), { ListenChoice::Kind::Midi, port });
}

void ListenMenu::add(const QString& caption, const ListenChoice& choice)
{
    QAction* action = menu_->addAction(caption);
    action->setCheckable(true);
    action->setChecked(choice == choice_);
    action->setData(text(keptText(choice)));
    connect(action, &QAction::triggered, this, [this, choice] {
        choice_ = choice;
        emit chosen(choice);
    });
}

} // namespace fretlark
