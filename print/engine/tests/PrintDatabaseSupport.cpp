/*
 * Gives the print tests a working system database and configuration. The constructor runs one
 * script, the generated table definitions followed by the fixture's own DDL, and then names the
 * workstation. Later calls go to either object held in TImpl: settings and the station id through
 * Konfig, SQL through Db.
 */
#include "print/engine/tests/PrintDatabaseSupport.h"

#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <QFile>

namespace printtest {

namespace {

QString FixtureDdl()
{
    QFile fixture(QStringLiteral(PRINT_TESTS_DIR "/PrintSettingsTables.sql"));
    // A file that cannot be opened gives an empty string, so the script then creates just the
    // generated tables.
    if (!fixture.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(fixture.readAll());
}

} // namespace

struct TPrintDatabase::TImpl {
    TImpl()
    {
        Db.SystemFile.Execute(systest::GeneratedTables(
                                  {QStringLiteral("PRINT_STANPARAMS"), QStringLiteral("PRINT_STANPARAMSDEF"),
                                   QStringLiteral("PRINT_FIRMAPARAMS"), QStringLiteral("PRINT_PARAMS"),
                                   QStringLiteral("PRINT_KIT_NAGL"), QStringLiteral("PRINT_KIT_POZ")})
                              + FixtureDdl());
        Konfig.SetAktStanowisko(QStringLiteral("STANOWISKO-1"));
    }
    // Declared before Konfig, so the database is built first and destroyed last.
    systest::TSystemAndCompany Db;
    TKonfig Konfig;
};

TPrintDatabase::TPrintDatabase() : F(std::make_unique<TImpl>()) {}

// Defined here because unique_ptr needs the complete TImpl to delete it.
TPrintDatabase::~TPrintDatabase() = default;

void TPrintDatabase::SetFirma(int32_t aId) { F->Konfig.SetAktFirma(aId, QStringLiteral("F"), QStringLiteral("Firma"), false); }

int32_t TPrintDatabase::StanowiskoId() const { return F->Konfig.AktStanowiskoId(); }

QString TPrintDatabase::StationParam(int32_t aNumber) const
{
    const QStringList rows = Rows(QStringLiteral("SELECT WARTOSC FROM KONFSTANOW WHERE NUMERPARAM = %1 AND ID_STANOW = %2")
                                      .arg(aNumber)
                                      .arg(StanowiskoId()));
    // value(0) turns an empty result into an empty string, where indexing would be out of range.
    return rows.value(0);
}

QStringList TPrintDatabase::Rows(const QString& aSql) const { return systest::TSystemAndCompany::Rows(F->Db.SystemFile, aSql); }

void TPrintDatabase::Execute(const QString& aScript) const { F->Db.SystemFile.Execute(aScript); }

} // namespace printtest
