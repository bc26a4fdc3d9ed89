#include "platform/dao/Password.h"

#include "platform/vb/Error.h"

#include <QMutex>
#include <QSet>

#include <sodium.h>

namespace palvo::dao {

namespace {

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw vb::Error(3000, QStringLiteral("The password library could not start."), QStringLiteral("DAO"));
}

// A keyed hash of verifier and password; the key lives only in this process.
QByteArray rememberKey(const QByteArray& verifier, const QByteArray& password)
{
    static unsigned char key[crypto_generichash_KEYBYTES];
    static const bool keyed = [] {
        randombytes_buf(key, sizeof key);
        return true;
    }();
    (void)keyed;
    crypto_generichash_state state;
    crypto_generichash_init(&state, key, sizeof key, crypto_generichash_BYTES);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(verifier.constData()), size_t(verifier.size()));
    const unsigned char sep = 0;
    crypto_generichash_update(&state, &sep, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()));
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()));
    return out;
}

QMutex g_mutex;
QSet<QByteArray> g_verified;

// A verifier comes from a file or a row that may have been made elsewhere; its
// costs decide how long the check runs and how much memory it takes. Only the
// kind and the costs this program writes (with a little room) are worked out:
// argon2id, version 19, one lane, at most twice our memory and time.
bool costsAreOurs(const QByteArray& verifier)
{
    if (verifier.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QList<QByteArray> parts = verifier.split('$');
    // "", "argon2id", "v=19", "m=..,t=..,p=..", salt, hash
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != "argon2id" || parts[2] != "v=19")
        return false;
    const QList<QByteArray> costs = parts[3].split(',');
    if (costs.size() != 3 || !costs[0].startsWith("m=") || !costs[1].startsWith("t=") || costs[2] != "p=1")
        return false;
    bool okM = false;
    bool okT = false;
    const qulonglong kib = costs[0].mid(2).toULongLong(&okM);
    const qulonglong passes = costs[1].mid(2).toULongLong(&okT);
    if (!okM || !okT || costs[0].size() > 12 || costs[1].size() > 12)
        return false;
    const qulonglong ourKib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
    const qulonglong ourPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    return kib >= 1 && kib <= 2 * ourKib && passes >= 1 && passes <= 2 * ourPasses;
}

} // namespace

QString passwordFromConnect(const QString& connect)
{
    const QStringList parts = connect.split(u';');
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return QString();
}

QByteArray makeVerifier(const QString& password)
{
    ensureSodium();
    const QByteArray pwd = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pwd.constData(), quint64(pwd.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw vb::Error(3035, QStringLiteral("System resource exceeded."), QStringLiteral("DAO"));
    return QByteArray(out);
}

bool verifyPassword(const QByteArray& verifier, const QString& password)
{
    ensureSodium();
    const QByteArray pwd = password.toUtf8();
    const QByteArray key = rememberKey(verifier, pwd);
    {
        QMutexLocker lock(&g_mutex);
        if (g_verified.contains(key))
            return true;
    }
    if (!costsAreOurs(verifier))
        return false;
    if (crypto_pwhash_str_verify(verifier.constData(), pwd.constData(), quint64(pwd.size())) != 0)
        return false;
    QMutexLocker lock(&g_mutex);
    g_verified.insert(key);
    return true;
}

} // namespace palvo::dao
