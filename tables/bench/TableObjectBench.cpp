#include "tables/CatalogueIndex.h"
#include "tables/generated/Registry.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "testing/FirebirdFixture.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <string>

namespace {

// Constructing a table object creates every field from its definition; the document header has the most.
void BM_ConstructDocumentHeader(benchmark::State& state)
{
    tables::AssignTableDefinitionIds();
    for (auto _ : state) {
        TQNAGL headers;
        benchmark::DoNotOptimize(headers.ID_NAGL);
    }
}
BENCHMARK(BM_ConstructDocumentHeader);

void BM_AssignDefinitionIdsAgain(benchmark::State& state)
{
    tables::AssignTableDefinitionIds();
    for (auto _ : state)
        tables::AssignTableDefinitionIds();
}
BENCHMARK(BM_AssignDefinitionIdsAgain);

// The embedded company database of the generated schema, connected as the default company database;
// made on first use, as making it runs a few thousand statements.
class TCompanyDatabase {
public:
    TCompanyDatabase()
    {
        QFile schema(QStringLiteral(TABLES_SCHEMA_FILE));
        if (!schema.open(QIODevice::ReadOnly))
            return;
        FFile = std::make_unique<vhtest::TempFirebirdDatabase>(QString::fromUtf8(schema.readAll()));
        const QFileInfo info(FFile->FilePath());
        FDb.SetRemoteSerwer(false);
        FDb.SetDatabaseDir(info.absolutePath());
        FDb.SetDatabaseFileName(info.fileName());
        FDb.SetDatabaseFileExt(QString());
        FDb.PrepareParams();
        FDb.SetConnected(true);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
        tables::AssignTableDefinitionIds();
    }
    ~TCompanyDatabase()
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
    bool Ready() const { return FFile != nullptr; }
    TvhTransaction& Transaction() { return FTr; }

private:
    std::unique_ptr<vhtest::TempFirebirdDatabase> FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TCompanyDatabase& CompanyDatabase()
{
    static TCompanyDatabase database;
    return database;
}

// One class: construct it, open it (on its own statement when its constructor sets one, else on its table;
// a class without a table is only constructed), close and free it.
void ConstructAndOpen(benchmark::State& state, const tables::TCatalogueClass* info)
{
    TCompanyDatabase& database = CompanyDatabase();
    if (!database.Ready()) {
        state.SkipWithError("no generated schema");
        return;
    }
    const QString table = QString::fromLatin1(info->Table);
    try {
        for (auto _ : state) {
            std::unique_ptr<TvhQuery> query(info->Create(nullptr));
            if (!table.isEmpty()) {
                if (query->SqlSelect().isEmpty())
                    query->SqlSet(QStringLiteral("*"), table, QString());
                if (!query->vhOpen(QString())) {
                    state.SkipWithError("the table does not open");
                    break;
                }
                query->vhClose(QString());
            }
            benchmark::DoNotOptimize(query.get());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    if (database.Transaction().Active())
        database.Transaction().vhRollback(QString());
}

void RegisterEveryClass()
{
    for (const tables::TCatalogueClass& info : tables::CatalogueClasses())
        benchmark::RegisterBenchmark((std::string("BM_ConstructAndOpen/") + info.ClassName).c_str(), ConstructAndOpen,
                                     &info)
            ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterEveryClass();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
