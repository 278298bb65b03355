#pragma once

#include "devices/cashdrawer.h"
#include "devices/poledisplay.h"

#include <QStringList>

/// Pole display for tests: keeps every exchange as text.
class RecordingPoleDisplay : public PoleDisplay {
public:
    void IniPoleDisplay() override { calls << QStringLiteral("init"); }
    void DisplayItemOnly(const QString& item, const QString& amt1) override
    {
        calls << QStringLiteral("one|%1|%2").arg(item, amt1);
    }
    void ShowPoleTwoLines(const QString& l1, const QString& a1, const QString& l2, const QString& a2) override
    {
        calls << QStringLiteral("two|%1|%2|%3|%4").arg(l1, a1, l2, a2);
    }
    void DisplayTitle(const QString& title) override { calls << QStringLiteral("title|%1").arg(title); }
    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
    QStringList calls;
};

/// Cash drawer for tests: counts openings; can be told to fail.
class RecordingCashDrawer : public CashDrawer {
public:
    bool OpenCashDrawer() override
    {
        ++opened;
        return !fail;
    }
    int opened = 0;
    bool fail = false;
};
