/*
 * Cuts the incoming bytes into command, ETX and checksum, records each command and answers it on
 * the base class's thread. A refused command gets NAK and changes nothing in the receipt's state;
 * an accepted one first updates that state and then gets ACK, or for "S1" a reply frame. The lists
 * and counts that a test reads are guarded by FMutex.
 */
#include "testing/fiscal/SymulatorSpark.h"

#include <algorithm>

namespace vhtest {

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr uint8_t ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// The checksum leaves out STX and takes in ETX: for "E0" it is 45^30^03 = 76 (hex).
QByteArray RamkaOdpowiedzi(const QByteArray& tresc)
{
    QByteArray ramka = STX + tresc + ETX;
    char suma = 0;
    for (qsizetype i = 1; i < ramka.size(); ++i)
        suma = static_cast<char>(suma ^ ramka[i]);
    return ramka + suma;
}

} // namespace

TSymulatorSpark::TSymulatorSpark(bool wersja108) : FWersja108(wersja108) {}

TSymulatorSpark::~TSymulatorSpark()
{
    Zatrzymaj();
}

QList<QByteArray> TSymulatorSpark::Komendy() const
{
    std::lock_guard lock(FMutex);
    return FKomendy;
}

int TSymulatorSpark::IleEnq() const
{
    std::lock_guard lock(FMutex);
    return FEnq;
}

int TSymulatorSpark::IleParagonow() const
{
    std::lock_guard lock(FMutex);
    return FParagony;
}

void TSymulatorSpark::Odebrano(uint8_t bajt)
{
    switch (FStan) {
    case TStan::Poza:
        if (bajt == STX) {
            FRamka.clear();
            FStan = TStan::WRamce;
        } else if (bajt == ENQ) {
            {
                std::lock_guard lock(FMutex);
                ++FEnq;
            }
            if (!Milczy)
                Wyslij(RamkaOdpowiedzi("E0"));
        }
        break;
    case TStan::WRamce:
        if (bajt == ETX)
            FStan = TStan::Suma;
        else
            FRamka.append(static_cast<char>(bajt));
        break;
    // Whatever byte follows ETX is the checksum, even one equal to STX or ENQ, so it needs a state
    // of its own.
    case TStan::Suma:
        FStan = TStan::Poza;
        Ramka(FRamka, bajt);
        break;
    }
}

void TSymulatorSpark::Ramka(const QByteArray& komenda, uint8_t suma)
{
    {
        std::lock_guard lock(FMutex);
        FKomendy.append(komenda);
    }
    if (Milczy)
        return;
    // The stored command lacks ETX, which the checksum covers, so the XOR starts from it. For "7"
    // that is 03^37 = 34 (hex).
    uint8_t oczekiwana = ETX;
    for (const char ch : komenda)
        oczekiwana ^= static_cast<uint8_t>(ch);
    // The match is by prefix, so an entry "1" also covers "18".
    const auto jedna = [&komenda](const QList<QByteArray>& poczatki) {
        return std::any_of(poczatki.cbegin(), poczatki.cend(),
                           [&komenda](const QByteArray& poczatek) { return komenda.startsWith(poczatek); });
    };
    const char znieksztalcony = 0x7F;
    const bool anulowanieBezParagonu = komenda == "7" && !FParagonOtwarty;
    if (oczekiwana != suma || jedna(NakDla) || anulowanieBezParagonu) {
        Wyslij(QByteArray(1, jedna(ZnieksztalconeDla) ? znieksztalcony : NAK));
        return;
    }
    if (komenda.startsWith("PC")) {
        FParagonOtwarty = true;
    } else if (komenda == "7") {
        // Only an open receipt gets this far, as the cancel was refused above otherwise. A "18"
        // without an open receipt is still acknowledged but not counted.
        FParagonOtwarty = false;
    } else if (komenda == "18" && FParagonOtwarty) {
        FParagonOtwarty = false;
        std::lock_guard lock(FMutex);
        ++FParagony;
    }
    if (komenda == "S1") {
        Wyslij(ZepsutaOdpowiedz ? QByteArray(300, 'x') : OdpowiedzS1());
        return;
    }
    Wyslij(QByteArray(1, jedna(ZnieksztalconeDla) ? znieksztalcony : ACK));
}

QByteArray TSymulatorSpark::OdpowiedzS1() const
{
    QByteArray tresc = "S1";
    for (const QByteArray& pole : PolaStatusu)
        tresc += pole + '\n';
    // The clock's place counts the STX as character 1.
    const int miejsce = FWersja108 ? 33 : 59;
    // STX is character 1, so the body starts at character 2 and must be 57 long for a clock at 59,
    // or 31 for one at 33. Shorter fields are padded with spaces and longer ones cut.
    tresc = tresc.leftJustified(miejsce - 2, ' ', true);
    tresc += Zegar.toString(QStringLiteral("HHmmss ddMMyy")).toLatin1();
    return RamkaOdpowiedzi(tresc);
}

} // namespace vhtest
