/*
 * Moves a printout's settings between its TPrintParamList and a store through a fixed order of
 * virtual hooks. Plain values travel in records: From copies them out of the list, a hook reads or
 * stores them, and To puts them back after a read. Reading brings in the kits and the choice of
 * the active one before the parameters, since a kit-page parameter takes a value only under a
 * suitable active kit. Writing hands over changed items first and settles their ids and states in
 * memory only after EndWrite. If a hook throws, that settling is skipped, so the same items are
 * still due at the next write.
 */
#include "print/engine/settings/PrintSaver.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"

#include <optional>

TPrintStanValues TPrintStanValues::From(const TPrintParamList& aParams)
{
    TPrintStanValues values;
    values.PortToPrint = aParams.PortToPrint();
    values.PolishLetters = aParams.PolishLetters();
    values.GreyColor = aParams.GreyColor();
    values.DBFVersion = aParams.DBFVersion();
    values.DirectoryName = aParams.DirectoryName();
    values.PrintTypeToEmail = aParams.PrintTypeToEmail();
    values.CalcFileSeparator = aParams.CalcFileSeparator();
    values.CalcFileExtention = aParams.CalcFileExtention();
    values.JoinFontToPDF = aParams.JoinFontToPDF();
    values.TxtCodePrinter = aParams.TxtCodePrinter();
    return values;
}

void TPrintStanValues::To(TPrintParamList& aParams) const
{
    aParams.SetPortToPrint(PortToPrint);
    aParams.SetPolishLetters(PolishLetters);
    aParams.SetGreyColor(GreyColor);
    aParams.SetDBFVersion(DBFVersion);
    aParams.SetDirectoryName(DirectoryName);
    aParams.SetPrintTypeToEmail(PrintTypeToEmail);
    aParams.SetCalcFileSeparator(CalcFileSeparator);
    aParams.SetCalcFileExtention(CalcFileExtention);
    aParams.SetJoinFontToPDF(JoinFontToPDF);
    aParams.SetTxtCodePrinter(TxtCodePrinter);
}

TPrintPrintoutValues TPrintPrintoutValues::From(const TPrintParamList& aParams)
{
    TPrintPrintoutValues values;
    values.FooterOnTop = aParams.FooterOnTop();
    values.DateAndTimeOnFooter = aParams.DateAndTimeOnFooter();
    values.PrintOriginalCopy = aParams.PrintOriginalCopy();
    values.PreviewScale = aParams.PreviewScale();
    values.CopyCount = aParams.CopyCount();
    values.PageOrderType = aParams.PageOrderType();
    values.Orientation = aParams.Orientation();
    values.PrintType = aParams.PrintType();
    values.TxtPaperSize = aParams.TxtPaperSize();
    values.TxtPaperFullHeight = aParams.TxtPaperFullHeight();
    values.UseFontSize = aParams.UseFontSize();
    values.FontSize = aParams.FontSize();
    values.UseFontName = aParams.UseFontName();
    values.FontName = aParams.FontName();
    values.FontScale = aParams.FontScale();
    values.PrintScale = aParams.PrintScale();
    values.PrinterName = aParams.PrinterName();
    values.LPI = aParams.LPI();
    // The margins go through the ...Uzyt accessors here and in To, so both directions touch the
    // same four values.
    values.MarginesDolny = aParams.MarginesDolnyUzyt();
    values.MarginesGorny = aParams.MarginesGornyUzyt();
    values.MarginesPrawy = aParams.MarginesPrawyUzyt();
    values.MarginesLewy = aParams.MarginesLewyUzyt();
    return values;
}

void TPrintPrintoutValues::To(TPrintParamList& aParams) const
{
    aParams.SetFooterOnTop(FooterOnTop);
    aParams.SetDateAndTimeOnFooter(DateAndTimeOnFooter);
    aParams.SetPrintOriginalCopy(PrintOriginalCopy);
    aParams.SetPreviewScale(PreviewScale);
    aParams.SetCopyCount(CopyCount);
    aParams.SetPageOrderType(PageOrderType);
    aParams.SetOrientation(Orientation);
    aParams.SetPrintType(PrintType);
    aParams.SetTxtPaperSize(TxtPaperSize);
    aParams.SetTxtPaperFullHeight(TxtPaperFullHeight);
    aParams.SetUseFontSize(UseFontSize);
    aParams.SetFontSize(FontSize);
    aParams.SetUseFontName(UseFontName);
    aParams.SetFontName(FontName);
    aParams.SetFontScale(FontScale);
    aParams.SetPrintScale(PrintScale);
    aParams.SetPrinterName(PrinterName);
    aParams.SetLPI(LPI);
    aParams.SetMarginesDolnyUzyt(MarginesDolny);
    aParams.SetMarginesGornyUzyt(MarginesGorny);
    aParams.SetMarginesPrawyUzyt(MarginesPrawy);
    aParams.SetMarginesLewyUzyt(MarginesLewy);
}

