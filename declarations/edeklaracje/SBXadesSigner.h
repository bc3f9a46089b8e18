#pragma once

#include "declarations/edeklaracje/SignException.h"
#include "platform/crypto/X509Certificate.h"

#include <QDateTime>
#include <QString>

// Signs declaration files with XAdES-BES (RSA with SHA-1 unless said otherwise) in the shapes the
// gateways take. Every failure is an ESignException.
class TSBXadesSigner {
public:
    // Not owned.
    const TX509Certificate* Certificate = nullptr;
    // The XAdES signing time; the current local time when not set.
    QDateTime SigningTime;

    // Tax gateway: the signature is the root and holds the document in the object "Dokument-0".
    void Sign(const QString& srcFilename, const QString& destFilename);
    // JPK files: ids made from AObjectID; RSA-SHA1 when SignMethod is 1, else RSA-SHA256.
    void Sign_JPK(const QString& srcFilename, const QString& destFilename, int SignMethod, const QString& AObjectID);
    // Customs channel: the signature goes into the parent of the first "Deklaracja" element and signs the
    // whole document (reference URI "", enveloped transform), with the certificate alone in its key info.
    void Sign_PUESC(const QString& srcFilename, const QString& destFilename);
};

// Signs files as PKCS#7 signed data holding the file (SHA-1).
class TSBPKCS7Signer {
public:
    // Not owned.
    const TX509Certificate* Certificate = nullptr;

    void Sign(const QString& srcFilename, const QString& destFilename);
};

// Each makes a signer with the certificate and signs the source into the destination.
void SignXAdESFile(const QString& srcFilename, const QString& destFilename, const TX509Certificate* ACert);
void SignXAdESFile_PUESC(const QString& srcFilename, const QString& destFilename, const TX509Certificate* ACert);
void SignPKCS7File(const QString& srcFilename, const QString& destFilename, const TX509Certificate* ACert);
