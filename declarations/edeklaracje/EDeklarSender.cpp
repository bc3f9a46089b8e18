/*
 * Takes a declaration from its XML body towards a signed and posted document by setting up an
 * export wizard and answering its callbacks. The two e-declaration send methods settle the folder,
 * let Przygotuj build the wizard, then let Wyslij add the signing hooks and run the sending. The
 * wizard calls back into this object to write the file, fetch a certificate and record the result,
 * so the sender must outlive it. ZapiszXML stops after saving, and SendToIntrastat builds its own
 * wizard with fewer hooks.
 */
#include "declarations/edeklaracje/EDeklarSender.h"

#include "declarations/edeklaracje/DostepDeklaracji.h"
#include "declarations/edeklaracje/EDeklarKoperty.h"
#include "declarations/edeklaracje/fKreatorEksportuDoEDeklaracje.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/rtl/WholeFile.h"

#include <QFileInfo>

namespace {

// Serves the failures that are neither a cancellation nor an EWysylkaEDeklaracji, which is why the
// text blames the signing and mentions the card.
void PokazBladPodpisu(const QString& aMessage)
{
    Inf(QStringLiteral("Nie udało się podpisać pliku.^Powód błędu: ") + aMessage
            + QStringLiteral("^^Upewnij się, że karta z podpisem jest podpięta do komputera."),
        100);
}

} // namespace

TEDeklarSenderWsp::TEDeklarSenderWsp()
    : Adresy(TEDeklarAdresy::Skonfigurowane()), Podpisy(TEDeklarPodpisy::Domyslne()),
      DostepneCertyfikaty(TEDeklarPodpisy::DostepneCertyfikaty), WybierzCertyfikat(TEDeklarPodpisy::WybierzCertyfikat),
      PokazKreator([](TfKreatorEksportuDoEDeklaracje& aKreator) { return aKreator.exec(); })
{
}

TEDeklarSenderWsp::~TEDeklarSenderWsp() = default;

// Answers true without storing anything; the file name, reference id and status are dropped.
bool TEDeklarSenderWsp::WpiszDoBazy(const QString&, const QString&, int) { return true; }

// Clears the flag so that a value left by an earlier sending does not carry over. An override that
// does not call this version leaves the flag as it was.
int TEDeklarSenderWsp::PrzedPodpisem(const QString&)
{
    bIsPodpisUproszczony = false;
    return -1;
}

int TEDeklarSenderWsp::PodpisUproszczony(QString&) { return -1; }

QString TEDeklarSenderWsp::PobierzZapisanyCertyfikat() { return {}; }

void TEDeklarSenderWsp::ZapiszCertyfikat(const TX509CertificateRef&) {}

bool TEDeklarSenderWsp::NowaObsluga() { return true; }

QString TEDeklarSenderWsp::KatalogZapisu() { return {}; }

bool TEDeklarSenderWsp::ZapiszDoXML(const QString& aFileName)
{
    // Put in place only whole, so a failed body or a full disk leaves the earlier declaration as it was.
    TWholeFile file(aFileName, DostepDeklaracji(aFileName));
    {
        QTextStream out(&file.Device());
        out.setEncoding(QStringConverter::Utf8);
        out.setGenerateByteOrderMark(false);
        if (!PominNaglowekXML)
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
        // With no body handler set, the file is still committed and holds at most the declaration
        // line.
        if (OnWpiszdoXML)
            OnWpiszdoXML(out);
        // The stream buffers its text, so it must be flushed, and here also ended with its block,
        // before Commit puts the file in place.
        out.flush();
    }
    file.Commit();
    return QFileInfo::exists(aFileName);
}

