#pragma once

#include "core/permissions.h"

#include <QDateTime>
#include <optional>
#include <QString>

struct TillContext;

/// The main menu's routines that other parts use: reading the settings table
/// into the session's switches, the expiry warning and the clock text.
class MainMenuLogic {
public:
    explicit MainMenuLogic(TillContext& till) : m_till(till) {}

    /// Resets the switches to their defaults, then reads sysdatatext. A
    /// failure is logged and shown, and leaves the defaults.
    void InitializeSettings();
    static QString settingsFailureMessage()
    {
        return QStringLiteral("The till's settings could not be read. It runs on its defaults (no automatic "
                              "receipt, default cash drawer) until it is started again");
    }

    /// Shows "<n> Product type(s) about to expire. ..." when batches in stock
    /// are within their product's alert days.
    void CheckExpireQty();

    /// The buttons denied to CurrentStaff; nothing (the failure shown and
    /// logged) when the permissions cannot be read: the caller then shuts
    /// every gated button.
    std::optional<QList<Permissions::Button>> DeniedButtons();

    /// "09-05-2012  14:7": day and month two digits, year four, two blanks,
    /// hour and minute as plain numbers.
    static QString ClockText(const QDateTime& at);

private:
    TillContext& m_till;
};
