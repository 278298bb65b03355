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
    /// failure leaves the defaults and whatever was read before it.
    void InitializeSettings();

    /// Shows "<n> Product type(s) about to expire. ..." when batches in stock
    /// are within their product's alert days.
    void CheckExpireQty();

    /// The buttons denied to CurrentStaff; nothing (the failure shown) when
    /// the permissions cannot be read.
    std::optional<QList<Permissions::Button>> DeniedButtons();

    /// "09-05-2012  14:7": day and month two digits, year four, two blanks,
    /// hour and minute as plain numbers.
    static QString ClockText(const QDateTime& at);

private:
    TillContext& m_till;
};
