#pragma once

// Users.Password holds a salted, slow hash of the password, in the same Text
// column. Rows written before passwords were hashed still hold the password
// itself; such a row is accepted once and hashed at that login.

#include <QString>
#include <QVariant>

namespace palvo {

// A new salted hash of `password` (a different text each call).
QString HashUserPassword(const QString& password);

// True when the stored value is a hash made by HashUserPassword.
bool IsUserPasswordHash(const QVariant& stored);

// Whether `typed` is the password the stored value stands for. Letter case
// counts. A stored plain password is compared as text; Null or an empty
// stored value matches nothing.
bool UserPasswordMatches(const QVariant& stored, const QString& typed);

} // namespace palvo
