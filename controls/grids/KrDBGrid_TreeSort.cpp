/*
 * Sorts the grid's memory data by a title click or by a stored sort, and finds typed text in the
 * field sorted last. A click goes through SortMemData to SortFlat, or in tree mode to SortTree,
 * which lets Regroup place the rows again behind their parents. FLastSortFieldName and
 * fColumnSortType carry the state between clicks, for the arrow and for the search. With a data
 * set that is no open memory query, clicks fall back to the base grid and the rest does nothing.
 */
#include "controls/grids/KrDBGrid_Tree.h"

#include "database/vhRamQuery.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"

#include <QScrollBar>

namespace {

TSortType QuerySortType(TColumnSortType type)
{
    return type == cstASC ? stAsc : type == cstDESC ? stDesc : stNone;
}

// Same parent: both without one, or both naming the same row.
bool SameParent(const TField& field, const QVariant& parent)
{
    // Null is tested before the numbers, so a row without parent and a row whose parent id is 0
    // stay in different groups.
    return field.IsNull() ? parent.isNull() : !parent.isNull() && field.AsInteger() == parent.toInt();
}

} // namespace

TvhRamQuery* TKrDBGrid_Tree::ActiveMemData() const
{
    auto* memory = qobject_cast<TvhRamQuery*>(DataSet());
    return memory != nullptr && memory->Active() ? memory : nullptr;
}

void TKrDBGrid_Tree::OnTitleClickEvent(int AColumn)
{
    if (ActiveMemData() == nullptr) {
        TKrDBGrid::OnTitleClickEvent(AColumn);
        return;
    }
    if (CanSortColumn(AColumn))
        SortMemData(AColumn);
}

TColumnSortType TKrDBGrid_Tree::TitleSortArrow(int AColumn) const
{
    // The owner's field name wins over the grid's own, and separately so does its sort type below.
    const QString field = !LastSortFieldNameExternal.isEmpty() ? LastSortFieldNameExternal : FLastSortFieldName;
    if (ActiveMemData() == nullptr || field.isEmpty() || AColumn < 0 || AColumn >= ColumnCount() ||
        field.compare(Columns(AColumn).FieldName, Qt::CaseInsensitive) != 0)
        return cstNONE;
    return ColumnSortTypeExternal != cstNONE ? ColumnSortTypeExternal : fColumnSortType;
}

void TKrDBGrid_Tree::SortMemData(int AColumn)
{
    TvhRamQuery* memory = ActiveMemData();
    if (memory == nullptr || TakeTitleClickByMovedColumn() || AColumn < 0 || AColumn >= ColumnCount())
        return;
    const QString field = Columns(AColumn).FieldName;
    if (memory->FindField(field) == nullptr)
        return;
    // Set before sorting, so that ApplyRememberedMemSort no longer replaces the user's choice with
    // the stored one.
    FSortStrAssigned = true;
    if (TreeMode())
        SortTree(*memory, field, true);
    else
        SortFlat(*memory, field, true);
    // The text typed so far was meant for the former sort field, so the search starts anew.
    ClearFingerSearchBuffer();
    FMemSearchStr.clear();
}

void TKrDBGrid_Tree::SortFlat(TvhRamQuery& AData, const QString& AField, bool AStep)
{
    // Another field restarts the cycle: its first click sorts ascending, the second descending,
    // the third turns the sort off.
    if (AField != FLastSortFieldName) {
        fColumnSortType = cstNONE;
        AData.SetSortType(stNone);
    }
    if (AStep) {
        fColumnSortType = fColumnSortType == cstNONE ? cstASC : fColumnSortType == cstASC ? cstDESC : cstNONE;
        AData.SetSortType(QuerySortType(fColumnSortType));
    }
    AData.SetSortedField(AData.UseSortingFieldNameFlag() && fColumnSortType == cstDESC ? AField + QStringLiteral(":D")
                                                                                        : AField);
    FLastSortFieldName = AField;
}

void TKrDBGrid_Tree::SortTree(TvhRamQuery& AData, const QString& AField, bool AStep)
{
    // The place in the tree stays where it was, also when the sort fails.
    const int column = currentIndex().column();
    const int top = verticalScrollBar()->value();
    const int record = AData.RecNo();
    // Runs on every way out, the owner's sort included. The place kept is a record number, not an
    // id, so another row may stand there afterwards; the scroll position goes last because moving
    // the current cell may scroll.
    const TFinally back([&] {
        RefreshTree();
        if (record > 0 && record <= AData.RecordCount())
            AData.SetRecNo(record);
        if (column >= 0)
            setCurrentIndex(model()->index(AData.RecNo() - 1, column));
        verticalScrollBar()->setValue(top);
    });
    // The owner steps the type itself, in a local copy; a result of cstNONE also forgets the
    // field.
    if (OnSortTreeExternal) {
        TColumnSortType type = fColumnSortType;
        OnSortTreeExternal(AField, FLastSortFieldName, type);
        fColumnSortType = type;
        FLastSortFieldName = type != cstNONE ? AField : QString();
        return;
    }
    Regroup(AData, AField, AStep);
    // The second pass groups the rows again with the type at none, so that SortFlat asks for no
    // descending order. Being declared later, restore runs before back, and RefreshTree already
    // finds the kept type.
    const TColumnSortType kept = fColumnSortType;
    fColumnSortType = cstNONE;
    const TFinally restore([this, kept] { fColumnSortType = kept; });
    Regroup(AData, AField, false);
}

