/*
 * Decides whether a user group may run an action of a window, and stores a group's rights.
 * JestPrawo finds the action's element in GlobalDefPraw, builds keys from it and the rows
 * currently set, and asks FPrawaQuery while climbing towards the root; the first stored answer
 * wins. A refusal becomes a path of labels, which may have to be read from another firm's
 * database, and goes out through ZglosBrakPrawa. ZapiszPrawa replaces the stored rows in a
 * transaction of its own and then clears the query's cache. ZainstalujPrawaWSesji has to run
 * before the session creates its rights module.
 */
#include "system/rights/DM_prawa.h"

#include "database/vhDatabase.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfigType.h"
#include "system/config/Konfiguracja.h"
#include "system/register/RejestrOper.h"
#include "system/rights/BrakPrawa.h"
#include "system/rights/PrawoDoWiersza.h"

#include <QTreeWidget>

#include <functional>

TDMprawa* DMprawa = nullptr;

namespace {

// The firm table's number in the rights tree. Its rows are read from the system database, those of
// the other tables from a firm's database.
constexpr int32_t ObiektFirma = 10000;
// This group passes the checks without a query, so stored rows cannot narrow its rights.
constexpr int32_t GrupaAdministratorow = 1;
// Where the register files a change of rights.
constexpr int32_t GdzieRejestruPraw = 7;
// Compared with the end of a refusal path, so it must match the labels of the definition lines
// letter for letter. The leading # means that at least one more label has to stand above it.
const QString KonfiguracjaHandlowa = QStringLiteral("#Handlowo-Magazynowy#System#Konfiguracja");

// The level of the key whose object is AIdO; 0 when the key has none.
int PoziomObiektu(const TPrawoData& AKey, int32_t AIdO)
{
    for (int i = 1; i <= 5; ++i)
        if (AKey.GetID_O(i) == AIdO)
            return i;
    return 0;
}

// An allowed firm node whose detailed rights were not loaded in the editor: its rows stay as stored.
bool NiezaladowanaFirma(const TPrawoData& AData)
{
    const int last = AData.LastAssigned();
    // Row 0 stands for all firms, so that node does not count as an unloaded firm.
    return AData.FDef && AData.FDef->FWindowId == ObiektFirma && last > 0 && AData.GetID_O(last) == ObiektFirma
        && AData.GetID_WO(last) != 0 && !AData.FFirmaLoaded;
}

void PreOrder(QTreeWidgetItem* ANode, const std::function<void(QTreeWidgetItem*)>& AVisit)
{
    AVisit(ANode);
    for (int i = 0; i < ANode->childCount(); ++i)
        PreOrder(ANode->child(i), AVisit);
}

// An unknown code gets no prefix, but ZapiszPrawa still logs its entry.
QString PrefiksZmiany(QChar ACode)
{
    if (ACode == u'K')
        return QStringLiteral("Skopiowano prawa; ");
    if (ACode == u'T')
        return QStringLiteral("Dodano prawo; ");
    if (ACode == u'N')
        return QStringLiteral("Odebrano prawo; ");
    return QString();
}

} // namespace

