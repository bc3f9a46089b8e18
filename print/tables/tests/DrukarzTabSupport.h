/*
 * Sets up what a table-printing test needs: a Firebird table with twelve known rows, the field
 * definitions for it, an open query and a printer whose files land in a temporary folder.
 * Constructing TDrukarzTabFixture creates the database from Schema, connects, points the global
 * database and transaction at its own members, opens the query and hands it to Drukarz. A test
 * then adds columns through Pole, prints, and fetches the result with Plik or Sciezka. As the two
 * globals are shared by the whole process, only one fixture may be alive at a time.
 */
#pragma once

#include "database/DefFields.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/tables/DrukarzTab.h"
#include "print/tables/tests/TableTestSupport.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace drukarztabtest {

// Twelve documents: a name, a number, an amount, a date, debit and credit amounts and a quantity.
inline QString Schema()
{
    QString sql = QStringLiteral(R"(
CREATE TABLE DOKTAB (ID INTEGER NOT NULL, NAZWA VARCHAR(30), NUMER INTEGER, KWOTA NUMERIC(18,4), DATA TIMESTAMP,
  KWOTAWN NUMERIC(18,4), KWOTAMA NUMERIC(18,4), ILOSC NUMERIC(18,4), KOD SMALLINT, UWAGI BLOB SUB_TYPE TEXT,
  DUZA BIGINT, CONSTRAINT PK_DOKTAB PRIMARY KEY (ID));
GRANT ALL ON DOKTAB TO PUBLIC;
)");
    // KWOTA adds up to 78006.00 (78 * 1000 + 12 * 0.5) and ILOSC to 9.750 (78 * 0.125); the
    // expected sums in the tests rest on these figures. KWOTAWN is nonzero only in row 1 and
    // KWOTAMA only in row 2, so a balance involves just those two rows.
    for (int i = 1; i <= 12; ++i)
        sql += QStringLiteral("INSERT INTO DOKTAB VALUES (%1, 'Dokument %1', %2, %3, '2026-01-%4', %5, %6, %7, 1, 'Uwagi', 5000000000);\n")
                   .arg(i)
                   .arg(i == 3 ? 1234567 : i == 4 ? -123456 : i * 10)
                   .arg(i * 1000 + 0.5, 0, 'f', 2)
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i == 1 ? 150 : 0)
                   .arg(i == 2 ? 100 : 0)
                   .arg(i * 0.125, 0, 'f', 3);
    return sql;
}

inline int32_t Definicje()
{
    // The static runs the registration once per process; later fixtures reuse the same id although
    // each of them has a database of its own.
    static const int32_t id = [] {
        auto pola = std::make_shared<TdefPol>();
        pola->DodajPoleDef("ID", ftInteger, 0, true, true, "Id", "", "", rpData, rwInne, false, false);
        pola->DodajPoleDef("NAZWA", ftString, 30, false, true, "Nazwa", "", "", rpData, rwInne, false, false);
        pola->DodajPoleDef("NUMER", ftInteger, 0, false, true, "Numer", "", "", rpData, rwInne, false, false);
        pola->DodajPoleDef("KWOTA", ftCurrency, 0, false, true, "Kwota", "", "", rpData, rwWartosc, false, false);
        pola->DodajPoleDef("DATA", ftDateTime, 0, false, true, "Data", "", "", rpData, rwData, false, false);
        pola->DodajPoleDef("KWOTAWN", ftCurrency, 0, false, true, "Wn", "", "", rpData, rwWartosc, false, false);
        pola->DodajPoleDef("KWOTAMA", ftCurrency, 0, false, true, "Ma", "", "", rpData, rwWartosc, false, false);
        pola->DodajPoleDef("ILOSC", ftBCD, 0, false, true, "Ilość", "", "", rpData, rwIlosc, false, false);
        pola->DodajPoleDef("KOD", ftSmallint, 0, false, true, "Kod", "", "", rpData, rwInne, false, false);
        pola->DodajPoleDef("UWAGI", ftMemo, 0, false, true, "Uwagi", "", "", rpData, rwInne, false, false);
        pola->DodajPoleDef("DUZA", ftLargeint, 0, false, true, "Duża", "", "", rpData, rwInne, false, false);
        return RegisterDefTabeli("DOKTAB", QString(), pola);
    }();
    return id;
}

