/*
 * Hashes and checks staff passwords with libsodium's crypto_pwhash_str string format, initialising
 * the library once on first use. If that initialisation fails, Hash returns an empty string and
 * Verify returns false.
 */
#include "core/staffpassword.h"

#include <sodium.h>

namespace {
bool sodiumReady()
{
    // A function-local static, so sodium_init runs once and its result is reused on every later
    // call.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString StaffPassword::Hash(const QString& password, Strength strength)
{
    if (!sodiumReady())
        return {};
    const QByteArray pw = password.toUtf8();
    const unsigned long long ops =
        strength == Strength::Minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = strength == Strength::Minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), ops, mem) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool StaffPassword::Verify(const QString& storedHash, const QString& password)
{
    if (!sodiumReady() || storedHash.isEmpty())
        return false;
    const QByteArray hash = storedHash.toLatin1();
    // A stored value that would not fit libsodium's string buffer of crypto_pwhash_STRBYTES,
    // terminating null included, is refused before it is checked.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}
