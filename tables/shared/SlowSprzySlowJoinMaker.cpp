/*
 * Extends a join tree with the dictionaries linked to a dictionary kind, following the links from
 * kind to kind. All the work is done in the constructors: each first adds the rights condition to
 * its master node, then builds a link node and a dictionary node for each link, and starts a
 * nested maker on the new dictionary node. The nested makers share one list of kinds, which holds
 * the kinds on the current path and ends the recursion when links form a circle.
 */
#include "tables/shared/SlowSprzySlowJoinMaker.h"

#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "tables/FeatureJoins.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/Registry.h"
#include "tables/generated/shared.h"
#include "tables/generated/system-database.h"
#include "tables/generated/trade-stock-bookkeeping.h"

// Group 1 gets false without a call to the procedure. For other groups only a result of 1 counts
// as true, and NULL counts as false.
bool SlownikRodzajJestPrawo(int32_t aID_SlownikRodzaj)
{
    if (tables::AktGrupa() == 1)
        return false;
    const TFbSQLVar& jestPrawo = GlobalFirmaTransaction->PodajzProcedury(
        QStringLiteral("JESTPRAWO"), QStringLiteral("SLOWNIKRODZAJ_JESTPRAWO"),
        QString::number(aID_SlownikRodzaj) + QStringLiteral(",0"));
    return !jestPrawo.IsNull() && jestPrawo.AsInteger() == 1;
}

TSlowSprzySlowJoinMaker::TSlowSprzySlowJoinMaker(QObject* aOwner, TJoinTable* aJoinMaster, int32_t aID_SlownikRodzaj)
    : QObject(aOwner),
      fID_SlownikRodzaj(aID_SlownikRodzaj),
      fListaRodzajow(nullptr),
      fJoinMaster(aJoinMaster),
      fJoinMasterCheckExist(aJoinMaster),
      fWlasnaLista(std::make_unique<Global::TIntList>())
{
    // The outermost maker owns the list, and nested ones receive this pointer. The flag set by
    // UstawChocRazInner must be ready before DodajPowiazania, which uses it up on the first link.
    fListaRodzajow = fWlasnaLista.get();
    fListaRodzajow->Add(fID_SlownikRodzaj);
    UstawChocRazInner();
    DodajPowiazania();
}

std::unique_ptr<TSlowSprzySlowJoinMaker> TSlowSprzySlowJoinMaker::CreateID_Slownik(QObject* aOwner,
                                                                                   TJoinTable* aJoinMaster,
                                                                                   int32_t aID_SlownikRodzaj)
{
    return std::make_unique<TSlowSprzySlowJoinMaker>(aOwner, aJoinMaster, aID_SlownikRodzaj);
}

// Used for the nested levels: the list is borrowed, and whether a rights condition already covers
// this branch is passed in.
TSlowSprzySlowJoinMaker::TSlowSprzySlowJoinMaker(QObject* aOwner, TJoinTable* aJoinMaster,
                                                 TJoinTable* aJoinMasterCheckExist, int32_t aID_SlownikRodzaj,
                                                 Global::TIntList* aListaRodzajow, bool aByloPrawoPajecze)
    : QObject(aOwner),
      fID_SlownikRodzaj(aID_SlownikRodzaj),
      fListaRodzajow(aListaRodzajow),
      fJoinMaster(aJoinMaster),
      fJoinMasterCheckExist(aJoinMasterCheckExist),
      fByloPrawoPajecze(aByloPrawoPajecze)
{
    fListaRodzajow->Add(fID_SlownikRodzaj);
    DodajPowiazania();
}

// Takes the kind off the path again, so another branch can still use it. An owned list is still
// alive here, because members are destroyed after the destructor body.
TSlowSprzySlowJoinMaker::~TSlowSprzySlowJoinMaker() { fListaRodzajow->DeleteInt(fID_SlownikRodzaj); }

void TSlowSprzySlowJoinMaker::UstawChocRazInner() { ChocRazInner = SlownikRodzajJestPrawo(fID_SlownikRodzaj); }

// Adds nothing for group 1, below a level whose RODZAJPRAWA was 1, or for a kind whose RODZAJPRAWA
// is 0.
void TSlowSprzySlowJoinMaker::DodajWarunekPraw()
{
    const int32_t grupa = tables::AktGrupa();
    if (grupa == 1 || fByloPrawoPajecze)
        return;
    const int32_t rodzajPrawa = GetQSLOWNIKRODZAJ(-1)->vhLookup(fID_SlownikRodzaj, QStringLiteral("RODZAJPRAWA"))->AsInteger();
    if (rodzajPrawa == 0)
        return;
    // Only the value 1 also exempts the levels below. With another nonzero value the condition is
    // added here and deeper kinds are still examined for themselves.
    fByloPrawoPajecze = rodzajPrawa == 1;
    if (!fJoinMaster->TableWhere.isEmpty())
        fJoinMaster->TableWhere += QStringLiteral(" and ");
    // For user 7, group 3 and prefix SL12 the condition calls UZYTKOWNIK_MAPRAWO_SLOWNIK(7, 3,
    // SL12.ID_SLOWNIK) and keeps the row when MAPRAWO is 1.
    fJoinMaster->TableWhere += QStringLiteral(" (1 = (SELECT MAPRAWO FROM UZYTKOWNIK_MAPRAWO_SLOWNIK(")
                               + QString::number(tables::AktUser()) + QStringLiteral(", ") + QString::number(grupa)
                               + QStringLiteral(", ") + fJoinMaster->TablePrefix + QStringLiteral(".ID_SLOWNIK)))");
    fJoinMaster->TableRequired = true;
}

