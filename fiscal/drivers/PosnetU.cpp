/*
 * Prints receipts and invoices and runs the clock, report, drawer and status operations by filling
 * a record and passing it to the transport. The base class fixes the course of a document: size
 * check, start of the printer, header, positions, end, marking; the derived classes supply the
 * header and the end. BladTrans carries the result of the latest call from step to step, so it
 * must be judged before another call overwrites it. When a receipt's end gets no answer, the
 * receipt counter, read before and after, decides whether it was printed.
 */
#include "fiscal/drivers/PosnetU.h"

#include "fiscal/port/RS232Posnet.h"
#include "fiscal/port/RS232UsbPosnet.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The position number and the count travel in one-byte fields, so 255 is the largest value that
// fits.
constexpr int32_t MaksPozycji = 255;
// Codes of the interface's error table: no answer in time, and the printer's refusal of the command.
constexpr int32_t KodBrakuOdpowiedzi = -20;
// Negative like the link errors, yet it is a definite refusal; KoniecBezOdpowiedzi has to single
// it out.
constexpr int32_t KodBleduWykonania = -25;

// The older command set's status record, which has a layout for each count of rates (1 to 6): the action gets the
// layout of the count and the count; false for a count without a layout.
template <typename TAkcja>
bool ZRekordemStawek(uint8_t liczbaStawek, const TO_LBFSTRS_RESPONSE& r, TAkcja&& akcja)
{
    // The layouts are separate types, so the action must be generic, as the lambdas taking const
    // auto& are. With any other count the action is not called and the record is not read.
    switch (liczbaStawek) {
    case 1:
        akcja(r.NrOfRatesEq1, 1);
        return true;
    case 2:
        akcja(r.NrOfRatesEq2, 2);
        return true;
    case 3:
        akcja(r.NrOfRatesEq3, 3);
        return true;
    case 4:
        akcja(r.NrOfRatesEq4, 4);
        return true;
    case 5:
        akcja(r.NrOfRatesEq5, 5);
        return true;
    case 6:
        akcja(r.NrOfRatesEq6, 6);
        return true;
    default:
        return false;
    }
}

// An amount for the interface: its text, and the translation routine when the library is to use one.
TEXTERNAL_NUMERIC Kwota(QByteArray& tekst, TTYPE_TRANSL_FUNC tlumaczenie = nullptr)
{
    // The result holds a bare pointer into tekst. The caller's array must therefore be a named
    // variable that lives, unchanged, until the interface call has returned.
    return {tlumaczenie, tekst.data()};
}

QByteArray Kwota2(Currency wartosc)
{
    // The dot is passed explicitly, so the amounts in the records do not follow the decimal
    // separator of the system.
    return TdrukFisk::CurrencyToString(wartosc, '.', 2);
}

QString NaglowekNieWyslany(const QString& polecenie)
{
    return QStringLiteral("Błąd podczas wysyłania nagłówka dokumentu [%1].").arg(polecenie);
}

// The date of a status answer: years below 50 are of this century.
QString DataStatusu(uint8_t Pyy, uint8_t Pmm, uint8_t Pdd)
{
    return DateToStr(DrukFisk::KodujDate(Pyy, Pmm, Pdd));
}

} // namespace

QByteArray TOrginalPosnetHeaderProvider::getHeader(uint8_t aNrOfLines, const QByteArray&)
{
    // The count is written as decimal digits, not as a byte: 3 gives "3;0$h". The document number
    // is not used here.
    return QByteArray::number(aNrOfLines) + ";0$h";
}

QByteArray TInnovaPosnetHeaderProvider::getHeader(uint8_t, const QByteArray& aNrDok)
{
    // Here the roles are reversed: the line count is ignored and the number is part of the header,
    // so "A/7" gives "0;1$h#A/7" and CR. The CR closes the number.
    return "0;1$h#" + aNrDok + '\r';
}

TdfPosnetThermal::TdfPosnetThermal(bool NowyProtokol2001, std::unique_ptr<TRS232POSNETABST> aTransport)
    : FRS232POSNET(std::move(aTransport)), FNowyProtokol2001(NowyProtokol2001)
{
    FOdczytCzasuPoUstawieniu = true;
}

TdfPosnetThermal::~TdfPosnetThermal() = default;

QByteArray TdfPosnetThermal::ZamienStandardLiter(const QByteArray& we, uint8_t)
{
    return TdrukFisk::ZamienStandardLiter(we, 1);
}

