/*
 * Signs small generated invoices and checks the result through the signer's own interface and with
 * outside programs: qpdf, pdfsig, openssl and pdftotext. A typical test writes a PDF into a
 * temporary folder, loads a certificate from the suite's files, signs, and then reads back the
 * file and the messages collected by the fixture. Messages pile up during a test, so an expected
 * list and its order follow from the calls made so far. Failure tests compare the output's bytes
 * with what was there before, because a signing that fails must not touch an earlier result. Two
 * tests put the output or the temporary folder on a small disk that is filled up first.
 */
#include "platform/crypto/PdfSignature.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/pdf/PodpisPDF.h"
#include "print/devices/tests/TestCertificates.h"
#include "platform/rtl/CodePage.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using pdftest::RunTool;

namespace {

// An unreadable file gives the same empty array as an empty one, so a comparison with a non-empty
// text also proves that the file could be read.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Follows the writer's job order: StartJob, then StartPage and EndPage around the drawing of each
// page, then EndJob. The text is handed over as Ansi bytes, so it is encoded from Unicode first.
// The page number in the text lets a test find a certain page again: an invoice of two pages ends
// with "Faktura VAT nr 2".
void WriteInvoice(const QString& path, int pages)
{
    TExportToPdf pdf(nullptr, path, 595, 842);
    pdf.SetEmbedFonts(true);
    pdf.StartJob();
    for (int page = 1; page <= pages; ++page) {
        pdf.StartPage();
        pdf.DrawText(CodePage::Encode(QStringLiteral("Faktura VAT nr %1 – zażółć").arg(page), CodePage::Ansi), 40, 40,
                     200, 14);
        pdf.DrawLine(40, 60, 500, 60);
        pdf.EndPage();
    }
    pdf.EndJob();
}

// gtest builds a new fixture object for each test, so the folder and the message collector are
// made anew, while the certificates come from the base class.
class PodpisPDFTest : public pdftest::TCertificatesSuite {
protected:
    vhtest::TempDir FWork;
    // Shown() grows with the failures of one test, which is why the tests can address messages by
    // position or take the last one.
    pdftest::TMessages FMessages;
};

} // namespace

