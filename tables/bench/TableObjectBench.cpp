#include "tables/generated/Registry.h"
#include "tables/generated/trade-stock-bookkeeping.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
