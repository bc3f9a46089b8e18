/*
 * Tests the XML and PKCS#7 signatures, the chain check and the certificate store against one set
 * of test certificates shared through the suite's base class. Each signature is checked by a
 * separate program, and then again after a small change that has to make the check fail. Exact
 * text comparisons fix the layout, since whitespace in the signed parts belongs to the signed
 * data.
 */
#include "platform/crypto/Pkcs7Signature.h"
#include "platform/crypto/X509Certificate.h"
#include "platform/crypto/XadesSignature.h"
#include "testing/TempDir.h"
#include "testing/TestPki.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// The CRLF, the default namespace, the two-space indentation and the non-ASCII letters show
// whether the copied document survives unchanged between the tabs of the signature.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<Deklaracja xmlns=\"http://example.org/pit\">\n"
                               "  <Naglowek>PIT-11</Naglowek>\n"
                               "  <Kwota>100</Kwota>\n"
                               "  <Opis>Zażółć gęślą jaźń</Opis>\n"
                               "</Deklaracja>\n";

// Here Deklaracja is a child of the root, as an enveloped signature requires, and tabs give the
// indentation that the signature has to continue.
const QByteArray Customs = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<Dokument>\n"
                           "\t<Naglowek>INTRASTAT</Naglowek>\n"
                           "\t<Deklaracja>\n"
                           "\t\t<Kwota>100</Kwota>\n"
                           "\t</Deklaracja>\n"
                           "</Dokument>\n";

class XmlSignatureTest : public vhtest::TestPkiSuite {
protected:
    // Loads from the store folder with an empty password, so the PKCS#12 files there have to open
    // without one.
    static TX509CertificateRef Load(const QString& name)
    {
        return TX509Certificate::LoadFromFile(FPki->Store() + QLatin1Char('/') + name + ".p12", QString());
    }

    // Each call overwrites the same file. The tool's output is handed back only when asked for, to
    // explain a failed check.
    static bool Verifies(const QByteArray& xml, QByteArray* output = nullptr)
    {
        return FPki->XmlsecVerifies(FDir->Write(QStringLiteral("verify.xml"), xml), output);
    }

    static bool WellFormed(const QByteArray& xml)
    {
        return vhtest::TestPki::Run(QStringLiteral("xmllint"),
                                    {"--noout", FDir->Write(QStringLiteral("lint.xml"), xml)})
               == 0;
    }
};

// The default shape with just the algorithm replaced; every call also takes a new signing time.
TXmlSignatureShape Enveloping(TXmlSignatureShape::TAlgorithm algorithm)
{
    TXmlSignatureShape shape = XadesSignature::EnvelopingShape();
    shape.Algorithm = algorithm;
    return shape;
}

TEST_F(XmlSignatureTest, EnvelopingSignaturesVerifyAndAChangedByteFails)
{
    const TX509CertificateRef signer = Load(QStringLiteral("signer"));
    TXmlSignatureShape jpk = Enveloping(TXmlSignatureShape::RsaSha256);
    // The ReferenceId is needed because the MIME type below is written with a pointer to it.
    jpk.ReferenceId = QStringLiteral("xmldsig-7-ref0");
    jpk.ReferenceType = QStringLiteral("http://www.w3.org/2000/09/xmldsig#Object");
    jpk.DataObjectMimeType = QStringLiteral("text/xml");
    // The first shape has no MIME type and signs with RSA-SHA1, the second has both a MIME type
    // and RSA-SHA256, so the comparisons further down see each case present and absent.
    for (const TXmlSignatureShape& shape : {Enveloping(TXmlSignatureShape::RsaSha1), jpk}) {
        const QByteArray xml = XadesSignature::Sign(Declaration, *signer, shape);
        QByteArray output;
        EXPECT_TRUE(Verifies(xml, &output)) << output.constData() << xml.constData();
        EXPECT_TRUE(WellFormed(xml));
        // The source's own declaration with its CRLF is gone, because only its root element is
        // copied.
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ds:Signature "));
        // The copied root gets a line feed and two tabs before it, while its inside keeps the
        // two-space indentation.
        EXPECT_TRUE(xml.contains("<ds:Object Id=\"Dokument-0\">\n\t\t<Deklaracja xmlns=\"http://example.org/pit\">\n"
                                 "  <Naglowek>PIT-11</Naglowek>"));
        EXPECT_TRUE(xml.contains("Type=\"http://uri.etsi.org/01903#SignedProperties\""));
        EXPECT_TRUE(xml.contains("\t</ds:Object>\n\t<ds:Object Id=\"Dokument-0\">"))
            << "the document's object comes last";
        // The source's final line feed is not copied either; the line feeds before the end tags
        // come from the layout.
        EXPECT_TRUE(xml.endsWith("</Deklaracja>\n\t</ds:Object>\n</ds:Signature>\n"));
        EXPECT_TRUE(xml.contains("\n\t<ds:SignedInfo Id=\"SignedInfo-0\">\n\t\t<ds:CanonicalizationMethod"));
        EXPECT_EQ(xml.contains("#rsa-sha256"), shape.Algorithm == TXmlSignatureShape::RsaSha256);
        EXPECT_EQ(xml.contains("<xades:DataObjectFormat ObjectReference=\"#xmldsig-7-ref0\">"),
                  !shape.DataObjectMimeType.isEmpty());
        QByteArray changed = xml;
        // Breaks the digest of the document's object. If the text were not found, the signature
        // would still verify and the check below would fail, so a silent miss cannot pass.
        changed.replace("<Kwota>100</Kwota>", "<Kwota>101</Kwota>");
        EXPECT_FALSE(Verifies(changed));
        changed = xml;
        // Breaks the digest of SignedProperties and so proves that the signing time is signed too,
        // not just the document.
        changed.replace("</xades:SigningTime>", "1</xades:SigningTime>");
        EXPECT_FALSE(Verifies(changed));
    }
}

