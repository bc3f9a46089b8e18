/*
 * Turns selected join-tree columns into a grid layout string and keeps ten variants of columns,
 * names and widths packed in separated strings. BuildLayoutForSelectedColumns finds the query
 * field of each column and gives it a stored or a default width. The TColumnSets methods pick item
 * NrUstawien out of those strings or replace it. InitColumnSets has to run before a set's columns
 * are read or replaced, so that all ten items exist.
 */
#include "windows/info/ColumnSets.h"

#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <algorithm>

using Global::GetIloscPol;
using Global::GetNazwaPola;
using Global::SetNazwaPola;

QString ColumnSetName(const QString& AName, int n)
{
    return AName.isEmpty() ? QStringLiteral("Zestaw kolumn %1").arg(n) : AName;
}

int DefaultColumnWidth(const TvhQuery& AQuery, const QString& AFieldName)
{
    const TField* field = AQuery.FindField(AFieldName);
    int width = 50;
    if (field != nullptr) {
        switch (field->DataType()) {
        case ftString:
            // The cap at the end cuts long strings: size 30 gives 150, while size 60 gives 300 and
            // ends as 220.
            width = field->Size() * 5;
            break;
        case ftSmallint:
        case ftInteger:
            width = 60;
            break;
        case ftCurrency:
        case ftBCD:
        case ftDate:
        case ftDateTime:
            width = 70;
            break;
        default:
            break;
        }
    }
    return std::min(width, 220);
}

namespace {

// The field name a "prefix.column" item has in the query: its alias in the SELECT text when the query
// has a field of that name, else the column part.
QString FieldNameOf(const QString& AColumn, const TvhQuery& AQuery)
{
    // Without a dot indexOf gives -1, so the whole item is kept as the column part.
    const QString column = AColumn.mid(AColumn.indexOf(u'.') + 1);
    const QString& select = AQuery.SqlSelect();
    const qsizetype at = select.indexOf(AColumn, 0, Qt::CaseInsensitive);
    if (at < 0)
        return column;
    // The expression runs from the match to the next comma. For "k.NAZWA" in "k.NAZWA AS KLIENT,
    // k.KOD" the candidate is KLIENT, used only if the query has that field.
    const qsizetype end = select.indexOf(u',', at);
    const QString expression = select.mid(at, end < 0 ? -1 : end - at);
    const qsizetype as = expression.toUpper().indexOf(QStringLiteral(" AS "));
    const QString candidate = as >= 0 ? expression.mid(as + 4).trimmed() : column;
    const TField* field = AQuery.FindField(candidate);
    return field != nullptr ? field->FieldName() : column;
}

} // namespace

QString BuildLayoutForSelectedColumns(const QString& ASelectedColumns, const TvhQuery& AQuery, const QString& ALayout)
{
    QStringList items;
    const int32_t count = GetIloscPol(ASelectedColumns);
    for (int32_t i = 1; i <= count; ++i) {
        const QString name = FieldNameOf(GetNazwaPola(ASelectedColumns, i), AQuery);
        QString item = name + u':' + QString::number(DefaultColumnWidth(AQuery, name));
        // A stored entry is copied whole, so it keeps everything after its colon. Order follows
        // the selection, and stored entries of unselected columns drop out.
        if (ALayout.contains(name)) {
            for (const QString& stored : ALayout.split(u';')) {
                if (stored.section(u':', 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
                    item = stored;
                    break;
                }
            }
        }
        items << item;
    }
    return items.join(u';');
}

namespace {

QString TenTimes(const QString& AItem)
{
    QStringList items;
    for (int i = 0; i < TColumnSets::IloscZestawow; ++i)
        items << AItem;
    return items.join(u'#');
}

} // namespace

void TColumnSets::InitColumnSets()
{
    if (!ZestawyKolumnEnable)
        return;
    if (GetIloscPol(SelectedColumnsZest, u'#') < IloscZestawow)
        SelectedColumnsZest.clear();
    // Widths are stored before the columns are copied; the empty argument makes
    // StoreColumnWidthsOfSet ask CurrentLayout.
    if (SelectedColumnsZest.isEmpty()) {
        StoreColumnWidthsOfSet(QString());
        SelectedColumnsZest = TenTimes(SelectedColumns);
    }
}

void TColumnSets::InitColumnSetsOnCreate()
{
    // A nonzero NrUstawien means a set is already in use, so stored sets survive later openings.
    if (!ZestawyKolumnEnable || NrUstawien != 0)
        return;
    SelectedColumnsZest.clear();
    InitColumnSets();
    QStringList names{QStringLiteral("Standardowy")};
    for (int n = 2; n <= IloscZestawow; ++n)
        names << ColumnSetName(QString(), n);
    SelectedColumnsNames = names.join(u';');
    // Set last: while NrUstawien is still 0, InitColumnSets spreads the present layout over all
    // ten sets instead of writing one item.
    NrUstawien = 1;
}

void TColumnSets::StoreColumnWidthsOfSet(const QString& ALayout)
{
    const QString layout = ALayout.isEmpty() && CurrentLayout ? CurrentLayout() : ALayout;
    // With no widths kept yet, or no current set, every set starts from this layout; otherwise
    // only the current set's item changes.
    if ((ZestawyKolumnEnable && DBGmainColWidths.isEmpty()) || NrUstawien == 0)
        DBGmainColWidths = TenTimes(layout);
    else
        SetNazwaPola(layout, DBGmainColWidths, NrUstawien, u'#');
}

void TColumnSets::StoreColumnsOfSet()
{
    if (ZestawyKolumnEnable) {
        // Guarantees ten items first, so the current set's columns replace an existing item. With
        // sets disabled the string holds just one plain column list.
        InitColumnSets();
        SetNazwaPola(SelectedColumns, SelectedColumnsZest, NrUstawien, u'#');
    } else {
        SelectedColumnsZest = SelectedColumns;
    }
}

QString TColumnSets::GetColumnsOfSet()
{
    InitColumnSets();
    QString columns = SelectedColumns;
    if (NrUstawien >= 1 && NrUstawien <= IloscZestawow)
        columns = GetNazwaPola(SelectedColumnsZest, NrUstawien, u'#');
    // A set whose item is empty falls back to the current columns.
    return columns.isEmpty() ? SelectedColumns : columns;
}

QString TColumnSets::LayoutOfSet() const
{
    if (NrUstawien < 1 || NrUstawien > IloscZestawow)
        return QString();
    return GetNazwaPola(DBGmainColWidths, NrUstawien, u'#');
}

QString TColumnSets::Caption(int n) const
{
    if (n == 1 && SelectedColumnsNames.isEmpty())
        return QStringLiteral("Standardowy");
    // An unnamed set 3 shows as "Zestaw kolumn 3".
    return ColumnSetName(GetNazwaPola(SelectedColumnsNames, n), n);
}