// Signs the same two-page invoice with several kinds. Kinds 1 and 2 are expected to show a box on
// the page and 2 also to write /DocMDP; 7 has to behave as 0, with neither.
TEST_F(PodpisPDFTest, EveryKindSignsAndOutsideVerifiersAgree)
{
    TPodpisPDF signer(Certs->Store());
    signer.SetfontTytul(Currency(4));
    signer.SetfontTekst(Currency(3));
    const TPdfCertificateRef cert = signer.CertyfikatZPliku(Certs->File("signer.pfx"), QStringLiteral("tajne"));
    ASSERT_TRUE(cert);
    for (const int kind : {0, 1, 2, 7}) {
        // Adds the kind to the failure messages of this round, since the checks below are the same
        // for all four.
        SCOPED_TRACE(kind);
        const QString path = FWork.File(QStringLiteral("faktura%1.pdf").arg(kind));
        WriteInvoice(path, 2);
        // Input and output are the same path, so signing also has to replace the file it reads.
        // The check is an ASSERT because everything after it examines the signed file.
        ASSERT_TRUE(signer.PodpiszPDF(cert, path, path, QStringLiteral("Jan Kowalski"), QStringLiteral("Zatwierdzam"),
                                      kind, FWork.Path(), 40, 120, 400, 700));
        if (kind == 2) {
            const QString artefact =
                QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("PodpisPDFSample.pdf"));
            // QFile::copy refuses to overwrite, so the sample of an earlier run is removed first.
            // The results of both calls are ignored: a sample that cannot be written does not fail
            // the test.
            QFile::remove(artefact);
            QFile::copy(path, artefact);
        }
        EXPECT_TRUE(FMessages.Shown().isEmpty()) << FMessages.Shown().join('|').toStdString();

        const pdftest::TToolRun check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString() << check.Err.toStdString();
        // With -nocert pdfsig checks the signature's mathematics but not the certificate's chain;
        // the chain is checked further down by openssl against the suite's ca.pem.
        const pdftest::TToolRun sig = RunTool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), path});
        EXPECT_TRUE(sig.Out.contains(QStringLiteral("Signature Validation: Signature is Valid.")))
            << sig.Out.toStdString();
        EXPECT_TRUE(sig.Out.contains(QStringLiteral("Signer Certificate Common Name: Jan Kowalski")));
        EXPECT_TRUE(sig.Out.contains(QStringLiteral("Signature Type: adbe.pkcs7.detached")));
        EXPECT_TRUE(sig.Out.contains(QStringLiteral("Signed Ranges:"))) << sig.Out.toStdString();
        // pdfsig reports this when the signed ranges, apart from the gap for the signature itself,
        // reach the end of the file. Bytes appended after signing would make it fail.
        EXPECT_TRUE(sig.Out.contains(QStringLiteral("Total document signed")));

        QByteArray signedBytes;
        // SignatureOf returns the DER signature and fills signedBytes with the bytes it covers. A
        // detached signature does not carry its content, so openssl needs the two as separate
        // files.
        const QByteArray der = PdfSignature::SignatureOf(ReadFile(path), signedBytes);
        const QString derPath = FWork.Write(QStringLiteral("sig%1.der").arg(kind), der);
        const QString contentPath = FWork.Write(QStringLiteral("content%1.bin").arg(kind), signedBytes);
        // -binary keeps openssl from converting line ends before it computes the digest, which
        // would change the hash of a PDF. -purpose any lifts the demand for an S/MIME certificate,
        // and -CAfile makes the suite's own authority the root.
        const pdftest::TToolRun verify = RunTool(
            QStringLiteral("openssl"),
            {QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-binary"), QStringLiteral("-inform"),
             QStringLiteral("DER"), QStringLiteral("-in"), derPath, QStringLiteral("-content"), contentPath,
             QStringLiteral("-CAfile"), Certs->File("ca.pem"), QStringLiteral("-purpose"), QStringLiteral("any"),
             QStringLiteral("-out"), QStringLiteral("/dev/null")});
        EXPECT_EQ(verify.ExitCode, 0) << verify.Err.toStdString();
        EXPECT_TRUE(verify.Err.contains(QStringLiteral("Verification successful")));
        // -cmsout with -print only parses and dumps the structure, without verifying it; the
        // algorithms appear there by name.
        const pdftest::TToolRun digest =
            RunTool(QStringLiteral("openssl"),
                    {QStringLiteral("cms"), QStringLiteral("-cmsout"), QStringLiteral("-print"),
                     QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), derPath});
        EXPECT_TRUE(digest.Out.contains(QStringLiteral("sha256"))) << digest.Out.toStdString();

        // The entries are searched for in the raw bytes, so they match only when the signer writes
        // them outside compressed streams and with exactly this spacing.
        const QByteArray pdf = ReadFile(path);
        const bool visible = kind == 1 || kind == 2;
        // The rectangle comes from the last four arguments of the signing call, height 40, width
        // 120, left 400 and bottom 700: 400 + 120 = 520 and 700 + 40 = 740. A hidden signature
        // gets an empty rectangle although the same numbers were passed.
        EXPECT_EQ(pdf.contains("/Rect [400 700 520 740]"), visible);
        EXPECT_EQ(pdf.contains("/Rect [0 0 0 0]"), !visible);
        EXPECT_EQ(pdf.contains("/DocMDP"), kind == 2);
        // The value 3 joins two flags of the PDF format: the document has signatures, and it may
        // be changed only by appending.
        EXPECT_TRUE(pdf.contains("/SigFlags 3"));
        EXPECT_TRUE(pdf.contains("/Filter /Adobe.PPKMS /SubFilter /adbe.pkcs7.detached"));
        // The "-" sends the text to standard output. Finding the second page's line shows that the
        // page content can still be read after signing.
        const pdftest::TToolRun text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.Out.contains(QStringLiteral("Faktura VAT nr 2")));
    }
    // FWork was also the temporary folder of the four signings. The mask needs something after
    // ".pdf.", so it passes over the signed files themselves and finds only leftovers.
    EXPECT_EQ(QDir(FWork.Path()).entryList({QStringLiteral("*.pdf.*")}, QDir::Files).size(), 0);
}