TEST_F(XmlSignatureTest, LongBase64IsCutIntoLinesOf64)
{
    const QByteArray xml = XadesSignature::Sign(Declaration, *Load(QStringLiteral("signer")),
                                                Enveloping(TXmlSignatureShape::RsaSha1));
    const QRegularExpression value(QStringLiteral("<ds:SignatureValue Id=\"SignatureValue-0\">([^<]*)</"));
    // Parsed with a pattern instead of an XML reader, so the line breaks are seen exactly as
    // written.
    const QString text = value.match(QString::fromUtf8(xml)).captured(1);
    // RSA 1024: 172 characters.
    QStringList lines = text.split(QLatin1Char('\n'));
    // The 128 signature bytes make 43 groups of 4 characters, 172 in all, cut into 64, 64 and 44.
    // The fourth part is what follows the last line feed.
    ASSERT_EQ(lines.size(), 4);
    // One tab, because SignatureValue is a direct child of the root and the end tag lines up with
    // its start tag.
    EXPECT_EQ(lines.takeLast(), QStringLiteral("\t"));
    EXPECT_EQ(lines[0].size(), 64);
    EXPECT_EQ(lines[1].size(), 64);
    EXPECT_EQ(lines[2].size(), 44);
}

TEST_F(XmlSignatureTest, EnvelopedSignatureStandsBesideTheDeclarationAndSignsTheWholeDocument)
{
    // SignedInfoId stays empty, so the expected text below has a ds:SignedInfo without an Id.
    TXmlSignatureShape shape;
    shape.C14NWithComments = true;
    shape.SignatureId = QStringLiteral("Signature-0");
    shape.SignatureValueId = QStringLiteral("SignatureValue-0");
    shape.KeyInfoId = QStringLiteral("KeyInfo-0");
    shape.EnvelopedBeside = QStringLiteral("Deklaracja");
    shape.KeyInfoNames = false;
    const QByteArray xml = XadesSignature::Sign(Customs, *Load(QStringLiteral("signer")), shape);
    QByteArray output;
    EXPECT_TRUE(Verifies(xml, &output)) << output.constData() << xml.constData();
    EXPECT_TRUE(WellFormed(xml));
    // The signature takes the depth of Deklaracja, one tab, and its children take two.
    EXPECT_TRUE(xml.contains("\t</Deklaracja>\n\t<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                             "Id=\"Signature-0\">\n\t\t<ds:SignedInfo>"));
    EXPECT_TRUE(xml.contains("<ds:Reference URI=\"\">\n\t\t\t\t<ds:Transforms>\n\t\t\t\t\t<ds:Transform "
                             "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"));
    // The line feed that stood before the root's end tag in the source now follows the signature.
    EXPECT_TRUE(xml.endsWith("\t</ds:Signature>\n</Dokument>\n"));
    // Without the names, the certificate is the first child of X509Data.
    EXPECT_TRUE(xml.contains("<ds:X509Data>\n\t\t\t\t<ds:X509Certificate>"));
    EXPECT_FALSE(xml.contains("ds:Object"));
    EXPECT_FALSE(xml.contains("X509IssuerSerial"));
    QByteArray changed = xml;
    // The changed text lies outside Deklaracja. The check still has to fail, because the empty URI
    // covers the whole document except the signature itself.
    changed.replace("INTRASTAT", "INTRASTAX");
    EXPECT_FALSE(Verifies(changed));
}

