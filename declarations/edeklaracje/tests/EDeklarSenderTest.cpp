/*
 * Runs whole sendings of declarations against a local stub of the gateways: the XML is written,
 * zipped for the collective way, signed, posted, and the answer handed to the store hook. A sender
 * with replaced hooks stands for a form and its user, and records what it was told and on which
 * page the wizard ended. The results are checked with outside tools such as xmlsec1, openssl and
 * unzip. The failing ways matter as much: full disks, foreign folders, bad replies and broken
 * connections must leave the earlier files whole and tell the user what became of the document.
 */
#include "declarations/edeklaracje/EDeklarSender.h"
#include "declarations/edeklaracje/ZipJednegoPliku.h"
#include "declarations/edeklaracje/fKreatorEksportuDoEDeklaracje.h"
#include "declarations/edeklaracje/tests/EDeklarTestSupport.h"
#include "testing/EDeklaracjeStub.h"
#include "testing/EnvGuard.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/TestPki.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTcpServer>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vhtest::EDeklaracjeStub;

// The ł makes the encoding matter: the file must hold these UTF-8 bytes exactly.
const QByteArray Body = "<Deklaracja xmlns=\"urn:test\"><Kwota>12,50 zł</Kwota></Deklaracja>";

// The user's own folder of the temporary folder: named for the user.
QString OwnFolder()
{
    // The path is worked out at every call, so a test that changes TMPDIR has to call this after
    // the change. The effective user is what names the folder.
    return QDir(QDir::tempPath()).filePath(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
}

// Gives the permission bits with the sticky and set-id bits, or 0 for a path that does not exist.
// lstat does not follow links, so a link in place of a file would show its own mode.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A form's sender: writes a small declaration, keeps what the hooks were told and never shows the wizard.
class TTestSender : public TEDeklarSenderWsp {
public:
    explicit TTestSender(const QString& katalog) : FKatalog(katalog)
    {
        OnWpiszdoXML = [](QTextStream& out) { out << QString::fromUtf8(Body); };
        // The wizard is never run. The hook notes the page it would have opened on and returns 0.
        PokazKreator = [this](TfKreatorEksportuDoEDeklaracje& k) {
            Pokazany = k.NKreator->currentIndex();
            return 0;
        };
    }
    // The manual way: the wizard is given the file and its signed copy and its send button is pressed.
    void WyslijRecznie(const QString& xml, const QString& podpisany, int wynik)
    {
        // The values are captured by copy because the hook runs later, inside the sending. The
        // page is read after the button's handler, so it tells whether the wizard moved to its
        // last page or stayed.
        PokazKreator = [this, xml, podpisany, wynik](TfKreatorEksportuDoEDeklaracje& k) {
            k.LPlik->setText(xml);
            k.LPodpisPlik->setText(podpisany);
            k.BBzapiszClick(nullptr);
            Pokazany = k.NKreator->currentIndex();
            return wynik;
        };
    }
    bool WpiszDoBazy(const QString& NazwaPliku, const QString& RefId, int Status) override
    {
        // The entry is recorded before the answer is given, so a refused one is counted as well.
        // The form is file|reference|status, for example VAT-7_K_2024-05.xml|ABC123|300.
        Zapisane << QStringLiteral("%1|%2|%3").arg(QFileInfo(NazwaPliku).fileName(), RefId).arg(Status);
        return Przyjmij;
    }
    bool NowaObsluga() override { return Natychmiast; }
    int PodpisUproszczony(QString& NazwaPliku) override
    {
        // With 0 the file to send is replaced by the unsigned one; 1 gives the sending up, and the
        // default -1 goes on to sign with the certificate.
        if (Uproszczony == 0)
            NazwaPliku = QDir(FKatalog).filePath(QStringLiteral("niepodpisany.xml"));
        return Uproszczony;
    }
    QString PobierzZapisanyCertyfikat() override { return Zapisany; }
    // Remembers the hash of the public key, which is what the next sending of the same sender asks
    // for.
    void ZapiszCertyfikat(const TX509CertificateRef& c) override { Zapisany = c->PublicKeyHash(); }
    QString KatalogZapisu() override { return FKatalog; }

    QStringList Zapisane;
    bool Przyjmij = true;
    bool Natychmiast = true;
    int Uproszczony = -1;
    QString Zapisany;
    // Stays at -1 as long as the wizard was not shown, which the failing cases rely on.
    int Pokazany = -1;

private:
    QString FKatalog;
};

// Holds the parts the sendings share: the PKI of the suite, and for every test a fresh folder,
// signer and count of certificate choices.
class EDeklarSenderTest : public edtest::TMessages {
protected:
    // The test PKI is made once: openssl takes seconds for it.
    static void SetUpTestSuite()
    {
        FPkiDir = new vhtest::TempDir;
        Pki = new vhtest::TestPki(FPkiDir->Path());
    }
    static void TearDownTestSuite()
    {
        // The PKI works on files inside the folder, so it goes first and its folder after it.
        delete Pki;
        delete FPkiDir;
    }
    void SetUp() override
    {
        TMessages::SetUp();
        // The signer's file has no password, so an empty one opens it.
        Signer = TX509Certificate::LoadFromFile(Pki->Store() + QStringLiteral("/signer.p12"), QString());
    }

    // A sender aimed at the stub, signing with the test signer; its working folder is Dir unless none is asked for.
    std::unique_ptr<TTestSender> Sender(const EDeklaracjeStub& stub, bool workingFolder = true)
    {
        // Without a working folder the sender gets an empty path and has to fall back on the
        // user's own temporary folder.
        auto sender = std::make_unique<TTestSender>(workingFolder ? Dir.Path() : QString());
        sender->Adresy.EDeklaracje = stub.Address(QStringLiteral("/uslugi/dokumenty"));
        sender->Adresy.EDeklaracjeUBD = stub.Address(QStringLiteral("/ubd/uslugi/dokumenty"));
        sender->Adresy.Intrastat = stub.Address(QStringLiteral("/seap_wsChannel/DocumentHandlingPort"));
        // The stub has its own CA. Without this file its certificate is not trusted and nothing is
        // posted, which the transport test uses on purpose.
        sender->Adresy.PlikCA = stub.CaFile();
        // Short limits keep the tests of silent services quick.
        sender->Adresy.CzasPolaczeniaMs = 2000;
        sender->Adresy.CzasOdpowiedziMs = 1500;
        sender->DostepneCertyfikaty = [this] { return QList<TX509CertificateRef>{Signer}; };
        // Counts how often the user would have been asked. The hooks refer to this fixture, so the
        // sender must not outlive the test.
        sender->WybierzCertyfikat = [this](const QList<TX509CertificateRef>& l) {
            ++Wybor;
            return l.value(0);
        };
        return sender;
    }

    // The stub reports the document as it stood in the envelope, in Base64; this gives back the
    // posted bytes.
    static QByteArray Document(const QJsonObject& request)
    {
        return QByteArray::fromBase64(request.value(QStringLiteral("document")).toString().toLatin1());
    }

    static int Run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
    {
        return vhtest::TestPki::Run(program, args, out);
    }

    static inline vhtest::TempDir* FPkiDir = nullptr;
    static inline vhtest::TestPki* Pki = nullptr;
    vhtest::TempDir Dir;
    TX509CertificateRef Signer;
    int Wybor = 0;
};

TEST(EDeklarXmlTest, TheXmlFileStartsWithTheDeclarationLineWithoutBom)
{
    vhtest::TempDir Dir;
    TTestSender sender(Dir.Path());
    const QString file = Dir.File(QStringLiteral("a.xml"));
    EXPECT_TRUE(sender.ZapiszDoXML(file));
    // The comparison is of bytes: no byte order mark before the declaration line, which ends with
    // CR LF, and then the body as it is.
    EXPECT_EQ(edtest::ReadAll(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + Body);
    EXPECT_EQ(Mode(file), 0600u);
    // A body that fails leaves the earlier declaration as it was and nothing beside it.
    sender.PominNaglowekXML = true;
    // The hook writes a part first and fails afterwards, so an unfinished text exists at the
    // moment of the exception. It must not replace the earlier file.
    sender.OnWpiszdoXML = [](QTextStream& out) {
        out << "czesc";
        throw Exception(QStringLiteral("brak danych"));
    };
    EXPECT_THROW(sender.ZapiszDoXML(file), Exception);
    EXPECT_EQ(edtest::ReadAll(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + Body);
    // Hidden entries are listed too, so a forgotten temporary file would show up here.
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a.xml")});
}

// In a folder the user chose that others may enter, the declaration and its zip are made as any of his files
// there, and an earlier file keeps its mode and group; in his own folder only he may enter, a new one is his alone.
TEST(EDeklarXmlTest, ADeclarationInAFolderTheUserChoseIsMadeAsHisOtherFiles)
{
    vhtest::TempDir katalog;
    const QString wspolny = katalog.File(QStringLiteral("Deklaracje"));
    ASSERT_TRUE(QDir().mkdir(wspolny));
    // The mode is set by chmod, because the one given by mkdir depends on the umask. With 0750 the
    // group may enter, which makes this a folder shared with others.
    ASSERT_EQ(::chmod(QFile::encodeName(wspolny).constData(), 0750), 0);
    const QString wczesniejszy = QDir(wspolny).filePath(QStringLiteral("b.xml"));
    ASSERT_TRUE(QFile(wczesniejszy).open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(wczesniejszy).constData(), 0640), 0);
    TTestSender sender(wspolny);
    // A fixed umask makes the expected modes certain: 0666 without the bits 022 is 0644. The old
    // mask is put back before the first assertion on the results, since a failed ASSERT leaves the
    // test at once and the mask belongs to the whole process.
    const mode_t umaska = ::umask(022);
    const QString nowy = QDir(wspolny).filePath(QStringLiteral("a.xml"));
    const bool zapisany = sender.ZapiszDoXML(nowy) && sender.ZapiszDoXML(wczesniejszy);
    const QString zip = QDir(wspolny).filePath(QStringLiteral("a.zip"));
    ZapiszZipJednegoPliku(zip, QStringLiteral("a.xml"), nowy);
    // This file lies directly in the temporary folder, which stands for the one that its owner
    // alone may enter, hence 0600 below in spite of the same umask.
    const QString wlasny = katalog.File(QStringLiteral("c.xml"));
    const bool wlasnyZapisany = sender.ZapiszDoXML(wlasny);
    ::umask(umaska);
    ASSERT_TRUE(zapisany && wlasnyZapisany);
    EXPECT_EQ(Mode(nowy), 0644u);
    EXPECT_EQ(Mode(zip), 0644u);
    // The earlier file had 0640 and keeps it, although a new file here would get 0644.
    EXPECT_EQ(Mode(wczesniejszy), 0640u);
    EXPECT_EQ(Mode(wlasny), 0600u);
}

// A declaration the disk cannot hold is refused saying why; the earlier one stays whole.
TEST(EDeklarXmlTest, ADeclarationThatDoesNotFitLeavesTheEarlierOneWhole)
{
    vhtest::SmallDisk dysk(64);
    VH_REQUIRE_SMALL_DISK(dysk);
    const QByteArray wczesniejsza = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + Body;
    const QString file = dysk.Write(QStringLiteral("a.xml"), wczesniejsza);
    // The disk is filled after the earlier declaration is in place, so just the new one lacks
    // room.
    dysk.Fill();
    TTestSender sender(dysk.Path());
    // The body is 100000 characters long, far more than the filled disk can take.
    sender.OnWpiszdoXML = [](QTextStream& out) { out << QString(100000, u'x'); };
    try {
        sender.ZapiszDoXML(file);
        ADD_FAILURE() << "a full disk was not reported";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("brak miejsca na dysku."))) << e.Message().toStdString();
    }
    EXPECT_EQ(edtest::ReadAll(file), wczesniejsza);
    // What was written before the disk ran out must be removed as well, leaving the earlier file
    // alone.
    EXPECT_EQ(dysk.Entries(), QStringList{QStringLiteral("a.xml")});
}

