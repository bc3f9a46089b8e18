/*
 * Tests how TCechyZarzadca turns attribute definitions, stored as rows, into joined tables and
 * columns. DodajCechy and DodajCechyCrm hang one joined table per matching attribute on a master
 * TJoinTable, TJoinMaker::PrepareQuery makes the SQL and the fields from that tree, and the
 * WartosciDla methods then give the fields their value lists. Whether values are read as text or
 * through typed views is decided by a global hook that Rzutuj sets before the manager is made. The
 * last test runs the same path inside a window. The expected aliases, captions and lists all come
 * from the rows in Schema.
 */
#include "windows/info/CechyZarzadca.h"
#include "windows/info/fRE_FORMABAZYINFO.h"

#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/Registry.h"
#include "tables/generated/shared.h"
#include "tables/tests/JoinNodes.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tablestest::JoinNodes;

// General attributes: 17 a colour with a list and 18 a weight with 3 decimals concern kind 7 (bills of
// materials); 19 concerns kind 8; 20, a width with 4 decimals, concerns kind 9.
// Document attributes of kind 2: 7 a date, 8 a kind with list 5, 9 with the empty list 6,
// 10 a list attribute whose flag a test clears; 11 concerns kind 3.
// CRM attributes: 31 a stage with a list and 32 an amount of event type 1, 33 a source with a list of type 2.
QString Schema()
{
    // The attribute tables come from the generated definitions, while the tables they describe are
    // cut down to an id and a name. The views give each value as text in WARTOSC_S and, by the
    // attribute's type, also as a number or a date: '12.345' of attribute 18, type 2, appears in
    // WARTOSC_N too. The CASE keeps other types out of the CAST, so 'Czerwony' is never cast to a
    // number and its WARTOSC_N is null.
    return systest::GeneratedTables({"CECHA", "WARTOSCCECHY", "CECHADOKK", "WARTCECHDOKK", "CECHAZDARZCRM",
                                     "ZBWARTCECHAZDARZCRM", "WARTCECHAZDARZCRM", "WYSTCECHKART",
                                     "WYSTCECHBOM"})
        + QStringLiteral(R"(
CREATE TABLE KARTOTEKA (ID_KARTOTEKA INTEGER NOT NULL PRIMARY KEY, INDEKS VARCHAR(120));
CREATE TABLE BOM (ID_BOM INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(120));
CREATE TABLE ZDARZENIECRM (ID_ZDARZENIECRM INTEGER NOT NULL PRIMARY KEY, NAZWAZDARZ VARCHAR(120));
CREATE VIEW WYSTCECHBOM_VIEW (ID_BOM, ID_CECHA, WARTOSC_S, WARTOSC_N, WARTOSC_D, WARTOSC_DC) AS
  SELECT W.ID_BOM, W.ID_CECHA, W.WARTOSC,
    CASE WHEN C.TYP = 2 THEN CAST(W.WARTOSC AS NUMERIC(18,4)) END,
    CASE WHEN C.TYP = 3 THEN CAST(W.WARTOSC AS TIMESTAMP) END,
    CASE WHEN C.TYP = 5 THEN CAST(W.WARTOSC AS TIMESTAMP) END
  FROM WYSTCECHBOM W JOIN CECHA C ON C.ID_CECHA = W.ID_CECHA;
CREATE VIEW WARTCECHAZDARZCRM_VIEW (ID_ZDARZENIECRM, ID_CECHAZDARZCRM, WARTOSC_S, WARTOSC_N, WARTOSC_D,
  WARTOSC_DC) AS
  SELECT W.ID_ZDARZENIECRM, W.ID_CECHAZDARZCRM, W.WARTCECHY,
    CASE WHEN C.TYPCECHY = 2 THEN CAST(W.WARTCECHY AS NUMERIC(18,4)) END,
    CASE WHEN C.TYPCECHY = 3 THEN CAST(W.WARTCECHY AS TIMESTAMP) END,
    CASE WHEN C.TYPCECHY = 5 THEN CAST(W.WARTCECHY AS TIMESTAMP) END
  FROM WARTCECHAZDARZCRM W JOIN CECHAZDARZCRM C ON C.ID_CECHAZDARZCRM = W.ID_CECHAZDARZCRM;
GRANT ALL ON KARTOTEKA TO PUBLIC;
GRANT ALL ON BOM TO PUBLIC;
GRANT ALL ON ZDARZENIECRM TO PUBLIC;
GRANT ALL ON WYSTCECHBOM_VIEW TO PUBLIC;
GRANT ALL ON WARTCECHAZDARZCRM_VIEW TO PUBLIC;
INSERT INTO CECHA (ID_CECHA, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, POPRZEC) VALUES (17, 'Kolor', 1, 7, 1, 0);
INSERT INTO CECHA (ID_CECHA, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, POPRZEC) VALUES (18, 'Waga', 2, 7, 0, 3);
INSERT INTO CECHA (ID_CECHA, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, POPRZEC) VALUES (19, 'Inna', 1, 8, 1, 0);
INSERT INTO CECHA (ID_CECHA, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, POPRZEC) VALUES (20, 'Szerokość', 2, 9, 0, 4);
INSERT INTO WARTOSCCECHY (ID_WARTCECHY, ID_CECHA, OPISWART) VALUES (1, 17, 'Czerwony');
INSERT INTO WARTOSCCECHY (ID_WARTCECHY, ID_CECHA, OPISWART) VALUES (2, 17, 'Zielony');
INSERT INTO WARTOSCCECHY (ID_WARTCECHY, ID_CECHA, OPISWART) VALUES (3, 19, 'Obca');
INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, ID_SWARTCECHDOKK, POPRZEC)
  VALUES (7, 'Termin', 3, 2, 0, NULL, 0);
INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, ID_SWARTCECHDOKK, POPRZEC)
  VALUES (8, 'Rodzaj', 1, 2, 1, 5, 0);
INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, ID_SWARTCECHDOKK, POPRZEC)
  VALUES (9, 'Pusta', 1, 2, 1, 6, 0);
INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, ID_SWARTCECHDOKK, POPRZEC)
  VALUES (10, 'Opis', 1, 2, 1, 5, 0);
INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA, TYP, DOTYCZY, WARTCECHZESPISWART, ID_SWARTCECHDOKK, POPRZEC)
  VALUES (11, 'Magazyn', 1, 3, 1, 5, 0);
INSERT INTO WARTCECHDOKK (ID_WARTCECHDOKK, ID_SWARTCECHDOKK, OPISWART) VALUES (1, 5, 'Faktura');
INSERT INTO WARTCECHDOKK (ID_WARTCECHDOKK, ID_SWARTCECHDOKK, OPISWART) VALUES (2, 5, 'Paragon');
INSERT INTO CECHAZDARZCRM (ID_CECHAZDARZCRM, ID_RODZZDARZCRM, NAZWACECHY, TYPCECHY, WARTCECHZESPISWART)
  VALUES (31, 1, 'Etap', 1, 1);
INSERT INTO CECHAZDARZCRM (ID_CECHAZDARZCRM, ID_RODZZDARZCRM, NAZWACECHY, TYPCECHY, WARTCECHZESPISWART)
  VALUES (32, 1, 'Kwota', 2, 0);
INSERT INTO CECHAZDARZCRM (ID_CECHAZDARZCRM, ID_RODZZDARZCRM, NAZWACECHY, TYPCECHY, WARTCECHZESPISWART)
  VALUES (33, 2, 'Źródło', 1, 1);
INSERT INTO ZBWARTCECHAZDARZCRM (ID_ZBWARTCECHAZDARZCRM, ID_CECHAZDARZCRM, WARTOSC) VALUES (1, 31, 'Nowy');
INSERT INTO ZBWARTCECHAZDARZCRM (ID_ZBWARTCECHAZDARZCRM, ID_CECHAZDARZCRM, WARTOSC) VALUES (2, 31, 'Wygrany');
INSERT INTO ZBWARTCECHAZDARZCRM (ID_ZBWARTCECHAZDARZCRM, ID_CECHAZDARZCRM, WARTOSC) VALUES (3, 33, 'Polecenie');
INSERT INTO ZDARZENIECRM VALUES (501, 'Spotkanie');
INSERT INTO ZDARZENIECRM VALUES (502, 'Telefon');
INSERT INTO WARTCECHAZDARZCRM (ID_ZDARZENIECRM, ID_CECHAZDARZCRM, WARTCECHY) VALUES (501, 31, 'Nowy');
INSERT INTO WARTCECHAZDARZCRM (ID_ZDARZENIECRM, ID_CECHAZDARZCRM, WARTCECHY) VALUES (501, 32, '12.5');
INSERT INTO WARTCECHAZDARZCRM (ID_ZDARZENIECRM, ID_CECHAZDARZCRM, WARTCECHY) VALUES (502, 33, 'Polecenie');
INSERT INTO BOM VALUES (1, 'Stół');
INSERT INTO BOM VALUES (2, 'Krzesło');
INSERT INTO WYSTCECHBOM (ID_BOM, ID_CECHA, WARTOSC) VALUES (1, 17, 'Czerwony');
INSERT INTO WYSTCECHBOM (ID_BOM, ID_CECHA, WARTOSC) VALUES (1, 18, '12.345');
INSERT INTO WYSTCECHBOM (ID_BOM, ID_CECHA, WARTOSC) VALUES (2, 17, 'Zielony');
)");
}

