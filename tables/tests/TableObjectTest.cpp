#include "tables/CatalogueIndex.h"
#include "tables/generated/Registry.h"
#include "tables/generated/report-server-jobs.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "tables/TableObject.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QString FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

struct TFieldShape {
    QString Name;
    QString Origin;
    TFieldType Type;
    bool ReadOnly;
    bool operator==(const TFieldShape&) const = default;
};

QList<TFieldShape> ShapeOf(const TvhQuery& query)
{
    QList<TFieldShape> shape;
    for (const auto& field : query.Fields())
        shape.append({field->FieldName(), field->Origin(), field->DataType(), field->ReadOnly()});
    return shape;
}

class TableObjectTest : public tablestest::TCompanyDatabaseTest {};

TEST_F(TableObjectTest, ConstructingWithoutDefinitionIdsFails)
{
    tables::ClearTableDefinitionIds();
    EXPECT_EQ(FailureOf([] { TQSERWERRB query; }), QStringLiteral("Nie ma definicji pliku o takim numerze."));
    tables::AssignTableDefinitionIds();
    EXPECT_NO_THROW(TQSERWERRB query);
}

TEST_F(TableObjectTest, ConstructorRecordsTableKeyAndTypedFieldsInOrder)
{
    TQSERWERRB jobs;
    EXPECT_EQ(jobs.PrimaryTableName(), QStringLiteral("SERWERRB"));
    EXPECT_EQ(jobs.IdColumns(), QStringLiteral("ID_SERWERRB"));
    EXPECT_TRUE(jobs.ColumnShowEdWindowOpen().isEmpty());
    EXPECT_TRUE(jobs.SQL().join(QString()).isEmpty());
    QStringList names;
    for (const auto& field : jobs.Fields())
        names << field->FieldName();
    EXPECT_EQ(names, QStringList({"ID_SERWERRB", "ID_RAPORTRB", "ID_PROCDEF", "NAZWA", "WARUNKIWE",
                                  "WARUNKIWEPROCDEF", "POLAEDYTOWALNE", "DATAWYKONANIA", "DATANASTWYK", "UWAGI",
                                  "WYSLIJUWAGI", "AKTYWNY"}));
    EXPECT_EQ(jobs.ID_SERWERRB, jobs.FindField("ID_SERWERRB"));
    EXPECT_EQ(jobs.AKTYWNY->DataType(), ftSmallint);
    EXPECT_EQ(jobs.UWAGI->DataType(), ftMemo);
    EXPECT_EQ(jobs.DATANASTWYK->DataType(), ftDateTime);
    EXPECT_EQ(jobs.NAZWA->Origin(), QStringLiteral("SERWERRB.NAZWA"));

    TQRAPORTRB reports;
    EXPECT_EQ(reports.FieldCount(), 8);
    EXPECT_EQ(reports.FindField("PRZELACZNIK1"), nullptr);
}

TEST_F(TableObjectTest, KeysOfSeveralColumnsAliasesAndShownColumnsAreKept)
{
    TQDostepnaCena prices;
    EXPECT_EQ(prices.IdColumns(), QStringLiteral("ID_MAGAZYN;ID_DEFCENY"));
    EXPECT_EQ(prices.Fields()[0]->FieldName(), QStringLiteral("ID_DEFCENY"));
    TQWZORPlanuKont accounts;
    EXPECT_EQ(accounts.ColumnShowEdWindowOpen(), QStringLiteral("NR"));
    EXPECT_EQ(accounts.NR->Origin(), QStringLiteral("WPK.NR"));
    EXPECT_EQ(accounts.FindFieldFromSqlName(QStringLiteral("WPK.NR")), accounts.NR);
    EXPECT_EQ(accounts.ileSpacji->FieldName(), QStringLiteral("ILESPACJI"));
}

TEST_F(TableObjectTest, TheFourConstructionFormsGiveTheSameFields)
{
    TQSERWERRBUZYT plain;
    const auto expected = ShapeOf(plain);
    ASSERT_EQ(expected.size(), 6);

    std::unique_ptr<TQSERWERRBUZYT> editable(
        TvhQuery::NewEditable<TQSERWERRBUZYT>(nullptr, Tr.get(), true, true, false));
    EXPECT_EQ(ShapeOf(*editable), expected);

    TQSERWERRBUZYT cached;
    cached.CreateCache(QStringLiteral("STALE_SLOWNIKI"));
    EXPECT_EQ(ShapeOf(cached), expected);
    EXPECT_TRUE(cached.CacheAble());

    TQSERWERRBUZYT ignoring;
    ignoring.CreateCache(QStringLiteral("STALE_SLOWNIKI"));
    ignoring.IgnoreCache();
    EXPECT_EQ(ShapeOf(ignoring), expected);
}

TEST_F(TableObjectTest, ReadOnlyEmailStaysOutOfGeneratedStatementsAndRefusesWrites)
{
    TQSERWERRBUZYT recipients;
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
    EXPECT_TRUE(insert.contains(QStringLiteral("WARUNKOWY")));
    EXPECT_FALSE(insert.contains(QStringLiteral("EMAIL")));
    EXPECT_TRUE(update.contains(QStringLiteral("WARUNKOWY")));
    EXPECT_FALSE(update.contains(QStringLiteral("EMAIL")));

    ASSERT_TRUE(recipients.vhOpen(QString()));
    ASSERT_TRUE(recipients.vhAppend(QString()));
    FailureOf([&] { recipients.EMAIL->SetAsString(QStringLiteral("a@b.pl")); });
    EXPECT_TRUE(recipients.EMAIL->IsNull());
    recipients.vhCancel(QString());
}