// The zip of a collective declaration replaces an earlier one only whole, for the user alone.
TEST(EDeklarXmlTest, AZipTheDiskCannotHoldLeavesTheEarlierOneWhole)
{
    vhtest::SmallDisk dysk(256);
    VH_REQUIRE_SMALL_DISK(dysk);
    const QString xml = dysk.Write(QStringLiteral("a.xml"), Body);
    const QString zip = dysk.File(QStringLiteral("a.zip"));
    // The first zip is made while there is room; it is the earlier one that has to survive.
    ZapiszZipJednegoPliku(zip, QStringLiteral("a.xml"), xml);
    EXPECT_EQ(Mode(zip), 0600u);
    QByteArray out;
    // An outside unzip reads the entry back, which shows that the archive is valid for others too.
    ASSERT_EQ(vhtest::TestPki::Run(QStringLiteral("unzip"), {"-p", zip, "a.xml"}, &out), 0);
    EXPECT_EQ(out, Body);
    const QByteArray wczesniejszy = edtest::ReadAll(zip);

    // Random bytes do not deflate: the new zip needs as much room as they take.
    QByteArray duzy(96 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < duzy.size(); ++i)
        duzy[i] = char(QRandomGenerator::global()->generate());
    dysk.Write(QStringLiteral("b.xml"), duzy);
    // Filling comes after b.xml is written, so the source is complete and it is the new zip that
    // finds too little room for its 96 KiB.
    dysk.Fill(32 * 1024);
    try {
        ZapiszZipJednegoPliku(zip, QStringLiteral("b.xml"), dysk.File(QStringLiteral("b.xml")));
        ADD_FAILURE() << "a full disk was not reported";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("brak miejsca na dysku."))) << e.Message().toStdString();
    }
    // The earlier zip is compared byte by byte, and the list of entries shows that no partial
    // archive was left beside it.
    EXPECT_EQ(edtest::ReadAll(zip), wczesniejszy);
    EXPECT_EQ(dysk.Entries(), (QStringList{QStringLiteral("a.xml"), QStringLiteral("a.zip"), QStringLiteral("b.xml")}));
}

