// A stand-in for the engine library that lacks the export "RunAutoMemoDlg": the program must then use
// its substitutes for all twelve. Every export counts its calls, so that a test can tell none was made.

#include "platform/reportengine/vhRBInterfaces.h"

#define VH_RB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int Calls = 0;

template <class TIntf>
TIntf* Counted()
{
    ++Calls;
    return nullptr;
}

} // namespace

VH_RB_EXPORT int vhRBTestCalls() { return Calls; }

VH_RB_EXPORT void vhDefineProc(TvhResolverProc) { ++Calls; }
VH_RB_EXPORT iTvhReport* CreateVhReport(QObject*) { return Counted<iTvhReport>(); }
VH_RB_EXPORT iTppDBPipeline* CreateDBPipeline(QObject*) { return Counted<iTppDBPipeline>(); }
VH_RB_EXPORT iTppDesigner* CreateDesigner(QObject*) { return Counted<iTppDesigner>(); }
VH_RB_EXPORT iTvhAutosearchGroups* CreateAutosearchGroups(QObject*) { return Counted<iTvhAutosearchGroups>(); }
VH_RB_EXPORT void SetSearchExpressionRF(iTvhReport*, const QString&) { ++Calls; }
VH_RB_EXPORT void GetSearchExpressionRF(iTvhReport*, QString&) { ++Calls; }
VH_RB_EXPORT void RB_FIX_Redirect() { ++Calls; }
VH_RB_EXPORT void RB_FIX_UndoRedirect() { ++Calls; }
VH_RB_EXPORT void RB_GoServerMode(const TvhWarningHandler&) { ++Calls; }
VH_RB_EXPORT void RB_GoSerwerRaportowMode() { ++Calls; }
