/*
 * Splits a stored filter string into rows and puts it together again with new values. Items are
 * separated by "}", and within an item "{" parts the ";"-separated fields from the connective.
 * Read keeps a trimmed copy of the string beside the rows, and Write walks that copy, taking the
 * next row for each usable item. Rows may therefore have their values changed between the two
 * calls, but must not be added, removed or reordered.
 */
#include "windows/filters/FilterAskedValues.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "windows/filters/FilterOperators.h"

namespace UserFilter {

namespace {

constexpr QChar ItemSeparator = u'}';
constexpr QChar ConnectiveMark = u'{';

QString RowPart(const QString& item) { return Global::GetNazwaPola(item, 1, ConnectiveMark); }

} // namespace

bool AllowsSearch(const TFilterCondition& condition)
{
    const int type = condition.Column.Type;
    return condition.Operator == OpRowne && (type == 1 || type == 3 || type == 8 || type == 15 || type == 16);
}

void TAskedFilter::Read(const QString& filter, const QList<TFilterColumn>& offered)
{
    FOffered = offered;
    FRows.clear();
    FPamUstawienia = filter;
    // Starts true only if there is at least one item; each kept row can then turn it off, while
    // dropped items have no say.
    FSpelniaSzukaj = Global::GetIloscPol(filter, ItemSeparator) > 0;
    FSearchText = Global::GetNazwaPola(RowPart(Global::GetNazwaPola(filter, 1, ItemSeparator)), 8);
    const int32_t count = Global::GetIloscPol(filter, ItemSeparator);
    for (int32_t i = 1; i <= count; ++i) {
        const QString item = Global::GetNazwaPola(filter, i, ItemSeparator);
        const QString column = DecodeFieldText(Global::GetNazwaPola(RowPart(item), 1));
        const TFilterColumn* found = item.isEmpty() ? nullptr : FindColumn(offered, column);
        if (found == nullptr) {
            // Only the copy shrinks. The loop counts through the untouched filter, so the index
            // does not slip after a removal.
            Global::UsunPoleZListy(item, FPamUstawienia, ItemSeparator);
            continue;
        }
        const QList<TFilterCondition> read = ReadFilterString(item, offered);
        TAskedRow row;
        // An empty result yields a default condition instead of an access out of range.
        row.Condition = read.value(0);
        const qsizetype mark = item.indexOf(ConnectiveMark);
        row.Condition.Connective = mark < 0 ? QString() : item.mid(mark + 1);
        const QString text = RowPart(item);
        row.Visible = Global::GetNazwaPola(text, 5) == u"1";
        // Begins with ";" so that AskedRowText can append it straight after the second value,
        // making these fields 5 and 6 and the type field 7.
        row.Dodatek = u';' + Global::GetNazwaPola(text, 5) + u';' + Global::GetNazwaPola(text, 6);
        FSpelniaSzukaj = FSpelniaSzukaj && AllowsSearch(row.Condition);
        FRows << row;
    }
}

int TAskedFilter::VisibleCount() const
{
    int count = 0;
    for (const TAskedRow& row : FRows)
        count += row.Visible ? 1 : 0;
    return count;
}

QString TAskedFilter::AskedRowText(const TAskedRow& row) const
{
    const std::optional<TFilterRowText> text = RowText(row.Condition);
    if (!text)
        return {};
    // Values read from the string may hold ";": they keep its stand-in, so the fields stay apart.
    return EncodeFieldText(text->Column) + u';' + EncodeFieldText(text->Operator) + u';'
           + EncodeFieldText(text->Value1) + u';' + EncodeFieldText(text->Value2) + row.Dodatek + u';'
           + QString::number(text->Type);
}

QString TAskedFilter::Write(const QString& searchText) const
{
    if (FRows.isEmpty())
        return {};
    QString result;
    const int32_t count = Global::GetIloscPol(FPamUstawienia, ItemSeparator);
    int rowIndex = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const QString item = Global::GetNazwaPola(FPamUstawienia, i, ItemSeparator);
        // Skipped items must not advance rowIndex, or later items would be paired with the wrong
        // rows.
        if (item.isEmpty() || Global::GetNazwaPola(RowPart(item), 1).isEmpty() || rowIndex >= FRows.size())
            continue;
        const bool last = i == count;
        const TAskedRow& row = FRows.at(rowIndex++);
        // The ask mark is read from the stored text and not from row.Visible. An item without it
        // is copied verbatim, so edits to its row have no effect.
        if (Global::GetNazwaPola(RowPart(item), 5) != u"1")
            result += item + (last ? QString() : QString(ItemSeparator));
        else
            result += AskedRowText(row) + ConnectiveMark
                      + (last ? QString() : row.Condition.Connective + ItemSeparator);
    }
    QString first = RowPart(Global::GetNazwaPola(result, 1, ItemSeparator));
    const QString rest = result.mid(first.size());
    // An asked first row has seven fields, so the search text is appended as the eighth. If an
    // eighth is already there it is replaced, which keeps old search text from piling up.
    if (Global::GetIloscPol(first) > 7) {
        Global::SetNazwaPola(searchText, first, 8);
        if (Global::GetIloscPol(first) > 8)
            Global::UsunPoleNr(first, 9);
    } else {
        first += u';' + searchText;
    }
    return first + rest;
}

} // namespace UserFilter
