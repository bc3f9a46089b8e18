/*
 * Signs content into a single DER block that also holds the content, building the CMS structure in
 * steps and turning any OpenSSL failure into EPkcs7Sign through one helper.
 */
#include "platform/crypto/Pkcs7Signature.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <memory>

namespace {

struct TContentBioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct TCmsFree {
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};

[[noreturn]] void Fail(const char* step)
{
    // The code is peeked at first, because OpenSslError empties the queue.
    const unsigned long code = ERR_peek_last_error();
    const QString reason = OpenSslError();
    ERR_clear_error();
    throw EPkcs7Sign(QStringLiteral("%1: %2").arg(QString::fromLatin1(step), reason), uint16_t(ERR_GET_REASON(code)));
}

} // namespace

namespace Pkcs7Signature {

QByteArray Sign(const QByteArray& content, const TX509Certificate& certificate)
{
    if (!certificate.PrivateKey())
        throw EPkcs7Sign(QStringLiteral("Certyfikat %1 nie ma klucza prywatnego.").arg(certificate.SubjectCommonName()),
                         0);
    // Errors left by earlier calls would otherwise be reported by Fail as the reason.
    ERR_clear_error();
    // The partial structure starts without a signer, so that the next call can choose the digest.
    // Without CMS_DETACHED the content is embedded by CMS_final.
    std::unique_ptr<CMS_ContentInfo, TCmsFree> cms(
        CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP));
    if (!cms)
        Fail("CMS_sign");
    if (!CMS_add1_signer(cms.get(), certificate.Certificate(), certificate.PrivateKey(), EVP_sha1(),
                         CMS_BINARY | CMS_NOSMIMECAP))
        Fail("CMS_add1_signer");
    std::unique_ptr<BIO, TContentBioFree> input(BIO_new_mem_buf(content.constData(), int(content.size())));
    if (CMS_final(cms.get(), input.get(), nullptr, CMS_BINARY) != 1)
        Fail("CMS_final");
    unsigned char* der = nullptr;
    const int length = i2d_CMS_ContentInfo(cms.get(), &der);
    if (length <= 0)
        Fail("i2d_CMS_ContentInfo");
    // OpenSSL allocated the buffer, so it is copied and then released.
    const QByteArray result(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    return result;
}

} // namespace Pkcs7Signature