namespace {

// Shared by Fresh and From, so both read a kit's settings alike. Name, UserEnabled and
// NrPredefiniowany are left at their defaults for the caller to fill. A setting added to the
// record needs a line here and one in ToSettings, or it is lost in one direction. GreyColor,
// DirectoryName, PreviewScale and PrinterName are no part of a kit and travel only in the other
// two records.
void FillKitRecord(TPrintKitRecord& record, const TPrintParamList& settings)
{
    record.PrintOriginalCopy = settings.PrintOriginalCopy();
    record.CopyCount = settings.CopyCount();
    record.PageOrderType = settings.PageOrderType();
    record.Orientation = settings.Orientation();
    record.PrintType = settings.PrintType();
    record.TxtPaperSize = settings.TxtPaperSize();
    record.TxtCodePrinter = settings.TxtCodePrinter();
    record.PortToPrint = settings.PortToPrint();
    record.TxtPaperFullHeight = settings.TxtPaperFullHeight();
    record.PolishLetters = settings.PolishLetters();
    record.LPI = settings.LPI();
    record.DBFVersion = settings.DBFVersion();
    record.CalcFileSeparator = settings.CalcFileSeparator();
    record.CalcFileExtention = settings.CalcFileExtention();
    record.PrintTypeToEmail = settings.PrintTypeToEmail();
    record.JoinFontToPDF = settings.JoinFontToPDF();
    record.UseFontSize = settings.UseFontSize();
    record.FontSize = settings.FontSize();
    record.UseFontName = settings.UseFontName();
    record.FontName = settings.FontName();
    record.FontScale = settings.FontScale();
    record.PrintScale = settings.PrintScale();
    record.DateAndTimeOnFooter = settings.DateAndTimeOnFooter();
    record.FooterOnTop = settings.FooterOnTop();
    record.MarginesDolny = settings.MarginesDolnyUzyt();
    record.MarginesGorny = settings.MarginesGornyUzyt();
    record.MarginesPrawy = settings.MarginesPrawyUzyt();
    record.MarginesLewy = settings.MarginesLewyUzyt();
}

} // namespace

TPrintKitRecord TPrintKitRecord::Fresh()
{
    // The kit is given a pointer to this object, so it is declared first and thereby destroyed
    // last. Both are temporary; the record keeps its own values.
    TGlobalParams global;
    const TKitOfParams fresh(0, QString(), &global);
    TPrintKitRecord record;
    FillKitRecord(record, *fresh.Params());
    return record;
}

TPrintKitRecord TPrintKitRecord::From(const TKitOfParams& aKit)
{
    TPrintKitRecord record;
    FillKitRecord(record, *aKit.Params());
    record.Name = aKit.Name();
    record.UserEnabled = aKit.UserEnabled();
    // ReadKitOfParams tells the two sorts of kit apart by this number: a predefined kit with id 3
    // is stored with 3, a user's kit with id 12 is stored with 0.
    record.NrPredefiniowany = aKit.Predefined() ? aKit.ID() : 0;
    return record;
}

