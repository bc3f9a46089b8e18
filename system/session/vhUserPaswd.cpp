/*
 * Encodes passwords into a five-part text and checks typed passwords against it. Encoding draws a
 * salt and derives two hashes with it, one of the password as typed and one of its lower-case
 * form. Checking splits the text, derives again with the stored salt and round count, and compares
 * the bytes. SprawdzHaslo tries the exact form first and asks the system database for the user's
 * case rule only when that fails.
 */
#include "system/session/vhUserPaswd.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"

#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// The check compares this name literally, so changing it makes every text already stored fail.
const QString Scheme = QStringLiteral("pbkdf2-sha256");
// Applies to new texts only; older ones carry their own count and still verify after a change
// here.
constexpr int Iterations = 120000;
constexpr int SaltBytes = 16;
// 24 bytes become 32 base64 characters and the 16 salt bytes become 22, so a full text takes 13 +
// 6 + 22 + 32 + 32 characters and four separators, 109 in all. Another length here would no longer
// match hashes already stored.
constexpr int HashBytes = 24;

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), HashBytes,
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw Exception(QStringLiteral("Nie można zakodować hasła."));
    return out;
}

// Base64 without padding keeps the stored text short enough for the password column.
constexpr auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString Text(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(Base64Options)); }

QByteArray Bytes(const QString& text) { return QByteArray::fromBase64(text.toLatin1(), Base64Options); }

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // The sizes must be compared first, because CRYPTO_memcmp reads the same number of bytes from
    // both. Its running time does not depend on where the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// The user's rule asks for letter case, where the database has that setting.
bool WielkoscLiterMaZnaczenie(int32_t userId)
{
    // Without a system database the answer is false, so letter case is ignored.
    if (!GlobalSystemDatabase || !GlobalSystemTransaction)
        return false;
    // A transaction started here is left open for later users of the global one.
    if (!GlobalSystemTransaction->Active())
        GlobalSystemTransaction->vhBeginTrans(QStringLiteral("-c"));
    TvhSQL query;
    query.SetDatabase(GlobalSystemDatabase);
    query.SetTransaction(GlobalSystemTransaction);
    query.SetSQL(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS RF WHERE RF.RDB$RELATION_NAME = 'REGULYHASEL' "
                                "AND RF.RDB$FIELD_NAME = 'UWZG_WIEL_LIT'"));
    // The catalogue is asked first, because selecting a column that does not exist would fail.
    const bool hasColumn = query.vhExecQuery(QStringLiteral("-a-e")) && !query.Eof();
    query.vhClose(QStringLiteral("-a-e"));
    if (!hasColumn)
        return false;
    query.SetSQL(QStringLiteral("SELECT R.UWZG_WIEL_LIT FROM REGULYHASEL R JOIN UZYTKOWNIK U "
                                "ON R.ID_REGULYHASEL = U.ID_REGULYHASEL WHERE U.ID_UZYTKOWNIK = :ID"));
    query.Param(0).SetAsInteger(userId);
    // The join yields no row for a user without a rule, which also reads as case not counting.
    const bool matters = query.vhExecQuery(QStringLiteral("-a-e")) && !query.Eof() && query.Field(0).AsInteger() == 1;
    query.vhClose(QStringLiteral("-a-e"));
    return matters;
}

} // namespace

QString ZakodujHaslo(const QString& password, int32_t)
{
    return ZakodujHasloRundami(password, Iterations);
}

QString ZakodujHasloRundami(const QString& password, int iterations)
{
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
        throw Exception(QStringLiteral("Nie można zakodować hasła."));
    // "$" is not in the base64url alphabet, so it can separate the parts without escaping.
    return QStringList{Scheme, QString::number(iterations), Text(salt), Text(Derive(password, salt, iterations)),
                       Text(Derive(password.toLower(), salt, iterations))}
        .join(u'$');
}

bool SprawdzHasloWgReguly(const QString& password, const QString& stored, bool caseMatters)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 5 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = Bytes(parts[2]);
    if (SameBytes(Derive(password, salt, iterations), Bytes(parts[3])))
        return true;
    // With "Abc1" stored, a typed "aBC1" fails the exact hash, but its lower-case form "abc1"
    // matches the fifth part.
    return !caseMatters && !password.isEmpty() && SameBytes(Derive(password.toLower(), salt, iterations), Bytes(parts[4]));
}

bool SprawdzHaslo(const QString& password, int32_t userId, const QString& stored)
{
    // An exact match is accepted under either rule, so the common case needs no database query.
    if (SprawdzHasloWgReguly(password, stored, true))
        return true;
    return !password.isEmpty() && !WielkoscLiterMaZnaczenie(userId) && SprawdzHasloWgReguly(password, stored, false);
}
