/*
 * Gives a list window its user filters: a menu of saved ones, an ad hoc filter, automatic ones,
 * and a text search for cached dictionaries. A chosen filter is first put into pUstawienia,
 * fActFilterWhereStr and UstawionyTag. Then AS_FiltrAktywny is unchecked and FiltrAktywnyExecute
 * called, which reads the unchecked switch as a request to turn the filter on and reopens the
 * query with the condition. Cached dictionaries skip the query and filter loaded records through
 * FiltrujSlownikCache. FFiltrDefAll is re-read often, so pointers into it are short-lived.
 */
#include "windows/browse/BrowseFilter.h"

#include "controls/buttons/vhMenuPanel.h"
#include "database/DefFields.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "tables/KonfigHooks.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/filters/AskedValuesWindow.h"
#include "windows/filters/FilterShortCut.h"
#include "windows/filters/FilterWindow.h"
#include "windows/filters/SavedFiltersWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace BrowseFilterHooks {
// Both hooks are empty until something assigns them. DrukujFiltr and GetPrintFiltrObject test for
// that and then print nothing.
std::function<void(TopisDruk* Gdzie, const QStringList& ALinie, bool Srodek)> DrukujLinie;
std::function<TPrintObject*(const QString& AText, int32_t ASize, int32_t AAlign)> UtworzTekst;
} // namespace BrowseFilterHooks

namespace {

const QString NiezgodnyZWidokiem = QStringLiteral(
    "Nie można ustawić filtru gdyż w filtrze użyto kolumn które nie są uwzględnione w aktualnym widoku.");

// Ids up to this one are no saved filter (1 is the ad hoc filter).
constexpr int32_t OstatniIdDorazny = 10000;

// A database made for one module (a test's, a tool's) may lack the saved-filter tables; it has none.
bool MaTabeleFiltrow(TvhDatabase* ADatabase)
{
    // The check runs in a transaction of its own, so it neither needs nor disturbs one used by the
    // window.
    TFbTransaction transaction;
    transaction.SetDefaultDatabase(ADatabase);
    transaction.StartTransaction();
    TFbStatement statement;
    statement.SetDatabase(ADatabase);
    statement.SetTransaction(&transaction);
    statement.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                                    "('FILTRDEF', 'FILTRDEF_USER')"));
    statement.ExecQuery();
    // Both tables are required: a database with just one of them gives 1 and counts as having no
    // saved filters.
    const bool found = statement.Field(0).AsInteger() == 2;
    statement.Close();
    transaction.Commit();
    return found;
}

// Shows the filter window over the current settings; once accepted, takes its column choice, where clause
// and settings.
bool PrzyjmijFiltr(TformaParPol& forma, QString& ustawienia, bool& wszystkieKolumny, QString& whereStr)
{
    // The references are written only after acceptance, so a cancelled window leaves the caller's
    // filter state as it was.
    forma.SetUstawienia(ustawienia);
    if (forma.exec() != QDialog::Accepted)
        return false;
    wszystkieKolumny = forma.CB_Pola()->isChecked();
    Global::TKlepsydraScope klepsydra;
    whereStr = forma.Sql();
    ustawienia = forma.Ustawienia();
    return true;
}

} // namespace

void TfRE_formaBazyProsta::UtworzFiltr()
{
    FPM_Filtr = new QMenu(this);
    FPM_Filtr->setObjectName(QStringLiteral("PM_Filtr"));
    AS_FiltrAktywny->setCheckable(true);
    // A trigger turns the check before the handler runs; the handler decides the check itself.
    connect(AS_FiltrAktywny, &QAction::triggered, this,
            [this] { AS_FiltrAktywny->setChecked(!AS_FiltrAktywny->isChecked()); });
    // The callback matters only while the query is set to Filtered, which this code does for
    // cached dictionaries.
    FQueryMain->OnFilterRecord = [this](TDataSet* DataSet, bool& Accept) { FiltrujSlownikCache(DataSet, Accept); };
}

TvhDatabase* TfRE_formaBazyProsta::BazaOkna() const
{
    return FRodzajBazyOkna == rboSystem ? GlobalSystemDatabase : GlobalFirmaDatabase;
}

