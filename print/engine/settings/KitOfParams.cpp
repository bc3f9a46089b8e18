#include "print/engine/settings/KitOfParams.h"

#include "print/engine/settings/PrintParamList.h"

TKitOfParams::TKitOfParams(int32_t aID, const QString& aName, TGlobalParams* AGlobalParam)
    : TSaveParam(aID), fPrintParamList(TPrintParamList::CreateInKit(AGlobalParam))
{
    SetName(aName);
    SetState(spsNorm);
}

TKitOfParams::~TKitOfParams() = default;
