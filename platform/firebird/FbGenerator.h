#pragma once

#include <QString>
#include <cstdint>

class TFbTransaction;

// Generators (sequences). A name that is a regular identifier is used as written (the server ignores
// its letter case); any other name is quoted, so a name can never change the statement.
namespace FbGenerator {

// GEN_ID(name, step) in the transaction: the generator's value after adding step.
int64_t GenId(TFbTransaction& transaction, const QString& name, int64_t step);
// NEXT VALUE FOR name.
int64_t NextValue(TFbTransaction& transaction, const QString& name);
// The name as it is written into a statement.
QString SqlName(const QString& name);

} // namespace FbGenerator
