/*
 * Dispatches the edit keys of a list window to an edit data module and re-reads the list after a
 * reported change. WywolajEdycje serves modal windows with the one module in FEditModule and hands
 * the other case to WywolajEdycjeMdi, which works with the modules in FListaDMV2. Either way
 * FDMedycja or FDmEdycjaV2 points at the current module, by its version, while the two containers
 * own the modules. FKlEd carries the key through the call, and F0 there means no edit is under
 * way. Steps such as InitEditDM and OdswiezPoEdycji are called through FOkno, so that the window's
 * own versions run.
 */
#include "windows/browse/BrowseEdycja.h"

#include "controls/grids/DataSetTableModel.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/ListaDM.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// The list window activated last: a list activated anew brings up its open edit window.
QPointer<TfRE_formaBazyProsta>& OstatnioAktywowana()
{
    // A QPointer turns null when its window is destroyed, so a later window created at the same
    // address is not taken for the old one.
    static QPointer<TfRE_formaBazyProsta> window;
    return window;
}

} // namespace

TBrowseEdycja::TBrowseEdycja(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

TBrowseEdycja::~TBrowseEdycja()
{
    FEditModule.reset();
    FListaDMV2.reset();
}

void TBrowseEdycja::InitEditDM()
{
    if (!FOkno.DMedycjaClass)
        return;
    if (!FOkno.GetOknaEdModalne()) {
        // FKlEd must already hold the key, which is why WywolajEdycjeMdi sets it first. The search
        // also creates FListaDMV2, on which the Add below relies.
        if (ZnajdzDMDlaWiersza(FKlEd, false))
            return;
        std::unique_ptr<QObject> module = FOkno.DMedycjaClass();
        // IsMdi is set before the module joins the list. With an unknown class the throw leaves
        // the module in the local unique_ptr, so it is freed and not listed.
        if (auto* v2 = qobject_cast<TDmEdycjaV2*>(module.get()))
            v2->IsMdi = true;
        else if (auto* v1 = qobject_cast<TREDmEdycja*>(module.get()))
            v1->IsMdi = true;
        else
            throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
        FListaDMV2->Add(std::move(module));
        SetProperDataModule(FListaDMV2->Count() - 1);
        return;
    }
    if (FEditModule)
        return;
    FEditModule = FOkno.DMedycjaClass();
    FDmEdycjaV2 = qobject_cast<TDmEdycjaV2*>(FEditModule.get());
    FDMedycja = qobject_cast<TREDmEdycja*>(FEditModule.get());
    if (FDmEdycjaV2 == nullptr && FDMedycja == nullptr) {
        // Without the reset, the next call would return at the check above with a module that
        // neither pointer can use.
        FEditModule.reset();
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    }
}

void TBrowseEdycja::CreateListaDM()
{
    if (FListaDMV2)
        return;
    FListaDMV2 = std::make_unique<TListaDM>();
    // The kind of the modules is known from the first one made; a probe module would open queries.
    FListaDMV2->SetId64(FOkno.fID64);
}

bool TBrowseEdycja::ZnajdzDMDlaWiersza(Global::Tklawisz Key, bool NoFallback)
{
    if (FOkno.GetOknaEdModalne())
        return false;
    CreateListaDM();
    const int64_t id = FOkno.AktId();
    const auto id32 = static_cast<int32_t>(id);
    int index = -1;
    // F3 skips the search by row, as a new row has no id yet, and asks for an idle module, marked
    // by the ids -2, -2. Other edit keys prefer the module already on the row, then an idle one.
    // F0 is used when showing windows: its fallback is an open window, with an id above -2,
    // because an idle module has nothing to show.
    if (Key != Global::F0) {
        if (Key != Global::F3)
            index = FListaDMV2->GetIndexByIdWew(id32, id);
        if (index < 0 && !NoFallback)
            index = FListaDMV2->GetIndexByIdWew(-2, -2);
    } else {
        index = FListaDMV2->GetIndexByIdWew(id32, id);
        if (index < 0 && !NoFallback)
            index = FListaDMV2->GetLastGreaterIndexByIdWew(-2, -2);
    }
    if (index < 0)
        return false;
    SetProperDataModule(index);
    return true;
}

void TBrowseEdycja::SetProperDataModule(int AIndex)
{
    // This call sets both pointers, so the version flag can be read from them only afterwards.
    FListaDMV2->SetProperDataModule(AIndex, FDMedycja, FDmEdycjaV2);
    FListaDMV2->SetIsDmV2(FDmEdycjaV2 != nullptr);
}

bool TBrowseEdycja::PokazOtwarteOknoEd(Global::Tklawisz Key)
{
    if (FOkno.GetOknaEdModalne())
        return false;
    // NoFallback limits the match to a window working on this very row. Returning true makes
    // WywolajEdycjeMdi stop without starting another edit.
    if ((Key == Global::F2 || Key == Global::F5 || Key == Global::F8) && FOkno.JestAktualnyWiersz()
        && ZnajdzDMDlaWiersza(Global::F0, true)) {
        ShowMdiEdWindow();
        return true;
    }
    return FOkno.PozwolKolejneOknoEd(Key);
}

void TBrowseEdycja::ShowMdiEdWindow()
{
    if (FOkno.GetOknaEdModalne())
        return;
    if (FDmEdycjaV2 != nullptr)
        FDmEdycjaV2->ShowMdiWindow();
    else if (FDMedycja != nullptr && FDMedycja->IsMdi)
        FDMedycja->ShowMdiWindow();
}

void TBrowseEdycja::PokazOknoEdMDI(int AIndex)
{
    if (FOkno.GetOknaEdModalne())
        return;
    // -1 names no particular window: the one on the current row is shown, or else another open
    // one.
    if (AIndex == -1) {
        if (ZnajdzDMDlaWiersza(Global::F0, false))
            ShowMdiEdWindow();
        return;
    }
    if (AIndex < 0 || AIndex >= FListaDMV2->Count())
        return;
    SetProperDataModule(AIndex);
    ShowMdiEdWindow();
}

int TBrowseEdycja::LiczbaOtwartychOkienEd() const
{
    if (!FListaDMV2)
        return 0;
    int count = 0;
    // Idle modules stay in the list, so Count() would be too high. An add window has the id -1 and
    // counts as open.
    for (int i = 0; i < FListaDMV2->Count(); ++i)
        if (FListaDMV2->IdWewGreater(i, -2, -2))
            ++count;
    return count;
}

void TBrowseEdycja::OdswiezMenuOkienEd()
{
    QMenu* menu = FOkno.PM_ShowEdWindows();
    menu->clear();
    if (!FListaDMV2)
        return;
    for (int i = FListaDMV2->Count() - 1; i >= 0; --i) {
        QString caption;
        // The add window must be tested first: its -1 is also greater than -2 and would otherwise
        // get the caption of a correction.
        if (FListaDMV2->IdWewEqueel(i, -1, -1))
            caption = QStringLiteral("Dodaj    (F3) ");
        else if (FListaDMV2->IdWewGreater(i, -2, -2))
            caption = FListaDMV2->GetKlEd(i) == Global::F2 ? QStringLiteral("Pokaż    (F2) ")
                                                           : QStringLiteral("Popraw (F5) ");
        else
            continue;
        QAction* item = menu->addAction(caption + QStringLiteral(": ") + FListaDMV2->GetNameShowEdWindowOpen(i));
        item->setData(i);
        // The index is captured by value and is right only for the list as it stands now, so the
        // menu has to be rebuilt after the list changes.
        QObject::connect(item, &QAction::triggered, &FOkno, [this, i] { PokazOknoEdMDI(i); });
    }
}

void TBrowseEdycja::Aktywacja()
{
    if (FOkno.GetOknaEdModalne())
        return;
    FOkno.AW_ShowEdWindow->setEnabled(LiczbaOtwartychOkienEd() > 0);
    // Coming from another list starts the timer. Activating the same list again does not, so its
    // edit window is not brought up each time.
    if (OstatnioAktywowana() != &FOkno) {
        FOkno.TimerShowMdiChild()->start();
        OstatnioAktywowana() = &FOkno;
    }
}

bool TBrowseEdycja::ZamknijOknaEd()
{
    if (!FListaDMV2)
        return true;
    // The whole list is checked before anything is closed: with one show window and one edit
    // window open, the refusal leaves both as they are.
    for (int i = 0; i < FListaDMV2->Count(); ++i) {
        if (FListaDMV2->IdWewGreater(i, -2, -2) && FListaDMV2->GetKlEd(i) != Global::F2) {
            Inf(QStringLiteral("Na oknie : \"") + FOkno.windowTitle()
                    + QStringLiteral("\"^jesteś w trakcie edycji.^^Zapisz lub anuluj zmiany."),
                100);
            return false;
        }
    }
    // Show windows go with the list.
    for (int i = 0; i < FListaDMV2->Count(); ++i)
        if (FListaDMV2->IdWewGreater(i, -2, -2))
            FListaDMV2->CloseMdiWindow(i);
    return true;
}

bool TBrowseEdycja::OdswiezaPrzyZamknieciu() const
{
    return !FOkno.GetOknaEdModalne() && FDmEdycjaV2 == nullptr && FDMedycja != nullptr
           && FDMedycja->IsOnCloseMDIImplemended();
}

void TBrowseEdycja::ZwolnijDM()
{
    if (!FListaDMV2)
        return;
    QObject* current = FDmEdycjaV2 != nullptr ? static_cast<QObject*>(FDmEdycjaV2) : FDMedycja;
    const int index = FListaDMV2->IndexOf(current);
    if (index >= 0)
        FListaDMV2->Zwolnij(index);
    FOkno.AW_ShowEdWindow->setEnabled(LiczbaOtwartychOkienEd() > 0);
}

void TBrowseEdycja::PrzedObsKl(Global::Tklawisz Key)
{
    // The report has to be printed while the row still exists.
    if (Key == Global::F8)
        FOkno.PrintRBReportsF3F5F8(Key);
    if (!OdswiezaPrzyZamknieciu())
        return;
    TREDmEdycja* module = FDMedycja;
    const Global::Tklawisz key = FKlEd;
    // The list that bound the module hears of the closing, whichever module is current by then.
    module->OnCloseWhenIfMDI_ReFormaBazyProsta = [this, module, key](bool& AResult, int32_t AID) {
        // Other edits may have changed the current module and key since then. Both are put back
        // first, because CloseWhenIfMDI refreshes by FKlEd and ZwolnijDM releases the current
        // module.
        SetProperDataModule(FListaDMV2->IndexOf(module));
        FKlEd = key;
        FOkno.CloseWhenIfMDI(AResult, AID);
    };
}

bool TBrowseEdycja::ObsKlModulu(Global::Tklawisz Key, int64_t& Id)
{
    const auto wasko = [](int64_t id) {
        // An id such as 2147483648 throws here; a plain cast would turn it into a different,
        // negative id.
        if (id < INT32_MIN || id > INT32_MAX)
            throw Exception(QStringLiteral("Identyfikator wiersza poza zakresem: ") + QString::number(id));
        return static_cast<int32_t>(id);
    };
    if (FDmEdycjaV2 != nullptr) {
        // A version 2 module takes 32-bit ids: a 64-bit list passes those that fit.
        int32_t id32 = wasko(Id);
        FDmEdycjaV2->SetNoAbortInObsKl(true);
        const bool changed = FDmEdycjaV2->ObsKl(Key, id32, FOkno.FDodFunkcjaEd);
        Id = id32;
        return changed;
    }
    if (FDMedycja == nullptr)
        return false;
    if (FOkno.fID64)
        return FDMedycja->ObsKl64(Key, Id);
    int32_t id32 = wasko(Id);
    const bool changed = FDMedycja->ObsKl(Key, id32);
    Id = id32;
    return changed;
}

bool TBrowseEdycja::WywolajEdycje(Global::Tklawisz Key)
{
    if (!FOkno.GetOknaEdModalne())
        return WywolajEdycjeMdi(Key);
    const auto editing = ValueForScope(FKlEd, Key, Global::F0);
    FOkno.InitEditDM();
    TvhQuery& query = *FOkno.QueryMain();
    int64_t id = query.Active() ? query.IdValue().toLongLong() : -1;
    bool changed = false;
    {
        // The flag falls at the end of this block, so the refresh and PoEdycji below already run
        // with it cleared.
        const auto active = ValueForScope(FEditWindowActive, true, false);
        FOkno.PrzedObsKl(Key);
        changed = ObsKlModulu(Key, id);
    }
    if (changed && Key != Global::F2) {
        FOkno.OdswiezPoEdycji(Key, id);
        FOkno.PoEdycji(Key);
        FDataModified = true;
    }
    // The copy is made last, so OdswiezPoEdycji and PoEdycji still see the value of the previous
    // edit.
    FOkno.FLastDodFunkcjaEd = FOkno.FDodFunkcjaEd;
    return changed;
}

bool TBrowseEdycja::WywolajEdycjeMdi(Global::Tklawisz Key)
{
    if (PokazOtwarteOknoEd(Key))
        return false;
    // A window that refreshes the list when it closes keeps its module and key until then (CloseWhenIfMDI).
    bool staysBound = false;
    FKlEd = Key;
    // The guards run in reverse order of declaration: the counter goes down, the module is
    // released, and the key is forgotten last. If the edit throws, staysBound is still false, so
    // both the module and the key are given up.
    const TFinally forget([this, &staysBound] {
        if (!staysBound)
            FKlEd = Global::F0;
    });
    FOkno.InitEditDM();
    // Freeing the module can fail as well; after a failed edit the edit's error is the one reported.
    const TFinally release([this, &staysBound] {
        if (!staysBound)
            ZwolnijDM();
    });
    const bool counted = Key == Global::F3 || Key == Global::F5;
    if (counted)
        ++LicznikEdycji;
    const TFinally uncount([counted] {
        if (counted)
            --LicznikEdycji;
    });
    TvhQuery& query = *FOkno.QueryMain();
    int64_t id = query.Active() ? query.IdValue().toLongLong() : -1;
    bool changed = false;
    {
        const auto active = ValueForScope(FEditWindowActive, true, false);
        FOkno.PrzedObsKl(Key);
        FOkno.AW_ShowEdWindow->setEnabled(true);
        changed = ObsKlModulu(Key, id);
    }
    // When the window refreshes the list on closing, CloseWhenIfMDI does the re-reading and the
    // release, so both are skipped here.
    staysBound = OdswiezaPrzyZamknieciu();
    if (changed && Key != Global::F2 && !staysBound) {
        FOkno.OdswiezPoEdycji(Key, id);
        FOkno.PoEdycji(Key);
        FDataModified = true;
    }
    FOkno.FLastDodFunkcjaEd = FOkno.FDodFunkcjaEd;
    return changed;
}

void TBrowseEdycja::CloseWhenIfMDI(bool& AResult, int32_t AID)
{
    // Freeing the module can fail as well; after a failed refresh the refresh's error is the one reported.
    const TFinally release([this] {
        ZwolnijDM();
        FKlEd = Global::F0;
    });
    if (AResult && FKlEd != Global::F2) {
        FOkno.OdswiezPoEdycji(FKlEd, AID);
        FOkno.PoEdycji(FKlEd);
        FDataModified = true;
    }
    FOkno.FLastDodFunkcjaEd = FOkno.FDodFunkcjaEd;
}

void TBrowseEdycja::OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id)
{
    TvhQuery& query = *FOkno.QueryMain();
    if (query.NullUpdatableQuery())
        query.ReQueryNullUpdate(Key, QVariant::fromValue(Id), QString());
    else
        query.ReQuery(Key, QVariant::fromValue(Id), QString());
    // The grid model is reset only once the query holds the new rows. LocateNewRow may then still
    // move the query, so the grid row is synchronised last.
    FOkno.GridModel()->Reset();
    FOkno.LocateNewRow(Key, Id);
    FOkno.SyncGridRow();
}

void TBrowseEdycja::LocateNewRow(Global::Tklawisz Key, int64_t Id)
{
    TvhQuery& query = *FOkno.QueryMain();
    // There is nothing to look for without a positive id, or when the query already stands on the
    // new row. Going on regardless could show the notice below for no reason.
    if (Key != Global::F3 || !query.Active() || Id <= 0 || query.IdValue().toLongLong() == Id)
        return;
    if (!query.Locate(query.IdColumns(), QVariant::fromValue(Id)))
        Inf(QStringLiteral("Dodany wiersz nie znalazł się w spisie. ^Wiersz nie spełnia warunków wyświetlania "
                           "określonych dla aktualnego spisu."),
            100);
}

void TBrowseEdycja::WykonajAkcjeEdycji(Global::Tklawisz Key)
{
    if (Key != Global::F3 && !FOkno.JestAktualnyWiersz())
        return;
    FOkno.WywolajEdycje(Key);
}
