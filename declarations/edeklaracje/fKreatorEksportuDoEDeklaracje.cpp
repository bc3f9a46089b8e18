/*
 * Drives a wizard that saves a declaration as XML, gets it signed and posts it to a SOAP gateway.
 * Step by step, the pages lead the user to save the file, sign it elsewhere and point at the
 * result, and the labels LPlik and LPodpisPlik carry the paths to the send. With NowaObsluga set,
 * one press of the send button saves, signs and posts, using callbacks for the work outside the
 * wizard. Both ways meet in PlikDoWyslania and WyslijDoBramki, while WyslijIntrastat is a separate
 * run for the customs channel that raises its sending failures to the caller.
 */
#include "declarations/edeklaracje/fKreatorEksportuDoEDeklaracje.h"

#include "controls/lists/SlownikBtn.h"
#include "declarations/edeklaracje/EDeklarKoperty.h"
#include "declarations/edeklaracje/ZipJednegoPliku.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/rtl/WholeFile.h"
#include "system/config/KonfiguracjaOxu.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QUrl>
#include <QUuid>

namespace {

const QString TekstSkoryguj = QStringLiteral("Skoryguj zgłoszone wcześniej błędy i spróbuj ponownie wysłać deklarację.");
const QString TekstZlaOdpowiedz = QStringLiteral(
    "Serwis e-Deklaracje odpowiedział nieprawidłowym komunikatem.^Prawdopodobną przyczyną jest przerwa techniczna "
    "serwisu e-Deklaracje.^Spróbuj ponownie wysłać dokument, a jeśli problem będzie się powtarzał to skopiuj poniższy "
    "komunikat i prześlij go do Varnholt w celu analizy zaistniałej sytuacji.^^");

// The gateway's statuses from 400 on say that it refused the document.
constexpr int PierwszyStatusOdrzucenia = 400;

// Left edge 12 and width 456 end at 468, which leaves the same margin of 12 on the right of the
// 480 wide page.
QLabel* Etykieta(const QString& text, QWidget* parent, int top, int height = 40)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setGeometry(12, top, 456, height);
    return label;
}

// The page's index is its place in the order of these calls. PokazStrone and the switches on
// currentIndex use the page constants as that index, so BuildPages must add the pages in the order
// of the constants.
QWidget* Strona(QStackedWidget* book, const QString& name)
{
    auto* page = new QWidget(book);
    page->setObjectName(name);
    book->addWidget(page);
    return page;
}

QByteArray Base64Pliku(const QString& aPlik)
{
    QFile file(aPlik);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(aPlik, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    return file.readAll().toBase64();
}

} // namespace

// Only the addresses come from the configuration; the CA file and the timeouts keep the defaults
// of the structure.
TEDeklarAdresy TEDeklarAdresy::Skonfigurowane()
{
    TEDeklarAdresy a;
    a.EDeklaracje = GetAdresEDeklaracje(false);
    a.EDeklaracjeUBD = GetAdresEDeklaracje(true);
    a.Intrastat = GetAdresIntrastatWsChannel();
    a.IntrastatAdresat = GetAdresIntrastatWsChannelTestowy();
    return a;
}

TfKreatorEksportuDoEDeklaracje::TfKreatorEksportuDoEDeklaracje(QWidget* AOwner)
    : TformaEDYCJAWsp(AOwner), Adresy(TEDeklarAdresy::Skonfigurowane()), Podpisy(TEDeklarPodpisy::Domyslne())
{
    setObjectName(QStringLiteral("fKreatorEksportuDoEDeklaracje"));
    setWindowTitle(QStringLiteral("Kreator eksportu do e-Deklaracje"));
    // Accepting counts only with a file selected, so the button handlers can take constFirst of
    // the selection without a test of their own.
    PokazDialog = [](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty(); };
    OtworzKatalog = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    BuildPages();
    PokazStrone(sProlog);
}

TfKreatorEksportuDoEDeklaracje::~TfKreatorEksportuDoEDeklaracje() = default;