QByteArray TdfPosnetThermal::KrotkaNazwaOperatora(const QByteArray& NazwaOperatora)
{
    // Only the first space counts. "Jan Kowalski" gives "J.Kowalski", exactly 10 characters; "Anna
    // Nowakowska" gives "A.Nowakowska", cut to "A.Nowakows".
    const qsizetype spacja = NazwaOperatora.indexOf(' ');
    if (spacja < 0)
        return NazwaOperatora.left(10);
    // With a leading space there is no initial to take, so the space is dropped and the rest is
    // cut like a single name.
    if (spacja == 0)
        return NazwaOperatora.mid(1).left(10);
    return (NazwaOperatora.left(1) + '.' + NazwaOperatora.mid(spacja + 1)).left(10);
}

void TdfPosnetThermal::InicjujDrukarke()
{
    // Operations call this first, so a printer already started costs nothing more. After a failure
    // the flag is false and the next operation tries to open the port again.
    if (DrukarkaZainicjowana)
        return;
    // Also after a failed start; its error is then the one reported, not a failure of this ending.
    const TFinally koniec([this] {
        if (BladTrans)
            FRS232POSNET->CloseCom();
        // The final word on the start: whatever was set on the way, the printer counts as started
        // only when the last step succeeded.
        DrukarkaZainicjowana = !BladTrans;
        if (BladTrans)
            BladOk(DrukFisk::BrakPolaczenia(), 100);
    });
    BladTrans = !FRS232POSNET->OpenCom(KonfFisk.NrPortuDrukarki, FNowyProtokol2001, PortUSB(), "+k");
    if (!BladTrans) {
        // Provisional: the ending above takes it back when the clock cannot be read.
        DrukarkaZainicjowana = true;
        // Reading the clock also proves that a printer answers on the opened port. Its own message
        // is hushed, because the ending reports the missing connection and the user would
        // otherwise see two errors for one cause.
        PobierzDateCzas(true, 2000);
    }
}

void TdfPosnetThermal::PobierzDateCzas(bool WylKom, int32_t)
{
    TLBSENDCK_RESPONSE odpowiedz{};
    BladTrans = !FRS232POSNET->LBSENDCK(odpowiedz);
    // On failure DataCzasDrFisk keeps its earlier value, so a caller has to look at BladTrans
    // before using the date.
    if (BladTrans) {
        if (!WylKom)
            BladOk(DrukFisk::BrakZegara(), 100);
        return;
    }
    // A date without a time and a time without a date are added into one moment.
    DataCzasDrFisk = TDateTime(DrukFisk::KodujDate(odpowiedz.Pyy, odpowiedz.Pmm, odpowiedz.Pdd)
                               + DrukFisk::KodujCzas(odpowiedz.Ph, odpowiedz.Pm, odpowiedz.Ps, 0));
}

void TdfPosnetThermal::CzytajCzasDrFisk(bool WylKom)
{
    // When this call also opens the port, the clock is read twice: silently during the start, then
    // below with the caller's choice about the message.
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        PobierzDateCzas(WylKom, 0);
}

bool TdfPosnetThermal::WyslijCzasDrFisk(TDateTime aCzas)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return false;
    int rok = 0, miesiac = 0, dzien = 0, godzina = 0, minuta = 0, sekunda = 0, ms = 0;
    aCzas.DecodeDate(rok, miesiac, dzien);
    aCzas.DecodeTime(godzina, minuta, sekunda, ms);
    TLBSETCK_PARAMS parametry{};
    // The record takes a two-digit year, 2024 as 24. Seconds are not passed on: 14:35:50 is sent
    // as 14:35.
    parametry.Py = static_cast<uint8_t>(rok % 100);
    parametry.Pm = static_cast<uint8_t>(miesiac);
    parametry.Pd = static_cast<uint8_t>(dzien);
    parametry.Ph = static_cast<uint8_t>(godzina);
    parametry.Pmn = static_cast<uint8_t>(minuta);
    BladTrans = !FRS232POSNET->LBSETCK(parametry);
    if (BladTrans)
        BladOk(QStringLiteral("Ustawianie czasu drukarki fiskalnej nie jest możliwe."), 100);
    return !BladTrans;
}

void TdfPosnetThermal::DobowyRaportFiskalny()
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    TLBDAYREP_PARAMS parametry{};
    // A failure is only left in BladTrans; unlike the period report, this one shows no message, so
    // the caller has to check the flag.
    BladTrans = !FRS232POSNET->LBDAYREP(parametry);
}

void TdfPosnetThermal::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    TLBFSKREP_D_PARAMS parametry{};
    // Both ends of the period pass through the same year conversion, so they stay comparable for
    // the printer.
    parametry.Py1 = static_cast<uint8_t>(DrukFisk::RokRaportu(aOd.Year()));
    parametry.Pm1 = static_cast<uint8_t>(aOd.Month());
    parametry.Pd1 = static_cast<uint8_t>(aOd.Day());
    parametry.Py2 = static_cast<uint8_t>(DrukFisk::RokRaportu(aDo.Year()));
    parametry.Pm2 = static_cast<uint8_t>(aDo.Month());
    parametry.Pd2 = static_cast<uint8_t>(aDo.Day());
    BladTrans = !FRS232POSNET->LBFSKREP(parametry);
    if (BladTrans)
        BladOk(QStringLiteral("Wydrukowanie raportu okresowego nie jest możliwe."), 100);
}

