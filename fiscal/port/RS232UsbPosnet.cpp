/*
 * Turns fiscal printer commands into framed byte strings, sends them over the serial port and
 * decodes the answers. A command method only formats its body; Polecenie wraps it with BuildFrame,
 * and Wymiana sends it and collects the reply through SendFrame and ReadReply. The outcome travels
 * in FError, while the raw answer stays in FRamkaDanych and FRamkaStatusu. Queries then call
 * ParseReply, which fills FParametry, and only after that may the Pole methods pick fields by
 * index. OpenCom has to come before any command, since it sets up the line and sends the first
 * frame itself.
 */
#include "fiscal/port/RS232UsbPosnet.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"

#include <QDeadlineTimer>

namespace {

constexpr char ZnakESC = 0x1B;
constexpr char CR = 0x0D;
// Must not exceed the size of FParametry, which ParseReply fills under this limit.
constexpr int MaksPol = 100;
// Far above the longest answer: 100 fields with their separators and the frame's marks.
constexpr qsizetype MaksRamki = 4096;
constexpr int32_t KodBrakuOdpowiedzi = -20;
constexpr int32_t KodPonownejRamki = -22;
constexpr int32_t KodBleduWykonania = -25;
constexpr int32_t KodBrakuRamki = -29;
constexpr int32_t KodNieOtwartoPortu = -4;
constexpr int32_t OdpowiedzPonow = 7;
constexpr int32_t OdpowiedzPrzerwij = 2;

QByteArray Liczba(int64_t value)
{
    return QByteArray::number(static_cast<qlonglong>(value));
}

QByteArray Tekst(const char* text)
{
    return text != nullptr ? QByteArray(text) : QByteArray();
}

// The text of an amount as the caller formatted it; the default when it is left out.
QByteArray Kwota(const TEXTERNAL_NUMERIC& kwota, const QByteArray& domyslna = QByteArray())
{
    // Only a null pointer brings in the default; an empty text is sent as an empty field.
    return kwota.ParamValuePtr != nullptr ? QByteArray(kwota.ParamValuePtr) : domyslna;
}

QByteArray Stawka(char vat)
{
    // A zero character gives an empty field, so no NUL byte gets into the frame.
    return vat != '\0' ? QByteArray(1, vat) : QByteArray();
}

// The numbers of a command joined by ";".
QByteArray Liczby(std::initializer_list<int64_t> liczby)
{
    QByteArray wynik;
    for (const int64_t l : liczby) {
        // An empty result marks the first number, which works because Liczba never returns an
        // empty text. {1, 0, 3} gives "1;0;3".
        if (!wynik.isEmpty())
            wynik += ';';
        wynik += Liczba(l);
    }
    return wynik;
}

// The characters that end a field in an answer; ParseReply treats all three alike.
bool Separator(char ch)
{
    return ch == ';' || ch == '/' || ch == CR;
}

} // namespace

// The built-in question is only the starting value: FCoDalej is public and may be replaced before
// a command is sent. No port is opened here.
TRS232USBPOSNET::TRS232USBPOSNET() : FCoDalej(&TRS232USBPOSNET::ZapytanieWbudowane), FCom(std::make_unique<TEXRS232>())
{
}

TRS232USBPOSNET::~TRS232USBPOSNET() = default;

QByteArray TRS232USBPOSNET::SumaKontrolna(const QByteArray& body)
{
    // For the body "0#c" the value runs 0xFF, 0xCF after '0', 0xEC after '#' and 0x8F after 'c',
    // so the text is "8F".
    uint8_t suma = 0xFF;
    for (const char ch : body)
        suma ^= static_cast<uint8_t>(ch);
    // Padding keeps the checksum two characters long: 0x0A becomes "0A", not "A".
    return QByteArray::number(suma, 16).toUpper().rightJustified(2, '0');
}

QByteArray TRS232USBPOSNET::BuildFrame(const QByteArray& body, bool zSuma)
{
    // The checksum covers the body alone, without the opening ESC "P" or the closing ESC "\".
    QByteArray ramka = QByteArray(1, ZnakESC) + 'P' + body;
    if (zSuma)
        ramka += SumaKontrolna(body);
    return ramka + ZnakESC + '\\';
}

