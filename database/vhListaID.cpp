/*
 * Keeps ordered lists of ids and turns them into separated text or SQL conditions, and back from
 * text. The two-column list is built from two plain lists: its add methods go through Add, and
 * Clear empties both, so equal positions belong to one pair. Reading outside the range gives 0,
 * which a caller can't tell from a stored 0.
 */
#include "database/vhListaID.h"

#include "platform/rtl/SysUtils.h"

#include <QStringList>
#include <algorithm>

namespace {

// The longest "in" list GetWhereExt writes.
constexpr qsizetype WhereChunk = 500;

QString Joined(const QList<int32_t>& ids, const QString& separator)
{
    QStringList items;
    items.reserve(ids.size());
    for (int32_t id : ids)
        items << QString::number(id);
    return items.join(separator);
}

// For the name ID and the ids 4 and 9 this gives "(ID in (4,9))". The name goes into the text
// unchanged, so it has to be valid SQL already.
QString InCondition(const QString& name, const QList<int32_t>& ids)
{
    return u'(' + name + QStringLiteral(" in (") + Joined(ids, QStringLiteral(",")) + QStringLiteral("))");
}

} // namespace

int32_t TvhListaID::AddWithCheck(int32_t AID)
{
    const int32_t index = CheckID(AID);
    if (index == -1)
        Add(AID);
    return index;
}

int32_t TvhListaID::Get(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count() ? FItems[AIndex] : 0; }

void TvhListaID::Delete(int32_t AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FItems.removeAt(AIndex);
}

void TvhListaID::Sort() { std::sort(FItems.begin(), FItems.end()); }

QString TvhListaID::GetStr() const
{
    QString text;
    for (int32_t id : FItems)
        text += QString::number(id) + u';';
    return text;
}

QString TvhListaID::GetStr(const QString& ASeparator) const { return Joined(FItems, ASeparator); }

QString TvhListaID::GetWhere(const QString& ANazwaPola) const
{
    return FItems.isEmpty() ? QString() : InCondition(ANazwaPola, FItems);
}

QString TvhListaID::GetWhereExt(const QString& ANazwaPola) const
{
    QStringList chunks;
    // With 1200 ids the chunks hold 500, 500 and 200; mid() stops at the end of the list. An empty
    // list gives an empty text. The joined chunks have no outer parentheses, so a caller combining
    // them with AND has to add its own.
    for (qsizetype start = 0; start < FItems.size(); start += WhereChunk)
        chunks << InCondition(ANazwaPola, FItems.mid(start, WhereChunk));
    return chunks.join(QStringLiteral(" OR "));
}

bool TvhListaID::AddStr(const QString& ALista, QChar ASeparator)
{
    // Items are collected here first, so that a bad one found late leaves the list unchanged.
    QList<int32_t> ids;
    for (const QString& item : ALista.split(ASeparator)) {
        const QString element = Trim(item);
        if (element.isEmpty())
            continue;
        int32_t id = 0;
        if (!TryStrToInt(element, id))
            return false;
        if (id != -1)
            ids << id;
    }
    // Checking each id drops repeats within the text as well as ids already listed: "5; 7;;5"
    // split at ";" adds 5 and 7 to an empty list.
    for (int32_t id : ids)
        AddWithCheck(id);
    return true;
}

void TTwoColumnsListaId::Add(int32_t AId1, int32_t AId2)
{
    FColumn1.Add(AId1);
    FColumn2.Add(AId2);
}

void TTwoColumnsListaId::AddWithCheck(int32_t AId1, int32_t AId2)
{
    if (FColumn1.CheckID(AId1) == -1)
        Add(AId1, AId2);
}

void TTwoColumnsListaId::AddWithCheckTwo(int32_t AId1, int32_t AId2)
{
    // One match is enough to refuse the pair: after (1, 2), both (1, 3) and (4, 2) are skipped,
    // while (2, 1) is added.
    if (FColumn1.CheckID(AId1) == -1 && FColumn2.CheckID(AId2) == -1)
        Add(AId1, AId2);
}

void TTwoColumnsListaId::Clear()
{
    FColumn1.Clear();
    FColumn2.Clear();
}

int32_t TTwoColumnsListaId::Get(int32_t AIndex, int32_t AColumn) const
{
    switch (AColumn) {
    case 1:
        return FColumn1.Get(AIndex);
    case 2:
        return FColumn2.Get(AIndex);
    default:
        return 0;
    }
}

void TTwoColumnsListaId::GetTwoValues(int32_t AIndex, int32_t& AId1, int32_t& AId2) const
{
    AId1 = FColumn1.Get(AIndex);
    AId2 = FColumn2.Get(AIndex);
}
