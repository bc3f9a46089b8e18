/*
 * Connects the program to the report engine library through a set of procedure variables. Each
 * variable starts on a substitute, so callers can use it before or without a load. Load switches
 * to the library only when every export is found, and otherwise returns all variables to the
 * substitutes. Unload does the same before the library is freed. The variables and the state are
 * shared by the whole process and have no lock.
 */
#include "report-server/engine/RBMgr.h"

#include "foundation/messages/komunikaty.h"
#include "report-server/engine/RBMgrFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <memory>

namespace RBMgr {

namespace {

void ShowMissingLibrary() { Inf(MissingLibraryMessage(), 100); }

void StubDefineProc(TvhResolverProc) { ShowMissingLibrary(); }

// One template serves the creators that take just an owner. The null it returns is what makes
// TDMFormularzCustom enter no-library mode.
template <class TIntf>
TIntf* StubCreate(QObject*)
{
    ShowMissingLibrary();
    return nullptr;
}

void StubSetSearchExpression(iTvhReport*, const QString&) { ShowMissingLibrary(); }
void StubGetSearchExpression(iTvhReport*, QString&) { ShowMissingLibrary(); }
// Silent on purpose of its callers: the report module undoes the redirect on destruction even
// without a library, and a message there would serve no one.
void StubNothing() {}
void StubGoServerMode(const TvhWarningHandler&) {}

bool StubRunAutoMemoDlg(QObject*, iTvhReport*, const QString&, bool, QString& outText)
{
    ShowMissingLibrary();
    // Clears the output so that a caller who ignores the false result does not read old text.
    outText.clear();
    return false;
}

// One export: its name, its procedure variable and the substitute the variable takes without it.
struct TExportBinding {
    const char* Name;
    // Bind and Stub are plain function pointers, which works because the lambdas in the table
    // capture nothing.
    void (*Bind)(QFunctionPointer address);
    void (*Stub)();
};

// The cast is unchecked, so the type named in the table must match the library's real signature
// and calling convention.
template <class TProc>
TProc As(QFunctionPointer address)
{
    return reinterpret_cast<TProc>(address);
}

// In the order of the library's export table.
const TExportBinding Exports[] = {
    {vhRBExportNames[0], [](QFunctionPointer a) { vhDefineProc = As<TvhDefineProc>(a); },
     [] { vhDefineProc = &StubDefineProc; }},
    {vhRBExportNames[1], [](QFunctionPointer a) { CreateVhReport = As<TCreateVhReport>(a); },
     [] { CreateVhReport = &StubCreate<iTvhReport>; }},
    {vhRBExportNames[2], [](QFunctionPointer a) { CreateDBPipeline = As<TCreateDBPipeline>(a); },
     [] { CreateDBPipeline = &StubCreate<iTppDBPipeline>; }},
    {vhRBExportNames[3], [](QFunctionPointer a) { CreateDesigner = As<TCreateDesigner>(a); },
     [] { CreateDesigner = &StubCreate<iTppDesigner>; }},
    {vhRBExportNames[4], [](QFunctionPointer a) { CreateAutosearchGroups = As<TCreateAutosearchGroups>(a); },
     [] { CreateAutosearchGroups = &StubCreate<iTvhAutosearchGroups>; }},
    {vhRBExportNames[5], [](QFunctionPointer a) { SetSearchExpressionRF = As<TSetSearchExpressionRF>(a); },
     [] { SetSearchExpressionRF = &StubSetSearchExpression; }},
    {vhRBExportNames[6], [](QFunctionPointer a) { GetSearchExpressionRF = As<TGetSearchExpressionRF>(a); },
     [] { GetSearchExpressionRF = &StubGetSearchExpression; }},
    {vhRBExportNames[7], [](QFunctionPointer a) { RB_FIX_Redirect = As<TRB_FIX_Redirect>(a); },
     [] { RB_FIX_Redirect = &StubNothing; }},
    {vhRBExportNames[8], [](QFunctionPointer a) { RB_FIX_UndoRedirect = As<TRB_FIX_UndoRedirect>(a); },
     [] { RB_FIX_UndoRedirect = &StubNothing; }},
    {vhRBExportNames[9], [](QFunctionPointer a) { RB_GoServerMode = As<TRB_GoServerMode>(a); },
     [] { RB_GoServerMode = &StubGoServerMode; }},
    {vhRBExportNames[10], [](QFunctionPointer a) { RB_GoSerwerRaportowMode = As<TRB_GoSerwerRaportowMode>(a); },
     [] { RB_GoSerwerRaportowMode = &StubNothing; }},
    {vhRBExportNames[11], [](QFunctionPointer a) { RunAutoMemoDlg = As<TRunAutoMemoDlg>(a); },
     [] { RunAutoMemoDlg = &StubRunAutoMemoDlg; }},
};

void BindStubs()
{
    for (const TExportBinding& binding : Exports)
        binding.Stub();
}

// Also stays set when an export was missing: the file remains loaded in the Stubbed state until
// Unload.
std::unique_ptr<QLibrary> Library;
TRBLibraryState LibraryState = TRBLibraryState::NotLoaded;

} // namespace

// These starting values are constant addresses, so the variables are usable even while other
// static objects are being constructed.
TvhDefineProc vhDefineProc = &StubDefineProc;
TCreateVhReport CreateVhReport = &StubCreate<iTvhReport>;
TCreateDBPipeline CreateDBPipeline = &StubCreate<iTppDBPipeline>;
TCreateDesigner CreateDesigner = &StubCreate<iTppDesigner>;
TCreateAutosearchGroups CreateAutosearchGroups = &StubCreate<iTvhAutosearchGroups>;
TSetSearchExpressionRF SetSearchExpressionRF = &StubSetSearchExpression;
TGetSearchExpressionRF GetSearchExpressionRF = &StubGetSearchExpression;
TRB_FIX_Redirect RB_FIX_Redirect = &StubNothing;
TRB_FIX_UndoRedirect RB_FIX_UndoRedirect = &StubNothing;
TRB_GoServerMode RB_GoServerMode = &StubGoServerMode;
TRB_GoSerwerRaportowMode RB_GoSerwerRaportowMode = &StubNothing;
TRunAutoMemoDlg RunAutoMemoDlg = &StubRunAutoMemoDlg;

QString MissingLibraryMessage()
{
    return QStringLiteral("Błąd ładowania zewnętrznej biblioteki do obsługi raportów i formularzy (%1)!")
        .arg(QLatin1String(LibraryFileName));
}

void Load(const QString& folder)
{
    // Returns every variable to its substitute first, so a repeated Load starts clean and the
    // early return below has only the state left to set.
    Unload();
    // The library is taken from the executable's folder only; its own dependencies lie beside it.
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    auto library = std::make_unique<QLibrary>(QDir(dir).filePath(QLatin1String(LibraryFileName)));
    if (!library->load()) {
        LibraryState = TRBLibraryState::Stubbed;
        return;
    }
    // Kept in the static pointer, because the bound addresses are valid only while the library is
    // loaded.
    Library = std::move(library);
    bool allFound = true;
    for (const TExportBinding& binding : Exports) {
        const QFunctionPointer address = Library->resolve(binding.Name);
        if (address)
            binding.Bind(address);
        // The loop goes on after a missing name, so some variables may be bound for a while;
        // BindStubs puts that right.
        allFound = allFound && address;
    }
    if (allFound) {
        // The library gets the script function resolver only after all its exports are bound,
        // through the variable that was bound a moment ago.
        vhDefineProc(&ScriptFunctionResolver);
        LibraryState = TRBLibraryState::Bound;
        return;
    }
    // If 11 of the 12 exports are found, all 12 still go back to substitutes, so calls never mix
    // library and substitute.
    BindStubs();
    LibraryState = TRBLibraryState::Stubbed;
}

void Unload()
{
    // No variable may keep an address inside a freed library.
    BindStubs();
    LibraryState = TRBLibraryState::NotLoaded;
    if (Library) {
        // Objects created by the library must be gone by now, since their code lies in it.
        Library->unload();
        Library.reset();
    }
}

TRBLibraryState State() { return LibraryState; }

// With the substitute in place the user sees the missing-library message and Groups ends up null,
// so callers must test it.
void GetAutoSearchGroups(QObject* Owner, TvhIntf<iTvhAutosearchGroups>& Groups)
{
    Groups = TvhIntf<iTvhAutosearchGroups>::Attach(CreateAutosearchGroups(Owner));
}

} // namespace RBMgr
