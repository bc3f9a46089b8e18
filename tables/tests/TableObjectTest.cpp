/*
 * Checks the table classes against the catalogue, the table definitions and a real database.
 * Constructing a class needs the definition ids, which the suite setup assigns, and adds its typed
 * fields from the definition. SqlSet then supplies the statement, CreateEditable prepares the
 * insert and update texts, and only after that are rows opened, appended and posted. Some tests
 * take one class as an example, others walk the whole catalogue. Work done through Tr is rolled
 * back after each test, while rows written through File stay for the rest of the suite.
 */
#include "tables/CatalogueIndex.h"
#include "tables/generated/Registry.h"
#include "tables/generated/quality-bom-resources.h"
#include "tables/generated/report-server-jobs.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/DefFields.h"
#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "tables/TableObject.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using tablestest::FailureOf;
using tablestest::FieldNames;
using tablestest::SelectFields;

// The defaulted comparison covers all four members, so two field lists are equal only if names,
// origins, types, read-only marks and order agree.
struct TFieldShape {
    QString Name;
    QString Origin;
    TFieldType Type;
    bool ReadOnly;
    bool operator==(const TFieldShape&) const = default;
};

// Copies the values out of the fields, so a shape can be compared after its query has changed or
// gone.
QList<TFieldShape> ShapeOf(const TvhQuery& query)
{
    QList<TFieldShape> shape;
    for (const auto& field : query.Fields())
        shape.append({field->FieldName(), field->Origin(), field->DataType(), field->ReadOnly()});
    return shape;
}

// Gives each class a creator of the same function pointer type, so that case tables can hold them.
// The caller owns the object and has to delete it.
template <class T>
TvhQuery* Make()
{
    return new T;
}

// Unlike the writing fixture, this base does not switch errors from shown to raised. A test that
// expects a database error sets that mode itself.
class TableObjectTest : public tablestest::TCompanyDatabaseTest {};

TEST_F(TableObjectTest, ConstructingWithoutDefinitionIdsFails)
{
    // The ids are global and assigned once for the suite. They must be assigned again below, or
    // later tests could not construct their classes.
    tables::ClearTableDefinitionIds();
    EXPECT_EQ(FailureOf([] { TQSERWERRB query; }), QStringLiteral("Nie ma definicji pliku o takim numerze."));
    tables::AssignTableDefinitionIds();
    EXPECT_NO_THROW(TQSERWERRB query);
}

TEST_F(TableObjectTest, AColumnItsDefinitionLacksFailsNamingColumnAndTable)
{
    TvhQuery query;
    const tables::TFieldSpec specs[] = {{"NAZWA", nullptr, nullptr, nullptr, nullptr, false},
                                        {"PRZELACZNIK1", nullptr, nullptr, nullptr, nullptr, false}};
    // Starts as null pointers, so a slot that was never filled can be recognised after the
    // failure.
    TField* fields[std::size(specs)] = {};
    EXPECT_EQ(FailureOf([&] { tables::AddFields(query, tables::DefId_T_RAPORTRB, specs, fields); }),
              QStringLiteral("Definicja tabeli RAPORTRB nie ma pola PRZELACZNIK1."));
    // Fields are added one by one: NAZWA is already in the query when PRZELACZNIK1 fails, and it
    // is not taken back.
    EXPECT_EQ(query.FieldCount(), 1);
    EXPECT_EQ(fields[1], nullptr);
}

