/*
 * Plays the printer's side of its command protocol. Odebrano takes the bytes one at a time and
 * puts together a command from ESC, a code and the data that code calls for; Wykonaj then logs it
 * and answers with ACK or NAK, followed by data for a query. Several switches make it silent,
 * late, refusing or distorted for chosen codes. The log is guarded by FMutex, and Komendy returns
 * a copy of it.
 */
#include "testing/fiscal/SymulatorElzab.h"

#include <chrono>

namespace vhtest {

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// The data bytes of each command; -1 for the document number, which ends with a line feed.
int DlugoscDanych(char kod)
{
    switch (kod) {
    case '6':
        return 3;
    case ')':
    case '(':
        return 12;
    case ' ':
        return 4;
    case 0x06:
        return 49;
    case 0x09:
        return -1;
    default:
        // A code not listed counts as complete without data, so it is carried out as soon as it
        // arrives.
        return 0;
    }
}

// Commands the printer does not answer.
bool BezOdpowiedzi(char kod)
{
    return kod == 0x06 || kod == 0x07 || kod == 0x09;
}

// Two bytes: the low one first, or the tens and the units of a digit pair.
QByteArray DwaBajty(int pierwszy, int drugi)
{
    QByteArray bajty;
    bajty.append(static_cast<char>(pierwszy));
    bajty.append(static_cast<char>(drugi));
    return bajty;
}

QByteArray Cyfry(int wartosc)
{
    // The digits are sent as numbers, not characters: 26 gives the bytes 2 and 6. The value must
    // lie between 0 and 99.
    return DwaBajty(wartosc / 10, wartosc % 10);
}

} // namespace

TSymulatorElzab::TSymulatorElzab() = default;

TSymulatorElzab::~TSymulatorElzab()
{
    Zatrzymaj();
}

QList<TSymulatorElzab::TKomenda> TSymulatorElzab::Komendy() const
{
    std::lock_guard lock(FMutex);
    return FKomendy;
}

QByteArray TSymulatorElzab::Kody() const
{
    QByteArray kody;
    for (const TKomenda& k : Komendy())
        kody.append(k.kod);
    return kody;
}

void TSymulatorElzab::Odebrano(uint8_t bajt)
{
    switch (FStan) {
    case TStan::Poza:
        // Bytes outside a command are dropped until an ESC comes.
        if (bajt == ESC)
            FStan = TStan::Kod;
        return;
    case TStan::Kod:
        FKod = static_cast<char>(bajt);
        FDane.clear();
        if (DlugoscDanych(FKod) == 0) {
            FStan = TStan::Poza;
            Wykonaj(FKod, FDane);
        } else {
            FStan = TStan::Dane;
        }
        return;
    case TStan::Dane: {
        // An ESC among the data is plain data and starts no new command.
        FDane.append(static_cast<char>(bajt));
        const int dlugosc = DlugoscDanych(FKod);
        // The closing line feed stays in the logged data. In a command of fixed length it is a
        // byte like the others.
        if ((dlugosc < 0 && bajt == '\n') || (dlugosc > 0 && FDane.size() == dlugosc)) {
            FStan = TStan::Poza;
            Wykonaj(FKod, FDane);
        }
        return;
    }
    }
}

QByteArray TSymulatorElzab::DaneZapytania(char kod) const
{
    const QDate data = Zegar.date();
    const QTime czas = Zegar.time();
    switch (kod) {
    case '5':
        return Cyfry(data.year() % 100) + Cyfry(data.month()) + Cyfry(data.day()) + Cyfry(czas.hour())
               + Cyfry(czas.minute());
    case 'f':
        // Number 300 is 0x012C and goes out as 0x2C, 0x01.
        return DwaBajty(NrParagonu & 0xFF, NrParagonu >> 8);
    case 'p':
        return Stawki;
    case 'q':
        return NrUnikatowy;
    case 'T':
        return QByteArray(1, static_cast<char>(Status1));
    case 'U':
        return QByteArray(1, static_cast<char>(Status2));
    default:
        return QByteArray();
    }
}

void TSymulatorElzab::Wykonaj(char kod, const QByteArray& dane)
{
    {
        // Logging comes before any return, so a test also sees the commands that get no answer.
        std::lock_guard lock(FMutex);
        FKomendy.append({kod, dane});
    }
    if (Milczy || BezOdpowiedzi(kod))
        return;
    // The lock is released by now, so the log can be read during the wait.
    if (OpoznienieDla.value(kod) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(OpoznienieDla.value(kod)));
    // The refusal is decided before FNakNumeru is set, so the command that sets it is still
    // answered normally and just later 'f' queries are refused.
    const bool nak = NakDla.contains(kod) || (FNakNumeru && kod == 'f');
    FNakNumeru = FNakNumeru || (NakNumeruPo != 0 && kod == NakNumeruPo);
    // A refused '$' leaves the number as it was.
    if (kod == '$' && !nak) {
        std::lock_guard lock(FMutex);
        ++NrParagonu;
    }
    const QByteArray daneZapytania = DaneZapytania(kod);
    // Garbage goes only before an answer that carries data.
    QByteArray odpowiedz(daneZapytania.isEmpty() ? 0 : SmieciPrzedOdpowiedzia, 'x');
    const char znieksztalcony = 0x7F;
    // A refused query keeps its length, with zeros for the data: for 'f' that is NAK, 0, 0.
    // Distortion replaces the first byte alone.
    if (nak)
        odpowiedz += (ZnieksztalconeDla.contains(kod) ? znieksztalcony : NAK) + QByteArray(daneZapytania.size(), '\0');
    else
        odpowiedz += (ZnieksztalconeDla.contains(kod) ? znieksztalcony : ACK) + daneZapytania;
    Wyslij(odpowiedz);
}

} // namespace vhtest
