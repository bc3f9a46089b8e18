/*
 * Keeps the parameters of defined procedures as text and turns them into SQL literals or parameter
 * values when a statement needs them. A list saves and restores its values as one string of
 * "id:value" items, and each restored value must first pass Accepts for the parameter's kind. The
 * stored string travels through the functions in InputParamsHooks, which may be unset;
 * ReadParamsValues has to run before SaveParamsValues has any effect. The schedule class is filled
 * once from a query row and refuses an unknown cycle.
 */
#include "report-server/procedures/uProcDefBibl.h"

#include "report-server/procedures/uInputParamsHooks.h"

#include "foundation/toolbox/GlobalDates.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "database/vhFields.h"
#include "tables/generated/contact-user-crm.h"

#include <QRegularExpression>
#include <limits>

namespace {

// Blanks around the number are ignored. Empty text, other characters or a number beyond 64 bits
// give false and set value to 0.
bool TryInt64(const QString& text, int64_t& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// Turns the EConvertError of a bad date into false and leaves value as it was; other exceptions
// pass through.
bool TryDateDMY(const QString& text, TDateTime& value)
{
    try {
        value = Global::StrToDateDMY(text, true);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// A number as the server reads it: digits with an optional sign and one decimal point.
bool IsSqlNumber(const QString& text)
{
    // Takes "12", "-3.5", "12." and ".5", but not "1,5", "1e5" or empty text. The decimal
    // separator must therefore be a point before the test.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    return number.match(text).hasMatch();
}

} // namespace

TParametrProcDef::TParametrProcDef(int32_t AId, const QString& AName, const QString& ATitle, const QString& AKindText,
                                   const QString& ASize, TParamsType AKind, int32_t AWymagany, int32_t APytajOWartosc,
                                   int32_t AOpcjonalny)
    : FId(AId), FName(AName), FTitle(ATitle), FKindText(AKindText), FSize(ASize), FKind(AKind),
      FWymagany(AWymagany == 1), FOpcjonalny(AOpcjonalny > 0), FPytajOWartosc(APytajOWartosc == 1)
{
}

QString TParametrProcDef::ParamSQL() const { return (FName + u' ' + FKindText).toUpper(); }

QString TParametrProcDef::SqlStrValue() const
{
    // Varchar comes before the empty test because an empty text is still a valid literal, ''.
    if (FKind == ptVarchar) {
        QString text = FValue;
        // A star typed by the user becomes the LIKE wildcard: d'or* ends as 'd''or%'.
        text.replace(u'*', u'%');
        // Doubled apostrophes keep the value a value, whatever it holds.
        text.replace(QStringLiteral("'"), QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    // For the other kinds an empty result tells the caller that no value was given; nothing is
    // raised.
    if (FValue.isEmpty())
        return QString();
    switch (FKind) {
    case ptNumeric: {
        // With a comma as the decimal separator, "1 234,50" becomes "1234.50". The check comes
        // after both replacements, since it accepts neither blanks nor commas.
        QString text = FValue;
        text.remove(u' ');
        text.replace(FormatSettings().DecimalSeparator, u'.');
        if (!IsSqlNumber(text))
            throw EConvertError(QStringLiteral("Wartość \"%1\" parametru \"%2\" nie jest liczbą.").arg(FValue, FName));
        return text;
    }
    case ptTimeStamp: {
        TDateTime date;
        if (!TryDateDMY(FValue, date))
            throw EConvertError(QStringLiteral("Wartość \"%1\" parametru \"%2\" nie jest datą.").arg(FValue, FName));
        return Global::DateToSQL(date, QString());
    }
    // The whole-number kinds leave the switch and share the 64-bit parse below; varchar has
    // already returned and is listed only to complete the switch.
    case ptInteger:
    case ptSmallInt:
    case ptInt64:
    case ptVarchar:
        break;
    }
    int64_t number = 0;
    if (!TryInt64(FValue, number))
        throw EConvertError(QStringLiteral("Wartość \"%1\" parametru \"%2\" nie jest liczbą całkowitą.").arg(FValue, FName));
    // Writing the parsed number instead of the typed text gives a plain form: " 007" becomes "7".
    return QString::number(number);
}

// Apostrophes in a varchar are not doubled here, unlike in SqlStrValue, so the result must be
// bound as a value and not joined into a statement. Numbers are returned as typed, with the user's
// decimal separator.
QVariant TParametrProcDef::SqlValue() const
{
    switch (FKind) {
    case ptTimeStamp: {
        QString text = FValue;
        // A date may arrive already quoted as a literal; the parser needs the bare text.
        text.remove(u'\'');
        return FormatDateTime(QStringLiteral("c"), Global::StrToDateTimeDMY(text, true));
    }
    case ptVarchar: {
        QString text = FValue;
        return text.replace(u'*', u'%');
    }
    case ptInteger:
    case ptNumeric:
    case ptSmallInt:
    case ptInt64:
        break;
    }
    return FValue;
}

bool TParametrProcDef::Accepts(const QString& text) const
{
    switch (FKind) {
    case ptInteger: {
        int32_t value = 0;
        return TryStrToInt(text, value);
    }
    case ptNumeric: {
        Currency value;
        return TryStrToCurr(text, value);
    }
    case ptSmallInt: {
        int32_t value = 0;
        // Parsed as 32 bits first, then narrowed: 32767 passes and 32768 does not.
        return TryStrToInt(text, value) && value >= std::numeric_limits<int16_t>::min()
               && value <= std::numeric_limits<int16_t>::max();
    }
    case ptTimeStamp: {
        TDateTime value;
        return TryDateDMY(text, value);
    }
    case ptVarchar:
        return true;
    case ptInt64: {
        int64_t value = 0;
        return TryInt64(text, value);
    }
    }
    return false;
}

TListParamsProcDef::TListParamsProcDef(TKindListParams AKindListParams, int32_t AId_ProcDef)
    : FKindListParams(AKindListParams), FId_ProcDef(AId_ProcDef)
{
}

bool TListParamsProcDef::ShowInputParamsWindow() const
{
    if (FKindListParams != klpInput)
        return false;
    for (const auto& parametr : FListParams)
        if (parametr->PytajOWartosc())
            return true;
    return false;
}

void TListParamsProcDef::ReadParamsValues(int32_t AId_ProcDef)
{
    // An id given to the constructor wins; the argument only fills in a missing one.
    if (FId_ProcDef == 0)
        FId_ProcDef = AId_ProcDef;
    if (FId_ProcDef == 0 || FKindListParams != klpInput || !InputParamsHooks::ReadParamsValues)
        return;
    // Set before the read, so that a procedure with nothing stored yet can still have its values
    // saved after the first run.
    FValuesStore = true;
    QString values;
    if (InputParamsHooks::ReadParamsValues(FId_ProcDef, values))
        SetParamsValues(values);
}

void TListParamsProcDef::SaveParamsValues()
{
    if (FKindListParams == klpInput && FValuesStore && InputParamsHooks::SaveParamsValues)
        InputParamsHooks::SaveParamsValues(FId_ProcDef, GetParamsValues());
}

void TListParamsProcDef::AddParametr(std::unique_ptr<TParametrProcDef> AParametr)
{
    FListParams.push_back(std::move(AParametr));
}

TParametrProcDef* TListParamsProcDef::GetParametr(int AIndex) const
{
    // The returned pointer still belongs to the list and is valid until ClearParameters or the
    // list's end.
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("Indeks listy poza zakresem (%1)").arg(AIndex));
    return FListParams[size_t(AIndex)].get();
}

TParametrProcDef* TListParamsProcDef::GetParametrByName(const QString& aName) const
{
    for (const auto& parametr : FListParams)
        if (parametr->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return parametr.get();
    return nullptr;
}

void TListParamsProcDef::ClearParameters() { FListParams.clear(); }

QString TListParamsProcDef::GetParamsValues() const
{
    QStringList items;
    for (const auto& parametr : FListParams)
        items << QString::number(parametr->Id()) + u':' + parametr->Value();
    return items.join(u';');
}

// With "7:10;9:abc", parameter 7 takes 10, while an integer parameter 9 refuses "abc" and keeps
// its value.
void TListParamsProcDef::SetParamsValues(const QString& aValue)
{
    const QStringList items = aValue.split(u';');
    for (const auto& parametr : FListParams) {
        for (const QString& item : items) {
            const QStringList parts = item.split(u':');
            // Text that is not a number counts as id 0, so such an item is passed over by every
            // parameter with another id.
            if (StrToIntDef(parts.first(), 0) != parametr->Id())
                continue;
            // An item without a colon stands for an empty value, which a varchar accepts.
            const QString value = parts.size() > 1 ? parts[1] : QString();
            if (parametr->Accepts(value))
                parametr->SetValue(value);
            // The first item with the id decides, even when its value was refused; later
            // duplicates are not tried.
            break;
        }
    }
}

TProcDefRunCykl::TProcDefRunCykl(const TQPROCDEFRUNCYKL& AQuery)
{
    // The range is checked before the cast, so FCycle can hold only a named cycle: 0 to 3 pass, 4
    // raises. The query must already stand on the row to read.
    const int32_t cycle = AQuery.CYKL->AsInteger();
    if (cycle < kcDay || cycle > kcAlways)
        throw ERangeError(QStringLiteral("Nieznany rodzaj cyklu procedury definiowanej: %1").arg(cycle));
    FCycle = static_cast<TKindCycle>(cycle);
    FDayOfWeek = AQuery.DZIENTYG->AsInteger();
    FDayOfMonth = AQuery.DZIENMC->AsInteger();
    FWhereTabSterujaca = AQuery.WHERE_TABSTERUJACA->AsString();
    FActive = AQuery.AKTYWNY->AsInteger() == 1;
    FLastRunDate = AQuery.OSTURUCHOMIENIE->AsDateTime();
}
