/*
 * Lays a table out and draws it. AvailableWidth measures the columns, divides them into page
 * columns and fixes widths and header heights; the paging methods then read those heights, and
 * SetPageNo selects the page and page column that Print draws. These steps have to run in that
 * order, because each reads fields the previous one left. The width, the current page records and
 * the foot of the frame are shared state, so the drawing methods only make sense inside Print.
 */
#include "print/tables/PrintTable.h"

#include "print/engine/settings/PrintParamList.h"

#include <algorithm>
#include <limits>

namespace {

const Currency Two(2);

// A zero divisor gives 0 instead of a failed division; in RozdzielKolumny a zero w then ends as
// the lowest squeeze factor, 1.
Currency Ratio(Currency aValue, Currency aDivisor)
{
    return aDivisor == Currency() ? Currency() : aValue / aDivisor;
}

} // namespace

// A spanned column that takes no part adds neither width nor gap. With a gap of 1 and a span of
// three columns of 20, 30 and 10, the middle one taking no part, the cell gets 20 + 10 + 1 = 31. A
// span reaching past the last column stops there.
TPrintLength TPrintTable::CellWidth(TTableRow* aRow, int32_t aPosition) const
{
    TPrintColumn* column = fListaKolumn->Items(aPosition);
    TPrintLength width = column->Width();
    for (int32_t k = 1; k < aRow->Span(aPosition) && aPosition + k < fListaKolumn->Count(); ++k) {
        TPrintColumn* next = fListaKolumn->Items(aPosition + k);
        if (next->TakesPart())
            width += next->Width() + fWidthZnakuTabeli;
    }
    return width;
}

void TPrintTable::UstawSzerokoscKomorki(TPrintColumn* aColumn, TPrintLength aWidth)
{
    aColumn->SetColumnWidth(aWidth);
    // One column narrower than its widest data is enough to set the flag for the whole table, and
    // in utAuto mode that switches row underlining on. Only RozdzielKolumny clears it here, at the
    // start of a new division.
    if (aColumn->MaxWidthDanych() > aColumn->Width())
        fTableLineWasBreaked = true;
}

// The parent has to be laid out first: a parent column that is missing or still has zero width is
// passed over, and the column here keeps its own sizing.
void TPrintTable::SzerokosciZTabeliNadrzednej()
{
    if (!fParentTable)
        return;
    for (TPrintColumn* column : fListaKolumn->PrintedList()) {
        TPrintColumn* parent = fParentTable->ListaKolumn()->GetColumn(column->ConstColumnName());
        if (parent && parent->Width() > TPrintLength())
            UstawSzerokoscKomorki(column, parent->Width());
    }
}

// Destroys the page columns of the previous layout and builds new ones, so SetPageNo must be
// called again before anything is printed.
void TPrintTable::AvailableWidth(TPrintLength aSzer)
{
    TPrintRows::AvailableWidth(aSzer);
    fColumnCount = 1;
    fListaKolumnStr.clear();
    if (fObjectUpTheTable)
        fObjectUpTheTable->AvailableWidth(aSzer);
    // The font must be set before the three parameters are read, since the gap and line heights
    // belong to the current font of the measuring canvas.
    fBuforCanvas->ZmienFont(fFontName, fSize, 0);
    fWidthZnakuTabeli = fBuforCanvas->PodajParametr(cpSzerokoscZnakuTab);
    fHeightZnakuTabeli = fBuforCanvas->PodajParametr(cpWysokoscZnakuTab);
    fHeightZnakuTabeliPodkreslenia = fBuforCanvas->PodajParametr(cpWysokoscZnakuTabPodkreslenie);
    SetPrintedColumn(fColumnOrder.isEmpty() ? GetColumnOrder() : fColumnOrder);
    // One column can use at most the full width less the gap on either side of it.
    for (TPrintColumn* column : fListaKolumn->PrintedList())
        column->PrepareWidth(fAvailableWidth - Two * fWidthZnakuTabeli);
    if (WymiarNadrzedny())
        SzerokosciZTabeliNadrzednej();
    RozdzielKolumny();
    NumberUnderColumnCells();
    ObliczWysokosciNaglowka();
    fPrintTableSummation->AvailableWidth(aSzer);
}

