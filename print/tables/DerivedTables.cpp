/*
 * Builds the tables printed beneath a TPrintTable: one for each distinct group of rows and one
 * that sums amounts by key columns. TPrintTable::BeforePrinting drives it all: it sorts the
 * parent's rows into TPrintGroupTable objects, then has a TPrintSumTable fill itself from the
 * parent. Both kinds keep a plain pointer to the parent and find its columns by name, so the
 * parent must outlive them. Finished tables are handed to the parent's list of under-objects, and
 * until then unique pointers hold them in case an exception ends the work.
 */
#include "print/tables/DerivedTables.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// A cell that is absent or holds no text object gives an empty string, so such rows fall together
// under the empty key.
QString CellText(TTableRow* aRow, TPrintColumn* aColumn)
{
    auto* text = dynamic_cast<TPrintTextObject*>(aRow->GetPrintObject(aColumn));
    return text ? text->GetText() : QString();
}

QStringList NameList(const QString& aList)
{
    // The list functions count fields from 1, not from 0.
    QStringList names;
    for (int32_t i = 1; i <= Global::GetIloscPol(aList); ++i)
        names << Global::GetNazwaPola(aList, i);
    return names;
}

// Rows of a table in a new order, the table keeping them.
void ReorderRows(TPrintObjectList* aRows, const QList<TPrintObject*>& aOrder)
{
    // All rows are taken out before the first goes back, so the list never holds a row twice while
    // the order changes.
    for (TPrintObject* row : aOrder)
        aRows->Extract(row);
    for (TPrintObject* row : aOrder)
        aRows->Add(row);
}

} // namespace

TPrintGroupTable::TPrintGroupTable(TPrintTable* aParentTable, const QString& aGroupString,
                                   const QString& aTitleString)
    : TPrintTable(aParentTable->Size()), fGroupString(aGroupString), fTitleString(aTitleString)
{
    // Set before the titles are built, because JoinLine reads it.
    fParentTable = aParentTable;
    fColumnOrder = aParentTable->ColumnOrder();
    fUnderLineRow = aParentTable->UnderLineRow();
    fCountOfUnderlineRow = aParentTable->CountOfUnderlineRow();
    SetAvgAvailableLineCountInRow(aParentTable->AvgAvailableLineCountInRow());
    SetSummation(aParentTable->Summation());
    SetSpaceIfZero(aParentTable->SpaceIfZero());
    fDontPrintColumnIfZero = aParentTable->DontPrintColumnIfZero();
    fSeparePage = aParentTable->SeparePage();
    fParentDimention = aParentTable->ParentDimention();
    fDescriptionGroupPrintTextObject = aParentTable->DescriptionGroupPrintTextObject();
    fColumnsJoinTitleLines = false;
    fDescription = fDescriptionGroupPrintTextObject;
    // With the parent text "Region" and the title "A, B" the description is "Region: A, B"; with
    // no parent text it is just "A, B".
    if (!fDescription.isEmpty())
        fDescription += QStringLiteral(": ");
    fDescription += aTitleString;

    TPrintGroupColumn* descriptionCell = nullptr;
    // If the parent has no object meant to carry the group text, an extra title line is put on
    // top, with one cell over all columns. Otherwise the description takes that object's place
    // within the repeated titles.
    if (!aParentTable->GroupPrintTextObject()) {
        descriptionCell = NewDescriptionCell();
        AddTitleLine()->Add(descriptionCell);
    }
    const auto& parentLines = aParentTable->TitleLineList();
    const auto& parentUnder = aParentTable->TitleLineUnderColumnList();
    // Parent line i is repeated at firstRepeated + i, which steps over the description line when
    // there is one.
    const size_t firstRepeated = fTitleLineList.size();
    for (size_t i = 0; i < parentLines.size(); ++i)
        AddTitleLine();
    for (size_t i = 0; i < parentUnder.size(); ++i)
        AddTitleUnderColumnLine();
    // For each title line, the parent cell copied last. All start as null, so the first column
    // under a cell always makes a copy of it.
    std::vector<TPrintObject*> lastTitle(parentLines.size()), lastUnder(parentUnder.size());
    TPrintColumnList* columns = aParentTable->ListaKolumn();
    for (int32_t c = 0; c < columns->Count(); ++c) {
        TPrintColumn* parentColumn = columns->Items(c);
        TPrintColumn* column = nullptr;
        // The ordinal column is created anew rather than copied, so that this table counts its own
        // rows.
        if (aParentTable->IsLpColumn(parentColumn)) {
            column = AddLpColumn();
        } else {
            column = static_cast<TPrintColumn*>(parentColumn->GetCopy());
            AddColumn(column);
            // Here the group text sits in a column's own heading, so the copied column shows the
            // description.
            if (parentColumn == aParentTable->GroupPrintTextObject()) {
                fGroupPrintTextObject = column;
                column->SetText(fDescription);
            }
        }
        // Starts without a group cell; the description cell, if any, is set next, and the lowest
        // repeated title line has the last word further down.
        column->SetGroupColumn(nullptr);
        if (descriptionCell) {
            descriptionCell->ListColumn().append(column);
            column->SetGroupColumn(descriptionCell);
        }
        // Every line gets its spanning cells, but only the cell of the lowest line becomes the
        // column's group cell, replacing the description cell set above.
        for (size_t i = 0; i < parentLines.size(); ++i) {
            TPrintGroupColumn* cell = JoinLine(parentLines[i].get(), fTitleLineList[firstRepeated + i].get(),
                                               lastTitle[i], parentColumn, column);
            if (i + 1 == parentLines.size())
                column->SetGroupColumn(cell);
        }
        for (size_t i = 0; i < parentUnder.size(); ++i)
            JoinLine(parentUnder[i].get(), fTitleLineUnderColumnList[i].get(), lastUnder[i], parentColumn, column);
    }
    SetPrintTableSummation(dynamic_cast<TPrintTableSummationCust*>(aParentTable->PrintTableSummation()->GetCopy()));
    // A group ends either with a page break or with a small gap before the next table.
    if (fSeparePage)
        AddUnderObject(new TPrintEndOfPage());
    else
        AddUnderObject(new TPrintObjectSepare(1, 7));
}