// The counterpart of FillKitRecord. The name, UserEnabled and NrPredefiniowany do not belong to
// the settings; ReadKitOfParams deals with them itself.
void TPrintKitRecord::ToSettings(TPrintParamList& aParams) const
{
    aParams.SetMarginesLewyUzyt(MarginesLewy);
    aParams.SetMarginesPrawyUzyt(MarginesPrawy);
    aParams.SetMarginesGornyUzyt(MarginesGorny);
    aParams.SetMarginesDolnyUzyt(MarginesDolny);
    aParams.SetFooterOnTop(FooterOnTop);
    aParams.SetDateAndTimeOnFooter(DateAndTimeOnFooter);
    aParams.SetPrintScale(PrintScale);
    aParams.SetFontScale(FontScale);
    aParams.SetFontName(FontName);
    aParams.SetUseFontName(UseFontName);
    aParams.SetFontSize(FontSize);
    aParams.SetUseFontSize(UseFontSize);
    aParams.SetJoinFontToPDF(JoinFontToPDF);
    aParams.SetPrintTypeToEmail(PrintTypeToEmail);
    aParams.SetCalcFileExtention(CalcFileExtention);
    aParams.SetCalcFileSeparator(CalcFileSeparator);
    aParams.SetDBFVersion(DBFVersion);
    aParams.SetLPI(LPI);
    aParams.SetPolishLetters(PolishLetters);
    aParams.SetTxtPaperFullHeight(TxtPaperFullHeight);
    aParams.SetPortToPrint(PortToPrint);
    aParams.SetTxtCodePrinter(TxtCodePrinter);
    aParams.SetTxtPaperSize(TxtPaperSize);
    aParams.SetPrintType(PrintType);
    aParams.SetOrientation(Orientation);
    aParams.SetPageOrderType(PageOrderType);
    aParams.SetCopyCount(CopyCount);
    aParams.SetPrintOriginalCopy(PrintOriginalCopy);
}

TPrintParamList* TPrintSaver::Settings(Global::TlistObject* aPrintParamList)
{
    // The cast gives null for a null pointer as well as for an object of another type, so both end
    // in the exception. Read and Write call this before their Begin hook, so a wrong object never
    // opens a bracket.
    auto* settings = dynamic_cast<TPrintParamList*>(aPrintParamList);
    if (!settings)
        throw Exception(QStringLiteral("Zapis ustawień wydruku: podany obiekt nie jest listą ustawień wydruku"));
    return settings;
}

QString SettingsFailureCause(const std::exception& aError)
{
    const auto* settings = dynamic_cast<const EPrintSettingsError*>(&aError);
    // The message of an EPrintSettingsError starts with its own heading; taking only the cause
    // keeps two headings from running together.
    QString cause = settings ? settings->Cause() : ExceptionMessage(aError);
    // It reads on after the heading's colon, as one sentence.
    if (!cause.isEmpty())
        cause[0] = cause[0].toLower();
    // "Brak pliku" comes out as "brak pliku.", while a cause that already ends in a full stop gets
    // no second one.
    if (!cause.endsWith(u'.'))
        cause += u'.';
    return cause;
}

QString SettingsNotSavedText(const TPrintParamList& aSettings, const QString& aCause)
{
    // An untitled printout is named by its number, as in nr 17, a titled one by its title in
    // quotation marks.
    const QString printout = aSettings.Title().isEmpty() ? QStringLiteral("nr %1").arg(aSettings.PrintID())
                                                         : u'"' + aSettings.Title() + u'"';
    // Both texts are given to one arg call, which replaces the places in a single pass. With
    // chained calls a "%2" inside a title would be taken for a place to fill.
    return QStringLiteral("Ustawienia wydruku %1 nie zostały zapisane: %2").arg(printout, aCause);
}

void TPrintSaver::Read(Global::TlistObject* aPrintParamList)
{
    TPrintParamList* settings = Settings(aPrintParamList);
    // Declared before the ending below, so it is destroyed after it and EndRead still runs within
    // this scope.
    const TPrintParamList::TDefaultPortScope port;
    // Reading and writing end also after a failure; that failure is then the one reported, not the ending's.
    const TFinally end([this] { EndRead(); });
    // When BeginRead returns false no read hook is called and the settings stay as they are, but
    // EndRead still runs.
    if (BeginRead(settings))
        ReadSequence(settings);
}