TEST(EDeklarXmlTest, SavingOnlyWritesIntoTheTemporaryFolderAndTheManualWayStartsAtTheFirstPage)
{
    vhtest::TempDir Dir;
    TTestSender sender(Dir.Path());
    QString katalog = Dir.Path();
    // Saving alone ignores the given folder: the file appears in the user's own temporary folder,
    // and the check below makes sure that none was written to Dir.
    sender.ZapiszXML(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    const QString plik = QDir(OwnFolder()).filePath(QStringLiteral("PIT-11_A_2024.xml"));
    EXPECT_TRUE(edtest::ReadAll(plik).endsWith(Body));
    EXPECT_EQ(sender.fNazwaPitu, QStringLiteral("PIT-11/A"));
    EXPECT_EQ(sender.fRozszezenieNazwydDoXML, QStringLiteral("2024"));
    EXPECT_EQ(sender.fId_FormWyst, 1);
    EXPECT_EQ(sender.fId_MiesObr, 2);
    EXPECT_EQ(sender.fNumerWersji, 3);
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("PIT-11_A_2024.xml"))));

    sender.Natychmiast = false;
    // The wizard changes the folder as a user would and then gives up. The chosen folder must
    // still come back through katalog, so the form can offer it next time.
    sender.PokazKreator = [&](TfKreatorEksportuDoEDeklaracje& k) {
        sender.Pokazany = k.NKreator->currentIndex();
        k.SetkatalogZapisu(Dir.File(QStringLiteral("wybrany")));
        return int(mrAbort);
    };
    sender.SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    // With immediate sending off, the wizard opens on its first page and nothing is signed
    // beforehand.
    EXPECT_EQ(sender.Pokazany, int(TfKreatorEksportuDoEDeklaracje::sProlog));
    EXPECT_EQ(katalog, Dir.File(QStringLiteral("wybrany")));
}