// The window is 330 high and the page area 290, which leaves a strip of 40 below it for the
// buttons. The wizard's buttons get y 0 here and are brought level with the send button in
// SetButtons.
void TfKreatorEksportuDoEDeklaracje::BuildPages()
{
    resize(480, 330);
    Pedycja->setGeometry(0, 0, 480, 290);
    Pedycja->setFixedHeight(290);
    NKreator = new QStackedWidget(Pedycja);
    NKreator->setObjectName(QStringLiteral("NKreator"));
    NKreator->setGeometry(0, 0, 480, 290);

    QWidget* prolog = Strona(NKreator, QStringLiteral("Prolog"));
    // A child of the window and not of the first page, so a change of page does not hide it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setGeometry(436, 4, 32, 32);
    Etykieta(QStringLiteral("Kreator pomoże Ci wysłać deklarację do systemu e-Deklaracje."), prolog, 12);
    Etykieta(QStringLiteral("Do wysłania deklaracji potrzebne są: połączenie z internetem, oprogramowanie do składania "
                            "podpisu elektronicznego oraz podłączony czytnik z kartą kwalifikowaną."),
             prolog, 56, 60);
    Etykieta(QStringLiteral("W konfiguracji programu można włączyć szybsze wysyłanie deklaracji, bez przechodzenia "
                            "przez kolejne kroki kreatora."),
             prolog, 124, 60);

    QWidget* katalog = Strona(NKreator, QStringLiteral("Katalog"));
    Etykieta(QStringLiteral("Program wygeneruje plik  w formacie XML . Wskaż miejsce gdzie i pod jaką nazwą zapisać plik."),
             katalog, 12);
    Etykieta(QStringLiteral("Zapisz w pliku:"), katalog, 64, 21);
    Edit1 = new QLineEdit(katalog);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 88, 430, 21);
    SlownikBtn1 = new TSlownikBtn(katalog);
    SlownikBtn1->setObjectName(QStringLiteral("SlownikBtn1"));
    SlownikBtn1->setGeometry(446, 88, 22, 21);
    SlownikBtn1->OnClick = [this](QObject*) { SlownikBtn1Click(); };

    QWidget* podpis = Strona(NKreator, QStringLiteral("Podpis"));
    Etykieta(QStringLiteral("Zapisany plik XML:"), podpis, 12, 21);
    LPlik = Etykieta(QString(), podpis, 36, 21);
    LPlik->setObjectName(QStringLiteral("LPlik"));
    Etykieta(QStringLiteral("Podpisz plik kwalifikowanym podpisem elektronicznym w formacie XAdES lub PKCS#7, z danymi "
                            "dołączonymi do podpisu, a następnie naciśnij \"Dalej\"."),
             podpis, 64, 60);
    Button1 = new QPushButton(QStringLiteral("&Otwórz lokację,"), podpis);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(12, 132, 140, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    QWidget* sprPodpis = Strona(NKreator, QStringLiteral("SprPodpis"));
    Etykieta(QStringLiteral("Podpisany plik:"), sprPodpis, 12, 21);
    LPodpisPlik = Etykieta(QString(), sprPodpis, 36, 21);
    LPodpisPlik->setObjectName(QStringLiteral("LPodpisPlik"));
    LPodpisPlik->setGeometry(12, 36, 430, 21);
    SlownikBtn2 = new TSlownikBtn(sprPodpis);
    SlownikBtn2->setObjectName(QStringLiteral("SlownikBtn2"));
    SlownikBtn2->setGeometry(446, 36, 22, 21);
    SlownikBtn2->OnClick = [this](QObject*) { SlownikBtn2Click(); };
    Etykieta(QStringLiteral("Jeśli podpisany plik nie został odnaleziony, wskaż go przyciskiem obok."), sprPodpis, 64);
    Etykieta(QStringLiteral("Naciśnij \"Wyślij\", aby wysłać dokument do usługi %1. Urzędowe poświadczenie odbioru (UPO) "
                            "będzie dostępne najpóźniej 24 godziny po wysłaniu.")
                 .arg(EDeklarKoperty::BramkaProdukcyjna + QStringLiteral("/uslugi/dokumenty")),
             sprPodpis, 108, 80);

    QWidget* zakonczenie = Strona(NKreator, QStringLiteral("Zakonczenie"));
    Etykieta(QStringLiteral("Eksport do systemu e-Deklaracje zakończył się poprawnie."), zakonczenie, 12);
    Etykieta(QStringLiteral("Wysłany dokument i jego numer referencyjny zostały zapisane. Dokument, dla którego nie "
                            "pobrano UPO, uznaje się za niezłożony."),
             zakonczenie, 56, 60);

    QWidget* nowa = Strona(NKreator, QStringLiteral("NowaObsluga"));
    Etykieta(QStringLiteral("Naciśnij \"Wyślij\", aby wysłać dokument."), nowa, 12);

    BtnPrew = new QPushButton(QStringLiteral("&Wstecz"), this);
    BtnPrew->setObjectName(QStringLiteral("BtnPrew"));
    BtnPrew->setGeometry(4, 0, 75, 25);
    BtnPrew->setEnabled(false);
    connect(BtnPrew, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnPrewClick(); }); });
    BtnNext = new QPushButton(QStringLiteral("&Dalej"), this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    BtnNext->setGeometry(80, 0, 75, 25);
    connect(BtnNext, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnNextClick(); }); });

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xml"));
    SaveDialog1->setNameFilter(QStringLiteral("Pliki XML (*.xml)"));
    SaveDialog2 = new QFileDialog(this);
    SaveDialog2->setObjectName(QStringLiteral("SaveDialog2"));
    SaveDialog2->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog2->setFileMode(QFileDialog::AnyFile);
}