void TdfPosnetThermal::OtwarcieSzuflady()
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    // The drawer has no call of its own here: it is opened through the display call, with 1 as its
    // argument and an empty text.
    BladTrans = !FRS232POSNET->LBDSP(1, "");
    if (BladTrans)
        BladOk(QStringLiteral("Otwarcie szuflady nie jest możliwe."), 100);
}

void TdfPosnetThermal::StatusDrFisk()
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    QList<QByteArray> stawki;
    QList<QByteArray> totalizery;
    // The two command sets answer with different records. Both branches bring the rates and totals
    // into the same lists, so that PokazStatus serves either.
    if (FNowyProtokol2001) {
        TLBFSTRS1_RESPONSE r{};
        BladTrans = !FRS232POSNET->LBFSTRQ(r);
        // A refused request has shown its error: the window has nothing to show.
        if (BladTrans)
            return;
        // The order matters: PokazStatus names the entries by their place, the first as A and the
        // seventh as G. The totals below must follow the same order.
        for (const char* vat : {r.VatA, r.VatB, r.VatC, r.VatD, r.VatE, r.VatF, r.VatG})
            stawki << QByteArray(vat);
        for (const char* tot : {r.TotA, r.TotB, r.TotC, r.TotD, r.TotE, r.TotF, r.TotG})
            totalizery << QByteArray(tot);
        PokazStatus(stawki, totalizery, r.Pe, r.Pm, r.Pz, r.Pyy, r.Pmm, r.Pdd, r.NrOfReceipts, r.Cash, r.SerialNr);
        return;
    }
    TO_LBFSTRS_RESPONSE r{};
    uint8_t liczbaStawek = 0;
    BladTrans = !FRS232POSNET->O_LBFSTRQ(liczbaStawek, r);
    if (BladTrans)
        return;
    // The lambda is compiled once for each layout and reads exactly n entries; with 3 rates the
    // window shows A, B and C.
    const bool pokazany = ZRekordemStawek(liczbaStawek, r, [&](const auto& o, int n) {
        for (int i = 0; i < n; ++i) {
            stawki << QByteArray(o.Vat[i]);
            totalizery << QByteArray(o.Tot[i]);
        }
        PokazStatus(stawki, totalizery, o.Pe, o.Pm, o.Pz, o.Pyy, o.Pmm, o.Pdd, o.NrOfReceipts, o.Cash, o.SerialNr);
    });
    // The count had no layout, so no field can be read. The window is then opened and released
    // without values from the printer.
    if (!pokazany) {
        OknoStatusu();
        ZwolnijOknoStatusu();
    }
}

void TdfPosnetThermal::PokazStatus(const QList<QByteArray>& stawki, const QList<QByteArray>& totalizery, uint8_t Pe,
                                   uint8_t Pm, uint8_t Pz, uint8_t Pyy, uint8_t Pmm, uint8_t Pdd,
                                   uint32_t NrOfReceipts, const char* Cash, const char* SerialNr)
{
    // The letter comes from the index: 0 gives "A: ", 1 gives "B: ". An empty list gives an empty
    // text.
    const auto linie = [](const QList<QByteArray>& teksty) {
        QStringList wynik;
        for (int i = 0; i < teksty.size(); ++i)
            wynik << QString(QChar(u'A' + i)) + QStringLiteral(": ") + Global::convertToString(teksty[i]);
        return wynik.join(u'\n');
    };
    PokazOknoStatusu(TStronaStatusu::Posnet, [&](IfDrukFiskStatus& okno) {
        okno.UstawTekst(TPoleStatusu::L_KodBleduWykonania, QString::number(Pe));
        okno.UstawTekst(TPoleStatusu::L_TrybPracy, Pm != 0 ? QStringLiteral("Fiskalny") : QStringLiteral("Szkoleniowy"));
        okno.UstawTekst(TPoleStatusu::L_LiczbaZerowanRAM, QString::number(Pz));
        okno.UstawTekst(TPoleStatusu::L_DataZapisu, DataStatusu(Pyy, Pmm, Pdd));
        okno.UstawTekst(TPoleStatusu::L_LiczbaParagonow, QString::number(NrOfReceipts));
        okno.UstawTekst(TPoleStatusu::L_StanGotowki, Global::convertToString(QByteArray(Cash)));
        okno.UstawTekst(TPoleStatusu::L_NumerUnikatowy, Global::convertToString(QByteArray(SerialNr)));
        // Nothing passed to this method belongs in this field, so it is emptied rather than left
        // with an old text.
        okno.UstawTekst(TPoleStatusu::L_TotalizerZ, QString());
        okno.UstawTekst(TPoleStatusu::M_StawkiVAT, linie(stawki));
        okno.UstawTekst(TPoleStatusu::M_Totalizer, linie(totalizery));
    });
}