TEST_F(EDeklarSenderTest, ATaxDeclarationIsSignedPostedAndItsAnswerStored)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    QString katalog;
    // One call goes the whole way: write, sign, post and store. The last page of the wizard is
    // shown only after the store hook has accepted the reference id.
    sender->SendToEDeklar(katalog, QStringLiteral("VAT-7/K"), 1, 2, 3, QStringLiteral("2024-05"));

    EXPECT_EQ(Texts, QStringList());
    EXPECT_EQ(sender->Zapisane, QStringList{QStringLiteral("VAT-7_K_2024-05.xml|ABC123|300")});
    EXPECT_EQ(sender->Pokazany, int(TfKreatorEksportuDoEDeklaracje::sZakonczenie));
    // An empty folder given by the caller is filled with the user's own one, while the signed copy
    // lies in the sender's working folder, Dir.
    EXPECT_EQ(katalog, OwnFolder());
    EXPECT_EQ(sender->Zapisany, Signer->PublicKeyHash());
    const QList<QJsonObject> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1);
    // The stub puts its objection to a request here, so an empty text means that it found the
    // envelope in order.
    EXPECT_EQ(requests[0].value(QStringLiteral("rejected")).toString(), QString());
    EXPECT_EQ(requests[0].value(QStringLiteral("action")).toString(), QStringLiteral("urn:sendDocument"));
    const QString signedFile = Dir.File(QStringLiteral("VAT-7_K_2024-05.XAdES"));
    // The posted bytes are those of the signed file; any change on the way would break the
    // signature.
    EXPECT_EQ(Document(requests[0]), edtest::ReadAll(signedFile));
    QByteArray out;
    // The signature is verified against the test CA by xmlsec1, independently of the code that
    // made it.
    EXPECT_EQ(Run(QStringLiteral("xmlsec1"), {"--verify", "--trusted-pem", Pki->CaPem(), signedFile}, &out), 0) << out.toStdString();
    EXPECT_EQ(Run(QStringLiteral("xmllint"), {"--noout", Dir.File(QStringLiteral("VAT-7_K_2024-05.xml"))}), 0);

    // The stored certificate is taken again without asking.
    sender->SendToEDeklar(katalog, QStringLiteral("VAT-7/K"), 1, 2, 3, QStringLiteral("2024-05"));
    // Two sendings but one choice: the second finds the signer by the hash saved during the first.
    EXPECT_EQ(Wybor, 1);
}

TEST_F(EDeklarSenderTest, ACollectiveDeclarationIsZippedSignedAsPkcs7AndPosted)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    QString katalog = Dir.Path();
    sender->SendToEDeklarUBD(katalog, QStringLiteral("VAT-7/K"), 1, 2, 3, QStringLiteral("2024-05"));

    EXPECT_EQ(Texts, QStringList());
    // The collective way names its files with underscores, VAT_7_K_2024_05, where the tax way
    // keeps the hyphens.
    EXPECT_EQ(sender->Zapisane, QStringList{QStringLiteral("VAT_7_K_2024_05.xml|ABC123|300")});
    const QList<QJsonObject> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value(QStringLiteral("rejected")).toString(), QString());
    EXPECT_EQ(requests[0].value(QStringLiteral("action")).toString(), QStringLiteral("urn:WyslijDokumentZbiorczy"));
    const QString sig = Dir.File(QStringLiteral("VAT_7_K_2024_05.sig"));
    const QString zip = Dir.File(QStringLiteral("VAT_7_K_2024_05.zip"));
    EXPECT_EQ(Document(requests[0]), edtest::ReadAll(sig));
    const QString content = Dir.File(QStringLiteral("content.zip"));
    QByteArray out;
    // The signed content is taken out of the PKCS#7 file and compared with the zip below, so the
    // signature covers the archive and not the bare XML. The purpose is set to any because the
    // check for mail signing, the default in openssl, is not the point here.
    EXPECT_EQ(Run(QStringLiteral("openssl"), {"cms", "-verify", "-inform", "DER", "-in", sig, "-CAfile", Pki->CaPem(),
                                              "-purpose", "any", "-out", content},
                  &out),
              0)
        << out.toStdString();
    EXPECT_EQ(edtest::ReadAll(content), edtest::ReadAll(zip));
    ASSERT_EQ(Run(QStringLiteral("unzip"), {"-v", zip}, &out), 0);
    // The listing must show a deflated entry, not a stored one. The blank before the name and the
    // line break after it prove that the entry has no folder in front.
    EXPECT_TRUE(out.contains("Defl:N")) << out.toStdString();
    EXPECT_TRUE(out.contains(" VAT_7_K_2024_05.xml\n")) << out.toStdString();
    EXPECT_EQ(Run(QStringLiteral("unzip"), {"-p", zip, "VAT_7_K_2024_05.xml"}, &out), 0);
    EXPECT_EQ(out, edtest::ReadAll(Dir.File(QStringLiteral("VAT_7_K_2024_05.xml"))));
}

