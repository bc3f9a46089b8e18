/*
 * Shows the document definitions joined with their kind and group, as a list from which one or
 * several can be picked. The create methods first store the limits in fields and then call
 * Mcreate, which builds the query from them, opens it unless told not to, and prepares the marking
 * of rows. GetWhereSql turns the limits into a condition, and a derived list replaces that step
 * with the caller's own text.
 */
#include "system/documents/ui/fDefDok.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/system/biblStr.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "tables/generated/Registry.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int32_t kOknoDefDok = 5390;

} // namespace

TfDefDok::TfDefDok(QWidget* AOwner) : TfRE_formaBazyProsta(AOwner)
{
    // The list's own toolbar groups: the edit buttons with the print button, and the search.
    PanelEdycji = P_przyciski()->findChild<TvhMenuPanel*>(QStringLiteral("P_edycja"));
    // The button is searched for inside PanelEdycji, so the panel has to be found first. The base
    // window's toolbar must contain children with these object names.
    BDrukuj = PanelEdycji->findChild<TvhMenuFlatButton*>(QStringLiteral("SB_Drukuj"));
    PanelSzukaj = P_przyciski()->findChild<TvhMenuPanel*>(QStringLiteral("P_find"));
    MenuOkna = new QMenu(this);
    MenuOkna->setObjectName(QStringLiteral("MenuOkna"));
    // The list's edit actions, which a pick list of definitions does without.
    AkcjaPokaz = AD_Pokaz;
    AkcjaDodaj = AD_Dodaj;
    AkcjaPopraw = AD_Popraw;
    AkcjaUsun = AD_Usun;
    MenuOkna->addActions({AkcjaPokaz, AkcjaDodaj, AkcjaPopraw, AkcjaUsun});
    FormCreate();
}

void TfDefDok::FormCreate()
{
    setWindowTitle(QStringLiteral("Definicje dokumentów"));
    // The edit panel is narrowed to 52, enough for the print button alone, and the search panel is
    // moved to start at 52, right where it ends.
    PanelEdycji->resize(52, PanelEdycji->height());
    BDrukuj->move(15, BDrukuj->y());
    PanelSzukaj->move(52, PanelSzukaj->y());
    // A pick list of definitions: they are kept in their own window.
    for (QAction* action : {AkcjaPokaz, AkcjaDodaj, AkcjaPopraw, AkcjaUsun}) {
        action->setEnabled(false);
        action->setVisible(false);
    }
    MenuOkna->setTitle(QStringLiteral("Definicja"));
    P_przyciski()->ArrangeMenu();
}

// The fields have to be filled before Mcreate, because the query's text is built there from them.
void TfDefDok::McreateDokMark(const QString& GrupyDok, bool Dictionary, bool EnableMark, const QString& RodzajeDok,
                              TRodzModul RodzModul, const QString& ABezRodzajeDok, const QString& ABezDefDok,
                              bool AShowActivAndNotActiv, const QString& aDodWhere, bool AShowPodlegaIntrastat,
                              bool AShowObsPozBezMagField)
{
    FGrupyDok = GrupyDok;
    FRodzajeDok = RodzajeDok;
    FRodzModul = RodzModul;
    FBezRodzajeDok = ABezRodzajeDok;
    FBezDefDok = ABezDefDok;
    FShowActivAndNotActiv = AShowActivAndNotActiv;
    FDodWhere = aDodWhere;
    FShowPodlegaIntrastat = AShowPodlegaIntrastat;
    FShowObsPozBezMagField = AShowObsPozBezMagField;
    FMarkEnable = EnableMark ? meEnable : meDisable;
    Mcreate(Dictionary);
}

void TfDefDok::McreateWybDok(bool TylkoAktywne)
{
    // Keeps Mcreate from opening the query, so the caller can open it later.
    FNieOtwQuery = true;
    FGrupyDok = QStringLiteral("0");
    FTylkoAktywne = TylkoAktywne;
    Mcreate(true);
}

void TfDefDok::CreateFilterDok(const QString& AGrupyDok)
{
    // Only the groups are replaced; the other limits keep the values they have.
    FGrupyDok = AGrupyDok;
    CreateFilter();
}

