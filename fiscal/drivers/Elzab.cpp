/*
 * Turns a document into the escape commands of an Elzab fiscal printer and reads back its answers,
 * over a serial port in TdfElzab or a library in TdfElzabDLL. Both drivers share the receipt,
 * report, clock and status logic of TdfElzabWspolny and supply their own Komenda, for commands,
 * and Zapytanie, for questions whose answer lands in BufDrFisk. The two leave their result in
 * BladTrans, FOdpowiedzUtracona and FNakZapytania, which the next call may overwrite, so a flag
 * needed later must be copied first. A receipt goes out as check, printer start, counter question,
 * header, lines, closing commands and confirmation. The counter read before the header later tells
 * whether a receipt with a lost answer was printed.
 */
#include "fiscal/drivers/Elzab.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

namespace {

using namespace DrukFisk;

// The serial Zapytanie gives up once it has skipped more bytes than this without meeting ACK or
// NAK, so a line that keeps delivering other bytes cannot hold it forever.
constexpr int MaksPominietych = 1000;
const QString NieFiskalny = QStringLiteral("Dokument nie jest przyjęty jako fiskalny.");

// One bit of a status answer with its message; nieFiskalny adds the sentence that the document is
// not accepted as fiscal.
struct TBitStatusu {
    uint8_t bajt;
    uint8_t bit;
    const char16_t* tekst;
    bool nieFiskalny;
};

// Bits of the answer to 'T'. Bit 0x80 is left out because SprawdzStatus tests it in both answers
// together and shows its message once.
constexpr TBitStatusu BityPierwszego[] = {
    {1, 0x01, u"Brak wolnego miejsca w bazie kontrolnej.", true},
    {1, 0x02, u"W pamięci jest dokument do wydrukowania.", true},
    {1, 0x04, u"W pamięci fiskalnej wolnych mniej niż 30 zapisów.", false},
    {1, 0x08, u"Wykonaj raport dobowy za poprzedni dzień", true},
    {1, 0x10, u"Błąd w pamięci CMOS. CMOS był kasowany.", false},
    {1, 0x20, u"Zablokowanie nazwy towaru w paragonie.\rZmiana stawki na mniejszą i powrót na większą.", true},
    {1, 0x40, u"Brak wyświetlacza klienta.", true},
};

// Bits of the answer to 'U'; a set bit without an entry here, such as 0x01, shows nothing.
constexpr TBitStatusu BityDrugiego[] = {
    {2, 0x02, u"Brak papieru.", true},
    {2, 0x04, u"Awaria drukarki!", true},
    {2, 0x08, u"Za niskie napięcie akumulatora.\rPowiadom serwis!", false},
    {2, 0x10, u"Nastąpiło unieważnienie paragonu.", true},
    {2, 0x40, u"Wydruk zatrzymany z powodu braku papieru.", true},
};

void PokazBit(const QString& tekst, bool nieFiskalny)
{
    BladOkAnsi(Global::convertToAnsiString(nieFiskalny ? tekst + u'\r' + NieFiskalny : tekst), 100);
}

// Letters, digits, comma and full stop of plain ASCII count; spaces and bytes above 0x7F, such as
// Polish letters in Windows-1250, do not.
bool ZnakLiczony(char ch)
{
    return ch == ',' || ch == '.' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The last two digits of the year, the month and the day, one byte per digit.
QByteArray CyfryDaty(TDateTime data)
{
    // The digits go out as values 0 to 9, not as characters: 5 March 2024 gives the bytes 2, 4, 0,
    // 3, 0, 5.
    const int czesci[] = {data.Year() % 100, data.Month(), data.Day()};
    QByteArray cyfry;
    for (const int czesc : czesci) {
        cyfry.append(static_cast<char>(czesc / 10));
        cyfry.append(static_cast<char>(czesc % 10));
    }
    return cyfry;
}

// A number of 0 to 4294967295 as 4 bytes, lowest first; ERangeError naming what does not fit.
QByteArray CzteryBajty(int64_t liczba, const QString& co, const QByteArray& tekst)
{
    if (liczba < 0 || liczba > 0xFFFFFFFFLL)
        throw ERangeError(QStringLiteral("%1 %2 nie mieści się w polu drukarki Elzab.").arg(co, QString::fromLatin1(tekst)));
    QByteArray bajty(4, '\0');
    // Shifting by 8 bits a step puts the lowest byte first: 1234 is 0x04D2 and becomes D2 04 00
    // 00.
    for (int i = 0; i < 4; ++i)
        bajty[i] = static_cast<char>((liczba >> (8 * i)) & 0xFF);
    return bajty;
}

// Raw() counts ten-thousandths, so dividing by 100 leaves hundredths: 12.34 is raw 123400 and is
// sent as 1234. Negative or too large amounts raise ERangeError from CzteryBajty, with the amount
// in the message.
QByteArray Kwota(Currency kwota, const QString& co)
{
    return CzteryBajty(kwota.Raw() / 100, co, TdrukFisk::CurrencyToString(kwota, ',', 2));
}

} // namespace

// The letter standard passed by the caller is ignored; standard 2 is used for each text.
QByteArray TdfElzabWspolny::ZamienStandardLiter(const QByteArray& we, uint8_t)
{
    return TdrukFisk::ZamienStandardLiter(we, 2);
}

// Brings the name to at least ten counted characters by adding dots, then pads it with spaces to
// the configured widths. "Ser" has three, so seven dots follow. Trimming first keeps the dots next
// to the text instead of after its padding. A longer name is not cut here; LiniaParagonu does
// that.
QByteArray TdfElzabWspolny::IndeksDrukarki(TDokFisk& DokFisk)
{
    QByteArray tekst = TdrukFisk::IndeksDrukarki(DokFisk);
    const auto liczone = std::count_if(tekst.cbegin(), tekst.cend(), ZnakLiczony);
    if (liczone < 10)
        tekst = tekst.trimmed() + QByteArray(10 - liczone, '.');
    return tekst.leftJustified(KonfFisk.ilZnIndeks + KonfFisk.ilZnIdentyf + KonfFisk.ilZnNazwa, ' ');
}

// With SprawdzBlad false only the sending itself is judged, and FOdpowiedzUtracona keeps its
// earlier value.
void TdfElzabWspolny::send_string(const QByteArray& s, bool SprawdzBlad)
{
    BladTrans = !WyslijBajty(s);
    if (SprawdzBlad)
        SprBlad();
}

// Reads the one-byte answer and separates two kinds of failure. NAK is a definite refusal:
// BladTrans is set but the answer is not lost. Silence or another byte also sets
// FOdpowiedzUtracona, since the printer may have carried out the command.
void TdfElzabWspolny::SprBlad()
{
    // A send that failed may have gone out in part.
    FOdpowiedzUtracona = true;
    if (BladTrans)
        return;
    uint8_t odpowiedz = 0;
    const bool odebrano = OdbierzBajt(odpowiedz);
    FOdpowiedzUtracona = !odebrano || (odpowiedz != ACK && odpowiedz != NAK);
    BladTrans = !odebrano || odpowiedz != ACK;
}

QByteArray TdfElzabWspolny::real_to_4byte(Currency liczba)
{
    return Kwota(liczba, QStringLiteral("Kwota"));
}

void TdfElzabWspolny::header(Currency kwota)
{
    Komenda(' ', real_to_4byte(kwota), true);
}

// Builds the 49 bytes of a receipt line: fixed-width name and unit, quantity, price and value as
// 4-byte numbers, with ESC and the rate letter before the value. It sends nothing, so
// NiewysylalnyParagon can also use it as a trial; a number that does not fit raises ERangeError.
QByteArray TdfElzabWspolny::LiniaParagonu(const QByteArray& nazwa, Currency ilosc, const QByteArray& Jedn, char ptu,
                                         Currency Cena, Currency Wartosc) const
{
    const int32_t d = KonfFisk.PilGl < 0 ? 0 : KonfFisk.PilGl;
    int64_t mnoznik = 1;
    if (d >= 1 && d <= 4)
        for (int32_t i = 0; i < d; ++i)
            mnoznik *= 10;
    // The quantity becomes a whole number with d decimals, and further ones are cut: 1.2345 with d
    // = 3 gives 12345 * 1000 / 10000 = 1234. The byte d sent after it tells the printer where the
    // decimals begin.
    const int64_t ilo = ilosc.Raw() * mnoznik / Currency::Scale;
    QByteArray linia(1, ' ');
    linia += DrukFisk::DopelnijObetnij(nazwa, 28);
    linia += '0';
    linia += CzteryBajty(ilo, QStringLiteral("ilość"), CurrencyToString(ilosc, ',', 4));
    linia += static_cast<char>(d);
    linia += DrukFisk::DopelnijObetnij(Jedn, 4);
    linia += Kwota(Cena, QStringLiteral("cena"));
    linia += ESC;
    linia += ptu;
    linia += Kwota(Wartosc, QStringLiteral("wartość"));
    return linia;
}

// No answer is awaited for a line, so the serial driver notices only a failed send here.
void TdfElzabWspolny::drukuj(int32_t, const QByteArray& nazwa, Currency ilosc, const QByteArray& Jedn, char ptu,
                            Currency Cena, Currency Wartosc)
{
    Komenda(0x06, LiniaParagonu(nazwa, ilosc, Jedn, ptu, Cena, Wartosc), false);
}

void TdfElzabWspolny::AnulujDok()
{
    Komenda('#', QByteArray(), true);
}

void TdfElzabWspolny::zatwierdzDok()
{
    Komenda('$', QByteArray(), true);
}

// The answer is two bytes, lower first: 0x34, 0x12 means 0x1234, or 4660. A failed question is
// shown and gives 0.
uint16_t TdfElzabWspolny::Nr_paragonu()
{
    Zapytanie('f', 2);
    if (BladTrans) {
        BladOk(QStringLiteral("Nie można odczytać numeru paragonu."), 100);
        return 0;
    }
    return static_cast<uint16_t>(static_cast<uint8_t>(BufDrFisk[0]) | (static_cast<uint8_t>(BufDrFisk[1]) << 8));
}

void TdfElzabWspolny::PobierzDateCzas(bool WylKom, int32_t)
{
    CzasyOczekiwania(CzasZegara);
    Zapytanie('5', 10);
    if (BladTrans) {
        if (!WylKom)
            BladOk(BrakZegara(), 100);
        return;
    }
    // The answer holds one digit per byte, and para(i) joins two of them: 2 and 4 give 24, which
    // KodujDate takes as 2024. The pairs are year, month, day, hour and minute; seconds are set to
    // zero.
    const auto para = [this](int i) {
        return static_cast<uint16_t>(static_cast<uint8_t>(BufDrFisk[2 * i]) * 10 + static_cast<uint8_t>(BufDrFisk[2 * i + 1]));
    };
    DataCzasDrFisk = TDateTime(DrukFisk::KodujDate(para(0), para(1), para(2)) + DrukFisk::KodujCzas(para(3), para(4), 0, 0));
    CzasyOczekiwania(CzasZwykly);
}

void TdfElzabWspolny::CzytajCzasDrFisk(bool WylKom)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    PobierzDateCzas(WylKom, 0);
    SprawdzStatus(true);
}

