/*
 * Gives driver tests a status window that writes what it is told into a record, and a fixture that
 * wires it in. SetUp installs a factory whose windows share the one FOkno, so a test can read what
 * was shown once the window is gone. Waits land in FCzekania only for a driver passed through
 * Przygotuj, which also maps port 1 to the given device.
 */
#pragma once

#include "fiscal/drivers/DrukFisk.h"
#include "fiscal/drivers/DrukFiskStatus.h"
#include "fiscal/tests/FiscalTestSupport.h"

#include <QList>
#include <QMap>

namespace fiscaltest {

// The status window as a record of what the driver put into it.
class TZapisOknaStatusu final : public IfDrukFiskStatus {
public:
    struct TZapis {
        QMap<TPoleStatusu, QString> Teksty;
        QStringList LinieGiga;
        TStronaStatusu Strona = TStronaStatusu::Posnet;
        TdrukFisk* DrukFisk = nullptr;
        int Pokazano = 0;
        int Zwolniono = 0;
    };

    explicit TZapisOknaStatusu(TZapis& zapis) : FZapis(zapis) {}
    ~TZapisOknaStatusu() override { ++FZapis.Zwolniono; }

    void UstawTekst(TPoleStatusu pole, const QString& tekst) override { FZapis.Teksty[pole] = tekst; }
    void UstawLinieGiga(const QStringList& linie) override { FZapis.LinieGiga = linie; }
    void PokazStrone(TStronaStatusu strona) override { FZapis.Strona = strona; }
    void UstawDrukFisk(TdrukFisk* drukFisk) override { FZapis.DrukFisk = drukFisk; }
    // Counts first, so the first showing returns 1.
    int ShowModal() override { return ++FZapis.Pokazano; }

private:
    TZapis& FZapis;
};

// A driver test: the waits are recorded instead of slept and the status window is recorded.
class TDriverTest : public TFiscalTest {
protected:
    QList<int> FCzekania;
    TZapisOknaStatusu::TZapis FOkno;

    void SetUp() override
    {
        TFiscalTest::SetUp();
        UtworzOknoStatusuDrukFisk = [this] { return std::make_unique<TZapisOknaStatusu>(FOkno); };
    }
    void TearDown() override
    {
        // The factory holds this fixture's address, so it is dropped before the fixture ends.
        UtworzOknoStatusuDrukFisk = nullptr;
        TFiscalTest::TearDown();
    }

    void Przygotuj(TdrukFisk& drukarka, const QString& urzadzenie)
    {
        PortyCOM::UstawUrzadzeniePortu(1, urzadzenie);
        drukarka.KonfFisk.NrPortuDrukarki = 1;
        drukarka.Czekaj = [this](int ms) { FCzekania << ms; };
    }
};

} // namespace fiscaltest