// The order matters: the kits must be in the list before the active one is chosen, and that choice
// must stand before ReadParams, because ApplyParamValue drops kit-page values when the active kit
// is unknown or predefined.
void TPrintSaver::ReadSequence(TPrintParamList* aPrintParamList)
{
    ReadTxtPaperSizes(aPrintParamList->TxtListPaperSize());
    ReadTxtCodePrinters(aPrintParamList->TxtListCodePrinter());
    ReadKits(aPrintParamList);
    // The hook takes a reference while the list offers only a getter and a setter, hence the local
    // copy. A hook that finds nothing leaves it alone and the same id is set again. The values
    // below follow the same pattern.
    int32_t kit = aPrintParamList->KitOfParams();
    ReadActKitOfParams(kit);
    aPrintParamList->SetKitOfParams(kit);
    bool prefix = aPrintParamList->DoNazwaPlikDodajNazwaFirma();
    ReadGlobalParams(prefix);
    aPrintParamList->SetDoNazwaPlikDodajNazwaFirma(prefix);
    TPrintStanValues stan = TPrintStanValues::From(*aPrintParamList);
    ReadStanParams(stan);
    stan.To(*aPrintParamList);
    TPrintPrintoutValues printout = TPrintPrintoutValues::From(*aPrintParamList);
    ReadPrintParams(printout);
    printout.To(*aPrintParamList);
    ReadParams(aPrintParamList);
    // Read as a plain integer so that a number outside psConfiguration to psNo can be dropped
    // before the cast; the list then keeps its former kind.
    int32_t kind = aPrintParamList->SaveToRegisterKind();
    ReadSaveToRegisterKind(kind);
    if (kind >= psConfiguration && kind <= psNo)
        aPrintParamList->SetSaveToRegisterKind(TPrintSaveToRegisterKind(kind));
    // Reached only when all the hooks above have returned; after an exception only EndRead runs.
    CommitRead();
}

void TPrintSaver::Write(Global::TlistObject* aPrintParamList)
{
    TPrintParamList* settings = Settings(aPrintParamList);
    // Ids noted by an earlier write must not be applied a second time.
    fNewKeys = {};
    // Stays empty when BeginWrite refuses, which differs from a write that had no changed items.
    // In the first case nothing is settled.
    std::optional<TWrittenItems> written;
    {
        // The inner block makes EndWrite run before the lists in memory are changed, and also when
        // a hook throws.
        const TFinally end([this] { EndWrite(); });
        if (BeginWrite(settings))
            written = WriteSequence(settings);
    }
    if (!written)
        return;
    // Papers, codes and kits have separate key maps because the same id number may occur in more
    // than one list.
    Settle(settings, settings->TxtListPaperSize(), fNewKeys.Papers, written->Papers);
    Settle(settings, settings->TxtListCodePrinter(), fNewKeys.Codes, written->Codes);
    Settle(settings, settings->ListKitOfParams(), fNewKeys.Kits, written->Kits);
}

void TPrintSaver::Settle(TPrintParamList* aPrintParamList, TSaveParamList* aList,
                         const QHash<int32_t, int32_t>& aNewKeys, const QList<TSaveParam*>& aWritten)
{
    // Ids are changed first, while deleted items are still in the list. The written items are held
    // by pointer, so a new id does not lose them.
    aPrintParamList->ChangeSaveParamIDs(aList, aNewKeys);
    for (TSaveParam* item : aWritten) {
        if (item->State() != spsDeleted) {
            item->SetState(spsNorm);
            continue;
        }
        // Looked up afresh for each item, since an earlier deletion moves the positions behind it.
        // The pointer is not used again once its entry is deleted.
        const int index = aList->IndexOf(item);
        if (index >= 0)
            aList->MyDelete(index);
    }
}

// Collects the items handed to the store, so that Settle touches just those. If a hook throws, the
// collection is lost with the call and no item is marked as saved.
TPrintSaver::TWrittenItems TPrintSaver::WriteSequence(TPrintParamList* aPrintParamList)
{
    TWrittenItems written;
    WriteGlobalParams(aPrintParamList->DoNazwaPlikDodajNazwaFirma());
    WriteStanParams(TPrintStanValues::From(*aPrintParamList));
    WritePrintParams(TPrintPrintoutValues::From(*aPrintParamList));
    const TKitOfParams* active = aPrintParamList->GetActKitOfParams();
    for (int i = 0; i < aPrintParamList->Count(); ++i) {
        TPrintParam* param = aPrintParamList->ParamAt(i);
        // The same test as in ApplyParamValue, so values that a read would not accept are not
        // written either. Parameters outside the kit page are written under any kit.
        if (param->PrintParamOnWindow() == ppwKit && (!param->CanChange() || !active || active->Predefined()))
            continue;
        WriteParam(param);
    }
    // This is the id the kit has in memory. The kits are written further down, so a store that
    // gives new ids gets the former one here.
    WriteActKitOfParams(aPrintParamList->KitOfParams());
    TSaveParamList* papers = aPrintParamList->TxtListPaperSize();
    for (int i = 0; i < papers->Count(); ++i) {
        auto* paper = static_cast<TTxtPaperSize*>(papers->GetParamFromIndex(i));
        // Predefined sizes are not stored. A deleted one of the user's does pass, as its state
        // differs from spsNorm, so that the store learns of the deletion.
        if (!paper->Predefined() && paper->State() != spsNorm) {
            WriteTxtPaperSize(paper);
            written.Papers.append(paper);
        }
    }
    TSaveParamList* codes = aPrintParamList->TxtListCodePrinter();
    for (int i = 0; i < codes->Count(); ++i) {
        auto* code = static_cast<TTxtCodePrinter*>(codes->GetParamFromIndex(i));
        if (!code->Predefined() && code->State() != spsNorm) {
            WriteTxtCodePrinter(code);
            written.Codes.append(code);
        }
    }
    // Unlike sizes and codes, predefined kits go through here too, because the user may have
    // changed whether they are shown.
    written.Kits = WriteKits(aPrintParamList->ListKitOfParams());
    WriteSaveToRegisterKind(aPrintParamList->SaveToRegisterKind());
    CommitWrite();
    return written;
}