// The printer takes a shift, not a time: the argument is unused and the shift comes from OIleCzas.
// With OIleCzas at -15 the data is 0x00, 1, 5; with 15 it is 0x01, 1, 5. Nothing is sent unless
// the user agrees twice.
void TdfElzabWspolny::UstawCzasDrFisk(TDateTime)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    // The direction must be taken before std::abs drops the sign.
    const char kierunek = OIleCzas < 0 ? 0x00 : 0x01;
    OIleCzas = std::abs(OIleCzas);
    if (PytanieDomTak(QStringLiteral("Uwaga!\rCzas można zmieniać tylko raz na dobę.\rCzy kontynuować?"), 100)
        && PytanieDomTak(QStringLiteral("Potwerdź jeszcze raz."), 100)) {
        QByteArray dane(1, kierunek);
        dane.append(static_cast<char>(OIleCzas / 10));
        dane.append(static_cast<char>(OIleCzas % 10));
        Komenda('6', dane, true);
    }
    SprawdzStatus(true);
}

void TdfElzabWspolny::DobowyRaportFiskalny()
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    Komenda('%', QByteArray(), true);
    SprawdzStatus(true);
}

void TdfElzabWspolny::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    // "Tak" picks the total report ')', "Nie" the detailed one '('. Both carry twelve digit bytes,
    // the first day and then the last.
    const char kod = PytanieDomTak(QStringLiteral("Analityczny (Nie), Łączny (Tak)."), 100) ? ')' : '(';
    Komenda(static_cast<uint8_t>(kod), CyfryDaty(aOd) + CyfryDaty(aDo), true);
    // StatusPoRaporcieZawsze lets a driver ask for the status even after a report that went well;
    // otherwise it is asked only after an error.
    SprawdzStatus(!StatusPoRaporcieZawsze());
}

