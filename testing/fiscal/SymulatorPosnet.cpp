/*
 * Gathers the bytes that arrive on the base class's thread into frames with a small state machine,
 * then records, judges and answers each finished frame before the next byte is handled. The status
 * code comes from the scripted codes and the checksum, then in the ENQ mode from the receipt's
 * state, and is kept for a later ENQ. Silences, delays and XOFF come after that, so a frame is on
 * record even when nothing goes back. FMutex guards the record and the ENQ count, which a test may
 * read from its own thread.
 */
#include "testing/fiscal/SymulatorPosnet.h"

#include <chrono>

namespace vhtest {

namespace {

constexpr char EscPosnet = 0x1B;
constexpr uint8_t EnqPosnet = 0x05;
constexpr char Xon = 0x11;
constexpr char Xoff = 0x13;

// XOR from 0xFF over the body, padded because a value below 0x10 gives a single digit. For "0#c":
// FF^30=CF, CF^23=EC, EC^63=8F, so the result is "8F".
QByteArray Suma(const QByteArray& tresc)
{
    uint8_t suma = 0xFF;
    for (const char ch : tresc)
        suma ^= static_cast<uint8_t>(ch);
    return QByteArray::number(suma, 16).toUpper().rightJustified(2, '0');
}

// The first '#' or '$' with the character after it: "22#s" gives "#s" and "1$d" gives "$d",
// whatever number stands in front. Without either sign the code is empty.
QByteArray KodKomendy(const QByteArray& tresc)
{
    for (qsizetype i = 0; i < tresc.size(); ++i)
        if (tresc[i] == '#' || tresc[i] == '$')
            return tresc.mid(i, 2);
    return QByteArray();
}

QByteArray Ramka(const QByteArray& tresc)
{
    return QByteArray(1, EscPosnet) + 'P' + tresc + EscPosnet + '\\';
}

} // namespace

TSymulatorPosnet::TSymulatorPosnet(TTryb tryb) : FTryb(tryb) {}

TSymulatorPosnet::~TSymulatorPosnet()
{
    // The thread calls Odebrano of this class, so it must have ended before the members are
    // destroyed.
    Zatrzymaj();
}

QList<TSymulatorPosnet::TRamka> TSymulatorPosnet::Ramki() const
{
    std::lock_guard lock(FMutex);
    return FRamki;
}

QList<QByteArray> TSymulatorPosnet::Tresci() const
{
    QList<QByteArray> tresci;
    // Ramki() locks and hands back a copy; holding the lock here as well would deadlock on the
    // non-recursive mutex.
    for (const TRamka& r : Ramki())
        tresci << r.tresc;
    return tresci;
}

int TSymulatorPosnet::IleEnq() const
{
    std::lock_guard lock(FMutex);
    return FEnq;
}

void TSymulatorPosnet::Odebrano(uint8_t bajt)
{
    switch (FStan) {
    case TStan::Poza:
        if (bajt == static_cast<uint8_t>(EscPosnet)) {
            FStan = TStan::Esc;
        } else if (bajt == EnqPosnet && FTryb == TTryb::Enq) {
            {
                std::lock_guard lock(FMutex);
                ++FEnq;
            }
            if (Milczy || FMilczy)
                return;
            // Bytes scripted for the last frame win over BajtyEnq, and BajtyEnq over the status
            // byte. An empty value scripted for the frame still counts as set, so no status byte
            // is sent. Before the first frame the status byte is 0x64.
            if (FBajtyEnqRamki)
                WyslijOdpowiedz(*FBajtyEnqRamki);
            else
                WyslijOdpowiedz(BajtyEnq.isEmpty() ? QByteArray(1, static_cast<char>(FOstatniaPrzyjeta ? 0x64 : 0x62))
                                                   : BajtyEnq);
        }
        return;
    case TStan::Esc:
        FStan = bajt == 'P' ? TStan::WRamce : TStan::Poza;
        FBufor.clear();
        return;
    case TStan::WRamce:
        if (bajt == static_cast<uint8_t>(EscPosnet))
            FStan = TStan::EscWRamce;
        else
            FBufor.append(static_cast<char>(bajt));
        return;
    case TStan::EscWRamce:
        if (bajt == '\\') {
            FStan = TStan::Poza;
            Ramka(FBufor);
        } else {
            // Before any byte but the backslash the ESC was part of the body, so both bytes are
            // kept.
            FBufor.append(EscPosnet);
            FBufor.append(static_cast<char>(bajt));
            FStan = TStan::WRamce;
        }
        return;
    }
}

void TSymulatorPosnet::Ramka(const QByteArray& ramka)
{
    TRamka odebrana;
    // In "0#c8F" the last two characters match the sum of "0#c" and are cut off. Otherwise the
    // body stays as it came, wrong digits included, and passes as correct only for the two
    // commands that need no checksum.
    if (ramka.size() > 2 && Suma(ramka.chopped(2)) == ramka.right(2)) {
        odebrana.tresc = ramka.chopped(2);
        odebrana.zSuma = true;
    } else {
        odebrana.tresc = ramka;
        odebrana.sumaPoprawna = ramka == "0#c" || ramka == "1$d";
    }
    {
        std::lock_guard lock(FMutex);
        FRamki.append(odebrana);
    }
    const QByteArray kod = KodKomendy(odebrana.tresc);
    int kodStatusu = KodStatusu(odebrana, kod);
    if (FTryb == TTryb::Enq)
        kodStatusu = StanParagonu(odebrana.tresc, kod, kodStatusu);
    FOstatniaPrzyjeta = kodStatusu == 0;
    FBajtyEnqRamki.reset();
    // The loop goes on after a match, so with several matching texts the last in key order wins;
    // in KodStatusu the first one does.
    for (auto it = BajtyEnqDlaTresci.cbegin(); it != BajtyEnqDlaTresci.cend(); ++it)
        if (odebrana.tresc.contains(it.key()))
            FBajtyEnqRamki = it.value();
    if (!XoffPrzedOdpowiedziaNa.isEmpty() && !FXoffWyslany && odebrana.tresc.contains(XoffPrzedOdpowiedziaNa))
        FXoff = true;
    // The frame that sets this flag is itself still answered, while the one that matches MilczyPo
    // below already meets silence.
    if (!StatusMilczyPo.isEmpty() && odebrana.tresc.contains(StatusMilczyPo))
        FStatusMilczy = true;
    else if (FStatusMilczy && kod == "#s")
        return;
    if (!MilczyPo.isEmpty() && odebrana.tresc.contains(MilczyPo))
        FMilczy = true;
    if (Milczy || FMilczy)
        return;
    if (PominRamek > 0) {
        --PominRamek;
        return;
    }
    // The three delays add up, and so does each matching text. They hold the simulator's thread,
    // so later bytes wait on the line meanwhile.
    if (OpoznienieMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(OpoznienieMs));
    if (OpoznienieDla.value(kod) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(OpoznienieDla.value(kod)));
    for (auto it = OpoznienieDlaTresci.cbegin(); it != OpoznienieDlaTresci.cend(); ++it)
        if (odebrana.tresc.contains(it.key()))
            std::this_thread::sleep_for(std::chrono::milliseconds(it.value()));
    Odpowiedz(odebrana.tresc, kod, kodStatusu);
}

int TSymulatorPosnet::StanParagonu(const QByteArray& tresc, const QByteArray& kodKomendy, int kodStatusu)
{
    // The cancel also has the command code "$e", so it must be caught before the branch that
    // counts a printed receipt.
    const bool anulowanie = tresc == "0$e";
    if (kodStatusu != 0)
        return kodStatusu;
    if (anulowanie) {
        const bool otwarty = FParagonOtwarty;
        FParagonOtwarty = false;
        return otwarty ? 0 : 1;
    }
    if (kodKomendy == "$h") {
        FParagonOtwarty = true;
    } else if ((kodKomendy == "$e" || kodKomendy == "$y") && FParagonOtwarty) {
        FParagonOtwarty = false;
        std::lock_guard lock(FMutex);
        ++LiczbaParagonow;
    }
    return 0;
}

int TSymulatorPosnet::KodStatusu(const TRamka& ramka, const QByteArray& kodKomendy) const
{
    // A 0 in KodDla counts as not set and falls through, but a 0 in KodDlaTresci is returned at
    // once, even for a frame with a wrong checksum.
    if (KodDla.value(kodKomendy) != 0)
        return KodDla.value(kodKomendy);
    for (auto it = KodDlaTresci.cbegin(); it != KodDlaTresci.cend(); ++it)
        if (ramka.tresc.contains(it.key()))
            return it.value();
    // A wrong checksum is the printer's error 1.
    return ramka.sumaPoprawna ? 0 : 1;
}

void TSymulatorPosnet::Odpowiedz(const QByteArray& tresc, const QByteArray& kod, int kodStatusu)
{
    if (StrumienOdstepMs >= 0) {
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(StrumienMs);
        Wyslij(QByteArray(1, EscPosnet) + "P");
        while (std::chrono::steady_clock::now() < koniec && WyslijBajt('7', 50))
            std::this_thread::sleep_for(std::chrono::milliseconds(StrumienOdstepMs));
        return;
    }
    if (ZepsutaRamka) {
        Wyslij(QByteArray(1, EscPosnet) + "P1#");
        return;
    }
    QByteArray odpowiedz;
    if (kod == "#c")
        odpowiedz = RamkaDanych("1#C" + DaneZegara());
    else if (kod == "#s")
        odpowiedz = RamkaDanych("1#X" + DaneStatusu(tresc.startsWith("22")));
    // BezStatusu drops the status frame only behind a data frame; a command without data still
    // gets one. In the ENQ mode such a command leaves the answer empty and nothing is sent.
    if (FTryb == TTryb::Thermal && !(BezStatusu && !odpowiedz.isEmpty()))
        odpowiedz += ::vhtest::Ramka(QByteArray::number(kodStatusu) + "#Z");
    if (!odpowiedz.isEmpty())
        WyslijOdpowiedz(odpowiedz);
}

void TSymulatorPosnet::WyslijOdpowiedz(const QByteArray& odpowiedz)
{
    if (!FXoff) {
        Wyslij(odpowiedz);
        return;
    }
    FXoff = false;
    FXoffWyslany = true;
    // XOFF first, so that the driver cannot send again once it has the answer.
    Wyslij(QByteArray(1, Xoff) + odpowiedz);
    if (XonPoMs < 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(XonPoMs));
    Wyslij(QByteArray(1, Xon));
}

QByteArray TSymulatorPosnet::RamkaDanych(const QByteArray& tresc) const
{
    return ::vhtest::Ramka(SumaWOdpowiedzi ? tresc + Suma(tresc) : tresc);
}

QByteArray TSymulatorPosnet::DaneZegara() const
{
    const QDate d = Zegar.date();
    const QTime t = Zegar.time();
    QByteArray dane;
    // The numbers are not padded: 13 December 2026, 10:20:30 gives "26;12;13;10;20;30/".
    for (const int liczba : {d.year() % 100, d.month(), d.day(), t.hour(), t.minute()})
        dane += QByteArray::number(liczba) + ';';
    return dane + QByteArray::number(t.second()) + '/';
}

// Error code, mode (0 fiscal), three printer fields, RAM resets, the date of the last record; then the rates,
// the receipts, the totalizers, (in the older answer the Z totalizer,) the cash and the unique number. The full
// answer of "22#s" always has seven rates.
QByteArray TSymulatorPosnet::DaneStatusu(bool pelny) const
{
    QByteArray dane = "0;0;0;0;0;" + QByteArray::number(Zerowania) + ';' + QByteArray::number(DataZapisu.year() % 100)
                      + ';' + QByteArray::number(DataZapisu.month()) + ';' + QByteArray::number(DataZapisu.day()) + '/';
    // The same count rules the rates and the totalizers. With three rates the full answer adds
    // four "0.00" to the rates, and the short one leaves out any totalizer after the third.
    const int n = pelny ? 7 : static_cast<int>(Stawki.size());
    for (int i = 0; i < n; ++i)
        dane += (i < Stawki.size() ? Stawki[i] : QByteArray("0.00")) + '/';
    dane += QByteArray::number(LiczbaParagonow) + '/';
    for (int i = 0; i < n; ++i)
        dane += (i < Totalizery.size() ? Totalizery[i] : QByteArray("0.00")) + '/';
    if (!pelny)
        dane += TotalizerZ + '/';
    return dane + Gotowka + '/' + NrUnikatowy;
}

} // namespace vhtest
