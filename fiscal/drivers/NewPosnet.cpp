/*
 * Drives Posnet printers through requests of a library object that reports failures by exceptions.
 * InicjujDrukarke connects when needed, and single commands run inside Wykonaj, which turns a
 * device exception into a message and false. Receipts and invoices pass their own steps to Drukuj,
 * which reads the printer's counter first, runs the steps and settles the outcome. FWKoncu links
 * the two: the closing methods set it just before the end request, and Drukuj then knows that a
 * time-out may hide a printed document.
 */
#include "fiscal/drivers/NewPosnet.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The place of a letter here is the rate index sent to the printer, so the order matters: A is 0
// and G is 6.
const QByteArray SymboleStawek = "ABCDEFG";

void PokazBlad(const QString& tekst, const Exception& e)
{
    BladOk(tekst + u'\r' + e.Message(), 100);
}

} // namespace

TdfNewPosnet::TdfNewPosnet(bool AIsUsbConn, const QString& folderBiblioteki)
    : fPosLib(std::make_unique<TPosnetNewLib>(folderBiblioteki)), FConnUSB(AIsUsbConn)
{
    fPosLib->ConnectionType = AIsUsbConn ? ctUSB : ctCOM;
    DrukarkaZainicjowana = false;
    FTyp = drfNewPosnet;
    FOdczytCzasuPoUstawieniu = true;
}

TdfNewPosnet::~TdfNewPosnet() = default;

void TdfNewPosnet::UtworzPort()
{
}

// The command runs at once, so callers may capture local variables by reference. Only device
// exceptions become a message and false; others go on to the caller.
bool TdfNewPosnet::Wykonaj(const QString& aBlad, const std::function<void()>& aKomenda)
{
    try {
        aKomenda();
        return true;
    } catch (const EDeviceException& e) {
        PokazBlad(aBlad, e);
        return false;
    }
}

void TdfNewPosnet::InicjujDrukarke()
{
    // The flag alone is not enough, because the link may have dropped since it was set; then the
    // connection is made again.
    if (DrukarkaZainicjowana && fPosLib->Connected())
        return;
    try {
        if (!fPosLib->Connected()) {
            fPosLib->ComPort = KonfFisk.NrPortuDrukarki;
            fPosLib->Connect();
        }
        // PobierzDateCzas catches device errors itself, so a clock that cannot be read leaves the
        // printer connected and initialised, with BladTrans set.
        PobierzDateCzas(true, 2000);
    } catch (const EDeviceConnectionException& e) {
        PokazBlad(QStringLiteral("Brak połączenia z drukarką fiskalną:"), e);
        fPosLib->Disconnect();
    } catch (const EDeviceException& e) {
        PokazBlad(QStringLiteral("Komunikat drukarki fiskalnej:"), e);
        fPosLib->Disconnect();
    }
    // Taken from the library and not assumed: after either handler has disconnected, the flag
    // becomes false and the next operation tries again.
    DrukarkaZainicjowana = fPosLib->Connected();
}

void TdfNewPosnet::PobierzDateCzas(bool WylKom, int32_t)
{
    try {
        // When rtcget throws, the assignment does not happen and DataCzasDrFisk keeps its former
        // value, so BladTrans must be looked at before the clock is used.
        DataCzasDrFisk = fPosLib->rtcget();
        BladTrans = false;
    } catch (const EDeviceException& e) {
        // The date check must not compare with a clock that was not read.
        BladTrans = true;
        if (!WylKom)
            PokazBlad(DrukFisk::BrakZegara() + u':', e);
    }
}

void TdfNewPosnet::CzytajCzasDrFisk(bool WylKom)
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        PobierzDateCzas(WylKom, 0);
}

bool TdfNewPosnet::WyslijCzasDrFisk(TDateTime aCzas)
{
    BladTrans = false;
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return false;
    return Wykonaj(QStringLiteral("Ustawianie czasu drukarki fiskalnej nie jest możliwe:"),
                   [this, aCzas] { fPosLib->rtcset(aCzas); });
}

void TdfNewPosnet::DobowyRaportFiskalny()
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        Wykonaj(QStringLiteral("Stworznie dobowego raportu fiskalnego nie jest możliwe:"),
                [this] { fPosLib->dailyrep(TDateTime()); });
}