TEST_F(TableObjectTest, ConstructorRecordsTableKeyAndTypedFieldsInOrder)
{
    TQSERWERRB jobs;
    EXPECT_EQ(jobs.PrimaryTableName(), QStringLiteral("SERWERRB"));
    EXPECT_EQ(jobs.IdColumns(), QStringLiteral("ID_SERWERRB"));
    EXPECT_TRUE(jobs.ColumnShowEdWindowOpen().isEmpty());
    // The constructor sets up fields only; the statement stays empty until one is set.
    EXPECT_TRUE(jobs.SQL().join(QString()).isEmpty());
    QStringList names;
    for (const auto& field : jobs.Fields())
        names << field->FieldName();
    EXPECT_EQ(names, QStringList({"ID_SERWERRB", "ID_RAPORTRB", "ID_PROCDEF", "NAZWA", "WARUNKIWE",
                                  "WARUNKIWEPROCDEF", "POLAEDYTOWALNE", "DATAWYKONANIA", "DATANASTWYK", "UWAGI",
                                  "WYSLIJUWAGI", "AKTYWNY"}));
    // Compares pointers: the typed member and the lookup by name must lead to the same field
    // object.
    EXPECT_EQ(jobs.ID_SERWERRB, jobs.FindField("ID_SERWERRB"));
    EXPECT_EQ(jobs.AKTYWNY->DataType(), ftSmallint);
    EXPECT_EQ(jobs.UWAGI->DataType(), ftMemo);
    EXPECT_EQ(jobs.DATANASTWYK->DataType(), ftDateTime);
    EXPECT_EQ(jobs.NAZWA->Origin(), QStringLiteral("SERWERRB.NAZWA"));

    TQRAPORTRB reports;
    EXPECT_EQ(reports.FieldCount(), 8);
    // A lookup of an unknown name gives null and does not raise, unlike adding a field that the
    // definition lacks.
    EXPECT_EQ(reports.FindField("PRZELACZNIK1"), nullptr);
}

struct TReportClassCase {
    TvhQuery* (*Create)();
    const char* Table;
    const char* Columns;  // "COLUMN code" in constructor order; a trailing ! marks the read-only column
};

// The type code of a field, as the column lists write it.
QString CodeOf(const TField& field)
{
    // No column list contains the question mark, so a field of another type makes the comparison
    // fail.
    switch (field.DataType()) {
    case ftInteger: return QStringLiteral("I");
    case ftSmallint: return QStringLiteral("SI");
    case ftString: return QStringLiteral("S");
    case ftDateTime: return QStringLiteral("DT");
    case ftMemo: return QStringLiteral("M");
    default: return QStringLiteral("?");
    }
}

TEST_F(TableObjectTest, ReportServerTablesHaveExactlyTheirColumnsInOrder)
{
    const TReportClassCase cases[] = {
        {Make<TQSERWERRB>, "SERWERRB",
         "ID_SERWERRB I, ID_RAPORTRB I, ID_PROCDEF I, NAZWA S, WARUNKIWE M, WARUNKIWEPROCDEF M, POLAEDYTOWALNE M, "
         "DATAWYKONANIA DT, DATANASTWYK DT, UWAGI M, WYSLIJUWAGI SI, AKTYWNY SI"},
        {Make<TQSERWERRBUZYT>, "SERWERRBUZYT",
         "ID_SERWERRBUZYT I, ID_SERWERRB I, ID_UZYTKOWNIK I, ID_OSOBAKONTRAH I, WARUNKOWY SI, EMAIL S!"},
        {Make<TQSERWERRBCZAS>, "SERWERRBCZAS", "ID_SERWERRBCZAS I, ID_SERWERRB I, DTYGODNIA I, DMIESIACA I, CZAS DT"},
        {Make<TQRAPORTFOLDERRB>, "RAPORTFOLDERRB", "ID_RAPORTFOLDERRB I, ID_PARENT I, NAZWA S, WINDOWID I"},
        {Make<TQRAPORTRB>, "RAPORTRB",
         "ID_RAPORTRB I, ID_RAPORTFOLDERRB I, NAZWA S, TEMPLATE M, FILTR M, ZNACZNIK SI, CZY_ARCHIWIZOWAC SI, "
         "UTF8CONNECTION SI"},
    };
    for (const TReportClassCase& c : cases) {
        SCOPED_TRACE(c.Table);
        std::unique_ptr<TvhQuery> query(c.Create());
        EXPECT_EQ(query->PrimaryTableName(), QString::fromLatin1(c.Table));
        // Holds for these five tables, whose key is named after the table; other classes have
        // several key columns or a shortened name.
        EXPECT_EQ(query->IdColumns(), QStringLiteral("ID_") + QString::fromLatin1(c.Table));
        EXPECT_TRUE(query->ColumnShowEdWindowOpen().isEmpty());
        EXPECT_TRUE(query->MemoFieldsStr().isEmpty());
        QStringList columns;
        // The read-only EMAIL becomes "EMAIL S!". Joining all columns into one text makes a
        // missing, extra, moved or retyped column show up in a single comparison.
        for (const auto& field : query->Fields())
            columns << field->FieldName() + u' ' + CodeOf(*field) + (field->ReadOnly() ? QStringLiteral("!") : QString());
        EXPECT_EQ(columns.join(QStringLiteral(", ")), QString::fromLatin1(c.Columns));
    }
}

