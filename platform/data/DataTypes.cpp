/*
 * Maps each field type to its display text through one switch, with no table or state to keep in
 * step.
 */
#include "platform/data/DataTypes.h"

// The texts are written out by hand because they don't follow one pattern: ftSmallint gives
// "SmallInt" while ftShortint gives "Shortint". A new enumerator needs its own case here, or it is
// reported as "Unknown".
QString FieldTypeName(TFieldType type)
{
    // There is no default label, so a compiler that checks enum switches can warn when an
    // enumerator has no case.
    switch (type) {
    case ftUnknown: return QStringLiteral("Unknown");
    case ftString: return QStringLiteral("String");
    case ftSmallint: return QStringLiteral("SmallInt");
    case ftInteger: return QStringLiteral("Integer");
    case ftWord: return QStringLiteral("Word");
    case ftBoolean: return QStringLiteral("Boolean");
    case ftFloat: return QStringLiteral("Float");
    case ftCurrency: return QStringLiteral("Currency");
    case ftBCD: return QStringLiteral("BCD");
    case ftDate: return QStringLiteral("Date");
    case ftTime: return QStringLiteral("Time");
    case ftDateTime: return QStringLiteral("DateTime");
    case ftBytes: return QStringLiteral("Bytes");
    case ftVarBytes: return QStringLiteral("VarBytes");
    case ftAutoInc: return QStringLiteral("AutoInc");
    case ftBlob: return QStringLiteral("Blob");
    case ftMemo: return QStringLiteral("Memo");
    case ftGraphic: return QStringLiteral("Graphic");
    case ftFmtMemo: return QStringLiteral("FmtMemo");
    case ftFixedChar: return QStringLiteral("FixedChar");
    case ftWideString: return QStringLiteral("WideString");
    case ftLargeint: return QStringLiteral("LargeInt");
    case ftGuid: return QStringLiteral("Guid");
    case ftTimeStamp: return QStringLiteral("TimeStamp");
    case ftFMTBcd: return QStringLiteral("FMTBcd");
    case ftFixedWideChar: return QStringLiteral("FixedWideChar");
    case ftWideMemo: return QStringLiteral("WideMemo");
    case ftLongWord: return QStringLiteral("LongWord");
    case ftShortint: return QStringLiteral("Shortint");
    case ftByte: return QStringLiteral("Byte");
    case ftExtended: return QStringLiteral("Extended");
    case ftSingle: return QStringLiteral("Single");
    case ftTimeStampOffset: return QStringLiteral("TimeStampOffset");
    }
    // Reached only when the argument holds a number that is no enumerator, for instance after a
    // cast from an integer.
    return QStringLiteral("Unknown");
}