void TdfNewPosnet::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        Wykonaj(QStringLiteral("Wydrukowanie raportu okresowego nie jest możliwe:"),
                [this, aOd, aDo] { fPosLib->periodicrepbydates(aOd, aDo, false); });
}

void TdfNewPosnet::OtwarcieSzuflady()
{
    BladTrans = false;
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        Wykonaj(QStringLiteral("Otwarcie szuflady nie jest możliwe:"), [this] { fPosLib->opendrwr(); });
}

void TdfNewPosnet::StatusDrFisk()
{
    BladTrans = false;
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    T_SFSK_RESPONSE fsk;
    T_STOT_RESPONSE tot;
    // Both answers are fetched as one command, so a failure of either shows one message and no
    // half-filled window.
    if (!Wykonaj(QStringLiteral("Pobranie statusu urządzenie nie jest możliwe:"), [this, &fsk, &tot] {
            fsk = fPosLib->sfsk();
            tot = fPosLib->stot();
        }))
        return;
    // Letters go by position, starting from A at each call: the first amount gets "A: ", the
    // second "B: ", one to a line. The amounts must therefore be listed in rate order.
    const auto linie = [](std::initializer_list<Currency> kwoty) {
        QStringList wynik;
        char16_t litera = u'A';
        for (const Currency kwota : kwoty)
            wynik << QString(QChar(litera++)) + QStringLiteral(": ") + FieldText::CurrToStr(kwota);
        return wynik.join(u'\n');
    };
    PokazOknoStatusu(TStronaStatusu::Posnet, [&](IfDrukFiskStatus& okno) {
        // A fixed text, since this point is reached only after both requests have succeeded.
        okno.UstawTekst(TPoleStatusu::L_KodBleduWykonania, QStringLiteral("Brak błędu"));
        okno.UstawTekst(TPoleStatusu::L_TrybPracy,
                        fsk.trybFiskalny ? QStringLiteral("Fiskalny") : QStringLiteral("Szkoleniowy"));
        okno.UstawTekst(TPoleStatusu::L_LiczbaZerowanRAM, QString::number(fsk.ileZerowanRam));
        okno.UstawTekst(TPoleStatusu::L_DataZapisu, QStringLiteral("-"));
        okno.UstawTekst(TPoleStatusu::L_LiczbaParagonow, QString::number(tot.ileParagonow));
        okno.UstawTekst(TPoleStatusu::L_StanGotowki, QStringLiteral("-"));
        okno.UstawTekst(TPoleStatusu::L_NumerUnikatowy, Global::convertToString(fsk.numer));
        okno.UstawTekst(TPoleStatusu::L_TotalizerZ, QString());
        okno.UstawTekst(TPoleStatusu::M_StawkiVAT,
                        linie({tot.warStA, tot.warStB, tot.warStC, tot.warStD, tot.warStE, tot.warStF, tot.warStG}));
        okno.UstawTekst(TPoleStatusu::M_Totalizer, linie({tot.totalParA, tot.totalParB, tot.totalParC, tot.totalParD,
                                                          tot.totalParE, tot.totalParF, tot.totalParG}));
    });
}

uint8_t TdfNewPosnet::KodFormyPlatnosci() const
{
    if (fWymusSpPlatnosci && fRodzajSpPlatnosci >= 2 && fRodzajSpPlatnosci <= 8)
        return static_cast<uint8_t>(fRodzajSpPlatnosci);
    return 0;
}

void TdfNewPosnet::UstawStopke(const QByteArray& aNumerDok)
{
    fPosLib->ftrcfg(Tftrcfg(aNumerDok));
}

