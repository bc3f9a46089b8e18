/*
 * Shows the saved filters of one list window, joined with the current user's copies and sorted by
 * that user's order number. Definiuj and Wybierz create the window, give it the list's id and
 * queries, and only then call Mcreate, which builds the SQL from that id. Edits and moves go
 * through a TDMFiltry module made by the DMedycjaClass factory. After F3, F5 or a move the query
 * is closed and reopened, and the cursor is placed again.
 */
#include "windows/filters/SavedFiltersWindow.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "tables/KonfigHooks.h"
#include "windows/filters/FilterTables.h"
#include "windows/filters/SavedFiltersModule.h"

#include <QAction>
#include <QMenu>

using namespace UserFilter;

TfRE_formaBazyProsta* fFiltry = nullptr;

TfFiltry::TfFiltry(TfRE_formaBazyProsta* AOwner) : TfRE_formaBazyProsta(AOwner), FOwnerList(AOwner)
{
    setObjectName(QStringLiteral("fFiltry"));
    setWindowTitle(QStringLiteral("Filtry"));
}

void TfFiltry::Mcreate(bool Dictionary)
{
    SetWindowId(OknoFiltry);
    if (FOwnerList != nullptr) {
        FRodzajBazyOkna = FOwnerList->FRodzajBazyOkna;
        // An id given earlier through SetWIOwner wins; the owner's id only fills in for 0.
        if (fWIOwner == 0)
            fWIOwner = FOwnerList->WindowId();
    }
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    const bool system = FRodzajBazyOkna == rboSystem;
    TvhQuery& q = *QueryMain();
    q.SetDatabase(system ? GlobalSystemDatabase : GlobalFirmaDatabase);
    q.SetTransaction(system ? GlobalSystemTransaction : GlobalFirmaTransaction);
    q.SetIdColumns(QStringLiteral("ID_FILTRDEF"));
    // The user's id stands in the ON part of the outer join, so a filter without a copy for this
    // user is still listed, with null flag and order number. In the WHERE part it would drop such
    // rows.
    q.SqlSet(QStringLiteral("F.*,U.NazwiskoImie, UF.WYWOLAJ_DLA_MNIE, UF.LP"),
             QStringLiteral("FILTRDEF F join Uzytkownik U on u.id_uzytkownik = F.id_uzytkownik left outer join "
                            "FILTRDEF_USER UF on UF.id_FILTRDEF = F.ID_FILTRDEF and UF.ID_Uzytkownik = ")
                 + QString::number(tables::AktUser()),
             QStringLiteral("F.IDOKNA = ") + QString::number(fWIOwner / 10 * 10), QString(), QString(),
             QStringLiteral("UF.LP"));
    // The user's name borrows the definition of NAZWA, then takes the field name of the selected
    // NazwiskoImie column and a label of its own.
    TField* uzytkownik = q.AddField(DefId_FILTRDEF(), QStringLiteral("NAZWA"), QStringLiteral("U"));
    uzytkownik->SetFieldName(QStringLiteral("NAZWISKOIMIE"));
    uzytkownik->SetDisplayLabel(QStringLiteral("Użytkownik który zdefiniował filtr"));
    q.AddFields(DefId_FILTRDEF(), QStringLiteral("*"), QStringLiteral("F"));
    q.AddFields(DefId_FILTRDEF_USER(), QStringLiteral("WYWOLAJ_DLA_MNIE;LP"), QStringLiteral("UF"));
    if (!q.vhOpen(QString()))
        throw Exception(q.LastErrorStr());
    RefreshGrid();
    const TRodzajBazyOkna rodzaj = FRodzajBazyOkna;
    // The owner's queries and id are read through this when the module is made, not now, so values
    // set in the meantime are used. The database kind is copied here.
    DMedycjaClass = [this, rodzaj]() -> std::unique_ptr<QObject> {
        auto module = std::make_unique<TDMFiltry>(nullptr, rodzaj);
        module->QueryW = fQOwner;
        module->QueryWAll = fQOwnerAll;
        // Integer division cuts the last digit: 1234 / 10 * 10 gives 1230. The same key is used in
        // the query above and in SetWIOwner.
        module->WindowIdW = fWIOwner / 10 * 10;
        return module;
    };
    DBGrid()->DirectlyFromFieldName = true;
    fFiltry = this;
    POknoMDI = &fFiltry;
    for (QAction* action : {AD_Pokaz, AS_Zlicz, AS_FiltrAktywny, AS_UstalFiltr}) {
        action->setEnabled(false);
        action->setVisible(false);
    }
    AS_Sort->setEnabled(true);
    AS_Sort->setVisible(true);
    UtworzPanelPrzesuwania();
}

