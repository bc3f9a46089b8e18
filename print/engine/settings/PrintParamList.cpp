/*
 * Holds the settings of one printout with its parameters, paper sizes, printer code sets and kits.
 * The constructor fills the built-in lists and, for a list that is not itself inside a kit,
 * creates the basic kit, which in turn holds a TPrintParamList of its own made by CreateInKit.
 * Paper sizes and code sets are chosen by id, with entry 1 as the fallback. Page geometry is
 * worked out on demand from the page size and two sets of margins, so nothing needs recalculating
 * when one of them changes.
 */
#include "print/engine/settings/PrintParamList.h"

#include "foundation/toolbox/GlobalText.h"
#include "platform/printers/Printers.h"
#include "print/engine/KatalogWydrukow.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/SaveParam.h"

#include <algorithm>
#include <optional>

namespace {

// The port a TDefaultPortScope keeps, found when first needed.
struct TKeptDefaultPort {
    bool Active = false;
    // Empty means not asked yet, which keeps it apart from a printer name that is an empty text.
    std::optional<QString> Port;
};

TKeptDefaultPort& KeptDefaultPort()
{
    static TKeptDefaultPort kept;
    return kept;
}

// Text straight to a printer goes to the process's current printer queue until one is chosen.
QString DefaultPortToPrint()
{
    // Outside a scope the printer is asked on each call. Inside one it is asked once, and all
    // lists built there, including those of their kits, get the same name.
    TKeptDefaultPort& kept = KeptDefaultPort();
    if (!kept.Active)
        return Printer().PrinterName();
    if (!kept.Port)
        kept.Port = Printer().PrinterName();
    return *kept.Port;
}

struct TCodeSet {
    int32_t id;
    const char16_t* name;
    const char16_t* init;
    const char16_t* lpi8;
    const char16_t* lpi6;
    // The order has to match CodeSetCpi, because CreateTxtCodePrinters pairs the two by index:
    // cpi[2] is the code for 15.
    const char16_t* cpi[5]; // 10, 12, 15, 17, 20
    const char16_t* boldOn;
    const char16_t* boldOff;
    const char16_t* italicOn;
    const char16_t* italicOff;
    const char16_t* wideOn;
    const char16_t* wideOff;
};

const TCodeSet CodeSets[] = {
    {1, u"EPSON FX-80", u"#27#64", u"#27#48", u"#27#50",
     {u"#27#80#18", u"#27#77#18", u"#27#103#18", u"#27#80#15", u"#27#77#15"}, u"#27#71", u"#27#72", u"#27#52",
     u"#27#53", u"#27#87#01", u"#27#87#00"},
    {2, u"EPSON 2", u"#27#64", u"#27#48", u"#27#50", {u"#18", u"#27#77#18", u"#27#103#18", u"#15", u"#27#77#15"},
     u"#27#71", u"#27#72", u"#27#52", u"#27#53", u"#27#87#01", u"#27#87#00"},
    {3, u"HP - laser, atrament", u"#27#64#27#40#49#55#85", u"#27#48", u"#27#50",
     {u"#27#40#115#49#48#72", u"#27#40#115#49#50#72", u"#27#40#115#49#53#72", u"#27#40#115#49#55#72",
      u"#27#40#115#50#48#72"},
     u"#27#40#115#51#66", u"#27#40#115#48#66", u"#27#40#115#49#83", u"#27#53", u"", u""},
};

constexpr int CodeSetCpi[5] = {10, 12, 15, 17, 20};

} // namespace

// FOuter is worked out before the body sets Active, so it is true only for the outermost scope.
// With two nested scopes the inner one finds Active already set and its destructor leaves the kept
// port alone.
TPrintParamList::TDefaultPortScope::TDefaultPortScope() : FOuter(!KeptDefaultPort().Active)
{
    KeptDefaultPort().Active = true;
}

TPrintParamList::TDefaultPortScope::~TDefaultPortScope()
{
    // Clears the port together with the flag, so the next scope asks the printer afresh.
    if (FOuter)
        KeptDefaultPort() = {};
}

TPrintParamList::TPrintParamList(TGlobalParams* AGlobalParam) : TPrintParamList(AGlobalParam, false) {}