TEST_F(XmlSignatureTest, BadSourcesAreRefused)
{
    const TX509CertificateRef signer = Load(QStringLiteral("signer"));
    // The end tags don't match, so parsing fails before a signature is begun.
    EXPECT_THROW(XadesSignature::Sign("<a><b></a>", *signer, Enveloping(TXmlSignatureShape::RsaSha1)),
                 EXmlSignature);
    TXmlSignatureShape enveloped;
    enveloped.EnvelopedBeside = QStringLiteral("Deklaracja");
    try {
        XadesSignature::Sign("<Dokument><Inny/></Dokument>", *signer, enveloped);
        ADD_FAILURE();
    } catch (const EXmlSignature&) {
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("dokument nie ma elementu Deklaracja wewnątrz elementu głównego"));
    }
    const auto noKey = TX509Certificate::LoadFromFile(FPki->Store() + "/nokey.pem", QString());
    // The file holds a certificate without a key, so the template is built in full and the refusal
    // comes at the signing step.
    EXPECT_THROW(XadesSignature::Sign(Declaration, *noKey, Enveloping(TXmlSignatureShape::RsaSha1)), Exception);
}

TEST_F(XmlSignatureTest, Pkcs7HoldsTheContentAndVerifies)
{
    // The zero byte inside shows that the content is handled by its length and not as a C string.
    // The literal macro keeps it, where a plain conversion from a C string would stop there.
    const QByteArray content = QByteArrayLiteral("PK\x03\x04 zip bytes \x00\x01\x02");
    const QByteArray der = Pkcs7Signature::Sign(content, *Load(QStringLiteral("signer")));
    const QString signedPath = FDir->Write(QStringLiteral("file.sig"), der);
    const QString out = FDir->File(QStringLiteral("content.out"));
    QByteArray output;
    ASSERT_TRUE(FPki->CmsVerifies(signedPath, out, &output)) << output.constData();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The tool writes the content it took out of the signature, so equality proves that the
    // signature carries it whole.
    EXPECT_EQ(file.readAll(), content);
    vhtest::TestPki::Run(QStringLiteral("openssl"), {"cms", "-cmsout", "-print", "-inform", "DER", "-in", signedPath},
                         &output);
    EXPECT_TRUE(output.contains("algorithm: sha1")) << output.constData();
    EXPECT_TRUE(output.contains("messageDigest"));
    QByteArray broken = der;
    // The content can be found as plain bytes in the DER. One letter is swapped without changing a
    // length, so the structure stays readable and only the digest check can fail.
    broken[broken.indexOf("zip bytes")] = 'Z';
    const QString brokenPath = FDir->Write(QStringLiteral("broken.sig"), broken);
    EXPECT_FALSE(FPki->CmsVerifies(brokenPath, out));
    EXPECT_THROW(Pkcs7Signature::Sign(content, *TX509Certificate::LoadFromFile(FPki->Store() + "/nokey.pem", {})),
                 EPkcs7Sign);
}

TEST_F(XmlSignatureTest, ChainsVerifyAgainstTheCaFolder)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An empty text means that the chain verifies.
    EXPECT_EQ(Load(QStringLiteral("signer"))->ChainProblem(FPki->CaFolder(), now), QString());
    EXPECT_NE(Load(QStringLiteral("stranger"))->ChainProblem(FPki->CaFolder(), now), QString());
    // The text is OpenSSL's own reason, so the expiry is what gets reported and not a missing
    // issuer.
    EXPECT_EQ(Load(QStringLiteral("expired"))->ChainProblem(FPki->CaFolder(), now),
              QStringLiteral("certificate has expired"));
    // The same certificate fails without the CA folder, since the system's trust store does not
    // know the test CA.
    EXPECT_NE(Load(QStringLiteral("signer"))->ChainProblem(QString(), now), QString());
}

TEST_F(XmlSignatureTest, StoreEntriesCarryTheirNamesAndUsages)
{
    const TCertificateFolder store(FPki->Store());
    QStringList names;
    for (const TX509CertificateRef& cert : store.Certificates())
        names << cert->FriendlyName();
    // The order follows the file names, not the friendly names, so "nokey" stands second. It comes
    // from a PEM file, which has no alias, and is therefore named after its file.
    EXPECT_EQ(names, QStringList({"Entry expired", "nokey", "Entry nousage", "Entry plain", "Entry signer",
                                  "Entry stranger"}));
    const TX509CertificateRef signer = Load(QStringLiteral("signer"));
    // The two bits are digitalSignature (0x80) and nonRepudiation (0x40), together 0xC0.
    EXPECT_EQ(signer->KeyUsage(), std::optional<uint32_t>(0x80 | 0x40));
    // A certificate without the extension gives no value at all, which differs from a value with
    // no bits set.
    EXPECT_EQ(Load(QStringLiteral("nousage"))->KeyUsage(), std::nullopt);
    // RFC 2253 writes the name from its last part to its first, so O stands before CN although the
    // certificate stores CN first.
    EXPECT_EQ(signer->SubjectName(), QStringLiteral("O=Varnholt,CN=Signer signer"));
    // Only the dates are compared, because the time of day depends on when the test certificates
    // were made.
    EXPECT_EQ(signer->NotAfter().date(), QDateTime::currentDateTimeUtc().addDays(30).date());
    EXPECT_FALSE(signer->SerialNumber().isEmpty());
}

} // namespace
