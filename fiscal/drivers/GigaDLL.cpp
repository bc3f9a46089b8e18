/*
 * Drives the GIGA printer through a library port that the object owns. An operation clears
 * BladTrans, lets InicjujDrukarke open the port and log the cashier on if that is still to be
 * done, and goes on only with DrukarkaZainicjowana set. Failed calls are reported by BladGiga,
 * except for a quiet clock read. A receipt is sent line by line and then paid; a failure on the
 * way cancels it. DokFiskalny ends as 1 when it is printed and 2 when it failed.
 */
#include "fiscal/drivers/GigaDLL.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int SzerokoscEtykiety = 46;
constexpr int32_t PredkoscPortu = 9600;

template <size_t N>
QString Znaki(const std::array<char, N>& pole)
{
    // The length is given as N because a fixed-width field need not end with a zero; any padding
    // stays in the text.
    return Global::convertToString(QByteArray(pole.data(), static_cast<qsizetype>(N)));
}

QString Flaga(char znak, const char16_t* gdyJeden, const char16_t* wPrzeciwnym)
{
    return QString::fromUtf16(znak == '1' ? gdyJeden : wPrzeciwnym);
}

} // namespace

TdfGigaDLL::TdfGigaDLL(const QString& folderBiblioteki) : FRS232GIGA(std::make_unique<TRS232GIGA>(folderBiblioteki))
{
    FTyp = drfGiga;
}

TdfGigaDLL::~TdfGigaDLL()
{
    // The flag is set only after a successful log-on, and a failed log-on closes the port itself,
    // so the port is not closed twice.
    if (DrukarkaZainicjowana)
        FRS232GIGA->CloseFPrn();
}

void TdfGigaDLL::BladGiga(const QString& akcja) const
{
    // Call this directly after the failed call: another port call in between may replace the last
    // error.
    const int32_t kod = FRS232GIGA->GetGigaLastError();
    BladOk(akcja + QStringLiteral("\r\nBłąd nr - ") + QString::number(kod) + QStringLiteral(": ")
               + TRS232GIGA::GetGigaErrorName(kod),
           100);
}

QByteArray TdfGigaDLL::ZamienStandardLiter(const QByteArray& we, uint8_t)
{
    return TdrukFisk::ZamienStandardLiter(we, 0);
}

void TdfGigaDLL::InicjujDrukarke()
{
    if (DrukarkaZainicjowana)
        return;
    // A cashier number that is no number stops before the printer is opened, so nothing stays open.
    const int32_t kasjer = StrToInt(Global::convertToString(KonfFisk.GigaKasjer));
    if (!FRS232GIGA->OpenFPrn(KonfFisk.NrPortuDrukarki, PredkoscPortu)) {
        BladGiga(QStringLiteral("Błąd połączenia z drukarką."));
        return;
    }
    if (!FRS232GIGA->cmClerkLogon(kasjer, Global::convertToString(KonfFisk.GigaHaslo))) {
        // The log-on's own error is shown, not the closing's.
        BladGiga(QStringLiteral("Błąd logowania kasjera."));
        FRS232GIGA->CloseFPrn();
        DrukarkaZainicjowana = false;
        return;
    }
    // The flag must be set before the clock is read: CzytajCzasDrFisk calls InicjujDrukarke again,
    // which would otherwise open the port and log on without end. An unreadable clock leaves the
    // printer initialised, with BladTrans set and no message.
    DrukarkaZainicjowana = true;
    CzytajCzasDrFisk(true);
}

void TdfGigaDLL::PobierzDateCzas(bool WylKom, int32_t)
{
    BladTrans = !FRS232GIGA->cmSoftwareStatus();
    if (!BladTrans) {
        DataCzasDrFisk = FRS232GIGA->RBToDateTime();
        return;
    }
    // The date check then refuses instead of comparing with an older clock.
    if (!WylKom)
        BladGiga(QStringLiteral("Odczyt czasu drukarki nie jest możliwy"));
}

void TdfGigaDLL::CzytajCzasDrFisk(bool WylKom)
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        PobierzDateCzas(WylKom, 0);
}

void TdfGigaDLL::UstawCzasDrFisk(TDateTime aCzas)
{
    BladTrans = false;
    // WyslijCzasDrFisk only refuses when the printer is not ready, so it is opened here, before
    // the base class takes over.
    InicjujDrukarke();
    TdrukFisk::UstawCzasDrFisk(aCzas);
}

bool TdfGigaDLL::WyslijCzasDrFisk(TDateTime aCzas)
{
    if (!DrukarkaZainicjowana)
        return false;
    int godzina = 0, minuta = 0, sekunda = 0, ms = 0;
    aCzas.DecodeTime(godzina, minuta, sekunda, ms);
    if (FRS232GIGA->cmSetTime(godzina, minuta, sekunda))
        return true;
    BladGiga(QStringLiteral("Błąd ustawiania czasu"));
    return false;
}