void TfRE_formaBazyProsta::OtworzFiltrDefAll()
{
    FFiltrDefAll.clear();
    TvhDatabase* database = BazaOkna();
    if (database == nullptr)
        return;
    // FTabeleFiltrow remembers the answer: negative is not asked yet, 0 is no tables, 1 is both
    // present. The system tables are thus queried once per window.
    if (FTabeleFiltrow < 0)
        FTabeleFiltrow = MaTabeleFiltrow(database) ? 1 : 0;
    if (FTabeleFiltrow == 1)
        FFiltrDefAll = TSavedFilters(database, WindowId(), tables::AktUser()).Load();
}

const TSavedFilter* TfRE_formaBazyProsta::ZnajdzFiltr(int32_t AId) const
{
    // The result points into FFiltrDefAll and is dead after the next OtworzFiltrDefAll. Callers
    // that go on to reload the list copy the filter first and search again by id.
    for (const TSavedFilter& filtr : FFiltrDefAll)
        if (filtr.Id == AId)
            return &filtr;
    return nullptr;
}

QList<UserFilter::TFilterColumn> TfRE_formaBazyProsta::KolumnyFiltru(const TvhQuery* AQuery) const
{
    return AQuery != nullptr ? UserFilter::OfferedColumns(*AQuery) : QList<UserFilter::TFilterColumn>();
}

QList<UserFilter::TFilterColumn> TfRE_formaBazyProsta::WszystkieKolumnyFiltru() const
{
    // FQAllFields, when the window has one, offers more than the current view.
    // FiltrZgodnyZWidokiem is what later rejects a filter on columns the view lacks.
    return KolumnyFiltru(FQAllFields != nullptr ? FQAllFields : FQueryMain.get());
}

std::unique_ptr<TformaParPol> TfRE_formaBazyProsta::UtworzOknoFiltru(bool AWszystkie)
{
    return std::make_unique<TformaParPol>(this, KolumnyFiltru(FQueryMain.get()), KolumnyFiltru(FQAllFields),
                                          AWszystkie);
}

void TfRE_formaBazyProsta::ZaladujMenuFiltrow()
{
    // The flag stays false when no filter is saved, and UstalFiltrExecute then opens the filter
    // window directly in place of a menu.
    FMenuZaladowane = false;
    // The menu is rebuilt from inside the handlers of its own items, which must outlive their signal.
    for (QAction* action : FPM_Filtr->actions()) {
        FPM_Filtr->removeAction(action);
        // Saved filters were also added to the window for their shortcuts, so they are taken off
        // both. Until the delayed deletion, a leftover action could still answer its key.
        removeAction(action);
        action->deleteLater();
    }
    // The list holds plain pointers to the actions just scheduled for deletion, so it is emptied
    // before new ones are made.
    FAC_Filtr.clear();
    OtworzFiltrDefAll();
    if (FFiltrDefAll.isEmpty())
        return;
    const TFilterMenuPlan plan = PlanFilterMenu(FFiltrDefAll);
    for (const TSavedFilter& filtr : plan.Items) {
        auto* action = new QAction(filtr.Nazwa, this);
        action->setData(filtr.Id);
        action->setCheckable(true);
        action->setShortcut(UserFilter::KeysFromShortCut(filtr.SkrotKlawisz));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The id is copied because filtr refers into the local plan, which is gone by the time the
        // action is triggered.
        const int32_t id = filtr.Id;
        Podlacz(action, [this, id] { UruchomFiltrZapisany(id); });
        // A shortcut with this context works only for an action that belongs to a widget, so the
        // action is added to the window as well as to the menu.
        addAction(action);
        FAC_Filtr << action;
        FPM_Filtr->addAction(action);
    }
    if (plan.More) {
        QAction* more = FPM_Filtr->addAction(QStringLiteral("Więcej ..."));
        Podlacz(more, [this] { WybierzFiltrZListy(); });
    }
    FPM_Filtr->addSeparator();
    QAction* define = FPM_Filtr->addAction(QStringLiteral("Definiowanie filtrów"));
    define->setObjectName(QStringLiteral("DefiniujFiltry"));
    Podlacz(define, [this] { DefiniujFiltry(); });
    FPM_Filtr->addSeparator();
    auto* adHoc = new QAction(QStringLiteral("Ustaw filtr"), this);
    // The 1 equals the UstawionyTag that UstawFiltrDoraznie sets, which lets OdznaczAkcjeFiltrow
    // tick this entry like a saved filter.
    adHoc->setData(1);
    adHoc->setCheckable(true);
    Podlacz(adHoc, [this] { UstawFiltrDoraznie(); });
    FAC_Filtr << adHoc;
    FPM_Filtr->addAction(adHoc);
    FMenuZaladowane = true;
    // The actions are new and unticked, so the tick of a filter in force has to be put back.
    if (FiltrUzytkownika() && UstawionyTag != 0)
        OdznaczAkcjeFiltrow(UstawionyTag);
}

