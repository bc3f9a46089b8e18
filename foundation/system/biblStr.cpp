/*
 * Small value routines, document-kind lookups, access to single keys of the settings file and the
 * rewriting of stored filters. The filter rewriting takes one raw value from the first condition,
 * converts it separately for each condition by that condition's type code and writes it back into
 * the text. The settings routines both get their path from SetFileName(), so reads and writes meet
 * in the same file.
 */
#include "foundation/system/biblStr.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace biblStr {

namespace {

const QString SetSection = QStringLiteral("MAIN");

// Field type codes of a stored filter condition.
enum : int32_t {
    // These numbers are compared with field 7 of a stored condition, so renumbering them would
    // break filters already saved.
    ftText = 1,
    ftInteger = 3,
    ftFloat = 8,
    ftMemo = 15,
    ftWideText = 16,
};

// The raw value in the form the condition compares with; empty when the type has no form or the raw
// value does not convert.
QString ConvertedValue(const QString& raw, int32_t typeCode)
{
    try {
        switch (typeCode) {
        case ftText:
        case ftMemo:
        case ftWideText:
            return raw;
        case ftInteger:
            return QString::number(StrToInt(raw));
        // Rounded to 15 significant digits and written with a point: where the comma is the
        // decimal separator, "2,50" becomes "2.5".
        case ftFloat:
            return Global::ZastapF(QStringLiteral(","), QStringLiteral("."),
                                   FloatToStrF(StrToFloat(raw), TFloatFormat::ffGeneral, 15, 0));
        default:
            return {};
        }
    } catch (const EConvertError&) {
        // One failed conversion must not stop the other conditions: "abc" still serves a text
        // condition while an integer condition gets an empty value.
        return {};
    }
}

} // namespace

bool VarHasValue(const QVariant& value) { return value.isValid() && !value.isNull(); }

QString VarToStrEmpty(const QVariant& value) { return VarHasValue(value) ? value.toString() : QString(); }

// The comparisons count as 1 or 0, so a negative amount gives 0 - 1 = -1 and zero gives 0 - 0 = 0.
int CurrSign(Currency value) { return (value.Raw() > 0) - (value.Raw() < 0); }

QString CurrToStrDot(Currency value) { return value.ToDecimalText(); }

QString RodzajDokStatusId(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("700");
    case 1: return QStringLiteral("701");
    case 2: return QStringLiteral("702");
    case 3: return QStringLiteral("704");
    default: return {};
    }
}

QString RodzajDokStatusWarunek(int kind)
{
    // Each tail brings its own operator and so directly follows the column name; kind 0 covers two
    // codes and needs IN.
    switch (kind) {
    case 0: return QStringLiteral(" IN (700,730)");
    case 1: return QStringLiteral("=710");
    case 2: return QStringLiteral("=720");
    case 3: return QStringLiteral("=740");
    default: return {};
    }
}

QString SetFileName()
{
    const QString path = QCoreApplication::applicationFilePath();
    // The dot is sought in the file name alone, so one in a folder name does not count:
    // "/opt/app.d/tool" has no extension.
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A program without an extension (as on Linux) gets its dot here: "LumerakQOR.set", not "LumerakQORset".
    if (dot < 0)
        return path + QStringLiteral(".set");
    return path.left(path.size() - (fileName.size() - dot)) + QStringLiteral("set");
}

QString ReadSetString(const QString& key) { return TIniFile(SetFileName()).ReadString(SetSection, key, {}); }

void WriteSetString(const QString& key, const QString& value)
{
    TIniFile(SetFileName()).WriteString(SetSection, key, value);
}

QString ConvertFilterValues(const QString& filter)
{
    constexpr QChar ConditionSeparator = u'}';
    constexpr QChar PartSeparator = u'{';
    // The raw value is field 8 of the first part of the first condition; without it the filter is
    // returned unchanged.
    const QString raw = Global::GetNazwaPola(Global::GetNazwaPola(Global::GetNazwaPola(filter, 1, ConditionSeparator),
                                                                  1, PartSeparator),
                                             8);
    if (raw.isEmpty())
        return filter;
    QString result = filter;
    const int32_t count = Global::GetIloscPol(filter, ConditionSeparator);
    for (int32_t i = 1; i <= count; ++i) {
        QString condition = Global::GetNazwaPola(result, i, ConditionSeparator);
        QString first = Global::GetNazwaPola(condition, 1, PartSeparator);
        // A condition with "1" in field 5 keeps its stored value.
        if (Global::GetNazwaPola(first, 5) == QStringLiteral("1"))
            continue;
        if (Global::GetIloscPol(condition, PartSeparator) > 1)
            Global::SetNazwaPola(QStringLiteral("OR"), condition, 2, PartSeparator);
        const QString value = ConvertedValue(raw, Global::StrToInt0(Global::GetNazwaPola(first, 7)));
        Global::SetNazwaPola(value, first, 3);
        Global::SetNazwaPola(first, condition, 1, PartSeparator);
        // The pieces are copies, so the change travels outwards: field into part, part into
        // condition, condition into result.
        Global::SetNazwaPola(condition, result, i, ConditionSeparator);
    }
    return result;
}

} // namespace biblStr