TX509CertificateRef TEDeklarSenderWsp::PobierzCertyfikat()
{
    const QList<TX509CertificateRef> dostepne = DostepneCertyfikaty ? DostepneCertyfikaty() : QList<TX509CertificateRef>();
    const QString zapisany = PobierzZapisanyCertyfikat().trimmed();
    // A blank stored hash skips the search, as it could otherwise match a certificate whose own
    // hash text is blank. Both sides are trimmed, so padding around the stored text does not
    // matter.
    if (!zapisany.isEmpty())
        for (const TX509CertificateRef& cert : dostepne)
            if (cert->PublicKeyHash().trimmed() == zapisany)
                return cert;
    // Reached when nothing is stored or the stored certificate is no longer among the available
    // ones, for example after it expired. A null choice is returned without overwriting the stored
    // hash.
    const TX509CertificateRef wybrany = WybierzCertyfikat ? WybierzCertyfikat(dostepne) : nullptr;
    if (wybrany)
        ZapiszCertyfikat(wybrany);
    return wybrany;
}

bool TEDeklarSenderWsp::KatalogGotowy(QString& aKatalogXML)
{
    if (!aKatalogXML.isEmpty())
        return true;
    // Only EInOutError is turned into a message and false; other exceptions go on to the caller.
    try {
        aKatalogXML = KatalogUzytkownika::Wlasny(
            QStringLiteral("deklaracja nie została zapisana. Wskaż własny katalog w zmiennej TMPDIR."));
        return true;
    } catch (const EInOutError& e) {
        Inf(e.Message(), 100);
        return false;
    }
}

std::unique_ptr<TfKreatorEksportuDoEDeklaracje> TEDeklarSenderWsp::Przygotuj(
    QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst, int aId_MiesObr, int aNumerWersji,
    const QString& aRozszezenieNazwydDoXML, bool aUBD)
{
    // The form's identity is kept in fields because the hooks called later receive only file names
    // and results, not these ids.
    fNazwaPitu = aNazwaPitu;
    fRozszezenieNazwydDoXML = aRozszezenieNazwydDoXML;
    fNumerWersji = aNumerWersji;
    fId_MiesObr = aId_MiesObr;
    fId_FormWyst = aId_FormWyst;
    // The send methods have already filled the folder through KatalogGotowy. ZapiszXML has not, so
    // for it the folder is found here and a failure is raised instead of shown.
    if (aKatalogXML.isEmpty())
        aKatalogXML = KatalogUzytkownika::Wlasny(
            QStringLiteral("deklaracja nie została zapisana. Wskaż własny katalog w zmiennej TMPDIR."));
    auto kreator = std::make_unique<TfKreatorEksportuDoEDeklaracje>();
    kreator->Adresy = Adresy;
    kreator->Podpisy = Podpisy;
    kreator->UBD = aUBD;
    kreator->SetnazwaPliku(EDeklarKoperty::NazwaPliku(aNazwaPitu, aRozszezenieNazwydDoXML, aUBD));
    kreator->SetkatalogZapisu(aKatalogXML);
    kreator->SetOnZapiszDoXML([this](const QString& f) { return ZapiszDoXML(f); });
    kreator->SetOnWpiszDoBazy([this](const QString& f, const QString& r, int s) { return WpiszDoBazy(f, r, s); });
    return kreator;
}

void TEDeklarSenderWsp::Wyslij(QString& aKatalogXML, TfKreatorEksportuDoEDeklaracje& aKreator,
                               const std::function<bool()>& aWysylka)
{
    // The callbacks must be in place before aWysylka runs, since the sending may already need the
    // certificate and the signing hooks.
    aKreator.SetOnPobierzCertificate([this] { return PobierzCertyfikat(); });
    aKreator.NowaBiblKatalogZapisu = KatalogZapisu();
    aKreator.SetOnPrzedPodpisem([this](const QString& f) { return PrzedPodpisem(f); });
    aKreator.SetOnPodpisUproszczony([this](QString& f) { return PodpisUproszczony(f); });
    bool pokaz = true;
    // When NowaObsluga() is false, no direct sending is tried and the wizard is shown at once.
    if (NowaObsluga()) {
        aKreator.NowaObsluga = true;
        try {
            pokaz = aWysylka();
        } catch (const EAbort&) {
            // An abort is not an error here: the wizard opens so that the user can go on by hand.
            pokaz = true;
        } catch (const EWysylkaEDeklaracji& e) {
            Inf(e.Message(), 100);
            pokaz = false;
        } catch (const Exception& e) {
            PokazBladPodpisu(e.Message());
            pokaz = false;
        }
    }
    if (pokaz)
        PokazKreator(aKreator);
    // The wizard's folder is handed back to the caller on each of these paths, also after a failed
    // sending.
    aKatalogXML = aKreator.katalogZapisu;
}

