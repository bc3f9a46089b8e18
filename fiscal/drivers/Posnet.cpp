/*
 * Drives a fiscal printer over a serial port: prints receipts, opens the drawer, sets and reads
 * the clock, starts reports and shows the printer's status. Commands take one of two paths: Wyslij
 * sends a frame and can judge it by a status byte, while KomendaZOdpowiedzia sends one and
 * collects a whole reply frame in BufDrFisk. Both leave their outcome in BladTrans, which the next
 * exchange overwrites, so code that asks the printer something after a failure has to set it
 * again. Setting the clock, the reports, the drawer and the status window start with
 * InicjujDrukarke, which opens the port and reads the clock as a probe. A receipt has a fixed
 * order: line frames built, receipt counter read, then header, lines and end sent; if the end's
 * status is lost, the counter is read again to learn whether the receipt was printed.
 */
#include "fiscal/drivers/Posnet.h"

#include "fiscal/port/RS232UsbPosnet.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t XOFF = 0x13;
// Both bits must be set for a byte to count as a status byte: 0x64 passes, while XOFF (0x13) has
// neither.
constexpr uint8_t BityStatusu = 0x60;
constexpr uint8_t BitPoprawnejKomendy = 0x04;
// Bounds the noise before a reply's ESC; without it a line that keeps sending other bytes would
// hold the read loop when there is no deadline.
constexpr int MaksPominietychPosnet = 2000;
// Serves twice: as the longest reply frame KomendaZOdpowiedzia collects, and as the bound below
// which a status field must stay.
constexpr int MaksOdpowiedzPosnet = 255;
// What the end of a receipt keeps after its status for the receipt counter and the cancel (ms).
constexpr int32_t CzasPoKoncu = 1500;
const QString NieFiskalnyPosnet = QStringLiteral("Dokument nie jest przyjęty jako fiskalny.");

// Joins the numbers with semicolons and no zero padding: {24, 5, 7, 9, 3} gives "24;5;7;9;3".
QByteArray LiczbyPosnet(std::initializer_list<int> liczby)
{
    QByteArray wynik;
    for (const int l : liczby) {
        if (!wynik.isEmpty())
            wynik += ';';
        wynik += QByteArray::number(l);
    }
    return wynik;
}

// The fields of the status reply read one after another, each up to its separator.
class TPolaStatusu {
public:
    explicit TPolaStatusu(QByteArray tekst) : FTekst(std::move(tekst)) {}

    QByteArray Pole(char separator)
    {
        // Only the asked separator ends a field: on "12;3/" Pole(';') gives "12" and moves to
        // position 3, then Pole('/') gives "3". Asking for the wrong one would swallow the
        // following fields, so callers must follow the reply's order exactly.
        const qsizetype koniec = FTekst.indexOf(separator, FPoz);
        // A missing separator or an overlong field gives an empty text and leaves the position
        // where it was, so the next call searches from the same place.
        if (koniec < 0 || koniec - FPoz >= MaksOdpowiedzPosnet)
            return QByteArray();
        const QByteArray pole = FTekst.mid(FPoz, koniec - FPoz);
        FPoz = koniec + 1;
        return pole;
    }

    // The rest up to the frame's end.
    QByteArray DoKonca() const
    {
        const QByteArray reszta = FTekst.mid(FPoz);
        // The last field has no separator of its own; it is cut before the ESC that starts the end
        // bytes.
        const qsizetype esc = reszta.indexOf(DrukFisk::ESC);
        return esc < 0 ? reszta : reszta.left(esc);
    }

private:
    QByteArray FTekst;
    qsizetype FPoz = 0;
};

} // namespace

TdfPosnet::TdfPosnet()
{
    FTyp = drfPosnet;
}

TdfPosnet2001::TdfPosnet2001()
{
    // Switches WyslijNaglowek to the header without a number and RamkaZakonczenia to the "$y"
    // form, and makes WysylajDoDrukarkiFisk check the cashier's name too.
    FHom2001 = true;
    FTyp = drfPosnet2001;
}

TdfInova::TdfInova()
{
    FTyp = drfInnova;
}

void TdfInova::UtworzPort()
{
    FRS232 = std::make_unique<TRS232>(rsrsNew);
}

void TdfInova::WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk)
{
    TdfPosnet::WysylajFvDoDrukarkiFisk(DokFisk);
}