TEST_F(TableObjectTest, DuplicateReportNameIsRefusedWithItsMessage)
{
    TDbErrorHandlingTypeScope mode(htBezOkna);
    TQRAPORTRB reports;
    reports.SqlSet(QStringLiteral("ID_RAPORTRB, ID_RAPORTFOLDERRB, NAZWA, TEMPLATE, FILTR, ZNACZNIK, "
                                  "CZY_ARCHIWIZOWAC, UTF8CONNECTION"),
                   QStringLiteral("RAPORTRB"), QStringLiteral("1 = 0"));
    reports.CreateEditable(Tr.get(), true, false, false);
    ASSERT_TRUE(reports.vhOpen(QString()));
    for (int id : {9001, 9002}) {
        ASSERT_TRUE(reports.vhAppend(QString()));
        reports.ID_RAPORTRB->SetAsInteger(id);
        reports.NAZWA->SetAsString(QStringLiteral("Zestawienie sprzedaży"));
        if (id == 9001) {
            ASSERT_TRUE(reports.vhPost(QString()));
            continue;
        }
        try {
            reports.vhPost(QString());
            ADD_FAILURE() << "a second report of the same name was posted";
        } catch (const EVhDbError& e) {
            EXPECT_EQ(e.PolMessage(), QStringLiteral("Formularz o takiej nazwie już istnieje."));
        }
    }
    reports.vhCancelIfNeed(QString());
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
        EXPECT_TRUE(query->InsertSQL().isEmpty()) << info.ClassName;
    }
    EXPECT_GT(refused, 50);
    const auto orders = std::find_if(tables::CatalogueClasses().begin(), tables::CatalogueClasses().end(),
                                     [](const auto& info) { return QByteArray(info.ClassName) == "TQZAMOWIENIE"; });
    std::unique_ptr<TvhQuery> query(orders->Create(nullptr));
    EXPECT_EQ(FailureOf([&] { query->CreateEditable(Tr.get(), true, false, false); }),
              QStringLiteral("Obiektu TQZAMOWIENIE nie można edytować: klucz ID_ZAMOWIENIE nie ma pola."));
}

TEST_F(TableObjectTest, ShortenedIdentifiersAreUsedByTheirClasses)
{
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
        query->SqlSet(QStringLiteral("*"), QString::fromLatin1(info->Table), QStringLiteral("1 = 0"));
        query->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(query->vhOpen(QString()));
        ASSERT_TRUE(query->vhAppend(QString()));
        EXPECT_TRUE(column->IsNull());
        EXPECT_FALSE(flag.Get(*query));
        column->SetAsInteger(~flag.Mask);
        EXPECT_FALSE(flag.Get(*query));
        column->SetAsInteger(flag.Mask);
        EXPECT_TRUE(flag.Get(*query));
        if (flag.Set) {
            column->SetAsInteger(~flag.Mask);
            flag.Set(*query, true);
            EXPECT_EQ(column->AsInteger(), -1);
            EXPECT_TRUE(flag.Get(*query));
            flag.Set(*query, false);
            EXPECT_EQ(column->AsInteger(), ~flag.Mask);
            EXPECT_FALSE(flag.Get(*query));
        }
        query->vhCancel(QString());
    }
}

TEST_F(TableObjectTest, ListsOfIdsCollectTheKeysOfMatchingRowsInRowOrder)
{
    File->Execute(QStringLiteral("INSERT INTO DEFCENY (ID_DEFCENY, NAZWACENY, AKTYWNY, TYPNARZUTU) VALUES (31, 'A', 1, 2);\n"
                                 "INSERT INTO DEFCENY (ID_DEFCENY, NAZWACENY, AKTYWNY, TYPNARZUTU) VALUES (32, 'B', 0, 2);\n"
                                 "INSERT INTO DEFCENY (ID_DEFCENY, NAZWACENY, AKTYWNY, TYPNARZUTU) VALUES (33, 'C', 1, 1);\n"));
    TQDefCeny prices;
    prices.SqlSet(QStringLiteral("*"), QStringLiteral("DEFCENY"), QStringLiteral("ID_DEFCENY BETWEEN 31 AND 33"),
                  QString(), QString(), QStringLiteral("ID_DEFCENY"));
    const auto active = tables::GetFiltrBoolean(prices, prices.AKTYWNY, true);
    ASSERT_EQ(active->Count(), 2);
    EXPECT_EQ(active->GetValue(0), 31);
    EXPECT_EQ(active->GetValue(1), 33);
    EXPECT_EQ(tables::GetFiltrBoolean(prices, prices.AKTYWNY, false)->Count(), 1);
    const auto kind = tables::GetFiltrInteger(prices, prices.TYPNARZUTU, 1);
    ASSERT_EQ(kind->Count(), 1);
    EXPECT_EQ(kind->GetValue(0), 33);
    EXPECT_TRUE(prices.Eof());
}

} // namespace
