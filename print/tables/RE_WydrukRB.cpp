/*
 * Lets the report server print through the line-report print. A TRE_WydrukRB owns a TRE_Wydruk and
 * wraps its printer in a TDrukarzRB, so a print procedure written against iDrukarzRB fills the
 * very description the print then outputs. Other calls go straight to the owned print. Zainstaluj
 * stores the factory in TworzRE_WydrukRB and has to run before prints are asked for through that
 * hook.
 */
#include "print/tables/RE_WydrukRB.h"

#include "platform/rtl/Exception.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/tables/RE_Wydruk.h"

namespace {

class TDrukarzRB : public iDrukarzRB {
public:
    explicit TDrukarzRB(TDrukarz& drukarz) : FDrukarz(drukarz) {}
    void AddLinia(const QString& text, const QString& options) override { FDrukarz.Poz.AddLinia(text, options); }
    void NastepnaLinia() override { FDrukarz.Poz.NastepnaLinia(); }
    QString Tytul() const override { return FDrukarz.Tytul(); }
    void SetTytul(const QString& value) override { FDrukarz.SetTytul(value); }

private:
    TDrukarz& FDrukarz;
};

class TRE_WydrukRB : public iRE_WydrukRB {
public:
    TRE_WydrukRB(QWidget* AOwner, const QString& aTytul, int aNrUstawien, TAllPrinter* urzadzenie)
        : FOwner(AOwner), FWydruk(TRE_Wydruk::mCreate(aTytul, aNrUstawien, {}, urzadzenie)), FDrukarz(*FWydruk->Drukarz())
    {
    }

    void SetOnProceduraDruk(const TProceduraDruk& value) override
    {
        // Wrapping an empty function would leave OnProceduraDruk set and fail when called, so an
        // empty value clears the event instead.
        if (!value) {
            FWydruk->OnProceduraDruk = nullptr;
            return;
        }
        // The procedure gets the wrapper FDrukarz; the printer passed in is used only to clear a
        // failed fill.
        FWydruk->OnProceduraDruk = [this, value](TDrukarz& drukarz, bool podglad) {
            // A fill that failed half way leaves nothing behind for the next run.
            try {
                value(FDrukarz, podglad);
            } catch (...) {
                for (TopisDruk* l : drukarz.Listy())
                    l->Wyczysc();
                drukarz.WyczyscDefinicje();
                throw;
            }
        };
    }
    void SetZamknijPoDrukuj(bool value) override { FWydruk->ZamknijPoDrukuj = value; }
    bool BylWydruk() const override { return FWydruk->BylWydruk(); }
    iDrukarzRB& Drukarz() override { return FDrukarz; }
    QString Tytul() const override { return FWydruk->Tytul(); }
    void SetTytul(const QString& value) override { FWydruk->SetTytul(value); }
    int NrUstawien() const override { return FWydruk->NrUstawien(); }
    void BBDrukClick(const QString& printerName) override
    {
        // Without a printer name the device keeps its own: the settings may print to a file.
        if (!printerName.isEmpty()) {
            TAllPrinter& d = FWydruk->Drukarz()->Urzadzenie();
            // An unknown name gives -1 and raises before the device is changed or the print
            // started.
            const int indeks = int(d.Printers().indexOf(printerName));
            if (indeks < 0)
                throw Exception(QStringLiteral("Drukarka \"%1\" nie jest zainstalowana.").arg(printerName));
            d.SetPrinterIndex(indeks);
        }
        FWydruk->BBDrukClick();
    }
    void FormShow() override { FWydruk->FormShow(); }
    int ShowModal() override { return FWydruk->ShowModal(FOwner); }
    TRE_Wydruk& Wydruk() { return *FWydruk; }

private:
    QWidget* FOwner;
    // Must stay declared before FDrukarz, which takes a reference to this print's printer during
    // construction.
    std::unique_ptr<TRE_Wydruk> FWydruk;
    TDrukarzRB FDrukarz;
};

} // namespace

namespace RE_WydrukRB {

std::unique_ptr<iRE_WydrukRB> Utworz(QWidget* AOwner, const QString& aTytul, int aNrUstawien, TAllPrinter* urzadzenie)
{
    return std::make_unique<TRE_WydrukRB>(AOwner, aTytul, aNrUstawien, urzadzenie);
}

// The cast is unchecked, so the argument must be a print made by Utworz.
TRE_Wydruk& Wydruk(iRE_WydrukRB& wydruk) { return static_cast<TRE_WydrukRB&>(wydruk).Wydruk(); }

void Zainstaluj()
{
    TworzRE_WydrukRB = [](QWidget* AOwner, const QString& aTytul, int aNrUstawien) { return Utworz(AOwner, aTytul, aNrUstawien); };
}

} // namespace RE_WydrukRB
