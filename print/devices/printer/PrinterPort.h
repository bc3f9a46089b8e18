#pragma once

#include <QByteArray>
#include <QString>

// A printer port opened for writing alone (LPT1 and LPT2 are /dev/lp0 and /dev/lp1 unless the
// environment variables TALVO_LPT1 and TALVO_LPT2 name other devices). Terminals are switched to raw
// mode so that every byte arrives as written.
class TPrinterPort {
public:
    TPrinterPort() = default;
    ~TPrinterPort();
    TPrinterPort(const TPrinterPort&) = delete;
    TPrinterPort& operator=(const TPrinterPort&) = delete;

    // The device of a port name ("LPT1", "LPT2") or of a local CUPS device URI; any other name is taken as a device path.
    static QString Urzadzenie(const QString& port);
    // False when the device cannot be opened or another program holds it.
    bool Otworz(const QString& sciezka);
    bool Otwarty() const { return FFd >= 0; }
    // Writes everything within the time-out in milliseconds; false with the error number otherwise.
    bool Zapisz(const QByteArray& dane, int timeoutMs, int& blad);
    void Zamknij();

private:
    int FFd = -1;
};
