/*
 * Adds up, lays out and prints the sum lines under a table's rows. AvailableWidth finds out
 * whether a printed column can be summed and where the captions go; the height, adding and
 * printing methods rely on that through IsSummation. In the page-by-page modes LiczSumyStrony then
 * runs in page order, since a page takes its carried amounts from the totals of the page before.
 * The results are kept in the page record, where Print picks them up; in the last-page mode Print
 * uses the columns' own totals instead. Page sums are added as wide integers and become amounts
 * only through Value, which throws when one does not fit.
 */
#include "print/tables/PrintTableSummation.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "print/tables/PrintTable.h"

namespace {

const Currency SumTwo(2);

// A null pointer or a column of another type fails the cast and gives false, so callers need no
// check of their own.
bool IsSummable(TPrintColumn* aColumn)
{
    auto* amount = dynamic_cast<TPrintCurrColumn*>(aColumn);
    return amount && amount->Sumable();
}

} // namespace

__int128& TColumnSum::At(int32_t aLine, TKind aKind)
{
    while (Kwoty.size() <= aLine)
        Kwoty.append(std::array<__int128, 4>{});
    return Kwoty[aLine][aKind];
}

// Reads without growing: a line beyond the end counts as 0, which lets sums with different line
// counts be combined.
__int128 TColumnSum::Wide(int32_t aLine, TKind aKind) const
{
    return aLine < Kwoty.size() ? Kwoty.at(aLine)[aKind] : 0;
}

// Narrowing is left until a sum is asked for, so a running sum may leave the range of Currency and
// come back without an error.
Currency TColumnSum::Value(int32_t aLine, TKind aKind) const
{
    const std::optional<Currency> sum = Currency::FromWide(Wide(aLine, aKind));
    if (!sum)
        throw EOverflow(
            QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot").arg(Kolumna->GetText().trimmed()));
    return *sum;
}

// Compares column pointers. Gives null when the column has no sum on this page or, while
// LiczSumyStrony is still filling the list, when its turn has not come yet.
TColumnSum* TPageSum::GetForColumn(TPrintCurrColumn* aColumn) const
{
    for (const auto& sum : fListaSum)
        if (sum->Kolumna == aColumn)
            return sum.get();
    return nullptr;
}

// Must run before IsSummation is asked, because the flag set here is half of its answer.
void TPrintTableSummationCust::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    fBuforCanvas->ZmienFont(fPrintTable->FontName(), fPrintTable->Size(), 0);
    fWidthZnakuTabeli = fBuforCanvas->PodajParametr(cpSzerokoscZnakuTab);
    fHeightZnakuTabeli = fBuforCanvas->PodajParametr(cpWysokoscZnakuTab);
    // Cleared before the search, so a new layout whose printed columns have nothing to sum turns
    // the sum lines off again.
    fSaKolumnyDoSumowania = false;
    for (TPrintColumn* column : fPrintTable->ListaKolumn()->PrintedList())
        if (IsSummable(column))
            fSaKolumnyDoSumowania = true;
}

TPrintTableSummation::TPrintTableSummation(TPrintTable* aPrintTable)
    : TPrintTableSummationCust(aPrintTable), fListaNapisowPodsumowan(std::make_unique<TPrintObjectList>())
{
}

// Mode and caption size are not carried over: the copy starts with stNone, size 8 and no captions.
TPrintObject* TPrintTableSummation::GetCopy()
{
    return new TPrintTableSummation(nullptr);
}

QString TPrintTableSummation::GetSummationName() const
{
    return QStringLiteral("Bez podsumowania;Na ostatniej stronie;Na każdej stronie");
}

// Rebuilds the captions for the new mode. In the page modes their order follows TColumnSum::TKind,
// so caption 0 stands beside ksPage and caption 3 beside ksBalance, and their count tells the
// checking and printing loops how many kinds to handle. Change the two together.
void TPrintTableSummation::SetSummation(TSumType aSummation)
{
    if (aSummation == fSummation)
        return;
    TPrintTableSummationCust::SetSummation(aSummation);
    fListaNapisowPodsumowan->Clear();
    QStringList captions;
    switch (aSummation) {
    case stTotalSum:
        captions = {QStringLiteral("Razem")};
        break;
    case stEveryPage:
        captions = {QStringLiteral("Na stronie"), QStringLiteral("Z przeniesienia"), QStringLiteral("Razem")};
        break;
    case stBalance:
        captions = {QStringLiteral("Na stronie"), QStringLiteral("Z przeniesienia"), QStringLiteral("Razem"),
                    QStringLiteral("Saldo")};
        break;
    case stNone:
        break;
    }
    for (const QString& caption : captions) {
        auto* text = new TPrintTextObject(caption, fSize, false, paLeft);
        text->SetOnlyOneLine(true);
        // New captions have missed any earlier SetCanvas and SetParams, so they get the current
        // canvases and parameters here.
        text->SetCanvas(fPrintCanvas, fBuforCanvas);
        text->SetParams(fParamList);
        fListaNapisowPodsumowan->Add(text);
    }
}

