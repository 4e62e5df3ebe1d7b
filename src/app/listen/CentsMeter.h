// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

namespace fretlark {

// A bar from -50 to +50 cents with a needle: green within a few cents of the
// note, else amber; no needle while nothing is heard.
class CentsMeter : public QWidget {
    Q_OBJECT
public:
    explicit CentsMeter(QWidget* parent = nullptr);

    void setCents(std::optional<double> cents);
    std::optional<double> cents() const { return cents_; }
    // Where the needle stands, in the widget's coordinates.
    int needleX() const;

    static constexpr double kInTuneCents = 5;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> cents_;
};

} // namespace fretlark