void TdfInova::WyslijNaglowek(const QByteArray& aNrDok)
{
    // Built by hand around DodajSumeKontrolna, so the text has to begin with ESC and "P" itself.
    Wyslij(DodajSumeKontrolna(QByteArray(1, DrukFisk::ESC) + "P0;1$h#" + aNrDok + '\r'), true);
}

QByteArray TdfPosnet::DodajSumeKontrolna(const QByteArray& poczatek)
{
    // Skips the first two bytes, ESC and "P", which do not count in the checksum.
    return poczatek + TRS232USBPOSNET::SumaKontrolna(poczatek.mid(2)) + DrukFisk::ESC + '\\';
}

QByteArray TdfPosnet::ZamienStandardLiter(const QByteArray& we, uint8_t)
{
    return TdrukFisk::ZamienStandardLiter(we, 1);
}

void TdfPosnet::CzasyDoTerminu(const QDeadlineTimer& termin, int32_t zwykly)
{
    // Has to come before the clamp: remainingTime() is -1 for a deadline that never ends, and the
    // clamp would turn that into a time-out of 1 ms.
    if (termin.isForever())
        return;
    // With a usual time of 500 ms, 1200 ms left gives 500, 300 left gives 300, and an expired
    // deadline gives 1.
    const auto czas = static_cast<int32_t>(std::clamp<qint64>(termin.remainingTime(), 1, zwykly));
    FRS232->SetTimeOuts(czas, czas, QByteArray());
}

void TdfPosnet::Wyslij(const QByteArray& ramka, bool zEnq, int32_t limitMs)
{
    // A limit of its own is the whole wait of this frame; under the end's limit each wait is the usual one at most.
    const QDeadlineTimer termin = limitMs > 0 ? QDeadlineTimer(limitMs) : FTermin;
    // With a limit of its own a single read may wait for the whole limit, so a slow command is not
    // given up after three short waits.
    const int32_t zwykly = limitMs > 0 ? limitMs : DrukFisk::CzasZwykly;
    FStatusUtracony = false;
    CzasyDoTerminu(termin, zwykly);
    // ENQ follows only a frame that went out whole. Without zEnq the outcome speaks of the sending
    // alone, not of whether the printer took the command.
    BladTrans = !FRS232->SendString(ramka, QByteArray()) || (zEnq && !FRS232->SendByte(DrukFisk::ENQ, QByteArray()));
    if (BladTrans) {
        // A send that failed may have gone out in part: the printer may have taken the command.
        FStatusUtracony = true;
        return;
    }
    if (!zEnq)
        return;
    uint8_t ostatni = 0;
    bool status = false;
    int bezStatusu = 0;
    // Gives up after three reads in a row that bring neither a status byte nor XOFF. An XOFF sets
    // the count back to zero, so a printer that is holding the line is waited for longer.
    while (!status && bezStatusu < 3) {
        if (!termin.isForever()) {
            if (termin.hasExpired())
                break;
            CzasyDoTerminu(termin, zwykly);
        }
        uint8_t bajt = 0;
        const bool odebrano = FRS232->RecByte(bajt, QByteArray());
        if (odebrano)
            ostatni = bajt;
        status = odebrano && (bajt & BityStatusu) == BityStatusu;
        if (!status)
            bezStatusu = odebrano && bajt == XOFF ? 0 : bezStatusu + 1;
    }
    // Bytes that are no status byte confirm nothing, whatever bits they carry.
    FStatusUtracony = !status;
    // Two kinds of failure come out here: 0x60 is a status without the 0x04 bit, a plain refusal
    // with FStatusUtracony false; no status at all leaves FStatusUtracony true and the printer's
    // state unknown. The receipt code treats the two differently.
    BladTrans = !status || (ostatni & BitPoprawnejKomendy) == 0;
}