// Exported kits stay as they are in the printout: only its own store's write settles them.
void TPrintSaver::EksportKits(TPrintParamList* aPrintParamList, TSaveParamList* aSaveParamList)
{
    // The write hooks may note new ids here, so it starts empty as in Write, but Settle is not
    // called and neither ids nor states change in memory. WriteKits still asks
    // CanWriteKitOfParams, so under the default test unchanged kits are left out.
    fNewKeys = {};
    const TFinally end([this] { EndWrite(); });
    if (BeginWrite(aPrintParamList)) {
        WriteKits(aSaveParamList);
        CommitWrite();
    }
}

// Uses the same bracket as Read but calls only the kit hooks, so the stored choice of active kit
// and the printout's own values are not read.
void TPrintSaver::ImportKits(TPrintParamList* aPrintParamList)
{
    const TPrintParamList::TDefaultPortScope port;
    const TFinally end([this] { EndRead(); });
    if (BeginRead(aPrintParamList)) {
        ReadKits(aPrintParamList);
        CommitRead();
    }
}

void TPrintSaver::ReadKits(TPrintParamList* aPrintParamList)
{
    // The kits have to be in the list before their values can be attached. The loop then covers
    // the whole list, so ReadKitParams is also called for user's kits that were there before this
    // read.
    ReadKitsOfParams(aPrintParamList);
    TSaveParamList* kits = aPrintParamList->ListKitOfParams();
    for (int i = 0; i < kits->Count(); ++i) {
        auto* kit = static_cast<TKitOfParams*>(kits->GetParamFromIndex(i));
        if (!kit->Predefined())
            ReadKitParams(kit);
    }
}

// A deleted kit takes the same path as a changed one, values included; the hooks tell them apart
// by the state they are given.
QList<TSaveParam*> TPrintSaver::WriteKits(TSaveParamList* aList)
{
    QList<TSaveParam*> written;
    for (int i = 0; i < aList->Count(); ++i) {
        auto* kit = static_cast<TKitOfParams*>(aList->GetParamFromIndex(i));
        if (!CanWriteKitOfParams(kit))
            continue;
        written.append(kit);
        // The store may answer with another id than the kit's own: if kit 5 is stored as 42, its
        // values below must go under 42, while kit->ID() remains 5 until Settle.
        const int32_t id = WriteKitOfParams(kit->State(), kit->ID(), TPrintKitRecord::From(*kit));
        // A predefined kit has only its record stored, and ReadKits accordingly asks for no values
        // for it.
        if (kit->Predefined())
            continue;
        const TKitStringList* values = kit->ParamStringList();
        for (int line = 0; line < values->Count(); ++line) {
            const TPrintParamInfo* info = values->GetPrintParamInfo(line);
            // A line not tied to a parameter has no number to be stored under.
            if (info->PrintParam)
                WriteKitParam(id, kit->Name(), values->Strings(line), info->PrintParamOnWindow, info->CanChange,
                              info->PrintParam->ParamNo(), kit->State());
        }
    }
    return written;
}

TKitOfParams* TPrintSaver::NewKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const QString& aName)
{
    return aPrintParamList->AddKitOfParams(aID, aName);
}