// The documents in an embedded database as a query of framework fields, and a text-table printer on a
// device of its own writing its files into a temporary folder.
class TDrukarzTabFixture {
public:
    TDrukarzTabFixture() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
        Query.SetDatabase(&FDb);
        Query.SetTransaction(&FTr);
        Query.SetPrimaryTableName(QStringLiteral("DOKTAB"));
        Query.SetIdColumns(QStringLiteral("ID"));
        Query.AddFields(Definicje(), QStringLiteral("*"));
        Query.SqlSet(QStringLiteral("ID, NAZWA, NUMER, KWOTA, DATA, KWOTAWN, KWOTAMA, ILOSC, KOD, UWAGI, DUZA"), QStringLiteral("DOKTAB"), QString(),
                     QString(), QString(), QStringLiteral("ID"));
        Query.vhOpen(QString());
        Urzadzenie.KatalogPlikow = Katalog.Path();
        Urzadzenie.SetNiePokazujInfoPowstalePliki(true);
        Drukarz.PlikDoDruku = &Query;
        Ustawienia(Drukarz);
    }

    // A text page of 80 columns by 280 mm, six lines to the inch, files into the temporary folder.
    void Ustawienia(TDrukarz& drukarz) const
    {
        drukarz.Ustaw.KatalogPlikow = Katalog.Path();
        drukarz.Ustaw.lpi8 = false;
        drukarz.Ustaw.NrUstawienStrTxt = 2;
        drukarz.Ustaw.SzerokoscTekst1 = 203;
        drukarz.Ustaw.WysokoscTekst1 = 280;
        drukarz.Ustaw.RodzTabTekst = 0;
        drukarz.Urzadzenie().SetRodzajDrukowania(rdDoPlikuTxt);
    }
    // Query is closed while its transaction and database still exist, and the globals are cleared
    // so that they do not keep pointing at members about to be destroyed.
    ~TDrukarzTabFixture()
    {
        Query.Close();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
    TDrukarzTabFixture(const TDrukarzTabFixture&) = delete;
    TDrukarzTabFixture& operator=(const TDrukarzTabFixture&) = delete;

    TField* Pole(const char* nazwa) const { return Query.FieldByName(QString::fromLatin1(nazwa)); }

    // The one file of the pattern the run wrote, and removes it.
    QByteArray Plik(const QString& wzor) const
    {
        // No match and several matches both give an empty array, so a stray second file looks to
        // the test like a missing printout.
        const QStringList pliki = QDir(Katalog.Path()).entryList({wzor}, QDir::Files);
        if (pliki.size() != 1)
            return QByteArray();
        QFile f(Katalog.File(pliki.first()));
        const QByteArray tresc = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // With the file gone, the same test can print again and still find exactly one match.
        f.remove();
        return tresc;
    }
    // Leaves the file in place so that an outside tool can read it. Two matches give an empty path
    // just as none does, so remove the file before printing another of the same kind.
    QString Sciezka(const QString& wzor) const
    {
        const QStringList pliki = QDir(Katalog.Path()).entryList({wzor}, QDir::Files);
        return pliki.size() == 1 ? Katalog.File(pliki.first()) : QString();
    }

    // Members are built from top to bottom and destroyed in reverse, so their order matters: FMode
    // comes before any database object, FDb and FTr outlive Query, and Urzadzenie outlives
    // Drukarz, which is given its address.
    TDbErrorHandlingTypeScope FMode{htBezOkna};
    tabletest::TMessageLog Komunikaty;
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
    TvhQuery Query;
    vhtest::TempDir Katalog;
    TAllPrinter Urzadzenie;
    TDrukarzTab Drukarz{&Urzadzenie};
};

} // namespace drukarztabtest
