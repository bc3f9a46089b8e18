#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "system/tests/AttachmentRowsTestSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "tables/cache/SharedDictionaries.h"

namespace pndtest {

// A company with the dated-parameter tables and a few document definitions:
// 101 "FV" (group 10, kind 10), 102 "PAR" (group 10, kind 50), 103 "FZ" (group 20, kind 205),
// 104 "KFZ" (group 20, kind 105), 105 "WZ" (group 30, kind 410, inactive). New rows get ids above the
// predefined ones (10000 and below).
inline QString Ddl()
{
    // The generated tables come first because the inserts below fill three of them. With the
    // generators set to 10100, the next value taken in steps of one is 10101. Definition 102 has
    // only AKTYWNYKH off and 105 only AKTYWNY off, so a filter on either flag can be told from a
    // filter on the other.
    return systest::GeneratedTables({QStringLiteral("PARAMETRNADATE"), QStringLiteral("PARAMNADATEWART"),
                                     QStringLiteral("PARAMNADATEDEFDOK"), QStringLiteral("DEFDOK"),
                                     QStringLiteral("RODZAJDOK"), QStringLiteral("GRUPADOK"), QStringLiteral("NAGL"),
                                     QStringLiteral("KPIR"), QStringLiteral("NAGLPK"), QStringLiteral("ROKKAL"),
                                     QStringLiteral("ROKOBR"), QStringLiteral("MIESOBR")})
        + QStringLiteral(R"(
CREATE TABLE KONFFIRMY (NUMERPARAM INTEGER NOT NULL PRIMARY KEY, WARTOSC VARCHAR(120));
GRANT ALL ON KONFFIRMY TO PUBLIC;
CREATE GENERATOR GEN_PARAMETRNADATE;
CREATE GENERATOR GEN_PARAMNADATEWART;
CREATE GENERATOR GEN_PARAMNADATEDEFDOK;
GRANT USAGE ON GENERATOR GEN_PARAMETRNADATE TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_PARAMNADATEWART TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_PARAMNADATEDEFDOK TO PUBLIC;
SET GENERATOR GEN_PARAMETRNADATE TO 10100;
SET GENERATOR GEN_PARAMNADATEWART TO 10100;
SET GENERATOR GEN_PARAMNADATEDEFDOK TO 10100;
INSERT INTO GRUPADOK (ID_GRUPADOK, NAZWAGRDOK) VALUES (10, 'Sprzedaż');
INSERT INTO GRUPADOK (ID_GRUPADOK, NAZWAGRDOK) VALUES (20, 'Zakup');
INSERT INTO GRUPADOK (ID_GRUPADOK, NAZWAGRDOK) VALUES (30, 'Magazyn');
INSERT INTO RODZAJDOK (ID_RODZAJDOK, ID_GRUPADOK, NAZWARODZDOK) VALUES (10, 10, 'Faktura');
INSERT INTO RODZAJDOK (ID_RODZAJDOK, ID_GRUPADOK, NAZWARODZDOK) VALUES (50, 10, 'Paragon');
INSERT INTO RODZAJDOK (ID_RODZAJDOK, ID_GRUPADOK, NAZWARODZDOK) VALUES (205, 20, 'Faktura zakupu');
INSERT INTO RODZAJDOK (ID_RODZAJDOK, ID_GRUPADOK, NAZWARODZDOK) VALUES (105, 20, 'Korekta');
INSERT INTO RODZAJDOK (ID_RODZAJDOK, ID_GRUPADOK, NAZWARODZDOK) VALUES (410, 30, 'Wydanie');
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, SKROTDEFDOK, OPISDEFDOK, AKTYWNY, AKTYWNYKH)
  VALUES (101, 10, 10, 'FV', 'Faktura VAT', 1, 1);
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, SKROTDEFDOK, OPISDEFDOK, AKTYWNY, AKTYWNYKH)
  VALUES (102, 50, 10, 'PAR', 'Paragon', 1, 0);
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, SKROTDEFDOK, OPISDEFDOK, AKTYWNY, AKTYWNYKH)
  VALUES (103, 205, 20, 'FZ', 'Faktura zakupu', 1, 1);
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, SKROTDEFDOK, OPISDEFDOK, AKTYWNY, AKTYWNYKH)
  VALUES (104, 105, 20, 'KFZ', 'Korekta zakupu', 1, 1);
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK, ID_GRUPADOK, SKROTDEFDOK, OPISDEFDOK, AKTYWNY, AKTYWNYKH)
  VALUES (105, 410, 30, 'WZ', 'Wydanie zewnętrzne', 0, 1);
)");
}

// The company database connected and made the program's company database.
class TFirma {
public:
    TFirma()
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Db, File);
        Browse.SetDefaultDatabase(&Db);
        Browse.SetAsReadOnly(true);
        // The globals hold addresses of this object's members, which is also why copying is
        // deleted.
        GlobalFirmaDatabase = &Db;
        GlobalFirmaTransaction = &Browse;
    }
    ~TFirma()
    {
        // Runs while the globals still point at a connected database; the members are destroyed
        // only after this body ends.
        ZwolnijObiektyWspolne();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
    TFirma(const TFirma&) = delete;
    TFirma& operator=(const TFirma&) = delete;

    QStringList Rows(const QString& sql) const { return systest::Rows(File, sql); }
    void Execute(const QString& script) const { File.Execute(script); }

    // Declaration order matters: members are destroyed in reverse, so the transaction goes before
    // the database it points to, and the database object before its file.
    vhtest::TempFirebirdDatabase File{Ddl()};
    TvhDatabase Db;
    TvhTransaction Browse;
};

// Dated values as "parameter|value|yyyy-MM-dd" rows in parameter and date order.
inline QStringList Wartosci(const TFirma& firma)
{
    // The inner join leaves out parameters without values. The first column joins number and field
    // kind, so number 7 of kind 2 reads "7/2". Sorting by value last keeps rows of equal date in a
    // stable order.
    return firma.Rows(QStringLiteral(
        "SELECT p.NRPARAM || '/' || p.RODZAJPOLA, w.WARTOSC, CAST(w.DATAOBOWIAZYWANIA AS DATE) FROM PARAMNADATEWART w "
        "JOIN PARAMETRNADATE p ON p.ID_PARAMETRNADATE = w.ID_PARAMETRNADATE "
        "ORDER BY p.NRPARAM, w.DATAOBOWIAZYWANIA, w.WARTOSC"));
}

// The picker as the window layer registers it: answers with the chosen and the marked ids and keeps the
// condition it was opened with.
class TPicker {
public:
    TPicker(bool ok, int32_t wybrany, QList<int32_t> zaznaczone)
    {
        // The hook captures this object's address, so the destructor must clear it. The id and the
        // marked list are written even when the answer is false, as for a cancelled choice.
        ParamNaDateOkna::WybierzDefDok = [this, ok, wybrany, zaznaczone](const QString& where, int32_t& id,
                                                                         QList<int32_t>& marked) {
            Warunki << where;
            id = wybrany;
            marked = zaznaczone;
            return ok;
        };
    }
    ~TPicker() { ParamNaDateOkna::WybierzDefDok = nullptr; }
    TPicker(const TPicker&) = delete;
    TPicker& operator=(const TPicker&) = delete;

    // Gains one entry per opening, in call order; empty means the picker was not opened.
    QStringList Warunki;
};

} // namespace pndtest
