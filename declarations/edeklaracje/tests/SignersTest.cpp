/*
 * Signs small XML and ZIP files with a certificate from the test key store and checks the results
 * with outside tools as well as by exact text. The fixture loads the certificate once for the
 * suite, and the tests borrow it as a raw pointer. A typical test writes its input into the shared
 * temporary folder, signs it to a target there, has the signature verified, then spoils one
 * character and expects verification to fail. Failure tests turn the thrown ESignException into
 * its message and compare the Polish text, so a changed wording in the signing code shows up here.
 */
#include "declarations/edeklaracje/SBXadesSigner.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/TestPki.h"

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

namespace {

// The prolog ends with CR LF and the other lines with LF, so signing has to cope with mixed line
// endings. The amount in P_29 and the form code PIT-11 are the strings the tests later alter to
// break the signature.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<Deklaracja xmlns=\"http://crd.gov.pl/wzor/2023/12/13/13064/\">\n"
                               "  <Naglowek><KodFormularza>PIT-11</KodFormularza></Naglowek>\n"
                               "  <Pozycje><P_29>1234.00</P_29></Pozycje>\n"
                               "</Deklaracja>\n";

// Deklaracja sits inside the root element here, which the customs signature needs. The tab
// indentation matters too, because the test compares the signature's place tab for tab.
const QByteArray Intrastat = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<INSTAT xmlns=\"http://www.mf.gov.pl/schematy/intrastat\">\n"
                             "\t<Deklaracja Numer=\"1\">\n"
                             "\t\t<Towar Wartosc=\"1000\"/>\n"
                             "\t</Deklaracja>\n"
                             "</INSTAT>\n";

class SignersTest : public vhtest::TestPkiSuite {
protected:
    // The base set-up runs first, since FPki supplies the folder from which the certificate is
    // loaded.
    static void SetUpTestSuite()
    {
        TestPkiSuite::SetUpTestSuite();
        FSigner = TX509Certificate::LoadFromFile(FPki->Store() + "/signer.p12", QString());
    }
    // The certificate is released before the base class takes down what it was loaded from, the
    // reverse of the set-up order.
    static void TearDownTestSuite()
    {
        FSigner.reset();
        TestPkiSuite::TearDownTestSuite();
    }

    // A file that cannot be opened reads as empty, so a missing result fails the later text checks
    // instead of stopping the run here.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The signed file verifies, is well-formed, and stops verifying when one byte of the data changes.
    static void ExpectSound(const QString& path, const QByteArray& data, const QByteArray& changed)
    {
        QByteArray output;
        EXPECT_TRUE(FPki->XmlsecVerifies(path, &output)) << output.constData();
        EXPECT_EQ(vhtest::TestPki::Run(QStringLiteral("xmllint"), {"--noout", path}), 0);
        QByteArray xml = Read(path);
        // Without this check a missing fragment would leave the copy unchanged, and the last
        // expectation would fail for a misleading reason. A failed ASSERT leaves only this helper;
        // the calling test goes on.
        ASSERT_TRUE(xml.contains(data));
        xml.replace(data, changed);
        // The altered text goes to a file of its own, so the caller can still read the signed one
        // at path afterwards.
        EXPECT_FALSE(FPki->XmlsecVerifies(FDir->Write(QStringLiteral("changed.xml"), xml)));
    }

    // The name is the same on each call, so a test works with one such input at a time.
    static QString Source(const QByteArray& xml) { return FDir->Write(QStringLiteral("source.xml"), xml); }

    // Returns the message of an ESignException. An exception of another type passes through and
    // fails the test, and the text for a normal return matches none of the expected messages.
    static QString Failure(const std::function<void()>& operation)
    {
        try {
            operation();
        } catch (const ESignException& error) {
            return error.Message();
        }
        return QStringLiteral("no failure");
    }