TEST_F(TableObjectTest, KeysOfSeveralColumnsAliasesAndShownColumnsAreKept)
{
    TQDostepnaCena prices;
    // Key columns are joined by a semicolon in key order, which need not be field order: the first
    // field below is the second key column.
    EXPECT_EQ(prices.IdColumns(), QStringLiteral("ID_MAGAZYN;ID_DEFCENY"));
    EXPECT_EQ(prices.Fields()[0]->FieldName(), QStringLiteral("ID_DEFCENY"));
    TQWZORPlanuKont accounts;
    EXPECT_EQ(accounts.ColumnShowEdWindowOpen(), QStringLiteral("NR"));
    // The origin carries the alias WPK and not a table name, and the lookup by SQL name has to use
    // the same spelling.
    EXPECT_EQ(accounts.NR->Origin(), QStringLiteral("WPK.NR"));
    EXPECT_EQ(accounts.FindFieldFromSqlName(QStringLiteral("WPK.NR")), accounts.NR);
    EXPECT_EQ(accounts.ileSpacji->FieldName(), QStringLiteral("ILESPACJI"));
}

TEST_F(TableObjectTest, TheFourConstructionFormsGiveTheSameFields)
{
    TQSERWERRBUZYT plain;
    const auto expected = ShapeOf(plain);
    // Pins the size first, because the comparisons below would also pass if every shape were
    // empty.
    ASSERT_EQ(expected.size(), 6);

    std::unique_ptr<TQSERWERRBUZYT> editable(
        TvhQuery::NewEditable<TQSERWERRBUZYT>(nullptr, Tr.get(), true, true, false));
    EXPECT_EQ(ShapeOf(*editable), expected);

    TQSERWERRBUZYT cached;
    // Turns an already constructed object into a cached one, which must leave its fields as they
    // were.
    cached.CreateCache(QStringLiteral("STALE_SLOWNIKI"));
    EXPECT_EQ(ShapeOf(cached), expected);
    EXPECT_TRUE(cached.CacheAble());

    std::unique_ptr<TQSERWERRBUZYT> ignoring(TvhQuery::CreateIgnoreCache<TQSERWERRBUZYT>(nullptr));
    EXPECT_EQ(ShapeOf(*ignoring), expected);
}

TEST_F(TableObjectTest, ReadOnlyEmailStaysOutOfGeneratedStatementsAndRefusesWrites)
{
    TQSERWERRBUZYT recipients;
    // EMAIL is selected like the other columns, so its absence from the statements below comes
    // from its read-only mark and not from the select list.
    recipients.SqlSet(QStringLiteral("ID_SERWERRBUZYT, ID_SERWERRB, ID_UZYTKOWNIK, ID_OSOBAKONTRAH, WARUNKOWY, EMAIL"),
                      QStringLiteral("SERWERRBUZYT"), QStringLiteral("1 = 0"));
    recipients.CreateEditable(Tr.get(), true, false, false);
    int readOnly = 0;
    for (const auto& field : recipients.Fields())
        readOnly += field->ReadOnly() ? 1 : 0;
    EXPECT_EQ(readOnly, 1);
    EXPECT_TRUE(recipients.EMAIL->ReadOnly());
    const QString insert = recipients.InsertSQL().join(u' ');
    const QString update = recipients.UpdateSQL().join(u' ');
    // Finding WARUNKOWY proves that a statement was generated; without it the check for a missing
    // EMAIL would also pass on an empty text.
    EXPECT_TRUE(insert.contains(QStringLiteral("WARUNKOWY")));
    EXPECT_FALSE(insert.contains(QStringLiteral("EMAIL")));
    EXPECT_TRUE(update.contains(QStringLiteral("WARUNKOWY")));
    EXPECT_FALSE(update.contains(QStringLiteral("EMAIL")));

    ASSERT_TRUE(recipients.vhOpen(QString()));
    ASSERT_TRUE(recipients.vhAppend(QString()));
    // The result is ignored on purpose: the write may raise or be dropped silently, as long as the
    // field stays null.
    FailureOf([&] { recipients.EMAIL->SetAsString(QStringLiteral("a@b.pl")); });
    EXPECT_TRUE(recipients.EMAIL->IsNull());
    recipients.vhCancel(QString());
}