void TfFiltry::UtworzPanelPrzesuwania()
{
    AD_PrzesWGore = new QAction(QIcon(QStringLiteral(":/buttons/BTN_CUP.png")), QStringLiteral("Przesuń w górę"), this);
    AD_PrzesWGore->setObjectName(QStringLiteral("AD_PrzesWGore"));
    AD_PrzesWDol = new QAction(QIcon(QStringLiteral(":/buttons/BTN_CDOWN.png")), QStringLiteral("Przesuń w dół"), this);
    AD_PrzesWDol->setObjectName(QStringLiteral("AD_PrzesWDol"));
    auto* panel = new TvhMenuPanel(P_przyciski());
    panel->setObjectName(QStringLiteral("P_przesun"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->SetMenuOrder(3);
    panel->SetMenuOrderSet(true);
    auto* spacer = new TvhSpaceBar(panel);
    spacer->setGeometry(0, 0, 8, 30);
    // The separator first in the panel's order, so that the buttons are placed after it, not over it.
    spacer->SetMenuOrder(1);
    // The buttons start after the 8 pixel spacer, at 8 and 40, which leaves left at 72, the width
    // given to the panel. Their orders 2 and 3 follow the spacer's 1.
    int left = 8;
    int order = 2;
    for (const auto& [name, action] : {std::pair{QStringLiteral("SB_wGore"), AD_PrzesWGore},
                                       std::pair{QStringLiteral("SB_wDol"), AD_PrzesWDol}}) {
        addAction(action);
        PM_main()->addAction(action);
        auto* button = new TvhMenuFlatButton(panel);
        button->setObjectName(name);
        button->setGeometry(left, 0, 32, 30);
        button->SetMenuOrder(order++);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        left += 32;
    }
    panel->setGeometry(0, 3, left, 30);
    P_przyciski()->ArrangeMenu();
    // Exceptions are stopped inside the slot, as Qt does not support them passing through signal
    // delivery. EAbort ends the action silently; others are shown as a message.
    const auto podlacz = [this](QAction* action, void (TfFiltry::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                BladOk(ExceptionMessage(e), 100);
            }
        });
    };
    podlacz(AD_PrzesWGore, &TfFiltry::AD_PrzesWGoreExecute);
    podlacz(AD_PrzesWDol, &TfFiltry::AD_PrzesWDolExecute);
}

void TfFiltry::SetQOwner(TvhQuery* value)
{
    fQOwner = value;
    // Without a module the cast gives null and only the field is kept; the factory reads it later.
    if (auto* module = qobject_cast<TDMFiltry*>(DMedycja())) {
        module->QueryW = value;
        module->QueryWAll = fQOwnerAll;
    }
}

void TfFiltry::SetQOwnerAll(TvhQuery* value) { fQOwnerAll = value; }

void TfFiltry::SetWIOwner(int32_t value)
{
    fWIOwner = value;
    if (auto* module = qobject_cast<TDMFiltry*>(DMedycja()))
        module->WindowIdW = value / 10 * 10;
}

TDMFiltry* TfFiltry::DMFiltry()
{
    InitEditDM();
    return qobject_cast<TDMFiltry*>(DMedycja());
}

int32_t TfFiltry::PoleAkt(const char* AName) const
{
    return QueryMain()->FieldByName(QString::fromLatin1(AName))->AsInteger();
}

