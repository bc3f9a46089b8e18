/*
 * Delivers the lines of a block when it ends, either to a callback or to a device. Each
 * KoniecBloku first runs the base version, which leaves the grid intact, and then fetches the
 * lines in rising order, the moment at which the codes are woven in.
 */
#include "print/devices/text/PrintTekstOld.h"

#include "print/devices/text/PrintTekstPliki.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QFileDevice>

#include <cerrno>

void TPrintTekstCanvasOld::KoniecBloku()
{
    TPrintTekst::KoniecBloku();
    for (int32_t i = 0; i < fSiatkaTekstowa.Count(); ++i) {
        const QString linia = PodajLinie(i);
        if (fOnTekst)
            fOnTekst(linia);
    }
}

void TPrintPrnFileOld::KoniecBloku()
{
    TPrintTekst::KoniecBloku();
    for (int32_t i = 0; i < fSiatkaTekstowa.Count(); ++i) {
        const QByteArray bajty = Bajty(PodajLinie(i)) + "\r\n";
        // Tested per line, so a block without lines needs no file.
        if (!fTxtFile)
            throw EInOutError(QStringLiteral("Błąd zapisu pliku wydruku"));
        // Cleared so that an older error is not reported; if it is still 0 after a failed write,
        // the device's own text is used.
        errno = 0;
        if (fTxtFile->write(bajty) != bajty.size()) {
            const int blad = errno;
            const auto* plik = qobject_cast<const QFileDevice*>(fTxtFile);
            throw EInOutError(QStringLiteral("Nie można zapisać pliku \"%1\": %2.")
                                  .arg(plik ? plik->fileName() : QString(),
                                       blad != 0 ? TWholeFile::ErrorText(blad) : fTxtFile->errorString()));
        }
    }
}

void TPrintPrnTxtFileOld::SetKodyDrukarki(const TKodyPrnTxt&)
{
    // Whatever codes the caller passes are dropped in favour of fixed tags.
    fKody.BoldOn = QStringLiteral("<B>");
    fKody.BoldOff = QStringLiteral("</B>");
    fKody.ItalicOn = QStringLiteral("<I>");
    fKody.ItalicOff = QStringLiteral("</I>");
}

QString TPrintPrnTxtFileOld::KodCPI() { return TagiKodow::CPI(fCPI); }

QString TPrintPrnTxtFileOld::KodLPI() { return TagiKodow::LPI(fLPI); }
