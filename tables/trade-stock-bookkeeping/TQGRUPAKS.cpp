#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

// A new group's document format starts as an empty text, not as null; a row that could not be appended
// is left alone.
bool TQGRUPAKS::vhAppendNextRow(const QString& param)
{
    const bool appended = TvhQuery::vhAppendNextRow(param);
    if (appended)
        FormatDok->SetAsString(QString());
    return appended;
}