int32_t TRS232USBPOSNET::ZapytanieWbudowane()
{
    // With nobody to ask, giving up is what ends the loop in ReadReply; any waiting answer would
    // repeat it for as long as the printer stays silent.
    if (!MoznaZapytac())
        return OdpowiedzPrzerwij;
    const QString tekst = QStringList{QStringLiteral("Urządzenie nie odpowiedziało w oczekiwanym czasie."), QString(),
                                      QStringLiteral("Czy chcesz:"),
                                      QStringLiteral("- czekać dalej na odpowiedź (Tak)"),
                                      QStringLiteral("- wysłać ramkę ponownie (Nie)"), QStringLiteral("- przerwać (Anuluj)")}
                              .join(QStringLiteral("\r\n"));
    switch (Komunikat(tekst, {TKomButtonType::kTak, TKomButtonType::kNie, TKomButtonType::kAnuluj},
                      TKomButtonType::kTak, TKomRodzajOkna::kPytanie)) {
    case TKomButtonType::kTak:
        // Any value other than 7 and 2 makes ReadReply wait for another full time-out without
        // sending the frame again.
        return 6;
    case TKomButtonType::kNie:
        return OdpowiedzPonow;
    default:
        return OdpowiedzPrzerwij;
    }
}

QByteArray TRS232USBPOSNET::DllVersion()
{
    return "TRS232USBPOSNET class";
}

void TRS232USBPOSNET::ConfigurePort()
{
    FCom->SetBaudRate(9600);
    FCom->SetByteSize(8);
    FCom->SetNullModemMode();
    FCom->SetParity(0);
    FCom->SetStopBits(0);
}

void TRS232USBPOSNET::SetUsbMode()
{
    // Runs after ConfigurePort, so these handshake settings are applied on top of the null-modem
    // ones.
    FCom->SetHardwareMode();
    FCom->DCBfOutX(true);
}

bool TRS232USBPOSNET::OpenCom(int32_t Port, bool, bool USB, const QByteArray& typ)
{
    // Closing first lets the same object be moved to another port number.
    if (FCom->Connected())
        FCom->CloseCom();
    FCom->SetPortNumber(Port);
    if (!FCom->OpenCom()) {
        FError = KodNieOtwartoPortu;
        ShowPosnetError(typ);
        return false;
    }
    ConfigurePort();
    if (USB)
        SetUsbMode();
    // The result is not tested: the port counts as open even if the printer does not answer, and
    // FError then holds the code of this exchange.
    LBSERM(3);
    return true;
}

void TRS232USBPOSNET::CloseCom()
{
    FCom->CloseCom();
}

void TRS232USBPOSNET::SendFrame(const QByteArray& frame)
{
    // Old input goes first, so that a late answer to an earlier command is not taken for the
    // answer to this one.
    FCom->PurgeRXClear();
    // SendBytes takes a pointer to writable bytes, hence the copy of the constant frame.
    QByteArray bajty = frame;
    FCom->SendBytes(reinterpret_cast<uint8_t*>(bajty.data()), static_cast<uint32_t>(bajty.size()), nullptr, true);
    FCom->FlushBuffers();
}

// There are three outcomes: true with a whole frame, false with zerwana unset when not a single
// byte came, and false with zerwana set when a frame began but did not end. ReadReply asks the
// user only in the second case.
bool TRS232USBPOSNET::ReadFrame(uint32_t aCzas, QByteArray& frame, bool& zerwana)
{
    const uint32_t czas = CzasOdczytu(aCzas);
    FCom->SetReadTotalTimeoutConstant(czas);
    frame.clear();
    zerwana = false;
    uint8_t bajt = 0;
    if (!FCom->ReceiveBytes(&bajt, 1, nullptr, true))
        return false;
    // A started frame must end within the time-out and the longest answer: a device that keeps sending
    // without the frame's end (a wrong speed, a loop) gives a broken frame, not an endless one.
    const QDeadlineTimer koniec(czas);
    // The clock for the rest starts after the first byte, so with 7000 ms a frame may take up to 7
    // s to begin and another 7 s to finish. The closing marks stay in the frame and ParseReply
    // cuts them off.
    frame.append(static_cast<char>(bajt));
    while (bajt != '\\') {
        const qint64 zostalo = koniec.remainingTime();
        // Leaving at zero also keeps a zero from becoming the time-out, which in
        // TTermiosPort::Read stands for no limit at all.
        if (frame.size() >= MaksRamki || zostalo == 0) {
            zerwana = true;
            return false;
        }
        FCom->SetReadTotalTimeoutConstant(static_cast<uint32_t>(zostalo));
        if (!FCom->ReceiveBytes(&bajt, 1, nullptr, true)) {
            zerwana = true;
            return false;
        }
        frame.append(static_cast<char>(bajt));
    }
    return true;
}

