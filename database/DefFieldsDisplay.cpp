/*
 * Keeps the display and edit formats of each display kind and answers questions about a data
 * field: its description, kind, flags, SQL name, definition and number of decimals. The answers
 * come from the field extension TmyFieldExt, which FieldExt finds by a cast; a field without it
 * gets a default or its own plain property. GetFieldDecimals goes from the field to its display
 * kind and from there to the one set of formats that FormatyWysw shares, so changing an edit
 * format there also changes the decimals counted from it.
 */
#include "database/DefFields.h"

#include "platform/data/Field.h"
#include "platform/data/Variants.h"

namespace {

// Gives null for a null field too, because dynamic_cast passes null through. The getters that use
// nothing but this result therefore accept a null field.
const TmyFieldExt* FieldExt(const TField* field)
{
    return dynamic_cast<const TmyFieldExt*>(field);
}

// Kinds whose decimals are counted in their current edit format.
bool DecimalsFromEditFormat(TrodzajWysw kind)
{
    // rwCztery and rwBezPrecinka are absent because GetDecimalsForRodzajWysw settles them before
    // asking here.
    switch (kind) {
    case rwIlosc:
    case rwIloscZero:
    case rwCena:
    case rwWartosc:
    case rwWartoscZero:
    case rwProcent:
    case rwCzas:
    case rwWaga:
    case rwCenaBezWal:
    case rwProcentBezProc:
    case rwWartoscBezWal:
    case rwCenaZakupuKart:
    case rwIloscGM:
    case rwIloscZeroGM:
    case rwCenaSprzUmProm:
    case rwIloscKPCzynnosci:
    case rwIloscZZerem:
    case rwCenaEwid:
    case rwWartoscTrzy:
        return true;
    default:
        return false;
    }
}

} // namespace

// The zeros after the dot of an edit format also decide the decimals of the kinds in
// DecimalsFromEditFormat: "##0.000" instead of "##0.00" would raise the answer from 2 to 3.
TFormatyWysw::TFormatyWysw()
{
    const QString edit2 = QStringLiteral("##0.00");
    const QString display2 = QStringLiteral(",##0.00");
    for (TrodzajWysw kind : {rwIlosc, rwIloscZero, rwCena, rwWartosc, rwWartoscZero, rwCenaBezWal, rwProcentBezProc,
             rwWartoscBezWal, rwCenaZakupuKart, rwIloscGM, rwIloscZeroGM, rwCenaSprzUmProm}) {
        SetEditFormat(kind, edit2);
        SetDisplayFormat(kind, display2);
    }
    SetEditFormat(rwProcent, edit2);
    // The percent sign, like the units below, stands only in the display format, so it is not part
    // of the text being edited.
    SetDisplayFormat(rwProcent, QStringLiteral(",##0.00%"));
    SetEditFormat(rwCzas, display2);
    SetDisplayFormat(rwCzas, QStringLiteral(",##0.00 dni"));
    SetEditFormat(rwWaga, display2);
    SetDisplayFormat(rwWaga, QStringLiteral(",##0.00 kg"));
    SetEditFormat(rwCztery, QStringLiteral("##0.0000"));
    SetDisplayFormat(rwCztery, QStringLiteral(",##0.0000"));
    SetEditFormat(rwBezPrecinka, QStringLiteral("##0"));
    SetDisplayFormat(rwBezPrecinka, QStringLiteral(",##0"));
    SetDisplayFormat(rwCzasGodzMin, QStringLiteral("hh:nn"));
    SetDisplayFormat(rwCzasGodzMinSek, QStringLiteral("hh:nn:ss"));
    SetEditFormat(rwMiesiac, QStringLiteral("##0"));
    SetDisplayFormat(rwMiesiac, QStringLiteral(",##0 m-c"));
    SetEditFormat(rwIloscKPCzynnosci, QStringLiteral("##0"));
    SetDisplayFormat(rwIloscKPCzynnosci, QStringLiteral(",##0"));
    // The thousands separator belongs to the edit format here, not to the display format.
    SetEditFormat(rwWartoscTrzy, QStringLiteral(",##0.000"));
    SetDisplayFormat(rwWartoscTrzy, QStringLiteral("##0.000"));
}

int TFormatyWysw::Slot(TrodzajWysw kind)
{
    // rwIloscZZerem has no place of its own. Whatever is stored by slot is common to it and
    // rwIloscZeroGM.
    return kind == rwIloscZZerem ? int(rwIloscZeroGM) : int(kind);
}

