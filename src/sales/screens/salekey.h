#pragma once

#include <QPushButton>

/// A touch key of the sales screens. Long captions (department names, "MORE
/// DEPARTMENTS >>") wrap onto two lines instead of widening the screen, so
/// the whole till fits on a 1024x768 display.
class SaleKey : public QPushButton {
    Q_OBJECT

public:
    static constexpr int MinimumHeight = 52;

    explicit SaleKey(const QString& caption = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
