// The twelve exports of libvhRBcore.so.

#include "platform/reportengine/RbAutoSearch.h"
#include "platform/reportengine/RbDesigner.h"
#include "platform/reportengine/RbEngine.h"
#include "platform/reportengine/RbPipeline.h"
#include "platform/reportengine/RbReport.h"

// C linkage exports the plain, unmangled names, so none of these functions can be overloaded;
// default visibility keeps them exported even in a build that hides symbols.
#define VH_RB_EXPORT extern "C" __attribute__((visibility("default")))

VH_RB_EXPORT void vhDefineProc(TvhResolverProc resolver) { RbEngine::SetResolver(resolver); }

VH_RB_EXPORT iTvhReport* CreateVhReport(QObject* owner) { return (new TRbReport(owner))->NewReference(); }

// The owner argument is ignored, but must stay for the signature to match TCreateDBPipeline.
VH_RB_EXPORT iTppDBPipeline* CreateDBPipeline(QObject*) { return (new TRbPipeline)->NewReference(); }

VH_RB_EXPORT iTppDesigner* CreateDesigner(QObject* owner) { return (new TRbDesigner(owner))->NewReference(); }

VH_RB_EXPORT iTvhAutosearchGroups* CreateAutosearchGroups(QObject*)
{
    return (new TRbAutosearchGroups)->NewReference();
}

VH_RB_EXPORT void SetSearchExpressionRF(iTvhReport* report, const QString& expression)
{
    if (report)
        report->SetFilterStr(expression);
}

VH_RB_EXPORT void GetSearchExpressionRF(iTvhReport* report, QString& expression)
{
    // Cleared before the null check, so a null report yields an empty expression and not the
    // caller's old text.
    expression.clear();
    if (!report)
        return;
    // The automatic flag is forced on just for this read, then put back to the value saved here.
    const bool automatic = report->GetAutoFilterStr();
    report->SetAutoFilterStr(true);
    report->GetFilterStr(expression);
    report->SetAutoFilterStr(automatic);
}

VH_RB_EXPORT void RB_FIX_Redirect() { RbEngine::Redirect(); }

VH_RB_EXPORT void RB_FIX_UndoRedirect() { RbEngine::UndoRedirect(); }

VH_RB_EXPORT void RB_GoServerMode(const TvhWarningHandler& handler)
{
    RbEngine::SetServerMode(true);
    RbEngine::SetWarningHandler(handler);
}

// Sets the same mode as RB_GoServerMode but leaves the warning handler as it is.
VH_RB_EXPORT void RB_GoSerwerRaportowMode() { RbEngine::SetServerMode(true); }

VH_RB_EXPORT bool RunAutoMemoDlg(QObject*, iTvhReport* report, const QString& text, bool keepOthers, QString& outText)
{
    outText.clear();
    if (!report)
        return false;
    // The cast is unchecked: the report must be a TRbReport, such as CreateVhReport makes. Another
    // iTvhReport implementation here would be undefined behaviour.
    outText = static_cast<TRbReport*>(report)->ApplyEditableFields(text, keepOthers);
    return true;
}

// C names carry no parameter types, so a caller that looks an export up by name cannot notice a
// changed signature. These checks stop the build when an export and its declared function type
// differ.
static_assert(std::is_same_v<decltype(&vhDefineProc), TvhDefineProc>);
static_assert(std::is_same_v<decltype(&CreateVhReport), TCreateVhReport>);
static_assert(std::is_same_v<decltype(&CreateDBPipeline), TCreateDBPipeline>);
static_assert(std::is_same_v<decltype(&CreateDesigner), TCreateDesigner>);
static_assert(std::is_same_v<decltype(&CreateAutosearchGroups), TCreateAutosearchGroups>);
static_assert(std::is_same_v<decltype(&SetSearchExpressionRF), TSetSearchExpressionRF>);
static_assert(std::is_same_v<decltype(&GetSearchExpressionRF), TGetSearchExpressionRF>);
static_assert(std::is_same_v<decltype(&RB_FIX_Redirect), TRB_FIX_Redirect>);
static_assert(std::is_same_v<decltype(&RB_FIX_UndoRedirect), TRB_FIX_UndoRedirect>);
static_assert(std::is_same_v<decltype(&RB_GoServerMode), TRB_GoServerMode>);
static_assert(std::is_same_v<decltype(&RB_GoSerwerRaportowMode), TRB_GoSerwerRaportowMode>);
static_assert(std::is_same_v<decltype(&RunAutoMemoDlg), TRunAutoMemoDlg>);