void TEDeklarSenderWsp::SendToEDeklar(QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst, int aId_MiesObr,
                                      int aNumerWersji, const QString& aRozszezenieNazwydDoXML)
{
    // Done before Przygotuj so that an unusable folder ends in a message and no wizard is built.
    if (!KatalogGotowy(aKatalogXML))
        return;
    const auto kreator = Przygotuj(aKatalogXML, aNazwaPitu, aId_FormWyst, aId_MiesObr, aNumerWersji,
                                   aRozszezenieNazwydDoXML, false);
    // The lambda borrows the local wizard by reference, which holds because Wyslij calls it before
    // returning.
    Wyslij(aKatalogXML, *kreator, [&] { return kreator->WyslijDoEDeklaracje(); });
}

void TEDeklarSenderWsp::SendToEDeklarUBD(QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst,
                                         int aId_MiesObr, int aNumerWersji, const QString& aRozszezenieNazwydDoXML)
{
    if (!KatalogGotowy(aKatalogXML))
        return;
    // The final true marks the wizard as UBD and selects the stricter file naming in NazwaPliku.
    const auto kreator = Przygotuj(aKatalogXML, aNazwaPitu, aId_FormWyst, aId_MiesObr, aNumerWersji,
                                   aRozszezenieNazwydDoXML, true);
    Wyslij(aKatalogXML, *kreator, [&] { return kreator->WyslijDoEDeklaracjeUBD(); });
}

void TEDeklarSenderWsp::ZapiszXML(QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst, int aId_MiesObr,
                                  int aNumerWersji, const QString& aRozszezenieNazwydDoXML)
{
    const auto kreator = Przygotuj(aKatalogXML, aNazwaPitu, aId_FormWyst, aId_MiesObr, aNumerWersji,
                                   aRozszezenieNazwydDoXML, false);
    // Neither Wyslij nor a catch block is involved: no signing hooks are set, the window is not
    // opened from here, and exceptions reach the caller.
    kreator->ZapiszXML();
}

// Uses the file name and folder exactly as given, without NazwaPliku or KatalogGotowy, and leaves
// the form fields untouched. WpiszDoBazy, PrzedPodpisem and PodpisUproszczony are not connected on
// this route.
void TEDeklarSenderWsp::SendToIntrastat(const QString& AnazwaPliku, const QString& AkatalogZapisu, const QString& aUsr,
                                        const QString& aDPass)
{
    auto kreator = std::make_unique<TfKreatorEksportuDoEDeklaracje>();
    kreator->Adresy = Adresy;
    kreator->Podpisy = Podpisy;
    kreator->SetnazwaPliku(AnazwaPliku);
    kreator->SetkatalogZapisu(AkatalogZapisu);
    kreator->SetOnZapiszDoXML([this](const QString& f) { return ZapiszDoXML(f); });
    kreator->SetOnPobierzCertificate([this] { return PobierzCertyfikat(); });
    try {
        // WyslijIntrastat takes aDPass before aUsr, the reverse of this method's own parameter
        // order.
        kreator->WyslijIntrastat(aDPass, aUsr);
    } catch (const EAbort&) {
        // A cancelled sending ends quietly.
    } catch (const EWysylkaEDeklaracji& e) {
        Inf(e.Message(), 100);
    } catch (const Exception& e) {
        PokazBladPodpisu(e.Message());
    }
}