void TfRE_formaBazyProsta::OdznaczAkcjeFiltrow(int32_t ATag)
{
    // Ticks the action whose id equals the tag and unticks the others. 0 unticks them all: with
    // tag 1 only the ad hoc entry is ticked, with 0 not even that.
    for (QAction* action : FAC_Filtr)
        action->setChecked(ATag != 0 && action->data().toInt() == ATag);
}

void TfRE_formaBazyProsta::UstalFiltrExecute()
{
    if (!FMenuZaladowane)
        ZaladujMenuFiltrow();
    if (FMenuZaladowane) {
        QWidget* button = FP_przyciski->findChild<QToolButton*>(QStringLiteral("SB_UstalFiltr"));
        QWidget* find = button->parentWidget();
        const QPoint at(button->x() + find->x(), button->y() + button->height() + 4);
        FPM_Filtr->popup(find->parentWidget()->mapToGlobal(at));
        return;
    }
    // Reached only when there is no menu to show, that is, with no saved filters.
    ClearFiltrInny();
    std::unique_ptr<TformaParPol> forma = UtworzOknoFiltru(FWszystkiKolumnyWFiltrze);
    forma->BBZapisz()->setVisible(true);
    forma->SetZapiszClick([this](const QString& Nazwa, const QString& Opis, const QString& Ustawienia,
                                 const QKeySequence& HotKey, bool wywolaj, bool pozwolWyl, bool dlamnie) {
        ZapiszFiltr(Nazwa, Opis, Ustawienia, HotKey, wywolaj, pozwolWyl, dlamnie);
    });
    if (!PrzyjmijFiltr(*forma, pUstawienia, FWszystkiKolumnyWFiltrze, fActFilterWhereStr)) {
        FiltrAnulowany();
        return;
    }
    // The inner block ends before RefreshGrid, so the controls are enabled again when the grid is
    // refreshed.
    FQueryMain->DisableControls();
    {
        // Enabling redraws the controls and can fail as well; after a failed reopening its error is the one
        // reported.
        const TFinally enable([this] { FQueryMain->EnableControls(); });
        FQueryMain->Close();
        FQueryMain->SetSqlWhereFilter(QString());
        FiltrZgodnyZWidokiem(pUstawienia, FQueryMain.get());
        // Unchecked means "turn on" to FiltrAktywnyExecute. Left checked, the same call would
        // switch the new filter off.
        AS_FiltrAktywny->setChecked(false);
        FiltrAktywnyExecute();
        // FiltrAktywnyExecute normally reopens the query itself; this covers the case where it is
        // still closed.
        if (!FQueryMain->Active())
            FQueryMain->Open();
    }
    RefreshGrid();
}

void TfRE_formaBazyProsta::UstawFiltrDoraznie()
{
    ClearFiltrInny();
    std::unique_ptr<TformaParPol> forma = UtworzOknoFiltru(FWszystkiKolumnyWFiltrze);
    forma->PokazZapytaj(false);
    if (!PrzyjmijFiltr(*forma, pUstawienia, FWszystkiKolumnyWFiltrze, fActFilterWhereStr)) {
        FiltrAnulowany();
        return;
    }
    FNazwaFiltru.clear();
    FOpisFiltru.clear();
    // The tag is set before FiltrAktywnyExecute, which ticks the matching menu entry. The ticks
    // are cleared first, so a filter that is refused leaves none behind.
    UstawionyTag = 1;
    OdznaczAkcjeFiltrow(0);
    FiltrZgodnyZWidokiem(pUstawienia, FQueryMain.get());
    AS_FiltrAktywny->setChecked(false);
    FiltrAktywnyExecute();
}

