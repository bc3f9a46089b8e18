/*
 * Manages the kits of a printout: adds them, applies them to the current settings and writes the
 * settings back into them. Applying a kit works in three layers: the programmer's parameter texts,
 * then the general settings, then the kit's own parameter values. WriteProgramerDefinition records
 * the first layer and fills the basic kit, so it belongs after the parameters are added and before
 * a kit is applied.
 */
#include "print/engine/settings/PrintParamList.h"

#include "foundation/messages/komunikaty.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/SaveParam.h"

namespace {

constexpr int32_t KitBasicId = 1;
constexpr int KitMessageSize = 100;

} // namespace

TKitOfParams* TPrintParamList::GetActKitOfParams() const
{
    // Null both for a list inside a kit, which has no kits, and for an id that matches none.
    return fListKitOfParams ? static_cast<TKitOfParams*>(fListKitOfParams->GetParam(fKitOfParams)) : nullptr;
}

TKitOfParams* TPrintParamList::LastKitOfParams() const
{
    return static_cast<TKitOfParams*>(fListKitOfParams->LastParam());
}

TKitOfParams* TPrintParamList::AddKitOfParams(int32_t aID, const QString& aName)
{
    // The constructor has already made the basic kit, so one that is loaded renames it instead of
    // adding a second kit with the same id.
    if (aID == KitBasicId) {
        auto* basic = static_cast<TKitOfParams*>(fListKitOfParams->GetParam(KitBasicId));
        basic->SetName(aName);
        basic->SetState(spsNorm);
        return basic;
    }
    auto* kit = new TKitOfParams(aID, aName, fGlobalParam);
    kit->SetParentParams(this);
    fListKitOfParams->Add(kit);
    return kit;
}

TKitOfParams* TPrintParamList::AddNewKitOfParams(const QString& aName)
{
    auto* kit = new TKitOfParams(0, aName, fGlobalParam);
    kit->SetParentParams(this);
    fListKitOfParams->AddNew(kit);
    return kit;
}

QString TPrintParamList::FreeKitName(const QString& aName) const
{
    // The number is joined without a space: when "Zestaw1" is taken, the result for "Zestaw" is
    // "Zestaw2".
    for (int number = 1;; ++number) {
        const QString name = aName + QString::number(number);
        if (!fListKitOfParams->NameAlreadyExists(name, 0))
            return name;
    }
}

// Finds or makes the kit to write to but does not fill it; the values come from a separate write.
// Returns null when the user cancels or the name belongs to a predefined kit, so the caller has to
// check.
TKitOfParams* TPrintParamList::AddKitOfParamsImp(const QString& aName, bool aAlwaysStateNormIfNew)
{
    TKitOfParams* kit = nullptr;
    const int index = fListKitOfParams->IndexOfNameAlreadyExists(aName, 0);
    if (index < 0) {
        kit = AddNewKitOfParams(aName);
    } else {
        auto* existing = static_cast<TKitOfParams*>(fListKitOfParams->GetParamFromIndex(index));
        if (existing->Predefined()) {
            Inf(QStringLiteral("Istnieje już zestaw o nazwie <B>") + aName
                    + QStringLiteral("</B> i jest on predefiniowany.^Nie można zmienić jego parametrów."),
                KitMessageSize);
            return nullptr;
        }
        const TKomButtonType answer = Komunikat(
            QStringLiteral("Istnieje już zestaw o nazwie <B>") + aName + QStringLiteral("</B>.^Jaką operację wykonać?"),
            {TKomButtonType::kAnuluj, TKomButtonType::kDod1, TKomButtonType::kDod2}, TKomButtonType::kAnuluj,
            TKomRodzajOkna::kPytanie, QStringLiteral("Nadpisz ustawienia;Dodaj z nową nazwą"), QString(), -1,
            TArrayKDodIkony(), KitMessageSize);
        if (answer == TKomButtonType::kDod1) {
            kit = existing;
            // A kit still marked spsNew keeps that state, because spsChanged would hide from the
            // check below that it is new.
            if (kit->State() != spsNew)
                kit->SetState(spsChanged);
            kit->ParamStringList()->Clear();
        } else if (answer == TKomButtonType::kDod2) {
            kit = AddNewKitOfParams(FreeKitName(aName));
        } else {
            return nullptr;
        }
    }
    // This also reaches an overwritten kit that was still spsNew, not just one created in this
    // call.
    if (aAlwaysStateNormIfNew && kit->State() == spsNew)
        kit->SetState(spsNorm);
    return kit;
}

void TPrintParamList::RestoreProgramerDefinition()
{
    // Gives back the texts only; the CanChange, window and IsSaved flags stay as they are.
    for (int i = 0; i < fProgramerDefinitionObjectList->Count(); ++i)
        static_cast<TPrintParam*>(fProgramerDefinitionObjectList->Objects(i))
            ->SetString(fProgramerDefinitionObjectList->Strings(i));
}

void TPrintParamList::ApplyKit(TKitOfParams* aKit)
{
    // The programmer's texts come first, so a parameter the kit has no value for does not keep the
    // one from the previous kit. If kit A sets such a parameter and kit B lacks it, switching from
    // A to B brings back the recorded text. The kit's own values come last and win.
    RestoreProgramerDefinition();
    CopyKitSettings(*aKit->Params(), *this);
    aKit->OdczytajParametryDefiniowane();
}

void TPrintParamList::SetKitOfParams(int32_t value)
{
    // Choosing the current kit again does nothing, so changes made since then are kept. An unknown
    // id also leaves everything as it was.
    if (value == fKitOfParams || !fListKitOfParams)
        return;
    auto* kit = static_cast<TKitOfParams*>(fListKitOfParams->GetParam(value));
    if (!kit)
        return;
    fKitOfParams = value;
    ApplyKit(kit);
}

