/*
 * Keys typed over the grid look up a record by the column it is ordered by, or by the one forced
 * through WymusSearchFieldName. KeyPress picks the field while the buffer is empty, has
 * AddSearchChar extend FSearchStr or ask for a whole value through a hook, then locates the
 * record. The field's type steers both steps, so a type added to one needs a matching branch in
 * the other. A miss beeps and shortens or empties the buffer.
 */
#include "controls/grids/KrDBGrid.h"

#include "controls/grids/KrDBGridHooks.h"
#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QHeaderView>

using namespace Global;

namespace {

constexpr int MaxSearchLength = 40;

bool IsDateField(const TField* field) { return field->DataType() == ftDateTime || field->DataType() == ftDate; }

// A key that is no digit gives 0: typing 7 opens the number prompt at 7, typing a letter opens it
// at 0.
int FirstDigit(QChar key) { return key.isDigit() ? key.digitValue() : 0; }

} // namespace

bool TKrDBGrid::IsEnumerationField(const TField* field)
{
    const TdefPola* def = GetFieldDefPola(field);
    return def != nullptr && def->rodzajPola == rpDataSet;
}

void TKrDBGrid::ClearFingerSearchBuffer()
{
    if (FSearchStr.isEmpty())
        return;
    FSearchStr.clear();
    viewport()->update();
}

void TKrDBGrid::KeyPress(QChar Key)
{
    TvhQuery* query = Query();
    if (query == nullptr || !query->Active() || DisabledFingerSearch)
        return;
    // The field is chosen while the buffer is empty and then kept, so a search under way stays on
    // one column. For the order "A, B" a FingerSearchColNo of 0 takes "A" and any other number
    // takes " B", which is trimmed before the lookup.
    if (FSearchStr.isEmpty()) {
        QString name = !WymusSearchFieldName.isEmpty() ? WymusSearchFieldName : query->SqlOrderBy();
        if (name.contains(u',')) {
            const QStringList items = name.split(u',');
            name = FingerSearchColNo == 0 ? items.first() : items.last();
        }
        FsearchField = query->FindFieldFromSqlName(name.trimmed());
        FsearchFieldName = FsearchField != nullptr ? FsearchField->FieldName() : QString();
    }
    const QString old = FSearchStr;
    AddSearchChar(Key);
    if (FSearchStr.isEmpty() || FsearchField == nullptr)
        return;
    bool found = false;
    if (!Key.isNull()) {
        if (OnBeforeSearch)
            OnBeforeSearch();
        if (IsEnumerationField(FsearchField)) {
            const QVariantList descriptions = GetFieldOpisy(FsearchField).toList();
            const QVariantList values = GetFieldWartosci(FsearchField).toList();
            // The first description that begins with the typed text wins, and the value at the
            // same position is what gets located. Stopping at the shorter list keeps the index
            // valid in both.
            for (int i = 0; i < descriptions.size() && i < values.size(); ++i)
                if (descriptions[i].toString().toUpper().startsWith(FSearchStr.toUpper())) {
                    found = query->vhLocate(FsearchFieldName, values[i], {}, QString());
                    break;
                }
        } else if (FsearchField->DataType() == ftBCD) {
            found = query->vhLocate(FsearchFieldName, QVariant::fromValue(FSearchCurrency), {}, QString());
        } else if (IsDateField(FsearchField)) {
            found = query->vhLocate(FsearchFieldName, QVariant::fromValue(FSearchDate), {}, QString());
        } else if (query->vhLocate(FsearchFieldName, FSearchStr, {loCaseInsensitive, loPartialKey}, QString())) {
            // The record found must really begin with the typed text, so a match elsewhere in the
            // value counts as a miss.
            found = PosNoCase(FSearchStr, FsearchField->AsString()) == 1;
        }
    }
    if (found) {
        FSearchRecNo = query->RecNo();
    } else {
        if (IsEnumerationField(FsearchField)) {
            FSearchStr.chop(1);
        } else if (FsearchField->DataType() == ftString || FsearchField->DataType() == ftWideString) {
            // At the length limit AddSearchChar adds nothing, so the buffer equals the old one and
            // there is no new character to take back.
            if (FSearchStr.compare(old, Qt::CaseInsensitive) != 0)
                FSearchStr.chop(1);
        } else if (FsearchField->DataType() == ftInteger || FsearchField->DataType() == ftSmallint ||
                   FsearchField->DataType() == ftLargeint || FsearchField->DataType() == ftBCD ||
                   IsDateField(FsearchField)) {
            // These values come whole from a prompt, so a miss drops them entirely and the next
            // key asks again.
            FSearchStr.clear();
        }
        QApplication::beep();
    }
    viewport()->update();
}

void TKrDBGrid::AddSearchChar(QChar Key)
{
    if (Key.isNull() || Key == QChar(27))
        return;
    if (Key == QChar(8)) {
        FSearchStr.chop(1);
        // KeyPress returns early on an empty buffer and does not reach its own repaint, so the
        // last character is wiped from the screen here.
        if (FSearchStr.isEmpty())
            viewport()->update();
        return;
    }
    if (FsearchField == nullptr)
        return;
    const TFieldType type = FsearchField->DataType();
    if (IsEnumerationField(FsearchField) || type == ftString || type == ftWideString) {
        if (FSearchStr.size() < MaxSearchLength)
            FSearchStr += Key;
    } else if (type == ftInteger || type == ftSmallint || type == ftLargeint) {
        int32_t value = FirstDigit(Key);
        if (KrDBGridHooks.CzytajInteger && KrDBGridHooks.CzytajInteger(QStringLiteral("Podaj"), value, 0, 0, false))
            FSearchStr = QString::number(value);
    } else if (type == ftBCD) {
        // The digit is scaled to the raw form of Currency, so typing 7 offers the amount 7 and not
        // 7 raw units.
        FSearchCurrency = Currency::FromRaw(int64_t(FirstDigit(Key)) * Currency::Scale);
        if (KrDBGridHooks.CzytajCurrency &&
            KrDBGridHooks.CzytajCurrency(QStringLiteral("Podaj"), FSearchCurrency,
                                         uint8_t(GetFieldDecimals(FsearchField)), Currency(), Currency(), 0, true,
                                         false))
            FSearchStr = FieldText::CurrToStr(FSearchCurrency);
    } else if (IsDateField(FsearchField)) {
        // The typed key merely opens the prompt here; the date offered is today's.
        FSearchDate = TDateTime::Today();
        if (KrDBGridHooks.CzytajDate &&
            KrDBGridHooks.CzytajDate(QStringLiteral("Podaj"), FSearchDate, TDateTime(), TDateTime()))
            FSearchStr = DateToStr(FSearchDate);
    }
}
