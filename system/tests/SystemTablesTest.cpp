/*
 * Checks that the query classes in namespace systemdb bind the columns of the system database
 * although company classes share their names. One temporary database holds the four tables
 * concerned with one row each. For each table the test compares the field names of both classes,
 * then opens the system query and compares the row it reads. Fields and values are joined into one
 * text, so a missing, extra or reordered column shows up as a difference.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/generated/contact-user-crm.h"
#include "tables/generated/planning-cash-register-packing-staff.h"
#include "tables/generated/report-server-jobs.h"
#include "tables/generated/system-database.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The document is inserted as the bytes 25 50 44 46, which read back as the text %PDF.
QString Ddl()
{
    return systest::GeneratedTables({QStringLiteral("RAPORTRB"), QStringLiteral("RAPORTFOLDERRB"),
                                     QStringLiteral("DODDOKUMZEW"), QStringLiteral("KONFFIRMY")})
        + QStringLiteral(R"(
INSERT INTO RAPORTFOLDERRB (ID_RAPORTFOLDERRB, ID_PARENT, NAZWA, WINDOWID) VALUES (3, 1, 'Sprzedaż', 40);
INSERT INTO RAPORTRB (ID_RAPORTRB, ID_RAPORTFOLDERRB, NAZWA, TEMPLATE, PRZELACZNIK1, UTF8CONNECTION)
  VALUES (9, 3, 'Faktura', 'szablon', 2, 1);
INSERT INTO DODDOKUMZEW (ID_DODDOKUMZEW, NAZWAPLIKU, DOKUMENT, COMPRESSION) VALUES (4, 'umowa.pdf', x'25504446', 1);
INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (12, 'tak');
)");
}

QStringList FieldNames(const TvhQuery& query)
{
    QStringList names;
    for (const auto& field : query.Fields())
        names << field->FieldName();
    return names;
}

// Null gets its own text, so it cannot be mistaken for an empty string.
QStringList RowTexts(const TvhQuery& query)
{
    QStringList texts;
    for (const auto& field : query.Fields())
        texts << (field->IsNull() ? QStringLiteral("<null>") : field->AsString());
    return texts;
}

// SystemFields and CompanyFields are joined with commas and Row with bars, in the order in which
// the class binds its fields.
struct TCase {
    std::function<TvhQuery*()> MakeSystem;
    std::function<TvhQuery*()> MakeCompany;
    const char* Table;
    const char* SystemFields;
    const char* CompanyFields;
    const char* Row;
};

// Gives unrelated query classes one common type, so they fit in one table of cases. Each call
// makes a new object that the caller must delete.
template <class T>
std::function<TvhQuery*()> Make()
{
    return [] { return new T(); };
}

// The system database's classes of these tables bind their own columns, whatever the company classes of the
// same names bind.
TEST(SystemTables, ClassesSharingCompanyClassNamesBindTheirOwnColumns)
{
    tables::AssignTableDefinitionIds();
    vhtest::TempFirebirdDatabase file{Ddl()};
    TvhDatabase db;
    vhdbtest::ConnectEmbedded(db, file);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&db);
    // RAPORTRB differs by PRZELACZNIK1, which only the system class binds; its value 2 is the
    // seventh in the row. DODDOKUMZEW shares just its first two columns, while the other two
    // tables match in both classes and guard against a change in either.
    const TCase cases[] = {
        {Make<systemdb::TQRAPORTRB>(), Make<TQRAPORTRB>(), "RAPORTRB",
         "ID_RAPORTRB,ID_RAPORTFOLDERRB,NAZWA,TEMPLATE,FILTR,ZNACZNIK,PRZELACZNIK1,CZY_ARCHIWIZOWAC,UTF8CONNECTION",
         "ID_RAPORTRB,ID_RAPORTFOLDERRB,NAZWA,TEMPLATE,FILTR,ZNACZNIK,CZY_ARCHIWIZOWAC,UTF8CONNECTION",
         "9|3|Faktura|szablon|<null>|<null>|2|<null>|1"},
        {Make<systemdb::TQRAPORTFOLDERRB>(), Make<TQRAPORTFOLDERRB>(), "RAPORTFOLDERRB",
         "ID_RAPORTFOLDERRB,ID_PARENT,NAZWA,WINDOWID", "ID_RAPORTFOLDERRB,ID_PARENT,NAZWA,WINDOWID",
         "3|1|Sprzedaż|40"},
        {Make<systemdb::TQDODDOKUMZEW>(), Make<TQDODDOKUMZEW>(), "DODDOKUMZEW",
         "ID_DODDOKUMZEW,NAZWAPLIKU,DOKUMENT,COMPRESSION",
         "ID_DODDOKUMZEW,NAZWAPLIKU,LINK,TYP,NRWERSJI,KLU_ID_DODDOKUMZEW,JESTPODWERSJA,ID_UZYTKOWNIK",
         "4|umowa.pdf|%PDF|1"},
        {Make<systemdb::TQKonfFirmy>(), Make<TQKonfFirmy>(), "KONFFIRMY", "NUMERPARAM,WARTOSC",
         "NUMERPARAM,WARTOSC", "12|tak"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Table);
        // The company query is never given a database: its fields exist once it is constructed,
        // and that is enough to compare names.
        std::unique_ptr<TvhQuery> company(c.MakeCompany());
        EXPECT_EQ(FieldNames(*company).join(u','), QString::fromLatin1(c.CompanyFields));
        std::unique_ptr<TvhQuery> query(c.MakeSystem());
        EXPECT_EQ(query->PrimaryTableName(), QString::fromLatin1(c.Table));
        // The row below is compared by position, so it would mean nothing with the wrong fields.
        ASSERT_EQ(FieldNames(*query).join(u','), QString::fromLatin1(c.SystemFields));
        query->SetDatabase(&db);
        query->SetTransaction(&tr);
        query->SqlSet(QStringLiteral("*"), QString::fromLatin1(c.Table), QString());
        ASSERT_TRUE(query->vhOpen(QString()));
        // Read as UTF-8 because the folder name Sprzedaż has a letter that Latin-1 lacks.
        EXPECT_EQ(RowTexts(*query).join(u'|'), QString::fromUtf8(c.Row));
        // Closed before the next case, since the cases share one database and one transaction.
        query->vhClose(QString());
    }
}

} // namespace
