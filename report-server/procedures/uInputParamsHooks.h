#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class TListParamsProcDef;

// What a defined procedure reaches of the windows of an interactive program. The report server installs
// none of them, so its unattended pass never waits for a person.
namespace InputParamsHooks {

// The input-parameter window: (procedure id, test run, input list) -> confirmed. The window writes the
// values it shows back into the list, also when it is cancelled.
using TInputParamsWindow = std::function<bool(int32_t AProcDefId, bool aTestowanie, TListParamsProcDef& AListParams)>;
extern TInputParamsWindow InputParamsWindow;

// The input values a user gave a procedure last time, kept in the user's settings: Read gives true and
// the stored text when there is one; Save stores the text.
using TReadParamsValues = std::function<bool(int32_t AProcDefId, QString& AValues)>;
using TSaveParamsValues = std::function<void(int32_t AProcDefId, const QString& AValues)>;
extern TReadParamsValues ReadParamsValues;
extern TSaveParamsValues SaveParamsValues;

} // namespace InputParamsHooks
