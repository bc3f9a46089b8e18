/*
 * Builds the title lines that stand over one page's share of a table's columns, and passes canvas,
 * parameters and widths on to them. ShareTitleForColumn reads the column list as it stands, so
 * AddColumn must have filled it first, and each call adds lines rather than replacing the earlier
 * ones. SetGroupWidths in turn needs the widths of those columns to be set.
 */
#include "print/tables/PageColumn.h"

#include "print/tables/PrintColumn.h"

void TPageColumn::ShareTitleForColumn(const std::vector<std::unique_ptr<TPrintObjectList>>& aTitleLineList,
                                      bool aUnderLine)
{
    auto& target = aUnderLine ? fTitleLineUnderColumnList : fTitleLineList;
    for (const auto& line : aTitleLineList) {
        auto copies = std::make_unique<TPrintObjectList>();
        TPrintGroupColumn* previous = nullptr;
        TPrintGroupColumn* copy = nullptr;
        for (TPrintColumn* column : fColumnList) {
            TPrintGroupColumn* cell = nullptr;
            for (int i = 0; i < line->Count() && !cell; ++i) {
                auto* candidate = dynamic_cast<TPrintGroupColumn*>(line->Items(i));
                if (candidate && candidate->IsColumnOnList(column))
                    cell = candidate;
            }
            if (!cell)
                continue;
            // Neighbouring columns under one cell share one copy: with A over columns 1 and 2 and
            // B over 3, the line gets two copies, listing 1, 2 and 3.
            if (cell != previous) {
                copy = static_cast<TPrintGroupColumn*>(cell->GetCopy());
                copies->Add(copy);
                previous = cell;
            }
            copy->ListColumn().append(column);
        }
        // Added even when empty, so the lines match the source in number and order.
        target.push_back(std::move(copies));
    }
}

void TPageColumn::SetCanvasTitleLine(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    for (const auto& line : fTitleLineList)
        line->SetCanvas(aPrintCanvas, aBuforCanvas);
    for (const auto& line : fTitleLineUnderColumnList)
        line->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPageColumn::SetParams(TPrintParamList* aParamList)
{
    for (const auto& line : fTitleLineList)
        line->SetParams(aParamList);
    for (const auto& line : fTitleLineUnderColumnList)
        line->SetParams(aParamList);
}

void TPageColumn::SetGroupWidths(TPrintLength aWidthZnakuTabeli)
{
    // In this class only ShareTitleForColumn fills these lists, and it adds nothing but group
    // cells, which the static_cast relies on.
    for (const auto* lines : {&fTitleLineList, &fTitleLineUnderColumnList})
        for (const auto& line : *lines)
            for (int i = 0; i < line->Count(); ++i)
                static_cast<TPrintGroupColumn*>(line->Items(i))->SetColumnWidth(aWidthZnakuTabeli);
}