// The manual way of a collective declaration: the send button posts the signed file to the collective gateway.
TEST_F(EDeklarSenderTest, ACollectiveDeclarationSentByHandGoesToTheCollectiveGateway)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    sender->Natychmiast = false;
    // Both files are prepared by the test, as if the signing had been done outside the program.
    // The signature is plain text here, since what counts is that its bytes arrive unchanged.
    const QString xml = Dir.Write(QStringLiteral("VAT_7_K_2024_05.xml"), Body);
    const QString sig = Dir.Write(QStringLiteral("VAT_7_K_2024_05.xml.sig"), "podpis PKCS#7");
    sender->WyslijRecznie(xml, sig, int(mrOk));
    QString katalog = Dir.Path();
    sender->SendToEDeklarUBD(katalog, QStringLiteral("VAT-7/K"), 1, 2, 3, QStringLiteral("2024-05"));

    EXPECT_EQ(Texts, QStringList());
    const QList<QJsonObject> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value(QStringLiteral("rejected")).toString(), QString());
    // The path and the service name show that the document went to the collective gateway, though
    // the same button also serves the tax one.
    EXPECT_EQ(requests[0].value(QStringLiteral("path")).toString(), QStringLiteral("/ubd/uslugi/dokumenty"));
    EXPECT_EQ(requests[0].value(QStringLiteral("service")).toString(), QStringLiteral("ubd"));
    EXPECT_EQ(requests[0].value(QStringLiteral("action")).toString(), QStringLiteral("urn:WyslijDokumentZbiorczy"));
    EXPECT_EQ(Document(requests[0]), "podpis PKCS#7");
    EXPECT_EQ(sender->Zapisane, QStringList{QStringLiteral("VAT_7_K_2024_05.xml|ABC123|300")});
    // The page is read after the button's handler, so the wizard has moved to its end only because
    // the document was accepted and stored.
    EXPECT_EQ(sender->Pokazany, int(TfKreatorEksportuDoEDeklaracje::sZakonczenie));
}

TEST_F(EDeklarSenderTest, BadRepliesAreShownWholeAndNothingIsStored)
{
    // The start common to the messages about an unusable reply; the raw reply follows it, so that
    // the user can copy it.
    const QString prefix = QStringLiteral(
        "Serwis e-Deklaracje odpowiedział nieprawidłowym komunikatem.^Prawdopodobną przyczyną jest przerwa techniczna "
        "serwisu e-Deklaracje.^Spróbuj ponownie wysłać dokument, a jeśli problem będzie się powtarzał to skopiuj poniższy "
        "komunikat i prześlij go do Varnholt w celu analizy zaistniałej sytuacji.^^");
    // The replies fail in different ways: no status, a SOAP fault, an HTTP error, a text cut off
    // in the middle, and a reference id that is empty or blank. The last kind carries status 300
    // and still must not pass for a success.
    const struct {
        EDeklaracjeStub::TMode Mode;
        QString Part;
        bool Ubd;
    } cases[] = {
        {EDeklaracjeStub::TMode::Partial, QStringLiteral("<ns:refId>ABC123</ns:refId></ns:response>"), false},
        {EDeklaracjeStub::TMode::Fault, QStringLiteral("<S:Text>Dokument odrzucony</S:Text>"), false},
        {EDeklaracjeStub::TMode::Http500, QStringLiteral("^^Internal Server Error"), false},
        {EDeklaracjeStub::TMode::Cut, QStringLiteral("<ns:refId>ABC1</ns:refId><ns:status>30"), false},
        // A reference id that is empty names nothing the receipt could be fetched by.
        {EDeklaracjeStub::TMode::EmptyRef, QStringLiteral("<ns:refId></ns:refId><ns:status>300</ns:status>"), false},
        {EDeklaracjeStub::TMode::EmptyRef, QStringLiteral("<refId/><status>300</status>"), true},
        {EDeklaracjeStub::TMode::BlankRef, QStringLiteral("<ns:refId> \n </ns:refId><ns:status>300</ns:status>"), false},
    };
    for (const auto& [mode, part, ubd] : cases) {
        SCOPED_TRACE(part.toStdString());
        EDeklaracjeStub stub(mode);
        ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
        const auto sender = Sender(stub);
        // The fixture gathers messages over the whole test, so the list is emptied for every case.
        Texts.clear();
        QString katalog;
        if (ubd)
            sender->SendToEDeklarUBD(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
        else
            sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
        EXPECT_EQ(sender->Zapisane, QStringList());
        // Neither the store hook nor the wizard may be reached, whatever part of the reply looked
        // usable.
        EXPECT_EQ(sender->Pokazany, -1);
        ASSERT_EQ(Texts.size(), 1);
        EXPECT_TRUE(Texts[0].startsWith(prefix) && Texts[0].contains(part)) << Texts[0].toStdString();
    }
}

TEST_F(EDeklarSenderTest, AReferenceIdTheStoreRefusedIsShownAndTheWizardStaysClosed)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    // The gateway accepts the document but the program's own store refuses the entry.
    sender->Przyjmij = false;
    QString katalog;
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    // The hook was called once and said no. The message has to carry the reference id and status,
    // because the document is already with the service and the number would otherwise be lost to
    // the user.
    EXPECT_EQ(sender->Zapisane.size(), 1);
    EXPECT_EQ(sender->Pokazany, -1);
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].contains(QStringLiteral("Numer referencyjny: ABC123^Status: 300"))) << Texts[0].toStdString();
}