// Succeeds only when a frame ending in ESC and "\" has arrived whole; a time-out, an expired
// deadline, too much noise or an overlong reply sets BladTrans and may leave part of a reply in
// BufDrFisk.
void TdfPosnet::KomendaZOdpowiedzia(const QByteArray& body, bool zSuma)
{
    // Emptied before sending, so that a failed send leaves no earlier reply to be read as this one's.
    BufDrFisk.clear();
    CzasyDoTerminu(FTermin, DrukFisk::CzasZwykly);
    BladTrans = !FRS232->SendString(TRS232USBPOSNET::BuildFrame(body, zSuma), QByteArray());
    int pominiete = 0;
    while (!BladTrans) {
        if (!FTermin.isForever()) {
            if (FTermin.hasExpired()) {
                BladTrans = true;
                return;
            }
            CzasyDoTerminu(FTermin, DrukFisk::CzasZwykly);
        }
        uint8_t bajt = 0;
        if (!FRS232->RecByte(bajt, QByteArray())) {
            BladTrans = true;
            return;
        }
        // Until the first ESC is stored, other bytes are dropped as leftovers; the 2001st of them
        // ends the wait with an error.
        if (BufDrFisk.isEmpty() && bajt != static_cast<uint8_t>(DrukFisk::ESC)) {
            BladTrans = ++pominiete > MaksPominietychPosnet;
            continue;
        }
        BufDrFisk.append(static_cast<char>(bajt));
        if (BufDrFisk.endsWith(QByteArray(1, DrukFisk::ESC) + '\\'))
            return;
        // Tested after the end bytes, so a reply of exactly 255 bytes that ends properly is still
        // accepted.
        BladTrans = BufDrFisk.size() >= MaksOdpowiedzPosnet;
    }
}

void TdfPosnet::InicjujDrukarke()
{
    DrukarkaZainicjowana = true;
    BladTrans = !OtworzPortDrukarki(B9, PN, HHNo, HSXonXoff, 256, 256);
    // An open port does not show that a printer is there, so the clock is read as a probe. The
    // first argument keeps PobierzDateCzas silent, since the message for a failure is shown below.
    if (!BladTrans)
        PobierzDateCzas(true, 2000);
    if (BladTrans) {
        FRS232->CloseCom();
        BladOk(DrukFisk::BrakPolaczenia(), 100);
    }
    DrukarkaZainicjowana = !BladTrans;
}

void TdfPosnet::PobierzDateCzas(bool WylKom, int32_t aCzekaj)
{
    BladTrans = !FRS232->SetTimeOuts(DrukFisk::CzasZegara, DrukFisk::CzasZegara, "+k");
    // Without a deadline KomendaZOdpowiedzia leaves the port's time-outs alone, so the clock times
    // set just above apply to this exchange.
    if (!BladTrans)
        KomendaZOdpowiedzia("0#c", true);
    if (aCzekaj > 0)
        Czekaj(aCzekaj);
    if (BladTrans) {
        if (!WylKom)
            BladOk(DrukFisk::BrakZegara(), 100);
        return;
    }
    // Skips the five leading bytes of the reply and drops the two end bytes; the rest is year,
    // month, day, hour and minute, separated by semicolons.
    const QList<QByteArray> pola = BufDrFisk.mid(5).chopped(2).split(';');
    // Counts fields from 1; a field the reply does not have is taken as 0.
    const auto pole = [&pola](int numer) {
        return static_cast<uint16_t>(numer <= pola.size() ? DrukFisk::LiczbaZTekstu(pola[numer - 1]) : 0);
    };
    DataCzasDrFisk = TDateTime(DrukFisk::KodujDate(pole(1), pole(2), pole(3)) + DrukFisk::KodujCzas(pole(4), pole(5), 0, 0));
    BladTrans = !FRS232->SetTimeOuts(DrukFisk::CzasZwykly, DrukFisk::CzasZwykly, "+k");
}

void TdfPosnet::CzytajCzasDrFisk(bool WylKom)
{
    InicjujDrukarke();
    if (DrukarkaZainicjowana)
        PobierzDateCzas(WylKom, 0);
}

bool TdfPosnet::WyslijCzasDrFisk(TDateTime aCzas)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return false;
    int rok = 0, miesiac = 0, dzien = 0, godzina = 0, minuta = 0, sekunda = 0, ms = 0;
    aCzas.DecodeDate(rok, miesiac, dzien);
    aCzas.DecodeTime(godzina, minuta, sekunda, ms);
    // The year goes as two digits and the seconds as a fixed 0: 7 May 2024, 9:03 gives
    // "24;5;7;9;3;0$c".
    Wyslij(TRS232USBPOSNET::BuildFrame(LiczbyPosnet({rok % 100, miesiac, dzien, godzina, minuta}) + ";0$c"), true);
    if (!BladTrans)
        return true;
    KomendaZOdpowiedzia("0#s", true);
    // The status request above has overwritten BladTrans, perhaps with success; the failure being
    // reported is that of the clock command.
    BladTrans = true;
    BladOk(QStringLiteral("[LBSETCK]\rUstawienie czasu drukarki fiskalnej nie jest możliwe."), 100);
    return false;
}