// The message a refused post or delete of the query's first row carries.
QString RefusalOf(TvhQuery& query, const std::function<bool()>& action)
{
    // Three outcomes stay distinct: an empty text means the action succeeded, the fixed English
    // text means it returned false, and otherwise the message of the database error comes back. A
    // pending edit is cancelled first. Other exceptions pass through to the test.
    try {
        if (!action())
            return QStringLiteral("refused without an error");
    } catch (const EVhDbError& e) {
        query.vhCancelIfNeed(QString());
        return e.PolMessage();
    }
    return QString();
}

struct TConstraintCase {
    const char* Setup;  // rows that exist before the refused step
    TvhQuery* (*Create)();
    int32_t Id;          // the row deleted, or the key of the row inserted
    const char* Insert;  // "COLUMN=value;..." of the inserted row; null: the row is deleted
    const char* Message;
};

TEST_F(TableObjectTest, NamedConstraintsRefuseWithTheirMessages)
{
    // Keep the order: the last case refers to job 9031, which the case before it inserts. Those
    // two cases reach the same message by different routes, one repeating operator 5 with contact
    // 0, the other repeating contact 7 with no operator given.
    const TConstraintCase cases[] = {
        {"INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA) VALUES (9001, 'Zestawienie sprzedaży');", Make<TQRAPORTRB>, 9002,
         "NAZWA=Zestawienie sprzedaży", "Formularz o takiej nazwie już istnieje."},
        {"INSERT INTO RAPORTFOLDERRB (ID_RAPORTFOLDERRB, NAZWA) VALUES (9011, 'Sprzedaż');\n"
         "INSERT INTO RAPORTRB (ID_RAPORTRB, ID_RAPORTFOLDERRB, NAZWA) VALUES (9012, 9011, 'W folderze');",
         Make<TQRAPORTFOLDERRB>, 9011, nullptr, "Nie można usunąć folderu, ponieważ folder posiada formularze."},
        {"INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA) VALUES (9021, 'Domyślny');\n"
         "INSERT INTO KONTRAH (ID_KONTRAH, ID_RAPORTRB) VALUES (9022, 9021);",
         Make<TQRAPORTRB>, 9021, nullptr,
         "Nie można usunąć raportu, ponieważ został użyty jako domyślny raport dla kontrahenta"},
        {"INSERT INTO SERWERRB (ID_SERWERRB, NAZWA) VALUES (9031, 'Zadanie');\n"
         "INSERT INTO SERWERRBUZYT (ID_SERWERRBUZYT, ID_SERWERRB, ID_UZYTKOWNIK, ID_OSOBAKONTRAH) "
         "VALUES (9032, 9031, 5, 0);",
         Make<TQSERWERRBUZYT>, 9033, "ID_SERWERRB=9031;ID_UZYTKOWNIK=5;ID_OSOBAKONTRAH=0",
         "Ten operator/osoba kontaktowa znajduje się już na liście."},
        {"INSERT INTO SERWERRBUZYT (ID_SERWERRBUZYT, ID_SERWERRB, ID_OSOBAKONTRAH) VALUES (9034, 9031, 7);",
         Make<TQSERWERRBUZYT>, 9035, "ID_SERWERRB=9031;ID_OSOBAKONTRAH=7",
         "Ten operator/osoba kontaktowa znajduje się już na liście."},
    };
    // Makes database errors arrive as exceptions, which RefusalOf needs to read their message.
    TDbErrorHandlingTypeScope mode(htBezOkna);
    for (const TConstraintCase& c : cases) {
        SCOPED_TRACE(c.Setup);
        // Written through File and not through Tr, so the rollback at the end of the loop does not
        // remove these rows.
        File->Execute(QString::fromUtf8(c.Setup));
        std::unique_ptr<TvhQuery> query(c.Create());
        const QString key = query->IdColumns();
        // For example "ID_RAPORTRB = 9002". An insert case thus opens empty because its id is
        // still free, and a delete case opens exactly the row to be deleted.
        query->SqlSet(QStringLiteral("*"), query->PrimaryTableName(), key + QStringLiteral(" = %1").arg(c.Id));
        query->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(query->vhOpen(QString()));
        QString failure;
        if (!c.Insert) {
            // Without a row there would be nothing for the constraint to refuse.
            ASSERT_FALSE(query->vhIsEmpty());
            failure = RefusalOf(*query, [&] { return query->vhDelete(QString()); });
        } else {
            ASSERT_TRUE(query->vhAppend(QString()));
            query->FieldByName(key)->SetAsInteger(c.Id);
            for (const QString& value : QString::fromUtf8(c.Insert).split(u';')) {
                // Splits at the first equals sign, so "ID_UZYTKOWNIK=5" gives the column and the
                // text 5, which is also how integer columns are filled. A value may contain
                // further equals signs but no semicolon.
                const qsizetype eq = value.indexOf(u'=');
                query->FieldByName(value.left(eq))->SetAsString(value.mid(eq + 1));
            }
            failure = RefusalOf(*query, [&] { return query->vhPost(QString()); });
        }
        EXPECT_EQ(failure, QString::fromUtf8(c.Message));
        // The refused step leaves the transaction open; ending it lets the next case start afresh.
        if (Tr->Active())
            Tr->vhRollback(QString());
    }
}

