/*
 * Carries a table's print settings between the table, the parameter objects and one line of stored
 * text. GetParamFromPrintObject reads a table into the fields and SetParamToPrintObject writes
 * them back; GetString and SetString do the same with text made of key:value pairs joined by a
 * caret. The text is read by position, not looked up by key, so the order in which pairs are
 * written and the order in which they are taken must change together. The last class splits and
 * joins a single column record with the separators the table uses.
 */
#include "print/tables/PrintParamTable.h"
#include "print/tables/TableSeparators.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/tables/PrintTable.h"

// The constructors below copy these pointers once, so a panel class assigned later doesn't reach
// parameters that already exist.
TPanelPrintParamClass PrintParamTableSetPanel = nullptr;
TPanelPrintParamClass PrintParamTablePanel = nullptr;

namespace {

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The next value of a stored text, the pair dropped.
QString TakeValue(QString& aText)
{
    const QString value = TPrintParam::GetFirstValue(aText);
    TPrintParam::DeleteFirstValue(aText);
    return value;
}

} // namespace

TPrintParamTableSet::TPrintParamTableSet(int32_t aParamNo, const QString& aCaption)
    : TPrintObjectParam(aParamNo, aCaption)
{
    SetDrawtLineOnTop(true);
    SetCanChangeVisible(false);
    fPrintParamOnWindow = ppwOptions;
    fPanelClass = PrintParamTableSetPanel;
}

void TPrintParamTableSet::AddTable(TPrintTable* aTable)
{
    fTable = aTable;
}

QString TPrintParamTableSet::GetString()
{
    // Unlike the column parameter, this text leaves out the base class's part. SetString takes the
    // six values in exactly this order.
    return QStringLiteral("Underline:%1^CountUderLine:%2^Size:%3^GreyTitle:%4^SpaceIfZero:%5^DontPrintColumnIfZero:%6")
        .arg(int(UnderLineRow))
        .arg(CountOfUnderlineRow)
        .arg(Size)
        .arg(Flag(GreyTitle), Flag(SpaceIfZero), Flag(DontPrintColumnIfZero));
}

void TPrintParamTableSet::SetString(const QString& aValue)
{
    // Works on a copy, because every TakeValue call cuts the pair it has read off the front.
    QString rest = aValue;
    const int32_t underline = StrToIntDef(TakeValue(rest), 0);
    // The number is checked against the enum's range before the cast, so an unknown one falls back
    // to automatic underlining.
    UnderLineRow = underline >= utAuto && underline <= utAlways ? TUnderlineType(underline) : utAuto;
    // A missing or unreadable count becomes 1, and so does a stored 0.
    CountOfUnderlineRow = StrToIntDef(TakeValue(rest), 1);
    if (CountOfUnderlineRow == 0)
        CountOfUnderlineRow = 1;
    // Without a readable size the remembered table's own size is used, or 8 when no table is known
    // yet. Any result below 4 is then replaced by 7: a stored 3 gives 7, a stored 4 stays 4.
    Size = StrToIntDef(TakeValue(rest), fTable ? fTable->Size() : 8);
    if (Size < 4)
        Size = 7;
    // Only a literal 0 turns the grey header off, so a missing value leaves it on. The two flags
    // after it work the other way and default to off.
    GreyTitle = TakeValue(rest) != QStringLiteral("0");
    SpaceIfZero = StrToBoolDef(TakeValue(rest), false);
    DontPrintColumnIfZero = StrToBoolDef(TakeValue(rest), false);
}

void TPrintParamTableSet::GetParamFromPrintObject(TPrintObject* aPrintObject)
{
    // The base class handles its share for any object; the rest applies only to a table, and other
    // objects leave the fields as they were.
    TPrintObjectParam::GetParamFromPrintObject(aPrintObject);
    auto* table = dynamic_cast<TPrintTable*>(aPrintObject);
    if (!table)
        return;
    fTable = table;
    UnderLineRow = table->UnderLineRow();
    GreyTitle = table->GreyTitle();
    CountOfUnderlineRow = table->CountOfUnderlineRow();
    Size = table->Size();
    SpaceIfZero = table->SpaceIfZero();
    DontPrintColumnIfZero = table->DontPrintColumnIfZero();
    // Goes in this direction only: it is worked out from the table's rows and is neither stored in
    // the text nor written back.
    CanChanceUnderline = !table->SaWymuszonePodkreslenia();
}

