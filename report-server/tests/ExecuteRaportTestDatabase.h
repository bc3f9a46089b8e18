#pragma once

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "report-server/tests/ExecuteRaportTestSchema.h"
#include "testing/FirebirdFixture.h"

#include <QFileInfo>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace rstest {

// A company database of the report server, connected as the server connects (embedded, as SYSVHR),
// with the process-wide defaults pointing at it and errors raised instead of shown.
class TCompanyDatabase {
public:
    explicit TCompanyDatabase(int nrWersji = 336, const QString& extraDdl = QString())
        : FFile(ReportServerSchema(nrWersji) + extraDdl), FNoWindows(htBezOkna)
    {
        const QFileInfo info(FFile.FilePath());
        FDb.SetRemoteSerwer(false);
        FDb.SetDatabaseDir(info.absolutePath());
        FDb.SetDatabaseFileName(info.fileName());
        FDb.SetDatabaseFileExt(QString());
        FDb.PrepareParams();
        FBrowse.SetDefaultDatabase(&FDb);
        FBrowse.SetAsReadOnly(true);
        Connect();
    }
    ~TCompanyDatabase()
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    void Connect()
    {
        FDb.SetConnected(true);
        FBrowse.vhBeginTrans(QString());
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FBrowse;
    }
    // The embedded engine opens a file for one process at a time: the program under test needs it closed.
    void Disconnect()
    {
        FBrowse.vhRollback(QString());
        FDb.SetConnected(false);
    }
    TCompanyDatabase(const TCompanyDatabase&) = delete;
    TCompanyDatabase& operator=(const TCompanyDatabase&) = delete;

    TvhDatabase& Db() { return FDb; }
    TvhTransaction& Browse() { return FBrowse; }
    const vhtest::TempFirebirdDatabase& File() const { return FFile; }

    // Runs one statement with ":NAME" parameters in its own committed transaction.
    void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {})
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&FDb);
        transaction.vhBeginTrans(QString());
        TvhSQL statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&transaction);
        statement.SetSQL(sql);
        for (const auto& [name, value] : params)
            statement.ParamByName(name).SetValue(value);
        statement.vhExecQuery(QString());
        transaction.vhCommit(QString());
    }

    // The first row of a query in a fresh read-committed transaction.
    QVariantList Row(const QString& sql)
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&FDb);
        transaction.SetAsReadOnly(true);
        transaction.vhBeginTrans(QString());
        return transaction.GetFromQueryVar(sql);
    }

    // A parameter of a defined procedure: Typ is the value kind, Rodzaj 0 input, 1 output, 2 variable.
    struct TParam {
        int Id;
        QString Name;
        QString OpisTyp;
        int Typ;
        int Rodzaj;
        int Wymagany = 0;
        QString Tytul = QString();
    };
    void AddProcDef(int id, const QString& kod, int rodzaj, const QString& body, const std::vector<TParam>& params)
    {
        Exec(QStringLiteral("INSERT INTO PROCDEF (ID_PROCDEF, KOD, NAZWADB, RODZAJ, USERTRESCPROC, PLUGINSTYPE) "
                            "VALUES (:ID, :KOD, :NAZWADB, :RODZAJ, :TRESC, 0)"),
             {{"ID", id}, {"KOD", kod}, {"NAZWADB", QStringLiteral("SP$_") + kod}, {"RODZAJ", rodzaj}, {"TRESC", body}});
        for (const TParam& param : params)
            Exec(QStringLiteral("INSERT INTO PROCDEFPARAM (ID_PROCDEFPARAM, ID_PROCDEF, NAZWA, TYTUL, OPISTYP, ROZMIAR, TYP, "
                                "RODZAJ, WYMAGANY, PYTAJOWARTOSC, KLU_ID_PROCDEFPARAMOPCJONALNE) "
                                "VALUES (:IDP, :ID, :NAZWA, :TYTUL, :OPISTYP, '', :TYP, :RODZAJ, :WYM, 1, 0)"),
                 {{"IDP", param.Id},
                  {"ID", id},
                  {"NAZWA", param.Name},
                  {"TYTUL", param.Tytul.isEmpty() ? param.Name : param.Tytul},
                  {"OPISTYP", param.OpisTyp},
                  {"TYP", param.Typ},
                  {"RODZAJ", param.Rodzaj},
                  {"WYM", param.Wymagany}});
    }

private:
    vhtest::TempFirebirdDatabase FFile;
    TDbErrorHandlingTypeScope FNoWindows;
    TvhDatabase FDb;
    TvhTransaction FBrowse;
};

// A database file that the loopback server serves, reached over TCP as the report server reaches it.
class TServedDatabase {
public:
    explicit TServedDatabase(const QString& filePath) : FNoWindows(htBezOkna)
    {
        const QFileInfo info(filePath);
        FDb.SetRemoteSerwer(true);
        FDb.SetSerwerName(QStringLiteral("127.0.0.1"));
        FDb.SetDatabaseDir(info.absolutePath());
        FDb.SetDatabaseFileName(info.fileName());
        FDb.SetDatabaseFileExt(QString());
        FDb.PrepareParams();
        FDb.SetConnected(true);
    }
    TServedDatabase(const TServedDatabase&) = delete;
    TServedDatabase& operator=(const TServedDatabase&) = delete;

    // The first row of a query in a fresh read-committed transaction.
    QVariantList Row(const QString& sql)
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&FDb);
        transaction.SetAsReadOnly(true);
        transaction.vhBeginTrans(QString());
        return transaction.GetFromQueryVar(sql);
    }
    // Runs one statement in its own committed transaction.
    void Exec(const QString& sql)
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&FDb);
        transaction.vhBeginTrans(QString());
        TvhSQL statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&transaction);
        statement.SetSQL(sql);
        statement.vhExecQuery(QString());
        transaction.vhCommit(QString());
    }

    // Runs one statement in a transaction left open: the rows it changed stay held from other attachments
    // until Release.
    void Hold(const QString& sql)
    {
        if (!FHold.Active()) {
            FHold.SetDefaultDatabase(&FDb);
            FHold.vhBeginTrans(QString());
        }
        TvhSQL statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&FHold);
        statement.SetSQL(sql);
        statement.vhExecQuery(QString());
    }
    void Release()
    {
        if (FHold.Active())
            FHold.vhRollback(QString());
    }
    ~TServedDatabase() { Release(); }

private:
    TDbErrorHandlingTypeScope FNoWindows;
    TvhDatabase FDb;
    TvhTransaction FHold;
};

} // namespace rstest