// A gateway's rejection is told with its status and description and is no success; the status is stored with the
// reference id, and the next sending works.
TEST_F(EDeklarSenderTest, ARejectionIsToldWithItsStatusAndTheWizardDoesNotSaySuccess)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Rejected);
    // A second stub that accepts documents serves the last step, which shows that a rejection does
    // not hinder a later sending.
    EDeklaracjeStub good(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running() && good.Running()) << stub.WhyNot().toStdString();
    for (const bool ubd : {false, true}) {
        SCOPED_TRACE(ubd ? "collective" : "tax");
        // A new sender for each way starts with an empty list and the page at -1.
        const auto sender = Sender(stub);
        Texts.clear();
        QString katalog;
        if (ubd)
            sender->SendToEDeklarUBD(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
        else
            sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
        EXPECT_EQ(sender->Pokazany, -1) << "the wizard does not end on its page of success";
        EXPECT_EQ(sender->Zapisane.size(), 1);
        // Just the end of the entry is compared, because the file names differ: PIT-11_A_2024.xml
        // for the tax way and PIT_11_A_2024.xml for the collective one.
        EXPECT_TRUE(sender->Zapisane.value(0).endsWith(QStringLiteral("|ODR403|403"))) << sender->Zapisane.join(u' ').toStdString();
        // The whole text is compared: status with its description, reference id, and the advice to
        // correct and send again. It differs from the message about an unusable reply.
        EXPECT_EQ(Texts, QStringList{QStringLiteral(
                             "Serwis e-Deklaracje odrzucił dokument.^Status: 403 – Dokument odrzucony^Numer referencyjny: "
                             "ODR403^Skoryguj zgłoszone wcześniej błędy i spróbuj ponownie wysłać deklarację.")});
    }
    const auto sender = Sender(good);
    Texts.clear();
    QString katalog;
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    EXPECT_EQ(Texts, QStringList());
    EXPECT_EQ(sender->Pokazany, int(TfKreatorEksportuDoEDeklaracje::sZakonczenie));
}

// A transport that fails is no signing failure. Before the request left the document may be sent again; after it,
// no answer says what the service did: the user is told the outcome is unknown and to check before sending again.
TEST_F(EDeklarSenderTest, ATransportFailureTellsWhetherTheDocumentMayHaveArrived)
{
    EDeklaracjeStub stalled(EDeklaracjeStub::TMode::Stalled);
    EDeklaracjeStub dropped(EDeklaracjeStub::TMode::Dropped);
    EDeklaracjeStub good(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stalled.Running() && dropped.Running() && good.Running());
    // Listening for a moment yields a free port; once the server is closed nobody answers there,
    // so the connection is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("https://127.0.0.1:%1/uslugi/dokumenty").arg(closed.serverPort());
    closed.close();
    const QString before = QStringLiteral("Nie udało się połączyć z usługą ");
    const QString sendAgain = QStringLiteral("^Dokument nie został wysłany; można go wysłać ponownie.");
    const QString unknown = QStringLiteral("Wynik wysyłki nie jest znany: dokument został wysłany, ale usługa ");
    const QString checkFirst = QStringLiteral(
        "^Dokument mógł zostać przyjęty. Zanim wyślesz go ponownie, sprawdź, czy nie został już złożony.");
    // The first two cases fail before the request leaves, the others after it. That border decides
    // whether the user is told to send again or to check first. A null stub stands for the address
    // where nobody listens.
    const struct {
        const char* Name;
        const EDeklaracjeStub* Stub;
        bool Ubd;
        QString Start;
        QString Part;
    } cases[] = {
        {"nobody listens", nullptr, false, before + nobody, sendAgain},
        {"untrusted", &good, false, before, QStringLiteral("certificate")},
        {"stalled", &stalled, false, unknown, QStringLiteral(" nie odpowiedziała w wyznaczonym czasie.") + checkFirst},
        {"dropped", &dropped, false, unknown, QStringLiteral(" przerwała połączenie przed odpowiedzią.") + checkFirst},
        {"dropped, collective", &dropped, true, unknown, QStringLiteral(" przerwała połączenie przed odpowiedzią.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto sender = Sender(c.Stub != nullptr ? *c.Stub : good);
        if (c.Stub == nullptr)
            sender->Adresy.EDeklaracje = nobody;
        // Taking away the CA file makes the good stub untrusted, so the TLS handshake fails and
        // the document must not leave.
        if (c.Stub == &good)
            sender->Adresy.PlikCA.clear();
        // The stalled stub never answers in time, so the test waits about 300 ms for it rather
        // than the usual 1500.
        sender->Adresy.CzasPolaczeniaMs = 700;
        sender->Adresy.CzasOdpowiedziMs = 300;
        Texts.clear();
        QString katalog;
        if (c.Ubd)
            sender->SendToEDeklarUBD(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
        else
            sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
        ASSERT_EQ(Texts.size(), 1);
        EXPECT_TRUE(Texts[0].startsWith(c.Start) && Texts[0].contains(c.Part)) << Texts[0].toStdString();
        // A failed connection must not be reported as trouble with signing or with the card, which
        // would send the user looking in the wrong place.
        EXPECT_FALSE(Texts[0].contains(QStringLiteral("podpisać")) || Texts[0].contains(QStringLiteral("karta")))
            << Texts[0].toStdString();
        EXPECT_EQ(sender->Pokazany, -1);
        EXPECT_EQ(sender->Zapisane, QStringList());
    }
    EXPECT_EQ(good.Requests().size(), 0) << "nothing reaches a service whose certificate is not trusted";
    // The two requests are the tax and the collective case: the service did receive the documents,
    // so the outcome really is unknown.
    EXPECT_EQ(dropped.Requests().size(), 2);

    // The manual way's send button tells it the same way, and stays on its page.
    const auto sender = Sender(dropped);
    sender->Natychmiast = false;
    const QString xml = Dir.Write(QStringLiteral("PIT-11_A_2024.xml"), Body);
    const QString podpisany = Dir.Write(QStringLiteral("PIT-11_A_2024.xml.XAdES"), "podpisany");
    // The hook returns mrAbort, as when the user closes the wizard after the failure; the page was
    // noted before that.
    sender->WyslijRecznie(xml, podpisany, int(mrAbort));
    Texts.clear();
    QString katalog = Dir.Path();
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].startsWith(unknown)) << Texts[0].toStdString();
    EXPECT_NE(sender->Pokazany, int(TfKreatorEksportuDoEDeklaracje::sZakonczenie));
}

// Without a working folder the declaration and its signed copy go into the user's own folder of the shared temporary
// folder: for the user alone, and so are the files.
TEST_F(EDeklarSenderTest, WithoutAWorkingFolderTheFilesAreTheUsersAlone)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    vhtest::TempDir shared;
    // Mode 01777 is that of a usual shared temporary folder: anyone may create files and the
    // sticky bit guards those of others.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    // TMPDIR must point to the shared folder before OwnFolder is called or anything is sent, since
    // the temporary path is taken from it.
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(shared.Path()));
    const auto sender = Sender(stub, false);
    QString katalog;
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    // The first sending has filled katalog with the own folder, and the second starts from there
    // and must end in the same place.
    sender->SendToEDeklarUBD(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    EXPECT_EQ(Texts, QStringList());
    EXPECT_EQ(sender->Zapisane.size(), 2);
    const QString own = OwnFolder();
    EXPECT_TRUE(own.startsWith(shared.Path() + u'/')) << own.toStdString();
    EXPECT_EQ(katalog, own);
    EXPECT_EQ(Mode(own), 0700u);
    // The shared folder may hold nothing but the user's folder, hidden entries included, so no
    // file was left where others could see its name.
    EXPECT_EQ(QDir(shared.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(own).fileName()});
    const QStringList files = QDir(own).entryList(QDir::Files);
    // Five files from two sendings: the tax way leaves the XML and its XAdES copy, the collective
    // way the XML, the zip and the signature. The hyphens and underscores keep the two apart in
    // one folder.
    EXPECT_EQ(files, QStringList({QStringLiteral("PIT-11_A_2024.XAdES"), QStringLiteral("PIT-11_A_2024.xml"),
                                  QStringLiteral("PIT_11_A_2024.sig"), QStringLiteral("PIT_11_A_2024.xml"),
                                  QStringLiteral("PIT_11_A_2024.zip")}));
    for (const QString& file : files)
        EXPECT_EQ(Mode(QDir(own).filePath(file)), 0600u) << file.toStdString();
}

