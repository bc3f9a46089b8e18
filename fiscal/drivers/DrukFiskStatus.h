#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TdrukFisk;

// The pages of the status window, in their order.
enum class TStronaStatusu : int { Posnet = 0, Elzab = 1, Spark = 2, Giga = 3 };

// The values the status window shows, one per label or memo.
enum class TPoleStatusu {
    L_KodBleduWykonania, L_TrybPracy, L_LiczbaZerowanRAM, L_DataZapisu, L_LiczbaParagonow, L_StanGotowki,
    L_NumerUnikatowy, L_TotalizerZ, M_StawkiVAT, M_Totalizer,
    L_NrParagonu, L_PTUA, L_PTUB, L_PTUC, L_PTUD, L_NrUnikatowyElzab,
    L_NrKasjera, L_Sprzedaz, L_NrPar, L_NrFisk, L_TAXKod, L_NrUnikatowySPARK,
};

// The dialog "Status drukarki fiskalnej" as the drivers fill and show it. The window lives in the
// subsystem's ui part, which installs the factory below.
class IfDrukFiskStatus {
public:
    virtual ~IfDrukFiskStatus() = default;
    virtual void UstawTekst(TPoleStatusu pole, const QString& tekst) = 0;
    virtual void UstawLinieGiga(const QStringList& linie) = 0;
    virtual void PokazStrone(TStronaStatusu strona) = 0;
    // The driver whose cashier and printer commands the Spark buttons run; none by default.
    virtual void UstawDrukFisk(TdrukFisk* drukFisk) = 0;
    virtual int ShowModal() = 0;
};

// Filled by the fiscal windows when a program with windows starts.
extern std::function<std::unique_ptr<IfDrukFiskStatus>()> UtworzOknoStatusuDrukFisk;
