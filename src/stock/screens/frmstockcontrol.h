#pragma once

#include "core/screens/menunavigation.h"

#include <QWidget>

class Messages;
class ScreenRegistry;

/// The stock control menu: ten buttons opening the stock screens; "<< Back"
/// returns to the main menu. A button whose screen is not built yet says so.
class frmStockControl : public QWidget
{
    Q_OBJECT
public:
    frmStockControl(ScreenRegistry& screens, Messages& messages, QWidget* parent = nullptr);

    /// The buttons that open a screen, and the screen each opens.
    static QList<MenuTarget> menuTargets();

signals:
    /// "Add Stock" (false) or "Update Stock" (true), just before the stock
    /// add/update dialog is shown: the dialog sets its mode and caption.
    void addUpdateRequested(bool update);
};