void TfRE_formaBazyProsta::UruchomFiltrZapisany(int32_t AId)
{
    ClearFiltrInny();
    // A cached dictionary ignores the id and asks for a text to search for. Cancelling also drops
    // the earlier text, and an empty text turns the record filter off through
    // JestFiltrSlownikaCache.
    if (fCacheDictionary) {
        QString text = fCacheDictionaryFiltrString;
        if (CzytajString(QStringLiteral("Szukaj"), text, 50)) {
            fCacheDictionaryFiltrString = text;
            AS_FiltrAktywny->setChecked(true);
        } else {
            fCacheDictionaryFiltrString.clear();
            OdznaczAkcjeFiltrow(0);
        }
        FQueryMain->SetFiltered(JestFiltrSlownikaCache());
        RefreshGrid();
        return;
    }
    OdznaczAkcjeFiltrow(0);
    OtworzFiltrDefAll();
    // The list was just re-read and the filter may be gone from it. ZastosujZapisanyFiltr
    // dereferences the found filter unchecked, so the test must stay in front of it.
    if (ZnajdzFiltr(AId) != nullptr)
        ZastosujZapisanyFiltr(AId);
}

bool TfRE_formaBazyProsta::PodajWartosciFiltru(const TSavedFilter& AFiltr, const QString& ACaption,
                                               bool AbortOnCancel, bool& AStosuj)
{
    TformaParPolUstaw wartosci(this, WszystkieKolumnyFiltru());
    if (!ACaption.isEmpty())
        wartosci.setWindowTitle(ACaption);
    // The user's last values are preferred; the filter's own definition serves until there are
    // some.
    const bool uzytkownika = FIstniejeTabelaFiltrowUzytkownika && !AFiltr.DefFiltruUser.isEmpty();
    wartosci.SetUstawienia(uzytkownika ? AFiltr.DefFiltruUser : AFiltr.DefFiltru);
    const bool pyta = wartosci.LiVisibleCount() > 0;
    const bool accepted = !pyta || wartosci.exec() == QDialog::Accepted;
    // Abort leaves by an exception, so nothing is stored and the caller's remaining steps are
    // skipped. FiltrAktywnyExecute catches it as EAbort and shows no message.
    if (pyta && !accepted && AbortOnCancel)
        Abort();
    const QString ustawienia = wartosci.Ustawienia();
    // With nothing to ask, the filter applies when its settings are not empty. With questions, the
    // user's answer decides: cancelling gives false for both results.
    AStosuj = pyta ? accepted : !ustawienia.isEmpty();
    // UstawZapisanyFiltr reads only DefFiltruUser, so the values must be stored there even when
    // nothing was asked. On first use DefFiltruUser is empty, the settings from DefFiltru differ
    // from it, and they are saved and loaded back.
    if (AStosuj && ustawienia != AFiltr.DefFiltruUser) {
        TSavedFilters(BazaOkna(), WindowId(), tables::AktUser()).StoreUserSettings(AFiltr.Id, ustawienia);
        OtworzFiltrDefAll();
    }
    return accepted;
}

void TfRE_formaBazyProsta::UstawZapisanyFiltr(const TSavedFilter& AFiltr)
{
    Global::TKlepsydraScope klepsydra;
    const QList<UserFilter::TFilterColumn> kolumny = WszystkieKolumnyFiltru();
    // Only the copy used for the where clause has its values converted. pUstawienia keeps the
    // stored form, which the filter windows read again.
    const QString przeliczone = biblStr::ConvertFilterValues(AFiltr.DefFiltruUser);
    pUstawienia = AFiltr.DefFiltruUser;
    fActFilterWhereStr = UserFilter::WhereSql(UserFilter::ReadFilterString(przeliczone, kolumny), kolumny);
    FNazwaFiltru = AFiltr.Nazwa;
    FOpisFiltru = AFiltr.Opis;
    UstawionyTag = AFiltr.Id;
    OdznaczAkcjeFiltrow(AFiltr.Id);
}