void TfKreatorEksportuDoEDeklaracje::PokazStrone(int aIndex) { NKreator->setCurrentIndex(aIndex); }

void TfKreatorEksportuDoEDeklaracje::SetButtons()
{
    TformaEDYCJAWsp::SetButtons();
    // The call may come before BuildPages has made the buttons. Testing BtnNext alone is enough,
    // because BtnPrew is created before it.
    if (BtnNext == nullptr)
        return;
    BtnNext->move(BtnNext->x(), BBzapisz->y());
    BtnPrew->move(BtnPrew->x(), BBzapisz->y());
}

// Runs at each activation, not just when the window opens, so it must not undo what the pages have
// set since. FAktywowany guards the one step that would: disabling the send button after a signed
// file was found.
void TfKreatorEksportuDoEDeklaracje::FormActivate()
{
    TformaEDYCJAWsp::FormActivate();
    if (NowaObsluga) {
        BtnPrew->setEnabled(false);
        BtnNext->setEnabled(false);
        if (NKreator->currentIndex() == sZakonczenie)
            BBanuluj->setText(QStringLiteral("Za&kończ"));
    } else if (!FAktywowany) {
        // Only at first: the window is activated again whenever the user comes back from signing elsewhere.
        BBzapisz->setEnabled(false);
    }
    FAktywowany = true;
    BBzapisz->setText(QStringLiteral("Wyś&lij"));
    // Places the button just right of BtnNext, which starts at 80 and is 75 wide and so ends at
    // 155.
    BBzapisz->move(156, BBzapisz->y());
}

void TfKreatorEksportuDoEDeklaracje::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    // Sending must not count as closing: the window stays open to show the final page or to let
    // the user try again.
    setResult(mrNone);
    Global::TKlepsydraScope klepsydra;
    try {
        if (UBD)
            WyslijDoEDeklaracjeUBD();
        else
            WyslijDoEDeklaracje();
    } catch (const EWysylkaEDeklaracji& e) {
        Inf(e.Message(), 100);
    }
}

// Keeps the real outcome for done, which receives only mrCancel: mrOk when the final page has been
// reached, mrAbort from an earlier page.
void TfKreatorEksportuDoEDeklaracje::BBanulujClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBanulujClick(Sender);
    FZamkniecie = NKreator->currentIndex() == sZakonczenie ? mrOk : mrAbort;
}

void TfKreatorEksportuDoEDeklaracje::done(int r)
{
    // Leaving through cancel tells the caller whether the declaration got as far as the final page.
    if (r == mrCancel && FZamkniecie != mrNone)
        r = FZamkniecie;
    // Cleared so that an outcome kept from this closing cannot replace the result of a later one.
    FZamkniecie = mrNone;
    TformaEDYCJAWsp::done(r);
}