void TdfElzabWspolny::OtwarcieSzuflady()
{
    Komenda('W', QByteArray(), true);
}

// Asks for the receipt number, the rates and the unique number, and opens the window only when all
// three were answered.
void TdfElzabWspolny::StatusDrFisk()
{
    InicjujDrukarke();
    const QString bladStatusu = QStringLiteral("Nie można odczytać statusu drukarki fiskalnej.");
    Zapytanie('f', 2);
    if (BladTrans) {
        BladOk(bladStatusu, 100);
        return;
    }
    const uint16_t nrParagonu =
        static_cast<uint16_t>(static_cast<uint8_t>(BufDrFisk[0]) | (static_cast<uint8_t>(BufDrFisk[1]) << 8));
    Zapytanie('p', 4);
    if (BladTrans) {
        BladOk(bladStatusu, 100);
        return;
    }
    // Copied out at once, because the next Zapytanie replaces BufDrFisk.
    const QByteArray stawki = BufDrFisk.left(4);
    Zapytanie('q', 11);
    if (BladTrans) {
        BladOk(bladStatusu, 100);
        return;
    }
    const QByteArray unikatowy = BufDrFisk.left(11);
    PokazOknoStatusu(TStronaStatusu::Elzab, [&](IfDrukFiskStatus& okno) {
        okno.UstawTekst(TPoleStatusu::L_NrParagonu, QString::number(nrParagonu));
        const TPoleStatusu ptu[] = {TPoleStatusu::L_PTUA, TPoleStatusu::L_PTUB, TPoleStatusu::L_PTUC,
                                    TPoleStatusu::L_PTUD};
        for (int i = 0; i < 4; ++i)
            okno.UstawTekst(ptu[i], QString::number(static_cast<uint8_t>(stawki[i])));
        okno.UstawTekst(TPoleStatusu::L_NrUnikatowyElzab, Global::convertToString(unikatowy));
    });
}