void TfRE_formaBazyProsta::ZastosujZapisanyFiltr(int32_t AId)
{
    // A copy is needed, because PodajWartosciFiltru can reload FFiltrDefAll while it still uses
    // the filter.
    const TSavedFilter filtr = *ZnajdzFiltr(AId);
    FQueryMain->DisableControls();
    // Reopened also after a failed filter; the filter's error is then the one reported, not the reopen's.
    const TFinally otworz([this] {
        if (!FQueryMain->Active())
            FQueryMain->Open();
        FQueryMain->EnableControls();
        RefreshGrid();
    });
    bool stosuj = false;
    if (!PodajWartosciFiltru(filtr, QString(), false, stosuj)) {
        // The second search picks up the values just stored; the copy above still has the old
        // ones.
        FiltrAnulowany();
    } else if (const TSavedFilter* zapisany = ZnajdzFiltr(AId)) {
        const TSavedFilter aktualny = *zapisany;
        UstawZapisanyFiltr(aktualny);
        if (!FiltrZgodnyZWidokiem(aktualny.DefFiltruUser, FQueryMain.get())) {
            Inf(NiezgodnyZWidokiem, 100);
        } else {
            AS_FiltrAktywny->setChecked(false);
            FiltrAktywnyExecute();
        }
    }
}

int32_t TfRE_formaBazyProsta::IdFiltruAktualnego() const
{
    // Only a saved filter in force has an id to report: a tag of 10001 is returned, while the ad
    // hoc 1 gives 0.
    return FiltrUzytkownika() && UstawionyTag > OstatniIdDorazny ? UstawionyTag : 0;
}

void TfRE_formaBazyProsta::WybierzFiltrZListy()
{
    ClearFiltrInny();
    int32_t id = 0;
    const TDictionaryResult result = TfFiltry::Wybierz(this, FQAllFields, FQueryMain.get(),
                                                       TSavedFilters::WindowKey(WindowId()), IdFiltruAktualnego(), id);
    // Also after a failed choice; the choice's error is then the one reported, not the menu's.
    const TFinally menu([this] { ZaladujMenuFiltrow(); });
    if (result == drOk) {
        // The old tick is removed first, so if the chosen filter is no longer found, no entry
        // stays ticked.
        OdznaczAkcjeFiltrow(0);
        OtworzFiltrDefAll();
        if (ZnajdzFiltr(id) != nullptr)
            ZastosujZapisanyFiltr(id);
    } else {
        FiltrAnulowany();
    }
}

void TfRE_formaBazyProsta::DefiniujFiltry()
{
    TfFiltry::Definiuj(this, FQAllFields, FQueryMain.get(), TSavedFilters::WindowKey(WindowId()),
                       IdFiltruAktualnego());
    // Definitions may have been added, changed or removed in the window, so names, shortcuts and
    // the menu's very existence are worked out again.
    ZaladujMenuFiltrow();
}

void TfRE_formaBazyProsta::ZapiszFiltr(const QString& Nazwa, const QString& Opis, const QString& Ustawienia,
                                       const QKeySequence& HotKey, bool wywolaj, bool pozwolWyl, bool dlamnie)
{
    TSavedFilterInput input;
    input.Nazwa = Nazwa;
    input.Opis = Opis;
    input.Ustawienia = Ustawienia;
    input.SkrotKlawisz = UserFilter::ShortCutFromKeys(HotKey);
    input.Wywolaj = wywolaj;
    input.PozwolWylaczyc = pozwolWyl;
    input.DlaMnie = dlamnie;
    // Add returns the new filter's id. It is stored before the menu is rebuilt, so that the
    // rebuilt menu can tick the new entry if the filter is in force.
    UstawionyTag = TSavedFilters(BazaOkna(), WindowId(), tables::AktUser()).Add(input);
    pUstawienia = Ustawienia;
    FNazwaFiltru = Nazwa;
    FOpisFiltru = Opis;
    ZaladujMenuFiltrow();
}