void TdfPosnetThermal::WyslijPozycje(int32_t aNumer, const QByteArray& aTekst, Currency aIlosc, const QByteArray&,
                                     char aVat, Currency aCena, Currency aWartosc)
{
    // The record below holds pointers into these arrays, which is why each text has a variable
    // living to the end of the method; a temporary would be gone before the call.
    QByteArray nazwa = aTekst;
    // A negative number of decimals in the configuration is taken as 0.
    QByteArray ilosc = CurrencyToString(aIlosc, '.', std::max(KonfFisk.PilGl, 0));
    QByteArray cena = Kwota2(aCena);
    QByteArray wartosc = Kwota2(aWartosc);
    TLBTRSLN_PARAMS parametry{};
    // One byte, numbered from 1. The document methods refuse more than 255 positions beforehand;
    // without that, number 256 would wrap to 0.
    parametry.Pi = static_cast<uint8_t>(aNumer);
    parametry.Name = nazwa.data();
    parametry.Vat = aVat;
    parametry.Quantity = Kwota(ilosc, &CopyToSpace);
    parametry.Price = Kwota(cena);
    parametry.Gross = Kwota(wartosc);
    // Both command sets take the same record; only the call differs. The unit of measure is
    // accepted by the method but not sent.
    BladTrans = FNowyProtokol2001 ? !FRS232POSNET->LBTRSLN(parametry) : !FRS232POSNET->O_LBTRSLN(parametry);
}

void TdfPosnetThermal::AnulujParagon()
{
    // BladTrans now tells how the cancel went, not the failure that led to it. A caller that still
    // needs the earlier failure must keep it or set it again, as WynikNieznanyDokumentu does.
    BladTrans = FNowyProtokol2001 ? !FRS232POSNET->LBTREXITCAN("", "") : !FRS232POSNET->O_LBTREXIT();
}

bool TdfPosnetThermal::ZaDuzoPozycji(const TDokFisk& DokFisk)
{
    // 255 positions pass and 256 are refused. Nothing has been sent at this point and DokFiskalny
    // is not touched.
    if (DokFisk.pozycje.Count() <= MaksPozycji)
        return false;
    BladOk(QStringLiteral("Dokument ma %1 pozycji, a drukarka fiskalna przyjmuje najwyżej %2.")
               .arg(DokFisk.pozycje.Count())
               .arg(MaksPozycji),
           100);
    return true;
}

bool TdfPosnetThermal::WyslijPozycjeDokumentu(TDokFisk& DokFisk)
{
    for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
        // The index selects the position that AktPoz returns, so it has to be set before the
        // position is read.
        DokFisk.pozycje.NraktPoz = i;
        const QByteArray tekst = IndeksDrukarki(DokFisk);
        const Tpozycja& poz = DokFisk.pozycje.AktPoz();
        WyslijPozycje(i + 1, tekst, poz.ilosc, poz.Jm.left(5), poz.ZnakStawki, poz.CenaBrutto, poz.WartoscBrutto);
        // Stops at the first refused position with BladTrans still true, which makes
        // ZakonczDokument cancel the open document.
        if (BladTrans)
            return false;
    }
    return true;
}

void TdfPosnetThermal::ZakonczDokument(TDokFisk& DokFisk)
{
    // BladTrans decides the mark: 2 for a document that failed and was cancelled, 1 for one the
    // printer accepted.
    if (BladTrans) {
        AnulujParagon();
        DokFisk.DokFiskalny = 2;
        return;
    }
    // Marked before the drawer is opened: a drawer that fails raises BladTrans, but must not turn
    // a printed document into a failed one.
    DokFisk.DokFiskalny = 1;
    if (KonfFisk.WysuwSzuflada)
        OtwarcieSzuflady();
}