// The captions go first because their list is given the old size as well, and the base call
// overwrites it.
void TPrintTableSummation::SetSize(int32_t aSize)
{
    fListaNapisowPodsumowan->SetSize(fSize, aSize);
    TPrintTableSummationCust::SetSize(aSize);
}

void TPrintTableSummation::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fListaNapisowPodsumowan->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintTableSummation::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    fListaNapisowPodsumowan->SetParams(aParamList);
}

void TPrintTableSummation::ClearAfterAction()
{
    TPrintObject::ClearAfterAction();
    // The sum belongs to a page record. Dropping the pointer keeps the next run from carrying over
    // amounts of this one or reading a record that is gone.
    fSumaPoprzedniejStrony = nullptr;
}

TPrintLength TPrintTableSummationCust::HeightLiniiSumowania()
{
    TPrintLength height;
    TPrintColumnList* columns = fPrintTable->ListaKolumn();
    for (int32_t i = 0; i < columns->Count(); ++i) {
        TPrintColumn* column = columns->Items(i);
        if (auto* amount = dynamic_cast<TPrintCurrColumn*>(column); amount && amount->ColumnSumObject())
            height = std::max(height, amount->ColumnSumObject()->Height());
        if (TPrintManyLines* lines = column->ColumnSumManyLines()) {
            const TPrintLength h = lines->Height();
            // Lines summed together (SumujNieRozbijaj) need the room of a single line: a height of
            // 30 with 3 lines counts as 10. Otherwise the full height counts. The test of
            // LineCount prevents a division by zero.
            height = std::max(height, lines->SumujNieRozbijaj() && lines->LineCount() > 0
                                          ? h / Currency(lines->LineCount())
                                          : h);
        }
    }
    return height;
}

TPrintLength TPrintTableSummation::HeightLiniiSumowania()
{
    TPrintLength height = TPrintTableSummationCust::HeightLiniiSumowania();
    for (int i = 0; i < fListaNapisowPodsumowan->Count(); ++i)
        height = std::max(height, fListaNapisowPodsumowan->Items(i)->Height());
    return height;
}

// One line height per caption plus one table character: with 10 and 4, stEveryPage reserves 3 * 10
// + 4 = 34 and stBalance 44. The last-page mode gets its room from WysokoscOstatniejStrony
// instead.
TPrintLength TPrintTableSummation::HeightNormalPage()
{
    if ((fSummation == stEveryPage || fSummation == stBalance) && IsSummation())
        return HeightLiniiSumowania() * Currency(fListaNapisowPodsumowan->Count()) + fHeightZnakuTabeli;
    return TPrintLength();
}

TPrintLength TPrintTableSummation::WysokoscOstatniejStrony()
{
    if (fSummation == stTotalSum && IsSummation())
        return HeightLiniiSumowania() + fHeightZnakuTabeli;
    return TPrintLength();
}

TPrintLength TPrintTableSummation::GapOffset() const
{
    return fPrintCanvas ? fPrintCanvas->PrzesuniecieTabeli(fWidthZnakuTabeli) : TPrintLength();
}

