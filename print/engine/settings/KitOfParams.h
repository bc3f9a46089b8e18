#pragma once

#include "platform/rtl/StringList.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/SaveParam.h"

#include <memory>

class TGlobalParams;
class TPrintParamList;

// The flags a kit keeps with one parameter value.
class TPrintParamInfo : public TObject {
public:
    TPrintParamInfo(bool aCanChange, TPrintParamWindow aPrintParamOnWindow, TPrintParam* aPrintParam)
        : CanChange(aCanChange), PrintParamOnWindow(aPrintParamOnWindow), PrintParam(aPrintParam)
    {
    }
    bool CanChange;
    TPrintParamWindow PrintParamOnWindow;
    TPrintParam* PrintParam;  // not owned
};

// The parameter values of a kit: one value text a line, its flags attached (and owned).
class TKitStringList : public TStringList {
public:
    TKitStringList() : TStringList(true) {}

    void AddPrintParamInfo(TPrintParam* aPrintParam);
    void AddPrintParamInfo(TPrintParam* aPrintParam, bool aCanChange, TPrintParamWindow aPrintParamOnWindow,
                           const QString& aWartosc);
    TPrintParamInfo* GetPrintParamInfo(int aIndex) const { return static_cast<TPrintParamInfo*>(Objects(aIndex)); }
};

// A named kit of printout settings: its own copy of the kit-relevant settings and the values of chosen
// parameters of the printout it belongs to.
class TKitOfParams : public TSaveParam {
public:
    TKitOfParams(int32_t aID, const QString& aName, TGlobalParams* AGlobalParam);
    ~TKitOfParams() override;

    bool UserEnabled() const { return fUserEnabled; }
    void SetUserEnabled(bool value) { fUserEnabled = value; }
    TPrintParamList* Params() const { return fPrintParamList.get(); }
    TKitStringList* ParamStringList() const { return fParamStringList.get(); }
    TPrintParamList* ParentParams() const { return fParentParams; }
    void SetParentParams(TPrintParamList* value) { fParentParams = value; }
    bool FormDefAsKit() const { return fFormDefAsKit; }
    void SetFormDefAsKit(bool value) { fFormDefAsKit = value; }

    // Keeps the values of the parent's parameters (only those marked IsSaved when aCheckIsSaved).
    void ZapamietajParametryDefiniowane(bool aCheckIsSaved);
    // Gives the parent's parameters the kept values and flags.
    void OdczytajParametryDefiniowane();
    // A value read by a saver; dropped when the printout no longer has that parameter.
    void DodajOdczytanyPrintParam(int32_t aId_Param, bool aCanChange, const QString& aWartosc,
                                  TPrintParamWindow aPrintParamOnWindow);

private:
    bool fUserEnabled = true;
    std::unique_ptr<TPrintParamList> fPrintParamList;
    std::unique_ptr<TKitStringList> fParamStringList;
    TPrintParamList* fParentParams = nullptr;
    bool fFormDefAsKit = false;
};
