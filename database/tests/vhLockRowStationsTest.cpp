#include "database/tests/vhDatabaseTestSupport.h"
#include "database/DefFields.h"
#include "database/uSoapGlobal.h"
#include "database/vhDataSetTool.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/net/SoapClient.h"
#include "testing/ChildProcess.h"
#include "testing/SoapStub.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Two workstations on one company database through the loopback Firebird server and one lock server, the other
// workstation asking the lock server from a process of its own.
namespace {

const QString Ns = QStringLiteral("urn:test:stations/");

const QString Ddl = QStringLiteral(
    "CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));"
    "INSERT INTO KRAJ VALUES (1, 'Polska');"
    "GRANT ALL ON KRAJ TO PUBLIC;"
    "CREATE TABLE TYPY (ID_TYPY INTEGER NOT NULL PRIMARY KEY, D DATE, T TIME, TS TIMESTAMP, N NUMERIC(18,6),"
    " F DOUBLE PRECISION, C CHAR(10), M BLOB SUB_TYPE TEXT, B BLOB SUB_TYPE 0, P VARCHAR(10));"
    "INSERT INTO TYPY VALUES (1, '2026-01-02', '12:34:56.7891', '2024-02-29 23:59:59.1234', 1.234567, 0.1,"
    " 'AB', 'Opis ąęś', x'00FF10', NULL);"
    "GRANT ALL ON TYPY TO PUBLIC;");

class vhLockRowStationsTest : public ::testing::Test {
protected:
    vhLockRowStationsTest() : Stub(Ns, vhtest::SoapStub::TMode::Serve, 60000)
    {
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetBlokadySoapAdres(Stub.BaseAddress());
        SoapGlobal::SetBlokadySOAP(true);
        SoapGlobal::SetSoapSessionId(NowaSesja(QStringLiteral("STACJA-A"), QStringLiteral("Anna")).toInt());
    }
    // The company database on the loopback server.
    void SetUp() override
    {
        ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
        VH_FIREBIRD_SERVER_DATABASE(plik, Ddl);
        Plik = std::move(plik);
        vhdbtest::Locate(Baza, *Plik, QStringLiteral("127.0.0.1/3050"));
        Baza.SetConnected(true);
        Tr.SetDefaultDatabase(&Baza);
        GlobalFirmaDatabase = &Baza;
        GlobalFirmaTransaction = &Tr;
    }
    ~vhLockRowStationsTest() override
    {
        if (Tr.Active())
            Tr.vhRollback(QStringLiteral("-a-e"));
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    QString Wywolaj(const QString& ABean, const QString& AOperacja, const QList<TSoapArg>& AArgs) const
    {
        return TSoapClient(Stub.BaseAddress() + u'/' + ABean, Ns).Call(AOperacja, AArgs).value_or(QString());
    }
    QString NowaSesja(const QString& AStanowisko, const QString& AUzytkownik) const
    {
        return Wywolaj(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                       {{QStringLiteral("arg0"), AStanowisko}, {QStringLiteral("arg1"), AUzytkownik}});
    }
    // The other workstation, in a process of its own, asks for the row and lets it go when it was given: the
    // lock server's answer ("" when the row was given).
    QString DrugieProsiOWiersz(const QString& ABaza, const QString& ATabela, int AId) const
    {
        return vhtest::InChild([&] {
            const QString sesja = NowaSesja(QStringLiteral("STACJA-B"), QStringLiteral("Bogdan"));
            const QList<TSoapArg> args{{QStringLiteral("arg0"), sesja},
                                       {QStringLiteral("arg1"), ABaza},
                                       {QStringLiteral("arg2"), ATabela},
                                       {QStringLiteral("arg3"), QString::number(AId)}};
            const QString odpowiedz = Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("lockRow"), args);
            if (odpowiedz.isEmpty())
                Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("unLockRow"), args);
            return odpowiedz.isEmpty() ? QStringLiteral("<dany>") : odpowiedz;
        });
    }
    vhtest::SoapStub Stub;
    std::unique_ptr<vhtest::TempFirebirdDatabase> Plik;
    TvhDatabase Baza;
    TvhTransaction Tr;
};