class CechyZarzadcaTest : public vhdbtest::TFirmaTest {
protected:
    CechyZarzadcaTest() : TFirmaTest(Schema())
    {
        // The tests pass DefId_ values to the join tables, so the ids have to be assigned before a
        // test body runs.
        tables::AssignTableDefinitionIds();
    }
    ~CechyZarzadcaTest() override
    {
        // The shared objects, such as the one behind GetQCecha, and the hooks are global and would
        // carry over into the next test. This destructor runs before the base fixture's, so the
        // objects are released while the base part still exists.
        ZwolnijObiektyWspolne();
        tables::KonfigHooks = {};
    }

    // The lambda keeps its own copy of typed, so it stays valid after this call. The tests call it
    // before they make a TCechyZarzadca.
    static void Rzutuj(bool typed)
    {
        tables::KonfigHooks.GetRzutujCechy = [typed] { return typed; };
    }

    // Makes the root of a join tree without any joined tables. The caller owns it until it hands
    // it to a TJoinMaker; column names are separated by semicolons.
    static std::unique_ptr<TJoinTable> Master(int32_t defId, const QString& prefix, const QString& columns)
    {
        return std::make_unique<TJoinTable>(defId, QStringLiteral("Podmiot"), prefix, columns, QString(), QString(),
                                            jtMaster);
    }

    // The rows of every offered column, "|"-separated, in the master's id order.
    static QStringList Rows(TvhQuery& query)
    {
        QStringList rows;
        // vhFirst and vhNext answer whether there is a row, so an empty result gives an empty
        // list. A null field adds an empty text, which is why a record without a weight ends in
        // "|". The order comes from the query, so callers set it before opening.
        for (bool more = query.vhFirst(QString()); more; more = query.vhNext(QString())) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values << query.Fields()[i]->AsString();
            rows << values.join(u'|');
        }
        return rows;
    }
};