void TdfNewPosnet::WyslijPozycje(TDokFisk& DokFisk, const QByteArray& aNazwa, bool aRabat)
{
    const Tpozycja& poz = DokFisk.pozycje.AktPoz();
    // With aRabat the line carries CenaWeBrutto and WartWeBrutto and the discount is added as an
    // amount of its own below; without it CenaBrutto and WartoscBrutto go alone. Price and value
    // have to come from the same pair.
    const Currency cena = aRabat ? poz.CenaWeBrutto : poz.CenaBrutto;
    const Currency wartosc = aRabat ? poz.WartWeBrutto : poz.WartoscBrutto;
    // Small letters are accepted: 'c' becomes C and gives 2, while 'H' gives -1 and raises. Inside
    // Drukuj that exception cancels the document already begun and then reaches the caller.
    const qsizetype stawka = SymboleStawek.indexOf(QByteArray(1, poz.ZnakStawki).toUpper());
    if (stawka < 0)
        throw Exception(QStringLiteral("Symbol stawki vat produktu poza symbolami ")
                        + QString::fromLatin1(SymboleStawek));
    TTrlineRequest linia(aNazwa, static_cast<int32_t>(stawka), cena);
    linia.AddIloscTow(poz.ilosc);
    linia.AddKwotaTotal(wartosc);
    // The unit is cut to its first 5 bytes.
    if (KonfFisk.DrukowacJM)
        linia.AddJM(poz.Jm.left(5));
    // A line without a discount adds no discount entry, even when discounts are to be printed.
    if (aRabat && poz.WartBonifBrutto > Currency()) {
        const QString procent = Global::CurrToStrRounded(poz.BonifPoz, 2, QStringLiteral("-s"));
        linia.AddRabatNarzutKwot(poz.WartBonifBrutto, Global::convertToAnsiString(procent + u'%'), false);
    }
    fPosLib->trline(linia);
}

void TdfNewPosnet::ZakonczTransakcje(TDokFisk&, const QByteArray&, Currency aWartosc, Currency aGotowka)
{
    // The payment goes before the end request, which repeats it beside the fiscal total. With a
    // total of 47.50 and 50.00 in aGotowka, the payment and the form value are 50.00 and the
    // fiscal value is 47.50.
    fPosLib->trpayment(TTrpaymentRequest(KodFormyPlatnosci(), aGotowka));
    TTrendRequest koniec;
    koniec.AddWarFormPlatnosci(aGotowka);
    koniec.AddWarFiskalnaZakonczenia(aWartosc);
    // Set before the request, because trend may throw; set after it, the flag would stay false in
    // the very case it is meant for.
    FWKoncu = true;
    fPosLib->trend(koniec);
}

void TdfNewPosnet::ZakonczFakture(Currency aWartosc)
{
    // No payment request is sent for an invoice; its form of payment already went out in trfvinit.
    TTrendRequest koniec;
    koniec.AddWarFiskalnaZakonczenia(aWartosc);
    FWKoncu = true;
    fPosLib->trend(koniec);
}

bool TdfNewPosnet::Licznik(bool aFaktura, int64_t& aLicznik)
{
    try {
        const T_SCNT_RESPONSE liczniki = fPosLib->scnt();
        // Currency keeps four decimal places in a whole number, so a counter of 123 is held as
        // 1230000 and the division gives 123 back.
        aLicznik = (aFaktura ? liczniki.numOstFakt : liczniki.numOstPargonu).Raw() / 10000;
        return true;
    } catch (const Exception&) {
        // A reply that cannot be read tells no more than none: the document goes on, or its outcome stays unknown.
        return false;
    }
}

TdfNewPosnet::TKoniec TdfNewPosnet::KoniecBezOdpowiedzi(bool aFaktura, bool aZnanyLicznik, int64_t aLicznikPrzed)
{
    int64_t licznikPo = 0;
    // Without a reading from before and one from after there is nothing to compare, so the outcome
    // stays unknown.
    if (!aZnanyLicznik || !Licznik(aFaktura, licznikPo))
        return TKoniec::Nieznany;
    // With 41 before, 42 now means printed and 41 means not printed. Any other number, such as 43,
    // cannot be put down to this document alone.
    if (licznikPo == aLicznikPrzed + 1)
        return TKoniec::Wydrukowany;
    return licznikPo == aLicznikPrzed ? TKoniec::Niewydrukowany : TKoniec::Nieznany;
}

