/*
 * Loads X.509 certificates with their keys and chains from PKCS#12, DER or PEM data, and answers
 * questions about them: names, dates, usage, fitness for signing and trust. An object owns its
 * OpenSSL handles from construction to destruction. A folder of certificates is read through the
 * same loader, and the chain check in turn uses such a folder as its set of authorities. OpenSSL's
 * error queue is shared by the whole thread, so methods clear it after attempts that are expected
 * to fail.
 */
#include "platform/crypto/X509Certificate.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

struct TBioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using TBio = std::unique_ptr<BIO, TBioFree>;

// The BIO reads the data in place, so the array must outlive it. Reading also uses it up, which is
// why each attempt at a format makes a new one.
TBio MemoryBio(const QByteArray& data)
{
    return TBio(BIO_new_mem_buf(data.constData(), int(data.size())));
}

QString CommonName(const X509_NAME* name)
{
    // Starting from -1 finds the first common name; a name without one gives an empty text.
    const int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index < 0)
        return {};
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0)
        return {};
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return result;
}

// Hands the password to the PEM reader, cut to its buffer and without a closing zero, since the
// returned length counts. Having a callback also keeps OpenSSL from asking for the password on the
// terminal.
int PassphraseCallback(char* buffer, int size, int, void* userData)
{
    const auto* password = static_cast<const QByteArray*>(userData);
    const int length = std::min(size, int(password->size()));
    std::copy_n(password->constData(), length, buffer);
    return length;
}

} // namespace

// Reports the oldest queued error and empties the queue, so a second call in a row gives the text
// for an unknown error.
QString OpenSslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("nieznany błąd OpenSSL");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// Takes ownership of all three handles; the caller must not free them afterwards. A missing chain
// becomes an empty stack, while the key may stay null for a certificate without one.
TX509Certificate::TX509Certificate(X509* certificate, EVP_PKEY* key, STACK_OF(X509) * chain)
    : FCertificate(certificate), FKey(key), FChain(chain ? chain : sk_X509_new_null())
{
}

TX509Certificate::~TX509Certificate()
{
    X509_free(FCertificate);
    EVP_PKEY_free(FKey);
    sk_X509_pop_free(FChain, X509_free);
}

// Tries PKCS#12, then DER, then PEM, going on only when the data does not parse as the format
// before. Once the data is PKCS#12, a failure is final and is thrown.
std::shared_ptr<TX509Certificate> TX509Certificate::LoadFromData(const QByteArray& data, const QString& password)
{
    QByteArray secret = password.toUtf8();
    {
        TBio bio = MemoryBio(data);
        if (PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr)) {
            // A file without a password opens with none and with the empty one alike.
            const bool opens = !PKCS12_mac_present(p12) || PKCS12_verify_mac(p12, secret.constData(), -1) == 1
                               || (secret.isEmpty() && PKCS12_verify_mac(p12, nullptr, 0) == 1);
            // The password is checked apart from parsing, so that a wrong one raises
            // ECertificatePassword and a damaged file the general ECertificateFormat.
            if (!opens) {
                PKCS12_free(p12);
                ERR_clear_error();
                throw ECertificatePassword(password.isEmpty() ? QStringLiteral("Plik PKCS#12 jest chroniony hasłem")
                                                              : QStringLiteral("Hasło nie otwiera pliku PKCS#12"));
            }
            X509* cert = nullptr;
            EVP_PKEY* key = nullptr;
            STACK_OF(X509)* chain = nullptr;
            const int ok = PKCS12_parse(p12, secret.constData(), &key, &cert, &chain);
            PKCS12_free(p12);
            // A container holding only a key parses well but has no certificate, so it is refused
            // too, and whatever was handed out is freed.
            if (ok != 1 || !cert) {
                X509_free(cert);
                EVP_PKEY_free(key);
                sk_X509_pop_free(chain, X509_free);
                throw ECertificateFormat(QStringLiteral("Nie można otworzyć pliku PKCS#12: %1").arg(OpenSslError()));
            }
            return std::make_shared<TX509Certificate>(cert, key, chain);
        }
    }
    ERR_clear_error();
    {
        TBio bio = MemoryBio(data);
        if (X509* cert = d2i_X509_bio(bio.get(), nullptr))
            return std::make_shared<TX509Certificate>(cert, nullptr, nullptr);
    }
    ERR_clear_error();
    TBio bio = MemoryBio(data);
    // The first certificate in the text becomes the object's own; any others go to the chain
    // below.
    X509* cert = PEM_read_bio_X509(bio.get(), nullptr, PassphraseCallback, &secret);
    if (!cert) {
        ERR_clear_error();
        throw ECertificateFormat(QStringLiteral("Nieznany format pliku z certyfikatem"));
    }
    STACK_OF(X509)* chain = sk_X509_new_null();
    EVP_PKEY* key = nullptr;
    TBio rest = MemoryBio(data);
    STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(rest.get(), nullptr, PassphraseCallback, &secret);
    for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
        X509_INFO* info = sk_X509_INFO_value(infos, i);
        // The first certificate turns up again in this second pass and is left out by comparison.
        // The others get a reference of their own, because freeing the infos drops theirs.
        if (info->x509 && X509_cmp(info->x509, cert) != 0) {
            X509_up_ref(info->x509);
            sk_X509_push(chain, info->x509);
        }
    }
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
    ERR_clear_error();
    TBio keyBio = MemoryBio(data);
    // The key is optional: without one in the data, or if it cannot be decrypted, it stays null
    // and the certificate still loads.
    key = PEM_read_bio_PrivateKey(keyBio.get(), nullptr, PassphraseCallback, &secret);
    ERR_clear_error();
    secret.fill('\0');
    return std::make_shared<TX509Certificate>(cert, key, chain);
}

