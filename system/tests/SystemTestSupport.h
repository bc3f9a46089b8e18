#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "system/tests/AttachmentRowsTestSupport.h"

#include "tables/generated/Registry.h"

#include <QFile>
#include <QRegularExpression>
#include <QVariantList>
#include <memory>

// Test programs that need tables of the generated schema name its file; others go without them.
#ifndef TABLES_SCHEMA_FILE
#define TABLES_SCHEMA_FILE ""
#endif

namespace systest {

// The configuration tables kept in both databases; user values hold serialised objects too.
inline QString SharedKonfDdl()
{
    return QStringLiteral(R"(
CREATE TABLE KONFUZYT (NUMERPARAM INTEGER NOT NULL, ID_UZYTKOWNIK INTEGER NOT NULL, WARTOSC VARCHAR(1000),
  CONSTRAINT PK_KONFUZYT PRIMARY KEY (NUMERPARAM, ID_UZYTKOWNIK));
CREATE TABLE KONFSTANOW (NUMERPARAM INTEGER NOT NULL, ID_STANOW INTEGER NOT NULL, WARTOSC VARCHAR(120),
  CONSTRAINT PK_KONFSTANOW PRIMARY KEY (NUMERPARAM, ID_STANOW));
GRANT ALL ON KONFUZYT TO PUBLIC;
GRANT ALL ON KONFSTANOW TO PUBLIC;
)");
}

// The operation register's table, generator and procedure.
inline QString RejestrOperDdl()
{
    return QStringLiteral(R"(
CREATE TABLE REJESTROPER (ID_REJESTROPER INTEGER NOT NULL PRIMARY KEY, ID_REJESTROPER_ZRODLO INTEGER NOT NULL,
  ID_UZYTKOWNIK INTEGER, ID_GDZIE BIGINT, COROBIONO VARCHAR(1000), DATAGODZ TIMESTAMP);
CREATE GENERATOR GEN_REJESTROPER;
SET TERM ^ ;
CREATE PROCEDURE REJESTROPER_ADD (ID_REJESTROPER_ZRODLO INTEGER, ID_UZYTKOWNIK INTEGER, ID_GDZIE BIGINT,
  COROBIONO VARCHAR(1000)) AS
BEGIN
  INSERT INTO REJESTROPER (ID_REJESTROPER, ID_REJESTROPER_ZRODLO, ID_UZYTKOWNIK, ID_GDZIE, COROBIONO, DATAGODZ)
  VALUES (GEN_ID(GEN_REJESTROPER, 1), :ID_REJESTROPER_ZRODLO, :ID_UZYTKOWNIK, :ID_GDZIE, :COROBIONO, CURRENT_TIMESTAMP);
END^
SET TERM ; ^
)");
}

// The system database: program configuration, workstations, users and the operation register.
inline QString SystemDdl()
{
    return SharedKonfDdl() + QStringLiteral(R"(
CREATE TABLE KONFPROGR (NUMERPARAM INTEGER NOT NULL PRIMARY KEY, WARTOSC VARCHAR(120));
CREATE TABLE STANOW (ID_STANOW INTEGER NOT NULL PRIMARY KEY, NAZWASTANOWISKA VARCHAR(60), OSTLOGOWANIE TIMESTAMP,
  AKTYWNY SMALLINT);
CREATE GENERATOR GEN_STANOW;
CREATE TABLE GRUPAUZYT (ID_GRUPAUZYT INTEGER NOT NULL PRIMARY KEY, NAZWAGRUPY VARCHAR(40));
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, ID_GRUPAUZYT INTEGER, LOGIN VARCHAR(20),
  NAZWISKOIMIE VARCHAR(60), HASLO VARCHAR(120), DATAZMIANYHASLA TIMESTAMP, OSTLOGOWANIE TIMESTAMP, AKTYWNY SMALLINT,
  ID_REGULYHASEL INTEGER, DOSTEPNY_W_KOMUNIKATORZE SMALLINT);
CREATE TABLE REJESTROPER_ZRODLO (ID_REJESTROPER_ZRODLO INTEGER NOT NULL PRIMARY KEY, NAZWA_ZRODLO VARCHAR(60));
)") + RejestrOperDdl() + QStringLiteral(R"(
INSERT INTO GRUPAUZYT VALUES (1, 'Administratorzy');
INSERT INTO GRUPAUZYT VALUES (2, 'Księgowość');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE) VALUES (5, 2, 'anowak', 'Nowak Anna');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE) VALUES (7, 1, 'admin', 'Kowalski Jan');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE) VALUES (21, 1, 'serwis', 'Serwis');
GRANT ALL ON KONFPROGR TO PUBLIC;
GRANT ALL ON STANOW TO PUBLIC;
GRANT ALL ON GRUPAUZYT TO PUBLIC;
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON REJESTROPER_ZRODLO TO PUBLIC;
GRANT ALL ON REJESTROPER TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_STANOW TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_REJESTROPER TO PUBLIC;
GRANT EXECUTE ON PROCEDURE REJESTROPER_ADD TO PUBLIC;
GRANT ALL ON REJESTROPER TO PROCEDURE REJESTROPER_ADD;
)");
}

