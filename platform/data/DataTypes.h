#pragma once

#include <QFlags>
#include <QString>

#include <cstdint>

// The vocabulary shared by data sets, fields, parameters and data sources.

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftSingle,
    ftTimeStampOffset,
};

// The type's name as messages show it ("Integer", "String", "BCD" ...).
QString FieldTypeName(TFieldType type);

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

// dsCalcFields and dsFilter are the temporary states in which OnCalcFields and OnFilterRecord run;
// dsOldValue and dsNewValue are the states in which a field's old or new value is asked for.
enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields,
    dsFilter,
    dsOldValue,
    dsNewValue,
};

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = QFlags<TLocateOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TFilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = QFlags<TFilterOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// What an error event decides: raise the error, end the operation silently, or try once more.
enum TDataAction { daFail, daAbort, daRetry };

// The notifications a data set sends to its data sources.
enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
};

// How a field's value is held in a record buffer.
enum class TFieldStorage : uint8_t {
    None,
    Int16,
    Int32,
    Int64,
    Double,
    Currency,   // Currency::Raw()
    Scaled,     // int64 scaled by 10^Size (exact decimal)
    DateTime,   // TDateTime as double
    Boolean,
    Text,       // Latin-1 or UTF-16, held in the data set's value heap
    Bytes,      // bytes, held in the data set's value heap
};
