#include "print/devices/text/PrintTekstPliki.h"

#include "print/devices/text/PlikWydruku.h"
#include "print/devices/text/PortyDrukarki.h"
#include "print/devices/text/TekstGeometria.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"

void TPrintFile::BeginDoc()
{
    WczytajKody();
    fFileCount = TakePrintFileNumber();
    const QString sciezka = UtworzPlik();
    fTxtFile.setFileName(sciezka);
    if (!fTxtFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(sciezka, fTxtFile.errorString()));
    const QString poczatek = fKody.Init + KodLPI();
    if (!poczatek.isEmpty())
        ZapiszLinie(poczatek);
}

QString TPrintFile::UtworzPlik()
{
    const QString nazwa = QStringLiteral("%1.%2%3.txt")
                              .arg(fPrintParamList->FileNameForPrintToFile())
                              .arg(fFileCount)
                              .arg(RozszerzenieRodzaju());
    return PlikWydruku::Zarezerwuj(fPrintParamList, PrintCanvasFactory::CorrectFileName(nazwa));
}

void TPrintFile::ZapiszLinie(const QString& aLinia)
{
    const QByteArray bajty = Bajty(aLinia) + "\r\n";
    if (fTxtFile.write(bajty) != bajty.size())
        throw EInOutError(
            QStringLiteral("Błąd zapisu pliku %1: %2").arg(fTxtFile.fileName(), fTxtFile.errorString()));
}

void TPrintFile::KoniecBloku()
{
    TPrintTekst::KoniecBloku();
    for (int32_t i = 0; i < fSiatkaTekstowa.Count(); ++i)
        ZapiszLinie(PodajLinie(i));
}

void TPrintFile::EndPage() { ZapiszLinie(fKody.NextPage); }

void TPrintFile::EndDoc()
{
    if (!fTxtFile.isOpen())
        return;
    const bool zapisany = fTxtFile.flush();
    fTxtFile.close();
    if (!zapisany)
        throw EInOutError(QStringLiteral("Błąd zapisu pliku %1").arg(fTxtFile.fileName()));
}

void TPrintPrnFile::BeginDoc()
{
    TPrintFile::BeginDoc();
    UstawTlumaczenie();
}

QString TPrintPrnFileCopyLPT::UtworzPlik()
{
    return PlikWydruku::Zarezerwuj(fPrintParamList, QStringLiteral("Wydruk.%1.prn.txt").arg(fFileCount));
}

void TPrintPrnFileCopyLPT::EndDoc()
{
    TPrintPrnFile::EndDoc();
    QFile plik(fTxtFile.fileName());
    if (!plik.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(plik.fileName(), plik.errorString()));
    PortyDrukarki::Wyslij(fPrintParamList->PortToPrint(), plik.readAll(), fPrintParamList->Title());
}

namespace TagiKodow {

QString CPI(int32_t aCPI) { return QStringLiteral("<CPI_%1>").arg(aCPI == TekstGeometria::CpiSzerokiegoDruku ? TekstGeometria::CpiZwykly : aCPI); }
QString LPI(int32_t aLPI) { return QStringLiteral("<LPI_%1>").arg(aLPI); }

} // namespace TagiKodow

QString TPrintTxtCodeFile::KodCPI() { return TagiKodow::CPI(fCPI); }

QString TPrintTxtCodeFile::KodLPI() { return TagiKodow::LPI(fLPI); }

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
