/*
 * Runs the life of a print job: starting, turning pages, ending, aborting, joining several
 * documents and showing the preview. The steps that depend on the output kind go to Wyjscie(),
 * while the job's flags and counters are kept here. FStanStrony ties the steps together: 0 means
 * no open document, 1 one just begun, 2 one that has turned a page. BeginDoc must come before
 * NewPage or EndDoc, and NowaStrona picks among them from that state.
 */
#include "print/devices/printer/AllPrinters.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalConditions.h"
#include "platform/rtl/Finally.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"

namespace {

// The integer field kind of the condition test.
constexpr uint8_t WarunekCalkowity = 3;

} // namespace

// A set PodstawowaCzcionka overrides both name and size; without it, name and size fall back
// separately, each under its own flag, so a caller's custom value survives.
void TAllPrinter::ResetFontu()
{
    AktKody.AlignWLinii = 4;
    if (!PodstawowaCzcionka.nazwa.isEmpty()) {
        AktKody.Czcionka.nazwa = PodstawowaCzcionka.nazwa;
        AktKody.Czcionka.size = PodstawowaCzcionka.size;
    } else {
        if (FontStandart)
            AktKody.Czcionka.nazwa = QStringLiteral("Times New Roman");
        if (RozmiarStandart)
            AktKody.Czcionka.size = 12;
    }
    if (ZagStandart)
        AktKody.zag = 1;
    Czcionka = AktKody.Czcionka;
}

void TAllPrinter::PrzygotujDaneDrukarki()
{
    FUstawionoFont = false;
    Wyjscie().Przygotuj();
}

void TAllPrinter::StartZadania()
{
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    // Ports and files need no printer on this platform; the spooler's kinds hold its device.
    Wyjscie().ZajmijDrukarke();
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
}

void TAllPrinter::ResetZadania()
{
    FPrinting = false;
    FAborted = false;
    FPageNumber = 0;
    ZastosujCanvasDrukarkiDoObliczen = false;
    DrukNapisJakoZnakWodny = false;
}

void TAllPrinter::BeginDoc()
{
    FUtworzonePliki.clear();
    if (FKilkaDokumentow && Wyjscie().KilkaDokumentow()) {
        // In a joined group only the first document opens the job; later ones become further pages
        // of it, skipping the resets below.
        if (FKilkaRozpoczete) {
            NewPage();
            return;
        }
        FKilkaRozpoczete = true;
    }
    OffsetX = OffsetY = TPrintLength();
    // A scale below 0.1 counts as unset: 0.05 becomes 1, while 0.1 stays.
    if (Skala < TPrintLength::FromDouble(0.1))
        Skala = TPrintLength(1);
    PrzerwacDruk = false;
    FUstawionoFont = false;
    FNrLinii = 1;
    if (WieleWydrukowEmail())
        ++FNrWydruku;
    Wyjscie().Rozpocznij();
    FStanStrony = 1;
}

void TAllPrinter::NewPage()
{
    FNrLinii = 1;
    OffsetX = OffsetY = TPrintLength();
    Wyjscie().NowaStrona();
    FStanStrony = 2;
}