// Estimates how many page columns are needed, derives the ratio r that would fill them, then deals
// the columns out in print order at that ratio. The widths used while dealing are provisional;
// UstawSzerokosciKolumn sets the final ones for each page column.
void TPrintTable::RozdzielKolumny()
{
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength A = fAvailableWidth;
    const QList<TPrintColumn*> printed = fListaKolumn->PrintedList();
    fTableLineWasBreaked = false;
    // Columns that must not break, or whose minimum exceeds their data, are fixed at the width of
    // their data before any sharing, so they count as established below.
    for (TPrintColumn* column : printed)
        if (column->MinWidth() > column->MaxWidthDanych() || column->DontBreakLine())
            UstawSzerokoscKomorki(column, column->MaxWidthDanych());

    // w ends as the smallest share of its average width that a column may be squeezed to: fMinWsp,
    // or less when some column's limit is tighter. A column with no average width gets a constant
    // ratio, which avoids dividing by zero.
    Currency w = fMinWsp;
    for (TPrintColumn* column : printed) {
        TPrintLength m = A - Two * G;
        if (column->MaxWidth() > TPrintLength() && column->MaxWidth() < m)
            m = column->MaxWidth();
        const Currency ratio =
            column->AvgDataWidth() == TPrintLength() ? Currency::FromRaw(1000) : m / column->AvgDataWidth();
        w = std::min(w, ratio);
    }
    TPrintLength smallest;
    for (TPrintColumn* column : printed)
        smallest += (column->WidthIsEstablish() ? column->Width()
                                                : std::max(column->AvgDataWidth() * w, column->MinWidth())) +
                    G;
    // Rounds smallest / (A - G) up by repeated subtraction: 250 over 100 leaves 150, 50 and -50,
    // so n = 3. Without the check for a positive step the loop would not end.
    int32_t n = 0;
    if (A - G > TPrintLength())
        for (TPrintLength s = smallest; s > TPrintLength(); s -= A - G)
            ++n;
    TPrintLength fixed = G * Currency(int(printed.size())) + G * Currency(n);
    TPrintLength sumAvg;
    for (TPrintColumn* column : printed) {
        if (column->WidthIsEstablish())
            fixed += column->Width();
        else
            sumAvg += column->AvgDataWidth();
    }
    if (sumAvg == TPrintLength())
        sumAvg = Currency(10);
    // The ratio at which the free columns fill n page columns exactly. With n = 2, A = 100, G = 1
    // and four free columns of average 50, fixed is 4 + 2 = 6 and r = (200 - 6) / 200 = 0.97.
    const Currency r = (Currency(n) * A - fixed) / sumAvg;
    // k is how far the free columns of a page column may be squeezed to admit one more; it stays
    // between 1 (no squeeze) and 2 (half width).
    Currency k = std::max(std::min(Two, Ratio(r, w)), Currency(1));
    if (r > Two)
        k = Two;

    TPrintLength used, sumFree, free;
    // The hook gets the running widths by reference, so an override can reserve room in each new
    // page column before any column is placed in it.
    auto startPageColumn = [&] {
        fListaKolumnStr.push_back(std::make_unique<TPageColumn>(int32_t(fListaKolumnStr.size()) + 1));
        used = G;
        sumFree = TPrintLength();
        free = A - G;
        TPageColumn* pageColumn = fListaKolumnStr.back().get();
        PoRozdzieleniuSzerokosci(pageColumn, used, sumFree, free);
    };
    // Established widths go to used because they cannot shrink; the others go to sumFree, which
    // the fit test below divides by k.
    auto take = [&](TPrintColumn* column, TPrintLength c) {
        if (column->WidthIsEstablish())
            used += c;
        else
            sumFree += c;
        used += G;
    };
    startPageColumn();
    for (int i = 0; i < printed.size(); ++i) {
        TPrintColumn* column = printed.at(i);
        const TPrintLength c = column->GetWidth(r);
        if (free >= c + G) {
            fListaKolumnStr.back()->AddColumn(column);
            free -= c + G;
            take(column, c);
            continue;
        }
        take(column, c);
        // The column does not fit at full width, so test it with the free columns squeezed. With A
        // = 100, G = 1 and two free columns of 60, sumFree is 120 and used is 3: k = 2 gives 60 <
        // 97 and the second column joins, while k = 1 gives 120 and it opens a new page column.
        if (Ratio(sumFree, k) < A - used) {
            fListaKolumnStr.back()->AddColumn(column);
            if (i + 1 < printed.size())
                startPageColumn();
        } else {
            startPageColumn();
            fListaKolumnStr.back()->AddColumn(column);
            free -= c + G;
            take(column, c);
        }
    }
    // The size check keeps one page column even when no column is printed, so the table still has
    // a page column 1.
    if (fListaKolumnStr.back()->ColumnList().isEmpty() && fListaKolumnStr.size() > 1)
        fListaKolumnStr.pop_back();
    fColumnCount = int32_t(fListaKolumnStr.size());
    for (const auto& pageColumn : fListaKolumnStr) {
        pageColumn->ShareTitleForColumn(fTitleLineList, false);
        pageColumn->ShareTitleForColumn(fTitleLineUnderColumnList, true);
        pageColumn->SetCanvasTitleLine(fPrintCanvas, fBuforCanvas);
        pageColumn->SetParams(fParamList);
        // This call overwrites fWidth, so its result must be stored in the page column before the
        // next round. The title lines are shared out beforehand.
        UstawSzerokosciKolumn(pageColumn->ColumnList());
        pageColumn->SetWidth(fWidth);
    }
    // A second pass, run when the columns of all page columns have their final widths.
    for (const auto& pageColumn : fListaKolumnStr)
        pageColumn->SetGroupWidths(G);
}