void TdfPosnet::DobowyRaportFiskalny()
{
    InicjujDrukarke();
    // Sent without ENQ: BladTrans tells only whether the frame went out, and no message is shown
    // here.
    if (DrukarkaZainicjowana)
        Wyslij(TRS232USBPOSNET::BuildFrame("0#r"), false);
}

void TdfPosnet::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    const QByteArray body = LiczbyPosnet({DrukFisk::RokRaportu(aOd.Year()), aOd.Month(), aOd.Day(), DrukFisk::RokRaportu(aDo.Year()),
                                          aDo.Month(), aDo.Day()})
                            + "#o";
    Wyslij(TRS232USBPOSNET::BuildFrame(body), true);
    if (BladTrans)
        BladOk(QStringLiteral("Wydrukowanie raportu okresowego nie jest możliwe."), 100);
}

void TdfPosnet::OtwarcieSzuflady()
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    Wyslij(TRS232USBPOSNET::BuildFrame("1$d", false), true);
    if (BladTrans)
        BladOk(QStringLiteral("Otwarcie szuflady nie jest możliwe."), 100);
}

void TdfPosnet::StatusDrFisk()
{
    InicjujDrukarke();
    KomendaZOdpowiedzia("0#s", true);
    if (BladTrans) {
        KomendaZOdpowiedzia("0#s", true);
        // The second request may have succeeded, but its reply is not used: the operation still
        // ends as failed.
        BladTrans = true;
        BladOkAnsi("[LBFSTRQ]", 100);
        return;
    }
    const QByteArray tekst = BufDrFisk.mid(5);
    // Beside the rates and their totalizers, four fields end with a slash: the day, the receipt
    // count, the Z totalizer and the cash. So n rates make 2n + 4 slashes, and 18 slashes give 18
    // / 2 - 2 = 7 rates. With too few slashes the result is zero or negative and the loops below
    // do not run.
    const auto stawki = static_cast<int>(std::nearbyint(tekst.count('/') / 2.0 - 2));
    TPolaStatusu pola(tekst);
    // The reads from here on follow the order of the reply and share one position, so none can be
    // moved or left out. LiczbaParagonow walks the same layout and has to change together with
    // this one.
    const QByteArray kodBledu = pola.Pole(';');
    const QByteArray tryb = pola.Pole(';');
    // Three fields that the window does not show still have to be read past.
    for (int i = 0; i < 3; ++i)
        pola.Pole(';');
    const QByteArray zerowania = pola.Pole(';');
    const QByteArray rok = pola.Pole(';');
    const QByteArray miesiac = pola.Pole(';');
    const QByteArray dzien = pola.Pole('/');
    const auto litera = [](int i) { return QString(QChar(u'A' + i)); };
    const auto liczbowe = [&pola](QByteArray& pole) {
        pole = pola.Pole('/');
        StringToFloat(pole);
    };
    QStringList stawkiVat;
    for (int i = 0; i < stawki; ++i) {
        QByteArray pole;
        liczbowe(pole);
        stawkiVat << QStringLiteral("Stawka podatkowa PTU %1 %2").arg(litera(i), QString::fromLatin1(pole));
    }
    const QByteArray paragony = pola.Pole('/');
    QStringList totalizery;
    for (int i = 0; i < stawki; ++i) {
        QByteArray pole;
        liczbowe(pole);
        totalizery << QStringLiteral("Totalizer %1 %2").arg(litera(i), QString::fromLatin1(pole));
    }
    QByteArray totalizerZ;
    liczbowe(totalizerZ);
    QByteArray gotowka;
    liczbowe(gotowka);
    const QByteArray unikatowy = pola.DoKonca();
    const TDateTime dataZapisu = DrukFisk::KodujDate(static_cast<uint16_t>(DrukFisk::LiczbaZTekstu(rok)),
                                                     static_cast<uint16_t>(DrukFisk::LiczbaZTekstu(miesiac)),
                                                     static_cast<uint16_t>(DrukFisk::LiczbaZTekstu(dzien)));
    PokazOknoStatusu(TStronaStatusu::Posnet, [&](IfDrukFiskStatus& okno) {
        okno.UstawTekst(TPoleStatusu::L_KodBleduWykonania, QString::fromLatin1(kodBledu));
        // Any value but "0" is shown as training mode, an empty field included.
        okno.UstawTekst(TPoleStatusu::L_TrybPracy, tryb == "0" ? QStringLiteral("fiskalny") : QStringLiteral("szkoleniowy"));
        okno.UstawTekst(TPoleStatusu::L_LiczbaZerowanRAM, QString::fromLatin1(zerowania));
        okno.UstawTekst(TPoleStatusu::L_DataZapisu, DateToStr(dataZapisu));
        okno.UstawTekst(TPoleStatusu::M_StawkiVAT, stawkiVat.join(u'\n'));
        okno.UstawTekst(TPoleStatusu::L_LiczbaParagonow, QString::fromLatin1(paragony));
        okno.UstawTekst(TPoleStatusu::M_Totalizer, totalizery.join(u'\n'));
        okno.UstawTekst(TPoleStatusu::L_TotalizerZ, QString::fromLatin1(totalizerZ));
        okno.UstawTekst(TPoleStatusu::L_StanGotowki, QString::fromLatin1(gotowka));
        okno.UstawTekst(TPoleStatusu::L_NumerUnikatowy, QString::fromLatin1(unikatowy));
    });
}

