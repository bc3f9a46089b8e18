#pragma once

#include "print/devices/text/PrintTekst.h"

#include <memory>

class TCupsRawJob;
class TPrinterPort;

// Text printing straight to the printer port the settings name (LPT1 or LPT2), byte by byte.
class TPrintLpt : public TPrintTekst {
public:
    TPrintLpt();
    ~TPrintLpt() override;

    void BeginDoc() override;
    void KoniecBloku() override;
    void EndPage() override;
    void EndDoc() override;

    // The port's write time-out in milliseconds; 0 waits as long as the printer needs.
    int32_t TimeOut = 0;

protected:
    QString KodCPI() override { return KodCPIZKodow(); }
    QString KodLPI() override { return KodLPIZKodow(); }

private:
    void Wyslij(const QString& aTekst);

    std::unique_ptr<TPrinterPort> HDLPort;
};

// Text printing through the settings' printer as a raw job: each block leaves as one piece of data, of
// any length, and every page ends with the code set's page feed.
class TPrintTxtDriver : public TPrintTekst {
public:
    TPrintTxtDriver();
    ~TPrintTxtDriver() override;

    void BeginDoc() override;
    void KoniecBloku() override;
    void EndPage() override;
    void EndDoc() override;

protected:
    QString KodCPI() override { return KodCPIZKodow(); }
    QString KodLPI() override { return KodLPIZKodow(); }

private:
    void Wyslij(const QString& aTekst);

    std::unique_ptr<TCupsRawJob> fZadanie;
};