// Finds the first summable column across the page columns and gives the captions the room to its
// left. fKolumnaDlaNapisowPodsumowania is an index within one page column, not within the table,
// and stays -1 when there is no column to hold the captions.
void TPrintTableSummation::AvailableWidth(TPrintLength aWidth)
{
    TPrintTableSummationCust::AvailableWidth(aWidth);
    fKolumnaDlaNapisowPodsumowania = -1;
    if (!IsSummation())
        return;
    SprawdzSumyKolumn();
    const auto& pageColumns = fPrintTable->ListaKolumnStr();
    int32_t page = -1;
    for (size_t p = 0; p < pageColumns.size() && page < 0; ++p) {
        const QList<TPrintColumn*>& list = pageColumns[p]->ColumnList();
        for (int i = 0; i < list.size() && page < 0; ++i)
            if (IsSummable(list.at(i))) {
                page = int32_t(p);
                fKolumnaDlaPodsumowania = i;
            }
    }
    if (page < 0)
        return;
    int32_t captionPage = page;
    int32_t captionColumn = fKolumnaDlaPodsumowania - 1;
    // The summable column opens its page column, so the captions move to the last column of the
    // page column before it.
    if (captionColumn < 0 && page > 0) {
        captionPage = page - 1;
        captionColumn = int32_t(pageColumns[size_t(captionPage)]->ColumnList().size()) - 1;
    }
    fKolumnaStrDlaPodsumowania = pageColumns[size_t(page)]->ColumnNo();
    TPrintLength widest;
    for (int i = 0; i < fListaNapisowPodsumowan->Count(); ++i)
        widest = std::max(widest, fListaNapisowPodsumowan->Items(i)->AbsoluteWidth());
    const QList<TPrintColumn*>& list = pageColumns[size_t(captionPage)]->ColumnList();
    TPrintLength area;
    if (captionColumn >= 0) {
        area = list.at(captionColumn)->Width();
        // Widens the area to the left until the widest caption fits or the first column is
        // reached. With widths 10 and 20, a table character of 1 and a caption of 25, the 20 is
        // too narrow, so the area becomes 20 + 10 + 1 = 31 and starts at column 0.
        while (area < widest && captionColumn > 0) {
            --captionColumn;
            area += list.at(captionColumn)->Width() + fWidthZnakuTabeli;
        }
    }
    fKolumnaDlaNapisowPodsumowania = captionColumn;
    // The captions stay in the page column where the box starts.
    fKolumnaStrDlaPodsumowania = pageColumns[size_t(captionPage)]->ColumnNo();
    // Width of the columns left of the caption area; Print shifts the box and the captions by it.
    fFreeSpaceBeforeSummation = TPrintLength();
    for (int i = 0; i < std::max(captionColumn, 0); ++i)
        fFreeSpaceBeforeSummation += list.at(i)->Width() + fWidthZnakuTabeli;
    fListaNapisowPodsumowan->SetAvailableWidth(captionColumn >= 0 ? area : widest);
}

// Call it once per page, in page order. A second call for the same page would find that page's own
// total in fSumaPoprzedniejStrony and carry it into itself.
void TPrintTableSummation::LiczSumyStrony(TDataOfPage* aPage)
{
    if (fSummation == stTotalSum || !IsSummation() || !aPage)
        return;
    auto pageSum = std::make_unique<TPageSum>();
    TPrintColumnList* columns = fPrintTable->ListaKolumn();
    for (int32_t c = 0; c < columns->Count(); ++c) {
        auto* column = dynamic_cast<TPrintCurrColumn*>(columns->Items(c));
        if (!column || !column->Sumable())
            continue;
        auto sum = std::make_unique<TColumnSum>(column);
        if (aPage->FirstPage)
            sum->At(0, TColumnSum::ksCarried) = column->ValueOnPrevPage().Raw();
        // Both ends are included, so rows 5 to 7 add three rows; a LastRow lower than FirstRow
        // leaves the page sums at zero.
        for (int32_t r = aPage->FirstRow; r <= aPage->LastRow; ++r) {
            TTableRow* row = fPrintTable->Row(r);
            if (!row->Sumable())
                continue;
            TPrintObject* cell = row->Cell(column->IndexPierwotny());
            if (auto* amount = dynamic_cast<TPrintCurrObject*>(cell)) {
                sum->At(0, TColumnSum::ksPage) += amount->Value().Raw();
            } else if (auto* lines = dynamic_cast<TPrintManyLines*>(cell)) {
                for (int32_t l = 0; l < lines->LineCount(); ++l) {
                    Currency value;
                    if (lines->LineValue(l, value))
                        sum->At(lines->SumujNieRozbijaj() ? 0 : l, TColumnSum::ksPage) += value.Raw();
                }
            }
        }
        if (fSumaPoprzedniejStrony)
            if (TColumnSum* previous = fSumaPoprzedniejStrony->GetForColumn(column))
                for (int32_t l = 0; l <= std::max(sum->MaxLines(), previous->MaxLines()); ++l)
                    sum->At(l, TColumnSum::ksCarried) = previous->Wide(l, TColumnSum::ksTotal);
        for (int32_t l = 0; l <= sum->MaxLines(); ++l)
            sum->At(l, TColumnSum::ksTotal) = sum->Wide(l, TColumnSum::ksCarried) + sum->Wide(l, TColumnSum::ksPage);
        // A pair is settled when its second column is reached, because only columns already in
        // pageSum are found. The larger side gets the difference and the other 0: totals of 1000
        // here and 700 in the partner leave 300 here, while 400 here leaves 300 in the partner.
        auto* partnerColumn = dynamic_cast<TPrintCurrColumn*>(column->BalanceColumn());
        if (TColumnSum* partner = partnerColumn ? pageSum->GetForColumn(partnerColumn) : nullptr) {
            for (int32_t l = 0; l <= sum->MaxLines(); ++l) {
                const __int128 balance = sum->Wide(l, TColumnSum::ksTotal) - partner->Wide(l, TColumnSum::ksTotal);
                if (balance < 0) {
                    partner->At(l, TColumnSum::ksBalance) = -balance;
                    sum->At(l, TColumnSum::ksBalance) = 0;
                } else {
                    partner->At(l, TColumnSum::ksBalance) = 0;
                    sum->At(l, TColumnSum::ksBalance) = balance;
                }
            }
        }
        pageSum->fListaSum.push_back(std::move(sum));
    }
    // Checked before the page record is touched: if this throws, TagObject and
    // fSumaPoprzedniejStrony keep their old values.
    SprawdzSumyStrony(*pageSum);
    // The pointer is taken before the move. From then on the page record owns the sums and must
    // live until the next page has been added up.
    fSumaPoprzedniejStrony = pageSum.get();
    aPage->TagObject = std::move(pageSum);
}