bool TRS232USBPOSNET::ReadReply(uint32_t aCzas)
{
    // Both frames are emptied first, so a failed exchange cannot leave an older answer to be
    // parsed.
    FRamkaDanych.clear();
    FRamkaStatusu.clear();
    for (;;) {
        QByteArray ramka;
        bool zerwana = false;
        if (ReadFrame(aCzas, ramka, zerwana)) {
            // A frame without "#Z" carries data and the status is read next; a command that
            // returns no data gets its status straight away and FRamkaDanych stays empty.
            if (!ramka.contains("#Z")) {
                FRamkaDanych = ramka;
                // Data without the status that confirms it is no answer.
                if (!ReadFrame(aCzas, ramka, zerwana)) {
                    FError = KodBrakuOdpowiedzi;
                    return false;
                }
            }
            FRamkaStatusu = ramka;
            FError = 0;
            return true;
        }
        // A broken frame ends the attempt without a question, because waiting on could only
        // deliver the remainder of it.
        if (zerwana) {
            FError = KodBrakuOdpowiedzi;
            return false;
        }
        // An empty FCoDalej counts as giving up, which also avoids calling an empty std::function.
        const int32_t odpowiedz = FCoDalej ? FCoDalej() : OdpowiedzPrzerwij;
        if (odpowiedz == OdpowiedzPonow) {
            FError = KodPonownejRamki;
            return false;
        }
        if (odpowiedz == OdpowiedzPrzerwij) {
            FError = KodBrakuOdpowiedzi;
            return false;
        }
    }
}

int32_t TRS232USBPOSNET::ReplyStatus() const
{
    // In ESC "P0#Z" the 'P' is at 1 and "#Z" at 3, so the one character between them, "0", is the
    // code. With nothing between the marks the current FError is returned instead.
    const qsizetype p = FRamkaStatusu.indexOf('P');
    const qsizetype z = FRamkaStatusu.indexOf("#Z");
    if (p < 0 || z < 0 || z - p < 2)
        return FError;
    const QByteArray tekst = FRamkaStatusu.mid(p + 1, z - p - 1);
    bool ok = false;
    const int32_t kod = tekst.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" nie jest poprawnym kodem statusu drukarki")
                                .arg(QString::fromLatin1(tekst)));
    return kod;
}

// Splits a data frame into FParametry and returns the number of fields. Entries past that number
// keep what earlier answers left there, so the count tells which ones belong to this frame.
int TRS232USBPOSNET::ParseReply(const QByteArray& frame)
{
    if (frame.size() < 4)
        return 0;
    // Drops the closing ESC and backslash.
    const QByteArray tresc = frame.chopped(2);
    // Finds the first '#' or '$'. It and the character after it name the answer, so the fields
    // start at kod + 2; numbers standing before it are skipped.
    qsizetype kod = -1;
    for (qsizetype i = 0; i < tresc.size() && kod < 0; ++i)
        if (tresc[i] == '#' || tresc[i] == '$')
            kod = i;
    // Past this test at least one character belongs to the fields, so tresc.back() below cannot be
    // part of the answer's name.
    if (kod < 0 || kod + 2 >= tresc.size())
        return 0;
    int pola = 0;
    QByteArray pole;
    const auto zapisz = [&] {
        // Checked before the write, so the index stays inside the array; field 101 raises the
        // error after the first 100 were stored.
        if (pola >= MaksPol)
            throw ERangeError(QStringLiteral("Odpowiedź drukarki ma więcej niż %1 pól").arg(MaksPol));
        FParametry[static_cast<size_t>(pola++)] = pole;
        pole.clear();
    };
    for (qsizetype i = kod + 2; i < tresc.size(); ++i) {
        if (Separator(tresc[i]))
            zapisz();
        else
            pole.append(tresc[i]);
    }
    // Stores a last field that has no separator after it. Both "5;6/7" and "5;6/7/" give three
    // fields.
    if (!Separator(tresc.back()))
        zapisz();
    return pola;
}

