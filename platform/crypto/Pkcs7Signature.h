#pragma once

#include "platform/crypto/X509Certificate.h"

#include <QByteArray>

#include <cstdint>

// A PKCS#7 signing that failed: the OpenSSL reason code with its text.
class EPkcs7Sign : public Exception {
public:
    EPkcs7Sign(QString message, uint16_t code) : Exception(std::move(message)), FCode(code) {}
    uint16_t Code() const noexcept { return FCode; }

private:
    uint16_t FCode;
};

// PKCS#7 (CMS) signed data holding its content, signed with SHA-1 by the certificate's key; the signed
// attributes carry the message digest (with the content type and signing time CMS adds) and the data
// carries the certificate.
namespace Pkcs7Signature {

// The DER of the signed data. Throws EPkcs7Sign.
QByteArray Sign(const QByteArray& content, const TX509Certificate& certificate);

} // namespace Pkcs7Signature