void TdfNewPosnet::Drukuj(TDokFisk& DokFisk, bool aFaktura, const QString& aBlad, const std::function<void()>& aKroki)
{
    BladTrans = false;
    if (!GotowaDoDokumentu(DokFisk))
        return;
    Global::TKlepsydraScope klepsydra;
    // Where the end's answer is lost, the counter tells whether the printer counted the document.
    int64_t licznikPrzed = 0;
    // This must be read before the first step, or there is no earlier number to compare with. A
    // failed reading does not stop the document.
    const bool znanyLicznik = Licznik(aFaktura, licznikPrzed);
    // Cleared for each document, since the last one may have left it set.
    FWKoncu = false;
    try {
        aKroki();
        DokFisk.DokFiskalny = 1;
    } catch (const std::exception& e) {
        // Only a time-out after the end was sent is in doubt. An earlier failure, or another error
        // at the end, counts as not printed without asking the counter.
        const TKoniec koniec = FWKoncu && dynamic_cast<const ERequestTimeoutException*>(&e) != nullptr
                                   ? KoniecBezOdpowiedzi(aFaktura, znanyLicznik, licznikPrzed)
                                   : TKoniec::Niewydrukowany;
        if (koniec == TKoniec::Nieznany) {
            // A document still open must not stop the next one; whether the cancel is taken tells nothing sure.
            try {
                fPosLib->prncancel();
            } catch (const EDeviceException&) {
                // Refused or unanswered, the outcome stays unknown, as the message says.
            }
            WynikNieznany(DokFisk, aFaktura);
            return;
        }
        if (koniec == TKoniec::Niewydrukowany) {
            // Marked before the cancel, so that each way out below, including the rethrow, leaves
            // the document as failed.
            DokFisk.DokFiskalny = 2;
            // A cancel that fails is what the operator is told of, in place of the fault that led to it.
            try {
                fPosLib->prncancel();
            } catch (const EDeviceException& anulowanie) {
                PokazBlad(aBlad, anulowanie);
                return;
            }
            const auto* urzadzenie = dynamic_cast<const EDeviceException*>(&e);
            // A fault that did not come from the device, such as a wrong rate letter, is passed on
            // unchanged after the cancel instead of being shown here.
            if (urzadzenie == nullptr)
                throw;
            PokazBlad(aBlad, *urzadzenie);
            return;
        }
        DokFisk.DokFiskalny = 1;
    }
    // Reached only by a document marked 1, whether the printer answered or its counter gave the
    // proof.
    if (KonfFisk.WysuwSzuflada)
        OtwarcieSzuflady();
}

void TdfNewPosnet::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    Drukuj(DokFisk, false, QStringLiteral("Nieudany wydruk paragonu:"), [this, &DokFisk] {
        // The footer with the document number is configured before the receipt is opened; then
        // come the lines, the buyer's NIP if wanted, the payment and the end.
        UstawStopke(DokFisk.CiagDok);
        fPosLib->trinit(true);
        for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
            DokFisk.pozycje.NraktPoz = i;
            WyslijPozycje(DokFisk, IndeksDrukarki(DokFisk), DokFisk.FDrukujRabat);
        }
        if (DokFisk.FDrukujNIP)
            fPosLib->trnipset(TTrNipSetRequest(DokFisk.FVNIP));
        ZakonczTransakcje(DokFisk, DokFisk.CiagDok, DokFisk.WartoscBrutto, DokFisk.Gotowka);
    });
}

void TdfNewPosnet::WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk)
{
    Drukuj(DokFisk, true, QStringLiteral("Nieudany wydruk faktury:"), [this, &DokFisk] {
        const QByteArray termin = Global::convertToAnsiString(DateToStr(DokFisk.FVTerminPlat));
        fPosLib->trfvinit(Ttrfvinit(DokFisk.FVnumer, DokFisk.FVNIP, DokFisk.FVDaneNab1, DokFisk.FVDaneNab2,
                                    DokFisk.FVDaneNab3, termin, DokFisk.FVFormaPlat, DokFisk.FVNazwaOdb,
                                    DokFisk.FVNazwaWyst, 0, DokFisk.FVDrukujMiesceNaPodpis));
        for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
            DokFisk.pozycje.NraktPoz = i;
            // Invoice lines go without a separate discount, whatever FDrukujRabat says.
            WyslijPozycje(DokFisk, IndeksDrukarki(DokFisk), false);
        }
        ZakonczFakture(DokFisk.WartoscBrutto);
    });
}