// The order matters: the good files come first and must leave the message list empty, so that the
// two bad ones account for everything in it.
TEST_F(PodpisPDFTest, CertificateSourcesAndTheirFailures)
{
    TPodpisPDF signer(Certs->Store());
    EXPECT_TRUE(signer.CertyfikatZPliku(Certs->File("signer-with-key.pem"), QString()));
    // A certificate without its key loads without a message; the lack shows only in HasPrivateKey,
    // and later when signing is tried.
    const TPdfCertificateRef der = signer.CertyfikatZPliku(Certs->File("signer.der"), QString());
    ASSERT_TRUE(der);
    EXPECT_FALSE(der->HasPrivateKey());
    EXPECT_TRUE(FMessages.Shown().isEmpty());

    EXPECT_FALSE(signer.CertyfikatZPliku(Certs->File("garbage.pfx"), QString()));
    // A wrong password is reported in the same words as an unreadable file, hence two equal texts
    // in the list.
    EXPECT_FALSE(signer.CertyfikatZPliku(Certs->File("signer.pfx"), QStringLiteral("zle")));
    EXPECT_EQ(FMessages.Shown(), QStringList(2, QStringLiteral("Nie można odczytać pliku z certyfikatem")));

    // An ASSERT, because at(1) below is out of range on a shorter list.
    ASSERT_EQ(signer.Certyfikaty().size(), 2);
    const QString hash = signer.Certyfikaty().at(1)->PublicKeyHash();
    // The hash is 40 lower-case hexadecimal digits, that is 20 bytes. The lookup compares the case
    // too: the same hash in capitals must find nothing, and neither may an empty one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(hash).hasMatch()) << hash.toStdString();
    EXPECT_EQ(signer.CertyfikatZHasha(hash), signer.Certyfikaty().at(1));
    EXPECT_FALSE(signer.CertyfikatZHasha(hash.toUpper()));
    EXPECT_FALSE(signer.CertyfikatZHasha(QString()));
    // The DER file has no private key and still gives the hash of the store's second entry, so the
    // hash depends on the public part alone.
    EXPECT_EQ(der->PublicKeyHash(), signer.Certyfikaty().at(1)->PublicKeyHash());
}

TEST_F(PodpisPDFTest, CheckOfACertificate)
{
    TPodpisPDF signer(Certs->Store());
    const TPdfCertificateRef good = signer.CertyfikatZPliku(Certs->File("signer.pfx"), QStringLiteral("tajne"));
    EXPECT_TRUE(TPodpisPDF::SprawdzPoprawnosc(good));
    // Null is refused like an unsuitable certificate, so the result of a failed load can be passed
    // on directly, as the lines below do with theirs.
    EXPECT_FALSE(TPodpisPDF::SprawdzPoprawnosc(nullptr));
    EXPECT_FALSE(TPodpisPDF::SprawdzPoprawnosc(signer.CertyfikatZPliku(Certs->File("signer.der"), QString())));
    EXPECT_FALSE(TPodpisPDF::SprawdzPoprawnosc(signer.CertyfikatZPliku(Certs->File("wrong-key.pem"), QString())));
    // PEM blocks may follow one another in one text, so joining the two files gives the
    // certificate together with its key.
    const TPdfCertificateRef noSigning = TX509Certificate::LoadFromData(
        ReadFile(Certs->File("cakeys.pem")) + ReadFile(Certs->File("cakeys.key")), QString());
    EXPECT_FALSE(TPodpisPDF::SprawdzPoprawnosc(noSigning));
    // The moment of the check is an argument, so the test can move past either end of the validity
    // without touching the clock. Comparing whole lists also demands that no second problem is
    // reported.
    EXPECT_EQ(good->SigningProblems(QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)),
              QStringList{QStringLiteral("Certyfikat utracił ważność.")});
    EXPECT_EQ(good->SigningProblems(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)),
              QStringList{QStringLiteral("Certyfikat nie jest jeszcze ważny.")});
}