// Asks for both status bytes and shows a message for each known bit that is set. Its own questions
// overwrite BladTrans, so the caller's value is saved and put back on each way out. An answer that
// does not come leaves its byte at 0 and shows nothing.
void TdfElzabWspolny::SprawdzStatus(bool tylkoPoBledzie)
{
    if (tylkoPoBledzie && !BladTrans)
        return;
    const bool przed = BladTrans;
    uint8_t bajt1 = 0;
    uint8_t bajt2 = 0;
    Zapytanie('T', 1);
    if (!BladTrans) {
        bajt1 = static_cast<uint8_t>(BufDrFisk[0]);
        Zapytanie('U', 1);
        if (!BladTrans)
            bajt2 = static_cast<uint8_t>(BufDrFisk[0]);
    }
    for (const TBitStatusu& bit : BityPierwszego) {
        if (!(bajt1 & bit.bit))
            continue;
        PokazBit(QString::fromUtf16(bit.tekst), bit.nieFiskalny);
        // A document waiting in the printer's memory is more than reported: the printer is started
        // again and sent '*'. If the start fails, the remaining bits are not shown.
        if (bit.bit == 0x02) {
            InicjujDrukarke();
            if (!DrukarkaZainicjowana) {
                BladTrans = przed;
                return;
            }
            Komenda('*', QByteArray(), true);
        }
    }
    if ((bajt1 | bajt2) & 0x80)
        PokazBit(QStringLiteral("Brak komunikacji z kontrolerem drukarki."), true);
    for (const TBitStatusu& bit : BityDrugiego)
        if (bajt2 & bit.bit)
            PokazBit(QString::fromUtf16(bit.tekst), bit.nieFiskalny);
    BladTrans = przed;
}