TFormatyWysw& FormatyWysw()
{
    // Built on the first call and kept until the program ends; the returned reference lets a
    // caller change the formats for everyone who asks later.
    static TFormatyWysw formats;
    return formats;
}

int CountDecimalsInFormat(const QString& format)
{
    // With a dot only the unbroken zeros right after it count: ",##0.00%" leaves "00%" and gives
    // 2. Without one the format is read from its start, so "##0" stops at "#" and gives 0.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const QString decimals = dot < 0 ? format : format.mid(dot + 1);
    int count = 0;
    while (count < decimals.size() && decimals.at(count) == QLatin1Char('0'))
        ++count;
    return count;
}

int GetDecimalsForRodzajWysw(TrodzajWysw kind)
{
    // Stays 4 even when the formats of this kind are changed at run time.
    if (kind == rwCztery)
        return 4;
    if (kind == rwBezPrecinka)
        return CountDecimalsInFormat(FormatyWysw().DisplayFormat(kind));
    if (DecimalsFromEditFormat(kind))
        return CountDecimalsInFormat(FormatyWysw().EditFormat(kind));
    return 2;
}

TdefPola* GetFieldDefPola(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? ext->defPola : nullptr;
}

bool GetFieldPoleExtInfo(const TField* field, TPoleExtInfo& info)
{
    // When there is no extension, info keeps its former content, so the result must be checked
    // before info is read.
    const TmyFieldExt* ext = FieldExt(field);
    if (!ext)
        return false;
    info = ext->PoleExtInfo;
    return true;
}

QString GetFieldOpisPola(const TField* field)
{
    if (!field)
        return QString();
    // An extended field answers with its own description even when that is empty; only a field
    // without the extension falls back to its label.
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? ext->PoleExtInfo.OpisPola : field->DisplayLabel();
}

TrodzajPola GetFieldRodzajPola(const TField* field)
{
    if (!field)
        return rpData;
    // The kind in the extension wins over the field's own calculated state.
    if (const TmyFieldExt* ext = FieldExt(field))
        return ext->PoleExtInfo.rodzajPola;
    return field->FieldKind() == fkCalculated ? rpCalc : rpData;
}

TrodzajWysw GetFieldRodzajWysw(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? ext->PoleExtInfo.rodzajWysw : rwInne;
}

QVariant GetFieldWartosci(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? ext->PoleExtInfo.wartosci : VarNull();
}

QVariant GetFieldOpisy(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? ext->PoleExtInfo.opisy : VarNull();
}

QString GetFieldAliasTab(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? ext->PoleExtInfo.AliasTab : QString();
}

bool GetFieldUpperCase(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext && ext->PoleExtInfo.UpperCase;
}

bool GetFieldPseudoMemoField(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext && ext->PoleExtInfo.PseudoMemoField;
}

bool GetFieldIgnoreOnFilters(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext && ext->PoleExtInfo.IgnoreOnFilters;
}

bool SetFieldIgnoreOnFilters(TField* field, bool value)
{
    auto* ext = dynamic_cast<TmyFieldExt*>(field);
    if (!ext)
        return false;
    ext->PoleExtInfo.IgnoreOnFilters = value;
    return true;
}

QString GetFieldSqlName(const TField* field)
{
    // Tested before the cast because Origin and FieldName are read from every field, extended or
    // not.
    if (!field)
        return QString();
    const QString plainName = field->Origin().isEmpty() ? field->FieldName() : field->Origin();
    const TmyFieldExt* ext = FieldExt(field);
    if (!ext)
        return plainName;
    const QString& alias = ext->PoleExtInfo.AliasTab;
    // The definition's name takes precedence over Origin and FieldName. With alias "T" and
    // definition name "NAZWA" the result is "T.NAZWA"; without an alias it is "NAZWA".
    const QString column = ext->defPola ? ext->defPola->FieldName : plainName;
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

int GetFieldDecimals(const TField* field)
{
    const TmyFieldExt* ext = FieldExt(field);
    return ext ? GetDecimalsForRodzajWysw(ext->PoleExtInfo.rodzajWysw) : 0;
}

QString GetFieldDefFieldName(const TField* field)
{
    const TdefPola* definition = GetFieldDefPola(field);
    return definition ? definition->FieldName.toUpper() : QString();
}

QString GetFieldDefTableName(const TField* field)
{
    const TdefPola* definition = GetFieldDefPola(field);
    return definition ? definition->NazwaTabeli().toUpper() : QString();
}