TPrintGroupColumn* TPrintGroupTable::NewDescriptionCell() const
{
    // The caller takes ownership by adding the cell to a title line.
    return new TPrintGroupColumn(fDescription, fSize, false, paCenter);
}

TPrintGroupColumn* TPrintGroupTable::JoinLine(TPrintObjectList* aParentLine, TPrintObjectList* aLine,
                                              TPrintObject*& aLastParentCell, TPrintColumn* aParentColumn,
                                              TPrintColumn* aColumn)
{
    // Finds the parent's cell over the column, then either copies it or extends the copy made for
    // the previous column. If one parent cell spans columns 1 and 2, column 1 adds the copy and
    // column 2 only joins its list. This relies on columns being passed in the parent's order,
    // because only the last copied cell is remembered.
    TPrintGroupColumn* parentCell = nullptr;
    for (int i = 0; i < aParentLine->Count() && !parentCell; ++i) {
        auto* candidate = dynamic_cast<TPrintGroupColumn*>(aParentLine->Items(i));
        if (candidate && candidate->IsColumnOnList(aParentColumn))
            parentCell = candidate;
    }
    // aLastParentCell is left as it was, and the line gets no cell for this column.
    if (!parentCell)
        return nullptr;
    if (parentCell != aLastParentCell) {
        // The parent's group text cell is not copied: a cell with this group's own description
        // takes its place.
        aLine->Add(parentCell == fParentTable->GroupPrintTextObject()
                       ? NewDescriptionCell()
                       : static_cast<TPrintGroupColumn*>(parentCell->GetCopy()));
        aLastParentCell = parentCell;
    }
    // The wanted copy is the line's last object in both cases: it was added just now, or it has
    // been last since the previous column.
    auto* cell = static_cast<TPrintGroupColumn*>(aLine->LastObject());
    cell->ListColumn().append(aColumn);
    return cell;
}