TKitOfParams* TPrintSaver::ReadKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const TPrintKitRecord& aKit)
{
    // For a predefined kit the record only switches the visibility of the kit already in the list;
    // aID, the name and the stored settings are ignored. With NrPredefiniowany 3 the kit with id 3
    // is looked up, and null is returned if there is none.
    if (aKit.NrPredefiniowany >= 1) {
        auto* kit = static_cast<TKitOfParams*>(aPrintParamList->ListKitOfParams()->GetParam(aKit.NrPredefiniowany));
        if (kit)
            kit->SetUserEnabled(aKit.UserEnabled);
        return kit;
    }
    TKitOfParams* kit = NewKitOfParams(aPrintParamList, aID, aKit.Name);
    // NewKitOfParams can be overridden and may yield no kit; then nothing is set and the caller
    // gets null.
    if (!kit)
        return nullptr;
    kit->SetUserEnabled(aKit.UserEnabled);
    aKit.ToSettings(*kit->Params());
    return kit;
}

// Lets through a kit in any state but spsNorm, deleted ones included. An override changes which
// kits are written and so also which ones Write settles.
bool TPrintSaver::CanWriteKitOfParams(TKitOfParams* aKit) { return aKit->State() != spsNorm; }

void TPrintSaver::AddReadKitParam(TKitOfParams* aKit, int32_t aParamNo, const QString& aValue,
                                  TPrintParamWindow aPrintParamOnWindow, bool aCanChange)
{
    aKit->DodajOdczytanyPrintParam(aParamNo, aCanChange, aValue, aPrintParamOnWindow);
}

void TPrintSaver::ApplyParamValue(TPrintParamList* aPrintParamList, TPrintParam* aPrintParam, const QString& aValue)
{
    // A store may hold a value for a parameter this printout does not have; such a value is
    // ignored.
    if (!aPrintParam)
        return;
    // The active kit is asked at the moment of the call, so it must already be chosen, as
    // ReadSequence sees to.
    if (aPrintParam->PrintParamOnWindow() == ppwKit) {
        const TKitOfParams* active = aPrintParamList->GetActKitOfParams();
        if (!aPrintParam->CanChange() || !active || active->Predefined())
            return;
    }
    aPrintParam->SetString(aValue);
}

void TPrintSaver::ApplyParamValueByNo(TPrintParamList* aPrintParamList, int32_t aParamNo, const QString& aValue)
{
    // A null result for the number is caught in ApplyParamValue.
    ApplyParamValue(aPrintParamList, aPrintParamList->GetParam(aParamNo), aValue);
}

void TPrintSaver::StoreReadTxtCodePrinter(TSaveParamList* aList, int32_t aID, const QString& aName,
                                          const QString& Init, const QString& NextPage, const QString& ItalicOff,
                                          const QString& ItalicOn, const QString& BoldOff, const QString& BoldOn,
                                          const QString& aLPI, const QString& aCPI)
{
    // An entry with this id is updated in place, so its position and pointers to it stay valid;
    // otherwise a new one is built and added at the end of the method.
    auto* codes = static_cast<TTxtCodePrinter*>(aList->GetParam(aID));
    const bool found = codes != nullptr;
    if (!found)
        codes = new TTxtCodePrinter(aID, aName);
    codes->SetName(aName);
    codes->FromMemoCPI(aCPI);
    codes->FromMemoLPI(aLPI);
    codes->SetBoldOn(BoldOn);
    codes->SetBoldOff(BoldOff);
    codes->SetItalicOn(ItalicOn);
    codes->SetItalicOff(ItalicOff);
    codes->SetNextPage(NextPage);
    codes->SetInit(Init);
    if (!found) {
        // Set after the setters, so whatever they do to the state, a newly read entry counts as
        // unchanged and the next write passes it over.
        codes->SetState(spsNorm);
        aList->Add(codes);
    }
}

void TPrintSaver::StoreReadTxtPaperSize(TSaveParamList* aList, int32_t aID, TPrintLength aHeight, TPrintLength aWidth,
                                        const QString& aName)
{
    if (auto* paper = static_cast<TTxtPaperSize*>(aList->GetParam(aID))) {
        paper->SetName(aName);
        paper->SetWidth(aWidth);
        paper->SetHeight(aHeight);
        return;
    }
    // The constructor takes width before height, the reverse of this method's parameters. Both
    // have the same type, so a swap would compile unnoticed.
    auto* paper = new TTxtPaperSize(aID, aName, aWidth, aHeight);
    paper->SetState(spsNorm);
    aList->Add(paper);
}