// Empty by default: the running widths stay as startPageColumn set them.
void TPrintTable::PoRozdzieleniuSzerokosci(TPageColumn*&, TPrintLength&, TPrintLength&, TPrintLength&)
{
}

void TPrintTable::NumberUnderColumnCells()
{
    // The under-column lines number the columns across all their lines; numbered at layout, their height
    // is that of the numbers they print.
    for (const auto& pageColumn : fListaKolumnStr) {
        // Numbering starts at 1 again in each page column and skips hidden cells: two lines with 3
        // and 2 visible cells get 1 to 3 and 4 to 5. The cast requires these lines to hold only
        // group columns.
        int32_t counter = 1;
        for (const auto& line : pageColumn->TitleLineUnderColumnList())
            for (int i = 0; i < line->Count(); ++i)
                if (line->Items(i)->Visible())
                    static_cast<TPrintGroupColumn*>(line->Items(i))->SetText(QString::number(counter++));
    }
}

// Sets the final widths of one page column and leaves their total, with a gap at both edges and
// between columns, in fWidth. If the natural widths fit, each free column gets the width of its
// data; otherwise the room is shared by average width.
void TPrintTable::UstawSzerokosciKolumn(const QList<TPrintColumn*>& aColumns)
{
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength A = fAvailableWidth;
    TPrintLength used, sumAvg, sumNat;
    auto count = [&] {
        used = G * Currency(int(aColumns.size()) + 1);
        sumAvg = sumNat = TPrintLength();
        for (TPrintColumn* column : aColumns) {
            if (column->WidthIsEstablish()) {
                used += column->Width();
            } else {
                sumAvg += column->AvgDataWidth();
                sumNat += column->GetWidthMinMax(column->MaxWidthDanych());
            }
        }
    };
    auto saturated = [](TPrintColumn* column, Currency r) {
        const TPrintLength t = r * column->AvgDataWidth();
        return (column->MaxWidth() > TPrintLength() && t > column->MaxWidth()) || t > column->MaxWidthDanych();
    };
    count();
    bool byRatio = sumAvg > TPrintLength() && sumNat > A - used;
    Currency r;
    // Columns that would outgrow their data or limit, or fall below their minimum, are fixed one round at a
    // time until the rest share the room in proportion to their average widths.
    while (byRatio) {
        // With room for 100, averages 10 and 40 and widest data 12 and 200, r is 2. The first
        // column would get 20, so it is fixed at 12; the next round has 88 left, r becomes 2.2 and
        // the second column gets 88.
        r = (A - used) / sumAvg;
        bool fixedAny = false;
        for (TPrintColumn* column : aColumns) {
            if (column->WidthIsEstablish())
                continue;
            const TPrintLength t = r * column->AvgDataWidth();
            if (saturated(column, r)) {
                TPrintLength width = std::min(t, column->MaxWidthDanych());
                if (column->MaxWidth() > TPrintLength())
                    width = std::min(width, column->MaxWidth());
                UstawSzerokoscKomorki(column, width);
                fixedAny = true;
            } else if (column->MinWidth() > TPrintLength() && t < column->MinWidth()) {
                UstawSzerokoscKomorki(column, t);
                fixedAny = true;
            }
        }
        // Fixing columns changes both the room and the sum of averages, so they are recounted, and
        // the rest may now fit at natural width. A round that fixes nothing ends the loop.
        count();
        byRatio = sumAvg > TPrintLength() && sumNat > A - used;
        if (!fixedAny)
            break;
    }
    if (byRatio)
        r = (A - used) / sumAvg;
    for (TPrintColumn* column : aColumns) {
        if (column->WidthIsEstablish())
            continue;
        UstawSzerokoscKomorki(column, byRatio ? r * column->AvgDataWidth() : column->MaxWidthDanych());
        used += column->Width();
    }
    // Room left over goes to columns narrower than their longest word, smallest need first, so
    // that as many words as possible stay whole. With 10 left and needs of 4 and 8, the first gets
    // 4 and the second 6. A column at its limit, or needing 1000 or more, is passed over.
    while (A > used) {
        TPrintColumn* widest = nullptr;
        TPrintLength need;
        for (TPrintColumn* column : aColumns) {
            TPrintLength d = column->TheBigestWord() - column->Width();
            if (column->MaxWidth() > TPrintLength())
                d = std::min(d, column->MaxWidth() - column->Width());
            if (d > TPrintLength() && d < Currency(1000) && (!widest || d < need)) {
                widest = column;
                need = d;
            }
        }
        if (!widest)
            break;
        const TPrintLength d = std::min(need, A - used);
        widest->SetColumnWidth(widest->Width() + d);
        used += d;
    }
    fWidth = used;
}