TEST_F(TableObjectTest, ClassesOfOneDefinitionShareItsIdAndEveryIdSelectsOneDefinition)
{
    QHash<QString, int32_t> idOf;
    QSet<int32_t> ids;
    for (const auto& info : tables::CatalogueClasses()) {
        // The id is read through a pointer because it is assigned at run time; a negative value
        // fails here before it is used for a lookup.
        ASSERT_GE(*info.DefId, 0) << info.ClassName;
        EXPECT_NO_THROW(GetDefTabeli(*info.DefId)) << info.ClassName;
        idOf.insert(QString::fromLatin1(info.ClassName), *info.DefId);
        ids.insert(*info.DefId);
    }
    // Not an equality: classes that share a definition collapse into one id, and a definition
    // without a class is tolerated.
    EXPECT_LE(ids.size(), tables::DefinitionCount());
    const QStringList sharing[] = {
        {"TQKARTOTEKA", "TQKARTOTEKA_BL"},
        {"TQSTANMAG", "TQSUMSTANMAG", "TQSTANMAG_BL"},
        {"TQPOZ", "TQPOZK"},
        {"TQJm", "TQWojewodztwo"},
        {"TQWYSTCECHNAGL_VIEW", "TQWYSTCECHDYSP_VIEW"},
        {"TQWystCechyKontrah", "TQWystCechyMagazyn", "TQWystCechyMiejsceSprzedazy", "TQWystCechyMiejsceZakupu",
         "TQWystCechyOperatora"},
    };
    // Collects one id per group, so that two groups sharing a definition by mistake are noticed.
    QSet<int32_t> shared;
    for (const QStringList& group : sharing) {
        for (const QString& name : group) {
            ASSERT_TRUE(idOf.contains(name)) << name.toStdString();
            EXPECT_EQ(idOf.value(name), idOf.value(group.first())) << name.toStdString();
        }
        EXPECT_FALSE(shared.contains(idOf.value(group.first()))) << group.first().toStdString();
        shared.insert(idOf.value(group.first()));
    }
    // Similar names do not imply a shared definition: these pairs must have different ids.
    EXPECT_NE(idOf.value("TQSTANMAG_FAST"), idOf.value("TQSTANMAG"));
    EXPECT_NE(idOf.value("TQBankKontrah2"), idOf.value("TQBankKontrah"));
}