std::shared_ptr<TX509Certificate> TX509Certificate::LoadFromFile(const QString& path, const QString& password)
{
    QFile file(path);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw ECertificateFormat(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    return LoadFromData(file.readAll(), password);
}

QString TX509Certificate::SubjectCommonName() const
{
    return CommonName(X509_get_subject_name(FCertificate));
}

QString TX509Certificate::IssuerCommonName() const
{
    return CommonName(X509_get_issuer_name(FCertificate));
}

namespace {

QString NameText(const X509_NAME* name)
{
    TBio bio(BIO_new(BIO_s_mem()));
    // The RFC 2253 form lists the most specific part first. Removing the flag leaves letters
    // beyond ASCII readable: "Ż" stays itself and does not become \C5\BB.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO goes.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, int(length));
}

QDateTime AsnTime(const ASN1_TIME* time)
{
    struct tm parts = {};
    if (ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    // The C structure counts years from 1900 and months from 0, so March 2024 arrives as 124 and
    // 2. An unreadable time gives an invalid QDateTime.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

struct TStoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct TStoreCtxFree {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};

} // namespace

QString TX509Certificate::IssuerName() const
{
    return NameText(X509_get_issuer_name(FCertificate));
}

QString TX509Certificate::SubjectName() const
{
    return NameText(X509_get_subject_name(FCertificate));
}

QString TX509Certificate::SerialNumber() const
{
    // Serial numbers may be up to 20 bytes long, too long for an integer type, so the decimal text
    // is made through a big number.
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get0_serialNumber(FCertificate), nullptr);
    char* text = number ? BN_bn2dec(number) : nullptr;
    const QString result = text ? QString::fromLatin1(text) : QString();
    OPENSSL_free(text);
    BN_free(number);
    return result;
}

QDateTime TX509Certificate::NotBefore() const
{
    return AsnTime(X509_get0_notBefore(FCertificate));
}

QDateTime TX509Certificate::NotAfter() const
{
    return AsnTime(X509_get0_notAfter(FCertificate));
}

QString TX509Certificate::FriendlyName() const
{
    // The alias is kept beside the certificate and is not part of its signed content; PKCS12_parse
    // fills it from the container's friendly name.
    int length = 0;
    const unsigned char* alias = X509_alias_get0(FCertificate, &length);
    return alias ? QString::fromUtf8(reinterpret_cast<const char*>(alias), length) : QString();
}

// Changes only the alias in memory; Der gives the same bytes as before.
void TX509Certificate::SetFriendlyName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    X509_alias_set1(FCertificate, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
}

std::optional<uint32_t> TX509Certificate::KeyUsage() const
{
    // Without the extension OpenSSL reports all bits set, which would read as every usage allowed;
    // the empty optional keeps the two cases apart.
    if (!(X509_get_extension_flags(FCertificate) & EXFLAG_KUSAGE))
        return std::nullopt;
    return X509_get_key_usage(FCertificate);
}

QByteArray TX509Certificate::Der() const
{
    unsigned char* data = nullptr;
    const int length = i2d_X509(FCertificate, &data);
    if (length <= 0)
        return {};
    const QByteArray result(reinterpret_cast<const char*>(data), length);
    OPENSSL_free(data);
    return result;
}

bool TX509Certificate::KeyMatches() const
{
    // A mismatch leaves an error in the queue, which is cleared below so that a later OpenSslError
    // does not report it.
    const bool matches = FKey && X509_check_private_key(FCertificate, FKey) == 1;
    ERR_clear_error();
    return matches;
}

// Returns an empty text when the chain leads to a trusted authority at the given time, otherwise
// the reason. Trusted are the system's default store and the certificates of the folder; those in
// FChain only help to build the path.
QString TX509Certificate::ChainProblem(const QString& caFolder, const QDateTime& at) const
{
    std::unique_ptr<X509_STORE, TStoreFree> store(X509_STORE_new());
    X509_STORE_set_default_paths(store.get());
    const TCertificateFolder authorities(caFolder);
    // The store takes its own reference to each certificate, so it does not depend on the folder
    // object.
    for (const TX509CertificateRef& ca : authorities.Certificates())
        X509_STORE_add_cert(store.get(), ca->Certificate());
    ERR_clear_error();
    std::unique_ptr<X509_STORE_CTX, TStoreCtxFree> context(X509_STORE_CTX_new());
    if (X509_STORE_CTX_init(context.get(), store.get(), FCertificate, FChain) != 1)
        return OpenSslError();
    // Validity dates are judged at this moment and not at the current time, so an older signature
    // can be checked for when it was made.
    X509_STORE_CTX_set_time(context.get(), 0, time_t(at.toSecsSinceEpoch()));
    if (X509_verify_cert(context.get()) == 1)
        return {};
    ERR_clear_error();
    // The verification result is kept in the context, so clearing the error queue before does not
    // lose it.
    return QString::fromLatin1(X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())));
}