void TdfPosnet::WyslijNaglowek(const QByteArray& aNrDok)
{
    // The 2001 header carries no document number; there the number goes out in the end frame. In
    // the other form a CR closes the number, which is why WysylajDoDrukarkiFisk refuses numbers
    // with control characters.
    const QByteArray body = FHom2001 ? QByteArray("0$h") : "0;1$hKOMP. " + aNrDok + '\r';
    Wyslij(TRS232USBPOSNET::BuildFrame(body), true);
}

// Works on the current position, so the caller must set NraktPoz first; `numer` is only the line
// number in the frame and in the error texts.
QByteArray TdfPosnet::RamkaPozycji(TDokFisk& DokFisk, int32_t numer)
{
    const QByteArray nazwa = IndeksDrukarki(DokFisk);
    if (DrukFisk::MaZnakSterujacy(nazwa))
        throw ERangeError(
            QStringLiteral("Pozycja %1: nazwa zawiera znak sterujący, którego drukarka Posnet nie przyjmie.").arg(numer));
    const Tpozycja& poz = DokFisk.pozycje.AktPoz();
    const int32_t miejsca = std::max(KonfFisk.PilGl, 0);
    // The width grows with the decimals: with PilGl 3 the text "1.500" is padded on the left to 9
    // characters. A longer text is not cut.
    QByteArray ilosc = CurrencyToString(poz.ilosc, '.', miejsca).rightJustified(miejsca + 6, ' ');
    if (KonfFisk.DrukowacJM) {
        QByteArray jm;
        // The unit is cut to five characters before digits, commas and points are dropped, so
        // "100szt." becomes "100sz" and then "sz", padded to five below.
        for (const char ch : poz.Jm.left(5))
            if (!(ch >= '0' && ch <= '9') && ch != ',' && ch != '.')
                jm += ch;
        if (DrukFisk::MaZnakSterujacy(jm))
            throw ERangeError(QStringLiteral("Pozycja %1: jednostka miary zawiera znak sterujący, którego drukarka Posnet "
                                             "nie przyjmie.")
                                  .arg(numer));
        ilosc += ' ' + jm.leftJustified(5, ' ');
    }
    return TRS232USBPOSNET::BuildFrame(QByteArray::number(numer) + "$l" + nazwa + '\r' + ilosc + '\r' + poz.ZnakStawki
                                       + '/' + CurrencyToString(poz.CenaBrutto, '.', 2).rightJustified(10, ' ') + '/'
                                       + CurrencyToString(poz.WartoscBrutto, '.', 2) + '/');
}

// "ABC DEFGHIJKLMN" gives "A.DEFGHIJK"; a name without a space is just cut to ten characters, and
// one that begins with a space gets no initial.
QByteArray TdfPosnet::Kasjer(const QByteArray& NazwaOperatora)
{
    const qsizetype spacja = NazwaOperatora.indexOf(' ');
    if (spacja < 0)
        return NazwaOperatora.left(10);
    return (NazwaOperatora.left(std::min<qsizetype>(spacja, 1)) + '.' + NazwaOperatora.mid(spacja + 1)).left(10);
}