TEST_F(TableObjectTest, ANullNotesIdIsPostedAsZero)
{
    TQMELDUNEKSTARTSTOP stops;
    EXPECT_EQ(stops.MemoFieldsStr(), QStringLiteral("ID_MEMO"));
    // The same condition serves twice: it finds nothing before the append and exactly the new row
    // after the post.
    stops.SqlSet(QStringLiteral("*"), QStringLiteral("MELDUNEKSTARTSTOP"), QStringLiteral("ID_MELDUNEKSTARTSTOP = 9101"));
    stops.CreateEditable(Tr.get(), true, false, false);
    ASSERT_TRUE(stops.vhOpen(QString()));
    ASSERT_TRUE(stops.vhAppend(QString()));
    stops.ID_MELDUNEKSTARTSTOP->SetAsInteger(9101);
    stops.AKCJA->SetAsInteger(1);
    ASSERT_TRUE(stops.vhPost(QString()));
    // Closing and opening again reads the stored row, so the checks below see what was posted and
    // not what the edit buffer held.
    stops.vhClose(QString());
    ASSERT_TRUE(stops.vhOpen(QString()));
    ASSERT_FALSE(stops.vhIsEmpty());
    // ID_MEMO was never set, yet it is stored as 0 because the class lists it among its memo
    // fields. ID_MELDUNEK was not set either and stays null, so the replacement does not touch
    // other columns.
    EXPECT_FALSE(stops.ID_MEMO->IsNull());
    EXPECT_EQ(stops.ID_MEMO->AsInteger(), 0);
    EXPECT_TRUE(stops.ID_MELDUNEK->IsNull());
}

TEST_F(TableObjectTest, ClassesWithoutTableOrKeyFieldOpenButRefuseEditing)
{
    int refused = 0;
    for (const auto& info : tables::CatalogueClasses()) {
        if (info.Editable)
            continue;
        ++refused;
        std::unique_ptr<TvhQuery> query(info.Create(nullptr));
        const QString failure = FailureOf([&] { query->CreateEditable(Tr.get(), true, true, true); });
        EXPECT_TRUE(failure.contains(QString::fromLatin1(info.ClassName))) << info.ClassName;
        // The refusal must come before any statement is generated, so that no half-prepared query
        // remains.
        EXPECT_TRUE(query->InsertSQL().isEmpty()) << info.ClassName;
    }
    // A lower bound, so that the loop cannot pass by finding hardly any such class.
    EXPECT_GT(refused, 50);
    const auto orders = std::find_if(tables::CatalogueClasses().begin(), tables::CatalogueClasses().end(),
                                     [](const auto& info) { return QByteArray(info.ClassName) == "TQZAMOWIENIE"; });
    std::unique_ptr<TvhQuery> query(orders->Create(nullptr));
    // The loop above looks only for the class name in the message; this pins the whole text for
    // one class whose key column has no field.
    EXPECT_EQ(FailureOf([&] { query->CreateEditable(Tr.get(), true, false, false); }),
              QStringLiteral("Obiektu TQZAMOWIENIE nie można edytować: klucz ID_ZAMOWIENIE nie ma pola."));
}

TEST_F(TableObjectTest, ShortenedIdentifiersAreUsedByTheirClasses)
{
    // Built by the usual pattern, the three names would have 32, 33 and 32 characters, more than
    // the 31 that older Firebird servers allow for an identifier. The shortened ones have 29, 29
    // and 26.
    for (const auto& info : tables::CatalogueClasses()) {
        const QString name = QString::fromLatin1(info.ClassName);
        if (name == u"TQZLSER_PRZEDMIOT_PUNKT_POZSCH") {
            std::unique_ptr<TvhQuery> query(info.Create(nullptr));
            query->CreateEditable(Tr.get(), true, false, false);
            EXPECT_EQ(query->AutoUpdateOptions().GeneratorName, QStringLiteral("GEN_ZLSER_PRZEDM_PUNKT_POZSCH"));
        }
        if (name == u"TQWYSTCECHYMIEJSCESPRZEDAZY_VIEW") {
            EXPECT_STREQ(info.Key, "ID_WYSTCECHYMSCSPRZEDAZY_VIEW");
        }
        if (name == u"TQWYSTCECHYSPECYFIKACJAPOZ_VIEW") {
            EXPECT_STREQ(info.Key, "ID_WYSTCECHYSPECYFPOZ_VIEW");
        }
    }
}