// The caller owns the result; TKitOfParams puts it straight into its unique_ptr.
TPrintParamList* TPrintParamList::CreateInKit(TGlobalParams* AGlobalParam)
{
    return new TPrintParamList(AGlobalParam, true);
}

TPrintParamList::TPrintParamList(TGlobalParams* AGlobalParam, bool aInKit)
    : fDirectoryName(KatalogWydrukow::Domyslny()), fPortToPrint(DefaultPortToPrint()), fItIsKitParams(aInKit),
      fGlobalParam(AGlobalParam)
{
    CreateTxtPaperSizes();
    CreateTxtCodePrinters();
    // A kit builds a TPrintParamList of its own, so without this test the constructors would call
    // each other without end. In a kit's list both pointers therefore stay null.
    if (!fItIsKitParams) {
        fListKitOfParams = std::make_unique<TSaveParamList>();
        fListKitOfParams->Add(new TKitOfParams(1, QStringLiteral("Podstawowy"), fGlobalParam));
        // The basic kit captures and restores the parameters of this list, which it reaches only
        // through this pointer.
        static_cast<TKitOfParams*>(fListKitOfParams->LastParam())->SetParentParams(this);
        fProgramerDefinitionObjectList = std::make_unique<TStringList>();
    }
}

TPrintParamList::~TPrintParamList()
{
    // A list handed in through SetFileParamList belongs to its giver and is left alone.
    if (fFileParamListCreated)
        delete fFileParamList;
    fTxtListPaperSize.reset();
    fTxtListCodePrinter.reset();
    // Kits and the programmer's definitions hold plain pointers to the parameters of this list, so
    // they go before Clear() empties it.
    fListKitOfParams.reset();
    fProgramerDefinitionObjectList.reset();
    Clear();
}

void TPrintParamList::CreateTxtPaperSizes()
{
    fTxtListPaperSize = std::make_unique<TSaveParamList>();
    // 8 inches are 203.2 mm, which is not a whole number and so is given raw with four decimal
    // places, 2032000; 15 inches are exactly 381 mm.
    fTxtListPaperSize->Add(
        new TTxtPaperSize(1, QStringLiteral("Wąski (8 cali)"), Currency::FromRaw(2032000), Currency(280)));
    fTxtListPaperSize->Add(new TTxtPaperSize(2, QStringLiteral("Szeroki (15 cali)"), Currency(381), Currency(280)));
    fTxtPaperSize = 1;
}

void TPrintParamList::CreateTxtCodePrinters()
{
    fTxtListCodePrinter = std::make_unique<TSaveParamList>();
    for (const TCodeSet& set : CodeSets) {
        auto* codes = new TTxtCodePrinter(set.id, QString::fromUtf16(set.name));
        codes->SetInit(QString::fromUtf16(set.init));
        codes->SetNextPage(QStringLiteral("#12"));
        codes->SetLPI(8, QString::fromUtf16(set.lpi8));
        codes->SetLPI(6, QString::fromUtf16(set.lpi6));
        for (int i = 0; i < 5; ++i)
            codes->SetCPI(CodeSetCpi[i], QString::fromUtf16(set.cpi[i]));
        codes->SetBoldOn(QString::fromUtf16(set.boldOn));
        codes->SetBoldOff(QString::fromUtf16(set.boldOff));
        codes->SetItalicOn(QString::fromUtf16(set.italicOn));
        codes->SetItalicOff(QString::fromUtf16(set.italicOff));
        codes->SetWideOn(QString::fromUtf16(set.wideOn));
        codes->SetWideOff(QString::fromUtf16(set.wideOff));
        codes->ReadIsFinished();
        fTxtListCodePrinter->Add(codes);
    }
    fTxtCodePrinter = 1;
}

void TPrintParamList::AddParam(TPrintParam* aParam) { Add(aParam); }

TPrintParam* TPrintParamList::ParamAt(int aIndex) const { return static_cast<TPrintParam*>(Items(aIndex)); }

// Searches from the start, so the first parameter with the number wins; null when there is none.
TPrintParam* TPrintParamList::GetParam(int32_t aParamNo) const
{
    for (int i = 0; i < Count(); ++i)
        if (ParamAt(i)->ParamNo() == aParamNo)
            return ParamAt(i);
    return nullptr;
}