// The first three failures are told apart by their position in the message list: no certificate, a
// certificate without a key, a missing input.
TEST_F(PodpisPDFTest, FailuresLeaveTheOutputAsItWas)
{
    TPodpisPDF signer(Certs->Store());
    const QString path = FWork.File(QStringLiteral("faktura.pdf"));
    WriteInvoice(path, 1);
    const QByteArray before = ReadFile(path);
    // An output that already exists with a known text makes truncation or replacement by a failed
    // signing visible.
    const QString output = FWork.Write(QStringLiteral("wynik.pdf"), "poprzedni wynik");

    EXPECT_FALSE(signer.PodpiszPDF(nullptr, path, output, {}, {}, 0, {}, 0, 0, 0, 0));
    const TPdfCertificateRef der = signer.CertyfikatZPliku(Certs->File("signer.der"), QString());
    EXPECT_FALSE(signer.PodpiszPDF(der, path, output, {}, {}, 0, FWork.Path(), 0, 0, 0, 0));
    // The certificate without a key is passed here as well, yet the message expected is about the
    // temporary file: that step has to come before the one that failed in the call above.
    EXPECT_FALSE(signer.PodpiszPDF(der, FWork.File(QStringLiteral("brak.pdf")), output, {}, {}, 0, {}, 0, 0, 0, 0));
    ASSERT_EQ(FMessages.Shown().size(), 3);
    EXPECT_EQ(FMessages.Shown().at(0), QStringLiteral("Nie znaleziono certyfikatu!"));
    EXPECT_TRUE(FMessages.Shown().at(1).startsWith(QStringLiteral("Błąd: "))) << FMessages.Shown().at(1).toStdString();
    EXPECT_EQ(FMessages.Shown().at(2), QStringLiteral("Nie udało się utworzyć pliku tymczasowego!"));
    EXPECT_EQ(ReadFile(output), "poprzedni wynik");

    const QString encrypted = FWork.File(QStringLiteral("zaszyfrowany.pdf"));
    // qpdf makes an encrypted copy of the invoice. Its exit code is asserted, because the refusal
    // below means something only if the copy exists.
    ASSERT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("u"), QStringLiteral("o"),
                                               QStringLiteral("256"), QStringLiteral("--"), path, encrypted})
                  .ExitCode,
              0);
    const QByteArray locked = ReadFile(encrypted);
    const TPdfCertificateRef cert = signer.CertyfikatZPliku(Certs->File("signer.pfx"), QStringLiteral("tajne"));
    // Signing in place: the comparison with the locked bytes afterwards shows that the refusal
    // came before anything was written over the input.
    EXPECT_FALSE(signer.PodpiszPDF(cert, encrypted, encrypted, {}, {}, 1, {}, 10, 10, 10, 10));
    EXPECT_EQ(FMessages.Shown().last(), QStringLiteral("Nie można podpisać zakodowanego pliku."));
    EXPECT_EQ(ReadFile(encrypted), locked);

    // An empty temporary folder setting takes the system's temporary folder.
    EXPECT_TRUE(signer.PodpiszPDF(cert, path, output, {}, {}, 0, {}, 0, 0, 0, 0));
    EXPECT_EQ(ReadFile(path), before);
    // The signature is an appended update: the original bytes stay unchanged at the front and the
    // new objects follow them.
    EXPECT_TRUE(ReadFile(output).startsWith(before));
}

TEST_F(PodpisPDFTest, AFullDiskKeepsTheEarlierOutputAndSaysSoInPolish)
{
    // Only the output lies on the small disk, while the input and the temporary folder are in
    // FWork. Signing therefore gets as far as writing the result, and the message must name the
    // output file.
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    TPodpisPDF signer(Certs->Store());
    const TPdfCertificateRef cert = signer.CertyfikatZPliku(Certs->File("signer.pfx"), QStringLiteral("tajne"));
    ASSERT_TRUE(cert);
    const QString path = FWork.File(QStringLiteral("faktura.pdf"));
    WriteInvoice(path, 3);
    const QByteArray earlier(6000, 'p');
    // Written before Fill, because a full disk would not take the earlier output any more.
    const QString output = disk.Write(QStringLiteral("wynik.pdf"), earlier);
    disk.Fill(4096);

    EXPECT_FALSE(signer.PodpiszPDF(cert, path, output, {}, {}, 0, FWork.Path(), 0, 0, 0, 0));
    ASSERT_EQ(FMessages.Shown().size(), 1);
    EXPECT_EQ(FMessages.Shown().first(),
              QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(output));
    EXPECT_EQ(ReadFile(output), earlier);
    // The earlier output must be the only entry, so a partly written neighbour may not stay behind
    // either.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("wynik.pdf")});
}