void TPrintGroupTable::UstawSzerokoscKomorki(TPrintColumn* aColumn, TPrintLength aWidth)
{
    // The parent's width wins only when it is above zero; a parent column without a width, or none
    // of that name, leaves the computed width in force.
    TPrintColumn* parent =
        WymiarNadrzedny() ? fParentTable->ListaKolumn()->GetColumn(aColumn->ConstColumnName()) : nullptr;
    TPrintTable::UstawSzerokoscKomorki(aColumn, parent && parent->Width() > TPrintLength() ? parent->Width() : aWidth);
}

void TPrintGroupTable::CopyRow(TTableRow* aRow)
{
    TTableRow* row = NewRow(aRow->Sumable(), false);
    row->SetUnderline(aRow->Underline());
    row->SetGreyBackGround(aRow->GreyBackGround());
    // Columns were created in the parent's order, so index i means the same column in both tables.
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i) {
        // The ordinal cell is not copied, because the row is numbered within this table.
        if (IsLpColumn(fListaKolumn->Items(i)))
            continue;
        TPrintObject* cell = aRow->Cell(i);
        TPrintObject* copy = cell ? cell->GetCopy() : nullptr;
        // An empty cell is added as null all the same, otherwise the cells after it would slip one
        // column to the left.
        AddCell(copy, 1);
        // Its lines were there before it joined its column: the column total takes them now.
        if (auto* lines = dynamic_cast<TPrintManyLines*>(copy))
            lines->AddTotalSum();
    }
}

TPrintSumTable::TPrintSumTable(TPrintTable* aParentTable) : TPrintTable(aParentTable->Size())
{
    fParentTable = aParentTable;
    fTableName = QStringLiteral("Suma");
}

void TPrintSumTable::ClearData()
{
    TPrintTable::ClearData();
    fColumnOrder.clear();
}