bool TdfPosnetThermal::LiczbaParagonow(uint32_t& aLiczba)
{
    // The result is returned and BladTrans is left alone, so asking for the counter cannot disturb
    // the state of the document being sent. aLiczba is written only when the answer is true.
    try {
        if (FNowyProtokol2001) {
            TLBFSTRS1_RESPONSE r{};
            if (!FRS232POSNET->LBFSTRQ(r))
                return false;
            aLiczba = r.NrOfReceipts;
            return true;
        }
        TO_LBFSTRS_RESPONSE r{};
        uint8_t liczbaStawek = 0;
        if (!FRS232POSNET->O_LBFSTRQ(liczbaStawek, r))
            return false;
        // An answer with a count of rates that has no layout also gives false, since the place of
        // the counter in it is not known.
        return ZRekordemStawek(liczbaStawek, r, [&aLiczba](const auto& o, int) { aLiczba = o.NrOfReceipts; });
    } catch (const Exception&) {
        // An answer that cannot be read tells no more than none.
        return false;
    }
}

bool TdfPosnetThermal::KoniecBezOdpowiedzi() const
{
    // Positive codes are the printer's own refusals; the negative ones but the refusal are the link's or the
    // library's, after which the printer may have carried the end out.
    const int32_t kod = FRS232POSNET->Error();
    // So -20 gives true, while -25, a positive code and 0 give false. Error() tells of the latest
    // interface call, so this must be asked before any other call is made.
    return kod < 0 && kod != KodBleduWykonania;
}

void TdfPosnetThermal::WynikNieznanyDokumentu(TDokFisk& DokFisk, bool aFaktura)
{
    // A document still open must not stop the next one; whether the cancel is taken tells nothing sure.
    AnulujParagon();
    // The cancel has just written its own result over the flag; a cancel that was accepted must
    // not make the document look successful.
    BladTrans = true;
    WynikNieznany(DokFisk, aFaktura);
}

// Sends one receipt. A failed position goes straight to the cancel in ZakonczDokument; a failed
// end is first checked for a lost answer, because cancelling and repeating a receipt that was in
// fact printed would register the sale twice.
void TdfPosnetThermal::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    if (ZaDuzoPozycji(DokFisk))
        return;
    if (!GotowaDoDokumentu(DokFisk))
        return;
    Global::TKlepsydraScope klepsydra;
    // Where the end's answer is lost, the counter tells whether the printer printed the receipt.
    uint32_t licznikPrzed = 0;
    // Must be read before the header, as the value only serves for comparison with the one after
    // the end.
    const bool znanyLicznik = LiczbaParagonow(licznikPrzed);
    // Other failures do not stop the receipt. It is sent without a known counter, and only a lost
    // end would then leave its outcome open.
    if (!znanyLicznik && FRS232POSNET->Error() == KodBrakuOdpowiedzi) {
        // Its late answer could be taken for the header's.
        OdmowaWysylki(DokFisk, DrukFisk::BrakLicznika());
        return;
    }
    NaglowekParagonu(DokFisk);
    if (BladTrans) {
        BladOk(NaglowekNieWyslany(QStringLiteral("LBTRSHDR")), 100);
        return;
    }
    if (WyslijPozycjeDokumentu(DokFisk)) {
        KoniecParagonu(DokFisk);
        if (BladTrans && KoniecBezOdpowiedzi()) {
            uint32_t licznikPo = 0;
            // The order of the conditions matters: without a starting value the printer is not
            // asked again. A counter that neither stayed nor grew by exactly one says nothing
            // about this receipt.
            if (!znanyLicznik || !LiczbaParagonow(licznikPo)
                || (licznikPo != licznikPrzed && licznikPo != licznikPrzed + 1)) {
                WynikNieznanyDokumentu(DokFisk, false);
                return;
            }
            // With 120 before, 121 after means printed and clears the failure; 120 means not
            // printed, so the failure stands and the receipt is cancelled below. A value such as
            // 125 was already handled as unknown above.
            BladTrans = licznikPo == licznikPrzed;
        }
    }
    ZakonczDokument(DokFisk);
}

void TdfPosnetThermal::WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk)
{
    if (ZaDuzoPozycji(DokFisk))
        return;
    InicjujDrukarke();
    // The start has shown its own error; here the document only gets the mark of a failed one.
    if (!DrukarkaZainicjowana) {
        DokFisk.DokFiskalny = 2;
        return;
    }
    // Set up before StartFaktury, so the printout mode is ended on every way out below: a date
    // that does not match, a failed header, an exception or a normal end.
    const TFinally tryb([this] { StopFaktury(); });
    StartFaktury(DokFisk);
    if (!RowneDatyDrFiskiNAGL(DokFisk, true))
        return;
    Global::TKlepsydraScope klepsydra;
    WyslijNaglowekFaktury(DokFisk);
    if (BladTrans) {
        BladOk(NaglowekNieWyslany(NazwaNaglowkaFaktury()), 100);
        return;
    }
    // The same steps as for a receipt, but a lost answer at the end goes directly to the unknown
    // outcome.
    if (WyslijPozycjeDokumentu(DokFisk)) {
        ZakonczFakture(DokFisk);
        // The printer counts no invoices for the driver to ask.
        if (BladTrans && KoniecBezOdpowiedzi()) {
            WynikNieznanyDokumentu(DokFisk, true);
            return;
        }
    }
    ZakonczDokument(DokFisk);
}