// The user's own folder that cannot be made ready (another user's) is told by the sender, with or without a folder
// given for the declaration: nothing is signed, sent or stored.
TEST_F(EDeklarSenderTest, AnOwnFolderOfAnotherUserIsToldAndNothingIsSent)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    vhtest::TempDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.Path()).constData(), 01777), 0);
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(shared.Path()));
    const QString own = OwnFolder();
    ASSERT_TRUE(QDir().mkdir(own));
    // Giving the folder to another user needs the rights of root, so the test stops here without
    // them.
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    for (const bool ubd : {false, true}) {
        // Both ways are tried with and without a folder given, because the refusal arises at
        // different places and is worded differently.
        for (const bool folderGiven : {false, true}) {
            SCOPED_TRACE(std::string(ubd ? "collective" : "tax") + (folderGiven ? ", a folder given" : ""));
            const auto sender = Sender(stub, false);
            Texts.clear();
            QString katalog = folderGiven ? Dir.Path() : QString();
            if (ubd)
                sender->SendToEDeklarUBD(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
            else
                sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
            // Without a folder given the refusal is the whole message; with one, the wizard's working folder is
            // refused within its message of a file that could not be written.
            ASSERT_EQ(Texts.size(), 1);
            EXPECT_TRUE(Texts[0].contains(QStringLiteral("Katalog użytkownika ") + own
                                          + QStringLiteral(" należy do innego użytkownika"))
                        && Texts[0].contains(QStringLiteral(": deklaracja nie została zapisana. Wskaż własny katalog w "
                                                            "zmiennej TMPDIR.")))
                << Texts[0].toStdString();
            // The text begins with the refusal itself exactly when no folder was given; otherwise
            // it stands inside the message about the file that could not be written.
            EXPECT_EQ(Texts[0].startsWith(QStringLiteral("Katalog użytkownika ")), !folderGiven) << Texts[0].toStdString();
            EXPECT_EQ(sender->Pokazany, -1);
            EXPECT_EQ(sender->Zapisane, QStringList());
            // A failed sending must not hand a folder back: the caller's value stays as it was,
            // even when it was empty.
            EXPECT_EQ(katalog, folderGiven ? Dir.Path() : QString());
        }
    }
    EXPECT_EQ(stub.Requests().size(), 0);
    // Nothing may have been written into the foreign folder, not even the unsigned declaration.
    EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(EDeklarSenderTest, ASimplifiedSignaturePostsTheGivenFileOrCancelsSilently)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    // This is the file the hook names when its answer is 0; it has to exist, because a missing one
    // would not be posted.
    Dir.Write(QStringLiteral("niepodpisany.xml"), "<Deklaracja/>");
    sender->Uproszczony = 0;
    QString katalog;
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    sender->SendToEDeklarUBD(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    // The answer 1 ends the third sending quietly: there are still two requests, two stored
    // entries and no message.
    sender->Uproszczony = 1;
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    EXPECT_EQ(Texts, QStringList());
    // The simplified way is offered before the certificate, so the user is not asked for one in
    // any of the three sendings.
    EXPECT_EQ(Wybor, 0);
    const QList<QJsonObject> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 2);
    // An unsigned document goes under an action of its own on each gateway, different from the one
    // for signed documents.
    EXPECT_EQ(requests[0].value(QStringLiteral("action")).toString(), QStringLiteral("urn:sendUnsignDocument"));
    EXPECT_EQ(requests[1].value(QStringLiteral("action")).toString(), QStringLiteral("urn:WyslijNiepodpisanyDokumentZbiorczy"));
    for (const QJsonObject& request : requests)
        EXPECT_EQ(Document(request), "<Deklaracja/>");
    EXPECT_EQ(sender->Zapisane.size(), 2);
}