TDMprawa::TDMprawa(QObject* AOwner) : QObject(AOwner), FPrawaEditTrans(new TvhTransaction(this))
{
    setObjectName(QStringLiteral("DMprawa"));
    FPrawaEditTrans->SetDefaultDatabase(GlobalSystemDatabase);
    // With nowait, a lock held by another transaction makes the statement fail at once instead of
    // waiting.
    FPrawaEditTrans->SetTRParams(
        {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    DMprawa = this;
    // Konfig is looked up at each call, so it may appear or go away after this object is made.
    AktywnyModul = [] { return Konfig ? Konfig->AktywnyModul() : 0; };
    KonfigRaportyHooks.JestPrawoDoAkcji = [](int32_t aWindowId, int32_t aActionId, bool aShowNoAccess, int32_t aGroupId,
                                             const QString& aText) {
        return JestPrawoDoAkcji(aWindowId, aActionId, aShowNoAccess, aGroupId, aText);
    };
    KonfigRaportyHooks.SprawdzWiersz = [](int32_t aRightsObjectId, int32_t aRowId, bool aShowNoAccess) {
        return prawa::SprawdzWiersz(aRightsObjectId, aRowId, aShowNoAccess);
    };
}

TDMprawa::~TDMprawa()
{
    // If a newer module has taken over DMprawa, the hooks belong to it and have to stay.
    if (DMprawa != this)
        return;
    DMprawa = nullptr;
    KonfigRaportyHooks.JestPrawoDoAkcji = nullptr;
    KonfigRaportyHooks.SprawdzWiersz = nullptr;
}

bool TDMprawa::JestPrawo(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa,
                         bool AllowInnyOpeartor, const QString& param, bool AShowInfo, bool ASprawdzObjPraw)
{
    QString poziom;
    return JestPrawo(WindowId, ActionId, WithWindow, Id_Grupa, AllowInnyOpeartor, param, AShowInfo, ASprawdzObjPraw,
                     poziom);
}

bool TDMprawa::JestPrawo(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa,
                         bool AllowInnyOpeartor, const QString&, bool AShowInfo, bool ASprawdzObjPraw,
                         QString& APoziomBrakuDostepu)
{
    APoziomBrakuDostepu.clear();
    // The grant of the previous call is dropped first, so the two fields tell only about the
    // latest check.
    FPrawoOdInnyOperator = false;
    FPrawoOdInny_Id_Operator = 0;
    if (Id_Grupa == -1)
        Id_Grupa = FID_GRUPAUZYT;
    if (Id_Grupa == GrupaAdministratorow)
        return true;
    // An action that the definitions do not know is allowed, as is everything while there are no
    // definitions.
    TElPraw* const E0 = GlobalDefPraw ? GlobalDefPraw->GetElement(WindowId, ActionId) : nullptr;
    if (!E0)
        return true;
    // Each table above the action needs a row set. An object never set gives -1, and both that and
    // 0 refuse here. This refusal leaves the path empty and opens no window, even when WithWindow
    // is true.
    if (ASprawdzObjPraw)
        for (TElPraw* e = E0; e; e = e->FParent)
            if (e->FElType == elpTabela && GetStanObjPraw(e->FWindowId) <= 0)
                return false;

    TPrawoData K1;
    TPrawoData K2;
    const TPrawoData* answer = nullptr;
    int i = 0;
    // Each step tries the element with its current rows; on a table it then tries keys whose i
    // innermost rows are 0, meaning all rows. Take an action in a table with row 55, under the
    // firm table with row 7. Rows (7, 55) are tried from the action up to the inner table, then
    // (7, 0) over the same elements. Higher up the key is (7) alone, and at the firm table (0, 0)
    // is tried from the action up to it. A specific row therefore beats a general one set at the
    // same place.
    for (TElPraw* E = E0; E && !answer; E = E->FParent) {
        FillKey(K2, E);
        if (Lookup(K2, Id_Grupa)) {
            answer = &K2;
            break;
        }
        if (E->FElType != elpTabela)
            continue;
        ++i;
        FillKey(K1, E0);
        for (int level = K1.LastAssigned(), n = 0; level > 0 && n < i; --level, ++n)
            K1.SetID_WO(level, 0);
        // K1 keeps all levels of E0 while only FDef climbs. It stops at E, because the elements
        // above are tried with more rows cleared once the outer loop reaches the next table.
        for (TElPraw* e = E0;; e = e->FParent) {
            K1.FDef = e;
            if (Lookup(K1, Id_Grupa)) {
                answer = &K1;
                break;
            }
            if (e == E)
                break;
        }
    }
    // When the climb finds no stored row at all, the right is refused and the path stays empty.
    bool result = answer && answer->FPozwolenie;
    if (result)
        return true;
    if (answer)
        APoziomBrakuDostepu = PoziomBrakuDostepu(*answer);
    // This exception needs the path, which is why the path is built even for a check that shows no
    // window.
    if (AktywnyModul && AktywnyModul() == 6 && APoziomBrakuDostepu.endsWith(KonfiguracjaHandlowa))
        return true;
    if (!WithWindow)
        return false;
    if (AShowInfo) {
        const TPrawoOdInnego odInnego = ZglosBrakPrawa(bdOpcja, APoziomBrakuDostepu, AllowInnyOpeartor);
        // The answer is kept in fields so that the caller can ask afterwards who granted the
        // right.
        if (AllowInnyOpeartor) {
            FPrawoOdInnyOperator = odInnego.Jest;
            if (FPrawoOdInnyOperator)
                FPrawoOdInny_Id_Operator = odInnego.Id_Operator;
        }
    }
    if (AllowInnyOpeartor && FPrawoOdInnyOperator)
        result = true;
    return result;
}

// Climbing meets the innermost table first, so levels are filled from 5 downwards and then moved
// to the front. With two tables the inner one lands in 5 and the outer in 4, level ends at 3, and
// they move to 2 and 1. With more than five nested tables the outermost are left out. An object
// without a row set is written as -1, which differs from the 0 of all rows.
void TDMprawa::FillKey(TPrawoData& AKey, TElPraw* AElement)
{
    for (int i = 1; i <= 5; ++i) {
        AKey.SetID_O(i, 0);
        AKey.SetID_WO(i, 0);
    }
    AKey.FDef = AElement;
    int level = 5;
    for (TElPraw* e = AElement; e && level >= 1; e = e->FParent)
        if (e->FElType == elpTabela) {
            AKey.SetID_O(level, e->FWindowId);
            AKey.SetID_WO(level, GetStanObjPraw(e->FWindowId));
            --level;
        }
    // Used levels to the front, outermost first.
    const int used = 5 - level;
    // The source level + i is never below i, so no slot is overwritten before it has been read.
    for (int i = 1; i <= used; ++i) {
        AKey.SetID_O(i, AKey.GetID_O(level + i));
        AKey.SetID_WO(i, AKey.GetID_WO(level + i));
    }
    for (int i = used + 1; i <= 5; ++i) {
        AKey.SetID_O(i, 0);
        AKey.SetID_WO(i, 0);
    }
}

// Without a stored row FPozwolenie keeps its old value, so the result must be tested before the
// permission is used.
bool TDMprawa::Lookup(TPrawoData& AKey, int32_t AId_Grupa)
{
    if (AId_Grupa == GrupaAdministratorow) {
        AKey.FPozwolenie = true;
        return true;
    }
    bool jest = false;
    bool pozwolenie = false;
    FPrawaQuery.sprawdzPrawo(AId_Grupa, AKey, jest, pozwolenie);
    if (jest)
        AKey.FPozwolenie = pozwolenie;
    return jest;
}

bool TDMprawa::LoadPozowlenie(TPrawoData& PrawoData, int32_t Id_Grupa) { return Lookup(PrawoData, Id_Grupa); }

// Asks about this one key only; unlike JestPrawo it does not climb to the parents or try the
// all-rows keys.
bool TDMprawa::SprawdzPrawo_Jest(int32_t AId_Grupa, const TPrawoData& APrawoData)
{
    if (AId_Grupa == GrupaAdministratorow)
        return true;
    bool jest = false;
    bool pozwolenie = false;
    FPrawaQuery.sprawdzPrawo(AId_Grupa, APrawoData, jest, pozwolenie);
    return jest;
}

// A missing row and a stored refusal both give false; SprawdzPrawo_Jest tells them apart.
bool TDMprawa::SprawdzPrawo_Pozwolenie(int32_t AID_Grupa, const TPrawoData& APrawoData)
{
    if (AID_Grupa == GrupaAdministratorow)
        return true;
    bool jest = false;
    bool pozwolenie = false;
    FPrawaQuery.sprawdzPrawo(AID_Grupa, APrawoData, jest, pozwolenie);
    return jest && pozwolenie;
}

// Walks from the answering element to the root and prepends each label with a #, so the outermost
// label comes first and one # is left over at the end for chop to remove. The root adds nothing. A
// table shows the text of its row, or its all-rows label when the row is 0 or the key does not
// hold that table.
QString TDMprawa::PoziomBrakuDostepu(const TPrawoData& AKey)
{
    const int firmaLevel = PoziomObiektu(AKey, ObiektFirma);
    const int32_t firma = firmaLevel ? AKey.GetID_WO(firmaLevel) : 0;
    QString text;
    for (TElPraw* e = AKey.FDef; e; e = e->FParent) {
        switch (e->FElType) {
        case elpRoot:
            break;
        case elpTabela: {
            const int level = PoziomObiektu(AKey, e->FWindowId);
            const int32_t row = level ? AKey.GetID_WO(level) : 0;
            text.prepend((row != 0 ? DisplayText(*e, row, firma) : e->FTable_DisplayAllLabel) + u'#');
            break;
        }
        default:
            text.prepend(e->FDisplayLabel + u'#');
            break;
        }
    }
    text.chop(1);
    return text;
}

QString TDMprawa::DisplayText(const TElPraw& ATable, int32_t ARowValue, int32_t AFirma)
{
    if (ATable.FWindowId == ObiektFirma)
        return ReadDisplayText(*GlobalSystemDatabase, *GlobalSystemTransaction, ATable, ARowValue);
    // A key without a firm level is about the current firm.
    if (AFirma == 0 || !Konfig || !DMsystem || AFirma == Konfig->AktFirma())
        return ReadDisplayText(*GlobalFirmaDatabase, *GlobalFirmaTransaction, ATable, ARowValue);
    // The row lies in another firm's database, so the session is switched there for this one read.
    // The returned text is complete before back runs, hence the remembered firm returns only after
    // the read.
    const int32_t remembered = Konfig->AktFirma();
    const bool needConnect = DMsystem->NeedConectToFirma;
    // The firm comes back also after a failed read; the read's error is then the one reported.
    const TFinally back([&] {
        DMsystem->NeedConectToFirma = true;
        if (remembered != 0)
            DMsystem->SetFirma(remembered, true, true);
        else
            DMsystem->FirmaDisConnect();
        // The flag is forced on for the switch back as well, and only then gets its earlier value.
        DMsystem->NeedConectToFirma = needConnect;
    });
    DMsystem->NeedConectToFirma = true;
    // A firm that cannot be switched to names no row rather than a row of another firm.
    if (DMsystem->SetFirma(AFirma, true, true))
        return ReadDisplayText(*GlobalFirmaDatabase, *GlobalFirmaTransaction, ATable, ARowValue);
    return QString();
}

// The table and column names are put into the SQL as text from the definition line; only the row
// number is a parameter. Two display columns holding A1 and Main give "A1 - Main", and a row that
// does not exist gives an empty text.
QString TDMprawa::ReadDisplayText(TvhDatabase& ADatabase, TvhTransaction& ATransaction, const TElPraw& ATable,
                                  int32_t ARowValue)
{
    if (!ADatabase.Connected())
        ADatabase.SetConnected(true);
    TvhSQL query;
    query.SetDatabase(&ADatabase);
    query.SetTransaction(&ATransaction);
    query.SetSQL(QStringLiteral("SELECT ") + ATable.FTable_DisplayColumns + QStringLiteral(" FROM ")
                 + ATable.FTable_Name + QStringLiteral(" WHERE (") + ATable.FTable_IdColumn + QStringLiteral(" = ?)"));
    TvhZakresTransakcji zakres(ATransaction, TvhRodzajZakresu::GdyNieaktywna);
    QStringList values;
    {
        // The query is closed before the commit below, and also when reading throws.
        const TFinally close([&query] { query.vhClose(QString()); });
        query.Param(0).SetAsInteger(ARowValue);
        query.ExecQuery();
        if (!query.Eof())
            for (int i = 0; i < query.FieldCount(); ++i)
                values << query.Field(i).AsString();
    }
    zakres.Commit();
    return values.join(QStringLiteral(" - "));
}

void TDMprawa::PokazBrakPrawaDoFirmy(const QString& AText) { ZglosBrakPrawa(bdFirma, AText, false); }

TvhEventAlerterQuery* TDMprawa::UtworzAlerterSystemu(TvhDatabase&)
{
    auto* alerter = new TvhEventAlerterQuery(this);
    alerter->AddEvent(QStringLiteral("PRAWA"));
    return alerter;
}

TvhEventAlerterQuery* TDMprawa::UtworzAlerterFirmy(TvhDatabase&, const std::function<void()>& AWyloguj)
{
    auto* alerter = new TvhEventAlerterQuery(this);
    alerter->AddEvent(QStringLiteral("STALE_SLOWNIKI"));
    alerter->AddEvent(QStringLiteral("ZMIENNE_SLOWNIKI"));
    alerter->AddEvent(QStringLiteral("SLOWNIKI_FK"));
    alerter->AddEvent(QStringLiteral("WYLOGUJ"));
    alerter->SetWylogujOnEvent(AWyloguj);
    return alerter;
}

TRejestrOper* TDMprawa::RejestrSystemu() const
{
    if (FRejestrSystemu)
        return FRejestrSystemu;
    return DMsystem ? DMsystem->RejSystemOp() : nullptr;
}

// Works by replacement: the group's rows are deleted, the tree's nodes are written back and the
// changes are logged, all in FPrawaEditTrans. Only the first top-level node and its descendants
// are read. With an empty tree the delete still runs, so the group loses all its rows.
void TDMprawa::ZapiszPrawa(QTreeWidget* TV_main, QStringList& ListaZmian, int32_t Id_Grupa, const QString& nazwaGrupy)
{
    TvhZakresTransakcji zakres(*FPrawaEditTrans, TvhRodzajZakresu::Poziom, QString());
    // Runs on failure too, so later checks do not rest on answers remembered from before the save.
    const TFinally clear([this] { FPrawaQuery.Clear(); });
    QTreeWidgetItem* first = TV_main->topLevelItemCount() > 0 ? TV_main->topLevelItem(0) : nullptr;

    // The tree does not hold the detailed rows of these firms, so the delete has to spare them.
    // With firms 3 and 7 kept, rows whose ID_O1 is 10000 go unless ID_WO1 is 3 or 7, and rows with
    // another ID_O1 all go. A refused firm is not kept and loses its detailed rows.
    QStringList kept;
    if (first)
        PreOrder(first, [&](QTreeWidgetItem* node) {
            const TPrawoData* data = PrawoDataWezla(node);
            if (data && NiezaladowanaFirma(*data) && data->FPozwolenie)
                kept << QString::number(data->GetID_WO(data->LastAssigned()));
        });
    QString list = kept.join(QStringLiteral(", ")).trimmed();
    if (list.endsWith(u','))
        list.chop(1);
    QStringList lines{QStringLiteral("DELETE FROM PRAWODOOPCJI"), QStringLiteral("WHERE (ID_GRUPAUZYT = ?)")};
    if (!list.isEmpty())
        lines << QStringLiteral("AND ( ((ID_O1=") + QString::number(ObiektFirma)
                     + QStringLiteral(") and (not (ID_WO1 in (") + list + QStringLiteral(")))) or (ID_O1<>")
                     + QString::number(ObiektFirma) + QStringLiteral(") )");
    TvhSQL usun;
    usun.SetDatabase(GlobalSystemDatabase);
    usun.SetTransaction(FPrawaEditTrans);
    usun.SetSQL(lines.join(u'\n'));
    usun.Param(0).SetAsInteger(Id_Grupa);
    usun.ExecQuery();

    TvhSQL store;
    store.SetDatabase(GlobalSystemDatabase);
    store.SetTransaction(FPrawaEditTrans);
    store.SetSQL(QStringLiteral("EXECUTE PROCEDURE PS_STORE_PRAWO(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    store.Prepare();
    if (first)
        PreOrder(first, [&](QTreeWidgetItem* node) {
            const TPrawoData* data = PrawoDataWezla(node);
            if (!data || !data->FDef)
                return;
            const TPrawoData* parent = node->parent() ? PrawoDataWezla(node->parent()) : nullptr;
            // A node with its parent's permission needs no row, because JestPrawo climbs to the
            // parent when it finds none. Tables are written regardless, and so is a node that has
            // no parent data to compare with.
            const bool differs = !parent || parent->FPozwolenie != data->FPozwolenie;
            if (!differs && data->FDef->FElType != elpTabela
                && !(NiezaladowanaFirma(*data) && data->FPozwolenie))
                return;
            // The 14 parameters go in the procedure's order: the group, five pairs of object and
            // row, then window, action and permission.
            int p = 0;
            store.Param(p++).SetAsInteger(Id_Grupa);
            for (int i = 1; i <= 5; ++i) {
                store.Param(p++).SetAsInteger(data->GetID_O(i));
                store.Param(p++).SetAsInteger(data->GetID_WO(i));
            }
            store.Param(p++).SetAsInteger(data->FDef->FWindowId);
            store.Param(p++).SetAsInteger(data->FDef->FActionId);
            store.Param(p).SetAsInteger(data->FPozwolenie ? 1 : 0);
            store.ExecQuery();
        });

    TRejestrOper* rejestr = RejestrSystemu();
    // Thrown before the commit, so a change of rights is not stored without its register entry.
    if (!rejestr && !ListaZmian.isEmpty())
        throw Exception(QStringLiteral("Brak rejestru operacji bazy systemowej: zmiany praw grupy ") + nazwaGrupy
                        + QStringLiteral(" nie zostały zapisane"));
    for (const QString& zmiana : std::as_const(ListaZmian)) {
        if (zmiana.isEmpty())
            continue;
        // The first character is the code, the second is skipped and the rest is the text. Code T
        // with the text A#B logs "Dodano prawo; ", then the group, then "Opcja:A#B;"; a K entry
        // has no "Opcja:" before its text.
        const QChar code = zmiana[0];
        const QString text = zmiana.mid(2);
        QString entry = PrefiksZmiany(code) + QStringLiteral("\r\n") + QStringLiteral("Grupa:") + nazwaGrupy
            + QStringLiteral("; ") + QStringLiteral("\r\n");
        entry += (code == u'T' || code == u'N') ? QStringLiteral("Opcja:") + text + u';' : text + u';';
        rejestr->AddOper(FPrawaEditTrans, GdzieRejestruPraw, Id_Grupa, entry, QString());
    }
    ListaZmian.clear();
    zakres.Commit();
}

// Checks with the row test on and without offering that another operator grant the right.
bool JestPrawoDoAkcji(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa, const QString& param)
{
    return !DMprawa || DMprawa->JestPrawo(WindowId, ActionId, WithWindow, Id_Grupa, false, param, true, true);
}

// Null for a node that was never given data, which callers have to test for.
TPrawoData* PrawoDataWezla(const QTreeWidgetItem* ANode)
{
    return static_cast<TPrawoData*>(ANode->data(0, Qt::UserRole).value<void*>());
}

// The node keeps only the address and does not delete the object, which must live as long as the
// node is read.
void UstawPrawoDataWezla(QTreeWidgetItem* ANode, TPrawoData* AData)
{
    ANode->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(AData)));
}

void ZainstalujPrawaWSesji()
{
    HakiSesji.UtworzPrawa = [](TDMsystem&) -> std::unique_ptr<IPrawaSesji> {
        return std::make_unique<TDMprawa>();
    };
    JestPrawoDoAkcjiHandler = [](int32_t aWindowId, int32_t aAction, bool aShowNoAccess) {
        return JestPrawoDoAkcji(aWindowId, aAction, aShowNoAccess);
    };
    // Copies the handler assigned just above, so it has to come after it.
    JestPrawoDoAkcjiOknaHandler = JestPrawoDoAkcjiHandler;
}