void TSlowSprzySlowJoinMaker::DodajPowiazania()
{
    DodajWarunekPraw();
    TQSLOWNIKRODZAJ_SPRZ_ANAL* powiazania = GetQSLOWNIKRODZAJ_SPRZ_ANAL(0);
    const std::unique_ptr<Global::TIntList> lista = powiazania->GetFiltrID_SLOWNIKRODZAJ(fID_SlownikRodzaj);
    for (int i = 0; i < lista->Count(); ++i) {
        const int32_t idPowiazania = lista->GetValue(i);
        const int32_t idAnalityki = powiazania->vhLookup(idPowiazania, powiazania->ID_ANALITYKA)->AsInteger();
        // The flag makes the first link an inner join and is then cleared. Later links are inner
        // only when the linked kind is itself subject to rights, and otherwise left outer, so that
        // entries without a link are kept.
        if (ChocRazInner) {
            fJoinType = jtInner;
            ChocRazInner = false;
        } else {
            const int32_t rodzajAnalityki =
                GetQANALITYKA(0)->vhLookup(idAnalityki, QStringLiteral("ID_SLOWNIKRODZAJ"))->AsInteger();
            fJoinType = SlownikRodzajJestPrawo(rodzajAnalityki) ? jtInner : jtLeftOuter;
        }
        const QString link = QString::number(idPowiazania);
        // The search starts at the node handed down unchanged through the levels, so a link
        // already present there is not added under the same alias again.
        if (fJoinMasterCheckExist->FindJoinTable(QStringLiteral("SPS") + link))
            continue;
        const QString analityka = GetQANALITYKA(0)->vhLookup(idAnalityki, QStringLiteral("NAZWA"))->AsString();
        // Link 12 gives the aliases SPS12 for the link table and SL12 for the dictionary, whose
        // columns become NSL12 for the name and KSL12 for the code. The link id keeps them apart
        // when two links lead to the same dictionary kind.
        auto wezelPowiazania = std::make_unique<TJoinTable>(
            tables::DefId_T_SLOWNIK_SPRZ_SLOW, analityka, QStringLiteral("SPS") + link,
            QStringLiteral("ID_SLOWNIKRODZAJ_SPRZ_ANAL>ID_SSA") + link, fFieldName, fFieldName, fJoinType);
        wezelPowiazania->TableWhere = QStringLiteral("SPS") + link + QStringLiteral(".ID_SLOWNIKRODZAJ_SPRZ_ANAL = ") + link;
        wezelPowiazania->ID_Analityka = idAnalityki;
        const QString sl = QStringLiteral("SL") + link;
        auto wezelSlownika = std::make_unique<TJoinTable>(
            tables::DefId_T_systemdb_SLOWNIK, analityka, sl,
            tables::KolumnaZlacza(QStringLiteral("NAZWA"), QStringLiteral("N") + sl, analityka + QStringLiteral("-Nazwa"))
                + u';'
                + tables::KolumnaZlacza(QStringLiteral("KOD"), QStringLiteral("K") + sl, analityka + QStringLiteral("-Kod")),
            fFieldName, QStringLiteral("ID_SLOWNIK_POWIAZANY"), fJoinType);
        wezelSlownika->ID_Analityka = idAnalityki;
        // Ownership passes to the link node, and the returned pointer is used to hang deeper
        // levels below. It stays valid when the whole branch is moved into the master, since only
        // the owning pointer changes hands.
        TJoinTable* slownik = wezelPowiazania->JoinedTables().AddTable(std::move(wezelSlownika));
        DolaczNastepny(idAnalityki, slownik);
        fJoinMaster->JoinedTables().AddTable(std::move(wezelPowiazania));
    }
}

// A kind already on the path is not entered again: with links from A to B and B to A, the second A
// still gets its nodes but nothing below them.
void TSlowSprzySlowJoinMaker::DolaczNastepny(int32_t aID_Analityka, TJoinTable* aSlownik)
{
    const int32_t rodzaj = GetQANALITYKA(0)->vhLookup(aID_Analityka, QStringLiteral("ID_SLOWNIKRODZAJ"))->AsInteger();
    if (fListaRodzajow->JestNaLiscie(rodzaj))
        return;
    // The constructor builds the whole subtree. The object is gone when this method returns, and
    // its destructor takes the kind off the shared list.
    TSlowSprzySlowJoinMaker nastepny(this, aSlownik, fJoinMasterCheckExist, rodzaj, fListaRodzajow, fByloPrawoPajecze);
}
