#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QString>

// The only place that knows the report engine library. Load binds its twelve exports to the procedure
// variables below, which the rest of the program calls; when the library or any export is missing all
// twelve hold substitutes that report the missing library and answer false or no interface.
namespace RBMgr {

// The engine library, looked for in the executable's folder.
inline constexpr const char* LibraryFileName = "libvhRBcore.so";

// What a substitute for a creating export shows (once per call).
QString MissingLibraryMessage();

enum class TRBLibraryState {
    NotLoaded, // before Load and after Unload: the substitutes answer
    Bound,     // every export found, the resolver handed over
    Stubbed,   // library missing, or present without one of its exports
};

extern TvhDefineProc vhDefineProc;
extern TCreateVhReport CreateVhReport;
extern TCreateDBPipeline CreateDBPipeline;
extern TCreateDesigner CreateDesigner;
extern TCreateAutosearchGroups CreateAutosearchGroups;
extern TSetSearchExpressionRF SetSearchExpressionRF;
extern TGetSearchExpressionRF GetSearchExpressionRF;
extern TRB_FIX_Redirect RB_FIX_Redirect;
extern TRB_FIX_UndoRedirect RB_FIX_UndoRedirect;
extern TRB_GoServerMode RB_GoServerMode;
extern TRB_GoSerwerRaportowMode RB_GoSerwerRaportowMode;
extern TRunAutoMemoDlg RunAutoMemoDlg;

// Loads the library from the folder (the executable's folder when empty) and binds the exports, or the
// substitutes; raises nothing and shows nothing. A library loaded without all its exports stays loaded.
void Load(const QString& folder = QString());
// Frees the library when it was loaded; the substitutes answer from then on.
void Unload();
TRBLibraryState State();

// Loads at construction and unloads at destruction: the program's start and end.
class TLibraryScope {
public:
    explicit TLibraryScope(const QString& folder = QString()) { Load(folder); }
    ~TLibraryScope() { Unload(); }
    TLibraryScope(const TLibraryScope&) = delete;
    TLibraryScope& operator=(const TLibraryScope&) = delete;
};

// The engine's auto-search groups, for the report filter dialog; no interface without the library.
void GetAutoSearchGroups(QObject* Owner, TvhIntf<iTvhAutosearchGroups>& Groups);

} // namespace RBMgr