// Returns the reason why the receipt cannot be sent, or an empty text. Each line is built exactly
// as it will be sent and then dropped, so a range error appears before the header is out. This
// moves NraktPoz, which the sending loop sets again.
QString TdfElzabWspolny::NiewysylalnyParagon(TDokFisk& DokFisk)
{
    const int32_t ile = DokFisk.pozycje.Count();
    if (ile < 1 || ile > 256)
        return QStringLiteral("Paragon musi mieć od 1 do 256 pozycji, ma %1.").arg(ile);
    // The number ends at its line feed, and an ESC would begin a command.
    if (DrukFisk::MaZnakSterujacy(DokFisk.CiagDok))
        return QStringLiteral("Numer dokumentu zawiera znak sterujący, którego drukarka Elzab nie przyjmie.");
    try {
        Kwota(DokFisk.WartoscBrutto, QStringLiteral("Wartość paragonu"));
    } catch (const ERangeError& e) {
        return e.Message();
    }
    for (int32_t i = 0; i < ile; ++i) {
        DokFisk.pozycje.NraktPoz = i;
        const QByteArray nazwa = IndeksDrukarki(DokFisk);
        const Tpozycja& poz = DokFisk.pozycje.AktPoz();
        try {
            LiniaParagonu(nazwa, poz.ilosc, poz.Jm, poz.ZnakStawki, poz.CenaBrutto, poz.WartoscBrutto);
        } catch (const ERangeError& e) {
            return QStringLiteral("Pozycja %1: %2").arg(i + 1).arg(e.Message());
        }
    }
    return QString();
}

// True only for a number really answered. FNakZapytania is checked too, because the serial
// Zapytanie does not set BladTrans for a NAK by itself.
bool TdfElzabWspolny::LicznikParagonow(uint16_t& nr)
{
    Zapytanie('f', 2);
    if (BladTrans || FNakZapytania)
        return false;
    nr = static_cast<uint16_t>(static_cast<uint8_t>(BufDrFisk[0]) | (static_cast<uint8_t>(BufDrFisk[1]) << 8));
    return true;
}

// Sets DokFiskalny from the answer to the confirmation. ACK gives 1 and NAK gives 2. For a lost
// answer the counter is asked again: with 41 before, 42 now means printed, 41 means not printed,
// and another number, or no number before or after, means unknown.
void TdfElzabWspolny::ZatwierdzParagon(TDokFisk& DokFisk, bool znanyLicznik, uint16_t nrPrzed)
{
    zatwierdzDok();
    if (!BladTrans) {
        DokFisk.DokFiskalny = 1;
        return;
    }
    if (FOdpowiedzUtracona) {
        // The printer may have printed the receipt: its receipt number tells.
        const auto nastepny = static_cast<uint16_t>(nrPrzed + 1);
        uint16_t nrPo = 0;
        const bool znany = znanyLicznik && LicznikParagonow(nrPo) && (nrPo == nrPrzed || nrPo == nastepny);
        if (znany && nrPo == nastepny) {
            BladTrans = false;
            DokFisk.DokFiskalny = 1;
            return;
        }
        // Reading the counter may have cleared the error, and SprawdzStatus(true) below would then
        // return without asking.
        BladTrans = true;
        if (!znany) {
            // A receipt still open must not stop the next one; whether the cancel is taken tells nothing sure.
            AnulujDok();
            BladTrans = true;
            WynikNieznany(DokFisk);
            return;
        }
    }
    SprawdzStatus(true);
    DokFisk.DokFiskalny = 2;
    AnulujDok();
}