QStringList TdfGigaDLL::LinieStatusu(const THardwareStatus& s)
{
    // Each flag names its text for '1' first and the text for any other character second: '1' in
    // FTrybPracy shows Niefiskalny. The voltage is put together from two characters, so '3' and
    // '1' give 3.1V.
    const QList<QPair<QString, QString>> pary = {
        {QStringLiteral("Numer NIP:"), Znaki(s.NumerNIP)},
        {QStringLiteral("Format numeru NIP:"), Znaki(s.FormatNumeruNIP)},
        {QStringLiteral("Tryb pracy:"), Flaga(s.FTrybPracy, u"Niefiskalny", u"Fiskalny")},
        {QStringLiteral("Paragon otwarty:"), Flaga(s.FOtwarcieParagonu, u"Tak", u"Nie")},
        {QStringLiteral("Zapełnienie pamięci fiskalnej:"), Flaga(s.FZapelPamFisk, u"Tak", u"Nie")},
        {QStringLiteral("Blokada wykonania raportu dobowego:"), Flaga(s.FBlokadaRapDob, u"Tak", u"Nie")},
        {QStringLiteral("Numer ostatniego raportu dobowego w pamięci:"), Znaki(s.NumerOstRapDob)},
        {QStringLiteral("Poziom baterii:"), Flaga(s.FPoziomBat, u"Normalny", u"Niski")},
        {QStringLiteral("Napięcie baterii:"),
         QString(QLatin1Char(s.PoziomBat[0])) + u'.' + QLatin1Char(s.PoziomBat[1]) + u'V'},
        {QStringLiteral("Możliwe uszkodzenie pamięci fiskalnej:"), Flaga(s.UszkPamFis, u"Tak", u"Nie")},
        {QStringLiteral("Test RAM:"), Flaga(s.TestRAM, u"Błędny", u"OK")},
        {QStringLiteral("Test Flash:"), Flaga(s.TestFlash, u"OK", u"Błędny")},
        {QStringLiteral("Test pamięci fiskalnej:"), Flaga(s.TestPamFis, u"Błędny", u"OK")},
        {QStringLiteral("Kod pamięci fiskalnej:"), Znaki(s.KodPamFisk)},
        {QStringLiteral("Numer pamięci fiskalnej:"), Znaki(s.NumerPamFisk)},
        {QStringLiteral("Pamięć fiskalna gotowa do testu:"), Flaga(s.PamFisGotowa, u"Błąd", u"OK")},
    };
    QStringList linie;
    // Padding lengthens but never cuts: "Test RAM:" has 9 characters and gets 37 spaces. A label
    // longer than 46 would push its value out of the column.
    for (const auto& [etykieta, wartosc] : pary)
        linie << etykieta.leftJustified(SzerokoscEtykiety, u' ') + wartosc;
    return linie;
}

void TdfGigaDLL::StatusDrFisk()
{
    BladTrans = false;
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    PHardwareStatus status = nullptr;
    if (!FRS232GIGA->cmHardwareStatus(status)) {
        BladGiga(QStringLiteral("Błąd odczytu statusu drukarki."));
        return;
    }
    // The lambda holds references to local variables, so it has to run before this method returns.
    PokazOknoStatusu(TStronaStatusu::Giga, [&](IfDrukFiskStatus& okno) {
        okno.UstawLinieGiga(LinieStatusu(*status));
    });
}

void TdfGigaDLL::DobowyRaportFiskalny()
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana && !FRS232GIGA->cmZReport())
        BladGiga(QStringLiteral("Błąd drukowania raportu dobowego."));
}

void TdfGigaDLL::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana
        && !FRS232GIGA->cmMemReportByDate(1, aOd.Day(), aOd.Month(), aOd.Year(), aDo.Day(), aDo.Month(), aDo.Year()))
        BladGiga(QStringLiteral("Błąd tworzenia raportu za okres."));
}

void TdfGigaDLL::OtwarcieSzuflady()
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana && !FRS232GIGA->cmOpenDrawer())
        BladGiga(QStringLiteral("Błąd otwarcia szuflady."));
}

void TdfGigaDLL::AnulujParagon()
{
    if (!FRS232GIGA->cmReceiptCancel(QString()))
        BladGiga(QStringLiteral("Błąd anulowania paragonu."));
}

void TdfGigaDLL::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    BladTrans = false;
    if (!GotowaDoDokumentu(DokFisk))
        return;
    // A document without lines sends nothing and keeps its DokFiskalny.
    if (DokFisk.pozycje.Count() == 0)
        return;
    for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
        // The current line is chosen first, because IndeksDrukarki and AktPoz take only the
        // document or its lines, not an index.
        DokFisk.pozycje.NraktPoz = i;
        const QString nazwa = Global::convertToString(IndeksDrukarki(DokFisk));
        const Tpozycja& poz = DokFisk.pozycje.AktPoz();
        if (!FRS232GIGA->cmSaleItem(poz.ilosc.ToDouble(), Global::convertToString(poz.Jm), poz.CenaBrutto.ToDouble(),
                                    poz.ZnakStawki, nazwa, false, 0)) {
            // The sale error is shown before the cancel, which is a port call of its own and may
            // change the last error.
            BladGiga(QStringLiteral("Błąd drukowania pozycji."));
            AnulujParagon();
            DokFisk.DokFiskalny = 2;
            return;
        }
    }
    if (!FRS232GIGA->cmPayment(0, QString(), DokFisk.Gotowka.ToDouble())) {
        BladGiga(QStringLiteral("Błąd zapłaty."));
        AnulujParagon();
        DokFisk.DokFiskalny = 2;
        return;
    }
    // The mark is set before the drawer is opened, so a drawer that fails brings a message but
    // leaves the receipt printed.
    DokFisk.DokFiskalny = 1;
    if (KonfFisk.WysuwSzuflada)
        OtwarcieSzuflady();
}

void TdfGigaDLL::WysylajFvDoDrukarkiFisk(TDokFisk&)
{
}
