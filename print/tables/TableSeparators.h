#pragma once

#include <QChar>

// The separators of column records: fields within a record, records within a list.
namespace TableSeparators {

inline const QChar Field(0x0F);
inline const QChar Record(0x0E);

} // namespace TableSeparators