void TPrintParamTableSet::SetParamToPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::SetParamToPrintObject(aPrintObject);
    auto* table = dynamic_cast<TPrintTable*>(aPrintObject);
    if (!table)
        return;
    // The last table written or read is the one remembered, so with several tables sharing this
    // parameter it supplies the default size in SetString.
    fTable = table;
    table->SetUnderLineRow(UnderLineRow);
    table->SetGreyTitle(GreyTitle);
    table->SetCountOfUnderlineRow(CountOfUnderlineRow);
    table->SetSize(Size);
    table->SetSpaceIfZero(SpaceIfZero);
    table->SetDontPrintColumnIfZero(DontPrintColumnIfZero);
}

TPrintParamTable::TPrintParamTable(int32_t aParamNo, const QString& aCaption) : TPrintObjectParam(aParamNo, aCaption)
{
    SetDrawtLineOnTop(true);
    SetCanChangeVisible(false);
    fPanelClass = PrintParamTablePanel;
}

QString TPrintParamTable::GetString()
{
    // The base class's text comes first and SetString finds its end by searching for the ColOrder
    // key. OnlySummationOld is always 0 and just holds a place that SetString skips; removing it
    // would shift OnlySummation by one pair.
    return QStringList{TPrintObjectParam::GetString(),
                       QStringLiteral("ColOrder:") + ColumnOrder,
                       QStringLiteral("Summation:") + QString::number(int(Summation)),
                       QStringLiteral("ColumnGroup:") + ColumnGroup,
                       QStringLiteral("ColumnProperties:") + ColumnProperties,
                       QStringLiteral("PrintVerticalLine:") + Flag(PrintVerticalLine),
                       QStringLiteral("ColumnSum:") + ColumnSum,
                       QStringLiteral("OnlySummationOld:0"),
                       QStringLiteral("OnlySummation:") + Flag(OnlySummation)}
        .join(u'^');
}

void TPrintParamTable::SetString(const QString& aValue)
{
    static const QString Key = QStringLiteral("^ColOrder:");
    // Everything before this key belongs to the base class. If the key is absent, the base gets an
    // empty text and the fields below are filled from an empty rest.
    const qsizetype p = aValue.indexOf(Key);
    TPrintObjectParam::SetString(p < 0 ? QString() : aValue.left(p));
    QString rest = p < 0 ? QString() : aValue.mid(p + Key.size());
    const qsizetype caret = rest.indexOf(u'^');
    // The key itself has already been cut off, so the order is simply the text up to the next
    // caret, or all of it when there is none.
    ColumnOrder = caret < 0 ? rest : rest.left(caret);
    DeleteFirstValue(rest);
    const qsizetype end = rest.indexOf(u'^');
    // The prefix "Summation:" is 10 characters long. For "Summation:2^ColumnGroup:A" the caret is
    // at 11, so one character, "2", is taken; with no caret the length -1 takes the remainder.
    const int32_t summation = StrToIntDef(rest.mid(10, end < 0 ? -1 : end - 10), 0);
    Summation = summation >= stNone && summation <= stBalance ? TSumType(summation) : stNone;
    DeleteFirstValue(rest);
    ColumnGroup = TakeValue(rest);
    ColumnProperties = TakeValue(rest);
    PrintVerticalLine = StrToBoolDef(TakeValue(rest), true);
    ColumnSum = TakeValue(rest);
    // Drops the OnlySummationOld pair unread so that the next value taken is OnlySummation.
    DeleteFirstValue(rest);
    OnlySummation = StrToBoolDef(TakeValue(rest), false);
}

bool TPrintParamTable::PoprawneDane()
{
    // The comparison is with the whole text, so "LP;NAME" passes while "LP" alone is refused.
    if (ColumnOrder.isEmpty() || ColumnOrder == QStringLiteral("LP")) {
        Inf(QStringLiteral("Wybierz kolumny do wydruku"), 100);
        return false;
    }
    return true;
}

