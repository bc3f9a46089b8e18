#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class TFbStatement;
class TvhDatabase;
class TvhTransaction;

namespace vhGetGenerator {

// Filled by the table objects from their catalogue: the generator of a table whose "GEN_" + name would
// pass Firebird's 31-byte limit and was given a shorter name; empty for every other table.
extern std::function<QString(const QString& aTableName)> ShortGeneratorName;

// The generator of a table's ids: "GEN_" + the table name, or the shorter name the table was given.
QString GeneratorName(const QString& aTableName);

} // namespace vhGetGenerator

// The ids of one table's generator (vhGetGenerator::GeneratorName), fetched from the server in blocks and handed out one
// at a time, in ascending order.
class TvhGenerator {
public:
    TvhGenerator(const QString& aTableName, TvhTransaction& aTransaction, int32_t aBufferSize);
    ~TvhGenerator();
    TvhGenerator(const TvhGenerator&) = delete;
    TvhGenerator& operator=(const TvhGenerator&) = delete;

    int64_t GetId() { return GetId64(); }
    int64_t GetId64();

private:
    std::unique_ptr<TFbStatement> fQueryGen;
    std::deque<int64_t> fBufferedIdList;
    int32_t fBufferSize;
};

// The per-connection source of new row ids: one generator per table name (letter case ignored), all in
// one private read-only transaction that stays open for the life of the cache.
class TvhGetGenerator {
public:
    TvhGetGenerator(TvhDatabase* aDatabase, int32_t aBufferSize);
    ~TvhGetGenerator();
    TvhGetGenerator(const TvhGetGenerator&) = delete;
    TvhGetGenerator& operator=(const TvhGetGenerator&) = delete;

    // The low 32 bits of the next id.
    int32_t GetIdValue(const QString& aTableName);
    int64_t GetIdValue64(const QString& aTableName);

private:
    TvhGenerator& Generator(const QString& aTableName);

    std::map<QString, std::unique_ptr<TvhGenerator>> FGeneratorList;
    TvhDatabase* FDatabase;
    std::unique_ptr<TvhTransaction> FTransaction;
    int32_t FBufferSize;
};