TPrintParam* TPrintParamList::LastParam() const { return Count() == 0 ? nullptr : ParamAt(Count() - 1); }

// Stops at the first parameter that reports wrong data, so later ones are not asked. An empty list
// counts as correct.
bool TPrintParamList::PoprawneDane() const
{
    for (int i = 0; i < Count(); ++i)
        if (!ParamAt(i)->PoprawneDane())
            return false;
    return true;
}

void TPrintParamList::AddParamRectangle(bool aDefault)
{
    // The list holds the parameter; fParamRectangleType is a shortcut to the same object. Until
    // this method is called, RectangleType() is false and SetRectangleType() does nothing.
    fParamRectangleType = new TPrintParamBool(ParamRectangleNo, QStringLiteral("Drukuj ramkę"), aDefault);
    AddParam(fParamRectangleType);
}

void TPrintParamList::SetParamToObject()
{
    // Only parameters bound to print objects take part; the cast gives null for the other kinds
    // and they are passed over.
    for (int i = 0; i < Count(); ++i)
        if (auto* param = dynamic_cast<TPrintObjectParam*>(ParamAt(i)))
            param->SetParamToObjects();
}

void TPrintParamList::ClearObjectsFromParam()
{
    for (int i = 0; i < Count(); ++i)
        if (auto* param = dynamic_cast<TPrintObjectParam*>(ParamAt(i)))
            param->ClearListenerList();
}

// The print types are split in two ways: printer or file, and graphics or text. Each type named
// here or in IsFilePrintType also stands in exactly one of IsGraphicsPrintType and
// IsTextPrintType, so a new type needs an entry in both splits; otherwise it answers false.
bool TPrintParamList::IsPrinterType() const
{
    return fPrintType == ptGraphics || fPrintType == ptText || fPrintType == ptPort || fPrintType == ptCopyToPort;
}

bool TPrintParamList::IsFilePrintType() const
{
    switch (fPrintType) {
    case ptPDFFile: case ptTxtFile: case ptHtmlFile: case ptGifFile: case ptRTFFile: case ptDBFFile:
    case ptCalcFile: case ptTxtCPIFile: case ptTxtPrnFile: case ptXMLFile: case ptPDFBase:
        return true;
    default:
        return false;
    }
}

bool TPrintParamList::IsGraphicsPrintType() const
{
    switch (fPrintType) {
    case ptGraphics: case ptPDFFile: case ptHtmlFile: case ptGifFile: case ptRTFFile: case ptPDFBase:
        return true;
    default:
        return false;
    }
}

bool TPrintParamList::IsTextPrintType() const
{
    switch (fPrintType) {
    case ptText: case ptTxtFile: case ptDBFFile: case ptCalcFile: case ptTxtCPIFile: case ptPort:
    case ptTxtPrnFile: case ptCopyToPort: case ptXMLFile:
        return true;
    default:
        return false;
    }
}

bool TPrintParamList::IsCalcPrintType(TPrintType aPrintType)
{
    return aPrintType == ptDBFFile || aPrintType == ptCalcFile || aPrintType == ptXMLFile;
}

bool TPrintParamList::TxtCodeAreNeeded() const
{
    // ptTxtPrnFile is the one file type here; the other text files need no printer codes.
    return fPrintType == ptText || fPrintType == ptPort || fPrintType == ptTxtPrnFile || fPrintType == ptCopyToPort;
}

QString TPrintParamList::FileNameForPrintToFile() const
{
    // Only fFileName is stripped of characters here, so fNazwaFirmaDoPlik has to fit a file name
    // already. With the prefix "ABC" the name "raport" becomes "ABC_raport".
    const QString name = Global::RemoveFileNameChars(fFileName);
    return fDoNazwaPlikDodajNazwaFirma ? fNazwaFirmaDoPlik + u'_' + name : name;
}

void TPrintParamList::AddFile(const QString& aFileName, const QString& aEmail, int32_t aID_PodmiotWydruku)
{
    FileParamList()->AddParam(new TPrintFileParam(aFileName, aEmail, aID_PodmiotWydruku));
}