void TdfPosnetThermal::WyslijLBFVHDR(const TDokFisk& DokFisk, int32_t dlugoscLinii)
{
    // These arrays own the texts the record points to and must stay alive until LBFVHDR returns.
    // The cuts are made here: 26 characters for the names, 20 for the form of payment, the given
    // length for the buyer lines.
    QByteArray numer = DokFisk.FVnumer;
    QByteArray linie[] = {DokFisk.FVDaneNab1.left(dlugoscLinii), DokFisk.FVDaneNab2.left(dlugoscLinii),
                          DokFisk.FVDaneNab3.left(dlugoscLinii)};
    QByteArray nip = DokFisk.FVNIP;
    QByteArray termin = Global::convertToAnsiString(DateToStr(DokFisk.FVTerminPlat));
    QByteArray forma = DokFisk.FVFormaPlat.left(20);
    QByteArray odbiorca = DokFisk.FVNazwaOdb.left(26);
    QByteArray wystawca = DokFisk.FVNazwaWyst.left(26);
    QByteArray systemowy;
    TLBFVHDR_PARAMS parametry{};
    // Fits in a byte because WysylajFvDoDrukarkiFisk has already refused longer documents.
    parametry.Pl = static_cast<uint8_t>(DokFisk.pozycje.Count());
    parametry.FVNum = numer.data();
    parametry.Line1 = linie[0].data();
    parametry.Line2 = linie[1].data();
    parametry.Line3 = linie[2].data();
    parametry.NIP = nip.data();
    parametry.PayDue = termin.data();
    parametry.PayForm = forma.data();
    parametry.Recipient = odbiorca.data();
    parametry.Seller = wystawca.data();
    parametry.SystemNum = systemowy.data();
    BladTrans = !FRS232POSNET->LBFVHDR(parametry);
}

void TdfPosnetThermal::ZakonczLBTRXEND1(const QByteArray& aNrDok, const QByteArray& aNazwaOperatora,
                                        Currency aWartosc, Currency aGotowka, bool zamienLitery)
{
    // One switch for the three texts of this end: the caller decides whether they still need
    // converting to the letters of the parameters.
    const auto litery = [&](const QByteArray& tekst) {
        return zamienLitery ? ZamienStandardLiterDlaParametrow(tekst) : tekst;
    };
    QByteArray numer = litery(aNrDok);
    QByteArray kasa = litery(QByteArray());
    QByteArray kasjer = litery(KrotkaNazwaOperatora(aNazwaOperatora));
    QByteArray wartosc = Kwota2(aWartosc);
    QByteArray rabat = "0";
    QByteArray gotowka = Kwota2(aGotowka);
    QByteArray reszta = Kwota2(aGotowka - aWartosc);
    TLBTRXEND1_PARAMS parametry{};
    // The flag and the pointer go together: without a document number both stay zero, so no empty
    // number is announced.
    if (!aNrDok.isEmpty()) {
        parametry.Pns = 1;
        parametry.SystemNr = numer.data();
    }
    parametry.CashRegNr = kasa.data();
    parametry.Cashier = kasjer.data();
    parametry.Total = Kwota(wartosc);
    // The same total is given again for the display field.
    parametry.Dsp = Kwota(wartosc);
    parametry.Discount = Kwota(rabat);
    parametry.Cash = Kwota(gotowka);
    parametry.Pg = 1;
    // Change is announced only when the cash exceeds the total: 100.00 for 80.00 sends 20.00 with
    // the flag set. For equal amounts, or too little cash, both fields stay zero and the
    // difference computed above is not used.
    if (aWartosc < aGotowka) {
        parametry.Pr = 1;
        parametry.Rest = Kwota(reszta);
    }
    BladTrans = !FRS232POSNET->LBTRXEND1(parametry);
}

TdfPosnetU::TdfPosnetU(bool NowyProtokol2001, bool aDLL, bool USB, const QString& folderBiblioteki)
    : TdfPosnetThermal(NowyProtokol2001, aDLL ? std::unique_ptr<TRS232POSNETABST>(std::make_unique<TRS232POSNET>(folderBiblioteki))
                                               : std::make_unique<TRS232USBPOSNET>()),
      FUSB(USB)
{
    FTyp = drfPosnet;
}

TdfPosnetU::~TdfPosnetU()
{
    // The own transport holds a plain pointer to FDostawcaNaglowka. Members of this class are
    // destroyed before those of the base, so without this the provider would go first and leave
    // the transport with a dangling pointer.
    FRS232POSNET.reset();
}