// Folder for the files the program writes itself: NowaBiblKatalogZapisu, or the user's own folder
// when that is empty. cleanPath drops a trailing separator before one is added, so "/a/b" and
// "/a/b/" both give "/a/b/".
QString TfKreatorEksportuDoEDeklaracje::KatalogRoboczy() const
{
    const QString folder =
        NowaBiblKatalogZapisu.isEmpty()
            ? KatalogUzytkownika::Wlasny(QStringLiteral("deklaracja nie została zapisana. Wskaż własny katalog w zmiennej TMPDIR."))
            : NowaBiblKatalogZapisu;
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

// Accepts a bare file name only. "x/dekl.xml" is refused because its fileName, "dekl.xml", differs
// from the whole; "." and ".." equal their own fileName and so need the explicit test.
QString TfKreatorEksportuDoEDeklaracje::WKatalogu(const QString& aKatalog, const QString& aNazwa) const
{
    const QString name = QFileInfo(aNazwa).fileName();
    if (name.isEmpty() || name != aNazwa || name == QStringLiteral("..") || name == QStringLiteral("."))
        throw Exception(QStringLiteral("Nazwa pliku %1 nie może wskazywać innego katalogu.").arg(aNazwa));
    return QDir(aKatalog).filePath(name);
}

void TfKreatorEksportuDoEDeklaracje::PokazBladZapisu(const QString& aMessage)
{
    if (aMessage.isEmpty())
        Inf(TekstSkoryguj, 100);
    else
        Inf(QStringLiteral("Nie udało się zapisać pliku. Sprawdź czy katalog zapisu jest poprawny^Treść błędu: ") + aMessage
                + QStringLiteral("^") + TekstSkoryguj,
            100);
}

// The path is worked out by a callback inside the try, so a failure to find the folder or a
// refused name is reported like a failed save. Without OnZapiszDoXML nothing can be saved and the
// result is false.
bool TfKreatorEksportuDoEDeklaracje::ZapiszZKomunikatem(const std::function<QString()>& aPlik)
{
    try {
        const QString file = aPlik();
        if (OnZapiszDoXML && OnZapiszDoXML(file))
            return true;
        PokazBladZapisu(QString());
    } catch (const EAbort&) {
        PokazBladZapisu(QString());
    } catch (const Exception& e) {
        PokazBladZapisu(e.Message());
    }
    return false;
}

// Returns the full path of the saved file, or an empty string once the failure has been shown. The
// lambda stores the path in the outer variable because ZapiszZKomunikatem gives back only a bool.
QString TfKreatorEksportuDoEDeklaracje::ZapiszPlikXML()
{
    QString file;
    const bool zapisany = ZapiszZKomunikatem([&] {
        file = WKatalogu(KatalogRoboczy(), nazwaPliku);
        return file;
    });
    return zapisany ? file : QString();
}

QString TfKreatorEksportuDoEDeklaracje::ZapiszXML() { return ZapiszPlikXML(); }

// The signed file goes to the working folder under the source's name with the last extension
// replaced: "dekl.xml" with ".XAdES" gives "dekl.XAdES". An empty result means that no certificate
// was found, which the user has been told; exceptions from the signer pass through.
QString TfKreatorEksportuDoEDeklaracje::Podpisz(
    const QString& aFile, const QString& aRozszerzenie,
    const std::function<void(const QString&, const QString&, const TX509CertificateRef&)>& aSigner)
{
    const QString podpisany = WKatalogu(KatalogRoboczy(), QFileInfo(aFile).completeBaseName() + aRozszerzenie);
    const TX509CertificateRef cert = OnPobierzCertificate ? OnPobierzCertificate() : nullptr;
    if (!cert) {
        Inf(QStringLiteral("Nie znaleziono certyfikatu którym można podpisać dokument.^Upewnij się, że karta z podpisem "
                           "jest podpięta do komputera."),
            100);
        return {};
    }
    aSigner(aFile, podpisany, cert);
    return podpisany;
}

// Lets OnPodpisUproszczony decide before a certificate is asked for. Answer 0 sends the file
// without a qualified signature, 1 gives up with an empty path, and other answers, like a missing
// callback, go on to Podpisz.
QString TfKreatorEksportuDoEDeklaracje::PodpiszLubUprosc(
    const QString& aFile, const QString& aRozszerzenie,
    const std::function<void(const QString&, const QString&, const TX509CertificateRef&)>& aSigner)
{
    // Cleared first because the member outlives one send: a value left from an earlier try would
    // make WyslijDoBramki pick the action and envelope for unsigned documents.
    bIsPodpisUproszczony = false;
    if (OnPodpisUproszczony) {
        QString file = aFile;
        const int answer = OnPodpisUproszczony(file);
        if (answer == 0) {
            bIsPodpisUproszczony = true;
            // The path returned is the local copy handed to the callback, not aFile.
            return file;
        }
        if (answer == 1)
            return {};
    }
    return Podpisz(aFile, aRozszerzenie, aSigner);
}

QString TfKreatorEksportuDoEDeklaracje::PodpiszXAdES(const QString& aFile)
{
    return PodpiszLubUprosc(aFile, QStringLiteral(".XAdES"), Podpisy.XAdES);
}

QString TfKreatorEksportuDoEDeklaracje::PodpiszPKCS7(const QString& aFile)
{
    return PodpiszLubUprosc(aFile, QStringLiteral(".sig"), Podpisy.PKCS7);
}

// Goes straight to Podpisz: this channel offers no simplified signature, and WyslijIntrastat does
// not read bIsPodpisUproszczony.
QString TfKreatorEksportuDoEDeklaracje::PodpiszXAdESPUESC(const QString& aFile)
{
    return Podpisz(aFile, QStringLiteral(".XAdES"), Podpisy.XAdESPUESC);
}

// Last check before sending, for both ways of working. In the step by step mode LPodpisPlik may
// hold the sentence saying that nothing was found, and the isFile test stops it from being taken
// for a path. With NowaObsluga the refusal is silent, as the signing step has already shown its
// message or the user gave up.
QString TfKreatorEksportuDoEDeklaracje::PlikDoWyslania(const QString& aXml, const QString& aPodpisany)
{
    if (!aPodpisany.isEmpty() && QFileInfo(aPodpisany).isFile())
        return aPodpisany;
    if (!NowaObsluga)
        Inf(QStringLiteral("Błąd podpisu pliku: ") + aXml + QStringLiteral("^Oczekiwany, podpisany plik: ") + aPodpisany
                + QStringLiteral(" nie istnieje."),
            100);
    return {};
}

bool TfKreatorEksportuDoEDeklaracje::WyslijDoEDeklaracje()
{
    QString xml;
    QString plik;
    if (NowaObsluga) {
        xml = ZapiszPlikXML();
        // A result of 1 from OnPrzedPodpisem stops the send before signing; a missing callback
        // lets it go on.
        if (xml.isEmpty() || (OnPrzedPodpisem && OnPrzedPodpisem(xml) == 1))
            return false;
        plik = PodpiszXAdES(xml);
    } else {
        xml = LPlik->text();
        plik = LPodpisPlik->text();
    }
    plik = PlikDoWyslania(xml, plik);
    return !plik.isEmpty() && WyslijDoBramki(xml, plik, false);
}

// Differs from WyslijDoEDeklaracje in packing the XML before signing, and the signature covers the
// zip. With nazwaPliku "dekl.xml" the steps make "dekl.zip" holding the entry "dekl.xml", then
// "dekl.sig". The callbacks still get the XML path, never that of the zip.
bool TfKreatorEksportuDoEDeklaracje::WyslijDoEDeklaracjeUBD()
{
    QString xml;
    QString plik;
    if (NowaObsluga) {
        xml = ZapiszPlikXML();
        if (xml.isEmpty())
            return false;
        const QString nazwa = QFileInfo(nazwaPliku).completeBaseName();
        const QString zip = WKatalogu(KatalogRoboczy(), nazwa + QStringLiteral(".zip"));
        ZapiszZipJednegoPliku(zip, nazwa + QStringLiteral(".xml"), xml);
        if (OnPrzedPodpisem && OnPrzedPodpisem(xml) == 1)
            return false;
        plik = PodpiszPKCS7(zip);
    } else {
        xml = LPlik->text();
        plik = LPodpisPlik->text();
    }
    plik = PlikDoWyslania(xml, plik);
    return !plik.isEmpty() && WyslijDoBramki(xml, plik, true);
}

// Posts the file and sorts the reply into refused, unreadable, accepted and recorded, or accepted
// but not recorded. Only the third returns true and moves to the final page; the others show a
// message and leave the page as it is.
bool TfKreatorEksportuDoEDeklaracje::WyslijDoBramki(const QString& aXml, const QString& aPlik, bool aUBD)
{
    // Read before the request is set up, so an unreadable file raises its exception with nothing
    // sent.
    const QByteArray base64 = Base64Pliku(aPlik);
    TSoapPost post(aUBD ? Adresy.EDeklaracjeUBD : Adresy.EDeklaracje);
    post.SetVersion(TSoapVersion::Soap12);
    post.SetCaFile(Adresy.PlikCA);
    post.SetConnectTimeoutMs(Adresy.CzasPolaczeniaMs);
    post.SetResponseTimeoutMs(Adresy.CzasOdpowiedziMs);
    using namespace EDeklarKoperty;
    // The action here and the envelope below must follow the same two flags, aUBD and
    // bIsPodpisUproszczony, or the header would announce another operation than the body holds.
    if (aUBD)
        post.SetAction(bIsPodpisUproszczony ? AkcjaUBDNiepodpisany : AkcjaUBD);
    else
        post.SetAction(bIsPodpisUproszczony ? AkcjaWyslijNiepodpisany : AkcjaWyslij);
    const QByteArray koperta =
        aUBD ? KopertaUBD(base64, bIsPodpisUproszczony) : KopertaEDeklaracje(base64, bIsPodpisUproszczony, NowyMessageId());
    const TSoapReply reply = Wyslij(post, koperta);
    // The element names are looked up with the prefix "ns:" in the ordinary service's reply and
    // without one in the UBD reply.
    const QString prefiks = aUBD ? QString() : QStringLiteral("ns:");
    QString refId;
    int status = 0;
    const bool odczytana = OdczytajOdpowiedz(reply.Body, prefiks, refId, status);
    // Blanks alone name no document either.
    if (refId.trimmed().isEmpty())
        refId.clear();
    // Tested before the missing reference, since a refusal may come without one. Status 400 is
    // already a refusal, while 399 goes on to the checks below.
    if (odczytana && status >= PierwszyStatusOdrzucenia) {
        // A refused document that got a reference is recorded too, with its status; the callback's
        // result does not change the outcome.
        if (!refId.isEmpty() && OnWpiszDoBazy)
            OnWpiszDoBazy(aXml, refId, status);
        const QString opis = OpisStatusu(reply.Body, prefiks);
        // The status is put in first and the two texts together in one call, so a percent sign
        // followed by a digit in the gateway's description is not taken for a place marker.
        Inf(QStringLiteral("Serwis e-Deklaracje odrzucił dokument.^Status: %1%2%3^")
                    .arg(status)
                    .arg(opis.isEmpty() ? QString() : QStringLiteral(" – ") + opis,
                         refId.isEmpty() ? QString() : QStringLiteral("^Numer referencyjny: ") + refId)
                + TekstSkoryguj,
            100);
        return false;
    }
    // A reply without a reference names nothing the receipt could be fetched by.
    if (!odczytana || refId.isEmpty()) {
        Inf(TekstZlaOdpowiedz + QString::fromUtf8(reply.Body), 100);
        return false;
    }
    // Success needs the record as well as the reply: a missing callback or one that returns false
    // leads to the message below, which is then where the user gets the reference.
    if (OnWpiszDoBazy && OnWpiszDoBazy(aXml, refId, status)) {
        PokazZakonczenie();
        return true;
    }
    // The document went out but its reference id was not kept: the user must note it to fetch the receipt.
    Inf(QStringLiteral("Dokument został wysłany, ale nie udało się zapisać jego numeru referencyjnego.^"
                       "Numer referencyjny: %1^Status: %2^Zanotuj numer referencyjny, aby pobrać UPO.")
            .arg(refId)
            .arg(status),
        100);
    return false;
}

// Turns transport errors into texts that say whether sending again can make a duplicate. What
// decides is RequestSent: before that point nothing reached the service, after it the document may
// have been accepted although no reply came.
TSoapReply TfKreatorEksportuDoEDeklaracje::Wyslij(const TSoapPost& aPost, const QByteArray& aKoperta)
{
    try {
        return aPost.Execute(aKoperta);
    } catch (const ESoapTransportError& e) {
        const QString szczegoly = QStringLiteral("^^Szczegóły techniczne: ") + e.Message();
        // The only case in which the user is told that the document can simply be sent again.
        if (!e.RequestSent())
            throw EWysylkaEDeklaracji(
                QStringLiteral("Nie udało się połączyć z usługą %1.^Dokument nie został wysłany; można go wysłać ponownie.")
                    .arg(aPost.Url())
                + szczegoly);
        const QString co = e.TimedOut() ? QStringLiteral("nie odpowiedziała w wyznaczonym czasie")
                                        : QStringLiteral("przerwała połączenie przed odpowiedzią");
        throw EWysylkaEDeklaracji(
            QStringLiteral("Wynik wysyłki nie jest znany: dokument został wysłany, ale usługa %1 %2.^Dokument mógł "
                           "zostać przyjęty. Zanim wyślesz go ponownie, sprawdź, czy nie został już złożony.")
                .arg(aPost.Url(), co)
            + szczegoly);
    }
}

// Leaves the cancel button as the way out, now labelled as finishing. BBanulujClick recognises
// this page and turns the cancel into mrOk.
void TfKreatorEksportuDoEDeklaracje::PokazZakonczenie()
{
    PokazStrone(sZakonczenie);
    BtnNext->setEnabled(false);
    BtnPrew->setEnabled(false);
    BBzapisz->setEnabled(false);
    BBanuluj->setText(QStringLiteral("Za&kończ"));
}

// Returns false when the file was not saved or not signed, with the message already shown.
// Failures of the transport and refusals by the channel are raised as exceptions, so the caller
// must catch them. Unlike the gateway sends, it neither records a reference nor changes the page.
bool TfKreatorEksportuDoEDeklaracje::WyslijIntrastat(const QString& aDpass, const QString& aUsr)
{
    const EDeklarKoperty::TZabezpieczenie zab =
        EDeklarKoperty::Zabezpieczenie(aUsr, aDpass, QDateTime::currentDateTimeUtc());
    const QString xml = ZapiszPlikXML();
    if (xml.isEmpty())
        return false;
    const QString plik = PodpiszXAdESPUESC(xml);
    if (plik.isEmpty() || !QFileInfo(plik).isFile())
        return false;
    TSoapPost post(Adresy.Intrastat);
    post.SetVersion(TSoapVersion::Soap11);
    post.SetAction(EDeklarKoperty::AkcjaIntrastat);
    post.SetCaFile(Adresy.PlikCA);
    post.SetConnectTimeoutMs(Adresy.CzasPolaczeniaMs);
    post.SetResponseTimeoutMs(Adresy.CzasOdpowiedziMs);
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const TSoapReply reply =
        Wyslij(post, EDeklarKoperty::KopertaIntrastat(zab, nazwaPliku, Base64Pliku(plik), Adresy.IntrastatAdresat, guid));
    QString fault;
    // Checked before the HTTP status because SOAP 1.1 sends a fault with HTTP 500; in the other
    // order the reason given by the channel would be lost behind the bare code.
    if (IsSoapFault(reply.Body, fault))
        throw Exception(QStringLiteral("Kanał celny odrzucił dokument %1: %2").arg(nazwaPliku, fault));
    if (reply.Status != 200)
        throw Exception(QStringLiteral("Kanał celny %1 odpowiedział kodem HTTP %2.").arg(Adresy.Intrastat).arg(reply.Status));
    return true;
}

// Rebuilds the path from katalogZapisu and nazwaPliku, so it shows the last target kept by
// ZapamietajCel, whether reached from the first page or by going back.
void TfKreatorEksportuDoEDeklaracje::PokazKatalog()
{
    PokazStrone(sKatalog);
    Edit1->setText(QDir(katalogZapisu).filePath(nazwaPliku));
    BtnPrew->setEnabled(true);
}

// Splits the typed path into the two fields that the later pages use: "/d/dekl.xml" gives "/d" and
// "dekl.xml", and a bare "dekl.xml" gives the folder ".".
QFileInfo TfKreatorEksportuDoEDeklaracje::ZapamietajCel()
{
    const QFileInfo target(Edit1->text());
    katalogZapisu = target.path();
    nazwaPliku = target.fileName();
    return target;
}

void TfKreatorEksportuDoEDeklaracje::BtnNextClick()
{
    switch (NKreator->currentIndex()) {
    case sProlog:
        PokazKatalog();
        break;
    case sKatalog: {
        const QFileInfo target = ZapamietajCel();
        const QString file = target.filePath();
        // Saying no stays on the page with the typed path already kept, so the user can change the
        // name and press the button again.
        if (target.exists()
            && !Pytanie(QStringLiteral("Plik \"") + file + QStringLiteral("\" już istnieje.^^Czy chcesz go nadpisać?")))
            return;
        // The wizard moves on only after a successful save; a failed one has been reported and the
        // path stays open to correction.
        if (ZapiszZKomunikatem([&] { return file; })) {
            PokazStrone(sPodpis);
            LPlik->setText(file);
        }
        break;
    }
    case sPodpis: {
        const QString base = QDir(katalogZapisu).filePath(nazwaPliku);
        QString found;
        // The extension is added to the full name, so for "dekl.xml" the search is for
        // "dekl.xml.XAdES" and then "dekl.xml.sig"; when both exist the first wins. A file signed
        // under another name is chosen with SlownikBtn2.
        for (const QString& ext : {QStringLiteral(".XAdES"), QStringLiteral(".sig")})
            if (found.isEmpty() && QFileInfo(base + ext).isFile())
                found = base + ext;
        LPodpisPlik->setText(found.isEmpty()
                                 ? QStringLiteral("Nie znaleziono pliku z podpisem (rozszerzenia XAdES lub sig)")
                                 : found);
        // With no file found, sending stays blocked until SlownikBtn2Click supplies one.
        BBzapisz->setEnabled(!found.isEmpty());
        PokazStrone(sSprPodpis);
        // From this page the way forward is the send button.
        BtnNext->setEnabled(false);
        break;
    }
    default:
        break;
    }
}

void TfKreatorEksportuDoEDeklaracje::BtnPrewClick()
{
    switch (NKreator->currentIndex()) {
    case sKatalog:
        // Kept before leaving, so a path typed here is back in the field when the user returns.
        ZapamietajCel();
        PokazStrone(sProlog);
        BtnPrew->setEnabled(false);
        break;
    case sPodpis:
        PokazKatalog();
        break;
    case sSprPodpis:
        PokazStrone(sPodpis);
        // Undoes the disabling done by BtnNextClick on entering the signature page; without it the
        // user could not go forward again.
        BtnNext->setEnabled(true);
        break;
    default:
        break;
    }
}

void TfKreatorEksportuDoEDeklaracje::SlownikBtn1Click()
{
    SaveDialog1->selectFile(Edit1->text());
    if (PokazDialog(*SaveDialog1))
        Edit1->setText(SaveDialog1->selectedFiles().constFirst());
}

void TfKreatorEksportuDoEDeklaracje::SlownikBtn2Click()
{
    const QString signedFile = LPodpisPlik->text();
    // The label may hold the sentence about a missing signature instead of a path; the dialog then
    // starts from the saved XML.
    SaveDialog2->selectFile(QFileInfo(signedFile).isFile() ? signedFile : QDir(katalogZapisu).filePath(nazwaPliku));
    if (PokazDialog(*SaveDialog2)) {
        LPodpisPlik->setText(SaveDialog2->selectedFiles().constFirst());
        // The choice is not examined here: PlikDoWyslania checks at the moment of sending that the
        // file exists.
        BBzapisz->setEnabled(true);
    }
}

void TfKreatorEksportuDoEDeklaracje::Button1Click() { OtworzKatalog(katalogZapisu); }