uint8_t TRS232USBPOSNET::PoleBajtu(int pole) const
{
    const uint32_t liczba = PoleLiczby(pole);
    if (liczba > 255)
        throw ERangeError(QStringLiteral("Pole %1 odpowiedzi drukarki poza zakresem bajtu: %2").arg(pole).arg(liczba));
    return static_cast<uint8_t>(liczba);
}

uint32_t TRS232USBPOSNET::PoleLiczby(int pole) const
{
    // The index is not checked, so callers must stay within 0 to 99. An empty field is not a
    // number and raises EConvertError.
    const QByteArray& tekst = FParametry[static_cast<size_t>(pole)];
    bool ok = false;
    const qlonglong liczba = tekst.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" nie jest poprawną liczbą").arg(QString::fromLatin1(tekst)));
    // Reading into 64 bits first lets a negative number or 4294967296 be noticed instead of
    // wrapping round.
    if (liczba < 0 || liczba > 0xFFFFFFFFLL)
        throw ERangeError(QStringLiteral("Pole %1 odpowiedzi drukarki poza zakresem: %2").arg(pole).arg(liczba));
    return static_cast<uint32_t>(liczba);
}

// The pointer leads into FParametry and is not the caller's to free. It holds until the next
// ParseReply overwrites the field or this object is destroyed, so texts needed longer must be
// copied.
char* TRS232USBPOSNET::PoleTekstu(int pole)
{
    return FParametry[static_cast<size_t>(pole)].data();
}

int32_t TRS232USBPOSNET::Wymiana(const QByteArray& frame, uint32_t aCzas)
{
    // ReadReply leaves 0, −20 or −22 in FError, so the loop repeats only when a new sending was
    // asked for. There is no limit on the number of repeats.
    do {
        SendFrame(frame);
        ReadReply(aCzas);
    } while (FError != 0 && FError != KodBrakuOdpowiedzi);
    // Every non-zero status becomes the same −25; the printer's own code can still be read from
    // FRamkaStatusu.
    if (FError == 0 && ReplyStatus() != 0)
        FError = KodBleduWykonania;
    return FError;
}

bool TRS232USBPOSNET::Polecenie(const QByteArray& body, uint32_t aCzas)
{
    Wymiana(BuildFrame(body), aCzas);
    ShowPosnetError("+k");
    return FError == 0;
}

// Runs its own loop instead of Polecenie because the frame goes out without a checksum and FError
// has to receive the printer's code rather than −25.
bool TRS232USBPOSNET::LBSENDCK(TLBSENDCK_RESPONSE& Response)
{
    const QByteArray ramka = BuildFrame("0#c", false);
    bool odczytano = false;
    do {
        SendFrame(ramka);
        odczytano = ReadReply(CzasZwykly);
    } while (!odczytano && FError != KodBrakuOdpowiedzi);
    if (odczytano) {
        // Without a data frame Response keeps the values the caller put in.
        if (!FRamkaDanych.isEmpty()) {
            ParseReply(FRamkaDanych);
            Response = {PoleBajtu(0), PoleBajtu(1), PoleBajtu(2), PoleBajtu(3), PoleBajtu(4), PoleBajtu(5)};
        }
        FError = ReplyStatus();
    }
    ShowPosnetError("+k");
    return FError == 0;
}

bool TRS232USBPOSNET::LBSERM(uint8_t)
{
    // The mode argument is ignored and the body is fixed. The result is always true and no error
    // message is shown from here, so a caller has to look at FError.
    Wymiana(BuildFrame("3#e"), CzasTrybuBledow);
    return true;
}

bool TRS232USBPOSNET::LBFSTRQ(TLBFSTRS1_RESPONSE& Response)
{
    if (!Polecenie("22#s", CzasZwykly))
        return false;
    // The layout is fixed for seven rates: 0–8 small numbers, 9–15 rates, 16 the receipt count,
    // 17–23 totals, 24 cash, 25 the serial number. The text members point into FParametry and last
    // only until the next parsed answer.
    ParseReply(FRamkaDanych);
    Response.Pe = PoleBajtu(0);
    Response.Pm = PoleBajtu(1);
    Response.Pt = PoleBajtu(2);
    Response.Px = PoleBajtu(3);
    Response.Pf = PoleBajtu(4);
    Response.Pz = PoleBajtu(5);
    Response.Pyy = PoleBajtu(6);
    Response.Pmm = PoleBajtu(7);
    Response.Pdd = PoleBajtu(8);
    // Member by member: the answer is packed, a pointer to one of its members may be misaligned.
    Response.VatA = PoleTekstu(9);
    Response.VatB = PoleTekstu(10);
    Response.VatC = PoleTekstu(11);
    Response.VatD = PoleTekstu(12);
    Response.VatE = PoleTekstu(13);
    Response.VatF = PoleTekstu(14);
    Response.VatG = PoleTekstu(15);
    Response.TotA = PoleTekstu(17);
    Response.TotB = PoleTekstu(18);
    Response.TotC = PoleTekstu(19);
    Response.TotD = PoleTekstu(20);
    Response.TotE = PoleTekstu(21);
    Response.TotF = PoleTekstu(22);
    Response.TotG = PoleTekstu(23);
    Response.NrOfReceipts = PoleLiczby(16);
    Response.Cash = PoleTekstu(24);
    Response.SerialNr = PoleTekstu(25);
    return true;
}

