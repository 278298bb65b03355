/*
 * The four currency-note keys in table note. Load reports whether a key has a row, and Save then
 * updates or inserts it and emits catalogueChanged(Notes). ValueText turns the keypad amount into
 * the whole-pound text the screen shows.
 */
#include "backoffice/notestore.h"

#include "core/database.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <cmath>

Rows NoteStore::List()
{
    return list(QStringLiteral("select * from note order by noteid"));
}

std::optional<NoteStore::Loaded> NoteStore::Load(int noteid)
{
    const std::optional<Row> row = load(QStringLiteral("select * from note where noteid=?"), {noteid});
    if (!row)
        return std::nullopt;
    Loaded out;
    // Set even when no row exists, so a later Save inserts the row under this key.
    out.note.noteid = noteid;
    out.rowExists = row->size() > 0;
    if (out.rowExists) {
        out.note.description = row->text(QStringLiteral("description"));
        out.note.value = row->text(QStringLiteral("notevalue"));
    }
    return out;
}

bool NoteStore::Save(const CurrencyNote& note, bool rowExists)
{
    if (!confirm(QStringLiteral("Are you sure to save this description ?")))
        return false;
    // Both empty fields are checked, and only the first failing message is shown.
    if (!validate({{!note.description.isEmpty(), QStringLiteral("Please enter any description eg:- £50")},
                   {!note.value.isEmpty(), QStringLiteral("Please enter any value related to description")}}))
        return false;
    const bool saved = write([&](Database& db) {
        if (rowExists)
            db.ExecuteSql(QStringLiteral("update note set description=?, notevalue=? where noteid=?"),
                          {note.description, note.value.toInt(), note.noteid});
        else
            db.ExecuteSql(QStringLiteral("insert into note values(?, ?, ?)"),
                          {note.noteid, note.value.toInt(), note.description});
    });
    if (saved)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Notes);
    return saved;
}

QString NoteStore::ValueText(double keypadValue)
{
    // Rounded to the nearest pound: 19.6 gives 20 and 0.49 gives 0, which shows as "".
    const long long pounds = std::llround(keypadValue);
    return pounds == 0 ? QString() : QString::number(pounds);
}