void TfDefDok::Mcreate(bool Dictionary)
{
    SetWindowId(kOknoDefDok);
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    TvhQuery& q = *QueryMain();
    q.SetPrimaryTableName(QStringLiteral("DEFDOK"));
    q.SetIdColumns(QStringLiteral("Id_DefDok"));
    QString select = QStringLiteral(
        "R.Id_RodzajDok, R.Id_GrupaDok, R.NazwaRodzDok, D.Id_DefDok, D.OpisDefDok, D.SkrotDefDok, G.NazwaGrDok, "
        "D.Aktywny");
    // The same flag adds the column here and its field further down; the two have to go together,
    // since the field is read from this column.
    if (FShowObsPozBezMagField)
        select += QStringLiteral(", D.OBSPOZBEZMAG");
    q.SqlSet(select,
             QStringLiteral("RodzajDok R Join DefDok D on (R.Id_RodzajDok = D.Id_RodzajDok) Join GrupaDok G on "
                            "(R.Id_GrupaDok = G.Id_GrupaDok)"),
             GetWhereSql());
    // The additional condition is handed over apart from GetWhereSql, so it also applies when a
    // derived class overrides that method.
    q.SetSqlWhereProg2(FDodWhere);
    q.AddFields(tables::DefId_T_DEFDOK, QStringLiteral("Id_DefDok;OpisDefDok;SkrotDefDok;Aktywny"),
                QStringLiteral("D"));
    if (FShowObsPozBezMagField)
        q.AddFields(tables::DefId_T_DEFDOK, QStringLiteral("OBSPOZBEZMAG"), QStringLiteral("D"));
    q.AddField(tables::DefId_T_RODZAJDOK, QStringLiteral("NazwaRodzDok"), QStringLiteral("R"))
        ->SetDisplayLabel(QStringLiteral("Rodzaj dokumentu"));
    q.AddField(tables::DefId_T_GRUPADOK, QStringLiteral("NazwaGrDok"), QStringLiteral("G"))
        ->SetDisplayLabel(QStringLiteral("Grupa"));
    q.SetTransaction(GlobalFirmaTransaction);
    // Either flag alone is enough to leave the query closed, and then the grid is not refreshed.
    // Marking is prepared below in both cases.
    if (!FNieOtwQuery && !FNotOpenQuery) {
        q.vhOpen(QString());
        RefreshGrid();
    }
    if (FMarkEnable == meEnable)
        PrepareMark(&q);
}

QString TfDefDok::GetWhereSql() const
{
    TDefDokFiltr filtr;
    filtr.GrupyDok = FGrupyDok;
    filtr.RodzajeDok = FRodzajeDok;
    filtr.BezRodzajeDok = FBezRodzajeDok;
    filtr.BezDefDok = FBezDefDok;
    filtr.TylkoAktywne = FTylkoAktywne;
    filtr.ShowActivAndNotActiv = FShowActivAndNotActiv;
    filtr.ShowPodlegaIntrastat = FShowPodlegaIntrastat;
    filtr.RodzModul = FRodzModul;
    return filtr.GetWhereSql();
}

QList<int32_t> TfDefDok::ZaznaczoneId() const
{
    // There is no mark query when marking was not enabled. This case and a list without marks both
    // give an empty result, which ZmienDefDok takes as a sign to use the single chosen row.
    if (MarkQuery() == nullptr || !MarkQuery()->AnyRowMarked())
        return {};
    return MarkQuery()->GetMarkedRowsAsList(biblStr::sftMarked, QStringLiteral("ID_DEFDOK"));
}

// Does not override the longer McreateDokMark but hides it. The base class limits are left alone,
// as the GetWhereSql below does not read them, and the module argument is ignored.
void TfDefDokExt::McreateDokMark(const QString& AWhereSql, bool Dictionary, bool EnableMark, TRodzModul)
{
    FWhereSql = AWhereSql;
    FMarkEnable = EnableMark ? meEnable : meDisable;
    Mcreate(Dictionary);
}

QString TfDefDokExt::GetWhereSql() const
{
    // The brackets hold the caller's condition together when it is combined with others: a or b
    // becomes (a or b). Text of spaces only counts as empty.
    return FWhereSql.trimmed().isEmpty() ? QString() : u'(' + FWhereSql + u')';
}
