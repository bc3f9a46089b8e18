/*
 * Checks the generated table classes against a real database: which columns they let through to
 * SQL, what their constructors bind, and the few calculations and copies they carry. Most tests
 * are tables of cases, where a factory creates the class, SelectFields or the class's own SQL
 * fills the query, and the fields are compared after opening. Rows to be read are committed first
 * through Exec, or by a post followed by a commit on Tr. Editing follows a fixed path of
 * CreateEditable, vhOpen, vhEdit or vhAppend, and then vhPost or vhCancel.
 */
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/DefFields.h"
#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhSQL.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using tablestest::FailureOf;
using tablestest::FieldNames;
using tablestest::SelectFields;

// Looks for the column as a whole word, so OPIS is not found inside a longer name such as OPIS_2.
// The lines are joined first, which lets one search cover the whole statement; the case of the
// letters matters.
bool Mentions(const QStringList& sql, const QString& column)
{
    return sql.join(u' ').contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column)));
}

class MasterAndLineTablesTest : public tablestest::TCompanyWritingTest {};

// A column that a constructor makes read-only unless the switch of the editable variant is set: with the
// switch a new row is written with it; without, the update statement leaves it out and writes are refused.
TEST_F(MasterAndLineTablesTest, ColumnsReadOnlyUnlessTheirSwitchIsSet)
{
    struct TCase {
        QString Column;
        std::function<TvhQuery*(bool)> Create;
    };
    const TCase cases[] = {
        {QStringLiteral("SUMAOGWAL"), [](bool on) { return new TQNAGL(nullptr, on); }},
        {QStringLiteral("WARTKART"), [](bool on) { return new TQPOZ(nullptr, on); }},
        {QStringLiteral("KODEPOLTAX"), [](bool on) { return new TQURZSKARB(nullptr, on); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Column.toStdString());
        std::unique_ptr<TvhQuery> plain(c.Create(false));
        EXPECT_TRUE(plain->FieldByName(c.Column)->ReadOnly());
        // Used below as the name of a single field, so a class added to the cases needs a key of
        // one column.
        const QString key = plain->IdColumns();

        std::unique_ptr<TvhQuery> switched(c.Create(true));
        // Opens with no rows, as this half of the case only appends.
        SelectFields(*switched, QStringLiteral("1 = 0"));
        switched->CreateEditable(Tr.get(), true, false, false);
        EXPECT_TRUE(Mentions(switched->UpdateSQL(), c.Column));
        ASSERT_TRUE(switched->vhOpen(QString()));
        ASSERT_TRUE(switched->vhAppend(QString()));
        switched->FieldByName(key)->SetAsInteger(41);
        // Written as text so that the same line serves the column of all three classes, whatever
        // its field type.
        switched->FieldByName(c.Column)->SetAsString(QStringLiteral("12"));
        ASSERT_TRUE(switched->vhPost(QString()));
        // The commit comes before the plain object reads the row, and that half of the case
        // depends on the row with key 41 written here.
        ASSERT_TRUE(Tr->vhCommit(QString()));

        SelectFields(*plain, key + QStringLiteral(" = 41"));
        plain->CreateEditable(Tr.get(), true, false, false);
        // The column is missing from the insert statement as well as the update, yet it is still
        // selected: the 12 saved above is read back.
        EXPECT_FALSE(Mentions(plain->UpdateSQL(), c.Column));
        EXPECT_FALSE(Mentions(plain->InsertSQL(), c.Column));
        ASSERT_TRUE(plain->vhOpen(QString()));
        EXPECT_EQ(plain->FieldByName(c.Column)->AsInteger(), 12);
        ASSERT_TRUE(plain->vhEdit(QString()));
        // Being read-only is enforced at the assignment itself, not only by leaving the column out
        // of the SQL. The next check makes sure that the refused write did not change the value in
        // memory.
        EXPECT_FALSE(FailureOf([&] { plain->FieldByName(c.Column)->SetAsString(QStringLiteral("13")); }).isEmpty());
        EXPECT_EQ(plain->FieldByName(c.Column)->AsInteger(), 12);
        plain->vhCancel(QString());
    }
}

// Classes whose constructor sets their SQL open on real rows without further setup.
TEST_F(MasterAndLineTablesTest, ClassesWithTheirOwnSqlReadJoinedRowsAsConstructed)
{
    // The two accounts differ in each column that is read, and the two KKH postings use them in
    // opposite roles, so a mix-up of the debit and credit joins would show in the values.
    Exec(QStringLiteral("INSERT INTO PLANKONT (ID_PLANKONT, KONTO, NAZWA, ID_WZORPLANUKONT, ID_SPISWZOROWKONT, POPRAWNE) "
                        "VALUES (1, '201-1', 'Odbiorcy', 5, 6, 1)"));
    Exec(QStringLiteral("INSERT INTO PLANKONT (ID_PLANKONT, KONTO, NAZWA, ID_WZORPLANUKONT, ID_SPISWZOROWKONT, POPRAWNE) "
                        "VALUES (2, '731', 'Sprzedaz', 7, 8, 0)"));
    // The posting with ID 2 has the lower LP and is expected as the first row, so an order by id
    // would fail. Its ID_KONTOWN is 2, which gives KONTOWN 731 with template 7 and list 8, and its
    // ID_KONTOMA is 1, which gives 201-1 with 5 and 6.
    Exec(QStringLiteral("INSERT INTO POZYCJAKKH (ID_POZYCJAKKH, ID_KONTOWN, ID_KONTOMA, LP, KWOTA) VALUES (1, 1, 2, 2, 10)"));
    Exec(QStringLiteral("INSERT INTO POZYCJAKKH (ID_POZYCJAKKH, ID_KONTOWN, ID_KONTOMA, LP, KWOTA) VALUES (2, 2, 1, 1, 20)"));
    Exec(QStringLiteral("INSERT INTO POZPK (ID_POZPK, ID_KONTOWN, ID_KONTOMA, LP, KWOTA) VALUES (1, 1, 2, 1, 30)"));
    Exec(QStringLiteral("INSERT INTO WALUTA (ID_WALUTA, SKROT, WALUTA) VALUES (1, 'EUR', 'euro')"));

    struct TCase {
        std::function<TvhQuery*()> Create;
        std::vector<std::pair<QString, QString>> FirstRow;  // field name, value
        // Field name and display label; left empty where the labels are not checked.
        std::vector<std::pair<QString, QString>> Labels;
    };
    const TCase cases[] = {
        {[] { return new TQPOZYCJAKKHPlanKont; },
         {{"ID_POZYCJAKKH", "2"}, {"KONTOWN", "731"}, {"KONTOMA", "201-1"}, {"ID_WZORPLANUKONTWN", "7"},
          {"ID_WZORPLANUKONTMA", "5"}, {"ID_SPISWZOROWKONTWN", "8"}, {"ID_SPISWZOROWKONTMA", "6"}},
         {{"KONTOWN", "Konto WN"}, {"KONTOMA", "Konto MA"}}},
        {[] { return new TQPOZPKPlanKont; },
         {{"ID_POZPK", "1"}, {"KONTOWN", "201-1"}, {"KONTOMA", "731"}, {"NAZWAWN", "Odbiorcy"}, {"NAZWAMA", "Sprzedaz"},
          {"ID_WZORPLANUKONTWN", "5"}, {"ID_WZORPLANUKONTMA", "7"}, {"POPRAWNEWN", "1"}, {"POPRAWNEMA", "0"}},
         {{"KONTOWN", "Konto WN"}, {"KONTOMA", "Konto MA"}, {"NAZWAWN", "Nazwa WN"}, {"NAZWAMA", "Nazwa MA"}}},
        {[] { return new TQWaluta; }, {{"ID_WALUTA", "1"}, {"SKROT", "EUR"}, {"WALUTA", "euro"}}, {}},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TvhQuery> query(c.Create());
        SCOPED_TRACE(query->PrimaryTableName().toStdString());
        ASSERT_TRUE(query->vhOpen(QString()));
        // Stops before the field checks, which would otherwise compare against a query without a
        // current row.
        ASSERT_FALSE(query->vhIsEmpty());
        for (const auto& [name, value] : c.FirstRow)
            EXPECT_EQ(query->FieldByName(name)->AsString(), value) << name.toStdString();
        for (const auto& [name, label] : c.Labels)
            EXPECT_EQ(query->FieldByName(name)->DisplayLabel(), label) << name.toStdString();
        // No field of these classes may be exposed under a name that starts with P_.
        EXPECT_TRUE(FieldNames(*query).filter(QRegularExpression(QStringLiteral("^P_"))).isEmpty());
    }
}

// What the constructors bind: field classes, names, aliases, borrowed definitions and set properties.
TEST_F(MasterAndLineTablesTest, ConstructorsBindTheirFieldsAsDescribed)
{
    // The line class has two fields that share the column definition ID_POZ. They must be separate
    // objects with their own names, or one would hide the other in the dataset.
    TQPOZK lines;
    EXPECT_NE(lines.ID_POZ, lines.KGO_ID_POZ);
    EXPECT_EQ(lines.ID_POZ->FieldName(), QStringLiteral("ID_POZ"));
    EXPECT_EQ(lines.KGO_ID_POZ->FieldName(), QStringLiteral("KGO_ID_POZ"));
    EXPECT_EQ(GetFieldDefFieldName(lines.KGO_ID_POZ), QStringLiteral("ID_POZ"));
    // KODMAG is not a column of the line's own table: it is read from MAGAZYN.OZNNRWYDR. The
    // comparison ignores case because only the names matter.
    EXPECT_EQ(GetFieldSqlName(lines.KODMAG).toUpper(), QStringLiteral("MAGAZYN.OZNNRWYDR"));
    EXPECT_TRUE(FieldNames(lines).filter(QRegularExpression(QStringLiteral("^P_"))).isEmpty());

    // All fields of this class must carry the one alias WPK, so a field added without it fails
    // here by name.
    TQWZORPlanuKont templates;
    for (const auto& field : templates.Fields())
        EXPECT_EQ(GetFieldAliasTab(field.get()), QStringLiteral("WPK")) << field->FieldName().toStdString();

    // Columns whose definition comes from another table's definition.
    struct TBorrowed {
        std::function<TvhQuery*()> Create;
        const char* Field;
        const char* Definition;
    };
    // The third value is the table whose definition the field uses, not the table it is read from.
    // For example, INDEKS of TQPOZK is described by the definition of KARTOTEKA. No query is
    // opened, as the constructor alone sets the binding.
    const TBorrowed borrowed[] = {
        {[] { return new TQNAGL; }, "ID_EWIVATUZYT", "EWIVATUZYT"},
        {[] { return new TQTypRozrach; }, "ID_SLOWNIK", "AKWIZYTOR"},
        {[] { return new TQWZORKALKKONT; }, "OPIS", "FORMULY"},
        {[] { return new TQDOSTINW; }, "DATADOSTAWY", "DOSTAWA"},
        {[] { return new TQJEDNORG; }, "ID_SLOWNIK", "URZSKARB"},
        {[] { return new TQJEDKADR; }, "ID_SLOWNIK", "URZSKARB"},
        {[] { return new TQPOZK; }, "INDEKS", "KARTOTEKA"},
        {[] { return new TQPOZK; }, "NRMAG", "MAGAZYN"},
        {[] { return new TQROZDZIELKOSZT; }, "WYMUSZONY", "WARTOSCSKLADNIKA"},
        {[] { return new TQDOMYSLNEKOSZTYBR; }, "NRUNIK", "RODZAJKOSZT"},
        {[] { return new TQWYSTCECHPOZSPEC; }, "CECHAWYMAGANA", "CECHADOKK"},
        {[] { return new TQWYSTCECHNAGL; }, "WARTOSC", "WYSTCECHPOZ"},
        {[] { return new TQZAMSKLPRODUKTU; }, "ILOSC", "SKLPRODUKTU"},
        {[] { return new TQDokumentST; }, "WARTODZYSKANABIL", "SRODEKTRWALYAKTWART"},
        {[] { return new TQPOZPKPlanKont; }, "NAZWAWN", "PLANKONT"},
    };
    for (const TBorrowed& b : borrowed) {
        std::unique_ptr<TvhQuery> query(b.Create());
        EXPECT_EQ(GetFieldDefTableName(query->FieldByName(b.Field)), QString::fromLatin1(b.Definition))
            << query->PrimaryTableName().toStdString() << '.' << b.Field;
    }

    // The two account numbers of a posting line each have a chart-of-accounts definition of their own.
    TQPOZPKPlanKont postings;
    TQPlanKont accounts;
    const TdefPola* debit = GetFieldDefPola(postings.KONTOWN);
    const TdefPola* credit = GetFieldDefPola(postings.KONTOMA);
    EXPECT_NE(debit, credit);
    EXPECT_NE(debit, GetFieldDefPola(accounts.KONTO));
    EXPECT_NE(credit, GetFieldDefPola(accounts.KONTO));
    EXPECT_EQ(GetFieldDefPola(postings.NAZWAWN), GetFieldDefPola(accounts.NAZWA));
    for (TField* account : {postings.KONTOWN, postings.KONTOMA})
        EXPECT_EQ(GetFieldDefTableName(account), QStringLiteral("PLANKONT"));
    // The chart of accounts is joined twice for one posting, so the two sides need different
    // aliases to be told apart in the SQL.
    EXPECT_EQ(GetFieldAliasTab(postings.KONTOWN), QStringLiteral("K1"));
    EXPECT_EQ(GetFieldAliasTab(postings.KONTOMA), QStringLiteral("K2"));

    // The fast stock class reads some numbers as text: its own definition says so.
    TQSTANMAG_FAST fast;
    EXPECT_EQ(fast.STANDYSP->DataType(), ftString);
    EXPECT_EQ(fast.STAN->DataType(), ftBCD);
    TQSTANMAG stock;
    EXPECT_EQ(stock.STANDYSP->DataType(), ftBCD);

    // Switches that start as true: code that creates these classes without setting them gets the
    // messages on post and the WolajO_NRUnik behaviour. The apostrophe setting belongs to the
    // single field, on for NAZWISKO and off for PESEL.
    TQEAN codes;
    EXPECT_TRUE(codes.ShowInfoOnPost());
    TQPRACOWNIK staff;
    EXPECT_TRUE(staff.WolajO_NRUnik());
    staff.SetWolajO_NRUnik(false);
    EXPECT_FALSE(staff.WolajO_NRUnik());
    EXPECT_TRUE(staff.NAZWISKO->NieZmieniajApostrofu());
    EXPECT_FALSE(staff.PESEL->NieZmieniajApostrofu());

    // The key is ID_DOCUMENT in neither name nor pattern derived from the table; it must stay
    // ID_DOKUMENT, and the table name keeps its mixed case.
    TQParam_Ksiegowanie posting;
    EXPECT_EQ(posting.PrimaryTableName(), QStringLiteral("Param_Ksiegowanie"));
    EXPECT_EQ(posting.IdColumns(), QStringLiteral("ID_DOKUMENT"));
}

// The feature-value classes fill the fields their common parent declares.
TEST_F(MasterAndLineTablesTest, FeatureValueClassesShareTheirParentsFields)
{
    // One row per table, both with ID_CECHADOKK 4, so that a single condition selects the right
    // row in all three cases. Two of the classes are expected to read the same row,
    // "kolor=zielony".
    Exec(QStringLiteral("INSERT INTO WYSTCECHPOZ (ID_POZ, ID_CECHADOKK, PARAMETR, WARTOSC) VALUES (3, 4, 'kolor', 'zielony')"));
    Exec(QStringLiteral("INSERT INTO WYSTCECHNAGL (ID_CECHADOKK, ID_NAGL, PARAMETR, WARTOSC) VALUES (4, 9, 'pilne', 'tak')"));
    const std::pair<std::function<TQWYSTCECHPOZNAGL*()>, QString> cases[] = {
        {[] { return new TQWYSTCECHPOZ; }, QStringLiteral("kolor=zielony")},
        {[] { return new TQWYSTCECHPOZSPEC; }, QStringLiteral("kolor=zielony")},
        {[] { return new TQWYSTCECHNAGL; }, QStringLiteral("pilne=tak")},
    };
    for (const auto& [create, expected] : cases) {
        // The object is handled only through the parent type, so the checks fail unless the
        // constructor of the derived class has filled the parent's field pointers.
        std::unique_ptr<TQWYSTCECHPOZNAGL> features(create());
        SCOPED_TRACE(features->IdColumns().toStdString());
        SelectFields(*features, QStringLiteral("ID_CECHADOKK = 4"));
        ASSERT_TRUE(features->vhOpen(QString()));
        EXPECT_EQ(features->ID_CECHADOKK->AsInteger(), 4);
        EXPECT_EQ(features->PARAMETR->AsString() + u'=' + features->WARTOSC->AsString(), expected);
    }
}

// Adds nothing to its parent, but being a fixture of its own it gives the asset tests a separate
// suite with its own run of the suite setup.
class FixedAssetOperationsTest : public MasterAndLineTablesTest {};

// A valuation counts as depreciated only when value and depreciation are equal, and for BIL the
// regained amount is added to the depreciation. 60 + 40 meets 100, while 1 + 100 gives 101 and
// fails, so going over is not accepted either. The case with 99.9999 against 100 shows that
// nothing is rounded.
TEST_F(FixedAssetOperationsTest, DepreciationTestsCompareExactly)
{
    struct TCase {
        const char* Values;  // WARTOSCBIL, WARTOSCPOD, WARTOSCWAL, UMORZENIEBIL, UMORZENIEPOD, UMORZENIEWAL
        Currency Regained;
        bool Bil, Pod, Wal;
    };
    const TCase cases[] = {
        {"NULL, NULL, NULL, NULL, NULL, NULL", Currency(), true, true, true},
        {"0, 0, 0, 0, 0, 0", Currency(), true, true, true},
        {"100, 100, 100, 60, 99.9999, 100", Currency(40), true, false, true},
        {"100, 50, 20, 0, 50, 19", Currency(100), true, true, false},
        {"100, 50, 20, 1, 50, 20", Currency(100), false, true, true},
        {"100, 50, 20, 100, 50, 20", Currency::FromRaw(1), false, true, true},
    };
    // Incremented before use, so the cases get the ids 101, 102 and so on, and a query never sees
    // the row of an earlier case.
    int id = 100;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Values);
        Exec(QStringLiteral("INSERT INTO SRODEKTRWALYWART (ID_SRODEKTRWALYWART, WARTOSCBIL, WARTOSCPOD, WARTOSCWAL, "
                            "UMORZENIEBIL, UMORZENIEPOD, UMORZENIEWAL) VALUES (%1, %2)")
                 .arg(++id)
                 .arg(QString::fromLatin1(c.Values)));
        TQSRODEKTRWALYWART values;
        SelectFields(values, QStringLiteral("ID_SRODEKTRWALYWART = %1").arg(id));
        ASSERT_TRUE(values.vhOpen(QString()));
        EXPECT_EQ(values.JestUmorzenieBIL(c.Regained), c.Bil);
        EXPECT_EQ(values.JestUmorzeniePOD(), c.Pod);
        EXPECT_EQ(values.JestUmorzenieWAL(), c.Wal);
    }
}