// The CREATE TABLE statements of the named tables in the schema generated from the table catalogue.
inline QString GeneratedTables(const QStringList& names)
{
    QFile file(QStringLiteral(TABLES_SCHEMA_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString schema = QString::fromUtf8(file.readAll());
    QString ddl;
    for (const QString& name : names) {
        const QRegularExpression create(QStringLiteral("CREATE TABLE %1 \\(.*?\\n\\);").arg(name),
                                        QRegularExpression::DotMatchesEverythingOption);
        ddl += create.match(schema).captured(0) + QStringLiteral("\nGRANT ALL ON %1 TO PUBLIC;\n").arg(name);
    }
    return ddl;
}

// One index of the generated schema, as a statement of its own.
inline QString GeneratedIndex(const QString& name)
{
    QFile file(QStringLiteral(TABLES_SCHEMA_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QRegularExpression create(QStringLiteral("CREATE UNIQUE INDEX %1 .*?;\\n").arg(name),
                                    QRegularExpression::DotMatchesEverythingOption);
    return create.match(QString::fromUtf8(file.readAll())).captured(0);
}

// The company database: company configuration, company data, fiscal printers and the older register table.
inline QString CompanyDdl()
{
    return SharedKonfDdl() + GeneratedTables({QStringLiteral("DANEFIRMY"), QStringLiteral("DRUKARKAFISK"),
                                              QStringLiteral("PARAMETRNADATE"), QStringLiteral("PARAMNADATEWART"),
                                              QStringLiteral("PARAMNADATEDEFDOK")})
        + QStringLiteral(R"(
CREATE TABLE KONFFIRMY (NUMERPARAM INTEGER NOT NULL PRIMARY KEY, WARTOSC VARCHAR(120));
CREATE GENERATOR GEN_DRUKARKAFISK;
GRANT USAGE ON GENERATOR GEN_DRUKARKAFISK TO PUBLIC;
CREATE TABLE HISTORIA (ID_UZYTKOWNIK INTEGER, GDZIE SMALLINT, ID_GDZIE INTEGER, COROBIONO VARCHAR(1000),
  DATAGODZ TIMESTAMP DEFAULT CURRENT_TIMESTAMP, NRKOLWPIS INTEGER);
CREATE TABLE WERSJA (NRWERSJI INTEGER);
INSERT INTO WERSJA VALUES (336);
GRANT ALL ON KONFFIRMY TO PUBLIC;
GRANT ALL ON HISTORIA TO PUBLIC;
GRANT ALL ON WERSJA TO PUBLIC;
)");
}

// A program's two databases and their read-only browsing transactions; the owner connects the databases and then
// makes them the program's globals, as a program has them after connecting. The globals go with the object.
class TProgramDatabases {
public:
    TProgramDatabases(const TProgramDatabases&) = delete;
    TProgramDatabases& operator=(const TProgramDatabases&) = delete;

    TvhDatabase System;
    TvhDatabase Firma;
    TvhTransaction SystemTransaction;
    TvhTransaction FirmaTransaction;

protected:
    TProgramDatabases() { tables::AssignTableDefinitionIds(); }
    ~TProgramDatabases()
    {
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    void MakeGlobal()
    {
        SystemTransaction.SetDefaultDatabase(&System);
        SystemTransaction.SetAsReadOnly(true);
        FirmaTransaction.SetDefaultDatabase(&Firma);
        FirmaTransaction.SetAsReadOnly(true);
        GlobalSystemDatabase = &System;
        GlobalSystemTransaction = &SystemTransaction;
        GlobalFirmaDatabase = &Firma;
        GlobalFirmaTransaction = &FirmaTransaction;
    }
};

// The two embedded files of a program's databases, made from the scripts; a base of its own so that they outlive
// the connections to them.
struct TProgramFiles {
    TProgramFiles(const QString& systemDdl, const QString& firmaDdl) : SystemFile(systemDdl), FirmaFile(firmaDdl) {}

    vhtest::TempFirebirdDatabase SystemFile;
    vhtest::TempFirebirdDatabase FirmaFile;
};

// Both databases connected and made the program's globals, as a program has them after connecting.
class TSystemAndCompany : public TProgramFiles, public TProgramDatabases {
public:
    TSystemAndCompany() : TProgramFiles(SystemDdl(), CompanyDdl())
    {
        vhdbtest::ConnectEmbedded(System, SystemFile);
        vhdbtest::ConnectEmbedded(Firma, FirmaFile);
        // What the version check of a connection leaves.
        Firma.SetNrWersji(336);
        MakeGlobal();
    }

    // The rows of a statement run on a fresh attachment, each row's columns as texts joined by "|".
    static QStringList Rows(const vhtest::TempFirebirdDatabase& file, const QString& sql)
    {
        return systest::Rows(file, sql);
    }
};

// Both databases of a program reached through the loopback server by their paths (as a second program finds
// them), connected and made the program's globals.
class TServerProgramDatabases : public TProgramDatabases {
public:
    TServerProgramDatabases(const QString& systemPath, const QString& firmaPath)
    {
        vhdbtest::Locate(System, systemPath, QStringLiteral("127.0.0.1"));
        System.SetConnected(true);
        vhdbtest::Locate(Firma, firmaPath, QStringLiteral("127.0.0.1"));
        Firma.SetConnected(true);
        Firma.SetNrWersji(336);
        MakeGlobal();
    }
};

} // namespace systest