void TKrDBGrid_Tree::Regroup(TvhRamQuery& AData, const QString& AField, bool AStep)
{
    SortFlat(AData, AField, AStep);
    // Sorting is switched off once the order is made, since the loop below places each row by
    // position.
    AData.SetSortType(stNone);
    AData.SetSortedField(QString());
    if (AData.IsEmpty())
        return;
    const QString masterName = FST_DataLink.MasterFieldName;
    const QString slaveName = FST_DataLink.SlaveFieldName;
    AData.DisableControls();
    const TFinally enable([&AData] { AData.EnableControls(); });
    TvhRamQuery copy(nullptr, &AData);
    copy.SetSortedField(slaveName);
    copy.SetSortedField(QString());
    TField* copySlave = copy.FieldByName(slaveName);
    TField* slave = AData.FieldByName(slaveName);
    AData.First();
    while (!AData.IsEmpty())
        AData.Delete();
    // Group by group, every row goes right after its parent and the siblings moved before it.
    while (!copy.IsEmpty()) {
        copy.First();
        // Kept as a value, because copySlave reads the current row of the copy and changes with
        // each move.
        const QVariant parent = copySlave->IsNull() ? QVariant() : QVariant(copySlave->AsInteger());
        // Every turn searches the copy from its start for one more row of this parent and deletes
        // it once placed; the inner loop ends when none is left.
        for (;;) {
            copy.First();
            while (!copy.Eof() && !SameParent(*copySlave, parent))
                copy.Next();
            if (copy.Eof())
                break;
            // With 5, 8, 9, 6 placed, where 8 and 9 are children of 5, a further child 12 is
            // located at 5, passes 8 and 9 and is inserted before 6. Without a parent, or with one
            // not placed yet, the row goes to the end.
            bool append = true;
            if (!parent.isNull() && AData.Locate(masterName, parent)) {
                AData.Next();
                while (!AData.Eof() && SameParent(*slave, parent))
                    AData.Next();
                append = AData.Eof();
            }
            if (append)
                AData.Append();
            else
                AData.Insert();
            for (int i = 0; i < AData.FieldCount() && i < copy.FieldCount(); ++i)
                AData.Fields()[i]->SetValue(copy.Fields()[i]->Value());
            AData.Post();
            copy.Delete();
        }
    }
    AData.First();
}

void TKrDBGrid_Tree::ApplyRememberedMemSort()
{
    TvhRamQuery* memory = ActiveMemData();
    if (SortStr.isEmpty() || SortTypeStr.isEmpty() || memory == nullptr || memory->FindField(SortStr) == nullptr ||
        FSortStrAssigned)
        return;
    FLastSortFieldName.clear();
    // Any stored type but DESC, in whatever letter case, counts as ascending.
    const bool descending = SortTypeStr.toUpper() == QLatin1String("DESC");
    fColumnSortType = descending ? cstDESC : cstASC;
    memory->SetSortedField(QString());
    FSortStrAssigned = true;
    if (TreeMode()) {
        SortTree(*memory, SortStr, false);
        return;
    }
    memory->SetSortType(descending ? stDesc : stAsc);
    memory->SetSortedField(SortStr);
    FLastSortFieldName = SortStr;
}

void TKrDBGrid_Tree::KeyPress(QChar Key)
{
    TKrDBGrid::KeyPress(Key);
    TvhRamQuery* memory = ActiveMemData();
    if (memory == nullptr || DisabledFingerSearch || FLastSortFieldName.isEmpty())
        return;
    TField* field = memory->FindField(FLastSortFieldName);
    if (field == nullptr)
        return;
    if (Key == QChar(27)) {
        FMemSearchStr.clear();
        return;
    }
    if (Key == QChar(8))
        FMemSearchStr.chop(1);
    else if (!Key.isNull())
        FMemSearchStr += Key;
    if (FMemSearchStr.isEmpty())
        return;
    // Text matches by its beginning, ignoring case; other types are located without these options.
    const bool text = field->DataType() == ftString || field->DataType() == ftWideString;
    const bool found = text ? memory->Locate(FLastSortFieldName, FMemSearchStr, {loCaseInsensitive, loPartialKey})
                            : memory->Locate(FLastSortFieldName, FMemSearchStr);
    if (found) {
        if (TreeMode())
            RefreshTree();
    } else if (text) {
        // Only the last character is dropped: after "ko" was found and "kox" was not, the next key
        // continues from "ko".
        FMemSearchStr.chop(1);
    } else {
        FMemSearchStr.clear();
    }
    viewport()->update();
}
