/*
 * Builds the databases an alert test runs against and publishes them to the program code under
 * test. AlertDdl returns the SQL script for the company database; TAlertDatabases creates
 * temporary Firebird files from that script and the system one, connects to both, and points the
 * global database and transaction pointers at its own members. Code under test then works through
 * those globals, while Execute and Rows go through FirmaFile instead. The object has to live as
 * long as anything uses the globals, and its destructor sets them back to null, so two of them
 * must not be alive at once.
 */
#pragma once

#include "system/config/KonfiguracjaOxu.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace alertstest {

// The alert tables of the generated schema with what the database keeps itself: the alert's id name, the
// computed columns STATUS (3 for an archived row, which holds its own id) and SA_ODBIORCY, the generators from
// 10000, and a POSTALERT that records every call in POSTALERT_CALL. Its recipients are the users of the
// recipient text, else the definition's recipient configuration; nothing is posted for an inactive definition.
inline QString AlertDdl()
{
    // The generated tables come first because the script then alters them. With the generators
    // left at 9999, the first GEN_ID(..., 1) returns 10000, clear of the ids inserted by hand. A
    // recipient text '5, 7' gets a closing comma, so the loop cuts '5', then '7', and stops; REST
    // is one character longer than the parameter for that comma. An empty text is not NULL: it
    // takes the same branch and adds no recipient. Definition 5 is inactive, so a post to it is
    // still recorded in POSTALERT_CALL but returns 0 and writes no alert.
    return systest::GeneratedTables({QStringLiteral("ALERTKONF"), QStringLiteral("ALERTKONFUZYT"),
                                     QStringLiteral("ALERT"), QStringLiteral("ALERTUZYT"),
                                     QStringLiteral("UZYTKOWNIK"), QStringLiteral("TELUZYT"),
                                     QStringLiteral("GRUPAUZYTKOWNIK")})
        + QStringLiteral(R"(
ALTER TABLE ALERT ADD IDNAME VARCHAR(60);
ALTER TABLE ALERTUZYT DROP STATUS;
ALTER TABLE ALERTUZYT ADD STATUS COMPUTED BY (CASE WHEN STATUSW = ID_ALERTUZYT THEN 3 ELSE STATUSW END);
ALTER TABLE ALERTKONF DROP SA_ODBIORCY;
ALTER TABLE ALERTKONF ADD SA_ODBIORCY COMPUTED BY (CASE WHEN EXISTS (SELECT 1 FROM ALERTKONFUZYT U
  WHERE U.ID_ALERTKONF = ALERTKONF.ID_ALERTKONF) THEN 1 ELSE 0 END);
CREATE GENERATOR GEN_ALERT;
SET GENERATOR GEN_ALERT TO 9999;
CREATE GENERATOR GEN_ALERTUZYT;
SET GENERATOR GEN_ALERTUZYT TO 9999;
CREATE TABLE POSTALERT_CALL (AID_ALERTKONF INTEGER, ATEXT VARCHAR(120), AIDNAME VARCHAR(60), AID_SHOWGOTO INTEGER,
  AID_UZYT_INIC INTEGER, AID_STANOW_INIC INTEGER, AID_MIEJSCESPRZEDAZY INTEGER, AID_MIEJSCEZAKUPU INTEGER,
  AID_MAGAZYN INTEGER, AID_MSCWYSTDOK INTEGER, AID_WYDZIAL INTEGER, AID_UZYT_ODB VARCHAR(200));
SET TERM ^ ;
CREATE PROCEDURE POSTALERT (AID_ALERTKONF INTEGER, ATEXT VARCHAR(120), AIDNAME VARCHAR(60), AID_SHOWGOTO INTEGER,
  AID_UZYT_INIC INTEGER, AID_STANOW_INIC INTEGER, AID_MIEJSCESPRZEDAZY INTEGER, AID_MIEJSCEZAKUPU INTEGER,
  AID_MAGAZYN INTEGER, AID_MSCWYSTDOK INTEGER, AID_WYDZIAL INTEGER, AID_UZYT_ODB VARCHAR(200))
RETURNS (RID_ALERT INTEGER) AS
DECLARE VARIABLE REST VARCHAR(201);
DECLARE VARIABLE ENTRY VARCHAR(200);
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE U INTEGER;
DECLARE VARIABLE S INTEGER;
DECLARE VARIABLE T INTEGER;
BEGIN
  INSERT INTO POSTALERT_CALL VALUES (:AID_ALERTKONF, :ATEXT, :AIDNAME, :AID_SHOWGOTO, :AID_UZYT_INIC,
    :AID_STANOW_INIC, :AID_MIEJSCESPRZEDAZY, :AID_MIEJSCEZAKUPU, :AID_MAGAZYN, :AID_MSCWYSTDOK, :AID_WYDZIAL,
    :AID_UZYT_ODB);
  RID_ALERT = 0;
  IF (NOT EXISTS (SELECT 1 FROM ALERTKONF WHERE ID_ALERTKONF = :AID_ALERTKONF AND AKTYWNY = 1)) THEN EXIT;
  RID_ALERT = GEN_ID(GEN_ALERT, 1);
  INSERT INTO ALERT (ID_ALERT, ID_ALERTKONF, ID_UZYTKOWNIK, ID_STANOW, TRESC, DATAWYSLANIA, IDNAME, ID_SHOWGOTO)
  VALUES (:RID_ALERT, :AID_ALERTKONF, :AID_UZYT_INIC, :AID_STANOW_INIC, :ATEXT, CURRENT_TIMESTAMP, :AIDNAME,
    :AID_SHOWGOTO);
  IF (AID_UZYT_ODB IS NOT NULL) THEN
  BEGIN
    REST = AID_UZYT_ODB || ',';
    WHILE (POSITION(',' IN REST) > 0) DO
    BEGIN
      P = POSITION(',' IN REST);
      ENTRY = TRIM(SUBSTRING(REST FROM 1 FOR P - 1));
      REST = SUBSTRING(REST FROM P + 1);
      IF (ENTRY <> '') THEN
        INSERT INTO ALERTUZYT (ID_ALERTUZYT, ID_ALERT, ID_UZYTKOWNIK, STATUSW, TYPODBIORU)
        VALUES (GEN_ID(GEN_ALERTUZYT, 1), :RID_ALERT, CAST(:ENTRY AS INTEGER), 0, 0);
    END
  END
  ELSE
    FOR SELECT ID_UZYTKOWNIK, ID_STANOW, TYPODBIORU FROM ALERTKONFUZYT WHERE ID_ALERTKONF = :AID_ALERTKONF
      INTO :U, :S, :T DO
      INSERT INTO ALERTUZYT (ID_ALERTUZYT, ID_ALERT, ID_UZYTKOWNIK, ID_STANOW, STATUSW, TYPODBIORU)
      VALUES (GEN_ID(GEN_ALERTUZYT, 1), :RID_ALERT, :U, :S, 0, COALESCE(:T, 0));
END^
SET TERM ; ^
GRANT ALL ON POSTALERT_CALL TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_ALERT TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_ALERTUZYT TO PUBLIC;
GRANT ALL ON ALERT TO PROCEDURE POSTALERT;
GRANT ALL ON ALERTUZYT TO PROCEDURE POSTALERT;
GRANT ALL ON POSTALERT_CALL TO PROCEDURE POSTALERT;
GRANT SELECT ON ALERTKONF TO PROCEDURE POSTALERT;
GRANT SELECT ON ALERTKONFUZYT TO PROCEDURE POSTALERT;
GRANT USAGE ON GENERATOR GEN_ALERT TO PROCEDURE POSTALERT;
GRANT USAGE ON GENERATOR GEN_ALERTUZYT TO PROCEDURE POSTALERT;
GRANT EXECUTE ON PROCEDURE POSTALERT TO PUBLIC;
INSERT INTO ALERTKONF (ID_ALERTKONF, TYTUL, KOLORPASKA, NRIKONY, TYP, PRIORYTET, AKTYWNY, RODZAJ)
  VALUES (1, 'Wymuszony', 255, 0, 4, 5, 1, 1);
INSERT INTO ALERTKONF (ID_ALERTKONF, TYTUL, KOLORPASKA, NRIKONY, TYP, PRIORYTET, AKTYWNY, RODZAJ)
  VALUES (2, 'Zlecenia', 255, 0, 4, 5, 1, 2);
INSERT INTO ALERTKONF (ID_ALERTKONF, TYTUL, KOLORPASKA, NRIKONY, TYP, PRIORYTET, AKTYWNY, RODZAJ)
  VALUES (3, 'Zmiana parametru', 65280, 3, 1, 2, 1, 0);
INSERT INTO ALERTKONF (ID_ALERTKONF, TYTUL, AKTYWNY, RODZAJ) VALUES (4, 'Bez odbiorców', 1, 0);
INSERT INTO ALERTKONF (ID_ALERTKONF, TYTUL, AKTYWNY, RODZAJ) VALUES (5, 'Nieaktywny', 0, 0);
INSERT INTO ALERTKONFUZYT (ID_ALERTKONFUZYT, ID_ALERTKONF, ID_UZYTKOWNIK, TYPODBIORU) VALUES (1, 1, 5, 0);
INSERT INTO ALERTKONFUZYT (ID_ALERTKONFUZYT, ID_ALERTKONF, ID_UZYTKOWNIK, TYPODBIORU) VALUES (2, 2, 5, 0);
INSERT INTO ALERTKONFUZYT (ID_ALERTKONFUZYT, ID_ALERTKONF, ID_UZYTKOWNIK, TYPODBIORU) VALUES (3, 3, 5, 0);
INSERT INTO ALERTKONFUZYT (ID_ALERTKONFUZYT, ID_ALERTKONF, ID_UZYTKOWNIK, TYPODBIORU) VALUES (4, 3, 7, 2);
INSERT INTO ALERTKONFUZYT (ID_ALERTKONFUZYT, ID_ALERTKONF, ID_UZYTKOWNIK, TYPODBIORU) VALUES (5, 5, 5, 0);
INSERT INTO TELUZYT (ID_TELUZYT, ID_UZYTKOWNIK, NUMER) VALUES (1, 7, '600100200');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_TELUZYT, NAZWISKOIMIE) VALUES (5, NULL, 'Nowak Anna');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_TELUZYT, NAZWISKOIMIE) VALUES (7, 1, 'Kowalski Jan');
INSERT INTO GRUPAUZYTKOWNIK (ID_GRUPAUZYTKOWNIK, NAZWAGRUPY) VALUES (2, 'Księgowość');
CREATE TABLE KONFFIRMY (NUMERPARAM INTEGER NOT NULL PRIMARY KEY, WARTOSC VARCHAR(120));
GRANT ALL ON KONFFIRMY TO PUBLIC;
)");
}

