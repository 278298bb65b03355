#pragma once

#include "core/screens/touchkey.h"

/// A touch key of the sales screens. It never takes the focus, so a
/// scanner's keys reach the screen, and it asks for little room, so the
/// whole till fits on a 1024x768 display; long captions wrap.
class SaleKey : public TouchKey {
    Q_OBJECT

public:
    static constexpr int MinimumHeight = 52;

    explicit SaleKey(const QString& caption = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