// Measured over all page columns, not just the current one, so a line has the same height wherever
// it is printed. It is 0 when no cell is visible.
TPrintLength TPrintTable::LineHeight(bool aUnder, size_t aLine) const
{
    TPrintLength height;
    for (const auto& pageColumn : fListaKolumnStr) {
        const auto& lines = aUnder ? pageColumn->TitleLineUnderColumnList() : pageColumn->TitleLineList();
        if (aLine >= lines.size())
            continue;
        TPrintObjectList* line = lines[aLine].get();
        for (int i = 0; i < line->Count(); ++i)
            if (line->Items(i)->Visible())
                height = std::max(height, line->Items(i)->Height());
    }
    return height;
}

TPrintLength TPrintTable::HeightUpTheTable()
{
    return fObjectUpTheTable ? fObjectUpTheTable->Height() : TPrintLength();
}

// The object above the table is counted in here. Code that already starts below that object must
// therefore subtract its height again, as DrukujNaglowek does.
TPrintLength TPrintTable::WysokoscLiniiTytulowych()
{
    TPrintLength height = HeightUpTheTable();
    for (size_t i = 0; i < fTitleLineList.size(); ++i)
        height += LineHeight(false, i) + fHeightZnakuTabeli;
    return height;
}

TPrintLength TPrintTable::WysokoscLiniiPodKolumnami()
{
    TPrintLength height;
    for (size_t i = 0; i < fTitleLineUnderColumnList.size(); ++i)
        height += LineHeight(true, i) + fHeightZnakuTabeli;
    return height;
}

// Taken over all printed columns, so the header is equally high in each page column. It has to
// follow the setting of the widths and the numbering of the under-column cells.
void TPrintTable::ObliczWysokosciNaglowka()
{
    fTitleHeight = TPrintLength();
    for (TPrintColumn* column : fListaKolumn->PrintedList())
        fTitleHeight = std::max(fTitleHeight, column->Height());
    fHeightDodatkowychLiniiNaglowka = WysokoscLiniiTytulowych();
    fHeightDodatkowychLiniiNaglowkaUnder = WysokoscLiniiPodKolumnami();
}