// Reads an answer with N rates, 13 + 2N fields in all. For N = 3 the rates are fields 9–11, the
// receipt count 12, the totals 13–15, then TotZ 16, Cash 17 and SerialNr 18. ParseReply must have
// run on that answer just before.
template <int N>
void TRS232USBPOSNET::WypelnijStawki(TO_LBFSTRS_RESPONSEN<N>& r)
{
    r.Pe = PoleBajtu(0);
    r.Pm = PoleBajtu(1);
    r.Pt = PoleBajtu(2);
    r.Px = PoleBajtu(3);
    r.Pf = PoleBajtu(4);
    r.Pz = PoleBajtu(5);
    r.Pyy = PoleBajtu(6);
    r.Pmm = PoleBajtu(7);
    r.Pdd = PoleBajtu(8);
    for (int i = 0; i < N; ++i) {
        r.Vat[i] = PoleTekstu(9 + i);
        r.Tot[i] = PoleTekstu(10 + N + i);
    }
    r.NrOfReceipts = PoleLiczby(9 + N);
    r.TotZ = PoleTekstu(10 + 2 * N);
    r.Cash = PoleTekstu(11 + 2 * N);
    r.SerialNr = PoleTekstu(12 + 2 * N);
}

bool TRS232USBPOSNET::O_LBFSTRQ(uint8_t& NrOfVatRates, TO_LBFSTRS_RESPONSE& Response)
{
    if (!Polecenie("0#s", CzasZwykly))
        return false;
    const int pola = ParseReply(FRamkaDanych);
    // Twelve is the lowest count that does not give a negative number of rates: (12 − 13) / 2
    // truncates to 0, while 11 fields would give −1 and turn into 255 in the byte below.
    if (pola < 12)
        throw ERangeError(QStringLiteral("Odpowiedź drukarki o stanie ma za mało pól: %1").arg(pola));
    // Inverts the 13 + 2N layout of WypelnijStawki: 19 fields mean 3 rates and 25 mean 6.
    const int stawki = (pola - 13) / 2;
    NrOfVatRates = static_cast<uint8_t>(stawki);
    switch (stawki) {
    case 1:
        WypelnijStawki(Response.NrOfRatesEq1);
        break;
    case 2:
        WypelnijStawki(Response.NrOfRatesEq2);
        break;
    case 3:
        WypelnijStawki(Response.NrOfRatesEq3);
        break;
    case 4:
        WypelnijStawki(Response.NrOfRatesEq4);
        break;
    case 5:
        WypelnijStawki(Response.NrOfRatesEq5);
        break;
    case 6:
        WypelnijStawki(Response.NrOfRatesEq6);
        break;
    // For other numbers of rates Response is left untouched although the answer is true, so the
    // caller has to check NrOfVatRates before reading it.
    default:
        break;
    }
    return true;
}

bool TRS232USBPOSNET::LBDAYREP(TLBDAYREP_PARAMS&)
{
    // The parameters do not enter the frame; this report is given 100 s for its answer instead of
    // the usual 7 s.
    return Polecenie("0#r", CzasRaportuDobowego);
}

bool TRS232USBPOSNET::LBDSP(uint8_t Mode, const char* Disp)
{
    return Polecenie(Liczba(Mode) + "$d" + Tekst(Disp), CzasZwykly);
}

