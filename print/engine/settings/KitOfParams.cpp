/*
 * Captures parameter values of a printout into a kit and gives them back later. Each captured
 * entry pairs a value text with a TPrintParamInfo that points at the live parameter, so a restore
 * writes straight to it without a lookup by number. SetParentParams has to come before a capture,
 * a restore or a loaded value, because fParentParams starts as null.
 */
#include "print/engine/settings/KitOfParams.h"

#include "print/engine/settings/PrintParamList.h"

void TKitStringList::AddPrintParamInfo(TPrintParam* aPrintParam)
{
    AddPrintParamInfo(aPrintParam, aPrintParam->CanChange(), aPrintParam->PrintParamOnWindow(),
                      aPrintParam->GetString());
}

void TKitStringList::AddPrintParamInfo(TPrintParam* aPrintParam, bool aCanChange,
                                       TPrintParamWindow aPrintParamOnWindow, const QString& aWartosc)
{
    AddObject(aWartosc, new TPrintParamInfo(aCanChange, aPrintParamOnWindow, aPrintParam));
}

TKitOfParams::TKitOfParams(int32_t aID, const QString& aName, TGlobalParams* AGlobalParam)
    : TSaveParam(aID), fPrintParamList(TPrintParamList::CreateInKit(AGlobalParam)),
      fParamStringList(std::make_unique<TKitStringList>())
{
    SetName(aName);
    SetState(spsNorm);
}

TKitOfParams::~TKitOfParams() = default;

void TKitOfParams::ZapamietajParametryDefiniowane(bool aCheckIsSaved)
{
    fParamStringList->Clear();
    for (int i = 0; i < fParentParams->Count(); ++i) {
        TPrintParam* param = fParentParams->ParamAt(i);
        if (aCheckIsSaved && !param->IsSaved())
            continue;
        fParamStringList->AddPrintParamInfo(param);
        // A predefined kit takes the mark over from the parameter; any other kit leaves it set, so
        // a later capture with aCheckIsSaved finds the parameter again.
        if (Predefined())
            param->SetIsSaved(false);
    }
}

void TKitOfParams::OdczytajParametryDefiniowane()
{
    // Marks left by an earlier kit go first, so that afterwards only the parameters held by this
    // kit are marked.
    for (int i = 0; i < fParentParams->Count(); ++i)
        fParentParams->ParamAt(i)->SetIsSaved(false);
    for (int i = 0; i < fParamStringList->Count(); ++i) {
        const TPrintParamInfo* info = fParamStringList->GetPrintParamInfo(i);
        info->PrintParam->SetString(fParamStringList->Strings(i));
        info->PrintParam->SetCanChange(info->CanChange);
        info->PrintParam->SetPrintParamOnWindow(info->PrintParamOnWindow);
        info->PrintParam->SetIsSaved(true);
    }
}

void TKitOfParams::DodajOdczytanyPrintParam(int32_t aId_Param, bool aCanChange, const QString& aWartosc,
                                            TPrintParamWindow aPrintParamOnWindow)
{
    // The parameter itself keeps its current value until OdczytajParametryDefiniowane runs.
    if (TPrintParam* param = fParentParams->GetParam(aId_Param))
        fParamStringList->AddPrintParamInfo(param, aCanChange, aPrintParamOnWindow, aWartosc);
}
