/*
 * Records every message shown, with its kind, in one list in call order. AskConfirm takes its
 * return value from the answers queue and falls back to defaultAnswer once the queue is empty.
 * Tests read the list back whole, filtered by kind, or just its last text.
 */
#pragma once

#include "core/messages.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

/// Messages for tests: keeps every message shown and answers AskConfirm from
/// a script of answers (Yes once the script runs out, unless told otherwise).
class RecordingMessages : public Messages {
public:
    enum Kind { Error, Info, Confirm };
    struct Shown {
        Kind kind;
        QString text;
    };

    void ShowError(const QString& m) override { shown.append({Error, m}); }
    void ShowInfo(const QString& m) override { shown.append({Info, m}); }
    int AskConfirm(const QString& m) override
    {
        shown.append({Confirm, m});
        // Each call uses up one queued answer. With one answer queued, the first confirm returns
        // it and every later confirm returns defaultAnswer.
        return answers.isEmpty() ? defaultAnswer : answers.dequeue();
    }

    void clear()
    {
        shown.clear();
        answers.clear();
        // clear() also puts defaultAnswer back to Yes, so a test that changed it does not pass
        // that answer on to the next test.
        defaultAnswer = Yes;
    }
    QStringList errors() const { return texts(Error); }
    QStringList infos() const { return texts(Info); }
    QStringList confirms() const { return texts(Confirm); }
    QStringList all() const
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }

    QList<Shown> shown;
    QQueue<int> answers;
    int defaultAnswer = Yes;

private:
    QStringList texts(Kind k) const
    {
        QStringList out;
        for (const auto& s : shown)
            if (s.kind == k)
                out << s.text;
        return out;
    }
};
