#pragma once

#include <QDateTime>

/// Source of the current date and time. Logic reads time only through this,
/// so tests can pin the clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

/// A clock that stays where it is put.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2012, 5, 9), QTime(14, 7, 0))) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }

private:
    QDateTime m_at;
};
