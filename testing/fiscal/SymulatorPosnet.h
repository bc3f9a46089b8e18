#pragma once

#include "testing/fiscal/SymulatorPty.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <optional>

namespace vhtest {

// A Posnet fiscal printer speaking Thermal frames: ESC "P", the body, two upper-case hex digits of the
// checksum (0xFF XOR every body byte; the clock query "0#c" and the drawer "1$d" may go without), ESC "\".
// In the Thermal mode every command is answered by a status frame ESC "P" code "#Z" ESC "\", the clock
// ("#c") and status ("#s") queries first by their data frame. In the ENQ mode data frames alone answer the
// queries, and a lone ENQ is answered by the status byte of the last command (0x64 taken, 0x62 refused).
// In the ENQ mode a header ("$h") opens a receipt, its end ("$e" or "$y") prints it and counts it in LiczbaParagonow, and the
// cancel "0$e" closes it; a cancel without an open receipt is refused.
class TSymulatorPosnet : public TSymulatorPty {
public:
    enum class TTryb { Thermal, Enq };

    struct TRamka {
        QByteArray tresc;
        bool zSuma = false;
        bool sumaPoprawna = true;
    };

    explicit TSymulatorPosnet(TTryb tryb = TTryb::Thermal);
    ~TSymulatorPosnet() override;

    // The frames received, in order.
    QList<TRamka> Ramki() const;
    // Their bodies without the checksum.
    QList<QByteArray> Tresci() const;
    int IleEnq() const;

    // Set before the code under test runs.
    QDateTime Zegar = QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30));
    QList<QByteArray> Stawki = {"23.00", "8.00", "5.00"};
    QList<QByteArray> Totalizery = {"100.00", "20.00", "3.50"};
    QByteArray TotalizerZ = "0.00";
    QByteArray Gotowka = "150.00";
    QByteArray NrUnikatowy = "ABC12345678";
    int LiczbaParagonow = 42;
    int Zerowania = 2;
    QDate DataZapisu = QDate(2026, 12, 1);
    // Status codes by command code ("$l", "#c" …); 0 for the rest.
    QMap<QByteArray, int> KodDla;
    // Status codes for the frames whose body holds the text.
    QMap<QByteArray, int> KodDlaTresci;
    // Nothing is answered at all.
    bool Milczy = false;
    // After a frame whose body holds the text nothing is answered any more, ENQ included.
    QByteArray MilczyPo;
    // The next n frames go unanswered.
    int PominRamek = 0;
    // Every answer waits this long first.
    int OpoznienieMs = 0;
    // The answers of the commands with these codes ("#s" …) wait this long first.
    QMap<QByteArray, int> OpoznienieDla;
    // The answers of the frames whose body holds the text wait this long first; in the ENQ mode the next ENQ too, as
    // it is read only afterwards.
    QMap<QByteArray, int> OpoznienieDlaTresci;
    // After a frame whose body holds the text, the status queries ("#s") go unanswered.
    QByteArray StatusMilczyPo;
    // The answer to the first frame whose body holds the text (its data frame, or in the ENQ mode the next status
    // byte) comes after XOFF: the line takes nothing more from the driver until XON, XonPoMs later (never when
    // negative).
    QByteArray XoffPrzedOdpowiedziaNa;
    int XonPoMs = -1;
    // The answer breaks off after its first bytes.
    bool ZepsutaRamka = false;
    // From 0 on: every answer is a stream of bytes that never ends a frame, one byte every this many ms, for
    // StrumienMs or until the line takes no more.
    int StrumienOdstepMs = -1;
    int StrumienMs = 3000;
    // Data frames come without the status frame after them.
    bool BezStatusu = false;
    // Data frames carry a checksum after their last separator.
    bool SumaWOdpowiedzi = false;
    // In the ENQ mode: the bytes that answer ENQ instead of the status byte.
    QByteArray BajtyEnq;
    // In the ENQ mode: after a frame whose body holds the text, the bytes that answer ENQ instead of the status
    // byte (none when empty).
    QMap<QByteArray, QByteArray> BajtyEnqDlaTresci;

protected:
    void Odebrano(uint8_t bajt) override;

private:
    void Ramka(const QByteArray& ramka);
    void Odpowiedz(const QByteArray& tresc, const QByteArray& kodKomendy, int kodStatusu);
    // Sends an answer, after XOFF when one is due, and XON when its time comes.
    void WyslijOdpowiedz(const QByteArray& odpowiedz);
    int KodStatusu(const TRamka& ramka, const QByteArray& kodKomendy) const;
    // The receipt's state after a frame; the status code, which refuses a cancel without an open receipt.
    int StanParagonu(const QByteArray& tresc, const QByteArray& kodKomendy, int kodStatusu);
    QByteArray DaneZegara() const;
    QByteArray DaneStatusu(bool pelny) const;
    QByteArray RamkaDanych(const QByteArray& tresc) const;

    const TTryb FTryb;
    enum class TStan { Poza, Esc, WRamce, EscWRamce } FStan = TStan::Poza;
    QByteArray FBufor;
    QList<TRamka> FRamki;
    int FEnq = 0;
    bool FOstatniaPrzyjeta = true;
    bool FParagonOtwarty = false;
    bool FStatusMilczy = false;
    bool FMilczy = false;
    // The XOFF is due before the next answer; it comes only once.
    bool FXoff = false;
    bool FXoffWyslany = false;
    // The answer of the next ENQ when the last frame has one of its own.
    std::optional<QByteArray> FBajtyEnqRamki;
};

} // namespace vhtest