TEST_F(EDeklarSenderTest, WithoutACertificateNothingIsSigned)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    // The user declines to choose, which gives a null certificate. That must stop the sending
    // before the signer is called.
    sender->WybierzCertyfikat = [](const QList<TX509CertificateRef>&) { return nullptr; };
    QString katalog;
    sender->SendToEDeklar(katalog, QStringLiteral("PIT-11/A"), 1, 2, 3, QStringLiteral("2024"));
    EXPECT_EQ(Texts, QStringList{QStringLiteral("Nie znaleziono certyfikatu którym można podpisać dokument.^Upewnij się, "
                                                "że karta z podpisem jest podpięta do komputera.")});
    EXPECT_EQ(stub.Requests().size(), 0);
    // The check for the signed copy shows that the sending stopped before signing, not merely
    // before posting.
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("PIT-11_A_2024.XAdES"))));
}

TEST_F(EDeklarSenderTest, IntrastatGoesToTheCustomsChannelWithAUserNameToken)
{
    // The stub knows the password and can check the digest in the token. The ł in it makes the
    // encoding of the password matter on both sides.
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good, QStringLiteral("hasło-1"));
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    sender->OnWpiszdoXML = [](QTextStream& out) { out << "<Dok><Deklaracja><A>1</A></Deklaracja></Dok>"; };
    sender->SendToIntrastat(QStringLiteral("INTRASTAT_1.xml"), QString(), QStringLiteral("jan"), QStringLiteral("hasło-1"));
    EXPECT_EQ(Texts, QStringList());
    const QList<QJsonObject> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value(QStringLiteral("rejected")).toString(), QString());
    EXPECT_EQ(requests[0].value(QStringLiteral("user")).toString(), QStringLiteral("jan"));
    EXPECT_EQ(requests[0].value(QStringLiteral("filename")).toString(), QStringLiteral("INTRASTAT_1.xml"));
    // With no folder given in the call, the customs way works in the user's own temporary folder
    // although the sender has a working folder.
    const QString signedFile = QDir(OwnFolder()).filePath(QStringLiteral("INTRASTAT_1.XAdES"));
    EXPECT_EQ(Document(requests[0]), edtest::ReadAll(signedFile));
    QByteArray out;
    EXPECT_EQ(Run(QStringLiteral("xmlsec1"), {"--verify", "--trusted-pem", Pki->CaPem(), signedFile}, &out), 0) << out.toStdString();

    // A password the channel does not know is a fault; an HTTP error is one too.
    sender->SendToIntrastat(QStringLiteral("INTRASTAT_1.xml"), QString(), QStringLiteral("jan"), QStringLiteral("inne"));
    EDeklaracjeStub broken(EDeklaracjeStub::TMode::Http500, QStringLiteral("hasło-1"));
    ASSERT_TRUE(broken.Running());
    // The address and the CA file are changed together, because the second stub brings its own CA
    // and would not be trusted with the first one's file.
    sender->Adresy.Intrastat = broken.Address(QStringLiteral("/seap_wsChannel/DocumentHandlingPort"));
    sender->Adresy.PlikCA = broken.CaFile();
    sender->SendToIntrastat(QStringLiteral("INTRASTAT_1.xml"), QString(), QStringLiteral("jan"), QStringLiteral("hasło-1"));
    // One message for each failure, in the order of the two sendings.
    ASSERT_EQ(Texts.size(), 2);
    EXPECT_TRUE(Texts[0].contains(QStringLiteral("Kanał celny odrzucił dokument INTRASTAT_1.xml: password digest")))
        << Texts[0].toStdString();
    EXPECT_TRUE(Texts[1].contains(QStringLiteral("odpowiedział kodem HTTP 500"))) << Texts[1].toStdString();
    // Neither the right password nor the wrong one may appear in a text shown to the user.
    for (const QString& text : Texts)
        EXPECT_FALSE(text.contains(QStringLiteral("hasło-1")) || text.contains(QStringLiteral("inne")));
}

TEST_F(EDeklarSenderTest, IntrastatWithANameXmlCannotHoldPostsNothing)
{
    EDeklaracjeStub stub(EDeklaracjeStub::TMode::Good, QStringLiteral("hasło-1"));
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const auto sender = Sender(stub);
    sender->OnWpiszdoXML = [](QTextStream& out) { out << "<Dok><Deklaracja><A>1</A></Deklaracja></Dok>"; };
    // The control character follows "ja", which makes it the third, as the message says.
    sender->SendToIntrastat(QStringLiteral("INTRASTAT_1.xml"), QString(), QStringLiteral("ja") + QChar(0x01) + u'n',
                            QStringLiteral("hasło-1"));
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].contains(QStringLiteral("Nazwa użytkownika zawiera znak niedozwolony w XML (U+0001 na pozycji 3)")))
        << Texts[0].toStdString();
    // The refusal comes while the envelope is built, so the service has seen nothing of the
    // document.
    EXPECT_EQ(stub.Requests().size(), 0);
}

} // namespace