// Only the totals are compared: the three values against the regained amount plus the three
// depreciations. In the second case 100 + 50 equals 110 + 40, although neither pair matches alone.
// With 10 regained the right side becomes 160 against 150 and the answer is false. In the fourth
// case 100 + 30 equals 20 + 80 + 30.
TEST_F(FixedAssetOperationsTest, DocumentIsDepreciatedWhenTheSumsOfAllValuationsMeet)
{
    struct TCase {
        const char* Values;  // WartBil, WARTODZYSKANABIL, WartPod, WartWal, UmBil, UmPod, UmWal
        bool Expected;
    };
    const TCase cases[] = {
        {"NULL, NULL, NULL, NULL, NULL, NULL, NULL", true},
        {"100, 0, 50, 0, 110, 40, 0", true},
        {"100, 10, 50, 0, 110, 40, 0", false},
        {"100, 20, 0, 30, 80, 0, 30", true},
        {"100, 0, 50, 0, 100, 49.9999, 0", false},
    };
    // Starts apart from the ids of the previous test and is again raised before it is used.
    int id = 200;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Values);
        Exec(QStringLiteral("INSERT INTO DOKUMENTST (ID_DOKUMENTST, WARTBIL, WARTODZYSKANABIL, WARTPOD, WARTWAL, UMBIL, "
                            "UMPOD, UMWAL) VALUES (%1, %2)")
                 .arg(++id)
                 .arg(QString::fromLatin1(c.Values)));
        TQDokumentST documents;
        SelectFields(documents, QStringLiteral("ID_DOKUMENTST = %1").arg(id));
        ASSERT_TRUE(documents.vhOpen(QString()));
        EXPECT_EQ(documents.JestUmorzenie(), c.Expected);
    }
}