// The row's strong setting decides first, in either direction; then its own underline; only then
// the table's mode. Spacing, shading and line drawing all ask this method, which keeps the
// reserved room and the drawn lines in step.
bool TPrintTable::RowUnderlined(int32_t aRowOnPage, TTableRow* aRow) const
{
    if (aRow->StrongUnderline() != Global::nbNull)
        return aRow->StrongUnderline() == Global::nbTrue;
    if (aRow->Underline())
        return true;
    const bool allowed = fUnderLineRow == utAlways || (fUnderLineRow == utAuto && fTableLineWasBreaked);
    // Rows are counted from 1 on each page: with a count of 3, rows 3, 6 and 9 are underlined.
    return allowed && (fCountOfUnderlineRow <= 1 || aRowOnPage % fCountOfUnderlineRow == 0);
}

TPrintLength TPrintTable::GetRowSpacing(int32_t aRowOnPage, TPrintObject* aRow)
{
    return RowUnderlined(aRowOnPage, static_cast<TTableRow*>(aRow)) ? fHeightZnakuTabeliPodkreslenia
                                                                     : TPrintLength();
}

// Has to match the offsets in Print and DrukujNaglowek: a part added to the header in one place
// must be added in all of them.
TPrintLength TPrintTable::GetTitleHeight()
{
    return Two * fHeightZnakuTabeli + fTitleHeight + fHeightDodatkowychLiniiNaglowkaUnder +
           fHeightDodatkowychLiniiNaglowka;
}

TPrintLength TPrintTable::WysokoscSumowania()
{
    return fPrintTableSummation->HeightNormalPage();
}

// Goes through the virtual WysokoscSumowania, so an override of that changes normal pages only;
// the last page asks the summation object directly.
TPrintLength TPrintTable::GetFooterHeight()
{
    return WysokoscSumowania();
}

TPrintLength TPrintTable::GetLastFooterHeight()
{
    return fPrintTableSummation->WysokoscOstatniejStrony();
}

TPrintLength TPrintTable::GetAdditionalHeight()
{
    return fHeightZnakuTabeli / Two + fHeightZnakuTabeliPodkreslenia / Two;
}

// The font size is set before the base class shares out the rows. The page sums come last, because
// they read the page record for the rows placed on it.
bool TPrintTable::ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight)
{
    fBuforCanvas->ZmienSize(fSize);
    const bool all = TPrintRows::ShareRowsOnPages(aPageNo, aUsedHeight, aAvailableHeight);
    fPrintTableSummation->LiczSumyStrony(GetDataOfPage(aPageNo));
    return all;
}

void TPrintTable::SetPageNo(int32_t aPageNo, int32_t aColumnNo)
{
    TPrintRows::SetPageNo(aPageNo, aColumnNo);
    fPrintTableSummation->SetPageNo(aPageNo, aColumnNo);
    fDaneAktStr = GetDataOfPage(aPageNo);
    UstalAktualneListy(aColumnNo);
}

// Page columns are numbered from 1. For an unknown number the current page column stays null,
// fWidth is left alone and Print draws nothing.
void TPrintTable::UstalAktualneListy(int32_t aNrKol)
{
    fDaneAktKolStr = nullptr;
    for (const auto& pageColumn : fListaKolumnStr)
        if (pageColumn->ColumnNo() == aNrKol)
            fDaneAktKolStr = pageColumn.get();
    fIsActualPageColumn = fDaneAktKolStr != nullptr;
    if (fDaneAktKolStr)
        fWidth = fDaneAktKolStr->Width();
}

// Equals the width of the frame in DrukujNaglowek. With a gap of 2, an offset of 1 and columns of
// 30 and 20 it is 2 - 2 + 32 + 22 = 54.
TPrintLength TPrintTable::WidthTable()
{
    const TPrintLength G = fWidthZnakuTabeli;
    TPrintLength width = G - Two * fPrintCanvas->PrzesuniecieTabeli(G);
    if (fDaneAktKolStr)
        for (TPrintColumn* column : fDaneAktKolStr->ColumnList())
            width += column->Width() + G;
    return width;
}

