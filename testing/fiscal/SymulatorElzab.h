#pragma once

#include "testing/fiscal/SymulatorPty.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

namespace vhtest {

// An Elzab fiscal printer: ESC, a command byte and its fixed-width data; ACK or NAK, followed for queries by
// their data bytes. Bytes outside a command are ignored. A confirmed receipt ('$') counts in NrParagonu.
class TSymulatorElzab : public TSymulatorPty {
public:
    struct TKomenda {
        char kod;
        QByteArray dane;
    };

    TSymulatorElzab();
    ~TSymulatorElzab() override;

    QList<TKomenda> Komendy() const;
    // The command bytes received, in order.
    QByteArray Kody() const;

    // Set before the code under test runs.
    QDateTime Zegar = QDateTime(QDate(2026, 12, 13), QTime(10, 20));
    uint16_t NrParagonu = 1234;
    QByteArray Stawki = QByteArray("\x17\x08\x05\x00", 4);
    QByteArray NrUnikatowy = "ABC12345678";
    uint8_t Status1 = 0;
    uint8_t Status2 = 0;
    // Commands answered with NAK.
    QSet<char> NakDla;
    // Commands whose ACK or NAK is garbled on the line (0x7F).
    QSet<char> ZnieksztalconeDla;
    bool Milczy = false;
    // Bytes sent before the answer of each query, which the driver must skip.
    int SmieciPrzedOdpowiedzia = 0;
    // After this command, the receipt number query ('f') is answered with NAK.
    char NakNumeruPo = 0;
    // The answers of these commands wait this long first.
    QMap<char, int> OpoznienieDla;

protected:
    void Odebrano(uint8_t bajt) override;

private:
    void Wykonaj(char kod, const QByteArray& dane);
    QByteArray DaneZapytania(char kod) const;

    enum class TStan { Poza, Kod, Dane } FStan = TStan::Poza;
    char FKod = 0;
    QByteArray FDane;
    QList<TKomenda> FKomendy;
    bool FNakNumeru = false;
};

} // namespace vhtest
