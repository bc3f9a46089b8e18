/*
 * Turns a grid's settings into one line of nine items parted by "#" and reads them back. Both
 * directions rely on the same order of items, so a change to one needs the same change to the
 * other.
 */
#include "controls/grids/vhCxGridPropSaverParams.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"

#include <QStringList>

namespace {

QString BoolItem(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// A number is true unless 0, the words True and False count as such, anything else is true.
bool ReadBoolItem(const QString& item)
{
    bool isNumber = false;
    // "0" with blanks around it is false and "2" is true. An empty text is no number and not the
    // word False, so a missing flag reads as true.
    const qlonglong number = item.trimmed().toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return item.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

} // namespace

QString TvhCxGridPropSaverParams::AsString() const
{
    return QStringList{ColumnGrupBy,
                       SortOrder,
                       BoolItem(AutoWidthColumns),
                       BoolItem(GroupByBox),
                       QString::number(Layout),
                       BoolItem(Footer),
                       QString::number(GroupFooters),
                       FooterKind,
                       GroupFootersKind}
        .join(u'#');
}

void TvhCxGridPropSaverParams::SetAsString(const QString& value)
{
    // Items are counted from 1, so a "#" inside a text setting would shift all items after it.
    const auto item = [&value](int n) { return Global::GetNazwaPola(value, n, u'#'); };
    ColumnGrupBy = item(1);
    SortOrder = item(2);
    AutoWidthColumns = ReadBoolItem(item(3));
    GroupByBox = ReadBoolItem(item(4));
    Layout = Global::StrToInt0(item(5));
    Footer = ReadBoolItem(item(6));
    GroupFooters = Global::StrToInt0(item(7));
    FooterKind = item(8);
    GroupFootersKind = item(9);
}