QString TX509Certificate::PublicKeyHash() const
{
    // The hash covers the public key alone, so a renewed certificate with the same key gives the
    // same 40 hex digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_pubkey_digest(FCertificate, EVP_sha1(), digest, &length) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

// Collects every problem found instead of stopping at the first; an empty list means none was
// found. Trust in the issuer is not examined here, that is the task of ChainProblem.
QStringList TX509Certificate::SigningProblems(const QDateTime& at) const
{
    QStringList problems;
    time_t moment = time_t(at.toSecsSinceEpoch());
    // OpenSSL counts an equal time as earlier, so a certificate is valid from the very second of
    // its start and no longer valid at the second of its end.
    if (X509_cmp_time(X509_get0_notBefore(FCertificate), &moment) > 0)
        problems << QStringLiteral("Certyfikat nie jest jeszcze ważny.");
    if (X509_cmp_time(X509_get0_notAfter(FCertificate), &moment) < 0)
        problems << QStringLiteral("Certyfikat utracił ważność.");
    if (!FKey)
        problems << QStringLiteral("Brak klucza prywatnego certyfikatu.");
    else if (X509_check_private_key(FCertificate, FKey) != 1)
        problems << QStringLiteral("Klucz prywatny nie należy do certyfikatu.");
    ERR_clear_error();
    const uint32_t usage = X509_get_key_usage(FCertificate);
    // A certificate without the usage extension reports all bits set and is not restricted.
    // Otherwise one of the two signing bits is enough.
    if (usage != UINT32_MAX && (usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
        problems << QStringLiteral("Certyfikat nie służy do podpisu.");
    return problems;
}

// Loads the files in order of their names. The extension only selects files; the format is
// recognised from the content. An empty path gives an empty list.
TCertificateFolder::TCertificateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList files = dir.entryList(
        {QStringLiteral("*.pem"), QStringLiteral("*.crt"), QStringLiteral("*.p12"), QStringLiteral("*.pfx")},
        QDir::Files, QDir::Name);
    for (const QString& name : files) {
        try {
            // No password is given, so a protected PKCS#12 file lands among the skipped ones,
            // marked as needing a password, and the loop goes on.
            TX509CertificateRef certificate = TX509Certificate::LoadFromFile(dir.filePath(name), QString());
            // An alias from the file itself wins; otherwise the file name without its last
            // extension serves, so "ca.root.pem" becomes "ca.root".
            if (certificate->FriendlyName().isEmpty())
                certificate->SetFriendlyName(QFileInfo(name).completeBaseName());
            FCertificates.append(certificate);
        } catch (const ECertificateFormat& e) {
            // Not a certificate of the store; the windows over it say which files they left out.
            FSkipped.append({name, e.Message(), dynamic_cast<const ECertificatePassword*>(&e) != nullptr});
        }
    }
}
