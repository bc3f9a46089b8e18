/*
 * Adds a left-joined node to a join tree for each feature of a given scope, so that a list can
 * show the feature's value beside its subject. The AddJoinTable methods mainly differ in the
 * TPodmiot they fill in, while DodajCechy walks the feature rows and builds the nodes. The walk
 * uses this object's own cursor and ends past the last row, so a caller that needs the earlier
 * current row must find it again.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"
#include "tables/FeatureJoins.h"
#include "tables/generated/Registry.h"
#include "tables/trade-stock-bookkeeping/GroupJoins.h"

#include <memory>

// What the feature joins of one kind of subject differ in.
struct TQCecha::TPodmiot {
    int32_t DefId;           // the subject's feature-value table
    QString KolumnaZlacza;   // the subject's id, in both tables
    QString Prefiks;         // the start of every alias and column name, before the feature's id
    QString DopisekOpisu;    // after the feature's name in the label
    bool SpacjeWWarunku;     // "id_CECHA = ID" instead of "id_CECHA=ID"
};

std::unique_ptr<Global::TIntList> TQCecha::GetFiltrDotyczy(int aDOTYCZY) { return GetFiltrInteger(DOTYCZY, aDOTYCZY); }

void TQCecha::DodajCechy(TJoinTable& aPodmiotCech, int aZakres, const TPodmiot& podmiot)
{
    // A query that is already open is walked with the rows it holds; only a closed one is opened
    // here.
    if (!Active())
        vhOpen(QString());
    for (vhFirst(QString()); !Eof(); vhNext(QString())) {
        if (DOTYCZY->AsInteger() != aZakres)
            continue;
        const QString id = ID_CECHA->AsString();
        // The feature's id keeps the aliases of one call apart: prefix WC and id 12 give the alias
        // WC12 and the condition (WC12.id_CECHA=12).
        const QString prefiks = podmiot.Prefiks + id;
        auto wezel = std::make_unique<TJoinTable>(
            podmiot.DefId, QStringLiteral("Wartość cechy"), prefiks,
            tables::KolumnaZlacza(QStringLiteral("WARTOSC"), prefiks, NAZWA->AsString() + podmiot.DopisekOpisu),
            podmiot.KolumnaZlacza, podmiot.KolumnaZlacza, jtLeftOuter);
        // The link column alone would match the subject's values of every feature; this condition
        // narrows the node to the one feature its column is labelled with.
        wezel->TableWhere = u'(' + prefiks + QStringLiteral(".id_CECHA")
                            + (podmiot.SpacjeWWarunku ? QStringLiteral(" = ") : QStringLiteral("=")) + id + u')';
        // The tree takes ownership of the node, so wezel is empty after this line.
        aPodmiotCech.JoinedTables().AddTable(std::move(wezel));
    }
}

void TQCecha::AddJoinTable(TJoinTable* aPodmiotCech, int aDotyczy, const QString& aDodatOpisDlaKogo,
                           const QString& aDodDoAlias)
{
    // The text becomes part of SQL aliases, so it is checked before any node is added. A different
    // part lets the same features be joined twice in one tree, for example WCX12 beside WC12.
    groupjoins::CheckAliasPart(aDodDoAlias);
    DodajCechy(*aPodmiotCech, aDotyczy,
               {tables::DefId_C_TQWystCechyKontrah, QStringLiteral("Id_Kontrah"), QStringLiteral("WC") + aDodDoAlias,
                QStringLiteral(" - Cecha") + aDodatOpisDlaKogo, false});
}

void TQCecha::AddJoinTableMag(TJoinTable* aPodmiotCech, int aDotyczy)
{
    DodajCechy(*aPodmiotCech, aDotyczy,
               {tables::DefId_D_WYSTCECHYMAGAZYN, QStringLiteral("Id_Magazyn"), QStringLiteral("WC"),
                QStringLiteral(" - Cecha"), false});
}

void TQCecha::AddJoinTableMS(TJoinTable* aPodmiotCech, int aDotyczy)
{
    DodajCechy(*aPodmiotCech, aDotyczy,
               {tables::DefId_D_WYSTCECHYMIEJSCESPRZEDAZY, QStringLiteral("Id_MiejsceSprzedazy"), QStringLiteral("WC"),
                QStringLiteral(" - Cecha"), false});
}

void TQCecha::AddJoinTableMZ(TJoinTable* aPodmiotCech, int aDotyczy)
{
    DodajCechy(*aPodmiotCech, aDotyczy,
               {tables::DefId_D_WYSTCECHYMIEJSCEZAKUPU, QStringLiteral("Id_MiejsceZakupu"), QStringLiteral("WC"),
                QStringLiteral(" - Cecha"), false});
}

void TQCecha::AddJoinTableOperator(TJoinTable* aPodmiotCech, int aDotyczy)
{
    DodajCechy(*aPodmiotCech, aDotyczy,
               {tables::DefId_D_WYSTCECHYOPERATORA, QStringLiteral("Id_Uzytkownik"), QStringLiteral("WC"),
                QStringLiteral(" - Cecha"), false});
}

void TQCecha::AddJoinTableST(TJoinTable* aPodmiotCech)
{
    // The scope is fixed at 6 here, unlike in the variants that take aDotyczy.
    DodajCechy(*aPodmiotCech, 6,
               {tables::DefId_T_WYSTCECHY_ST, QStringLiteral("Id_Srodektrwaly"), QStringLiteral("WC"), QString(), false});
}

void TQCecha::AddJoinTableWstRejDok(TJoinTable* aPodmiotCech)
{
    DodajCechy(*aPodmiotCech, 32,
               {tables::DefId_T_WYST_CECHY_WST_REJ_DOK, QStringLiteral("ID_WSTEPNY_REJ_DOK"), QStringLiteral("WR"),
                QStringLiteral(" - Cecha"), true});
}