bool TfFiltry::WywolajEdycje(Global::Tklawisz Key)
{
    // The applied filter is refused before the base class sees the key; idFiltrAkt 0 means that
    // none is applied.
    if (Key == Global::F8 && idFiltrAkt > 0 && JestAktualnyWiersz() && PoleAkt("ID_FILTRDEF") == idFiltrAkt) {
        Inf(QStringLiteral("Nie można usunąć aktualnie ustawionego filtru."), 100);
        return false;
    }
    // The row number is taken before the edit because reopening the query loses the position.
    const int recNo = QueryMain()->Active() ? QueryMain()->RecNo() : 0;
    const bool changed = TfRE_formaBazyProsta::WywolajEdycje(Key);
    // A new filter gets the last place in the user's order, hence Last() after F3. After F5 the
    // old row number is restored, limited to the rows now present: row 5 of a list that has shrunk
    // to 4 becomes row 4.
    if (Key == Global::F3 || Key == Global::F5) {
        CloseData(false);
        OpenData(false);
        if (Key == Global::F3)
            QueryMain()->Last();
        else if (recNo > 0 && !QueryMain()->IsEmpty())
            QueryMain()->SetRecNo(std::min(recNo, QueryMain()->RecordCount()));
        RefreshGrid();
    }
    return changed;
}

void TfFiltry::PokazFiltr(int32_t AId)
{
    CloseData(false);
    OpenData(false);
    QueryMain()->Locate(QueryMain()->IdColumns(), AId);
    RefreshGrid();
}

// The current row's id and order number must be read before the cursor moves, since PoleAkt reads
// the row it stands on. With filter 7 (LP 1) above filter 9 (LP 2), moving 7 down calls
// PrzesunWDol(7, 9, 1), and PokazFiltr(7) then finds it in its new place.
void TfFiltry::Przesun(bool ADol)
{
    TvhQuery& q = *QueryMain();
    if (!q.Active() || q.IsEmpty())
        return;
    const int32_t akt = PoleAkt("ID_FILTRDEF");
    const int32_t lp = PoleAkt("LP");
    if (ADol)
        q.Next();
    else
        q.Prior();
    const int32_t sasiad = PoleAkt("ID_FILTRDEF");
    // The same id means the cursor had no row to move to, so the first filter cannot go up nor the
    // last one down.
    if (sasiad == akt)
        return;
    if (ADol)
        DMFiltry()->PrzesunWDol(akt, sasiad, lp);
    else
        DMFiltry()->PrzesunWGore(akt, sasiad, lp);
    PokazFiltr(akt);
}

void TfFiltry::AD_PrzesWDolExecute() { Przesun(true); }

void TfFiltry::AD_PrzesWGoreExecute() { Przesun(false); }

void TfFiltry::Definiuj(TfRE_formaBazyProsta* AOwner, TvhQuery* AQueryAll, TvhQuery* AQuery, int32_t AWindowId,
                        int32_t AIdFiltrAkt)
{
    TfFiltry okno(AOwner);
    okno.SetWIOwner(AWindowId);
    okno.SetQOwnerAll(AQueryAll);
    okno.SetQOwner(AQuery);
    okno.idFiltrAkt = AIdFiltrAkt;
    // Must follow SetWIOwner: Mcreate writes the id into the query and opens it, and a later
    // change would reach only the module.
    okno.Mcreate(false);
    okno.ShowModalWindow(false);
}

TDictionaryResult TfFiltry::Wybierz(TfRE_formaBazyProsta* AOwner, TvhQuery* AQueryAll, TvhQuery* AQuery,
                                    int32_t AWindowId, int32_t AIdFiltrAkt, int32_t& AId)
{
    TfFiltry okno(AOwner);
    okno.SetWIOwner(AWindowId);
    okno.SetQOwnerAll(AQueryAll);
    okno.SetQOwner(AQuery);
    okno.idFiltrAkt = AIdFiltrAkt;
    // True opens the window as a dictionary, matching ShowStdDictionaryWnd below, which returns
    // the chosen ID_FILTRDEF through AId.
    okno.Mcreate(true);
    return okno.ShowStdDictionaryWnd(QStringLiteral("ID_FILTRDEF"), AId);
}