void TPrintTable::Print(TPrintLength X, TPrintLength Y)
{
    if (!fDaneAktStr || !fIsActualPageColumn)
        return;
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength H = fHeightZnakuTabeli;
    const TPrintLength T = HeightUpTheTable();
    fPrintCanvas->ZmienFont(fFontName, fSize, 0, 0);
    fBuforCanvas->ZmienFont(fFontName, fSize, 0);
    // The object may leave another font on the canvases, so the table's font is set again after
    // it.
    if (fObjectUpTheTable) {
        fObjectUpTheTable->Print(X, Y);
        fPrintCanvas->ZmienFont(fFontName, fSize, 0, 0);
        fBuforCanvas->ZmienFont(fFontName, fSize, 0);
    }
    // Must come first: it paints the grey backgrounds, which would otherwise cover the text, and
    // it sets fYDlaPodsumowania for the sums printed at the end.
    DrukujNaglowek(X, Y + T);
    DrukujLinieTytulowe(X + G, Y + T + H);
    // Y is passed without T here because fHeightDodatkowychLiniiNaglowka already contains the
    // height of the object above the table.
    DrukujLiniePodKolumnami(X + G, Y + H + fHeightDodatkowychLiniiNaglowka);
    TPrintLength y = Y + H + fHeightDodatkowychLiniiNaglowka + fTitleHeight + H;
    for (size_t i = 0; i < fDaneAktKolStr->TitleLineUnderColumnList().size(); ++i) {
        const TPrintLength lh = LineHeight(true, i) + H;
        PrintLine(fDaneAktKolStr->TitleLineUnderColumnList()[i].get(), X + G, y, lh);
        y += lh;
    }
    y = Y + H + fHeightDodatkowychLiniiNaglowka + fTitleHeight + H -
        fPrintCanvas->PrzesuniecieTabeli(fHeightZnakuTabeliPodkreslenia) + fHeightDodatkowychLiniiNaglowkaUnder;
    int32_t k = 1;
    for (int32_t r = fDaneAktStr->FirstRow; r <= fDaneAktStr->LastRow; ++r, ++k) {
        TTableRow* row = Row(r);
        const TPrintLength height = row->Height();
        TPrintLength x = X + G;
        for (TPrintColumn* column : fDaneAktKolStr->ColumnList()) {
            // A spanning cell's own width covers the columns it spans. With a gap of 1 and a cell
            // over columns of 20 and 30, x moves by 51 + 1; the second column has a cell count of
            // 0 and adds nothing. A column without an object but with a non-zero count still takes
            // its place.
            if (TPrintObject* cell = row->GetPrintObject(column)) {
                cell->Print(x, y);
                x += cell->Width() + G;
            } else if (row->CellCount(column) != 0) {
                x += column->Width() + G;
            }
        }
        y += height + GetRowSpacing(k, row);
    }
    fPrintTableSummation->Print(X, fYDlaPodsumowania);
}

void TPrintTable::PrintLine(TPrintObjectList* aLine, TPrintLength X, TPrintLength Y, TPrintLength aHeight)
{
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength O = fPrintCanvas->PrzesuniecieTabeli(G);
    TPrintLength x = X;
    bool first = true;
    for (int i = 0; i < aLine->Count(); ++i) {
        TPrintObject* cell = aLine->Items(i);
        if (!cell->Visible())
            continue;
        // The separator stands in the gap after the previous visible cell and starts at Y - O, so
        // it meets the horizontal lines above and below. Hidden cells get neither a separator nor
        // room.
        if (!first)
            fPrintCanvas->Line(x + O, Y - O, x + O, Y - O + aHeight);
        first = false;
        if (i > 0)
            x += G;
        cell->Print(x, Y);
        x += cell->Width();
    }
}