void TAllPrinter::NowaStrona(bool CheckLandScape, bool MaBycLandScape)
{
    PrzerwacDruk = false;
    OminacStrone = false;
    if (stronyWymienione) {
        const bool strona = Wymienione.isEmpty() || Global::ValueMatchesPattern(QString::number(AktStr), Wymienione, WarunekCalkowity);
        const bool kolumna =
            KolWymienione.isEmpty() || Global::ValueMatchesPattern(QString::number(AktKol), KolWymienione, WarunekCalkowity);
        // Page and column must both match; an empty pattern accepts everything. A skipped page
        // leaves the open document untouched.
        if (!strona || !kolumna) {
            OminacStrone = true;
            return;
        }
    }
    const TPrinterOrientation chciana = MaBycLandScape ? poLandscape : poPortrait;
    if (PapierAutomatyczny || !Wyjscie().KartkiRecznie()) {
        if (CheckLandScape && FOrientacja != chciana) {
            // Without an open document EndDoc does nothing, so this also serves the first page. In
            // a joined group EndDoc returns early and BeginDoc turns the page instead.
            EndDoc();
            SetOrientation(chciana);
            BeginDoc();
        } else if (FStanStrony != 0)
            NewPage();
        else
            BeginDoc();
        return;
    }
    // With hand-fed sheets each sheet is a job of its own.
    if (FStanStrony != 0) {
        Wyjscie().KoniecKartki();
        EndDoc();
        // EndDoc leaves the state as it was in a joined group, so it is cleared here.
        FStanStrony = 0;
    }
    if (CheckLandScape && FOrientacja != chciana)
        SetOrientation(chciana);
    QString pytanie = QStringLiteral("Drukuję ") + QString::number(AktStr) + QStringLiteral(" stronę z ") + QString::number(IloscStron);
    if (IloscKolumn > 1)
        pytanie += QStringLiteral(", ") + QString::number(AktKol) + QStringLiteral(" kolumnę z ") + QString::number(IloscKolumn);
    pytanie += QStringLiteral(" . Włóż nową kartkę");
    switch (Komunikat(pytanie, {TKomButtonType::kOK, TKomButtonType::kNie, TKomButtonType::kAnuluj}, TKomButtonType::kOK,
                      TKomRodzajOkna::kPytanie, QString(), QString(), -1, TArrayKDodIkony(), 100)) {
    case TKomButtonType::kNie: OminacStrone = true; break;
    case TKomButtonType::kAnuluj: PrzerwacDruk = true; break;
    default: BeginDoc(); break;
    }
}

void TAllPrinter::EndDoc()
{
    DopiszDoIstniejacegoPliku = false;
    // These early returns keep FStanStrony, which lets WydrukujKilkaDokumentowRazem end the group
    // later.
    if ((FKilkaDokumentow && Wyjscie().KilkaDokumentow()) || PrzerwacDruk || FStanStrony == 0)
        return;
    // The job is over also when its end failed: the next one begins anew.
    const TFinally koniec([this] { FStanStrony = 0; });
    Wyjscie().Zakoncz();
}

void TAllPrinter::Abort()
{
    if (!FPrinting)
        throw EPrinter(PrinterTexts::SNotPrinting);
    Wyjscie().Przerwij();
    FAborted = true;
    EndDoc();
}

void TAllPrinter::WlaczKilkaDokumentowRazem()
{
    FKilkaDokumentow = true;
    FKilkaRozpoczete = false;
}

void TAllPrinter::WydrukujKilkaDokumentowRazem()
{
    // Cleared first, since EndDoc would otherwise return without ending the job.
    FKilkaDokumentow = false;
    FKilkaRozpoczete = false;
    if (Wyjscie().KilkaDokumentow())
        EndDoc();
}

// Sets the preview's page state aside so the printout starts with no open document. There is one
// saved value, so calls must pair with ZakonczWydrukZpodgladu and not nest.
void TAllPrinter::UruchomWydrukZpodgladu()
{
    FStanStronyZapisany = FStanStrony;
    FStanStrony = 0;
}

void TAllPrinter::ZakonczWydrukZpodgladu() { FStanStrony = FStanStronyZapisany; }

void TAllPrinter::PokazEkran()
{
    TPodgladDrukarki& podglad = Wyjscie().OtworzPodglad();
    ZamknijRysownik();
    podglad.SetWasPrintedOnPodglad(WasPrintedOnPodglad);
    podglad.PokaZEkran();
    // Results are read back before ZamknijPodglad, while the preview is still open.
    WasPrintedOnPodglad = podglad.WasPrintedOnPodglad();
    ZapSkala = podglad.Skala();
    SetCanvasDoDrukowania(nullptr);
    Wyjscie().ZamknijPodglad();
}

void TAllPrinter::UstawStrone(int iloscStr, int IloscKol, int aAktStr, int aAktKol)
{
    Wyjscie().OtworzPodglad().UstawStrone(iloscStr, IloscKol, aAktStr, aAktKol);
}
