/*
 * Gives the report server's printing interface a working body by holding one TDrukarz and
 * forwarding calls to it. Added lines gather in its Poz list, and Drukuj picks the target printer
 * by name before starting the printout. Zainstaluj stores a factory in TworzDrukarzRB, so it has
 * to run before anyone creates printers through that hook.
 */
#include "print/devices/drukarz/DrukarzRB.h"

#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/AllPrinters.h"

namespace {

class TDrukarzRB : public iDrukarzRB {
public:
    TDrukarzRB(int aNrUstawien, TAllPrinter* urzadzenie) : FDrukarz(urzadzenie, aNrUstawien) {}

    void AddLinia(const QString& text, const QString& options) override { FDrukarz.Poz.AddLinia(text, options); }
    void NastepnaLinia() override { FDrukarz.Poz.NastepnaLinia(); }
    QString Tytul() const override { return FDrukarz.Tytul(); }
    void SetTytul(const QString& value) override { FDrukarz.SetTytul(value); }
    void WyczyscDefinicje() override
    {
        for (TopisDruk* l : FDrukarz.Listy())
            l->Wyczysc();
        FDrukarz.WyczyscDefinicje();
    }
    void Drukuj(const QString& printerName) override
    {
        TAllPrinter& d = FDrukarz.Urzadzenie();
        // An empty name skips the lookup and ends as -1, so it is refused exactly like an unknown
        // one and SetPrinterIndex never gets a negative index.
        const int indeks = printerName.isEmpty() ? -1 : int(d.Printers().indexOf(printerName));
        if (indeks < 0)
            throw Exception(QStringLiteral("Drukarka \"%1\" nie jest zainstalowana.").arg(printerName));
        d.SetPrinterIndex(indeks);
        FDrukarz.Drukuj();
    }
    void ZEW_OdczytajUstawienia() override { FDrukarz.ZEW_OdczytajUstawienia(); }
    void ZapiszUstawienia() override { FDrukarz.ZapiszUstawienia(); }

private:
    TDrukarz FDrukarz;
};

} // namespace

namespace DrukarzRB {

std::unique_ptr<iDrukarzRB> Utworz(int aNrUstawien, TAllPrinter* urzadzenie)
{
    return std::make_unique<TDrukarzRB>(aNrUstawien, urzadzenie);
}

void Zainstaluj()
{
    TworzDrukarzRB = [](int aNrUstawien) { return Utworz(aNrUstawien); };
}

} // namespace DrukarzRB
