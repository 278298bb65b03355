#pragma once

#include "core/recordstore.h"

#include <QDate>
#include <optional>

/// The intake list: deliveries between two days (both included) or with one
/// invoice reference, and taking an intake back.
class StockAddList : public RecordStore
{
public:
    using RecordStore::RecordStore;

    /// With an invoice reference the dates do not matter. Rows carry
    /// invoiceid, description, quantity, date, staff, expiredate, addid and
    /// itemcode; nothing when the query failed.
    std::optional<Rows> Find(const QDate& start, const QDate& end, const QString& invoice);
    /// Takes the intake `addid` back: its quantity, read from the intake
    /// itself, comes off the stock unless the stock is lower, and the intake
    /// is deleted, all in one unit of work. An intake already taken back (on
    /// another till) is refused with "Please select and record". True when
    /// cancelled.
    bool Cancel(qint64 addid);
};

/// The stock count list: counts between two days, both included.
class StockUpdateList : public RecordStore
{
public:
    using RecordStore::RecordStore;

    /// Rows carry description, date, currentqty, newqty, difference, staff,
    /// itemcode and updateid; nothing when the query failed.
    std::optional<Rows> Find(const QDate& start, const QDate& end);
};
