/*
 * Keeps the two forms of a stored password apart by the text it begins with: a hash goes to the
 * verifier, a plain one is compared as it stands.
 */
#include "shell/modUserPassword.h"

#include "platform/dao/Password.h"
#include "platform/vb/Variant.h"

namespace palvo {

namespace {
const QString kHashPrefix = QStringLiteral("$argon2");
}

QString HashUserPassword(const QString& password)
{
    return QString::fromLatin1(dao::makeVerifier(password));
}

bool IsUserPasswordHash(const QVariant& stored)
{
    return !vb::IsNullOrEmpty(stored) && stored.toString().startsWith(kHashPrefix);
}

bool UserPasswordMatches(const QVariant& stored, const QString& typed)
{
    if (vb::IsNullOrEmpty(stored) || typed.isEmpty())
        return false;
    const QString value = stored.toString();
    if (value.isEmpty())
        return false;
    // Sorted out first, since a hash compared as text would not match its password.
    if (IsUserPasswordHash(stored))
        return dao::verifyPassword(value.toLatin1(), typed);
    return value == typed;
}

} // namespace palvo