void TdfElzabWspolny::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    // Checked before anything goes out, so that a value the printer cannot take leaves no receipt open.
    const QString niewysylalny = NiewysylalnyParagon(DokFisk);
    if (!niewysylalny.isEmpty()) {
        OdmowaWysylki(DokFisk, niewysylalny);
        return;
    }
    BladTrans = false;
    if (!GotowaDoDokumentu(DokFisk))
        return;
    uint16_t nrPrzed = 0;
    const bool znanyLicznik = LicznikParagonow(nrPrzed);
    // Only silence stops the receipt here. After a NAK the printer has answered and nothing is
    // pending, so the receipt goes on with an unknown counter, and a lost confirmation then ends
    // in WynikNieznany.
    if (!znanyLicznik && BladTrans && !FNakZapytania) {
        OdmowaWysylki(DokFisk, BrakLicznika());
        return;
    }
    BladTrans = false;
    header(DokFisk.WartoscBrutto);
    if (BladTrans) {
        // Saved before SprawdzStatus, which may send commands and change the flag.
        const bool utracona = FOdpowiedzUtracona;
        SprawdzStatus(true);
        // The printer may have opened the receipt: it is cancelled, so that the next one can start.
        if (utracona)
            AnulujDok();
        // The status check and the cancel may have changed BladTrans; the caller must still see
        // the failed header.
        BladTrans = true;
        BladOk(QStringLiteral("Drukarka fiskalna nie przyjęła nagłówka paragonu.\r") + NieFiskalny, 100);
        DokFisk.DokFiskalny = 2;
        return;
    }
    const int32_t ile = DokFisk.pozycje.Count();
    bool bladLinii = false;
    for (int32_t i = 0; i < ile && !bladLinii; ++i) {
        // IndeksDrukarki and AktPoz work on the position NraktPoz points to, so it is set before
        // both.
        DokFisk.pozycje.NraktPoz = i;
        const QByteArray nazwa = IndeksDrukarki(DokFisk);
        const Tpozycja& poz = DokFisk.pozycje.AktPoz();
        drukuj(i + 1, nazwa, poz.ilosc, poz.Jm, poz.ZnakStawki, poz.CenaBrutto, poz.WartoscBrutto);
        if (BladTrans) {
            SprawdzStatus(true);
            bladLinii = true;
        }
    }
    // A line that failed to go out leaves an open receipt; it is cancelled and the document marked
    // as not printed.
    if (bladLinii) {
        AnulujDok();
        if (BladTrans)
            SprawdzStatus(true);
        DokFisk.DokFiskalny = 2;
        return;
    }
    zatwierdzPOZYCJE(Currency(), Currency(), Currency(), DokFisk.CiagDok);
    BladTrans = false;
    ZatwierdzParagon(DokFisk, znanyLicznik, nrPrzed);
    if (KonfFisk.WysuwSzuflada)
        OtwarcieSzuflady();
}

void TdfElzabWspolny::WysylajFvDoDrukarkiFisk(TDokFisk&)
{
}

// The serial driver.

TdfElzab::TdfElzab()
{
    FTyp = drfElzab;
}

bool TdfElzab::WyslijBajty(const QByteArray& bajty)
{
    return FRS232->SendString(bajty, QByteArray());
}

bool TdfElzab::OdbierzBajt(uint8_t& bajt)
{
    return FRS232->RecByte(bajt, QByteArray());
}

void TdfElzab::CzasyOczekiwania(int32_t czas)
{
    FRS232->SetTimeOuts(czas, czas, "+k");
}

// Sends ESC, the code and the data as one string.
void TdfElzab::Komenda(uint8_t kod, const QByteArray& dane, bool czekajNaAck)
{
    send_string(ESC + QByteArray(1, static_cast<char>(kod)) + dane, czekajNaAck);
}

// Skips bytes until ACK or NAK, which drops leftovers of earlier answers, then reads n bytes into
// BufDrFisk. The buffer is first made 256 zero bytes, so callers may index it even after a short
// answer. After a NAK the n bytes are still awaited; if they do not come, BladTrans is set as
// well, and FNakZapytania tells this from silence.
void TdfElzab::Zapytanie(uint8_t kod, int n)
{
    BufDrFisk = QByteArray(256, '\0');
    FNakZapytania = false;
    send_string(QByteArray(1, ESC) + static_cast<char>(kod), false);
    if (BladTrans)
        return;
    uint8_t bajt = 0;
    int pominiete = 0;
    for (;;) {
        if (!OdbierzBajt(bajt)) {
            BladTrans = true;
            return;
        }
        if (bajt == ACK || bajt == NAK) {
            FNakZapytania = bajt == NAK;
            break;
        }
        if (++pominiete > MaksPominietych) {
            BladTrans = true;
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!OdbierzBajt(bajt)) {
            BladTrans = true;
            return;
        }
        BufDrFisk[i] = static_cast<char>(bajt);
    }
}

