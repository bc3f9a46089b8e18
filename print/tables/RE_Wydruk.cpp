/*
 * Runs a printout from a window: the document is described first, then previewed, printed or
 * e-mailed through a printer object. TRE_Wydruk works with Fdrukarz, which mCreate sets up;
 * TRE_WydrukTab prints a data set with its own FdrukarzTab and leaves Fdrukarz empty. The
 * description comes from a handler if one is set and otherwise from the class's own method. The
 * windows themselves are supplied through RE_WydrukHooks, which must be filled before ShowModal is
 * called.
 */
#include "print/tables/RE_Wydruk.h"

#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/UstawieniaDrukarza.h"

#include <algorithm>

TRE_WydrukHooks RE_WydrukHooks;

namespace {

[[noreturn]] void BrakOkna()
{
    throw Exception(QStringLiteral("Okno wydruku jest niedostępne: program nie ma okien wydruków wierszowych."));
}

} // namespace

TRE_Wydruk::TRE_Wydruk(const QString& aTytul, int aNrUstawien) : FTytul(aTytul), FNrUstawien(aNrUstawien) {}

TRE_Wydruk::~TRE_Wydruk() = default;

std::unique_ptr<TRE_Wydruk> TRE_Wydruk::mCreate(const QString& aTytul, int aNrUstawien, const TKlasaPropSavera& aPropSaverClass,
                                                TAllPrinter* urzadzenie, QObject* AOwner)
{
    std::unique_ptr<TRE_Wydruk> w(new TRE_Wydruk(aTytul, aNrUstawien));
    w->Fdrukarz = aPropSaverClass ? TDrukarz::mCreatePropSaver(AOwner, aNrUstawien, aPropSaverClass, urzadzenie)
                                  : std::make_unique<TDrukarz>(urzadzenie, aNrUstawien);
    w->Fdrukarz->SetTytul(aTytul);
    return w;
}

// Needs Fdrukarz, so it works only on an object that has one, such as those from mCreate. The
// exception is passed on after the cleanup, which keeps the caller from printing half a
// description.
void TRE_Wydruk::WywolajProcedure(bool podglad)
{
    // A description cut short by a failure is dropped: the next run describes the printout anew.
    try {
        if (OnProceduraDruk)
            OnProceduraDruk(*Fdrukarz, podglad);
        else
            ProceduraDruk(*Fdrukarz, podglad);
    } catch (...) {
        Fdrukarz->PorzucOpis();
        throw;
    }
}

void TRE_Wydruk::ProceduraDruk(TDrukarz&, bool) {}

void TRE_Wydruk::BBpodClick() { Podglad(); }

// The flag is set before printing, so it stays set even when Drukuj throws; FormActivate clears
// it.
void TRE_Wydruk::BBDrukClick()
{
    FBylWydruk = true;
    Drukuj();
}

// Sends the printout by e-mail, whatever the name suggests, and sets the same flag as printing
// does.
void TRE_Wydruk::BBPomocClick()
{
    FBylWydruk = true;
    Wyslij();
}

void TRE_Wydruk::BBopcjeClick() { Opcje(); }

void TRE_Wydruk::Podglad()
{
    WywolajProcedure(true);
    Fdrukarz->Podglad();
}

void TRE_Wydruk::Drukuj()
{
    WywolajProcedure(false);
    Fdrukarz->Drukuj(false);
    // Not reached when describing or printing throws, so the window then stays open.
    if (ZamknijPoDrukuj)
        Zamknij(mrOk);
}

void TRE_Wydruk::Wyslij()
{
    WywolajProcedure(false);
    Fdrukarz->Email(QString(), QString(), true);
}

void TRE_Wydruk::Opcje() { Fdrukarz->Ustawienia(false); }

// Without a handler the result code is dropped and FormClose is called directly, so the settings
// are still saved.
void TRE_Wydruk::Zamknij(int wynik)
{
    if (OnZamknij)
        OnZamknij(wynik);
    else
        FormClose();
}

// The name is written to file at once, not on closing. Without a printer object or its settings
// saver it is silently ignored, and GetPrinterName then returns an empty string.
void TRE_Wydruk::SetPrinterName(const QString& aNewPrinterName)
{
    TDrukarz* d = DrukarzUstawien();
    if (!d || !d->PropSaverStan())
        return;
    d->PropSaverStan()->SetNazwaDrukarki(aNewPrinterName);
    d->PropSaverStan()->SaveToFile();
}

QString TRE_Wydruk::GetPrinterName() const
{
    TDrukarz* d = DrukarzUstawien();
    return d && d->PropSaverStan() ? d->PropSaverStan()->NazwaDrukarki() : QString();
}

void TRE_Wydruk::FormShow()
{
    // Fdrukarz is empty in the table class, hence the test here and in FormClose.
    if (Fdrukarz)
        Fdrukarz->ZEW_OdczytajUstawienia();
}

void TRE_Wydruk::FormActivate() { FBylWydruk = false; }

void TRE_Wydruk::FormClose()
{
    if (Fdrukarz)
        Fdrukarz->ZapiszUstawienia();
}

int TRE_Wydruk::ShowModal(QWidget* AOwner)
{
    if (!RE_WydrukHooks.Pokaz)
        BrakOkna();
    return RE_WydrukHooks.Pokaz(AOwner, *this);
}

