/*
 * Sets up the company tables and a configuration for tests of print jobs, and on request a session
 * with a place of issue. Tables come first, then the caller's rows, then the configuration. The
 * session is made at the first SetMscWyst, after which the global database pointers are turned to
 * the test's own connections.
 */
#include "print/dbjobs/tests/DbJobsDatabase.h"

#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/StanProgUzyt.h"
#include "system/tests/SystemTestSupport.h"

namespace dbjobstest {

struct TDbJobsDatabase::TImpl {
    explicit TImpl(const QString& aCompanyRows)
    {
        Db.FirmaFile.Execute(systest::GeneratedTables({QStringLiteral("BANK"), QStringLiteral("DEFKBI"),
                                                       QStringLiteral("MSCWYSTDOK"), QStringLiteral("NAGLOWEKWYDRUKU"),
                                                       QStringLiteral("LOGOFIRMY")})
                             + QStringLiteral(R"(
CREATE TABLE DOK (ID INTEGER NOT NULL PRIMARY KEY, DATA DATE, NAZWA VARCHAR(60), KWOTA NUMERIC(18,4), NIEPODSUM SMALLINT);
GRANT ALL ON DOK TO PUBLIC;
)"));
        if (!aCompanyRows.isEmpty())
            Db.FirmaFile.Execute(aCompanyRows);
        Konfig = std::make_unique<TKonfig>();
        Konfig->SetAktStanowisko(QStringLiteral("STANOWISKO-1"));
        Konfig->SetAktUser(5);
        Konfig->SetAktFirma(1, QStringLiteral("FIRMA1"), QStringLiteral("Firma pierwsza"), false);
    }
    ~TImpl()
    {
        // The session goes before the configuration, and both before the databases, which the
        // global pointers may still name.
        Session.reset();
        Konfig.reset();
    }

    systest::TSystemAndCompany Db;
    std::unique_ptr<TKonfig> Konfig;
    std::unique_ptr<TDMsystem> Session;
};

TDbJobsDatabase::TDbJobsDatabase(const QString& aCompanyRows) : F(std::make_unique<TImpl>(aCompanyRows)) {}

TDbJobsDatabase::~TDbJobsDatabase() = default;

void TDbJobsDatabase::Execute(const QString& aScript) const { F->Db.FirmaFile.Execute(aScript); }

void TDbJobsDatabase::SetMscWyst(int32_t aId_MscWyst)
{
    // A later call keeps the session and changes just its place of issue, so one test may switch
    // places.
    if (!F->Session) {
        F->Session = std::make_unique<TDMsystem>();
        // The session's own connections stay unused: the program's are the test databases.
        GlobalSystemDatabase = &F->Db.System;
        GlobalSystemTransaction = &F->Db.SystemTransaction;
        GlobalFirmaDatabase = &F->Db.Firma;
        GlobalFirmaTransaction = &F->Db.FirmaTransaction;
    }
    F->Session->StanProgUzyt()->SetId_MscWyst(aId_MscWyst);
}

} // namespace dbjobstest