// Opens the port, reads the clock and sends 'u', each step only if the one before succeeded. A
// failure closes the port again and shows the missing connection.
void TdfElzab::InicjujDrukarke()
{
    DrukarkaZainicjowana = true;
    BladTrans = !OtworzPortDrukarki(B9, PE, HHRtsCts, HSNo, 5000, 5000);
    if (!BladTrans)
        PobierzDateCzas(false, 0);
    if (!BladTrans)
        Komenda('u', QByteArray(), true);
    if (BladTrans)
        FRS232->CloseCom();
    DrukarkaZainicjowana = !BladTrans;
    if (BladTrans)
        BladOk(BrakPolaczenia(), 100);
}

// The three amounts are unused. The line feed ends the document number, which is why
// NiewysylalnyParagon refuses control characters in it.
void TdfElzab::zatwierdzPOZYCJE(Currency, Currency, Currency, const QByteArray& NrDok)
{
    Komenda(0x07, QByteArray(), false);
    Komenda(0x09, '6' + ZamienStandardLiter(NrDok, 2) + '\n', false);
}

// The library driver.

TdfElzabDLL::TdfElzabDLL(const QString& folderBiblioteki)
    : FRS232ELZAB(std::make_unique<TRS232ELZAB>(folderBiblioteki))
{
    FTyp = drfElzabDLL;
}

TdfElzabDLL::~TdfElzabDLL() = default;

bool TdfElzabDLL::WyslijBajty(const QByteArray& bajty)
{
    return FRS232ELZAB->SendString(bajty, QByteArray());
}

bool TdfElzabDLL::OdbierzBajt(uint8_t& bajt)
{
    return FRS232ELZAB->RecByte(bajt, QByteArray());
}

// The library sends and waits in one call, so OdrzuconaNak is asked afterwards to tell a refusal
// from a lost answer. The length is passed as one byte.
void TdfElzabDLL::Komenda(uint8_t kod, const QByteArray& dane, bool czekajNaAck)
{
    BufBajtowDoPOsl.fill(0);
    std::copy(dane.cbegin(), dane.cend(), BufBajtowDoPOsl.begin());
    BladTrans = !FRS232ELZAB->RSSSequence(kod, czekajNaAck ? 1 : 0, static_cast<uint8_t>(dane.size()),
                                          BufBajtowOdebr, BufBajtowDoPOsl);
    FOdpowiedzUtracona = BladTrans && !FRS232ELZAB->OdrzuconaNak();
}

// Unlike in the serial driver, a NAK here counts as a failure, so BladTrans and FNakZapytania are
// set together.
void TdfElzabDLL::Zapytanie(uint8_t kod, int n)
{
    BufBajtowDoPOsl.fill(0);
    BufBajtowOdebr.fill(0);
    BladTrans = !FRS232ELZAB->RSSSequence(kod, static_cast<uint8_t>(n + 1), 1, BufBajtowOdebr, BufBajtowDoPOsl);
    FNakZapytania = BladTrans && FRS232ELZAB->OdrzuconaNak();
    BufDrFisk = QByteArray(256, '\0');
    std::copy_n(BufBajtowOdebr.cbegin(), 255, BufDrFisk.begin());
}

void TdfElzabDLL::InicjujDrukarke()
{
    bool ok = FRS232ELZAB->OpenCom(KonfFisk.NrPortuDrukarki, "+k");
    if (ok) {
        // The clock is read quietly, so a failed start gives one message, the one at the end.
        PobierzDateCzas(true, 0);
        ok = !BladTrans;
    }
    if (ok) {
        Komenda('u', QByteArray(), true);
        ok = !BladTrans;
    }
    BladTrans = !ok;
    DrukarkaZainicjowana = ok;
    if (!ok) {
        FRS232ELZAB->CloseCom();
        BladOk(BrakPolaczenia(), 100);
    }
}

// The number goes out without the letter conversion the serial driver makes, and only if the first
// command succeeded.
void TdfElzabDLL::zatwierdzPOZYCJE(Currency, Currency, Currency, const QByteArray& NrDok)
{
    Komenda(0x07, QByteArray(), false);
    if (BladTrans)
        return;
    Komenda(0x09, '6' + NrDok + '\n', false);
}
