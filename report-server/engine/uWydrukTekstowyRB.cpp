/*
 * Prints a report as text in two stages joined by a file on disk. The engine first writes the
 * report to that file, asking TextPage for the page size through a callback; then the print dialog
 * calls KonwertujLinie, which reads the file line by line into the line-report printer. The dialog
 * is kept between prints, and the file has to stay in place until the dialog has finished, because
 * each run reads it again.
 */
#include "report-server/engine/uWydrukTekstowyRB.h"

#include "foundation/messages/komunikaty.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"
#include "report-server/engine/ScriptFunctionsBiblRF.h"
#include "report-server/engine/uDrukarz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A text page when the report gives none: characters per line, lines per page.
constexpr int32_t DefaultWidth = 120;
constexpr int32_t DefaultHeight = 66;

const QString DeviceName = QStringLiteral("ReportTextFile");
const QString BrakDefinicji = QStringLiteral("Brak definicji tekstowej raportu.");

} // namespace

TWydrukTekstowyRB::TWydrukTekstowyRB(const TvhIntf<iTvhReport>& aRaport)
    : FRaport(aRaport), FRaportTekstowoDoPlik(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TmpTxt.txt")))
{
    // The callback holds a bare this, so the destructor has to unregister it before the object
    // goes away.
    FRaport->SetTextPageCallback([this] { return TextPage(); });
}

TWydrukTekstowyRB::~TWydrukTekstowyRB()
{
    // The report may outlive this object.
    FRaport->SetTextPageCallback(TvhTextPageCallback());
}

bool TWydrukTekstowyRB::DrukujTXT(bool aShowDialogTxt)
{
    FRaport->SetDeviceType(DeviceName);
    FRaport->SetShowPrintDialog(false);
    FRaport->SetTextFileName(FRaportTekstowoDoPlik);
    // A file left by an earlier print must not pass for this report's text form.
    QFile::remove(FRaportTekstowoDoPlik);
    if (!FRaport->PrintToDevice(DeviceName, false))
        return false;
    // Created after the print because QFileInfo caches what it reads; an earlier one could still
    // describe the removed file.
    const QFileInfo plik(FRaportTekstowoDoPlik);
    if (!plik.exists())
        BladOk(BrakDefinicji, 100);
    QString nazwa;
    FRaport->GetReportName(nazwa);
    if (!plik.exists() || plik.size() == 0) {
        Inf(QStringLiteral("Zestawienie  \"") + nazwa + QStringLiteral("\"  jest puste."), 100);
        return true;
    }
    const QString tytul = QStringLiteral("Formularz: ") + nazwa;
    // Asking for the dialog discards the kept one, so it is built anew below; silent prints reuse
    // it and only get new titles.
    if (aShowDialogTxt)
        FRE_Wydruk.reset();
    if (!FRE_Wydruk) {
        FRE_Wydruk = mCreateRE_Wydruk(nullptr, tytul, 3600);
        // Capturing this is sound because the dialog is owned by this object and is destroyed with
        // it.
        FRE_Wydruk->SetOnProceduraDruk([this](iDrukarzRB& drukarz, bool) { KonwertujLinie(drukarz); });
        FRE_Wydruk->SetZamknijPoDrukuj(true);
        FRE_Wydruk_ByloShow = false;
    }
    FRE_Wydruk->Drukarz().SetTytul(tytul);
    FRE_Wydruk->SetTytul(tytul);
    if (!FDrukNaDrukarkaZRaportu) {
        if (aShowDialogTxt) {
            FRE_Wydruk->ShowModal();
            FRE_Wydruk_ByloShow = true;
        } else {
            FRE_Wydruk->BBDrukClick(Printer().PrinterName());
        }
        return FRE_Wydruk->BylWydruk();
    }
    const int zapamietana = Printer().PrinterIndex();
    QString drukarka;
    FRaport->GetPrinterName(drukarka);
    const int indeks = Printer().Printers().indexOf(drukarka);
    {
        // The printer comes back also after a failed print; the print's error is then the one reported.
        const TFinally back([zapamietana] {
            if (Printer().PrinterIndex() != zapamietana)
                Printer().SetPrinterIndex(zapamietana);
        });
        // indexOf gives -1 when no installed printer has exactly the report's printer name; the
        // user then chooses one in the dialog, even if aShowDialogTxt is false.
        if (indeks < 0) {
            FRE_Wydruk->ShowModal();
        } else {
            // A dialog that was never shown has not read its stored settings yet, so that is done
            // here before the silent print.
            if (!FRE_Wydruk_ByloShow)
                FRE_Wydruk->FormShow();
            Printer().SetPrinterIndex(indeks);
            FRE_Wydruk->BBDrukClick(Printer().PrinterName());
        }
    }
    return FRE_Wydruk->BylWydruk();
}

bool TWydrukTekstowyRB::OkTypWydruku(bool aDrukGdyJestTypDruk)
{
    return FRaport->IsVarOnReport(QStringLiteral("TYP_DRUKU")) == aDrukGdyJestTypDruk;
}

void TWydrukTekstowyRB::KonwertujLinie(iDrukarzRB& aDrukarz) const
{
    QFile plik(FRaportTekstowoDoPlik);
    if (!plik.exists()) {
        BladOk(BrakDefinicji, 100);
        return;
    }
    if (const int readError = TWholeFile::OpenToRead(plik); readError != 0)
        throw EInOutError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(FRaportTekstowoDoPlik, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    // One decoder serves the whole file: it drops a byte order mark at the very start and carries
    // its state from line to line.
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!plik.atEnd()) {
        QByteArray bajty = plik.readLine();
        // The line feed goes first so that the carriage return before it becomes the last byte:
        // "abc\r\n" ends as "abc".
        if (bajty.endsWith('\n'))
            bajty.chop(1);
        if (bajty.endsWith('\r'))
            bajty.chop(1);
        const QString linia = BiblRF::TagiNaKody(utf8.decode(bajty));
        if (linia.isEmpty())
            aDrukarz.NastepnaLinia();
        else
            aDrukarz.AddLinia(linia, QString());
    }
    // This closing line, character code 1 and a full stop, follows the file's lines even when the
    // file is empty.
    aDrukarz.AddLinia(QString(QChar(1)) + u'.', QString());
}

QVariant TWydrukTekstowyRB::TextPage()
{
    if (!FRaport->TextOutputRunning())
        return false;
    int32_t width = 0;
    int32_t height = 0;
    // When the report gives no size, both values are replaced together, so the answer is 120 by 66
    // and never a mix.
    if (!FRaport->GetTextPageSize(width, height)) {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    return FRaport->TextPageAnswer(width, height);
}
