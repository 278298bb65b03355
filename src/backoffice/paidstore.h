#pragma once

#include "core/recordstore.h"

#include <functional>

class CashDrawer;

/// Money put into or taken out of the till outside a sale: one paidinout
/// row (who, when, how much, why, 0 in / 1 out), then the drawer opens.
class PaidStore : public RecordStore
{
public:
    enum Mode { PaidIn = 0, PaidOut = 1 };

    /// `drawer` may be null (no drawer on this till).
    PaidStore(TillContext& till, CashDrawer* drawer) : RecordStore(till), m_drawer(drawer) {}

    /// Asks "Are you sure to save this record ?", refuses an amount of
    /// "0.00" or an empty description, stores the row under the logged-in
    /// staff and the clock's date and time, and only then opens the drawer
    /// (a drawer that cannot open is reported by the drawer itself). A failed
    /// insert is reported and leaves the drawer shut. `stored` runs between
    /// the row and the drawer (the screen closes there). True when stored.
    bool Record(Mode mode, const QString& amountText, const QString& description,
                const std::function<void()>& stored = {});

private:
    CashDrawer* m_drawer;
};
