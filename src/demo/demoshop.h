#pragma once

#include "core/staffpassword.h"

#include <QDate>
#include <QList>
#include <QString>

struct TillContext;

/// A small convenience store to try the till with: its products (see
/// DemoCatalogue) with VAT on the goods that carry it, three multi-buy
/// offers (a meal deal of three groups among them), two members of staff
/// with passwords made up on the spot, the shop's details and receipt
/// settings, and a few days of past trading rung up through the sale itself,
/// so the history and the reports have something to show.
///
/// It goes only into a shop without products or sales, and all of it in one
/// unit of work: a failure anywhere leaves the database as it was.
class DemoShop {
public:
    struct StaffLogin {
        QString displayName;
        QString userName;
        QString password; // shown once; only its hash is stored
        QString role;
    };
    struct Result {
        bool loaded = false;
        QString error;
        QList<StaffLogin> staff;
        int products = 0;
        int offers = 0;
        int pastSales = 0;
    };

    explicit DemoShop(TillContext& till) : m_till(till) {}

    /// How hard the staff passwords are hashed (tests take the quick one).
    StaffPassword::Strength strength = StaffPassword::Strength::Interactive;
    /// Days of past trading before today.
    int pastDays = 3;
    int salesPerDay = 24;

    Result Load();

    /// The message for a database that already holds a shop.
    static QString notEmptyText();

private:
    TillContext& m_till;
};