void TPrintTable::DrukujLinieTytulowe(TPrintLength X, TPrintLength Y)
{
    for (size_t i = 0; i < fDaneAktKolStr->TitleLineList().size(); ++i) {
        const TPrintLength lh = LineHeight(false, i) + fHeightZnakuTabeli;
        PrintLine(fDaneAktKolStr->TitleLineList()[i].get(), X, Y, lh);
        Y += lh;
    }
}

// Prints the column captions. A column whose group cell is blank has its caption centred over the
// last title line and the caption row together: with e = 12, a title height of 20 and a caption of
// 10 it starts at Y - 12 + 11 = Y - 1.
void TPrintTable::DrukujLiniePodKolumnami(TPrintLength X, TPrintLength Y)
{
    const TPrintLength e =
        fTitleLineList.empty() ? TPrintLength() : LineHeight(false, fTitleLineList.size() - 1) + fHeightZnakuTabeli;
    TPrintLength x = X;
    for (TPrintColumn* column : fDaneAktKolStr->ColumnList()) {
        if (column->GroupColumn() && column->GroupColumn()->GetText().isEmpty())
            column->Print(x, Y - e + (e + fTitleHeight - column->Height()) / Two);
        else
            column->Print(x, Y);
        x += column->Width() + fWidthZnakuTabeli;
    }
}

// Draws the lines between columns; the outer edges belong to the frame. Y must be the top of the
// caption row. For advanced rows aHeight is not used, since the heights come from the rows of the
// page.
void TPrintTable::DrukujLiniePionowe(TPrintLength X, TPrintLength Y, TPrintLength aHeight)
{
    if (!fPrintVerticalLine)
        return;
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength O = fPrintCanvas->PrzesuniecieTabeli(G);
    const QList<TPrintColumn*>& columns = fDaneAktKolStr->ColumnList();
    auto boundaries = [&](TPrintLength top, TPrintLength height, TTableRow* row) {
        TPrintLength x = X;
        for (int i = 0; i + 1 < columns.size(); ++i) {
            x += columns.at(i)->Width() + G;
            // A count of 0 means the next column lies under a spanning cell, so no line is drawn
            // through that cell.
            if (!row || row->CellCount(columns.at(i + 1)) != 0)
                fPrintCanvas->Line(x + O, top, x + O, top + height);
        }
    };
    if (!fAdvancedRow) {
        boundaries(Y, aHeight, nullptr);
        return;
    }
    boundaries(Y, fTitleHeight + fHeightZnakuTabeli, nullptr);
    // The under-column band is skipped because PrintLine draws its separators.
    TPrintLength y = Y + fHeightZnakuTabeli + fTitleHeight + fHeightDodatkowychLiniiNaglowkaUnder;
    int32_t k = 1;
    for (int32_t r = fDaneAktStr->FirstRow; r <= fDaneAktStr->LastRow; ++r, ++k) {
        TTableRow* row = Row(r);
        const TPrintLength height =
            row->Height() + (r == fDaneAktStr->LastRow ? GetAdditionalHeight() : GetRowSpacing(k, row));
        boundaries(y, height, row);
        y += height;
    }
}