void TPrintParamTable::GetParamFromPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::GetParamFromPrintObject(aPrintObject);
    auto* table = dynamic_cast<TPrintTable*>(aPrintObject);
    if (!table)
        return;
    ColumnOrder = table->GetColumnOrder();
    ColumnSum = table->ColumnSum();
    OnlySummation = table->OnlySummation();
    Summation = table->Summation();
    BalanceSumPossible = table->BalanceSumPossible();
    QStringList groups;
    // The table has no group list until a first group column is added, hence the null check; the
    // names are then joined with semicolons.
    if (table->ListGroupColumn())
        for (TPrintColumn* column : *table->ListGroupColumn())
            groups << column->ConstColumnName();
    ColumnGroup = groups.join(u';');
    ColumnProperties = table->ColumnProperties();
    // AllColumns keeps the records as the table gave them, while ColumnProperties is what
    // SetString replaces and SetParamToPrintObject sends back.
    AllColumns = ColumnProperties;
    PrintVerticalLine = table->PrintVerticalLine();
    ColumnType = table->ColumnType();
}

void TPrintParamTable::SetParamToPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::SetParamToPrintObject(aPrintObject);
    auto* table = dynamic_cast<TPrintTable*>(aPrintObject);
    if (!table)
        return;
    table->SetColumnOrder(ColumnOrder);
    QStringList sumBy;
    const int32_t count = Global::GetIloscPol(ColumnSum);
    for (int32_t i = 1; i <= count; ++i) {
        const QString name = Global::GetNazwaPola(ColumnSum, i);
        TPrintColumn* column = table->ListaKolumn()->GetColumn(name);
        // Names the table doesn't know and amount columns are left out. With B an amount column,
        // "A;B;C" becomes "A;C", and that shortened list also replaces this parameter's own
        // ColumnSum.
        if (column && column->ColumnType() != ctCurrency)
            sumBy << name;
    }
    ColumnSum = sumBy.join(u';');
    table->SetColumnSum(ColumnSum);
    table->SetOnlySummation(OnlySummation);
    table->SetSummation(Summation);
    // AddGroupColumn only appends, so without this clearing a second call would group by the same
    // columns twice. Unknown names are skipped.
    table->ClearGroupColumn();
    const int32_t groups = Global::GetIloscPol(ColumnGroup);
    for (int32_t i = 1; i <= groups; ++i)
        if (TPrintColumn* column = table->ListaKolumn()->GetColumn(Global::GetNazwaPola(ColumnGroup, i)))
            table->AddGroupColumn(column);
    table->SetColumnProperties(ColumnProperties);
    table->SetPrintVerticalLine(PrintVerticalLine);
}

TParamColumn::TParamColumn(const QString& aRecord, const QString& aColumnType) : ColumnType(aColumnType)
{
    SetParam(aRecord);
}

QString TParamColumn::Param() const
{
    // The field order must match the indexes in SetParam, and the constant name must stay first,
    // since the table finds the column by it.
    return QStringList{ConstName, FullName, FirstName, UserName, Global::CurrToStrDot4(MinWidth),
                       Global::CurrToStrDot4(MaxWidth)}
        .join(TableSeparators::Field);
}

void TParamColumn::SetParam(const QString& aRecord)
{
    // QStringList::value gives an empty text for an index past the end, so a short record needs no
    // length check.
    const QStringList fields = aRecord.split(TableSeparators::Field);
    ConstName = fields.value(0);
    FullName = fields.value(1);
    FirstName = fields.value(2);
    UserName = fields.value(3);
    MinWidth = Global::StrStToCurr(fields.value(4));
    MaxWidth = Global::StrStToCurr(fields.value(5));
}

void TParamColumn::SetFromProgram(const QString& aRecord)
{
    const QStringList fields = aRecord.split(TableSeparators::Field);
    // The constant name, user name and widths stay as they are, so refreshing the titles from the
    // program keeps what the user set.
    FullName = fields.value(1);
    FirstName = fields.value(2);
}