TTxtCodePrinter* TPrintParamList::GetActTxtCodePrinter() const
{
    TSaveParam* set = fTxtListCodePrinter->GetParam(fTxtCodePrinter);
    // An id that is no longer in the list falls back to set 1, so that entry has to stay
    // available.
    return static_cast<TTxtCodePrinter*>(set ? set : fTxtListCodePrinter->GetParam(1));
}

TTxtPaperSize* TPrintParamList::GetActTxtListPaperSize() const
{
    TSaveParam* size = fTxtListPaperSize->GetParam(fTxtPaperSize);
    return static_cast<TTxtPaperSize*>(size ? size : fTxtListPaperSize->GetParam(1));
}

// The margin in force is the larger of the chosen one (Uzyt) and the physical one (Fiz): 5 chosen
// against 8 physical gives 8.
TPrintLength TPrintParamList::MarginesLewy() const { return std::max(FMarginesLewyUzyt, FMarginesLewyFiz); }
TPrintLength TPrintParamList::MarginesPrawy() const { return std::max(FMarginesPrawyUzyt, FMarginesPrawyFiz); }
TPrintLength TPrintParamList::MarginesGorny() const { return std::max(FMarginesGornyUzyt, FMarginesGornyFiz); }
TPrintLength TPrintParamList::MarginesDolny() const { return std::max(FMarginesDolnyUzyt, FMarginesDolnyFiz); }

TPrintLength TPrintParamList::PrzesuniecieMarginesuPoziomego() const
{
    // The part of the chosen margin beyond the physical one: 10 against 4 gives 6, while 3 against
    // 4 gives 0, never a negative shift.
    return FMarginesLewyUzyt > FMarginesLewyFiz ? FMarginesLewyUzyt - FMarginesLewyFiz : TPrintLength();
}

TPrintLength TPrintParamList::PrzesuniecieMarginesuPionowego() const
{
    return FMarginesGornyUzyt > FMarginesGornyFiz ? FMarginesGornyUzyt - FMarginesGornyFiz : TPrintLength();
}

// Uses the margins in force, not the chosen ones: a width of 210 with 10 on each side leaves 190.
TPrintLength TPrintParamList::ClientPageWidth() const { return fPageWidth - MarginesLewy() - MarginesPrawy(); }

TPrintLength TPrintParamList::ClientPageHeight() const { return fPageHeight - MarginesGorny() - MarginesDolny(); }

// The stored wish counts only while a copy is possible; the field itself is not changed.
bool TPrintParamList::PrintOriginalCopy() const { return fPrintOriginalCopy && OrginalCopyPossible(); }

bool TPrintParamList::RectangleType() const { return fParamRectangleType && fParamRectangleType->Value(); }

void TPrintParamList::SetRectangleType(bool value)
{
    if (fParamRectangleType)
        fParamRectangleType->SetValue(value);
}

void TPrintParamList::SetPrinterName(const QString& value)
{
    // Selects the printer first, so if that throws, fPrinterName keeps its former value.
    Printer().SelectByName(value);
    fPrinterName = value;
}

void TPrintParamList::SetGeneratedFile(const QString& value)
{
    fGeneratedFile = value;
    // Each call adds one more entry, with the e-mail and ID_PodmiotWydruku as they are now, so
    // both have to be set beforehand.
    AddFile(value, fEmailAdress, fID_PodmiotWydruku);
}

void TPrintParamList::SetEditStateReadOnly(bool value)
{
    // Stored before the callback runs, so the listener sees the new state.
    fEditStateReadOnly = value;
    if (fOnSetEditStateReadOnly)
        fOnSetEditStateReadOnly(this);
}

void TPrintParamList::SetFileParamList(TPrintFileParamList* value)
{
    if (fFileParamListCreated)
        delete fFileParamList;
    fFileParamList = value;
    // The new list stays with its giver. Passing null makes the next FileParamList() call create a
    // list again.
    fFileParamListCreated = false;
}

TPrintFileParamList* TPrintParamList::FileParamList()
{
    if (!fFileParamList) {
        fFileParamList = new TPrintFileParamList;
        // Records that this object made the list and so has to delete it, either in the destructor
        // or when another one replaces it.
        fFileParamListCreated = true;
    }
    return fFileParamList;
}