    static inline TX509CertificateRef FSigner;
};

// The whole declaration travels inside the signature, in the ds:Object whose Id is the target of
// the first reference. The fragments are compared as plain text, so a different attribute order
// would fail even though the XML meant the same.
TEST_F(SignersTest, TaxGatewaySignatureEnvelopesTheDocument)
{
    const QString target = FDir->File(QStringLiteral("PIT-11_2024.xml.XAdES"));
    SignXAdESFile(Source(Declaration), target, FSigner.get());
    ExpectSound(target, "<P_29>1234.00</P_29>", "<P_29>1234.01</P_29>");
    const QByteArray xml = Read(target);
    for (const char* part :
         {"<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Signature-0\">",
          "<ds:SignedInfo Id=\"SignedInfo-0\">", "<ds:Reference URI=\"#Dokument-0\">",
          "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>",
          "<ds:Reference Id=\"SignedProperties-Reference0\" URI=\"#SignedProperties-0\" "
          "Type=\"http://uri.etsi.org/01903#SignedProperties\">",
          "<ds:SignatureValue Id=\"SignatureValue-0\">", "<ds:KeyInfo Id=\"KeyInfo-0\">",
          "<ds:Object Id=\"Dokument-0\">",
          "<xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" Target=\"#Signature-0\">",
          "<xades:SignedProperties Id=\"SignedProperties-0\">", "<ds:X509SubjectName>"})
        EXPECT_TRUE(xml.contains(part)) << part;
}

TEST_F(SignersTest, JpkSignatureTakesItsIdsAndAlgorithm)
{
    struct TCase {
        int SignMethod;
        const char* Algorithm;
    };
    // Methods 0 and 2 both have to give RSA with SHA-256, and method 1 gives RSA with SHA-1. The
    // passes share one target name, so the second and third also sign over an existing file.
    for (const TCase& c : {TCase{0, "xmldsig-more#rsa-sha256"}, TCase{1, "xmldsig#rsa-sha1"}, TCase{2, "rsa-sha256"}}) {
        TSBXadesSigner signer;
        signer.Certificate = FSigner.get();
        // A fixed time makes the output predictable: the offset of 7200 seconds is two hours,
        // hence the +02:00 expected in SigningTime.
        signer.SigningTime = QDateTime(QDate(2024, 5, 3), QTime(16, 5, 9), Qt::OffsetFromUTC, 7200);
        const QString target = FDir->File(QStringLiteral("JPK.xml.XAdES"));
        signer.Sign_JPK(Source(Declaration), target, c.SignMethod, QStringLiteral("JPK_7"));
        ExpectSound(target, "<KodFormularza>PIT-11<", "<KodFormularza>PIT-12<");
        const QByteArray xml = Read(target);
        EXPECT_TRUE(xml.contains(c.Algorithm)) << c.SignMethod;
        // The ids here are built around the identifier passed in: JPK_7 gives id-JPK_7 for the
        // signature and xmldsig-JPK_7-object for the data, and the references must point at those
        // same ids.
        for (const char* part : {"<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"id-JPK_7\">",
                                 "<ds:Reference Id=\"xmldsig-JPK_7-ref0\" URI=\"#xmldsig-JPK_7-object\" "
                                 "Type=\"http://www.w3.org/2000/09/xmldsig#Object\">",
                                 "<ds:SignatureValue Id=\"value-id-JPK_7\">", "<ds:Object Id=\"xmldsig-JPK_7-object\">",
                                 "Target=\"#id-JPK_7\">", "<xades:SignedProperties Id=\"xades-id-JPK_7\">",
                                 "<xades:SigningTime>2024-05-03T16:05:09+02:00</xades:SigningTime>",
                                 "<xades:DataObjectFormat ObjectReference=\"#xmldsig-JPK_7-ref0\">\n"
                                 "\t\t\t\t\t\t<xades:MimeType>text/xml</xades:MimeType>"})
            EXPECT_TRUE(xml.contains(part)) << part;
    }
    TSBXadesSigner signer;
    signer.Certificate = FSigner.get();
    // A quotation mark in the identifier would end the Id attribute early, so signing has to
    // refuse it.
    EXPECT_TRUE(Failure([&] {
                    signer.Sign_JPK(Source(Declaration), FDir->File("x.xml"), 0, QStringLiteral("a\"b"));
                }).startsWith(QStringLiteral("Nieudany zapis podpisanych danych: identyfikator obiektu")));
}

// The signature becomes a sibling that follows Deklaracja under the root. The empty reference URI
// stands for the whole containing document, so the data is not copied into a ds:Object.
TEST_F(SignersTest, CustomsSignatureStandsBesideTheDeclaration)
{
    const QString target = FDir->File(QStringLiteral("INTRASTAT.xml"));
    SignXAdESFile_PUESC(Source(Intrastat), target, FSigner.get());
    ExpectSound(target, "Wartosc=\"1000\"", "Wartosc=\"1001\"");
    const QByteArray xml = Read(target);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INSTAT "));
    EXPECT_TRUE(xml.contains("\t</Deklaracja>\n\t<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                             "Id=\"Signature-0\">"));
    EXPECT_TRUE(xml.contains("<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"));
    EXPECT_TRUE(xml.contains("REC-xml-c14n-20010315#WithComments"));
    EXPECT_TRUE(xml.contains("<ds:Reference URI=\"\">"));
    EXPECT_TRUE(xml.contains("<ds:X509Data>\n\t\t\t\t<ds:X509Certificate>"));
    EXPECT_FALSE(xml.contains("ds:Object"));
    EXPECT_FALSE(xml.contains("X509SubjectName"));
    // Nothing but the root's closing tag may follow the signature.
    EXPECT_TRUE(xml.endsWith("\t</ds:Signature>\n</INSTAT>\n"));
}

TEST_F(SignersTest, Pkcs7HoldsTheFile)
{
    // The data holds a zero byte. QByteArrayLiteral takes its length from the literal, while a
    // plain C string conversion would stop after the first five bytes.
    const QByteArray zip = QByteArrayLiteral("PK\x03\x04\x14\x00 deflated VAT-7_K_2024-05.xml");
    const QString target = FDir->File(QStringLiteral("VAT_7_K_2024_05.sig"));
    SignPKCS7File(FDir->Write(QStringLiteral("VAT_7_K_2024_05.zip"), zip), target, FSigner.get());
    const QString content = FDir->File(QStringLiteral("content"));
    QByteArray output;
    // The check also fills the content file that is compared next, so the test stops here if it
    // fails.
    ASSERT_TRUE(FPki->CmsVerifies(target, content, &output)) << output.constData();
    EXPECT_EQ(Read(content), zip);
}

TEST_F(SignersTest, FailuresAreSignExceptionsWithTheirTexts)
{
    const QString source = Source(Declaration);
    const QString noCertificate
        = QStringLiteral("TSBXadesSigner.Sign : Nie podano certifikatu który ma być użyty do podpisu!");
    // All three signing functions must give the same text for a null certificate, the PKCS#7 one
    // included.
    EXPECT_EQ(Failure([&] { SignXAdESFile(source, FDir->File("a.xml"), nullptr); }), noCertificate);
    EXPECT_EQ(Failure([&] { SignXAdESFile_PUESC(source, FDir->File("a.xml"), nullptr); }), noCertificate);
    EXPECT_EQ(Failure([&] { SignPKCS7File(source, FDir->File("a.sig"), nullptr); }), noCertificate);

    const QString missing = FDir->File(QStringLiteral("missing.xml"));
    EXPECT_TRUE(Failure([&] { SignXAdESFile(missing, FDir->File("a.xml"), FSigner.get()); })
                    .startsWith(QStringLiteral("Błąd poczas odczytu dokumentu xml ") + missing + QStringLiteral(": ")));
    // The inner element is not closed, so parsing fails. The message starts just as it does for a
    // missing file, and its tail is left unchecked.
    const QString broken = FDir->Write(QStringLiteral("broken.xml"), "<Deklaracja><a></Deklaracja>");
    EXPECT_TRUE(Failure([&] { SignXAdESFile(broken, FDir->File("a.xml"), FSigner.get()); })
                    .startsWith(QStringLiteral("Błąd poczas odczytu dokumentu xml ") + broken + QStringLiteral(": ")));
    EXPECT_EQ(Failure([&] { SignXAdESFile_PUESC(FDir->Write("other.xml", "<a><b/></a>"), FDir->File("a.xml"),
                                                FSigner.get()); }),
              QStringLiteral("Nieudany zapis podpisanych danych: dokument nie ma elementu Deklaracja wewnątrz "
                             "elementu głównego"));
    const QString unwritable = FDir->File(QStringLiteral("no-such-folder/a.xml"));
    const QString writeFailure = QStringLiteral("Nieudany zapis podpisanego pliku ") + unwritable + QStringLiteral(": ");
    EXPECT_TRUE(Failure([&] { SignXAdESFile(source, unwritable, FSigner.get()); }).startsWith(writeFailure));
    // This certificate loads without error, so the failure has to come from the signing step
    // itself.
    const auto noKey = TX509Certificate::LoadFromFile(FPki->Store() + "/nokey.pem", QString());
    EXPECT_EQ(Failure([&] { SignPKCS7File(source, FDir->File("a.sig"), noKey.get()); }),
              QStringLiteral("Bład #0000 podczas podpisywania pliku"));
    // The failed calls above share these two target names, so one look at the end shows that none
    // of them left a file.
    EXPECT_FALSE(QFile::exists(FDir->File("a.sig")));
    EXPECT_FALSE(QFile::exists(FDir->File("a.xml")));
}

// A signed file is a file the user names: a new one gets the usual mode (the user's alone in his own folder, that
// only he may enter), a replaced one keeps its own; on a full disk the signing says why in Polish and the earlier
// signed file stays byte for byte.
TEST_F(SignersTest, ASignedFileHasTheUsersModeAndAFullDiskKeepsTheEarlierOne)
{
    // The mask drops the file type and keeps the permission bits. A failed stat gives 0, which
    // matches none of the expected modes.
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    };
    // A known umask makes the usual mode predictable: 0666 without 022 is 0644.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(QDir(FDir->Path()).mkdir(QStringLiteral("wspolny")));
    const QString made = FDir->File(QStringLiteral("wspolny/nowy.XAdES"));
    SignXAdESFile(Source(Declaration), made, FSigner.get());
    // Mode 0660 has group write, which the umask would remove, so finding it again shows that the
    // mode came from the replaced file.
    const QString kept = FDir->Write(QStringLiteral("wspolny/stary.XAdES"), "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0660), 0);
    SignXAdESFile(Source(Declaration), kept, FSigner.get());
    ASSERT_EQ(::chmod(QFile::encodeName(FDir->Path()).constData(), 0700), 0);
    const QString own = FDir->File(QStringLiteral("wlasny.XAdES"));
    SignXAdESFile(Source(Declaration), own, FSigner.get());
    ::umask(mask);
    EXPECT_EQ(modeOf(made), 0644u);
    EXPECT_EQ(modeOf(kept), 0660u);
    EXPECT_EQ(modeOf(own), 0600u);

    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    // The source lies outside the small disk, so the lack of space can hit only the writing of the
    // target.
    const QString source = Source(Declaration);
    const QByteArray earlier = QByteArray("wcześniejszy podpis\n").repeated(200);
    const QString target = disk.Write(QStringLiteral("PIT-11.XAdES"), earlier);
    // The disk is filled after the earlier file is in place, so there is something to preserve.
    disk.Fill();
    EXPECT_EQ(Failure([&] { SignXAdESFile(source, target, FSigner.get()); }),
              QStringLiteral("Nieudany zapis podpisanego pliku %1: Nie można zapisać pliku \"%1\": brak miejsca na dysku.")
                  .arg(target));
    EXPECT_EQ(Read(target), earlier);
    // No partly written file may remain beside the earlier one.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("PIT-11.XAdES")});
}

} // namespace