// The two rows differ in all the columns filled here, and each has a NULL where the other has a
// value. The copy must therefore also carry NULL over existing data: KST '491' and the reason
// 'sprzedaz' have to disappear from the target.
TEST_F(FixedAssetOperationsTest, HistoryRowIsCopiedExceptItsIdAndPeriod)
{
    Exec(QStringLiteral("INSERT INTO SRODEKTRWALYHIST (ID_SRODEKTRWALYHIST, ID_SRODEKTRWALY, KST, STAWKAAMORT, DATA, "
                        "METODAAMORT) VALUES (1, 7, NULL, 12.5, TIMESTAMP '2026-03-01 00:00:00', 2)"));
    Exec(QStringLiteral("INSERT INTO SRODEKTRWALYHIST (ID_SRODEKTRWALYHIST, ID_SRODEKTRWALY, KST, STAWKAAMORT, DATA, "
                        "METODAAMORT, POWODLIKWIDACJI) VALUES (2, 8, '491', 10, NULL, 1, 'sprzedaz')"));
    TQSRODEKTRWALYHIST source;
    SelectFields(source, QStringLiteral("ID_SRODEKTRWALYHIST = 1"));
    ASSERT_TRUE(source.vhOpen(QString()));
    // The values are kept by field name, so the later comparison does not depend on the order of
    // the fields or on the source staying open.
    QHash<QString, QVariant> copied;
    for (const auto& field : source.Fields())
        copied.insert(field->FieldName(), field->Value());

    TQSRODEKTRWALYHIST target;
    SelectFields(target, QStringLiteral("ID_SRODEKTRWALYHIST = 2"));
    target.CreateEditable(Tr.get(), true, false, false);
    ASSERT_TRUE(target.vhOpen(QString()));
    ASSERT_TRUE(target.vhEdit(QString()));
    // Called with the source open on its row and the target already in edit mode; the caller does
    // the post and the commit.
    target.PrzepiszRek(source);
    ASSERT_TRUE(target.vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));

    // A new object reads the row again, so the checks see what was stored and not what the target
    // holds in memory.
    TQSRODEKTRWALYHIST back;
    SelectFields(back, QStringLiteral("ID_SRODEKTRWALYHIST = 2"));
    ASSERT_TRUE(back.vhOpen(QString()));
    ASSERT_FALSE(back.vhIsEmpty());
    for (const auto& field : back.Fields()) {
        // The key is left out of the loop because it must keep the value 2, which is checked
        // separately below.
        if (field->FieldName() == QStringLiteral("ID_SRODEKTRWALYHIST"))
            continue;
        EXPECT_EQ(field->Value(), copied.value(field->FieldName())) << field->FieldName().toStdString();
    }
    EXPECT_EQ(back.ID_SRODEKTRWALYHIST->AsInteger(), 2);
    EXPECT_TRUE(back.KST->IsNull());
    EXPECT_TRUE(back.POWODLIKWIDACJI->IsNull());
}