bool TRS232USBPOSNET::LBFSKREP(TLBFSKREP_D_PARAMS& Parameters)
{
    const TLBFSKREP_D_PARAMS& p = Parameters;
    QByteArray body = Liczby({p.Py1, p.Pm1, p.Pd1, p.Py2, p.Pm2, p.Pd2, p.Pt}) + "#o";
    // Both texts go or neither does. The test is for null pointers, so empty texts are still sent
    // as two empty lines, unlike in LBTREXITCAN.
    if (p.Cashier != nullptr && p.CashRegNr != nullptr)
        body += Tekst(p.Cashier) + CR + Tekst(p.CashRegNr) + CR;
    return Polecenie(body, CzasZwykly);
}

bool TRS232USBPOSNET::LBTRSHDR(uint8_t aNrOfLines, const QByteArray& aNrDok)
{
    // Nothing is sent in this case, so the error is set and shown here, where Polecenie would
    // otherwise do it.
    if (FHeaderProvider == nullptr) {
        FError = KodBrakuRamki;
        ShowPosnetError("+k");
        return false;
    }
    return Polecenie(FHeaderProvider->getHeader(aNrOfLines, aNrDok), CzasZwykly);
}

bool TRS232USBPOSNET::LBFVHDR(TLBFVHDR_PARAMS&)
{
    return Niedostepna("LBFVHDR");
}

bool TRS232USBPOSNET::LBTRSLN(TLBTRSLN_PARAMS& Parameters)
{
    const TLBTRSLN_PARAMS& p = Parameters;
    // With Pi 1, Pr 0, name "Chleb", quantity "1", rate 'A', price and gross "2.50" and no
    // discount the body is "1;0$lChleb", CR, "1", CR, "A/2.50/2.50/0/".
    return Polecenie(Liczby({p.Pi, p.Pr}) + "$l" + Tekst(p.Name) + CR + Kwota(p.Quantity) + CR + Stawka(p.Vat) + '/'
                         + Kwota(p.Price) + '/' + Kwota(p.Gross) + '/' + Kwota(p.Discount, "0") + '/',
                     CzasZwykly);
}

bool TRS232USBPOSNET::O_LBTRSLN(TLBTRSLN_PARAMS& Parameters)
{
    const TLBTRSLN_PARAMS& p = Parameters;
    const QByteArray linia = Tekst(p.Name) + CR + Kwota(p.Quantity) + CR + Stawka(p.Vat) + '/' + Kwota(p.Price) + '/'
                             + Kwota(p.Gross) + '/';
    // With Pr at zero the short form goes out, with one number and no discount field. Otherwise a
    // discount left out is sent as an empty field, not as the "0" of LBTRSLN.
    if (p.Pr == 0)
        return Polecenie(Liczba(p.Pi) + "$l" + linia, CzasZwykly);
    return Polecenie(Liczby({p.Pi, p.Pr}) + "$l" + linia + Kwota(p.Discount) + '/', CzasZwykly);
}

bool TRS232USBPOSNET::LBTREXITCAN(const char* aCashRegNr, const char* aCashier)
{
    QByteArray body = "0$e";
    // The cashier precedes the cash register number, the reverse of the argument order. If either
    // is null or empty, both are left out.
    if (!Tekst(aCashRegNr).isEmpty() && !Tekst(aCashier).isEmpty())
        body += Tekst(aCashier) + CR + Tekst(aCashRegNr) + CR;
    return Polecenie(body, CzasZwykly);
}

bool TRS232USBPOSNET::O_LBTREXIT()
{
    return Polecenie("0$e", CzasZwykly);
}

bool TRS232USBPOSNET::O_LBTREXIT_PAY(TO_LBTRXEND_PARAMS& Parameters)
{
    // Only Cash and Total are taken from the parameters. The wait is 14 s between
    // StartWydrukFVSolvane and StopWydrukFVSolvane, and 7 s otherwise.
    return Polecenie(QByteArray("1;0$e001") + CR + Kwota(Parameters.Cash, "0") + '/' + Kwota(Parameters.Total, "0") + '/',
                     fDrukFVZSolvane ? CzasZakonczeniaFaktury : CzasZwykly);
}

bool TRS232USBPOSNET::LBTRXEND1(TLBTRXEND1_PARAMS& Parameters)
{
    const TLBTRXEND1_PARAMS& p = Parameters;
    // Here the cash register number comes before the cashier. Amounts left out become empty
    // fields, while the two zeros are fixed fields that hold their places.
    return Polecenie(Liczby({p.Pn, p.Pc, p.Py, p.Pdsp, p.Px, p.Pkb, p.Pkz, p.Pns, p.Pfn, p.Pr, p.Pg}) + "$y"
                         + Tekst(p.CashRegNr) + CR + Tekst(p.Cashier) + CR + Tekst(p.SystemNr) + CR + Kwota(p.Total)
                         + '/' + Kwota(p.Dsp) + "/0/" + Kwota(p.Cash) + "/0/",
                     CzasZwykly);
}