void TfRE_formaBazyProsta::FiltrAktywnyExecute()
{
    if (fCacheDictionary) {
        // Turning on needs a search text: with an empty one the switch stays off. The records are
        // already loaded, so only the record filter changes and the query is not reopened.
        AS_FiltrAktywny->setChecked(!fCacheDictionaryFiltrString.isEmpty() && !AS_FiltrAktywny->isChecked());
        FQueryMain->SetFiltered(JestFiltrSlownikaCache());
        RefreshGrid();
        return;
    }
    // The current row is remembered so the list can return to it after reopening. -1 means there
    // was none, because the query was closed or has no id columns.
    const QVariant id = FQueryMain->Active() && !FQueryMain->IdColumns().isEmpty() ? FQueryMain->IdValue()
                                                                                     : QVariant(-1);
    FQueryMain->DisableControls();
    const bool wylaczanie = AS_FiltrAktywny->isChecked();
    // Turning off skips the view check, so a filter can be dropped even when its columns have left
    // the view.
    if (wylaczanie || FiltrZgodnyZWidokiem(pUstawienia, FQueryMain.get())) {
        AS_FiltrAktywny->setChecked(!wylaczanie);
        Global::TKlepsydraScope klepsydra;
        // Kept for the catch below, which puts this condition back if the new one cannot be
        // opened.
        const QString poprzedni = FQueryMain->SqlWhereFilter();
        try {
            if (!wylaczanie) {
                FQueryMain->Close();
                FQueryMain->SetSqlWhereFilter(GetActFilterWhere());
                SetStatusFiltr(true, FNazwaFiltru);
                // A condition that does not come from the user's filter has no menu entry and no
                // columns in pUstawienia, so neither is marked.
                if (!FJestFilterWhereStrInny) {
                    OdznaczAkcjeFiltrow(UstawionyTag);
                    FiltrZgodnyZWidokiem(pUstawienia, FQueryMain.get());
                    FQueryMain->SetColumnToFiltr(Global::FilterFieldNames(pUstawienia));
                }
                FQueryMain->Open();
            } else if (UstawFiltrAutomatyczny(false)) {
                FQueryMain->Close();
                FQueryMain->SetColumnToFiltr(Global::FilterFieldNames(pUstawienia));
                FQueryMain->Open();
            } else {
                FQueryMain->Close();
                FQueryMain->SetSqlWhereFilter(QString());
                SetStatusFiltr(false, QString());
                OdznaczAkcjeFiltrow(0);
                FQueryMain->SetColumnToFiltr(QString());
                FQueryMain->Open();
            }
        } catch (const std::exception& e) {
            // A cancelled question ends silently, any other failure is shown; the list goes back to the
            // condition it had, and the switch and the status show that one.
            if (dynamic_cast<const EAbort*>(&e) == nullptr)
                BladOk(ExceptionMessage(e), 100);
            // A query that is still open was not touched, as when a question is cancelled before
            // the close, so its condition is still the right one.
            if (!FQueryMain->Active())
                FQueryMain->SetSqlWhereFilter(poprzedni);
            const bool on = !FQueryMain->SqlWhereFilter().isEmpty();
            AS_FiltrAktywny->setChecked(on);
            SetStatusFiltr(on, FNazwaFiltru);
            if (!on)
                OdznaczAkcjeFiltrow(0);
        }
    } else {
        Inf(NiezgodnyZWidokiem, 100);
    }
    // Shown again also after a failed reopen; the reopen's error is then the one reported.
    const TFinally pokaz([this] {
        FQueryMain->EnableControls();
        RefreshGrid();
    });
    if (!FQueryMain->Active())
        FQueryMain->Open();
    // The row may be missing under the new condition; the result of Locate is not used, so no
    // message appears.
    if (id != QVariant(-1))
        FQueryMain->Locate(FQueryMain->IdColumns(), id);
}