TEST_F(CechyZarzadcaTest, GeneralAttributesJoinAsTextOrTypedColumns)
{
    // Both cases read the same data. The alias is the given prefix and the attribute's id, "C" and
    // 17 giving C17, and the caption is the name between the given texts, "Cecha " + "Kolor" +
    // ":". Typed reading changes the table to the view and the column to the one for the type, and
    // the weight then comes as the number "12,345" in place of the stored text "12.345".
    // Attributes 19 and 20 concern other kinds and must not appear.
    struct TCase {
        bool Typed;
        QStringList Nodes;
        QString From;
        QStringList Rows;
    } const cases[] = {
        {false,
         {"C17 Cecha WYSTCECHBOM ID_BOM=ID_BOM 2 [WARTOSC>C17>Cecha Kolor:] (C17.ID_CECHA=17)",
          "C18 Cecha WYSTCECHBOM ID_BOM=ID_BOM 2 [WARTOSC>C18>Cecha Waga:] (C18.ID_CECHA=18)"},
         "BOM B LEFT OUTER JOIN WYSTCECHBOM C17 ON (B.ID_BOM = C17.ID_BOM) and (C17.ID_CECHA=17)  "
         "LEFT OUTER JOIN WYSTCECHBOM C18 ON (B.ID_BOM = C18.ID_BOM) and (C18.ID_CECHA=18) ",
         {"1|Stół|Czerwony|12.345", "2|Krzesło|Zielony|"}},
        {true,
         {"C17 Cecha WYSTCECHBOM_VIEW ID_BOM=ID_BOM 2 [WARTOSC_S>C17>Cecha Kolor:] (C17.ID_CECHA=17)",
          "C18 Cecha WYSTCECHBOM_VIEW ID_BOM=ID_BOM 2 [WARTOSC_N>C18>Cecha Waga:] (C18.ID_CECHA=18)"},
         "BOM B LEFT OUTER JOIN WYSTCECHBOM_VIEW C17 ON (B.ID_BOM = C17.ID_BOM) and (C17.ID_CECHA=17)  "
         "LEFT OUTER JOIN WYSTCECHBOM_VIEW C18 ON (B.ID_BOM = C18.ID_BOM) and (C18.ID_CECHA=18) ",
         {"1|Stół|Czerwony|12,345", "2|Krzesło|Zielony|"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Rzutuj(c.Typed);
        TCechyZarzadca cechy;
        EXPECT_EQ(cechy.RzutujCechy(), c.Typed);
        TJoinMaker maker;
        maker.SetMasterJoinTable(Master(tables::DefId_T_BOM, QStringLiteral("B"), QStringLiteral("ID_BOM;NAZWA")));
        // The maker took over the master above, so the attributes are added through the maker's
        // pointer. They have to be there before PrepareQuery, which builds the joins from the
        // tree.
        cechy.DodajCechy(maker.MasterJoinTable(), 7, QStringLiteral("Cecha"), QStringLiteral("C"),
                         QStringLiteral("ID_BOM"), QStringLiteral("ID_BOM"), tables::DefId_T_WYSTCECHBOM,
                         tables::DefId_T_WYSTCECHBOM_VIEW, TCechyZarzadca::RodzajCechy, QStringLiteral("Cecha "),
                         QStringLiteral(":"), QString());
        EXPECT_EQ(JoinNodes(*maker.MasterJoinTable()), c.Nodes);
        // Only attributes with a value list are remembered under their alias; the weight has none,
        // so C18 is missing.
        EXPECT_EQ(cechy.CechyZbWartCol(), (QHash<QString, int32_t>{{"C17", 17}}));
        TvhQuery query;
        maker.PrepareQuery(QStringLiteral("*"), query, true, true, QString());
        EXPECT_EQ(maker.GetFromSql(), c.From);
        // SQL promises no row order without this, and Rows is compared row by row.
        query.SetSqlOrderBy(QStringLiteral("B.ID_BOM"));
        query.vhOpen(QString());
        EXPECT_EQ(Rows(query), c.Rows);
        // The typed numeric column carries the attribute's own decimals.
        if (c.Typed) {
            // Attribute 18 has POPRZEC 3, hence three zeros. The column exists only with typed
            // reading, so the other case has nothing to ask for.
            EXPECT_EQ(maker.GetColumn(QStringLiteral("C18.WARTOSC_N"))->DisplayFormat, QStringLiteral(",##0.000"));
        }
    }
}

TEST_F(CechyZarzadcaTest, DocumentAttributesOfTheKindWithTheExtraCondition)
{
    // Without typed columns the typed view given is not used.
    Rzutuj(false);
    TCechyZarzadca cechy;
    // No TJoinMaker takes part: the test looks only at the tree and the remembered aliases, so no
    // SQL is built and the typed view need not exist in the database.
    auto master = Master(tables::DefId_T_KARTOTEKA, QStringLiteral("K"), QStringLiteral("ID_KARTOTEKA;INDEKS"));
    // The same attributes are added twice on purpose: the tree gets a second set of nodes, as
    // duplicates are not looked for, while the map, keyed by alias, still has one entry for each.
    for (int call = 0; call < 2; ++call)
        cechy.DodajCechy(master.get(), 2, QStringLiteral("Cecha dok."), QStringLiteral("CN"),
                         QStringLiteral("ID_KARTOTEKA"), QStringLiteral("ID_KARTOTEKA"), tables::DefId_T_WYSTCECHKART,
                         tables::DefId_T_WYSTCECHKART_VIEW, TCechyZarzadca::RodzajCechyDokk, QString(), QString(),
                         QStringLiteral("ID_CECHADOKK > 0"));
    // %1 is the attribute's id and %2 its name, both filled by one arg call. The extra condition
    // is given without an alias and comes out as, for example, "CN7.ID_CECHADOKK > 0", joined by
    // AND to the condition on the id.
    const QString node = QStringLiteral(
        "CN%1 Cecha dok. WYSTCECHKART ID_KARTOTEKA=ID_KARTOTEKA 2 [WARTOSC>CN%1>%2] (CN%1.ID_CECHADOKK=%1) AND "
        "CN%1.ID_CECHADOKK > 0");
    const QStringList once{node.arg("7", "Termin"), node.arg("8", "Rodzaj"), node.arg("9", "Pusta"),
                           node.arg("10", "Opis")};
    EXPECT_EQ(JoinNodes(*master), once + once);
    // The flag on the attribute decides, not the number of values: 9 is remembered although its
    // list is empty, while the date 7 is not. Document attributes have a map of their own, so the
    // general one stays empty.
    EXPECT_EQ(cechy.CechyDokkZbWartCol(), (QHash<QString, int32_t>{{"CN8", 8}, {"CN9", 9}, {"CN10", 10}}));
    EXPECT_TRUE(cechy.CechyZbWartCol().isEmpty());

    // An unknown kind and a kind without attributes add nothing.
    auto other = Master(tables::DefId_T_KARTOTEKA, QStringLiteral("K"), QStringLiteral("ID_KARTOTEKA"));
    cechy.DodajCechy(other.get(), 2, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("ID_KARTOTEKA"),
                     QStringLiteral("ID_KARTOTEKA"), tables::DefId_T_WYSTCECHKART, -1, 2, QString(), QString(), QString());
    cechy.DodajCechy(other.get(), 99, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("ID_KARTOTEKA"),
                     QStringLiteral("ID_KARTOTEKA"), tables::DefId_T_WYSTCECHKART, -1, TCechyZarzadca::RodzajCechyDokk,
                     QString(), QString(), QString());
    EXPECT_EQ(other->JoinedTables().Count(), 0);
}

TEST_F(CechyZarzadcaTest, CrmAttributesOfTheEventTypesOrAll)
{
    struct TCase {
        bool Typed;
        // An empty list of types means all of them. In the last case type 7 has no attributes and
        // adds nothing, so only 33 of type 2 remains.
        QList<int32_t> Types;
        QStringList Nodes;
        QStringList Rows;
    } const cases[] = {
        {false,
         {},
         {"Z31 CRM WARTCECHAZDARZCRM ID_ZDARZENIECRM=ID_ZDARZENIECRM 2 [WARTCECHY>Z31>Etap] (Z31.ID_CECHAZDARZCRM = 31)",
          "Z32 CRM WARTCECHAZDARZCRM ID_ZDARZENIECRM=ID_ZDARZENIECRM 2 [WARTCECHY>Z32>Kwota] (Z32.ID_CECHAZDARZCRM = 32)",
          "Z33 CRM WARTCECHAZDARZCRM ID_ZDARZENIECRM=ID_ZDARZENIECRM 2 [WARTCECHY>Z33>Źródło] (Z33.ID_CECHAZDARZCRM = 33)"},
         {"501|Spotkanie|Nowy|12.5|", "502|Telefon|||Polecenie"}},
        {true,
         {1},
         {"Z31 CRM WARTCECHAZDARZCRM_VIEW ID_ZDARZENIECRM=ID_ZDARZENIECRM 2 [WARTOSC_S>Z31>Etap] "
          "(Z31.ID_CECHAZDARZCRM = 31)",
          "Z32 CRM WARTCECHAZDARZCRM_VIEW ID_ZDARZENIECRM=ID_ZDARZENIECRM 2 [WARTOSC_N>Z32>Kwota] "
          "(Z32.ID_CECHAZDARZCRM = 32)"},
         {"501|Spotkanie|Nowy|12,5", "502|Telefon||"}},
        {false, {2, 7}, {"Z33 CRM WARTCECHAZDARZCRM ID_ZDARZENIECRM=ID_ZDARZENIECRM 2 [WARTCECHY>Z33>Źródło] "
                         "(Z33.ID_CECHAZDARZCRM = 33)"},
         {"501|Spotkanie|", "502|Telefon|Polecenie"}},
    };
    for (const TCase& c : cases) {
        // The node counts 3, 2 and 1 differ, so the number alone tells which case failed.
        SCOPED_TRACE(c.Nodes.size());
        Rzutuj(c.Typed);
        // The shared attribute object stands on a row of another width than a CRM attribute's.
        EXPECT_EQ(GetQCecha(20)->POPRZEC->AsInteger(), 4);
        TCechyZarzadca cechy;
        TJoinMaker maker;
        maker.SetMasterJoinTable(
            Master(tables::DefId_T_ZDARZENIECRM, QStringLiteral("Z"), QStringLiteral("ID_ZDARZENIECRM;NAZWAZDARZ")));
        // Unlike DodajCechy this takes no table ids: it picks the value table or its typed view
        // itself, as the expected nodes show.
        cechy.DodajCechyCrm(maker.MasterJoinTable(), c.Types, QStringLiteral("CRM"), QStringLiteral("Z"),
                            QStringLiteral("ID_ZDARZENIECRM"), QStringLiteral("ID_ZDARZENIECRM"), QString(),
                            QString());
        EXPECT_EQ(JoinNodes(*maker.MasterJoinTable()), c.Nodes);
        TvhQuery query;
        maker.PrepareQuery(QStringLiteral("*"), query, true, true, QString());
        query.SetSqlOrderBy(QStringLiteral("Z.ID_ZDARZENIECRM"));
        query.vhOpen(QString());
        EXPECT_EQ(Rows(query), c.Rows);
        if (c.Typed) {
            // The two decimals belong to CRM attributes. Taking them from the shared attribute
            // object, which stands on attribute 20, would give four zeros here. The format is for
            // display only, as Rows still gives "12,5".
            EXPECT_EQ(maker.GetColumn(QStringLiteral("Z32.WARTOSC_N"))->DisplayFormat, QStringLiteral(",##0.00"));
        }
    }
}

// Wartosci tells two cases apart: an invalid QVariant means that the field has no value list, an
// empty QVariantList that it has one without entries.
struct TPole {
    bool Cecha;
    QVariant Wartosci;
};

// Reads the list attached to a field. The descriptions must equal the values, since attribute
// lists have no separate texts to show; the checks name the field and let the test go on.
TPole Pole(TvhQuery& query, const char* name)
{
    TPoleExtInfo info;
    EXPECT_TRUE(GetFieldPoleExtInfo(query.FieldByName(QString::fromLatin1(name)), info)) << name;
    EXPECT_EQ(info.opisy, info.wartosci) << name;
    return {info.PoleTypuCecha, info.wartosci};
}

// A list window over bills of materials that offers general attributes and reads their value lists as it
// opens.
class TBomInfo : public TfRE_FORMABAZYINFO {
public:
    // The constructor only stores the settings. Mcreate is called by the test afterwards and needs
    // the transaction then, so a reference is kept.
    TBomInfo(TvhTransaction& transaction, const QString& katalog) : FTransaction(transaction)
    {
        SetWindowId(7790);
        SetUserId(5);
        SetStoreDirectory(katalog);
    }

    // The base set-up comes first, because the steps after it work on the main query. The join
    // tree and the attribute manager must both be in place before vhOpen at the end.
    void Mcreate(bool Dictionary) override
    {
        TfRE_FORMABAZYINFO::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("BOM"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_BOM"));
        QueryMain()->SetTransaction(&FTransaction);
        // Nothing in this class asks for the value lists: the base window does it through this
        // manager as it opens, so a manager set after vhOpen would come too late.
        fCechyZarzadca = std::make_unique<TCechyZarzadca>();
        auto master = std::make_unique<TJoinTable>(tables::DefId_T_BOM, QStringLiteral("BOM"), QStringLiteral("B"),
                                                   QStringLiteral("ID_BOM;NAZWA"), QString(), QString(), jtMaster);
        // Attributes go in while master still owns the tree; after the move into SetJoinTable
        // below the pointer is null.
        fCechyZarzadca->DodajCechy(master.get(), 7, QStringLiteral("Cecha"), QStringLiteral("C"),
                                   QStringLiteral("ID_BOM"), QStringLiteral("ID_BOM"), tables::DefId_T_WYSTCECHBOM,
                                   -1, TCechyZarzadca::RodzajCechy, QString(), QString(), QString());
        SetSelectedColumns(QStringLiteral("*"));
        SetJoinTable(std::move(master));
        QueryMain()->vhOpen(QString());
    }

private:
    // The transaction has to outlive the window; the test passes the fixture's.
    TvhTransaction& FTransaction;
};

TEST_F(CechyZarzadcaTest, ValueListsReachTheAttributeFields)
{
    Rzutuj(false);
    TCechyZarzadca cechy;
    TJoinMaker maker;
    maker.SetMasterJoinTable(Master(tables::DefId_T_KARTOTEKA, QStringLiteral("K"), QStringLiteral("ID_KARTOTEKA")));
    // All three kinds are put on one master with different prefixes, CN, CB and Z, so the field
    // name tells which kind a list was given for.
    cechy.DodajCechy(maker.MasterJoinTable(), 2, QStringLiteral("Cecha"), QStringLiteral("CN"),
                     QStringLiteral("ID_KARTOTEKA"), QStringLiteral("ID_KARTOTEKA"), tables::DefId_T_WYSTCECHKART, -1,
                     TCechyZarzadca::RodzajCechyDokk, QString(), QString(), QString());
    cechy.DodajCechy(maker.MasterJoinTable(), 7, QStringLiteral("Cecha"), QStringLiteral("CB"),
                     QStringLiteral("ID_KARTOTEKA"), QStringLiteral("ID_KARTOTEKA"), tables::DefId_T_WYSTCECHBOM, -1,
                     TCechyZarzadca::RodzajCechy, QString(), QString(), QString());
    // The CRM values are joined to the id of a KARTOTEKA row, which has no meaning as data. That
    // does no harm here, as the test looks at the fields after PrepareQuery and does not read
    // rows.
    cechy.DodajCechyCrm(maker.MasterJoinTable(), {}, QStringLiteral("CRM"), QStringLiteral("Z"),
                        QStringLiteral("ID_ZDARZENIECRM"), QStringLiteral("ID_KARTOTEKA"), QString(), QString());
    TvhQuery query;
    maker.PrepareQuery(QStringLiteral("*"), query, true, true, QString());
    // Attribute 10 has left its list since the columns were made: its column stays free text.
    Exec(QStringLiteral("UPDATE CECHADOKK SET WARTCECHZESPISWART = 0 WHERE ID_CECHADOKK = 10"));
    // These run after PrepareQuery because they work on the fields it made, and after the UPDATE
    // because they read the list flag again and do not rely on the remembered aliases alone.
    cechy.WartosciDlaCechaDokk(query);
    cechy.WartosciDlaCecha(query);
    cechy.WartosciDlaCechaCrm(query);
    // The values must be just the attribute's own: CB17 does not get 'Obca' of attribute 19, nor
    // Z31 'Polecenie' of 33. CN9 counts as an attribute with an empty list, whereas CN10, which
    // lost its flag, is treated like the plain fields.
    struct TCase {
        const char* Field;
        bool Cecha;
        QVariant Wartosci;
    } const cases[] = {
        {"ID_KARTOTEKA", false, QVariant()},
        {"CN7", false, QVariant()},
        {"CN8", true, QVariantList{"Faktura", "Paragon"}},
        {"CN9", true, QVariantList{}},
        {"CN10", false, QVariant()},
        {"CB17", true, QVariantList{"Czerwony", "Zielony"}},
        {"CB18", false, QVariant()},
        {"Z31", true, QVariantList{"Nowy", "Wygrany"}},
        {"Z32", false, QVariant()},
        {"Z33", true, QVariantList{"Polecenie"}},
    };
    for (const TCase& c : cases) {
        const TPole pole = Pole(query, c.Field);
        EXPECT_EQ(pole.Cecha, c.Cecha) << c.Field;
        EXPECT_EQ(pole.Wartosci, c.Wartosci) << c.Field;
    }
}

TEST_F(CechyZarzadcaTest, TheInfoWindowGivesTheListsBeforeItsQueryOpens)
{
    Rzutuj(false);
    // Declared before the window, so the directory is removed only after the window that stores
    // into it has been destroyed.
    QTemporaryDir katalog;
    TBomInfo okno(FTr, katalog.path());
    // Called on the finished object, apart from the constructor, so the query is open once this
    // returns and the checks below see the fields as a user of the window would.
    okno.Mcreate(false);
    ASSERT_TRUE(okno.QueryMain()->Active());
    // Attribute 17 has a list and must bring its two colours; attribute 18, checked last, has none
    // and must stay an ordinary field.
    const TPole kolor = Pole(*okno.QueryMain(), "C17");
    EXPECT_TRUE(kolor.Cecha);
    EXPECT_EQ(kolor.Wartosci, (QVariantList{"Czerwony", "Zielony"}));
    EXPECT_FALSE(Pole(*okno.QueryMain(), "C18").Cecha);
}

} // namespace
