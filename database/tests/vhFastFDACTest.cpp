/*
 * Exercises the static interface of TvhFastFDAC in two groups. LocalSQLTest registers in-memory
 * data sets under table names, runs SQL over them and compares the rows as text;
 * PooledConnectionTest checks how connection definitions are named and how statements borrow and
 * return pooled server connections. Both rest on state that outlives a single test, the local SQL
 * engine in one and the connection manager with GlobalFirmaDatabase in the other. Each fixture
 * therefore clears its part in the destructor.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhFastFDAC.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTable.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"

#include "platform/rtl/Finally.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Builds a filled in-memory data set. Values go to the fields by position, so a row may be shorter
// than the field list, leaving the rest unset, but must not be longer.
std::unique_ptr<TMemDataSet> Table(const QList<std::pair<QString, TFieldType>>& fields, const QList<QVariantList>& rows)
{
    auto table = std::make_unique<TMemDataSet>();
    // Strings get a size of 30 characters; the other types are defined with size 0.
    for (const auto& [name, type] : fields)
        table->FieldDefs().Add(name, type, type == ftString ? 30 : 0);
    table->CreateDataSet();
    for (const QVariantList& row : rows) {
        table->Append();
        for (int i = 0; i < row.size(); ++i)
            table->Fields()[i]->SetValue(row[i]);
        table->Post();
    }
    return table;
}

// Turns each row into one string with its values joined by a bar, so a null shows as nothing
// between two bars: "3|||" is a row of four fields with a value in the first. The cursor ends
// behind the last row.
QStringList Rows(TDataSet& data)
{
    QStringList rows;
    for (data.First(); !data.Eof(); data.Next()) {
        QStringList values;
        for (int i = 0; i < data.FieldCount(); ++i)
            values << data.Fields()[i]->AsString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

class LocalSQLTest : public ::testing::Test {
protected:
    LocalSQLTest()
    {
        FClients = Table({{QStringLiteral("ID"), ftInteger}, {QStringLiteral("NAZWA"), ftString}},
                         {{1, QStringLiteral("Kowalski")}, {2, QStringLiteral("Nowak")}, {3, QStringLiteral("Żak")}});
        // Client 2 has no order and order 13 names client 9, who does not exist, so an inner join
        // has something to drop on both sides.
        FOrders = Table({{QStringLiteral("ID"), ftInteger}, {QStringLiteral("ID_KLIENT"), ftInteger},
                         {QStringLiteral("KWOTA"), ftFloat}},
                        {{10, 1, 12.5}, {11, 1, 7.5}, {12, 3, 100.0}, {13, 9, 1.0}});
    }
    // The destructor body runs before the members are destroyed, so the engine lets go of the
    // registered data sets while they still exist.
    ~LocalSQLTest() override { TvhFastFDAC::LocalSQL_Free(false); }

    std::unique_ptr<TMemDataSet> FClients;
    std::unique_ptr<TMemDataSet> FOrders;
};

TEST_F(LocalSQLTest, AJoinOfTwoDataSetsGivesTheMatchingRows)
{
    TvhFastFDAC::LocalSQL_AddDataSet(FClients.get(), QStringLiteral("KLIENT"), QStringLiteral("LocalSQL"));
    TvhFastFDAC::LocalSQL_AddDataSet(FOrders.get(), QStringLiteral("ZAMOWIENIE"), QStringLiteral("LocalSQL"));
    // One table is named plainly and the other with its schema, so both spellings have to resolve.
    auto result = TvhFastFDAC::LocalSQL_DoSQL(QStringLiteral(
        "SELECT k.NAZWA, COUNT(*) AS ILE, SUM(z.KWOTA) AS RAZEM FROM KLIENT k JOIN LocalSQL.ZAMOWIENIE z "
        "ON z.ID_KLIENT = k.ID GROUP BY k.NAZWA ORDER BY k.NAZWA"));
    // Kowalski has orders 10 and 11, giving a count of 2 and 12.5 + 7.5 = 20. Nowak is missing
    // because he has no order.
    EXPECT_EQ(Rows(*result), (QStringList{QStringLiteral("Kowalski|2|20"), QStringLiteral("Żak|1|100")}));
    EXPECT_EQ(result->FieldByName(QStringLiteral("ILE"))->DataType(), ftLargeint);

    // The statement sees the data sets as they are now.
    FOrders->Append();
    FOrders->Fields()[0]->SetValue(14);
    FOrders->Fields()[1]->SetValue(2);
    FOrders->Fields()[2]->SetValue(3.0);
    FOrders->Post();
    // With the new order for client 2 the join finds clients 1, 3 and 2. A copy taken at
    // registration would give 2, and client 9 is dropped by the join in either case.
    EXPECT_EQ(TvhFastFDAC::LocalSQL_DoSQLVar(QStringLiteral("SELECT COUNT(DISTINCT ID_KLIENT) FROM ZAMOWIENIE z "
                                                            "JOIN KLIENT k ON k.ID = z.ID_KLIENT"))
                  .toInt(),
              3);
    // A statement that finds no row gives an invalid QVariant, which callers can tell from a
    // stored value.
    EXPECT_FALSE(TvhFastFDAC::LocalSQL_DoSQLVar(QStringLiteral("SELECT NAZWA FROM KLIENT WHERE ID = 99")).isValid());
}

TEST_F(LocalSQLTest, ADataSetForOneStatementIsUnregisteredAfterwards)
{
    auto result = TvhFastFDAC::LocalSQL_SQLForDataSet(QStringLiteral("SELECT NAZWA FROM K WHERE ID > 1 ORDER BY ID"),
                                                      FClients.get(), QStringLiteral("K"));
    EXPECT_EQ(Rows(*result), (QStringList{QStringLiteral("Nowak"), QStringLiteral("Żak")}));
    EXPECT_EQ(TvhFastFDAC::LocalSQL_FindDataSet(QStringLiteral("K"), QStringLiteral("LocalSQL")), nullptr);
    // The column does not exist, so the statement fails after the data set was handed over; the
    // next check shows that the name K is released on this path too.
    EXPECT_THROW(TvhFastFDAC::LocalSQL_SQLForDataSet(QStringLiteral("SELECT NIEMA FROM K"), FClients.get(),
                                                     QStringLiteral("K")),
                 Exception);
    EXPECT_EQ(TvhFastFDAC::LocalSQL_FindDataSet(QStringLiteral("K"), QStringLiteral("LocalSQL")), nullptr);
    // A null data set gives a null result instead of an exception.
    EXPECT_EQ(TvhFastFDAC::LocalSQL_SQLForDataSet(QStringLiteral("SELECT 1"), nullptr, QStringLiteral("K")), nullptr);
}

TEST_F(LocalSQLTest, MemTablesAndRefusedNames)
{
    TvhFastLocalSQLHelper& engine = TvhFastFDAC::GetLocalSQL();
    // Without a file the table still gets one field, named ID_ followed by the table name.
    TMemDataSet* table = engine.vhAddMemTable(QStringLiteral("KLIENT"), QStringLiteral("LocalSQL"));
    ASSERT_EQ(table->FieldCount(), 1);
    EXPECT_EQ(table->Fields()[0]->FieldName(), QStringLiteral("ID_KLIENT"));
    // The name is found whatever its case.
    EXPECT_EQ(engine.vhFindDataSet(QStringLiteral("klient"), QStringLiteral("LocalSQL")), table);
    // A name containing a quote and a semicolon must be refused with an exception and not become
    // part of a statement.
    EXPECT_THROW(engine.vhAddDataSet(FClients.get(), QStringLiteral("X\"; DROP TABLE KLIENT; --"), QStringLiteral("LocalSQL")),
                 Exception);
    // The memory table above already holds this name in the same schema, so a second registration
    // is refused.
    EXPECT_THROW(engine.vhAddDataSet(FClients.get(), QStringLiteral("KLIENT"), QStringLiteral("LocalSQL")), Exception);
    engine.vhRemoveDataSet(QStringLiteral("KLIENT"), false, QStringLiteral("LocalSQL"));
    // Zero after one removal also proves that neither refused registration left an entry behind.
    EXPECT_EQ(engine.Count(), 0);
}

// The ASSERT returns from this helper alone, not from the calling test. The file is closed when
// QFile goes out of scope, so the data is written out before the caller loads it.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Gives "name:number" for each field, the number being the TFieldType value, so that a mismatch
// shows names and types together.
QStringList FieldTypes(TDataSet& data)
{
    QStringList types;
    for (int i = 0; i < data.FieldCount(); ++i)
        types << data.Fields()[i]->FieldName() + QLatin1Char(':') + QString::number(int(data.Fields()[i]->DataType()));
    return types;
}

TEST_F(LocalSQLTest, MemTablesLoadFromJsonAndCsvFiles)
{
    vhtest::TempDir dir;
    const QString json = QDir(dir.Path()).filePath(QStringLiteral("klienci.json"));
    // SALDO is whole in the first row and 2.5 in the second, so its type cannot be settled from
    // the first row alone; ftFloat is expected. The third row has a null NAZWA and lacks SALDO and
    // VIP, which must all load as nulls.
    WriteFile(json, R"([{"ID": 1, "NAZWA": "Kowalski", "SALDO": 10, "VIP": true},
                        {"ID": 2, "NAZWA": "Żak", "SALDO": 2.5, "VIP": false},
                        {"ID": 3, "NAZWA": null}])");
    const QString csv = QDir(dir.Path()).filePath(QStringLiteral("ZAMOWIENIA.CSV"));
    // Covers a comma inside quotes, doubled quotes standing for one, an empty last value and CRLF
    // line ends. The file name has an upper-case extension, which must be accepted as well.
    WriteFile(csv, "ID,ID_KLIENT,OPIS\r\n10,1,\"stół, dębowy\"\r\n11,1,\"krzesło \"\"Ala\"\"\"\r\n12,2,\r\n");

    TvhFastLocalSQLHelper& engine = TvhFastFDAC::GetLocalSQL();
    TMemDataSet* clients = engine.vhAddMemTable(QStringLiteral("KLIENT"), QStringLiteral("LocalSQL"), json);
    EXPECT_EQ(FieldTypes(*clients),
              (QStringList{QStringLiteral("ID:%1").arg(int(ftInteger)), QStringLiteral("NAZWA:%1").arg(int(ftString)),
                           QStringLiteral("SALDO:%1").arg(int(ftFloat)), QStringLiteral("VIP:%1").arg(int(ftBoolean))}));
    // The text form uses a decimal comma, so the 2.5 of the file reads back as 2,5.
    EXPECT_EQ(Rows(*clients), (QStringList{QStringLiteral("1|Kowalski|10|True"), QStringLiteral("2|Żak|2,5|False"),
                                           QStringLiteral("3|||")}));
    TMemDataSet* orders = engine.vhAddMemTable(QStringLiteral("ZAMOWIENIE"), QStringLiteral("LocalSQL"), csv);
    EXPECT_EQ(orders->FieldByName(QStringLiteral("ID_KLIENT"))->DataType(), ftInteger);
    EXPECT_EQ(orders->FieldByName(QStringLiteral("OPIS"))->DataType(), ftString);
    EXPECT_EQ(Rows(*orders), (QStringList{QStringLiteral("10|1|stół, dębowy"), QStringLiteral("11|1|krzesło \"Ala\""),
                                          QStringLiteral("12|2|")}));
    // Joins a table loaded from JSON with one loaded from CSV, which works because both sides of
    // the key became integers: client 1 has two orders and client 2 has one.
    auto joined = engine.vhDoSQL(QStringLiteral(
        "SELECT k.NAZWA, COUNT(*) AS ILE FROM KLIENT k JOIN ZAMOWIENIE z ON z.ID_KLIENT = k.ID GROUP BY k.NAZWA ORDER BY 1"));
    EXPECT_EQ(Rows(*joined), (QStringList{QStringLiteral("Kowalski|2"), QStringLiteral("Żak|1")}));
}

TEST_F(LocalSQLTest, FilesThatCannotBeLoadedAreRefusedByName)
{
    vhtest::TempDir dir;
    const auto path = [&dir](const char* name) { return QDir(dir.Path()).filePath(QLatin1String(name)); };
    // Each file fails for its own reason: an extension that is not loaded, a JSON object where an
    // array of rows is needed, and a line with one value under a header of two. The fourth name,
    // brak.csv, is never written.
    WriteFile(path("dane.xml"), "<x/>");
    WriteFile(path("zle.json"), "{\"ID\": 1}");
    WriteFile(path("krotki.csv"), "ID,NAZWA\n1\n");
    TvhFastLocalSQLHelper& engine = TvhFastFDAC::GetLocalSQL();
    for (const char* name : {"dane.xml", "zle.json", "krotki.csv", "brak.csv"}) {
        try {
            engine.vhAddMemTable(QStringLiteral("T"), QStringLiteral("LocalSQL"), path(name));
            // Does not leave the test, so the remaining names are still tried.
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            // The message must name the file. A table left over from an earlier round would make
            // the next one fail for its duplicate name T instead, and this check could catch that.
            EXPECT_TRUE(e.Message().contains(path(name))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(engine.Count(), 0);
}

class PooledConnectionTest : public ::testing::Test {
protected:
    // Drops the pooled state and the global pointer, so that definitions made for one company
    // database do not reach the next test.
    ~PooledConnectionTest() override
    {
        TvhFastFDAC::Reset();
        GlobalFirmaDatabase = nullptr;
    }
};

TEST_F(PooledConnectionTest, DefinitionNamesFollowTheCompanyDatabase)
{
    TvhFastFDAC::Reset();
    // With no company database set there is nothing to build the name from, which is an error and
    // not an empty name.
    EXPECT_THROW(TvhFastFDAC::ConnectionDefName(cDatabase), Exception);
    // The REST definition has a fixed name but still needs a connection to copy.
    EXPECT_THROW(TvhFastFDAC::EnsureDefinition(cDatabaseREST), Exception);
    // The refused calls above must not leave a half-made definition behind.
    EXPECT_EQ(TvhFDConnectionManager::Instance().DefinitionCount(), 0);
    TvhDatabase company;
    company.SetDatabaseFileName(QStringLiteral("FIRMA1"));
    GlobalFirmaDatabase = &company;
    // These three kinds share one definition, while the two asynchronous kinds share another with
    // the suffix _Async.
    for (TvhFDConnectionKind kind : {cDatabase, cSystem, cAuto})
        EXPECT_EQ(TvhFastFDAC::ConnectionDefName(kind), QStringLiteral("VHFB_Pooled_FIRMA1"));
    for (TvhFDConnectionKind kind : {cDatabaseAsync, cSystemAsync})
        EXPECT_EQ(TvhFastFDAC::ConnectionDefName(kind), QStringLiteral("VHFB_Pooled_FIRMA1_Async"));
    EXPECT_EQ(TvhFastFDAC::ConnectionDefName(cDatabaseREST), QStringLiteral("VHFB_Pooled"));
    // A company connection without a login takes the one of the first definition.
    TvhFDConnectionManager::Instance().AddDefinition(QStringLiteral("PIERWSZA"), {{QStringLiteral("User_Name"), QStringLiteral("JAN")}});
    TvhFastFDAC::EnsureDefinition(cDatabase);
    EXPECT_EQ(TvhFDConnectionManager::Instance().Definition(QStringLiteral("VHFB_Pooled_FIRMA1")).value(QStringLiteral("User_Name")),
              QStringLiteral("JAN"));
    // The name now comes from the given path without folder and extension, so /bazy/Firma2.fdb
    // gives Firma2. This takes precedence although GlobalFirmaDatabase still points to FIRMA1.
    TvhFastFDAC::PrepareManualConnection(QStringLiteral("srv"), QStringLiteral("/bazy/Firma2.fdb"), QString(),
                                         QStringLiteral("U"), QString(), QStringLiteral("TCPIP"));
    EXPECT_EQ(TvhFastFDAC::ConnectionDefName(cDatabase), QStringLiteral("VHFB_Pooled_Firma2"));
}

TEST_F(PooledConnectionTest, StatementsRunOnPooledServerConnections)
{
    VH_FIREBIRD_SERVER_DATABASE(file, vhdbtest::Schema());
    // The pooled connections close before the database is dropped.
    const TFinally closeConnections([] { TvhFastFDAC::Reset(); });
    TvhDatabase company;
    vhdbtest::Locate(company, *file, QStringLiteral("127.0.0.1/3050"));
    company.SetDatabaseFileExt(QString());
    GlobalFirmaDatabase = &company;
    TvhFastFDAC::Reset();

    const QString name = TvhFastFDAC::ConnectionDefName(cAuto);
    // The last argument fills the :ID parameter with 2 in the form name=value, so the row with ID
    // 1 is left out.
    auto rows = TvhFastFDAC::DoSQLFast(QStringLiteral("SELECT ID, NAZWA FROM PARENT WHERE ID >= :ID ORDER BY ID"), true,
                                       true, {QStringLiteral("ID=2")});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(Rows(*rows), (QStringList{QStringLiteral("2|Kraków"), QStringLiteral("3|Gdańsk")}));
    TvhFDConnectionManager& manager = TvhFDConnectionManager::Instance();
    EXPECT_EQ(manager.DefinitionCount(), 1);
    EXPECT_EQ(manager.Definition(name).value(QStringLiteral("Protocol")), QStringLiteral("TCPIP"));
    // The connection is already idle while rows is still held, so the result must not depend on
    // it.
    EXPECT_EQ(manager.IdleCount(name), 1);

    // An INSERT has no rows to return, so nullptr here means success; a failure is reported by an
    // exception.
    EXPECT_EQ(TvhFastFDAC::DoSQLFast(QStringLiteral("INSERT INTO PARENT (ID, NAZWA) VALUES (4, 'Poznań')"), false, true),
              nullptr);
    EXPECT_EQ(TvhFastFDAC::DoSQLFastVar(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = 4"), true).toString(),
              QStringLiteral("Poznań"));
    EXPECT_FALSE(TvhFastFDAC::DoSQLFastVar(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = 99"), true).isValid());
    // With the last flag false even a SELECT gives nullptr, while the first call with both flags
    // true gave rows.
    EXPECT_EQ(TvhFastFDAC::DoSQLFast(QStringLiteral("SELECT ID FROM PARENT"), true, false), nullptr);
    // Still one idle connection and none busy after several statements: they reused the same one
    // instead of opening more.
    EXPECT_EQ(manager.IdleCount(name), 1);
    EXPECT_EQ(manager.BusyCount(name), 0);

    // A failing statement rolls back and gives the connection back.
    EXPECT_THROW(TvhFastFDAC::DoSQLFast(QStringLiteral("INSERT INTO PARENT (ID) VALUES (1)"), false, false), std::exception);
    EXPECT_EQ(manager.IdleCount(name), 1);

    TvhDatabase* connection = TvhFastFDAC::GetConnection(cDatabase);
    ASSERT_NE(connection, nullptr);
    // A second request for the same kind gives the same object, and the definition count below
    // shows that nothing was added.
    EXPECT_EQ(TvhFastFDAC::GetConnection(cDatabase), connection);
    EXPECT_EQ(manager.DefinitionCount(), 1);
    EXPECT_EQ(TvhFastFDAC::GetConnection(cNone), nullptr);
    auto query = TvhFastFDAC::GetQuery(cDatabase, true);
    query->SetSQL({QStringLiteral("SELECT COUNT(*) FROM PARENT")});
    ASSERT_TRUE(query->vhOpen(QStringLiteral("-a-e")));
    // Four rows are the three of the schema and the inserted Poznań, so the failed INSERT has left
    // none.
    EXPECT_EQ(query->Fields()[0]->AsInteger(), 4);
    auto table = TvhFastFDAC::GetTable(cDatabase, true);
    EXPECT_EQ(table->Database(), connection);
    ASSERT_NE(table->Transaction(), nullptr);
    // As a child of the table the transaction is deleted with it, so the caller does not own it
    // separately.
    EXPECT_EQ(table->Transaction()->parent(), table.get());
    EXPECT_TRUE(TvhFastFDAC::CloseConnection());
}

} // namespace