bool TfRE_formaBazyProsta::UstawFiltrAutomatyczny(bool AtStart)
{
    if (FAutoFiltrDisabled)
        return false;
    OtworzFiltrDefAll();
    const TSavedFilter* znaleziony = AutomaticFilter(FFiltrDefAll, AtStart);
    // FUstawionoPrzyStarcie is raised here only for the call at start, while the later exits raise
    // it for either kind of call.
    if (znaleziony == nullptr) {
        if (AtStart)
            FUstawionoPrzyStarcie = true;
        return false;
    }
    // Copied for the same reason as in ZastosujZapisanyFiltr: asking for values can reload the
    // list it came from.
    const TSavedFilter filtr = *znaleziony;
    // The view is checked before the user is asked, so no values are requested for a filter that
    // cannot be used.
    if (!FiltrZgodnyZWidokiem(filtr.DefFiltru, FQueryMain.get())) {
        Inf(NiezgodnyZWidokiem, 100);
        FUstawionoPrzyStarcie = true;
        return false;
    }
    bool stosuj = false;
    PodajWartosciFiltru(filtr, QStringLiteral("Podaj warunki przeglądania danych"), true, stosuj);
    bool ustawiony = false;
    const TSavedFilter* zapisany = ZnajdzFiltr(filtr.Id);
    if (stosuj && zapisany != nullptr) {
        UstawZapisanyFiltr(*zapisany);
        AS_FiltrAktywny->setChecked(true);
        // The query is left closed with the new condition, and opening it is the caller's task, as
        // FiltrAktywnyExecute does.
        FQueryMain->Close();
        FQueryMain->SetSqlWhereFilter(fActFilterWhereStr);
        if (!FNazwaFiltru.isEmpty())
            SetStatusFiltr(true, FNazwaFiltru);
        ustawiony = true;
    }
    FUstawionoPrzyStarcie = true;
    return ustawiony;
}

bool TfRE_formaBazyProsta::FiltrZgodnyZWidokiem(const QString& Ustawienia, const TDataSet* DataSet)
{
    // Settings that name no columns suit any view, so an empty filter passes.
    const QStringList kolumny = Global::FilterFieldNames(Ustawienia).split(u';', Qt::SkipEmptyParts);
    if (kolumny.isEmpty())
        return true;
    QStringList nazwy;
    if (DataSet != nullptr)
        for (const auto& field : DataSet->Fields())
            nazwy << GetFieldSqlName(field.get());
    // Names are compared as upper-case text within one joined list: with fields K.ID and K.NAZWA,
    // the column k.nazwa is found in K.ID;K.NAZWA. A null DataSet gives an empty list, which
    // matches no column.
    const QString widok = nazwy.join(u';').toUpper();
    for (const QString& kolumna : kolumny)
        if (!widok.contains(kolumna.toUpper()))
            return false;
    return true;
}

bool TfRE_formaBazyProsta::UruchomFiltr(QString& Ustawienia, bool Pokaz, TformaParPol& AForma)
{
    AForma.SetUstawienia(Ustawienia);
    // Without showing the window, the settings are only turned into SQL and the user's column
    // choice stays as it was.
    if (Pokaz) {
        if (AForma.exec() != QDialog::Accepted)
            return false;
        FWszystkiKolumnyWFiltrze = AForma.CB_Pola()->isChecked();
    }
    Ustawienia = AForma.Ustawienia();
    fActFilterWhereStr = AForma.Sql();
    // Accepting a window with no conditions also returns false, although Ustawienia has been
    // replaced by then.
    return !fActFilterWhereStr.isEmpty();
}

bool TfRE_formaBazyProsta::ShowFilterWindow(const QString& Id_columnName, QString& ustawienia, QString& sql,
                                            bool ShowWindow)
{
    if (FStanOkna != soFiltr)
        return false;
    // Without a window the user cannot widen the choice of columns, so all of them are offered to
    // the stored settings.
    std::unique_ptr<TformaParPol> forma = UtworzOknoFiltru(FWszystkiKolumnyWFiltrze || !ShowWindow);
    if (!UruchomFiltr(ustawienia, ShowWindow, *forma))
        return false;
    // From here the query is reshaped to select just the id column, unsorted and under the filter.
    // It stays closed, as only its text is wanted.
    FQueryMain->Close();
    const QString alias = GetFieldAliasTab(FQueryMain->FindField(Id_columnName));
    // With the alias K and the column ID the select becomes K.ID; without an alias the bare name
    // is used.
    FQueryMain->SetSqlSelect(alias.isEmpty() ? Id_columnName : alias + u'.' + Id_columnName);
    FQueryMain->SetSqlOrderBy(QString());
    FQueryMain->SetSqlWhereFilter(fActFilterWhereStr);
    // The replacement comes after the join, so line breaks inside a single entry also become
    // spaces and the text ends up on one line.
    sql = FQueryMain->SelectSQL().join(QStringLiteral("\r\n")).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return true;
}

