/*
 * Tests certificate loading and PDF signing against outside tools instead of the code's own
 * reading of its output. The fixture makes a fresh key and a self-signed certificate with openssl
 * for each test, in a temporary folder. Signed files are written there and judged by qpdf and
 * openssl, so both programs have to be installed.
 */
#include "platform/crypto/PdfSignature.h"
#include "platform/crypto/X509Certificate.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives an empty array, so the failure shows only in the checks that
// use the contents.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A one-page PDF written by hand, with its cross-reference table.
QByteArray OnePage()
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const QList<QByteArray> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
    };
    for (int i = 0; i < bodies.size(); ++i) {
        // The offset is noted before the object is written. The header takes 9 bytes, so object 1
        // gets the entry "0000000009 00000 n ".
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The 4 entries are the free object 0 and the three objects above. Each entry has to be
    // exactly 20 bytes long, which is why there is a space before the line feed.
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

class PdfSignatureTest : public ::testing::Test {
protected:
    // The certificate is self-signed, so issuer and subject are equal and cert.pem can later serve
    // as its own CA file. cert.p12 holds the same pair under a password.
    void SetUp() override
    {
        const auto certificate = vhtest::RunTool(
            QStringLiteral("openssl"),
            {"req", "-utf8", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", File("key.pem"), "-out",
             File("cert.pem"), "-days", "5", "-subj", "/CN=Zażółć Signer/O=Varnholt", "-addext",
             "keyUsage=digitalSignature"});
        ASSERT_EQ(certificate.ExitCode, 0) << certificate.Output.toStdString();
        const auto p12 = vhtest::RunTool(QStringLiteral("openssl"),
                                         {"pkcs12", "-export", "-inkey", File("key.pem"), "-in", File("cert.pem"),
                                          "-out", File("cert.p12"), "-passout", "pass:sekret"});
        ASSERT_EQ(p12.ExitCode, 0) << p12.Output.toStdString();
    }

    QString File(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(PdfSignatureTest, FormatsAreFoundFromTheContents)
{
    const auto p12 = TX509Certificate::LoadFromFile(File("cert.p12"), QStringLiteral("sekret"));
    EXPECT_TRUE(p12->HasPrivateKey());
    EXPECT_EQ(p12->SubjectCommonName(), QStringLiteral("Zażółć Signer"));
    EXPECT_EQ(p12->IssuerCommonName(), QStringLiteral("Zażółć Signer"));
    // Empty because the certificate is valid for 5 days from now, its key belongs to it and its
    // key usage allows signatures.
    EXPECT_TRUE(p12->SigningProblems(QDateTime::currentDateTimeUtc()).isEmpty());
    // Certificate and key are joined into one PEM text; the DER form below holds the certificate
    // alone.
    const auto pem = TX509Certificate::LoadFromData(ReadFile(File("cert.pem")) + ReadFile(File("key.pem")), {});
    EXPECT_TRUE(pem->HasPrivateKey());
    const auto der = TX509Certificate::LoadFromData(
        vhtest::RunTool(QStringLiteral("openssl"), {"x509", "-in", File("cert.pem"), "-outform", "DER"}).RawOut, {});
    EXPECT_FALSE(der->HasPrivateKey());

    // The hash is SHA-1 of the public key itself (the key bits of the certificate).
    const QByteArray publicKey =
        vhtest::RunTool(QStringLiteral("openssl"), {"x509", "-in", File("cert.pem"), "-noout", "-pubkey"}).RawOut;
    // Turns the public key from its wrapped form into the bare RSA key, the bytes held in the
    // certificate's key field. openssl reads the key from standard input because no input file is
    // named.
    const QByteArray rsa = vhtest::RunTool(QStringLiteral("openssl"),
                                           {"rsa", "-pubin", "-RSAPublicKey_out", "-outform", "DER"}, publicKey)
                               .RawOut;
    const QString expected = QString::fromLatin1(QCryptographicHash::hash(rsa, QCryptographicHash::Sha1).toHex());
    EXPECT_EQ(p12->PublicKeyHash(), expected);
    // The hash comes from the certificate, so the copy without a private key gives the same value.
    EXPECT_EQ(der->PublicKeyHash(), expected);

    EXPECT_THROW(TX509Certificate::LoadFromData("just text", {}), ECertificateFormat);
    // A wrong password may raise the derived ECertificatePassword, which this check accepts too.
    EXPECT_THROW(TX509Certificate::LoadFromFile(File("cert.p12"), QStringLiteral("zle")), ECertificateFormat);
    EXPECT_THROW(TX509Certificate::LoadFromFile(File("missing.pem"), {}), ECertificateFormat);

    const TCertificateFolder store(FDir.path());
    // cert.pem only: the PKCS#12 file asks for a password and key.pem holds no certificate.
    ASSERT_EQ(store.Certificates().size(), 1);
    EXPECT_EQ(store.Certificates().first()->PublicKeyHash(), expected);
}

TEST_F(PdfSignatureTest, SignedUpdateVerifiesOverItsByteRange)
{
    const auto cert = TX509Certificate::LoadFromFile(File("cert.p12"), QStringLiteral("sekret"));
    const QByteArray original = OnePage();
    EXPECT_FALSE(PdfSignature::IsEncrypted(original));
    TPdfSignatureRequest request;
    request.Author = QStringLiteral("Jan Kowalski");
    request.Reason = QStringLiteral("Zatwierdzam (wersja 2)");
    request.Kind = TPdfSignatureRequest::Certification;
    request.Width = 100;
    request.Height = 40;
    request.X = 10;
    request.Y = 20;
    const QByteArray signedPdf = PdfSignature::Sign(original, *cert, request);
    // The signature is appended as an update, and the original bytes stay unchanged at the front.
    EXPECT_TRUE(signedPdf.startsWith(original));
    QFile out(File("signed.pdf"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(signedPdf);
    out.close();
    const auto check = vhtest::RunTool(QStringLiteral("qpdf"), {"--check", File("signed.pdf")});
    EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();

    QByteArray signedBytes;
    const QByteArray der = PdfSignature::SignatureOf(signedPdf, signedBytes);
    // Exactly 32770 bytes of the file (2 + 2 * 16384) lie outside the signed range.
    EXPECT_EQ(signedBytes.size() + 2 + 2 * 16384, signedPdf.size());
    QFile sig(File("sig.der"));
    ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
    sig.write(der);
    sig.close();
    QFile content(File("content.bin"));
    ASSERT_TRUE(content.open(QIODevice::WriteOnly));
    content.write(signedBytes);
    content.close();
    // The signature is detached, so the signed bytes are passed separately, and -binary keeps
    // openssl from converting line ends. The purpose check is switched off because openssl would
    // otherwise ask for an e-mail certificate.
    const auto verify = vhtest::RunTool(
        QStringLiteral("openssl"),
        {"cms", "-verify", "-binary", "-inform", "DER", "-in", File("sig.der"), "-content", File("content.bin"),
         "-CAfile", File("cert.pem"), "-purpose", "any", "-out", "/dev/null"});
    EXPECT_EQ(verify.ExitCode, 0) << verify.Output.toStdString();

    // Garbage is no PDF.
    EXPECT_THROW(PdfSignature::IsEncrypted("no pdf here"), Exception);
    // Signing refuses the same input, so a caller need not ask IsEncrypted first to have garbage
    // rejected.
    EXPECT_THROW(PdfSignature::Sign("no pdf here", *cert, request), Exception);
}