// Value is called for its exception and the result is dropped. The caption count limits the kinds,
// so stEveryPage with its 3 captions does not judge ksBalance, which it does not print. Columns
// outside the printed list are passed over for the same reason.
void TPrintTableSummation::SprawdzSumyStrony(const TPageSum& aPageSum) const
{
    const QList<TPrintColumn*> printed = fPrintTable->ListaKolumn()->PrintedList();
    for (const auto& sum : aPageSum.fListaSum) {
        if (!printed.contains(sum->Kolumna))
            continue;
        for (int kind = TColumnSum::ksPage; kind < fListaNapisowPodsumowan->Count(); ++kind)
            if (kind != TColumnSum::ksBalance || sum->Kolumna->BalanceColumn())
                for (int32_t l = 0; l <= sum->MaxLines(); ++l)
                    sum->Value(l, TColumnSum::TKind(kind));
    }
}

void TPrintTableSummation::SprawdzSumyKolumn() const
{
    if (fSummation != stTotalSum || !IsSummation())
        return;
    for (TPrintColumn* column : fPrintTable->ListaKolumn()->PrintedList())
        if (auto* amount = dynamic_cast<TPrintCurrColumn*>(column); amount && amount->Sumable())
            amount->SprawdzSume();
}

// Draws the part of the box that falls in the current page column. Page columns before the one
// with the captions get nothing.
void TPrintTableSummation::Print(TPrintLength X, TPrintLength Y)
{
    if (!IsSummation() || fActColumnNo < fKolumnaStrDlaPodsumowania)
        return;
    TDataOfPage* page = fPrintTable->GetDataOfPage(fActPageNo);
    if (!page || (fSummation == stTotalSum && !page->LastPage))
        return;
    const TPageColumn* pageColumn = nullptr;
    for (const auto& candidate : fPrintTable->ListaKolumnStr())
        if (candidate->ColumnNo() == fActColumnNo)
            pageColumn = candidate.get();
    if (!pageColumn)
        return;
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength O = GapOffset();
    const bool captionsHere = fActColumnNo == fKolumnaStrDlaPodsumowania;
    const QList<TPrintColumn*>& columns = pageColumn->ColumnList();
    // Beside the captions the box starts at their first column; later page columns are framed from
    // column 0.
    const int32_t start = captionsHere ? std::max(fKolumnaDlaNapisowPodsumowania, 0) : 0;
    const TPrintLength x0 = X + O + (captionsHere ? fFreeSpaceBeforeSummation : TPrintLength());
    TPrintLength wb;
    for (int32_t i = start; i < columns.size(); ++i)
        wb += columns.at(i)->Width() + G;
    const TPrintLength hb = SumTwo * O + page->FooterHeight - fHeightZnakuTabeli;
    const TPrintLength pen = fPrintCanvas->PenWidth();
    // Left, bottom and right edges are drawn with a pen twice as thick. The old width is restored
    // so that the lines between columns stay thin.
    fPrintCanvas->SetPenWidth(pen * SumTwo);
    fPrintCanvas->Line(x0, Y, x0, Y + hb);
    fPrintCanvas->Line(x0, Y + hb, x0 + wb + G - SumTwo * O, Y + hb);
    fPrintCanvas->Line(x0 + wb, Y, x0 + wb, Y + hb);
    fPrintCanvas->SetPenWidth(pen);

    // Columns before the first summable one hold the captions (or nothing in later page columns).
    TPrintLength x = X + G;
    int32_t first = 0;
    while (first < columns.size() && !IsSummable(columns.at(first)))
        x += columns.at(first++)->Width() + G;
    if (fPrintTable->PrintVerticalLine()) {
        TPrintLength line = x;
        for (int32_t i = first; i < columns.size(); ++i) {
            // Leaves out the line that would fall on the left edge of the frame: with first and
            // start both 0, column 0 gets none and column 1 does. Where caption columns come
            // before the amounts, first is greater than start and its line is drawn.
            if (i > first || i > start)
                fPrintCanvas->Line(line - G + O, Y, line - G + O, Y + hb);
            line += columns.at(i)->Width() + G;
        }
    }
    if (captionsHere) {
        TPrintLength y = Y + O;
        const TPrintLength step = HeightLiniiSumowania();
        for (int i = 0; i < fListaNapisowPodsumowan->Count(); ++i, y += step)
            fListaNapisowPodsumowan->Items(i)->Print(X + fFreeSpaceBeforeSummation + G, y);
    }
    // Null when the page record holds no sums; in the page modes the amount columns then stay
    // blank.
    auto* pageSum = dynamic_cast<TPageSum*>(page->TagObject.get());
    fBuforCanvas->ZmienFont(fPrintTable->FontName(), fSize, 0);
    fPrintCanvas->ZmienFont(fPrintTable->FontName(), fSize, 0, 0);
    const TPrintLength lineHeight = fBuforCanvas->TextHeight(QStringLiteral("100"));
    for (int32_t i = first; i < columns.size(); ++i) {
        auto* column = dynamic_cast<TPrintCurrColumn*>(columns.at(i));
        if (column && column->Sumable()) {
            TPrintLength y = Y + O;
            if (fSummation == stTotalSum) {
                if (TPrintCurrObject* total = column->ColumnSumObject()) {
                    column->SprawdzSume();
                    total->AvailableWidth(column->Width());
                    total->Print(x, y);
                    y += total->Height();
                }
                if (TPrintManyLines* lines = column->ColumnSumManyLines()) {
                    lines->AvailableWidth(column->Width());
                    lines->Print(x, y);
                }
            } else if (TColumnSum* sum = pageSum ? pageSum->GetForColumn(column) : nullptr) {
                const int precision = column->Precision() > 0 ? column->Precision() : 2;
                for (int kind = TColumnSum::ksPage; kind < fListaNapisowPodsumowan->Count(); ++kind) {
                    // The balance is the last kind, so leaving it out does not shift the other
                    // lines.
                    if (kind == TColumnSum::ksBalance && !column->BalanceColumn())
                        continue;
                    for (int32_t l = 0; l <= sum->MaxLines(); ++l, y += lineHeight) {
                        const Currency value = sum->Value(l, TColumnSum::TKind(kind));
                        const QString text = Global::CurrToStrRounded(value, uint8_t(precision), QString());
                        const TPrintLength width = fBuforCanvas->TextWidth(text);
                        // Right-aligned: at x = 100 in a column 40 wide, a text 25 wide starts at
                        // 115.
                        fPrintCanvas->TextOut(x + column->Width() - width, y, width, text);
                    }
                }
            }
        } else {
            QString text;
            fPrintTable->GetObjectColumnSum(columns.at(i), text);
            if (!text.isEmpty()) {
                const TPrintLength width = fBuforCanvas->TextWidth(text);
                fPrintCanvas->TextOut(x + columns.at(i)->Width() - width, Y + O, width, text);
            }
        }
        // Moves on even when nothing was printed, otherwise later amounts would land under the
        // wrong column.
        x += columns.at(i)->Width() + G;
    }
}