QByteArray TdfPosnet::RamkaZakonczenia(const TDokFisk& DokFisk) const
{
    const Currency total = DokFisk.WartoscBrutto;
    if (!FHom2001)
        return TRS232USBPOSNET::BuildFrame("1;0$e01A\r" + CurrencyToString(DokFisk.Gotowka, '.', 2) + '/'
                                           + CurrencyToString(total, '.', 2) + '/');
    // Cash below the total is raised to it so that the change is never negative: for a total of
    // 20.00, cash of 50.00 gives change of 30.00, and cash of 0.00 is sent as 20.00 with change of
    // 0.00.
    const Currency gotowka = DokFisk.Gotowka < total ? total : DokFisk.Gotowka;
    return TRS232USBPOSNET::BuildFrame("0;0;0;0;1;0;0;1;0;0;1;0$y\r" + Kasjer(DokFisk.NazwaOperatora) + '\r'
                                       + DokFisk.CiagDok + '\r' + CurrencyToString(total, '.', 2) + '/'
                                       + CurrencyToString(total, '.', 2) + "/0.00/" + CurrencyToString(gotowka, '.', 2)
                                       + '/' + CurrencyToString(gotowka - total, '.', 2) + '/');
}

// Does nothing when the last command succeeded, so it can be called after each one without a test.
void TdfPosnet::RaportBledu(const char* nazwa)
{
    if (!BladTrans)
        return;
    KomendaZOdpowiedzia("0#s", true);
    BladTrans = true;
    BladOkAnsi(QByteArray(nazwa) + '\r' + Global::convertToAnsiString(NieFiskalnyPosnet), 100);
}

// A false result has two meanings that BladTrans tells apart: set, no reply came; clear, a reply
// came but its counter is not a number.
bool TdfPosnet::LiczbaParagonow(int64_t& liczba)
{
    KomendaZOdpowiedzia("0#s", true);
    if (BladTrans)
        return false;
    const QByteArray tekst = BufDrFisk.mid(5);
    const auto stawki = static_cast<int>(std::nearbyint(tekst.count('/') / 2.0 - 2));
    TPolaStatusu pola(tekst);
    // Passes the eight semicolon fields, from the error code to the month, then the day, then the
    // rates; the next field is the counter.
    for (int i = 0; i < 8; ++i)
        pola.Pole(';');
    pola.Pole('/');
    for (int i = 0; i < stawki; ++i)
        pola.Pole('/');
    bool liczbowa = false;
    liczba = pola.Pole('/').toLongLong(&liczbowa);
    return liczbowa;
}

void TdfPosnet::Anuluj()
{
    Wyslij(TRS232USBPOSNET::BuildFrame("0$e"), true);
    // Shows a message only if the cancel itself failed; BladTrans is set below in either case,
    // because a cancelled receipt is a failed one.
    RaportBledu("[LBTREXIT]");
    BladTrans = true;
}

void TdfPosnet::ZakonczParagon(TDokFisk& DokFisk, bool znanyLicznik, int64_t licznikPrzed)
{
    // The whole end keeps its limit. The status is awaited for nearly all of it, since a long receipt may end late;
    // what is left after a lost status serves the receipt counter, half of it at most, and then the cancel, which a
    // printer answers in a moment.
    const int32_t limit = KonfFisk.LimitCzasuZakonczenia;
    const QDeadlineTimer koniec(limit);
    FTermin = koniec;
    // Runs on every way out. If the deadline stayed in FTermin, later commands would soon find it
    // expired and fail without waiting for the printer.
    const auto poKoncu = qScopeGuard([this] {
        FTermin = QDeadlineTimer(QDeadlineTimer::Forever);
        FRS232->SetTimeOuts(DrukFisk::CzasZwykly, DrukFisk::CzasZwykly, QByteArray());
    });
    // Keeps back 1500 ms, or half of a short limit: a limit of 20000 ms leaves 18500 for the
    // status, one of 2000 leaves 1000.
    Wyslij(RamkaZakonczenia(DokFisk), true, limit - std::min(limit / 2, CzasPoKoncu));
    if (!BladTrans) {
        DokFisk.DokFiskalny = 1;
        return;
    }
    if (FStatusUtracony) {
        // The printer may have printed the receipt: its counter tells.
        int64_t licznikPo = 0;
        // The counter may use half of what is left, so with 1500 ms remaining it gets 750 and the
        // cancel still has time.
        FTermin = QDeadlineTimer(std::max<qint64>(koniec.remainingTime(), 0) / 2);
        // Only two readings are believed: with 41 before, 42 means the receipt was printed and 41
        // that it was not. Any other number, or no number before or after, leaves the outcome
        // unknown.
        const bool znany = znanyLicznik && LiczbaParagonow(licznikPo)
                           && (licznikPo == licznikPrzed || licznikPo == licznikPrzed + 1);
        FTermin = koniec;
        if (znany && licznikPo == licznikPrzed + 1) {
            BladTrans = false;
            DokFisk.DokFiskalny = 1;
            return;
        }
        // Reading the counter may have cleared BladTrans, and RaportBledu below would then stay
        // silent. An unchanged counter falls through to the same report and cancel as a plain
        // refusal.
        BladTrans = true;
        if (!znany) {
            // A receipt still open must not stop the next one; whether the cancel is taken tells nothing sure.
            Wyslij(TRS232USBPOSNET::BuildFrame("0$e"), true);
            BladTrans = true;
            WynikNieznany(DokFisk);
            return;
        }
    }
    RaportBledu("[LBTREXIT]");
    Anuluj();
    DokFisk.DokFiskalny = 2;
}