void TfRE_formaBazyProsta::ClearFiltrInny()
{
    // The name is cleared only if it described that other condition; the name of a user filter is
    // kept.
    if (FJestFilterWhereStrInny)
        FNazwaFiltru.clear();
    FJestFilterWhereStrInny = false;
}

void TfRE_formaBazyProsta::FiltrujSlownikCache(const TDataSet* DataSet, bool& Accept) const
{
    // Records pass unless the search is on and fails. Only visible text fields are searched,
    // ignoring case: "abc" accepts a record with "xABCy", while a match in a hidden or numeric
    // field does not count.
    Accept = true;
    if (!JestFiltrSlownikaCache())
        return;
    for (const auto& field : DataSet->Fields())
        if (field->Visible() && field->DataType() == ftString
            && field->AsString().contains(fCacheDictionaryFiltrString, Qt::CaseInsensitive))
            return;
    Accept = false;
}

bool TfRE_formaBazyProsta::JestFiltrSlownikaCache() const
{
    return fCacheDictionary && !fCacheDictionaryFiltrString.isEmpty() && AS_FiltrAktywny->isChecked();
}

void TfRE_formaBazyProsta::SetExternalCacheFiltr(const QString& aFiltr)
{
    fCacheDictionaryFiltrString = aFiltr;
    AS_FiltrAktywny->setChecked(!aFiltr.isEmpty());
    // The text and the switch must be set first, because JestFiltrSlownikaCache reads both.
    FQueryMain->SetFiltered(JestFiltrSlownikaCache());
    RefreshGrid();
}

bool TfRE_formaBazyProsta::FiltrUzytkownika() const
{
    return !pUstawienia.isEmpty() && AS_FiltrAktywny->isChecked();
}

void TfRE_formaBazyProsta::GetWarunkiFiltru(QStringList& aList) const
{
    // With the filter off the list is left untouched, not emptied, so callers pass an empty one
    // and take that to mean no conditions.
    if (!AS_FiltrAktywny->isChecked())
        return;
    const QList<UserFilter::TFilterColumn> kolumny = WszystkieKolumnyFiltru();
    aList = UserFilter::DescribeConditions(UserFilter::ReadFilterString(pUstawienia, kolumny));
}

QString TfRE_formaBazyProsta::GetOpisFiltr() const
{
    QStringList linie;
    GetWarunkiFiltru(linie);
    return linie.isEmpty() ? QString() : QStringLiteral("Filtr użytkownika: ") + linie.join(QString());
}

void TfRE_formaBazyProsta::DrukujFiltr(TopisDruk* Gdzie, bool Srodek) const
{
    QStringList linie;
    GetWarunkiFiltru(linie);
    if (!linie.isEmpty() && BrowseFilterHooks::DrukujLinie)
        BrowseFilterHooks::DrukujLinie(Gdzie, linie, Srodek);
}

TPrintObject* TfRE_formaBazyProsta::GetPrintFiltrObject() const
{
    QStringList linie;
    GetWarunkiFiltru(linie);
    if (linie.isEmpty() || !BrowseFilterHooks::UtworzTekst)
        return nullptr;
    QString text;
    // Each condition becomes a line of its own, with a tab before it and a carriage return after
    // it: A and B give tab, A, return, tab, B, return.
    for (const QString& linia : linie)
        text += u'\t' + linia + u'\r';
    // 8-point text, left-aligned (code 0): a size of 0 would print nothing.
    return BrowseFilterHooks::UtworzTekst(text, 8, 0);
}
