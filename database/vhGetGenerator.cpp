/*
 * Hands out new row ids from Firebird generators, so that one query serves a whole block of ids.
 * TvhGetGenerator looks up or creates the TvhGenerator of a table, and that object answers from
 * its queue, running its prepared statement again when the queue is empty. The statements share
 * one transaction, begun by the first request before a statement is prepared in it.
 */
#include "database/vhGetGenerator.h"

#include "database/vhDatabase.h"
#include "database/vhTransaction.h"
#include "platform/firebird/FbGenerator.h"
#include "platform/firebird/FbStatement.h"

namespace vhGetGenerator {

std::function<QString(const QString& aTableName)> ShortGeneratorName;

QString GeneratorName(const QString& aTableName)
{
    const QString shortName = ShortGeneratorName ? ShortGeneratorName(aTableName) : QString();
    return shortName.isEmpty() ? QStringLiteral("GEN_") + aTableName : shortName;
}

} // namespace vhGetGenerator

TvhGenerator::TvhGenerator(const QString& aTableName, TvhTransaction& aTransaction, int32_t aBufferSize)
    : fQueryGen(std::make_unique<TFbStatement>()), fBufferSize(aBufferSize)
{
    fQueryGen->SetDatabase(aTransaction.DefaultDatabase());
    fQueryGen->SetTransaction(&aTransaction);
    // The name is quoted unless it is a plain identifier, so a table name cannot change the statement.
    fQueryGen->SetSQL(QStringLiteral("SELECT GEN_ID(%1, %2) from RDB$DATABASE")
                          .arg(FbGenerator::SqlName(vhGetGenerator::GeneratorName(aTableName)))
                          .arg(aBufferSize));
    fQueryGen->Prepare();
}

TvhGenerator::~TvhGenerator() { fQueryGen->Close(); }

int64_t TvhGenerator::GetId64()
{
    if (fBufferedIdList.empty()) {
        // GEN_ID raises the generator by the block size and returns the new value, which is the
        // last id of the block. With a size of 10 and a result of 120, the queue receives 111 to
        // 120. The size has to be at least 1 for a fetch to yield an id.
        fQueryGen->ExecQuery();
        const int64_t last = fQueryGen->Field(0).AsInt64();
        for (int64_t id = last - fBufferSize + 1; id <= last; ++id)
            fBufferedIdList.push_back(id);
    }
    const int64_t id = fBufferedIdList.front();
    fBufferedIdList.pop_front();
    return id;
}

TvhGetGenerator::TvhGetGenerator(TvhDatabase* aDatabase, int32_t aBufferSize)
    : FDatabase(aDatabase), FTransaction(std::make_unique<TvhTransaction>()), FBufferSize(aBufferSize)
{
    FTransaction->SetDefaultDatabase(FDatabase);
    FTransaction->SetAsReadOnly(true);
}

TvhGetGenerator::~TvhGetGenerator()
{
    // The statements run in this transaction, so they are closed and destroyed before it goes.
    FGeneratorList.clear();
    FTransaction.reset();
}

TvhGenerator& TvhGetGenerator::Generator(const QString& aTableName)
{
    if (!FTransaction->Active())
        FTransaction->vhBeginTrans(QString());
    const QString key = aTableName.toUpper();
    auto found = FGeneratorList.find(key);
    if (found == FGeneratorList.end())
        found = FGeneratorList.emplace(key, std::make_unique<TvhGenerator>(aTableName, *FTransaction, FBufferSize)).first;
    return *found->second;
}

int32_t TvhGetGenerator::GetIdValue(const QString& aTableName)
{
    return static_cast<int32_t>(static_cast<uint32_t>(GetIdValue64(aTableName)));
}

int64_t TvhGetGenerator::GetIdValue64(const QString& aTableName) { return Generator(aTableName).GetId64(); }