void TdfPosnetU::UtworzPort()
{
    TdfPosnetThermal::UtworzPort();
    // The cast is null for the library, which gets no provider. This cannot move to the
    // constructor: there the virtual call below would not reach the version of TdfInovaU.
    if (auto* wlasny = dynamic_cast<TRS232USBPOSNET*>(FRS232POSNET.get())) {
        FDostawcaNaglowka = UtworzDostawceNaglowka();
        wlasny->SetHeaderProvider(FDostawcaNaglowka.get());
    }
}

std::unique_ptr<TPosnetHeaderProvider> TdfPosnetU::UtworzDostawceNaglowka()
{
    return std::make_unique<TOrginalPosnetHeaderProvider>();
}

std::unique_ptr<TPosnetHeaderProvider> TdfInovaU::UtworzDostawceNaglowka()
{
    return std::make_unique<TInnovaPosnetHeaderProvider>();
}

void TdfPosnetU::WyslijNaglowek(const QByteArray& aNrDok)
{
    InicjujDrukarke();
    // The line count is sent as 0; the number is passed too, since the Innova header includes it.
    BladTrans = !FRS232POSNET->LBTRSHDR(0, aNrDok);
}

void TdfPosnetU::NaglowekParagonu(TDokFisk& DokFisk)
{
    WyslijNaglowek(DokFisk.CiagDok);
}

void TdfPosnetU::KoniecParagonu(TDokFisk& DokFisk)
{
    // Goes through the virtual ZakonczTransakcje, the point where TdfInovaU puts in its own end of
    // a receipt.
    ZakonczTransakcje(DokFisk, DokFisk.CiagDok, DokFisk.WartoscBrutto, DokFisk.Gotowka);
}

void TdfPosnetU::ZakonczTransakcje(TDokFisk& DokFisk, const QByteArray& aNrDok, Currency aWartosc, Currency aGotowka)
{
    if (FNowyProtokol2001) {
        // The texts are passed without letter conversion, unlike in TdfPosnetDLL.
        ZakonczLBTRXEND1(aNrDok, DokFisk.NazwaOperatora, aWartosc, aGotowka, false);
        return;
    }
    QByteArray numer = aNrDok;
    // The record wants an array of line pointers. It has one entry, matching Pn = 1, and both the
    // array and the number must outlive the call.
    char* linie[] = {numer.data()};
    QByteArray wartosc = Kwota2(aWartosc);
    QByteArray gotowka = Kwota2(aGotowka);
    TO_LBTRXEND_PARAMS parametry{};
    parametry.Pn = 1;
    parametry.Line = linie;
    parametry.Pg = 1;
    parametry.Total = Kwota(wartosc);
    parametry.Cash = Kwota(gotowka);
    BladTrans = !FRS232POSNET->O_LBTRXEND(parametry);
}

void TdfInovaU::ZakonczTransakcje(TDokFisk&, const QByteArray& aNrDok, Currency aWartosc, Currency aGotowka)
{
    // The command set is not consulted: with the 2001 set too, the receipt ends with the payment
    // call, and the operator's name is not sent.
    QByteArray numer = aNrDok;
    char* linie[] = {numer.data()};
    QByteArray wartosc = Kwota2(aWartosc);
    QByteArray gotowka = Kwota2(aGotowka);
    TO_LBTRXEND_PARAMS parametry{};
    parametry.Pn = 1;
    parametry.Line = linie;
    parametry.Pg = 1;
    parametry.Total = Kwota(wartosc);
    parametry.Cash = Kwota(gotowka);
    BladTrans = !FRS232POSNET->O_LBTREXIT_PAY(parametry);
}

void TdfPosnetU::StartFaktury(const TDokFisk& DokFisk)
{
    if (DokFisk.FVWydrukZSolvane)
        FRS232POSNET->StartWydrukFVSolvane();
}

void TdfPosnetU::StopFaktury()
{
    // Called after invoices that never started this mode as well, because the closing step in the
    // base class does not look at the document.
    FRS232POSNET->StopWydrukFVSolvane();
}

