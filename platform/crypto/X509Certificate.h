#pragma once

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <openssl/types.h>

#include <memory>
#include <optional>

// A certificate file that is neither DER, PEM nor PKCS#12 (or whose password does not open it).
class ECertificateFormat : public Exception {
    using Exception::Exception;
};

// A PKCS#12 file that the password given (none, or a wrong one) does not open.
class ECertificatePassword : public ECertificateFormat {
    using ECertificateFormat::ECertificateFormat;
};

// An X.509 certificate with its private key and the chain that came with it.
class TX509Certificate {
public:
    TX509Certificate(X509* certificate, EVP_PKEY* key, STACK_OF(X509) * chain);
    ~TX509Certificate();
    TX509Certificate(const TX509Certificate&) = delete;
    TX509Certificate& operator=(const TX509Certificate&) = delete;

    // The format is found from the contents: DER (certificate alone), PEM (certificate and key, the
    // password as pass phrase) or PKCS#12 (the password).
    static std::shared_ptr<TX509Certificate> LoadFromData(const QByteArray& data, const QString& password);
    static std::shared_ptr<TX509Certificate> LoadFromFile(const QString& path, const QString& password);

    QString SubjectCommonName() const;
    QString IssuerCommonName() const;
    // The issuer's and the subject's distinguished names as RFC 2253 texts.
    QString IssuerName() const;
    QString SubjectName() const;
    // The serial number in decimal digits.
    QString SerialNumber() const;
    QDateTime NotBefore() const;
    QDateTime NotAfter() const;
    // The friendly name of the store entry (the PKCS#12 alias, or the file name the store gave it).
    QString FriendlyName() const;
    void SetFriendlyName(const QString& name);
    // The key-usage bits (KU_* of OpenSSL); none without a key-usage extension.
    std::optional<uint32_t> KeyUsage() const;
    // The certificate in DER.
    QByteArray Der() const;
    // SHA-1 of the public key, 40 lower-case hexadecimal digits.
    QString PublicKeyHash() const;
    bool HasPrivateKey() const { return FKey != nullptr; }
    // The private key is there and belongs to the certificate.
    bool KeyMatches() const;
    // Why the certificate cannot sign at that moment; empty when it can: validity dates, a private key
    // that belongs to it, and a key usage that allows signatures.
    QStringList SigningProblems(const QDateTime& at) const;
    // Why the certificate's chain does not verify at that moment against the certificates of the CA
    // folder and the system's trust store (the chain that came with it serves as intermediates); empty
    // when it verifies.
    QString ChainProblem(const QString& caFolder, const QDateTime& at) const;

    X509* Certificate() const { return FCertificate; }
    EVP_PKEY* PrivateKey() const { return FKey; }
    STACK_OF(X509) * Chain() const { return FChain; }

private:
    X509* FCertificate;
    EVP_PKEY* FKey;
    STACK_OF(X509) * FChain;
};

using TX509CertificateRef = std::shared_ptr<TX509Certificate>;

// The certificate store: a folder of PEM and PKCS#12 files (PKCS#12 without a password), in name order.
class TCertificateFolder {
public:
    // A file of the folder that gave no certificate, and why.
    struct TSkipped {
        QString FileName;
        QString Reason;
        // A PKCS#12 file that needs its password.
        bool Password = false;
    };

    explicit TCertificateFolder(const QString& folder);
    const QList<TX509CertificateRef>& Certificates() const { return FCertificates; }
    const QList<TSkipped>& Skipped() const { return FSkipped; }

private:
    QList<TX509CertificateRef> FCertificates;
    QList<TSkipped> FSkipped;
};

// The last OpenSSL error as text.
QString OpenSslError();