bool TRS232USBPOSNET::O_LBTRXEND(TO_LBTRXEND_PARAMS& Parameters)
{
    const TO_LBTRXEND_PARAMS& p = Parameters;
    if (p.Pn > 5)
        throw ERangeError(QStringLiteral("Liczba linii zakończenia transakcji poza zakresem 0-5: %1").arg(p.Pn));
    QByteArray body = Liczby({p.Pn, p.Pc, p.Py, p.Px, p.Pg, p.Pk, p.Pz, p.Pb, p.Po1, p.Po2, p.Pr}) + "$x";
    if (!Tekst(p.Code).isEmpty())
        body += Tekst(p.Code) + CR;
    // Five lines always go out, so the fields after them keep their positions: with Pn = 2 two
    // texts are followed by three empty lines. The limit on Pn above matches this count.
    for (int i = 0; i < 5; ++i)
        body += (i < p.Pn && p.Line != nullptr ? Tekst(p.Line[i]) : QByteArray()) + CR;
    body += Tekst(p.CardName) + CR + Tekst(p.ChequeName) + CR + Tekst(p.CouponName) + CR;
    // The order of this list is the order of the fields in the frame, and a missing amount is sent
    // as "0" to hold its place.
    for (const TEXTERNAL_NUMERIC* kwota : {&p.Total, &p.Discount, &p.Cash, &p.Card, &p.Cheque, &p.Coupon,
                                           &p.DepositTaken, &p.DepositReturned, &p.Rest})
        body += Kwota(*kwota, "0") + '/';
    return Polecenie(body, CzasZwykly);
}

bool TRS232USBPOSNET::LBSETCK(TLBSETCK_PARAMS& Parameters)
{
    const TLBSETCK_PARAMS& p = Parameters;
    QByteArray body = Liczby({p.Py, p.Pm, p.Pd, p.Ph, p.Pmn, p.Ps}) + "$c";
    // The number is cut to 8 bytes and the cashier to 13; longer texts are shortened without an
    // error.
    if (!Tekst(p.Cashier).isEmpty() && !Tekst(p.CashRegNr).isEmpty())
        body += Tekst(p.CashRegNr).left(8) + CR + Tekst(p.Cashier).left(13) + CR;
    return Polecenie(body, CzasZwykly);
}

bool TRS232USBPOSNET::LBTREXIT(TLBTREXIT_PARAMS&)
{
    return Niedostepna("LBTREXIT");
}

bool TRS232USBPOSNET::LBTREXIT_A(TLBTREXIT_A_PARAMS&)
{
    return Niedostepna("LBTREXIT_A");
}

void TRS232USBPOSNET::StartWydrukFVSolvane()
{
    // Stays set across commands until StopWydrukFVSolvane, and affects only the time-out in
    // O_LBTREXIT_PAY.
    fDrukFVZSolvane = true;
}

void TRS232USBPOSNET::StopWydrukFVSolvane()
{
    fDrukFVZSolvane = false;
}

bool TRS232USBPOSNET::MY_LBFVHDR(const MY_LBFVHDR_PARAMS& Parameters)
{
    const MY_LBFVHDR_PARAMS& p = Parameters;
    // Nine numbers precede "$h": Pl, the fixed 0 and 1, and six from the parameters. With Pl = 3
    // and the others zero they read "3;0;1;0;0;0;0;0;0".
    QByteArray body = Liczba(p.Pl) + ";0;1;" + Liczby({p.P_opis, p.P_marg, p.P_form_type, p.Pk, p.P_paper, p.P_sig})
                      + "$h";
    // An empty text still sends its CR, so each later text keeps its position.
    for (const QByteArray* tekst : {&p.NUMER, &p.line1, &p.line2, &p.line3, &p.NIP, &p.termin_plat, &p.forma_plat,
                                    &p.ODBIORCA, &p.WYSTAWIAJACY, &p.nr_sys})
        body += *tekst + CR;
    return Polecenie(body, CzasZwykly);
}