// Y is already below the object above the table. Backgrounds are painted first, then the frame,
// then the inner lines, so that each later layer stays visible.
void TPrintTable::DrukujNaglowek(TPrintLength X, TPrintLength Y)
{
    const TPrintLength G = fWidthZnakuTabeli;
    const TPrintLength H = fHeightZnakuTabeli;
    const TPrintLength U = fHeightZnakuTabeliPodkreslenia;
    const TPrintLength O = fPrintCanvas->PrzesuniecieTabeli(G);
    const TPrintLength x0 = X + O;
    const TPrintLength y0 = Y + O;
    const TPrintLength W = fWidth - Two * O;
    const TPrintLength p = fPrintCanvas->PenWidth();
    const TPrintLength T = HeightUpTheTable();
    // T is subtracted because the title-line height includes the object, while y0 starts beneath
    // it.
    const TPrintLength hh =
        fTitleHeight + H + fHeightDodatkowychLiniiNaglowka + fHeightDodatkowychLiniiNaglowkaUnder - T;
    const TPrintLength fh = fDaneAktStr->Height() - fDaneAktStr->FooterHeight - Two * O - T;
    if (fGreyTitle)
        DrawGreyBackGround(x0, y0, x0 + W + Currency(3) * p, y0 + hh + Currency(3) * p);
    TPrintLength y = y0 + hh;
    int32_t k = 1;
    for (int32_t r = fDaneAktStr->FirstRow; r <= fDaneAktStr->LastRow; ++r, ++k) {
        TTableRow* row = Row(r);
        const TPrintLength height = row->Height() + (RowUnderlined(k, row) ? U : TPrintLength());
        // The background of the last row runs down to the frame, so no white strip is left between
        // them.
        if (row->GreyBackGround())
            DrawGreyBackGround(x0, y, x0 + W + Two * p, r == fDaneAktStr->LastRow ? y0 + fh : y + height + p);
        y += height;
    }
    // The frame is drawn at double pen width; the pen must be put back before the inner lines.
    fPrintCanvas->SetPenWidth(p * Two);
    fPrintCanvas->Rectangle(x0, y0, x0 + W, y0 + fh);
    fPrintCanvas->SetPenWidth(p);

    y = y0;
    const auto& titleLines = fDaneAktKolStr->TitleLineList();
    for (size_t i = 0; i < titleLines.size(); ++i) {
        y += LineHeight(false, i) + H;
        // Lines between title lines run the full width. Under the last one only groups with text
        // are underlined, so a blank group stays open to the caption centred across it.
        if (i + 1 < titleLines.size()) {
            fPrintCanvas->Line(x0, y, x0 + W, y);
            continue;
        }
        TPrintLength x = X + O;
        TPrintObjectList* line = titleLines[i].get();
        for (int c = 0; c < line->Count(); ++c) {
            auto* cell = static_cast<TPrintGroupColumn*>(line->Items(c));
            if (!cell->Visible())
                continue;
            if (!cell->GetText().isEmpty())
                fPrintCanvas->Line(x, y, x + cell->Width() + G, y);
            x += cell->Width() + G;
        }
    }
    const TPrintLength titleTop = y0 + fHeightDodatkowychLiniiNaglowka - T;
    const TPrintLength underTitles = titleTop + fTitleHeight + H;
    const TPrintLength bottom = y0 + fh;
    if (!fDaneAktKolStr->TitleLineUnderColumnList().empty()) {
        // For advanced rows this single call draws the caption row and all data rows, so the
        // second call below is left to plain tables, where the vertical lines are interrupted by
        // the under-column band.
        if (fAdvancedRow) {
            DrukujLiniePionowe(X, titleTop, TPrintLength());
        } else {
            DrukujLiniePionowe(X, titleTop, fTitleHeight + H);
        }
        fPrintCanvas->Line(x0, underTitles, x0 + W, underTitles);
        TPrintLength under = underTitles;
        for (size_t i = 0; i < fDaneAktKolStr->TitleLineUnderColumnList().size(); ++i) {
            under += LineHeight(true, i) + H;
            fPrintCanvas->Line(x0, under, x0 + W, under);
        }
        if (!fAdvancedRow)
            DrukujLiniePionowe(X, under, bottom - under);
    } else {
        DrukujLiniePionowe(X, titleTop, bottom - titleTop);
        fPrintCanvas->Line(x0, underTitles, x0 + W, underTitles);
    }
    // Rows with forced underlining need the pass even when the mode draws no lines; RowUnderlined
    // still decides for each row. The last row is left out because the frame closes it.
    const bool allowed = fUnderLineRow == utAlways || (fUnderLineRow == utAuto && fTableLineWasBreaked);
    if (allowed || SaWymuszonePodkreslenia()) {
        y = y0 + hh;
        k = 1;
        for (int32_t r = fDaneAktStr->FirstRow; r < fDaneAktStr->LastRow; ++r, ++k) {
            TTableRow* row = Row(r);
            y += row->Height();
            if (RowUnderlined(k, row)) {
                y += U;
                fPrintCanvas->Line(x0, y, x0 + W, y);
            }
        }
    }
    // The frame ends above the footer room, so the sums start right at its lower edge. An override
    // of this method must set the field too, or Print places the sums at an old position.
    fYDlaPodsumowania = bottom;
}
