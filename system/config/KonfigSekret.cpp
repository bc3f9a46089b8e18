#include "system/config/KonfigSekret.h"

#include "foundation/coding/StrCoded.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "system/config/Konfiguracja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <memory>
#include <unistd.h>

namespace KonfigSekret {

namespace {

const QString Prefix = QStringLiteral("enc1:");
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

using TCipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray ReadKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku klucza %1").arg(path));
    const QByteArray key = file.readAll();
    if (key.size() != KeySize)
        throw Exception(QStringLiteral("Plik klucza %1 jest uszkodzony").arg(path));
    return key;
}

// Puts the finished key under its name unless a key is there already: a stored password is readable only
// by the key it was encrypted with, so a key, once there, is never replaced. False when another was first.
bool PutInPlace(const QByteArray& made, const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    if (::link(made.constData(), target.constData()) == 0)
        return true;
    int error = errno;
    // A file system without hard links.
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
        if (::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        error = errno;
    }
    if (error == EEXIST)
        return false;
    throw EInOutError(QStringLiteral("Nie można zapisać pliku klucza %1: %2.")
                          .arg(QDir::toNativeSeparators(path), TWholeFile::ErrorText(error)));
}

// The key's folder is the program's own: the levels of it the program makes are for the user alone, one there
// already keeps its mode.
void MakeKeyFolder(const QString& folder)
{
    QStringList missing;
    for (QString level = folder; !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).absolutePath();
        if (parent == level)
            break;
        level = parent;
    }
    for (const QString& level : missing)
        if (::mkdir(QFile::encodeName(level).constData(), 0700) != 0 && errno != EEXIST)
            throw EInOutError(QStringLiteral("Nie można utworzyć katalogu %1: %2.")
                                  .arg(QDir::toNativeSeparators(level), TWholeFile::ErrorText(errno)));
}

// Only encrypting makes a missing key: a fresh key could never read what is already stored. It is written
// whole for the user alone before it takes its name, so a full disk leaves no key, never a cut one.
QByteArray Key(bool createMissing)
{
    const QString path = KeyFilePath();
    if (QFile::exists(path))
        return ReadKey(path);
    if (!createMissing)
        throw Exception(QStringLiteral("Brak pliku klucza %1").arg(path));
    QByteArray key(KeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KeySize) != 1)
        throw Exception(QStringLiteral("Nie można wylosować klucza"));
    MakeKeyFolder(QFileInfo(path).absolutePath());
    TWholeFile file(path, TWholeFile::TAccess::Private);
    file.Write(key);
    file.Finish();
    const bool made = PutInPlace(file.WritePath(), path);
    file.Discard();
    return made ? key : ReadKey(path);
}

TCipherCtx NewCtx()
{
    TCipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw Exception(QStringLiteral("Brak pamięci na szyfrowanie"));
    return ctx;
}

const unsigned char* Bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
unsigned char* Bytes(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

// The text coding of StrCoded: hexadecimal digits, 16 for the key and 16 for each slice of the text.
bool WKodowaniuTekstu(const QString& stored)
{
    constexpr int BlockDigits = 16;
    if (stored.isEmpty() || stored.size() % BlockDigits != 0)
        return false;
    for (const QChar c : stored)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

} // namespace

QString KeyFilePath()
{
    const QString fromEnv = qEnvironmentVariable("VH_CONFIG_KEY_FILE");
    return fromEnv.isEmpty() ? ProgramDataFolder() + QStringLiteral("konfig.key") : fromEnv;
}

QString Zaszyfruj(const QString& plain)
{
    const QByteArray key = Key(true);
    const QByteArray data = plain.toUtf8();
    QByteArray nonce(NonceSize, '\0');
    if (RAND_bytes(Bytes(nonce), NonceSize) != 1)
        throw Exception(QStringLiteral("Nie można wylosować wektora szyfrowania"));
    QByteArray out(data.size(), '\0');
    QByteArray tag(TagSize, '\0');
    int len = 0;
    int total = 0;
    const TCipherCtx ctx = NewCtx();
    const bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) == 1
        && EVP_EncryptUpdate(ctx.get(), Bytes(out), &len, Bytes(data), int(data.size())) == 1
        && (total = len, EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + total, &len) == 1)
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1;
    if (!ok)
        throw Exception(QStringLiteral("Nie można zaszyfrować wartości"));
    return Prefix + QString::fromLatin1((nonce + out + tag).toBase64());
}

bool Zaszyfrowany(const QString& stored) { return stored.startsWith(Prefix); }

QString OdszyfrujHaslo(const QString& stored)
{
    if (Zaszyfrowany(stored) || !WKodowaniuTekstu(stored))
        return Odszyfruj(stored);
    QString plain;
    StrCoded::KodujDekodujTekst(stored, false, plain);
    return plain;
}

QString Odszyfruj(const QString& stored)
{
    if (!Zaszyfrowany(stored))
        return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1());
    if (raw.size() < NonceSize + TagSize)
        throw Exception(QStringLiteral("Zaszyfrowana wartość jest uszkodzona"));
    const QByteArray key = Key(false);
    const QByteArray nonce = raw.left(NonceSize);
    QByteArray tag = raw.right(TagSize);
    const QByteArray cipher = raw.mid(NonceSize, raw.size() - NonceSize - TagSize);
    QByteArray out(cipher.size(), '\0');
    int len = 0;
    const TCipherCtx ctx = NewCtx();
    const bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) == 1
        && EVP_DecryptUpdate(ctx.get(), Bytes(out), &len, Bytes(cipher), int(cipher.size())) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + len, &len) == 1;
    if (!ok)
        throw Exception(
            QStringLiteral("Zaszyfrowanej wartości nie można odczytać kluczem z pliku %1").arg(KeyFilePath()));
    return QString::fromUtf8(out);
}

QByteArray Mac(const QByteArray& data)
{
    // The encryption key itself is not used for a second purpose: the MAC key is derived from it.
    static const QByteArray Label = QByteArrayLiteral("vh-konfig-mac-1");
    const QByteArray key = Key(true);
    QByteArray macKey(EVP_MAX_MD_SIZE, '\0');
    unsigned int macKeyLen = 0;
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int outLen = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), Bytes(Label), size_t(Label.size()), Bytes(macKey),
              &macKeyLen)
        || !HMAC(EVP_sha256(), macKey.constData(), int(macKeyLen), Bytes(data), size_t(data.size()), Bytes(out), &outLen))
        throw Exception(QStringLiteral("Nie można obliczyć sumy kontrolnej"));
    out.truncate(int(outLen));
    return out;
}

} // namespace KonfigSekret