// Takes over the printer object, which must not be null, and copies its settings into fields of
// its own; ZapiszOpcje copies them back.
TRE_WydrukTab::TRE_WydrukTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku, uint8_t aZageszczeniePozycji,
                             std::unique_ptr<TDrukarzTab> drukarz)
    : TRE_Wydruk(aTytul, aNrUstawien), ZageszczeniePozycji(aZageszczeniePozycji), FdrukarzTab(std::move(drukarz))
{
    FdrukarzTab->PlikDoDruku = aPlikDoDruku;
    FdrukarzTab->SetTytul(aTytul);
    FdrukarzTab->ZageszczenieTabeli = aZageszczeniePozycji;
    SposobPodkreslenia = FdrukarzTab->Ustaw.SposobPodkreslenia;
    // Held within 0 to 10: a stored 15 becomes 10 and -1 becomes 0.
    IloscLiniiWydruku = std::clamp(FdrukarzTab->Ustaw.IloscLiniiWydruku, 0, 10);
    const auto* q = dynamic_cast<const TvhQuery*>(aPlikDoDruku);
    // True only for a TvhQuery with marking enabled and at least one marked row. Another kind of
    // data set, or none, fails the cast and gives false.
    WyborZaznaczonych = q && q->MarkEnabled() && q->AnyRowMarked();
    TylkoZaznaczone = WyborZaznaczonych;
}

std::unique_ptr<TRE_WydrukTab> TRE_WydrukTab::mCreateTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku,
                                                         uint8_t aZageszczeniePozycji, TAllPrinter* urzadzenie)
{
    return std::unique_ptr<TRE_WydrukTab>(new TRE_WydrukTab(aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji,
                                                            std::make_unique<TDrukarzTab>(urzadzenie, aNrUstawien)));
}

// Differs from mCreateTab only in creating the printer object with Definiowany set.
std::unique_ptr<TRE_WydrukTab> TRE_WydrukTab::mCreateTabDef(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku,
                                                            uint8_t aZageszczeniePozycji, TAllPrinter* urzadzenie)
{
    TDrukarz::TTworzenie t;
    t.Definiowany = true;
    return std::unique_ptr<TRE_WydrukTab>(new TRE_WydrukTab(aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji,
                                                            std::make_unique<TDrukarzTab>(urzadzenie, aNrUstawien, t)));
}

void TRE_WydrukTab::ZapiszOpcje()
{
    FdrukarzTab->Ustaw.SposobPodkreslenia = SposobPodkreslenia;
    FdrukarzTab->Ustaw.IloscLiniiWydruku = IloscLiniiWydruku;
    // Both must be true: once WyborZaznaczonych is off, the printer object gets false even if the
    // field TylkoZaznaczone is still true.
    FdrukarzTab->TylkoZaznaczone = WyborZaznaczonych && TylkoZaznaczone;
}

void TRE_WydrukTab::WywolajProcedureTab(bool podglad)
{
    // Copied before the description, so the procedure finds the current choices in the printer
    // object and can still change them.
    ZapiszOpcje();
    try {
        if (OnProceduraDrukTab)
            OnProceduraDrukTab(*FdrukarzTab, podglad);
        else
            ProceduraDrukTab(*FdrukarzTab, podglad);
    } catch (...) {
        FdrukarzTab->PorzucOpis();
        throw;
    }
}

void TRE_WydrukTab::ProceduraDrukTab(TDrukarzTab&, bool) {}

void TRE_WydrukTab::Podglad()
{
    WywolajProcedureTab(true);
    FdrukarzTab->Podglad();
}

void TRE_WydrukTab::Drukuj()
{
    WywolajProcedureTab(false);
    FdrukarzTab->Drukuj(false);
    if (ZamknijPoDrukuj)
        Zamknij(mrOk);
}

void TRE_WydrukTab::Wyslij()
{
    WywolajProcedureTab(false);
    FdrukarzTab->Email(QString(), QString(), true);
}

void TRE_WydrukTab::Opcje() { FdrukarzTab->Ustawienia(false); }

void TRE_WydrukTab::FormClose()
{
    TRE_Wydruk::FormClose();
    // Copies the choices to the printer object even when the window closes without printing.
    ZapiszOpcje();
}

int TRE_WydrukTab::ShowModal(QWidget* AOwner)
{
    if (!RE_WydrukHooks.PokazTab)
        BrakOkna();
    return RE_WydrukHooks.PokazTab(AOwner, *this);
}

// Options are found as case-sensitive substrings, so "-z-p" works as well as "-p -z". With "-z"
// the constructor's TylkoZaznaczone may remain true, but ZapiszOpcje then passes false. The object
// lives only until ShowModal returns, and the result is not reported to the caller.
void DrukujTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku, const QString& aOpcje,
               uint8_t aZageszczeniePozycji, const TEventProcDrukTab& aProcedura)
{
    const std::unique_ptr<TRE_WydrukTab> w = TRE_WydrukTab::mCreateTab(aTytul, aNrUstawien, aPlikDoDruku, aZageszczeniePozycji);
    if (aOpcje.contains(QStringLiteral("-z")))
        w->WyborZaznaczonych = false;
    w->WyborPodkreslenia = !aOpcje.contains(QStringLiteral("-p"));
    w->WyborIlosciLinii = !aOpcje.contains(QStringLiteral("-l"));
    w->OnProceduraDrukTab = aProcedura;
    w->ShowModal(nullptr);
}