// A temporary folder the disk of which is full names the folder and the full disk; the output stays as it was.
TEST_F(PodpisPDFTest, AFullTemporaryFolderIsNamedWithItsCause)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    TPodpisPDF signer(Certs->Store());
    const TPdfCertificateRef cert = signer.CertyfikatZPliku(Certs->File("signer.pfx"), QStringLiteral("tajne"));
    ASSERT_TRUE(cert);
    const QString path = FWork.File(QStringLiteral("faktura.pdf"));
    WriteInvoice(path, 3);
    const QString output = FWork.Write(QStringLiteral("wynik.pdf"), "poprzedni wynik");
    disk.Fill(0);

    // Here the temporary folder alone is on the full disk; input and output are in FWork, so the
    // output is never the cause.
    EXPECT_FALSE(signer.PodpiszPDF(cert, path, output, {}, {}, 0, disk.Path(), 0, 0, 0, 0));
    EXPECT_EQ(FMessages.Shown(), QStringList{QStringLiteral("Nie udało się utworzyć pliku tymczasowego w katalogu \"%1\": "
                                                            "brak miejsca na dysku.")
                                                 .arg(disk.Path())});
    EXPECT_EQ(ReadFile(output), "poprzedni wynik");
    EXPECT_EQ(disk.Entries(), QStringList());
}

// The divisor is 25.339 and not the 25.4 mm of an inch: 25.339 mm give exactly 72 points, and 10
// mm give 10 * 72 / 25.339 = 28.4147, where 25.4 would give 28.3465. The smallest amounts show the
// rounding to four places: 0.0001 mm is 0.00028 and becomes 0.0003.
TEST(PodpisPDF, MillimetresToPointsWithItsOwnDivisor)
{
    const QList<std::pair<QString, QString>> cases{{"10", "28.4147"},   {"1", "2.8415"},      {"0", "0.0000"},
                                                   {"-5", "-14.2073"},  {"0.0005", "0.0014"}, {"25.339", "72.0000"},
                                                   {"0.0001", "0.0003"}};
    for (const auto& [mm, pt] : cases)
        EXPECT_EQ(TPodpisPDF::mmNaPT(Currency::FromDecimalText(mm)).ToFixedText(4), pt) << mm.toStdString();
}

TEST_F(PodpisPDFTest, StoreIsReadAtItsFirstQuestion)
{
    // A signer that is never asked about its store never reads it: what the folder holds then is what counts.
    const QString folder = FWork.File(QStringLiteral("pozny"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The signer is built while its folder is still empty and the certificate is copied in
    // afterwards, so finding it proves that the constructor had not read the folder.
    const TPodpisPDF signer(folder);
    ASSERT_TRUE(QFile::copy(Certs->Store() + QStringLiteral("/signer.p12"), folder + QStringLiteral("/signer.p12")));
    const TPodpisPDF store(Certs->Store());
    const QString hash = store.Certyfikaty().at(1)->PublicKeyHash();
    const TPdfCertificateRef found = signer.CertyfikatZHasha(hash);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->SubjectCommonName(), QStringLiteral("Jan Kowalski"));
    // After the first question the list is kept: the file is gone, but its certificate must still
    // be counted.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/signer.p12")));
    EXPECT_EQ(signer.Certyfikaty().size(), 1);
}

TEST_F(PodpisPDFTest, WriterSignsItsOwnFile)
{
    const QString path = FWork.File(QStringLiteral("wlasny.pdf"));
    TExportToPdf pdf(nullptr, path, 595, 842);
    // The writer signs through a signer of its own, which is replaced here by one that reads the
    // suite's store.
    pdf.Signer() = TPodpisPDF(Certs->Store());
    pdf.StartJob();
    pdf.StartPage();
    pdf.DrawText("Podpisany", 40, 40, 100, 14);
    pdf.EndPage();
    pdf.EndJob();
    const QString hash = pdf.Signer().Certyfikaty().at(1)->PublicKeyHash();
    // The two signings choose the certificate in different ways: this one by its hash from the
    // store, the next one from a file with its password. The job is ended before, since it is the
    // finished file that gets signed.
    EXPECT_TRUE(pdf.PodpiszDokPDF(QStringLiteral("Autor"), QStringLiteral("Powód"), 1, false, QString(), QString(),
                                  true, hash, FWork.Path(), 40, 120, 30, 30));
    EXPECT_TRUE(RunTool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), path})
                    .Out.contains(QStringLiteral("Signature is Valid.")));
    EXPECT_TRUE(pdf.PodpiszDokPDF(QStringLiteral("Autor"), QStringLiteral("Powód"), 0, true, Certs->File("signer.pfx"),
                                  QStringLiteral("tajne"), false, QString(), QString(), 0, 0, 0, 0));
    const pdftest::TToolRun twice = RunTool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), path});
    // The second signature has to be appended behind the first: changing any byte the first one
    // covers would leave only one valid.
    EXPECT_EQ(twice.Out.count(QStringLiteral("Signature is Valid.")), 2) << twice.Out.toStdString();
}