void TPrintParamList::SetBasicKits()
{
    // Applies the basic kit without changing fKitOfParams, so GetActKitOfParams() still returns
    // the kit chosen before.
    ApplyKit(static_cast<TKitOfParams*>(fListKitOfParams->GetParam(KitBasicId)));
}

void TPrintParamList::WriteToKitOfParams(TKitOfParams* aKitOfParams)
{
    CopyKitSettings(*this, *aKitOfParams->Params());
    // Only parameters marked IsSaved enter the kit; the others fall back to lower layers when it
    // is applied.
    aKitOfParams->ZapamietajParametryDefiniowane(true);
}

void TPrintParamList::WriteToLastKitOfParams() { WriteToKitOfParams(LastKitOfParams()); }

void TPrintParamList::WriteProgramerDefinition()
{
    for (int i = 0; i < Count(); ++i) {
        TPrintParam* param = ParamAt(i);
        if (auto* objectParam = dynamic_cast<TPrintObjectParam*>(param))
            objectParam->GetParamFromObject();
        // Only parameters shown in the kit definition alone are recorded for
        // RestoreProgramerDefinition.
        if (param->PrintParamOnWindow() == ppwKit)
            fProgramerDefinitionObjectList->AddObject(param->GetString(), param);
    }
    auto* basic = static_cast<TKitOfParams*>(fListKitOfParams->GetParam(KitBasicId));
    CopyKitSettings(*this, *basic->Params());
    // The basic kit takes all parameters, marked or not, so applying it resets each one.
    basic->ZapamietajParametryDefiniowane(false);
}

// Serves both directions, from printout to kit and back, so a setting that kits should carry has
// to be added here. The printer name, page size and physical margins are not copied and stay with
// the printout.
void TPrintParamList::CopyKitSettings(const TPrintParamList& aSource, TPrintParamList& aTarget)
{
    aTarget.fPrintType = aSource.fPrintType;
    aTarget.fPrintTypeToEmail = aSource.fPrintTypeToEmail;
    aTarget.fDirectoryName = aSource.fDirectoryName;
    aTarget.fOrientation = aSource.fOrientation;
    aTarget.FMarginesPrawyUzyt = aSource.FMarginesPrawyUzyt;
    aTarget.FMarginesDolnyUzyt = aSource.FMarginesDolnyUzyt;
    aTarget.FMarginesGornyUzyt = aSource.FMarginesGornyUzyt;
    aTarget.FMarginesLewyUzyt = aSource.FMarginesLewyUzyt;
    aTarget.fFooterOnTop = aSource.fFooterOnTop;
    aTarget.fDateAndTimeOnFooter = aSource.fDateAndTimeOnFooter;
    aTarget.fPageOrderType = aSource.fPageOrderType;
    aTarget.fDBFVersion = aSource.fDBFVersion;
    aTarget.fCalcFileExtention = aSource.fCalcFileExtention;
    aTarget.fCalcFileSeparator = aSource.fCalcFileSeparator;
    aTarget.fLPI = aSource.fLPI;
    aTarget.fPortToPrint = aSource.fPortToPrint;
    aTarget.fPolishLetters = aSource.fPolishLetters;
    aTarget.fTxtTableKind = aSource.fTxtTableKind;
    aTarget.fTxtPaperSize = aSource.fTxtPaperSize;
    aTarget.fTxtPaperFullHeight = aSource.fTxtPaperFullHeight;
    aTarget.fTxtCodePrinter = aSource.fTxtCodePrinter;
    aTarget.fPrintScale = aSource.fPrintScale;
    aTarget.fFontScale = aSource.fFontScale;
    aTarget.fFontName = aSource.fFontName;
    aTarget.fUseFontName = aSource.fUseFontName;
    aTarget.fFontSize = aSource.fFontSize;
    aTarget.fUseFontSize = aSource.fUseFontSize;
    aTarget.fJoinFontToPDF = aSource.fJoinFontToPDF;
    aTarget.fCopyCount = aSource.fCopyCount;
    // Copies the value in force rather than the field: a wish for an original and copy is stored
    // as false when the source cannot print one.
    aTarget.fPrintOriginalCopy = aSource.PrintOriginalCopy();
}

// Renumbers the items and then moves the references to them, so that each selection still means
// the same item. Ids in the map that the list does not hold are skipped.
void TPrintParamList::ChangeSaveParamIDs(TSaveParamList* aList, const QHash<int32_t, int32_t>& aNewIDs)
{
    // Items first found by their former ids, then renumbered: a new id may be another item's former one.
    QList<std::pair<TSaveParam*, int32_t>> items;
    for (auto it = aNewIDs.constBegin(); it != aNewIDs.constEnd(); ++it)
        if (TSaveParam* item = aList->GetParam(it.key()))
            items.append({item, it.value()});
    for (const auto& [item, id] : items)
        item->SetID(id);
    // An id missing from the map is its own default and stays unchanged.
    const auto follow = [&aNewIDs](int32_t& reference) { reference = aNewIDs.value(reference, reference); };
    if (aList == fListKitOfParams.get())
        follow(fKitOfParams);
    // Each kit keeps its own chosen paper size and code set, so the references in all kits have to
    // follow along with those of the printout.
    QList<TPrintParamList*> settings{this};
    for (int i = 0; fListKitOfParams && i < fListKitOfParams->Count(); ++i)
        settings << static_cast<TKitOfParams*>(fListKitOfParams->GetParamFromIndex(i))->Params();
    for (TPrintParamList* each : settings) {
        if (aList == fTxtListPaperSize.get())
            follow(each->fTxtPaperSize);
        if (aList == fTxtListCodePrinter.get())
            follow(each->fTxtCodePrinter);
    }
}