// As the edit data modules prepare a row: the row is locked, the query closed and read again under the lock, and
// edited without a second lock. The other station is refused the row until the edit is saved and committed, or
// cancelled.
TEST_F(vhLockRowStationsTest, ARowLockedForAnEditIsRefusedToAnotherStationUntilTheEditEnds)
{
    for (const bool zapis : {true, false}) {
        SCOPED_TRACE(zapis ? "saved" : "cancelled");
        TvhQuery kraj;
        kraj.SetPrimaryTableName(QStringLiteral("KRAJ"));
        kraj.SetIdColumns(QStringLiteral("ID_KRAJ"));
        kraj.SetTransaction(&Tr);
        kraj.SqlSet(QStringLiteral("*"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = 1"), QString(), QString(), QString());
        ASSERT_TRUE(Tr.vhBeginTrans(QString()));
        ASSERT_TRUE(kraj.vhOpen(QString()));
        kraj.CreateEditable(&Tr, true, false, true);
        ASSERT_TRUE(kraj.vhLockRow(QString(), true, QString()));
        ASSERT_TRUE(kraj.vhClose(QStringLiteral("-a")));
        ASSERT_TRUE(kraj.vhOpen(QString()));
        ASSERT_TRUE(kraj.vhEdit(QStringLiteral("-l")));
        EXPECT_TRUE(DrugieProsiOWiersz(Baza.DatabaseName(), QStringLiteral("KRAJ"), 1).startsWith(QStringLiteral("LOCK^Anna^STACJA-A^")));
        if (zapis) {
            kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zapisana przez A"));
            ASSERT_TRUE(kraj.vhPost(QString()));
            // Written but not committed: another station that read the row now would overwrite this save.
            EXPECT_TRUE(DrugieProsiOWiersz(Baza.DatabaseName(), QStringLiteral("KRAJ"), 1).startsWith(QStringLiteral("LOCK^")));
            ASSERT_TRUE(Tr.vhCommit(QString()));
        } else {
            ASSERT_TRUE(kraj.vhCancel(QString()));
            ASSERT_TRUE(Tr.vhRollback(QString()));
        }
        EXPECT_EQ(DrugieProsiOWiersz(Baza.DatabaseName(), QStringLiteral("KRAJ"), 1), QStringLiteral("<dany>"));
    }
}

// A definition kept alive for the fields made from it.
struct TDefinicja {
    TdefPola Pole;
    TDefinicja(const QString& ANazwa, TFieldType ATyp, TrodzajWysw ARodzaj, int ARozmiar = 0)
    {
        Pole.FieldName = ANazwa;
        Pole.FieldType = ATyp;
        Pole.rodzajWysw = ARodzaj;
        Pole.size = ARozmiar;
        Pole.DisplayLabel = ANazwa;
    }
};

struct TZmianaDrugiego {
    const char* Nazwa;
    const char* Sql;
    const char* Komunikat;
};

// After a lapse of its lock a row is compared with the database column by column, each as the form's own field,
// made from its definition, holds it: nobody's change saves; a change of any column by the other station refuses
// the save and names the column.
TEST_F(vhLockRowStationsTest, AfterALapseARowIsComparedAsItsFieldsHoldIt)
{
    std::vector<std::unique_ptr<TDefinicja>> definicje;
    for (auto* d : {new TDefinicja(QStringLiteral("ID_TYPY"), ftInteger, rwInne), new TDefinicja(QStringLiteral("D"), ftDateTime, rwInne),
                    new TDefinicja(QStringLiteral("T"), ftDateTime, rwCzasGodzMinSek),
                    new TDefinicja(QStringLiteral("TS"), ftDateTime, rwDataCzasGodzMinSek),
                    new TDefinicja(QStringLiteral("N"), ftBCD, rwIlosc, 4), new TDefinicja(QStringLiteral("F"), ftFloat, rwInne),
                    new TDefinicja(QStringLiteral("C"), ftString, rwInne, 10), new TDefinicja(QStringLiteral("M"), ftMemo, rwInne),
                    new TDefinicja(QStringLiteral("B"), ftBlob, rwInne), new TDefinicja(QStringLiteral("P"), ftString, rwInne, 10)})
        definicje.emplace_back(d);
    const TZmianaDrugiego zmiany[] = {
        {"nobody", nullptr, nullptr},
        {"DATE", "D = '2026-01-03'", "D: było \"2026-01-02\", jest \"2026-01-03\""},
        {"TIME", "T = '12:34:57'", "T: było \"12:34:56"},
        {"TIMESTAMP", "TS = '2024-03-01 08:00:00'", "TS: było \"2024-02-29 23:59:59"},
        {"NUMERIC", "N = 2.5", "N: było "},
        {"DOUBLE", "F = 0.2", "F: było "},
        {"CHAR", "C = 'XY'", "C: było \"AB"},
        {"text blob", "M = 'Inny opis'", "M: było \"Opis ąęś\", jest \"Inny opis\""},
        {"binary blob", "B = x'0102'", "B: było (dane binarne), jest (dane binarne)"},
        {"NULL", "P = 'coś'", "P: było (puste), jest \"coś\""},
    };
    for (const TZmianaDrugiego& zmiana : zmiany) {
        SCOPED_TRACE(zmiana.Nazwa);
        Plik->Execute(QStringLiteral("UPDATE TYPY SET D = '2026-01-02', T = '12:34:56.7891', TS = '2024-02-29 23:59:59.1234', "
                                     "N = 1.234567, F = 0.1, C = 'AB', M = 'Opis ąęś', B = x'00FF10', P = NULL"));
        TvhQuery typy;
        typy.SetPrimaryTableName(QStringLiteral("TYPY"));
        typy.SetIdColumns(QStringLiteral("ID_TYPY"));
        for (const auto& d : definicje)
            typy.AddField(CreateFieldFromDefPola(&typy, d->Pole, QStringLiteral("T")));
        typy.SqlSet(QStringLiteral("*"), QStringLiteral("TYPY"), QString(), QString(), QString(), QString());
        typy.CreateEditable(&Tr, true, false, false);
        ASSERT_TRUE(Tr.vhBeginTrans(QString()));
        ASSERT_TRUE(typy.vhOpen(QString()));
        ASSERT_TRUE(typy.vhEdit(QString()));
        // The server may have dropped the lock meanwhile; the other station saves on a connection of its own.
        TvhDataSetTool::ServerLocksLapsed();
        if (zmiana.Sql)
            Plik->Execute(QStringLiteral("UPDATE TYPY SET %1 WHERE ID_TYPY = 1").arg(QString::fromUtf8(zmiana.Sql)));
        typy.FieldByName("P")->SetAsString(QStringLiteral("A"));
        vhdbtest::TMessageCapture komunikaty;
        EXPECT_EQ(typy.vhPost(QStringLiteral("-a")), zmiana.Sql == nullptr) << komunikaty.Texts.join(u'|').toStdString();
        if (zmiana.Sql) {
            ASSERT_EQ(komunikaty.Texts.size(), 1);
            EXPECT_TRUE(komunikaty.Texts[0].contains(QString::fromUtf8(zmiana.Komunikat))) << komunikaty.Texts[0].toStdString();
            EXPECT_EQ(komunikaty.Texts[0].count(QStringLiteral(": było ")), 1) << komunikaty.Texts[0].toStdString();
            EXPECT_EQ(typy.State(), dsEdit);
            EXPECT_TRUE(typy.vhCancel(QString()));
        } else {
            EXPECT_TRUE(komunikaty.Texts.isEmpty()) << komunikaty.Texts.join(u'|').toStdString();
        }
        ASSERT_TRUE(Tr.vhRollback(QString()));
    }
}

} // namespace
