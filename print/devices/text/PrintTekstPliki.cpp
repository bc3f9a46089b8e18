/*
 * Writes text-mode output to a numbered file and, for one kind, sends the finished file on to a
 * printer port. BeginDoc reserves and opens the file, each block and page end appends lines, and
 * EndDoc commits it. Derived classes vary the name, the codes and the letter conversion.
 */
#include "print/devices/text/PrintTekstPliki.h"

#include "platform/rtl/WholeFile.h"
#include "print/devices/text/PlikWydruku.h"
#include "print/devices/text/PortyDrukarki.h"
#include "print/devices/text/TekstGeometria.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"

#include <QFile>

void TPrintFile::BeginDoc()
{
    WczytajKody();
    // The number is taken before UtworzPlik, which builds the name from it.
    fFileCount = TakePrintFileNumber();
    fSciezka = UtworzPlik();
    fTxtFile = std::make_unique<TWholeFile>(fSciezka, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    const QString poczatek = fKody.Init + KodLPI();
    // Without start codes the file begins directly with the text and not with an empty line.
    if (!poczatek.isEmpty())
        ZapiszLinie(poczatek);
}

QString TPrintFile::UtworzPlik()
{
    // A base name "Raport" with number 7 and kind ".prn" gives "Raport.7.prn.txt".
    const QString nazwa = QStringLiteral("%1.%2%3.txt")
                              .arg(fPrintParamList->FileNameForPrintToFile())
                              .arg(fFileCount)
                              .arg(RozszerzenieRodzaju());
    return PlikWydruku::Zarezerwuj(fPrintParamList, PrintCanvasFactory::CorrectFileName(nazwa));
}

void TPrintFile::ZapiszLinie(const QString& aLinia)
{
    const QByteArray bajty = Bajty(aLinia) + "\r\n";
    if (!fTxtFile)
        throw EInOutError(QStringLiteral("Plik wydruku nie jest rozpoczęty."));
    fTxtFile->Write(bajty);
}

void TPrintFile::KoniecBloku()
{
    TPrintTekst::KoniecBloku();
    for (int32_t i = 0; i < fSiatkaTekstowa.Count(); ++i)
        ZapiszLinie(PodajLinie(i));
}

// An empty feed code still writes a line ending.
void TPrintFile::EndPage() { ZapiszLinie(fKody.NextPage); }

void TPrintFile::EndDoc()
{
    // Moving the file out first leaves fTxtFile null even if Commit throws, so a second EndDoc
    // does nothing and later writes are refused.
    if (const std::unique_ptr<TWholeFile> plik = std::move(fTxtFile))
        plik->Commit();
}

void TPrintPrnFile::BeginDoc()
{
    TPrintFile::BeginDoc();
    // The start line is already written, so the conversion chosen here applies from the first
    // block on.
    UstawTlumaczenie();
}

QString TPrintPrnFileCopyLPT::UtworzPlik()
{
    return PlikWydruku::Zarezerwuj(fPrintParamList, QStringLiteral("Wydruk.%1.prn.txt").arg(fFileCount));
}

void TPrintPrnFileCopyLPT::EndDoc()
{
    // Commits the file before it is opened again for reading.
    TPrintPrnFile::EndDoc();
    QFile plik(fSciezka);
    if (const int readError = TWholeFile::OpenToRead(plik); readError != 0)
        throw EInOutError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(plik.fileName(), TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    PortyDrukarki::Wyslij(fPrintParamList->PortToPrint(), plik.readAll(), fPrintParamList->Title());
}

namespace TagiKodow {

// Wide print shares the ordinary pitch's tag; the separate "<WIDE>" tag tells them apart.
QString CPI(int32_t aCPI) { return QStringLiteral("<CPI_%1>").arg(aCPI == TekstGeometria::CpiSzerokiegoDruku ? TekstGeometria::CpiZwykly : aCPI); }
QString LPI(int32_t aLPI) { return QStringLiteral("<LPI_%1>").arg(aLPI); }

} // namespace TagiKodow

QString TPrintTxtCodeFile::KodCPI() { return TagiKodow::CPI(fCPI); }

QString TPrintTxtCodeFile::KodLPI() { return TagiKodow::LPI(fLPI); }

// Replaces the base version without consulting the settings, so no printer code set has to exist.
void TPrintTxtCodeFile::WczytajKody()
{
    fKody.BoldOn = QStringLiteral("<B>");
    fKody.BoldOff = QStringLiteral("</B>");
    fKody.ItalicOn = QStringLiteral("<I>");
    fKody.ItalicOff = QStringLiteral("</I>");
    fKody.WideOn = QStringLiteral("<WIDE>");
    fKody.WideOff = QStringLiteral("</WIDE>");
    fKody.NextPage = QStringLiteral("<KONIEC STRONY>");
    fKody.Init = QStringLiteral("<POCZATEK WYDRUKU>");
}