void TPrintSumTable::BeforePrinting()
{
    TPrintTable::BeforePrinting();
    TPrintTable* parent = fParentTable;
    // Without source rows the table empties itself, column order included, and nothing from an
    // earlier printing remains.
    if (parent->RowCount() == 0) {
        ClearData();
        return;
    }
    SetSize(parent->Size());
    // Calls the row level directly, so the column order survives until it is rebuilt at the end.
    TPrintRows::ClearData();
    fListaKolumn->Clear();
    // The column list has just been cleared, so the old pointer must not be used again.
    fLpColumn = nullptr;
    fAdvancedRow = false;
    const QStringList groups = NameList(fGroupColumn);
    fCountGroupColumn = int32_t(groups.size());
    for (const QString& name : groups)
        if (TPrintColumn* column = parent->ListaKolumn()->GetColumn(name))
            AddColumn(static_cast<TPrintColumn*>(column->GetCopy()));
    // An empty list makes every parent column a candidate; the loop below keeps just the amount
    // columns marked for summing.
    QStringList countable = NameList(fCountableColumn);
    if (countable.isEmpty())
        for (int32_t i = 0; i < parent->ListaKolumn()->Count(); ++i)
            countable << parent->ListaKolumn()->Items(i)->ConstColumnName();
    QList<TPrintCurrColumn*> amounts;
    for (const QString& name : countable) {
        TPrintCurrColumn* column = parent->ListaKolumn()->GetCurrColumn(name);
        if (!column || !column->Sumable())
            continue;
        TPrintCurrColumn* sum = AddCurrColumn(column->ConstColumnName(), column->GetText());
        sum->Assign(column);
        amounts << sum;
    }
    const int32_t keyCount = std::min<int32_t>(fCountGroupColumn, fListaKolumn->Count());
    // The sums of the rows in ten-thousandths, judged once every row is in.
    QHash<TPrintCurrObject*, __int128> sumy;
    for (int32_t r = 0; r < parent->RowCount(); ++r) {
        TTableRow* source = parent->Row(r);
        // Rows not marked for summing add neither a key nor an amount.
        if (!source->Sumable())
            continue;
        // Looks for the row that already carries this key. With no key columns the first row
        // matches every later source row, which gives a single grand total.
        TTableRow* target = nullptr;
        for (int32_t s = 0; s < RowCount() && !target; ++s) {
            bool same = true;
            for (int32_t g = 0; g < keyCount && same; ++g) {
                TPrintColumn* column = fListaKolumn->Items(g);
                TPrintColumn* parentColumn = parent->ListaKolumn()->GetColumn(column->ConstColumnName());
                // Only source cells that are text objects take part in the comparison.
                if (dynamic_cast<TPrintTextObject*>(source->GetPrintObject(parentColumn)))
                    same = Global::SameTextAnsi(CellText(Row(s), column), CellText(source, parentColumn));
            }
            if (same)
                target = Row(s);
        }
        if (!target) {
            target = NewRow(true, false);
            QStringList key;
            for (int32_t g = 0; g < keyCount; ++g) {
                TPrintColumn* parentColumn = parent->ListaKolumn()->GetColumn(fListaKolumn->Items(g)->ConstColumnName());
                TPrintObject* cell = source->GetPrintObject(parentColumn);
                // Amounts and dates are rebuilt as cells of their own kind; plain text is tried
                // last.
                if (auto* amount = dynamic_cast<TPrintCurrObject*>(cell)) {
                    AddCurr(amount->Value());
                    key << amount->GetText();
                } else if (auto* date = dynamic_cast<TPrintDateObject*>(cell)) {
                    AddDate(date->Date());
                    key << date->GetText();
                } else if (auto* text = dynamic_cast<TPrintTextObject*>(cell)) {
                    AddText(text->GetText());
                    key << parentColumn->GetValueFromDataSet(text->GetText());
                } else {
                    // Keeps the following cells in their columns; the sort key gets no part for
                    // this cell.
                    AddText(QString());
                }
            }
            target->SetGroupString(key.join(u'^'));
            // Zero amounts hold the places after the key cells, so amount a is at keyCount + a;
            // the real sums are written after the last source row.
            for (int32_t a = 0; a < amounts.size(); ++a)
                AddCurr(Currency());
        }
        for (int32_t a = 0; a < amounts.size(); ++a) {
            TPrintCurrColumn* parentColumn = parent->ListaKolumn()->GetCurrColumn(amounts.at(a)->ConstColumnName());
            auto* from = dynamic_cast<TPrintCurrObject*>(source->GetPrintObject(parentColumn));
            auto* to = dynamic_cast<TPrintCurrObject*>(target->Cell(keyCount + a));
            // Raw values are added in 128 bits, so 12.50 adds 125000. Large amounts of opposite
            // sign may pass the Currency range on the way and still give a valid sum.
            if (from && to)
                sumy[to] += from->Value().Raw();
        }
    }
    for (int32_t a = 0; a < amounts.size(); ++a) {
        __int128 total = 0;
        for (int32_t r = 0; r < RowCount(); ++r)
            if (auto* amount = dynamic_cast<TPrintCurrObject*>(Row(r)->Cell(keyCount + a))) {
                // An empty result means the final sum does not fit Currency; printing then stops
                // with an error naming the column instead of showing a wrong amount.
                const std::optional<Currency> sum = Currency::FromWide(sumy.value(amount));
                if (!sum)
                    throw EOverflow(QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot")
                                        .arg(amounts.at(a)->GetText().trimmed()));
                amount->SetValue(*sum);
                // Rounded from the exact count: a long double keeps only 18 of its digits.
                total += Global::MulDivRounded(*sum, Currency(1), Currency(1),
                                               uint8_t(std::clamp(amounts.at(a)->Precision(), 0, 4)))
                             .Raw();
            }
        // The column total adds the rows as rounded to the column's precision, limited to 0 to 4
        // places. Two rows of 1.004 at two places count as 1.00 each and total 2.00, not 2.01, so
        // the total agrees with the rounded rows.
        amounts.at(a)->UstawSume(total);
    }
    QList<TPrintObject*> order;
    for (int32_t r = 0; r < RowCount(); ++r)
        order << Row(r);
    // QString's operator compares character codes, not the language's alphabet. Rows with equal
    // keys stay in the order they were found.
    std::stable_sort(order.begin(), order.end(), [](TPrintObject* a, TPrintObject* b) {
        return static_cast<TTableRow*>(a)->GroupString() < static_cast<TTableRow*>(b)->GroupString();
    });
    ReorderRows(fRowList.get(), order);
    // Cleared first so that the order is worked out from the columns just built, not from those of
    // an earlier printing.
    fColumnOrder.clear();
    fColumnOrder = GetColumnOrder();
}

