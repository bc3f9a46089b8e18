/*
 * Implements three sets of marked rows that can mark, unmark, toggle and write themselves out as
 * comma-separated text. Each looks a value up before adding it, which keeps duplicates out. The
 * two integer sets get the id from the caller, while TvhBitSetStr builds its key from the fields
 * at the moment of the call, so the data set must already stand on the intended row.
 */
#include "database/vhBitSet.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

// Ids after which a new IN list starts: the server's limit on list length, with the margin the
// lists have always kept.
constexpr int IdsPerInList = 1498;

// Spaces around the number are accepted; empty text, "12a" or a value beyond 64 bits raises
// EConvertError.
int64_t StrToInt64(const QString& text)
{
    bool ok = false;
    const int64_t value = Trim(text).toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

// TvhBitSet

void TvhBitSet::Zaznacz(int32_t BitNr)
{
    if (!FItems.contains(BitNr))
        FItems.append(BitNr);
}

void TvhBitSet::Odznacz(int32_t BitNr) { FItems.removeOne(BitNr); }

void TvhBitSet::Odwroc(int32_t BitNr)
{
    // removeOne reports whether it found the id, so one search both tests and unmarks. An id
    // marked again goes to the end of the order.
    if (!FItems.removeOne(BitNr))
        FItems.append(BitNr);
}

int32_t TvhBitSet::IloscZaznaczonych(int32_t doElementu) const
{
    if (doElementu <= 0)
        return int32_t(FItems.size());
    // Compares ids, not positions: with 3, 12, 7 marked, a limit of 7 counts 2.
    return int32_t(std::count_if(FItems.cbegin(), FItems.cend(), [doElementu](int32_t id) { return id <= doElementu; }));
}

QString TvhBitSet::GetMarkRowsAsString() const
{
    QStringList items;
    items.reserve(FItems.size());
    for (int32_t id : FItems)
        items << QString::number(id);
    return items.join(u',');
}

QString TvhBitSet::GetMarkRowsAsString(const QString& AIdColumn) const
{
    // Closes one list and opens the next. The result can contain "or", so a caller joining it to
    // other conditions with "and" needs brackets around the whole.
    const QString groupSeparator = QStringLiteral(") or ") + AIdColumn + QStringLiteral(" in (");
    QString text;
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        text += QString::number(FItems[i]);
        if (i == FItems.size() - 1)
            break;
        // First true at index 1498, so the first list holds 1499 ids and later full ones 1498:
        // 3000 ids split into 1499, 1498 and 3.
        text += (i > 0 && i % IdsPerInList == 0) ? groupSeparator : QStringLiteral(",");
    }
    return text;
}

void TvhBitSet::SetMarkRowsAsString(const QString& Value)
{
    for (const QString& item : Value.split(u','))
        Zaznacz(StrToInt(item));
}

// TvhBitSet64

void TvhBitSet64::Zaznacz(int64_t BitNr)
{
    if (IndexOfValue(BitNr) < 0)
        FItems.Add(new Global::TInt64(BitNr));
}

void TvhBitSet64::Odznacz(int64_t BitNr)
{
    const int index = IndexOfValue(BitNr);
    if (index >= 0)
        Delete(index);
}

void TvhBitSet64::Odwroc(int64_t BitNr)
{
    const int index = IndexOfValue(BitNr);
    if (index >= 0)
        Delete(index);
    else
        FItems.Add(new Global::TInt64(BitNr));
}

int TvhBitSet64::IndexOfValue(int64_t BitNr) const
{
    for (int i = 0; i < FItems.Count(); ++i) {
        // The list holds pointers to boxes, so the search has to compare the values inside them.
        if (static_cast<const Global::TInt64*>(FItems.Items(i))->i == BitNr)
            return i;
    }
    return -1;
}

QString TvhBitSet64::GetMarkRowsAsString() const
{
    QStringList items;
    for (int i = 0; i < FItems.Count(); ++i)
        items << QString::number(static_cast<const Global::TInt64*>(FItems.Items(i))->i);
    return items.join(u',');
}

void TvhBitSet64::SetMarkRowsAsString(const QString& Value)
{
    // Items are marked as they are read: with "5,x" the 5 stays marked when the exception leaves.
    for (const QString& item : Value.split(u','))
        Zaznacz(StrToInt64(item));
}

// TvhBitSetStr

QString TvhBitSetStr::CurrentKey() const
{
    QString key;
    // The mark after each field keeps keys apart: "1", "23" gives "1^23^" and "12", "3" gives
    // "12^3^", where plain joining would give "123" twice.
    for (const TField* field : fFieldList)
        key += field->AsString() + u'^';
    return key;
}

void TvhBitSetStr::Zaznacz()
{
    const QString key = CurrentKey();
    if (FKeys.IndexOf(key) < 0)
        FKeys.Add(key);
}

void TvhBitSetStr::Odznacz()
{
    const int index = FKeys.IndexOf(CurrentKey());
    if (index >= 0)
        FKeys.Delete(index);
}

void TvhBitSetStr::Odwroc()
{
    const QString key = CurrentKey();
    const int index = FKeys.IndexOf(key);
    if (index >= 0)
        FKeys.Delete(index);
    else
        FKeys.Add(key);
}

QString TvhBitSetStr::GetMarkRowsAsString() const
{
    QStringList items;
    // Works on a copy, because the stored key must keep its "^" marks for later comparisons.
    for (int i = 0; i < FKeys.Count(); ++i)
        items << u'\'' + QString(FKeys.Strings(i)).remove(u'^') + u'\'';
    return items.join(u',');
}

QString TvhBitSetStr::GetMarkRowsAsString(int32_t aCol) const
{
    QString text;
    for (int i = 0; i < FKeys.Count(); ++i) {
        const QString part = Global::GetNazwaPola(FKeys.Strings(i), aCol, u'^');
        text += part;
        if (!part.isEmpty() && i < FKeys.Count() - 1)
            text += u',';
    }
    // A comma is added after a non-empty part before it is known whether another follows: parts
    // "A", "", "" give "A,", cut here to "A".
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

QString TvhBitSetStr::GetMarkRowsAsString(int32_t aIndex, int32_t aCol) const
{
    return Global::GetNazwaPola(FKeys.Strings(aIndex), aCol, u'^');
}
