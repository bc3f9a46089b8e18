#include "print/devices/printer/AllPrinters.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalConditions.h"
#include "platform/rtl/CodePage.h"
#include "platform/writers/DbfWriter.h"
#include "platform/writers/RtfPaintDevice.h"
#include "platform/writers/RtfWriter.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/EkranForm.h"
#include "print/devices/printer/PrinterPort.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// The integer field kind of the condition test.
constexpr uint8_t WarunekCalkowity = 3;

} // namespace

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

void TAllPrinter::ZapewnijPodglad()
{
    if (!FormaPodglad) {
        FPodglad = std::make_unique<TEkranForm>();
        FormaPodglad = FPodglad.get();
        FormaPodglad->fonZmianaSkali = [this] { ObliczFont(); };
        FormaPodglad->fonRysowanieStrony = [this] { FUstawionoFont = false; };
        // A scale below 0.1 is not set yet: the job starts with 1.
        FormaPodglad->fonSkalaCzcionki = [this] { return Skala < TPrintLength::FromDouble(0.1) ? 1.0 : Skala.ToDouble(); };
    }
}

void TAllPrinter::PodgladPrzygotuj()
{
    UstawPapier();
    ZapewnijPodglad();
    ResetFontu();
    ZmienFont(AktKody.Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
    FormaPodglad->PaintBoxFont() = QFont(Czcionka.nazwa);
    FormaPodglad->PaintBoxFont().setPointSize(std::max<int>(1, Czcionka.size));
    FormaPodglad->SetPaintBoxFontColor(KolorWin(Czcionka.kolor));
    FormaPodglad->UpdateFontResolution();
}

void TAllPrinter::PrzygotujDaneDrukarki()
{
    FUstawionoFont = false;
    switch (FRodzaj) {
    case rdGraficzny:
    case rdGIF:
        UstawPapier();
        ResetFontu();
        ZmienFont(AktKody.Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
        ObliczFont();
        break;
    case rdTekstowy:
    case rdDoPortu:
    case rdDoPlikuTxt:
        SetOrientation(poPortrait);
        UstawPapier();
        ResetFontu();
        break;
    case rdPDF:
        FPageNumber = 1;
        PodgladPrzygotuj();
        break;
    case rdRTF:
        FPageNumber = 1;
        FRodzaj = rdGraficzny;
        try {
            PodgladPrzygotuj();
        } catch (...) {
            FRodzaj = rdRTF;
            throw;
        }
        FRodzaj = rdRTF;
        break;
    default: break;
    }
}

void TAllPrinter::StartZadania()
{
    if (FPrinting)
        throw EPrinter(PrinterTexts::SPrinting);
    // Ports and files need no printer on this platform; the spooler's kinds hold its device.
    if (FRodzaj <= rdTekstowy)
        PrzejdzDoDC();
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    if (FPrinter)
        FPrinter->setDocName(Title);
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
    if (FRodzaj == rdGraficzny && FKilkaDokumentow) {
        if (FKilkaRozpoczete) {
            NewPage();
            return;
        }
        FKilkaRozpoczete = true;
    }
    OffsetX = OffsetY = TPrintLength();
    if (Skala < TPrintLength::FromDouble(0.1))
        Skala = TPrintLength(1);
    PrzerwacDruk = false;
    FUstawionoFont = false;
    FNrLinii = 1;
    if (WieleWydrukowEmail())
        ++FNrWydruku;
    switch (FRodzaj) {
    case rdGraficzny:
        UstawPapier();
        StartZadania();
        OtworzRysownik();
        ResetFontu();
        PrintZnakWodny();
        ZmienFont(AktKody.Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
        break;
    case rdTekstowy:
        SetOrientation(poPortrait);
        UstawPapier();
        FBufor.clear();
        KodyStartu();
        StartZadania();
        FRawJob = std::make_unique<TCupsRawJob>();
        try {
            FRawJob->Rozpocznij(PrinterDevices().value(PrinterIndex()).Device, Title);
        } catch (...) {
            FRawJob.reset();
            ResetZadania();
            throw;
        }
        ResetFontu();
        break;
    case rdDoPortu:
        SetOrientation(poPortrait);
        UstawPapier();
        StartZadania();
        FBufor.clear();
        OtworzPort();
        KodyStartu();
        ResetFontu();
        break;
    case rdDoPlikuTxt: {
        const QString nazwa = GetNazwaTXT();
        SetOrientation(poPortrait);
        UstawPapier();
        StartZadania();
        FPlikTxt.setFileName(nazwa);
        if (!FPlikTxt.open(DopiszDoIstniejacegoPliku ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)) {
            ResetZadania();
            throw EInOutError(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(nazwa, FPlikTxt.errorString()));
        }
        ZapiszPowstalyPlik(nazwa, false, false);
        ResetFontu();
        KodyStartu();
        break;
    }
    case rdDoDbf:
        if (!JestBDECreateTable())
            ::Abort();
        break;
    case rdNaEkran:
        UstawPapier();
        ZapewnijPodglad();
        // A new page image: a painter left on the old one (the PDF kind's canvas) ends first.
        ZamknijRysownik();
        FormaPodglad->UstawStroneMM(Papier.SzerokoscMM.ToDouble(), Papier.WysokoscMM.ToDouble());
        ResetFontu();
        ZmienFont(Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
        break;
    case rdNaEkranTxt:
        SetOrientation(poPortrait);
        UstawPapier();
        ZapewnijPodglad();
        // A new page image: a painter left on the old one (the PDF kind's canvas) ends first.
        ZamknijRysownik();
        FormaPodglad->UstawStroneMM(Papier.SzerokoscMM.ToDouble(), Papier.WysokoscMM.ToDouble());
        ResetFontu();
        FontStandart = true;
        RozmiarStandart = true;
        ZmienFont(QStringLiteral("Courier New"), 9, 0);
        FontStandart = false;
        RozmiarStandart = false;
        break;
    case rdArkusz: {
        const QString nazwa = GetNazwaArkusz();
        FPlikTxt.setFileName(nazwa);
        ZapiszPowstalyPlik(nazwa, false, false);
        if (!FPlikTxt.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInOutError(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(nazwa, FPlikTxt.errorString()));
        ResetFontu();
        break;
    }
    case rdGIF:
        FPageNumber = 1;
        UstawPapier();
        OtworzRysownik();
        ResetFontu();
        ZmienFont(Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
        break;
    case rdPDF: {
        const QString nazwa = GetNazwaPDF();
        FPageNumber = 1;
        ZapewnijPodglad();
        UstawPapier();
        ResetFontu();
        ZapiszPowstalyPlik(nazwa, false, false);
        FPdf = std::make_unique<TExportToPdf>(nullptr, nazwa, Papier.CalSzerPkt, Papier.CalWysPkt);
        FPdf->SetMarginesLewy(int((Papier.MarLewyFiz * TPrintLength(72) / TPrintLength::FromDouble(25.4)).Trunc()));
        FPdf->SetMarginesGorny(int((Papier.MarGornyFiz * TPrintLength(72) / TPrintLength::FromDouble(25.4)).Trunc()));
        FPdf->SetEmbedFonts(OsadzanieCzcionek);
        try {
            FPdf->StartJob();
            FPdf->StartPage();
        } catch (...) {
            FPdf.reset();
            throw;
        }
        ZmienFont(Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
        UstawFontKanwy();
        break;
    }
    case rdRTF: {
        FNazwaRtf = GetNazwaRTF();
        FPageNumber = 1;
        ZapewnijPodglad();
        UstawPapier();
        ResetFontu();
        ZapiszPowstalyPlik(FNazwaRtf, false, false);
        FRtf = std::make_unique<TRtfWriter>(Papier.MarLewyFiz.ToDouble(), Papier.MarGornyFiz.ToDouble(), FOrientacja == poLandscape);
        FRtfKanwa = std::make_unique<TRtfPaintDevice>(*FRtf, Papier.SzerokoscMM.ToDouble(), Papier.WysokoscMM.ToDouble(),
                                                      Papier.pktNaMmSzer.ToDouble(), Papier.pktNaMmWys.ToDouble());
        ZmienFont(Czcionka.nazwa, Czcionka.size, Czcionka.kolor);
        UstawFontKanwy();
        break;
    }
    }
    FStanStrony = 1;
}

void TAllPrinter::NewPage()
{
    FNrLinii = 1;
    OffsetX = OffsetY = TPrintLength();
    switch (FRodzaj) {
    case rdGraficzny:
        if (!FPrinting)
            throw EPrinter(PrinterTexts::SNotPrinting);
        FPrinter->newPage();
        ++FPageNumber;
        // Long jobs keep the program answering between pages.
        QCoreApplication::processEvents();
        PrintZnakWodny();
        break;
    case rdTekstowy:
        WyslijBufor();
        if (!FPrinting)
            throw EPrinter(PrinterTexts::SNotPrinting);
        ++FPageNumber;
        break;
    case rdDoPortu:
        AddTekstBezTl(KodySter.koniecstr);
        ZapiszDoPortu();
        break;
    case rdGIF:
        ZapiszStroneGif();
        WyczyscGif();
        OtworzRysownik();
        ++FPageNumber;
        break;
    case rdPDF:
        if (FPdf) {
            FPdf->EndPage();
            FPdf->StartPage();
        }
        break;
    case rdRTF:
        if (FRtf)
            FRtf->NowaStrona();
        break;
    case rdNaEkran:
    case rdNaEkranTxt:
        ZamknijRysownik();
        FormaPodglad->UstawStroneMM(Papier.SzerokoscMM.ToDouble(), Papier.WysokoscMM.ToDouble());
        break;
    default: break;
    }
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
        if (!strona || !kolumna) {
            OminacStrone = true;
            return;
        }
    }
    const TPrinterOrientation chciana = MaBycLandScape ? poLandscape : poPortrait;
    if (PapierAutomatyczny || FRodzaj > rdDoPortu) {
        if (CheckLandScape && FOrientacja != chciana) {
            EndDoc();
            SetOrientation(chciana);
            BeginDoc();
        } else if (FStanStrony != 0)
            NewPage();
        else
            BeginDoc();
        return;
    }
    if (FStanStrony != 0) {
        if (FRodzaj == rdTekstowy)
            WyslijBufor();
        else if (FRodzaj == rdDoPortu) {
            AddTekstBezTl(KodySter.koniecstr);
            ZapiszDoPortu();
        }
        EndDoc();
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
    if ((FKilkaDokumentow && FRodzaj == rdGraficzny) || PrzerwacDruk || FStanStrony == 0)
        return;
    switch (FRodzaj) {
    case rdGraficzny:
        if (!FPrinting)
            throw EPrinter(PrinterTexts::SNotPrinting);
        ZamknijRysownik();
        ResetZadania();
        break;
    case rdTekstowy: {
        // The job is over whatever the spooler answers: the state is reset before the last sending.
        std::unique_ptr<TCupsRawJob> zadanie = std::move(FRawJob);
        const bool wyslac = !FAborted;
        ResetZadania();
        FStanStrony = 0;
        if (wyslac) {
            AddTekstBezTl(KodySter.close);
            if (zadanie && zadanie->Trwa())
                zadanie->Wyslij(FBufor);
        }
        FBufor.clear();
        if (zadanie && zadanie->Trwa())
            zadanie->Zakoncz();
        break;
    }
    case rdDoPortu:
        try {
            if (!FAborted) {
                AddTekstBezTl(KodySter.koniecstr + KodySter.close);
                ZapiszDoPortu();
            }
        } catch (...) {
            FPort.reset();
            FStanStrony = 0;
            ResetZadania();
            throw;
        }
        FPort.reset();
        ResetZadania();
        break;
    case rdDoPlikuTxt:
        AddLiniaBezTl(KodySter.koniecstr + KodySter.close);
        FPlikTxt.close();
        ResetZadania();
        KomunikatPowstalePliki();
        break;
    case rdDoDbf:
        if (FDbf)
            FDbf->Zamknij();
        FDbf.reset();
        break;
    case rdArkusz:
        FPlikTxt.close();
        ResetZadania();
        KomunikatPowstalePliki();
        break;
    case rdGIF:
        ZapiszStroneGif();
        WyczyscGif();
        KomunikatPowstalePliki();
        break;
    case rdPDF:
        ZamknijRysownik();
        if (FPdf) {
            std::unique_ptr<TExportToPdf> pdf = std::move(FPdf);
            FStanStrony = 0;
            pdf->EndPage();
            pdf->EndJob();
            FPdf = std::move(pdf);
            if (PodpiszDokPDF)
                PodpiszPdf();
            FPdf.reset();
        }
        KomunikatPowstalePliki();
        break;
    case rdRTF:
        ZamknijRysownik();
        FRtfKanwa.reset();
        if (FRtf) {
            const std::unique_ptr<TRtfWriter> rtf = std::move(FRtf);
            FStanStrony = 0;
            rtf->Zapisz(FNazwaRtf);
        }
        KomunikatPowstalePliki();
        break;
    default: ZamknijRysownik(); break;
    }
    FStanStrony = 0;
}

void TAllPrinter::Abort()
{
    if (!FPrinting)
        throw EPrinter(PrinterTexts::SNotPrinting);
    if (FRodzaj == rdGraficzny && FPrinter)
        FPrinter->abort();
    if (FRawJob)
        FRawJob->Przerwij();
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
    FKilkaDokumentow = false;
    FKilkaRozpoczete = false;
    if (FRodzaj == rdGraficzny)
        EndDoc();
}

void TAllPrinter::UruchomWydrukZpodgladu()
{
    FStanStronyZapisany = FStanStrony;
    FStanStrony = 0;
}

void TAllPrinter::ZakonczWydrukZpodgladu() { FStanStrony = FStanStronyZapisany; }

void TAllPrinter::PokazEkran()
{
    ZapewnijPodglad();
    ZamknijRysownik();
    FormaPodglad->SetWasPrintedOnPodglad(WasPrintedOnPodglad);
    FormaPodglad->PokaZEkran();
    WasPrintedOnPodglad = FormaPodglad->WasPrintedOnPodglad();
    ZapSkala = FormaPodglad->Skala();
    SetCanvasDoDrukowania(nullptr);
    // The window ends with its showing: the next preview opens a fresh one at its first page.
    ZamknijRysownik();
    FormaPodglad = nullptr;
    FPodglad.reset();
}

void TAllPrinter::UstawStrone(int iloscStr, int IloscKol, int aAktStr, int aAktKol)
{
    ZapewnijPodglad();
    FormaPodglad->UstawStrone(iloscStr, IloscKol, aAktStr, aAktKol);
}