TEST_F(TableObjectTest, FlagPropertiesReadAndWriteTheirBitOnly)
{
    for (const auto& flag : tables::CatalogueFlags()) {
        SCOPED_TRACE(std::string(flag.ClassName) + "." + flag.Property);
        const tables::TCatalogueClass* info = nullptr;
        for (const auto& candidate : tables::CatalogueClasses())
            if (QByteArray(candidate.ClassName) == flag.ClassName)
                info = &candidate;
        ASSERT_NE(info, nullptr);
        std::unique_ptr<TvhQuery> query(info->Create(nullptr));
        TField* column = query->FindField(QString::fromLatin1(flag.Member));
        ASSERT_NE(column, nullptr);
        // Opens without rows; each flag is tried on an appended row that is cancelled at the end,
        // so nothing is written.
        query->SqlSet(QStringLiteral("*"), QString::fromLatin1(info->Table), QStringLiteral("1 = 0"));
        query->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(query->vhOpen(QString()));
        ASSERT_TRUE(query->vhAppend(QString()));
        EXPECT_TRUE(column->IsNull());
        // A null column must read as a flag that is off.
        EXPECT_FALSE(flag.Get(*query));
        // Sets every bit except the flag's own, so a getter that looks at other bits is caught.
        // With a mask of 4 the column holds -5.
        column->SetAsInteger(~flag.Mask);
        EXPECT_FALSE(flag.Get(*query));
        column->SetAsInteger(flag.Mask);
        EXPECT_TRUE(flag.Get(*query));
        // Flags without a setter are only read.
        if (flag.Set) {
            column->SetAsInteger(~flag.Mask);
            flag.Set(*query, true);
            // Switching on also clears the partner bit, and switching off sets it again. With mask
            // 1 and partner 2 the column goes from -2 to -3 and back to -2. With a partner mask of
            // 0 it goes to -1, where all bits are set.
            EXPECT_EQ(column->AsInteger(), ~flag.PartnerMask);
            EXPECT_TRUE(flag.Get(*query));
            flag.Set(*query, false);
            EXPECT_EQ(column->AsInteger(), ~flag.Mask);
            EXPECT_FALSE(flag.Get(*query));
            column->Clear();
            flag.Set(*query, true);
            // A null column counts as 0 when written, so only the flag's own bit is set
            // afterwards.
            EXPECT_EQ(column->AsInteger(), flag.Mask);
        }
        query->vhCancel(QString());
    }
}

TEST_F(TableObjectTest, ListsOfIdsCollectTheKeysOfMatchingRowsInRowOrder)
{
    // Rows 31 and 33 are active, and only 33 has TYPNARZUTU 1, so each filter below has a
    // different answer.
    File->Execute(QStringLiteral("INSERT INTO DEFCENY (ID_DEFCENY, NAZWACENY, AKTYWNY, TYPNARZUTU) VALUES (31, 'A', 1, 2);\n"
                                 "INSERT INTO DEFCENY (ID_DEFCENY, NAZWACENY, AKTYWNY, TYPNARZUTU) VALUES (32, 'B', 0, 2);\n"
                                 "INSERT INTO DEFCENY (ID_DEFCENY, NAZWACENY, AKTYWNY, TYPNARZUTU) VALUES (33, 'C', 1, 1);\n"));
    TQDefCeny prices;
    // The range keeps out price definitions that other tests of the suite may have left in the
    // shared database.
    prices.SqlSet(QStringLiteral("*"), QStringLiteral("DEFCENY"), QStringLiteral("ID_DEFCENY BETWEEN 31 AND 33"),
                  QString(), QString(), QStringLiteral("ID_DEFCENY"));
    // The lists open a cached query themselves.
    prices.CreateCache(QStringLiteral("STALE_SLOWNIKI"));
    const auto active = prices.GetFiltrBoolean(prices.AKTYWNY, true);
    ASSERT_EQ(active->Count(), 2);
    EXPECT_EQ(active->GetValue(0), 31);
    EXPECT_EQ(active->GetValue(1), 33);
    EXPECT_EQ(prices.GetFiltrBoolean(prices.AKTYWNY, false)->Count(), 1);
    const auto kind = prices.GetFiltrInteger(prices.TYPNARZUTU, 1);
    ASSERT_EQ(kind->Count(), 1);
    EXPECT_EQ(kind->GetValue(0), 33);
    // Collecting a list runs through the rows and leaves the query at its end, so a caller has to
    // move back before reading a row.
    EXPECT_TRUE(prices.Eof());
}

} // namespace
