#pragma once

#include "testing/fiscal/SymulatorPty.h"

#include <QDateTime>
#include <QList>
#include <QSet>

namespace vhtest {

// A Spark fiscal printer: frames STX, command, ETX and an XOR checksum, answered by ACK, NAK or a reply frame.
// "S1" answers the status fields from character 4, separated by line feeds, and the clock at character 33
// (firmware 1.08) or 59; ENQ alone answers a status frame. "PC" opens a receipt, "18" prints it and "7"
// cancels it; the cancel is refused when no receipt is open.
class TSymulatorSpark : public TSymulatorPty {
public:
    explicit TSymulatorSpark(bool wersja108 = false);
    ~TSymulatorSpark() override;

    // The commands of the frames received, without STX, ETX and checksum, in order.
    QList<QByteArray> Komendy() const;
    // How many lone ENQ bytes came.
    int IleEnq() const;

    // Set before the code under test runs.
    QDateTime Zegar = QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30));
    QList<QByteArray> PolaStatusu = {"1", "2500", "7", "5", "123", "AB1"};
    // Commands whose first characters are one of these are refused with NAK.
    QList<QByteArray> NakDla;
    // Nothing is answered at all.
    bool Milczy = false;
    // Commands whose first characters are one of these get their ACK or NAK garbled on the line (0x7F).
    QList<QByteArray> ZnieksztalconeDla;
    // The receipts printed.
    int IleParagonow() const;
    // "S1" is answered with a stream of bytes without an end.
    bool ZepsutaOdpowiedz = false;

protected:
    void Odebrano(uint8_t bajt) override;

private:
    void Ramka(const QByteArray& komenda, uint8_t suma);
    QByteArray OdpowiedzS1() const;

    const bool FWersja108;
    enum class TStan { Poza, WRamce, Suma } FStan = TStan::Poza;
    QByteArray FRamka;
    QList<QByteArray> FKomendy;
    int FEnq = 0;
    bool FParagonOtwarty = false;
    int FParagony = 0;
};

} // namespace vhtest
