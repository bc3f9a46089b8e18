#pragma once

#include "print/engine/settings/SaveParam.h"

#include <memory>

class TGlobalParams;
class TPrintParamList;

// A named kit of printout settings: its own copy of the kit-relevant settings.
class TKitOfParams : public TSaveParam {
public:
    TKitOfParams(int32_t aID, const QString& aName, TGlobalParams* AGlobalParam);
    ~TKitOfParams() override;

    bool UserEnabled() const { return fUserEnabled; }
    void SetUserEnabled(bool value) { fUserEnabled = value; }
    TPrintParamList* Params() const { return fPrintParamList.get(); }
    TPrintParamList* ParentParams() const { return fParentParams; }
    void SetParentParams(TPrintParamList* value) { fParentParams = value; }
    bool FormDefAsKit() const { return fFormDefAsKit; }
    void SetFormDefAsKit(bool value) { fFormDefAsKit = value; }

private:
    bool fUserEnabled = true;
    std::unique_ptr<TPrintParamList> fPrintParamList;
    TPrintParamList* fParentParams = nullptr;
    bool fFormDefAsKit = false;
};