void TdfPosnetU::WyslijNaglowekFaktury(TDokFisk& DokFisk)
{
    InicjujDrukarke();
    auto* wlasny = dynamic_cast<TRS232USBPOSNET*>(FRS232POSNET.get());
    // The library has no frame of its own for the header; its interface answers for itself.
    if (wlasny == nullptr) {
        WyslijLBFVHDR(DokFisk, 40);
        return;
    }
    // Converted after the cut, each text by its own call. The invoice number and the NIP are
    // passed as they are.
    const auto litery = [this](const QByteArray& tekst) { return ZamienStandardLiter(tekst, 1); };
    MY_LBFVHDR_PARAMS parametry;
    parametry.Pl = DokFisk.pozycje.Count();
    parametry.NUMER = DokFisk.FVnumer;
    parametry.line1 = litery(DokFisk.FVDaneNab1.left(40));
    parametry.line2 = litery(DokFisk.FVDaneNab2.left(40));
    parametry.line3 = litery(DokFisk.FVDaneNab3.left(40));
    parametry.NIP = DokFisk.FVNIP;
    // The field is left at its default when the document carries no payment date.
    if (DokFisk.FVJestTerminPlat)
        parametry.termin_plat = Global::convertToAnsiString(DateToStr(DokFisk.FVTerminPlat));
    parametry.forma_plat = litery(DokFisk.FVFormaPlat.left(20));
    parametry.ODBIORCA = litery(DokFisk.FVNazwaOdb.left(26));
    parametry.WYSTAWIAJACY = litery(DokFisk.FVNazwaWyst.left(26));
    BladTrans = !wlasny->MY_LBFVHDR(parametry);
}

void TdfPosnetU::ZakonczFakture(TDokFisk& DokFisk)
{
    // Invoices end with this call in both command sets, so FNowyProtokol2001 plays no part here.
    QByteArray numer = DokFisk.CiagDok;
    char* linie[] = {numer.data()};
    QByteArray wartosc = Kwota2(DokFisk.WartoscBrutto);
    QByteArray gotowka = Kwota2(DokFisk.Gotowka);
    TO_LBTRXEND_PARAMS parametry{};
    parametry.Pn = 1;
    parametry.Line = linie;
    parametry.Pg = 1;
    parametry.Total = Kwota(wartosc);
    parametry.Cash = Kwota(gotowka);
    BladTrans = !FRS232POSNET->O_LBTREXIT_PAY(parametry);
}

TdfPosnetDLL::TdfPosnetDLL(bool NowyProtokol2001, const QString& folderBiblioteki)
    : TdfPosnetThermal(NowyProtokol2001, std::make_unique<TRS232POSNET>(folderBiblioteki))
{
    FTyp = drfPosnetDLL;
}

void TdfPosnetDLL::WyslijNaglowek(TDokFisk& DokFisk)
{
    InicjujDrukarke();
    // The cap keeps the conversion to a byte correct even when this public method is called
    // without the earlier size check: 300 positions would announce 255. Outside the off-line mode
    // 0 is sent.
    const auto linie = static_cast<uint8_t>(fTrybOffLine ? std::min(DokFisk.pozycje.Count(), MaksPozycji) : 0);
    BladTrans = !FRS232POSNET->LBTRSHDR(linie, DokFisk.CiagDok);
}

void TdfPosnetDLL::ZakonczParagon(TDokFisk& DokFisk)
{
    if (FNowyProtokol2001) {
        // Here the number, the cash register and the cashier are converted before they are sent.
        ZakonczLBTRXEND1(DokFisk.CiagDok, DokFisk.NazwaOperatora, DokFisk.WartoscBrutto, DokFisk.Gotowka, true);
        return;
    }
    QByteArray numer = DokFisk.CiagDok;
    char* linie[] = {numer.data()};
    QByteArray wartosc = Kwota2(DokFisk.WartoscBrutto);
    QByteArray gotowka = Kwota2(DokFisk.Gotowka);
    TO_LBTRXEND_PARAMS parametry{};
    parametry.Pn = 1;
    parametry.Line = linie;
    parametry.Total = Kwota(wartosc);
    parametry.Cash = Kwota(gotowka);
    BladTrans = !FRS232POSNET->O_LBTRXEND(parametry);
}

void TdfPosnetDLL::WyslijNaglowekFaktury(TDokFisk& DokFisk)
{
    InicjujDrukarke();
    // The buyer lines may be longer here than the 40 characters used by TdfPosnetU.
    WyslijLBFVHDR(DokFisk, 88);
}

void TdfPosnetDLL::ZakonczFakture(TDokFisk& DokFisk)
{
    // The end carries only the amount paid in, the total and a discount of "0"; neither a document
    // number nor the change is passed.
    QByteArray gotowka = Kwota2(DokFisk.Gotowka);
    QByteArray wartosc = Kwota2(DokFisk.WartoscBrutto);
    QByteArray rabat = "0";
    TLBTREXIT_PARAMS parametry{};
    parametry.Ps = 1;
    parametry.Py = 1;
    parametry.PaymentIn = Kwota(gotowka);
    parametry.Total = Kwota(wartosc);
    parametry.Discount = Kwota(rabat);
    BladTrans = !FRS232POSNET->LBTREXIT(parametry);
}