// The period fields a caller adds are never overwritten; a field the source lacks stops the copy there.
TEST_F(FixedAssetOperationsTest, CopySkipsThePeriodAndFailsOnAFieldTheSourceLacks)
{
    Exec(QStringLiteral("INSERT INTO SRODEKTRWALYHIST (ID_SRODEKTRWALYHIST, ID_SRODEKTRWALY) VALUES (11, 70)"));
    Exec(QStringLiteral("INSERT INTO SRODEKTRWALYHIST (ID_SRODEKTRWALYHIST, ID_SRODEKTRWALY) VALUES (12, 80)"));
    // Adds a field that the class does not declare. It has to happen before the query is opened,
    // and the query takes ownership of the field.
    auto addDate = [](TvhQuery& query, const QString& name) {
        auto field = std::make_unique<TDateTimeField>();
        field->SetFieldName(name);
        query.AddField(std::move(field));
    };
    TQSRODEKTRWALYHIST source;
    for (const char* name : {"ODKIEDY", "DOKIEDY"})
        addDate(source, QString::fromLatin1(name));
    // The class's own columns are listed from a temporary object and the period is added as
    // constants, because the added fields need columns of the same name in the result.
    source.SqlSet(FieldNames(TQSRODEKTRWALYHIST()).join(QStringLiteral(", "))
                      + QStringLiteral(", TIMESTAMP '2026-01-01 00:00:00' AS ODKIEDY, TIMESTAMP '2026-12-31 00:00:00' AS DOKIEDY"),
                  QStringLiteral("SRODEKTRWALYHIST"), QStringLiteral("ID_SRODEKTRWALYHIST = 11"));
    ASSERT_TRUE(source.vhOpen(QString()));

    TQSRODEKTRWALYHIST target;
    // NOTATKA exists only in the target and is added last, so the copy reaches it after the
    // ordinary columns.
    for (const char* name : {"ODKIEDY", "DOKIEDY", "NOTATKA"})
        addDate(target, QString::fromLatin1(name));
    // The period differs from the source on purpose: another start date, and an empty end where
    // the source has one. Overwriting either of them would be noticed.
    target.SqlSet(FieldNames(TQSRODEKTRWALYHIST()).join(QStringLiteral(", "))
                      + QStringLiteral(", TIMESTAMP '2025-01-01 00:00:00' AS ODKIEDY, CAST(NULL AS TIMESTAMP) AS DOKIEDY, "
                                       "CAST(NULL AS TIMESTAMP) AS NOTATKA"),
                  QStringLiteral("SRODEKTRWALYHIST"), QStringLiteral("ID_SRODEKTRWALYHIST = 12"));
    target.CreateEditable(Tr.get(), true, false, false);
    ASSERT_TRUE(target.vhOpen(QString()));
    // Taken before the copy, as the value to compare with afterwards.
    const QVariant from = target.FieldByName(QStringLiteral("ODKIEDY"))->Value();
    ASSERT_TRUE(target.vhEdit(QString()));
    EXPECT_EQ(FailureOf([&] { target.PrzepiszRek(source); }), QStringLiteral("Field 'NOTATKA' not found"));
    // The copy is not undone when it fails: the asset id has already changed from 80 to 70, while
    // the row's own key is still 12. A caller that catches the error has to cancel the edit, as
    // the last line does.
    EXPECT_EQ(target.ID_SRODEKTRWALY->AsInteger(), 70);
    EXPECT_EQ(target.ID_SRODEKTRWALYHIST->AsInteger(), 12);
    EXPECT_EQ(target.FieldByName(QStringLiteral("ODKIEDY"))->Value(), from);
    EXPECT_TRUE(target.FieldByName(QStringLiteral("DOKIEDY"))->IsNull());
    target.vhCancel(QString());
}

} // namespace
