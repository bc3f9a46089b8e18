#pragma once

#include "database/joinMaker.h"
#include "foundation/toolbox/GlobalContainers.h"

#include <QObject>
#include <cstdint>
#include <memory>

// Whether access rights are defined for the dictionary kind for the logged-in user: never for the
// administrators' group, otherwise what the database's procedure SLOWNIKRODZAJ_JESTPRAWO answers.
bool SlownikRodzajJestPrawo(int32_t aID_SlownikRodzaj);

// Extends a join tree so that a list of dictionary entries of one kind shows, for every analytic bound to
// the kind, the name and code of the linked entry, following the links into the linked kinds, and adds
// the user's rights condition on the entries. All the work is done while it is constructed; the nodes
// stay in the tree after it is freed. A failure (also of a deeper level, or of the rights condition)
// reaches the caller, so that no list is shown without the rights it must respect.
class TSlowSprzySlowJoinMaker : public QObject {
public:
    // aJoinMaster is a node of a table with the column ID_SLOWNIK.
    TSlowSprzySlowJoinMaker(QObject* aOwner, TJoinTable* aJoinMaster, int32_t aID_SlownikRodzaj);
    static std::unique_ptr<TSlowSprzySlowJoinMaker> CreateID_Slownik(QObject* aOwner, TJoinTable* aJoinMaster,
                                                                     int32_t aID_SlownikRodzaj);
    ~TSlowSprzySlowJoinMaker() override;

private:
    // CreateNext: one level deeper, sharing the path's list of kinds.
    TSlowSprzySlowJoinMaker(QObject* aOwner, TJoinTable* aJoinMaster, TJoinTable* aJoinMasterCheckExist,
                            int32_t aID_SlownikRodzaj, Global::TIntList* aListaRodzajow, bool aByloPrawoPajecze);

    void DodajWarunekPraw();
    void DodajPowiazania();
    void DolaczNastepny(int32_t aID_Analityka, TJoinTable* aSlownik);
    void UstawChocRazInner();

    QString fFieldName = QStringLiteral("ID_SLOWNIK");
    int32_t fID_SlownikRodzaj;
    Global::TIntList* fListaRodzajow;
    TJoinTable* fJoinMaster;
    TJoinTable* fJoinMasterCheckExist;
    bool fByloPrawoPajecze = false;
    TJoinType fJoinType = jtLeftOuter;
    bool ChocRazInner = false;
    // The top builder's list, freed with it.
    std::unique_ptr<Global::TIntList> fWlasnaLista;
};
