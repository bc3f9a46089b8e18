/*
 * Gives the Polish captions of print settings and fills combo boxes with them. Each entry pairs a
 * caption with an integer, so a choice can be identified by value and not by its position, which
 * varies with the options offered. The fill functions clear the combo first and can be called
 * again.
 */
#include "print/engine/ui/PrintWindowFun.h"

#include "controls/lists/vhComboBox.h"

#include <initializer_list>

QString PrintTypeCaption(TPrintType aPrintType)
{
    // There is no default label, so a compiler can warn about an enumerator without a caption. A
    // value outside the cases ends in an empty string.
    switch (aPrintType) {
    case ptGraphics: return QStringLiteral("Graficzny");
    case ptText: return QStringLiteral("Tekstowy");
    case ptPDFFile: return QStringLiteral("Do PDF");
    case ptTxtFile: return QStringLiteral("Do pliku TXT");
    case ptHtmlFile: return QStringLiteral("Do pliku HTML");
    case ptGifFile: return QStringLiteral("Do pliku GIF");
    case ptRTFFile: return QStringLiteral("Do RTF");
    case ptDBFFile: return QStringLiteral("Do pliku DBF");
    case ptCalcFile: return QStringLiteral("Do arkusza");
    case ptTxtCPIFile: return QStringLiteral("Do pliku z czytelnymi kodami");
    case ptPort: return QStringLiteral("Bezpośrednio do portu");
    case ptTxtPrnFile: return QStringLiteral("Do pliku z kodami");
    case ptCopyToPort: return QStringLiteral("Za pomocą polecenia COPY");
    case ptXMLFile: return QStringLiteral("Do pliku XML");
    case ptPDFBase: return QStringLiteral("Do bazy PDF");
    }
    return QString();
}

QString SaveToRegisterKindCaption(TPrintSaveToRegisterKind aKind)
{
    switch (aKind) {
    case psConfiguration: return QStringLiteral("Zgodnie z konfiguracją");
    case psYes: return QStringLiteral("Tak");
    case psNo: return QStringLiteral("Nie");
    }
    return QString();
}

// The flags add entries in between the fixed ones, so positions shift: ptPDFFile is at index 1
// without text printing and at index 2 with it. With all flags false there are 5 entries, with all
// true 15.
void FillPrintTypeCombo(TvhCustomComboBox* aCombo, bool aTxtIsPossible, bool aTabIsPossible, bool aBaseIsPossible)
{
    aCombo->Clear();
    const auto add = [aCombo](std::initializer_list<TPrintType> aTypes) {
        for (TPrintType type : aTypes)
            aCombo->AddInt(PrintTypeCaption(type), type);
    };
    add({ptGraphics});
    if (aTxtIsPossible)
        add({ptText});
    add({ptPDFFile, ptRTFFile});
    if (aBaseIsPossible)
        add({ptPDFBase});
    if (aTxtIsPossible)
        add({ptTxtFile});
    add({ptHtmlFile});
    if (aTabIsPossible)
        add({ptDBFFile, ptCalcFile, ptXMLFile});
    add({ptGifFile});
    if (aTxtIsPossible)
        add({ptTxtCPIFile, ptPort, ptTxtPrnFile, ptCopyToPort});
}

// The entries carry the enum values, so their order here can change without changing what a choice
// means.
void FillPageOrderCombo(TvhCustomComboBox* aCombo)
{
    aCombo->Clear();
    aCombo->AddInt(QStringLiteral("Kolejno"), potNormal);
    aCombo->AddInt(QStringLiteral("Odwrotnie"), potDownto);
    aCombo->AddInt(QStringLiteral("Najpierw nieparzyste"), potFirstOdd);
    aCombo->AddInt(QStringLiteral("Pytaj o każdą stronę"), potAscEveryPage);
}

// The values are plain numbers, 0 for upright and 1 for sideways, and code that reads or sets the
// choice must use the same two.
void FillOrientationCombo(TvhCustomComboBox* aCombo)
{
    aCombo->Clear();
    aCombo->AddInt(QStringLiteral("Pionowo"), 0);
    aCombo->AddInt(QStringLiteral("Poziomo"), 1);
}