// Both databases of a program with the alert tables and the company parameters in the company database, and
// the configuration of user 5 at workstation "KASA1".
class TAlertDatabases {
public:
    // Both temporary files are built by their member initialisers before this body runs, so there
    // are databases to connect to.
    TAlertDatabases()
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(System, SystemFile);
        vhdbtest::ConnectEmbedded(Firma, FirmaFile);
        SystemTransaction.SetDefaultDatabase(&System);
        // Both shared transactions are set read-only; test data is written through Execute, which
        // does not use them.
        SystemTransaction.SetAsReadOnly(true);
        FirmaTransaction.SetDefaultDatabase(&Firma);
        FirmaTransaction.SetAsReadOnly(true);
        // The globals take the addresses of this object's members, so they are valid only during
        // its lifetime.
        GlobalSystemDatabase = &System;
        GlobalSystemTransaction = &SystemTransaction;
        GlobalFirmaDatabase = &Firma;
        GlobalFirmaTransaction = &FirmaTransaction;
        // Created only after the globals are set, so its construction and the two setters already
        // find connected databases.
        Konf = std::make_unique<TkonfOxu>();
        Konf->SetAktStanowisko(QStringLiteral("KASA1"));
        Konf->SetAktUser(5);
    }
    ~TAlertDatabases()
    {
        // The configuration goes first, while the globals and the connections still exist.
        Konf.reset();
        // No line of this class assigns Konfig, yet it is cleared with the rest so that the next
        // test starts from null.
        Konfig = nullptr;
        // Cleared here because the members are destroyed right after this body; from then on the
        // pointers would dangle.
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
    // A copy would leave the globals pointing at the members of the first object, and the first of
    // the two destructors would clear them for both.
    TAlertDatabases(const TAlertDatabases&) = delete;
    TAlertDatabases& operator=(const TAlertDatabases&) = delete;

    // The rows of a select on a fresh attachment to the company database, columns joined by "|".
    QStringList Rows(const QString& sql) const { return systest::Rows(FirmaFile, sql); }
    // Runs statements on the company database, each committed.
    void Execute(const QString& script) const { FirmaFile.Execute(script); }

    // Declaration order matters: members are destroyed in reverse, so the transactions go before
    // the databases they use, and the databases before the temporary files they are connected to.
    vhtest::TempFirebirdDatabase SystemFile{systest::SystemDdl()};
    vhtest::TempFirebirdDatabase FirmaFile{AlertDdl()};
    TvhDatabase System;
    TvhDatabase Firma;
    TvhTransaction SystemTransaction;
    TvhTransaction FirmaTransaction;
    std::unique_ptr<TkonfOxu> Konf;
};

} // namespace alertstest
