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
    if (crypto_pwhash_str_verify(verifier.constData(), pwd.constData(), quint64(pwd.size())) != 0)
        return false;
    QMutexLocker lock(&g_mutex);
    g_verified.insert(key);
    return true;
}

} // namespace palvo::dao
