#pragma once

#include "core/recordstore.h"
#include "core/staffpassword.h"

/// What the staff screen holds for one member of staff. The password and
/// its confirmation are never read back from the database.
struct StaffFields {
    qint64 staffid = 0;
    QString firstname;
    QString surname;
    QString displayname;
    QString salary;
    QString username;
    QString email;
    QString telephone;
    QString address;
    QString password;
    QString confirm;
};

/// The staff table behind the staff screen: Find, a member of staff's
/// placeholder for a new person, Save and Delete. Passwords are stored only
/// as their hash. Denied permissions are kept by display name, so a rename
/// takes them along and a deletion removes them.
class StaffStore : public RecordStore {
public:
    explicit StaffStore(TillContext& till, StaffPassword::Strength strength = StaffPassword::Strength::Interactive)
        : RecordStore(till), m_strength(strength)
    {
    }

    /// Up to 20 members of staff by first name and surname, or by address;
    /// "Please fill any text box" and nothing when all three are empty.
    Rows Find(const QString& firstname, const QString& surname, const QString& address);

    /// The placeholder the current member of staff works on: their newest
    /// row when it is still a 'temp' one, else a new one. 0 (failure
    /// reported) when it cannot be made.
    qint64 New();

    /// Asks, runs the checks in their order (the first failing one shown),
    /// then writes the person with the hash of the password in one
    /// transaction, moving their denied permissions along when the display
    /// name changed. True when saved.
    bool Save(const StaffFields& staff);

    /// Asks, then removes the person and their denied permissions. True
    /// when removed.
    bool Delete(qint64 staffid);

private:
    StaffPassword::Strength m_strength;
};