void TPrintTable::BeforePrinting()
{
    TPrintRows::BeforePrinting();
    if (fListGroupColumn && !fOnlySummation && RowCount() > 0) {
        // Tables left from an earlier printing would otherwise be printed again beside the new
        // ones.
        if (fListUnderObject)
            fListUnderObject->Clear();
        // Held here until the list takes them: a row that cannot be copied (a total beyond the range) ends
        // the printing, and the tables made so far go with it.
        std::vector<std::unique_ptr<TPrintGroupTable>> groups;
        for (int32_t r = 0; r < RowCount(); ++r) {
            TTableRow* row = Row(r);
            QStringList key, title;
            // Group columns are looked up by name in this table's own list, and both the key and
            // the title come from their cell texts.
            for (TPrintColumn* column : *fListGroupColumn) {
                const QString text = CellText(row, fListaKolumn->GetColumn(column->ConstColumnName()));
                key << text;
                title << text;
            }
            // Cells "Nord" and "A" give the key "Nord^A" and the title "Nord, A".
            const QString groupString = key.join(u'^');
            // Rows of one group need not stand together: each row joins the table with its key
            // wherever that table was first made.
            auto found = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& g) { return g->GroupString() == groupString; });
            if (found == groups.end()) {
                groups.push_back(std::make_unique<TPrintGroupTable>(this, groupString, title.join(QStringLiteral(", "))));
                found = std::prev(groups.end());
            }
            (*found)->CopyRow(row);
        }
        // Groups are printed in key order, while the rows inside a group keep the parent's order.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto& a, const auto& b) { return a->GroupString() < b->GroupString(); });
        for (auto& owned : groups) {
            TPrintGroupTable* group = owned.get();
            // From here the parent's list owns the table; the plain pointer serves only to finish
            // setting it up.
            AddUnderObject(owned.release());
            group->SetCanvas(fPrintCanvas, fBuforCanvas);
            group->SetParams(fParamList);
        }
    }
    // Printing only the summary needs both an amount column and a sum-by column. Without them the
    // user is told why, and no sum table is made.
    if (fOnlySummation && (!IsCountableColumn() || fColumnSum.isEmpty())) {
        Inf(QStringLiteral("W ustawieniach zaawansowanych tabeli zaznaczono parametr: Drukuj tylko podsumowanie.^"
                           "W wydruku tabeli brak kolumn kwotowych wchodzących do podsumowania^"
                           "lub nie zaznaczono w ustawieniach zaawansowanych kolumn: Sumuj wg"),
            100);
    } else if (!fColumnSum.isEmpty()) {
        auto owned = std::make_unique<TPrintSumTable>(this);
        TPrintSumTable* sum = owned.get();
        sum->SetGroupColumn(fColumnSum);
        // The parent's column order doubles as the list of columns to sum, so the sums follow the
        // same order as the columns above.
        sum->SetCountableColumn(fColumnOrder);
        sum->SetSummation(fSummation);
        sum->SetUnderLineRow(fUnderLineRow);
        // Filled before it joins the list: if a sum is out of range the exception leaves here, and
        // the unique pointer frees the half-built table.
        sum->BeforePrinting();
        AddUnderObject(owned.release());
        sum->SetCanvas(fPrintCanvas, fBuforCanvas);
        sum->SetParams(fParamList);
    }
}
