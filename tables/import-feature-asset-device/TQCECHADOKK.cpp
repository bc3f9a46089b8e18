/*
 * Turns feature definitions into join nodes, so that a query can show one column for each feature.
 * Each AddJoinTable method walks the definitions through DlaCech, picks those with its own DOTYCZY
 * value and hangs a node under the given parent. The feature's id is part of the node's prefix and
 * of its condition, which keeps the joins to the same value table apart.
 */
#include "tables/generated/import-feature-asset-device.h"

#include "database/vhFields.h"
#include "tables/FeatureJoins.h"
#include "tables/KonfigHooks.h"
#include "tables/generated/Registry.h"
#include "tables/trade-stock-bookkeeping/GroupJoins.h"

#include <memory>

namespace {

// The join column has the same name on both sides. The join is left outer, so a main row without a
// value for the feature is kept.
std::unique_ptr<TJoinTable> Wezel(int32_t defId, const QString& caption, const QString& prefiks, const QString& kolumny,
                                  const QString& kolumnaZlacza, const QString& warunek)
{
    auto wezel = std::make_unique<TJoinTable>(defId, caption, prefiks, kolumny, kolumnaZlacza, kolumnaZlacza, jtLeftOuter);
    wezel->TableWhere = warunek;
    return wezel;
}

} // namespace

// Both callbacks read the fields of the current row, so they must not move the cursor. The query
// is opened when needed and stays open, standing at its end after the walk.
void TQCECHADOKK::DlaCech(const std::function<bool()>& bierz, const std::function<void()>& dodaj)
{
    if (!Active())
        vhOpen(QString());
    for (vhFirst(QString()); !Eof(); vhNext(QString()))
        if (bierz())
            dodaj();
}

// Feature 12 gets the prefix CLP12 and the condition (CLP12.Id_CechaDokK=12). This method does not
// look at AKTYWNY, so inactive features are joined too.
void TQCECHADOKK::AddJoinTableLP(TJoinTable* aPodmiotCech)
{
    DlaCech([this] { return DOTYCZY->AsInteger() == 3; },
            [this, aPodmiotCech] {
                const QString id = ID_CECHADOKK->AsString();
                const QString prefiks = QStringLiteral("CLP") + id;
                // A node with this prefix may be there from an earlier call, and a second one
                // would repeat the alias. The return leaves only this callback; the walk goes on
                // with the next feature.
                for (int i = 0; i < aPodmiotCech->JoinedTables().Count(); ++i)
                    if (aPodmiotCech->JoinedTables().GetTable(i)->TablePrefix == prefiks)
                        return;
                aPodmiotCech->JoinedTables().AddTable(
                    Wezel(tables::DefId_T_WYSTCECHLISTPRZEWOZ, QStringLiteral("WystCechListPrzewoz"), prefiks,
                          tables::KolumnaZlacza(QStringLiteral("WARTOSC"), prefiks,
                                                QStringLiteral("Cecha - ") + NAZWA->AsString()),
                          QStringLiteral("ID_LISTPRZEWOZNAGL"),
                          u'(' + prefiks + QStringLiteral(".Id_CechaDokK=") + id + u')'));
            });
}

// The caller chooses both the DOTYCZY value and the prefix. Different prefixes allow the same
// features to be joined more than once in one query.
void TQCECHADOKK::AddJoinTableNagl(TJoinTable* aPodmiotCech, int aDotyczy, const QString& aPrefix)
{
    // The prefix becomes part of the SQL text, so it is checked before any node is built.
    groupjoins::CheckAliasPart(aPrefix);
    DlaCech([this, aDotyczy] { return DOTYCZY->AsInteger() == aDotyczy && AKTYWNY->asBoolean(); },
            [this, aPodmiotCech, &aPrefix] {
                // aPrefix is captured by reference, which works because DlaCech calls the lambda
                // before this method returns.
                const QString id = ID_CECHADOKK->AsString();
                const QString prefiks = aPrefix + id;
                const QString opis = NAZWA->AsString() + QStringLiteral(" - Cecha");
                const QString kolumnaZlacza = QStringLiteral("Id_Nagl");
                std::unique_ptr<TJoinTable> wezel;
                // The setting decides which table definition supplies the value; the first form
                // also receives the feature's TYP. Both join on Id_Nagl and share the condition
                // set below.
                if (tables::GetRzutujCechy())
                    wezel = tables::UtworzJoinTableCechy(tables::DefId_C_TQWYSTCECHNAGL_VIEW,
                                                         QStringLiteral("WartośćCechy"), prefiks,
                                                         QStringLiteral("WARTOSC"), prefiks, opis, kolumnaZlacza,
                                                         kolumnaZlacza, jtLeftOuter, TYP->AsInteger(), 0);
                else
                    wezel = std::make_unique<TJoinTable>(tables::DefId_T_WYSTCECHNAGL, QStringLiteral("WartośćCechy"),
                                                         prefiks, tables::KolumnaZlacza(QStringLiteral("WARTOSC"), prefiks, opis),
                                                         kolumnaZlacza, kolumnaZlacza, jtLeftOuter);
                wezel->TableWhere = u'(' + prefiks + QStringLiteral(".id_CECHADOKK=") + id + u')';
                aPodmiotCech->JoinedTables().AddTable(std::move(wezel));
            });
}

// Feature 8 gives (CK8.Id_CechaDokK=8 AND CK8.ID_MAGAZYN=SM.ID_MAGAZYN). The query must therefore
// have a table under the alias SM. Without the second part, values of the same goods card from
// other warehouses would join as well.
void TQCECHADOKK::AddJoinTableStanMag(TJoinTable* aPodmiotCech)
{
    DlaCech([this] { return DOTYCZY->AsInteger() == 5 && AKTYWNY->asBoolean(); },
            [this, aPodmiotCech] {
                const QString id = ID_CECHADOKK->AsString();
                const QString prefiks = QStringLiteral("CK") + id;
                aPodmiotCech->JoinedTables().AddTable(
                    Wezel(tables::DefId_T_WYSTCECHSTANMAG, QStringLiteral("Cecha"), prefiks,
                          tables::KolumnaZlacza(QStringLiteral("Wartosc"), prefiks, NAZWA->AsString()),
                          QStringLiteral("Id_Kartoteka"),
                          u'(' + prefiks + QStringLiteral(".Id_CechaDokK=") + id + QStringLiteral(" AND ") + prefiks
                              + QStringLiteral(".ID_MAGAZYN=SM.ID_MAGAZYN)")));
            });
}

// The prefix is formed as in AddJoinTableStanMag. A definition has a single DOTYCZY value, so the
// same row never yields a node in both methods.
void TQCECHADOKK::AddJoinTableKart(TJoinTable* aPodmiotCech)
{
    DlaCech([this] { return DOTYCZY->AsInteger() == 1 && AKTYWNY->asBoolean(); },
            [this, aPodmiotCech] {
                const QString id = ID_CECHADOKK->AsString();
                const QString prefiks = QStringLiteral("CK") + id;
                aPodmiotCech->JoinedTables().AddTable(
                    Wezel(tables::DefId_T_WYSTCECHKART, QStringLiteral("Cecha"), prefiks,
                          tables::KolumnaZlacza(QStringLiteral("Wartosc"), prefiks, NAZWA->AsString()),
                          QStringLiteral("Id_Kartoteka"),
                          u'(' + prefiks + QStringLiteral(".Id_CechaDokK=") + id + u')'));
            });
}
