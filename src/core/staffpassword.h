#pragma once

#include <QString>

/// Staff passwords as stored in staff.password: an Argon2id hash in libsodium's
/// string form, never the password itself. The staff screen sets passwords
/// with Hash; login checks them with Verify.
class StaffPassword {
public:
    /// Work factors of the hash. Interactive is the shop's setting; tests may
    /// use Minimum so that creating staff stays quick.
    enum class Strength { Interactive, Minimum };

    /// The hash to store; empty when hashing failed (out of memory).
    static QString Hash(const QString& password, Strength strength = Strength::Interactive);
    /// True when the password matches the stored hash. A stored value that is
    /// not a hash (empty, or an old plain text) never matches.
    static bool Verify(const QString& storedHash, const QString& password);
};