void TdfPosnet::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    // Every line is made before anything goes out, so that a line the printer cannot take leaves no receipt open.
    QList<QByteArray> linie;
    try {
        if (DrukFisk::MaZnakSterujacy(DokFisk.CiagDok))
            throw ERangeError(QStringLiteral("Numer dokumentu zawiera znak sterujący, którego drukarka Posnet nie przyjmie."));
        if (FHom2001 && DrukFisk::MaZnakSterujacy(Kasjer(DokFisk.NazwaOperatora)))
            throw ERangeError(QStringLiteral("Nazwa kasjera zawiera znak sterujący, którego drukarka Posnet nie przyjmie."));
        for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
            // RamkaPozycji reads the current position, so it has to be moved before each line is
            // built.
            DokFisk.pozycje.NraktPoz = i;
            linie << RamkaPozycji(DokFisk, i + 1);
        }
    } catch (const ERangeError& e) {
        OdmowaWysylki(DokFisk, e.Message());
        return;
    }
    if (!GotowaDoDokumentu(DokFisk))
        return;
    Global::TKlepsydraScope klepsydra;
    int64_t licznikPrzed = 0;
    const bool znanyLicznik = LiczbaParagonow(licznikPrzed);
    // A printer that does not answer is refused before anything is opened. One that answers
    // without a readable counter still prints, but a lost status at the end then leaves the result
    // unknown.
    if (!znanyLicznik && BladTrans) {
        OdmowaWysylki(DokFisk, DrukFisk::BrakLicznika());
        return;
    }
    WyslijNaglowek(DokFisk.CiagDok);
    if (BladTrans) {
        const bool utracony = FStatusUtracony;
        RaportBledu("[LBTRSHDR]");
        // A header refused with a proper status has opened nothing, so there is nothing to cancel
        // and DokFiskalny is left as it was.
        if (!utracony)
            return;
        // The printer may have opened the receipt: it is cancelled, so that the next one can start.
        Anuluj();
        DokFisk.DokFiskalny = 2;
        return;
    }
    bool blad = false;
    // Stops at the first line that fails, as the receipt is cancelled whole.
    for (int32_t i = 0; !blad && i < linie.size(); ++i) {
        DokFisk.pozycje.NraktPoz = i;
        Wyslij(linie[i], true);
        blad = BladTrans;
        RaportBledu("[LBTRSLN]");
    }
    if (blad) {
        Anuluj();
        DokFisk.DokFiskalny = 2;
    } else {
        ZakonczParagon(DokFisk, znanyLicznik, licznikPrzed);
    }
    // Reached after a cancelled receipt as well. OtwarcieSzuflady opens the port anew and sets
    // BladTrans again, so from here on BladTrans speaks of the drawer, not of the receipt.
    if (KonfFisk.WysuwSzuflada)
        OtwarcieSzuflady();
}

// Sends nothing and leaves DokFisk and BladTrans untouched, so a caller gets no sign of success or
// failure from it.
void TdfPosnet::WysylajFvDoDrukarkiFisk(TDokFisk&)
{
}
