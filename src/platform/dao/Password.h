#pragma once

// The database password. The file keeps a salted verifier of it (never the
// password); opening with another password fails with 3031. The file itself
// is not encrypted.

#include <QByteArray>
#include <QString>

namespace palvo::dao {

// The password of a connect text such as ";Pwd=secret" (empty when none).
QString passwordFromConnect(const QString& connect);

QByteArray makeVerifier(const QString& password);
// True when `password` is the one the verifier was made from. Verifying is
// slow on purpose; a password once verified for a verifier is remembered for
// the process (keyed by a hash under a random key), so reopening stays cheap.
// A verifier of another kind, or with costs above what makeVerifier writes
// (with a little room), matches no password and is refused at once.
bool verifyPassword(const QByteArray& verifier, const QString& password);

} // namespace palvo::dao
