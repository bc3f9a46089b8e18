/*
 * Holds the columns of a printed table: their titles, cells, widths and, for amounts, totals.
 * Cells arrive through AddDate, and a summable amount also goes into a total kept in 128 bits,
 * which SprawdzSume later checks against the range of amounts. For a render PrepareWidth measures
 * the cells, GetWidth proposes a width from the result and SetColumnWidth fixes it, after which
 * group cells in the title lines can add up their own widths. Copies are made by NewOfKind and
 * then CopyFrom, and carry settings but no cells or totals.
 */
#include "print/tables/PrintColumn.h"
#include "print/tables/TableSeparators.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/VariantIntegers.h"
#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/tables/PrintManyLines.h"
#include "print/tables/PrintTable.h"

TPrintGroupColumn::TPrintGroupColumn(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign)
    : TPrintTextObject(aText, aSize, aBold, aAlign)
{
}

// The copy starts with an empty column list; the caller adds the columns it is to span.
TPrintObject* TPrintGroupColumn::GetCopy()
{
    auto* copy = new TPrintGroupColumn(GetText(), GetSize(), GetBold(), GetAlign());
    copy->CopyFrom(this);
    return copy;
}

void TPrintGroupColumn::SetColumnWidth(TPrintLength aWidthZnakuTabeli)
{
    // Each column adds its width and one gap, and one gap is taken off at the end: widths 10 and
    // 20 with a gap of 1 give 11 + 21 - 1 = 31. A zero sum hides the cell and leaves its available
    // width as it was.
    TPrintLength sum;
    for (TPrintColumn* column : fListColumn)
        if (column->TakesPart())
            sum += column->Width() + aWidthZnakuTabeli;
    SetVisible(sum != TPrintLength());
    if (Visible())
        AvailableWidth(sum - aWidthZnakuTabeli);
}

TPrintGroupColumnExt::TPrintGroupColumnExt(TPrintObject* aPrintObject) : TPrintGroupColumnExt(aPrintObject, true)
{
}

TPrintGroupColumnExt::TPrintGroupColumnExt(TPrintObject* aPrintObject, bool aOwnsObject)
    : TPrintGroupColumn(QStringLiteral(" "), 12, false, paCenter), fPrintObject(aPrintObject),
      fOwnsObject(aOwnsObject)
{
}

TPrintGroupColumnExt::~TPrintGroupColumnExt()
{
    if (fOwnsObject)
        delete fPrintObject;
}

void TPrintGroupColumnExt::Print(TPrintLength X, TPrintLength Y)
{
    TPrintGroupColumn::Print(X, Y);
    fPrintObject->Print(X, Y);
}

void TPrintGroupColumnExt::AvailableWidth(TPrintLength aWidth)
{
    TPrintGroupColumn::AvailableWidth(aWidth);
    fPrintObject->AvailableWidth(aWidth);
}

void TPrintGroupColumnExt::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintGroupColumn::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintObject->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintGroupColumnExt::SetParams(TPrintParamList* aParamList)
{
    TPrintGroupColumn::SetParams(aParamList);
    fPrintObject->SetParams(aParamList);
}

TPrintObject* TPrintGroupColumnExt::GetCopy()
{
    // The copy points to the same object without owning it, so the cell that owns the object must
    // outlive its copies.
    auto* copy = new TPrintGroupColumnExt(fPrintObject, false);
    copy->CopyFrom(this);
    return copy;
}

TPrintColumn::TPrintColumn(const QString& aConstColumnName, const QString& aTitle, int32_t aSize, bool aBold,
                           TPrintAlign aAlign)
    : TPrintTextObject(QString(), aSize, aBold, aAlign), fConstColumnName(aConstColumnName)
{
    // Set here and not through the base constructor, which would not reach this class's SetText
    // and so would leave fPierwotnyText empty.
    SetText(aTitle);
    SetNieDzielNaSylaby(true);
}

// Defined here because the header only forward-declares TPrintManyLines, and unique_ptr needs the
// complete type to delete it.
TPrintColumn::~TPrintColumn() = default;

void TPrintColumn::CopyFrom(TPrintObject* aSource)
{
    TPrintTextObject::CopyFrom(aSource);
    auto* source = dynamic_cast<TPrintColumn*>(aSource);
    if (!source)
        return;
    fConstColumnName = source->fConstColumnName;
    fDontBreakLine = source->fDontBreakLine;
    fDataAlign = source->fDataAlign;
    fMinWidth = source->fMinWidth;
    fMaxWidth = source->fMaxWidth;
    SetNieDzielNaSylaby(source->GetNieDzielNaSylaby());
    fProgramerVisible = source->fProgramerVisible;
    fGroupColumn = source->fGroupColumn;
}

void TPrintColumn::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintTextObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    if (fColumnSumManyLines)
        fColumnSumManyLines->SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPrintColumn* TPrintColumn::NewOfKind() const
{
    return new TPrintColumn(fConstColumnName, GetText(), GetSize(), GetBold(), GetAlign());
}

TPrintObject* TPrintColumn::GetCopy()
{
    // NewOfKind is virtual, so the copy has the column's own class; CopyFrom then fills in the
    // settings that the constructor does not take.
    TPrintColumn* copy = NewOfKind();
    copy->CopyFrom(this);
    return copy;
}

void TPrintColumn::SetSize(int32_t aSize)
{
    TPrintTextObject::SetSize(aSize);
    if (fColumnSumManyLines)
        fColumnSumManyLines->SetSize(aSize);
}

void TPrintColumn::SetText(const QString& aText)
{
    TPrintTextObject::SetText(aText);
    // The first non-empty title is kept for good as the original one. Later renames change the
    // printed title but not what GetFullTitle returns.
    if (fPierwotnyText.isEmpty())
        fPierwotnyText = aText;
}

bool TPrintColumn::IsPrinted()
{
    return Visible() && fProgramerVisible;
}

bool TPrintColumn::TakesPart()
{
    // A constant column takes part even when it is hidden or not on the order list; any other
    // needs all three flags.
    return (Visible() && fIsOnOrderList && fProgramerVisible) || fConstantColumn;
}

void TPrintColumn::AddDate(TPrintObject* aObject)
{
    // The list holds plain pointers, and ClearData drops them without deleting the cells.
    fListaDanych.append(aObject);
}

// The limits apply in order, so the later one wins: with a minimum of 10 and a column limit of 8,
// a width of 5 becomes 10 and then 8. A zero fMaxWidth means no maximum, but fMaxColumnWidth has
// no such exception, so PrepareWidth must have set it first.
TPrintLength TPrintColumn::GetWidthMinMax(TPrintLength aWidth) const
{
    if (aWidth < fMinWidth)
        aWidth = fMinWidth;
    if (fMaxWidth != TPrintLength() && aWidth > fMaxWidth)
        aWidth = fMaxWidth;
    if (aWidth > fMaxColumnWidth)
        aWidth = fMaxColumnWidth;
    return aWidth;
}

TPrintLength TPrintColumn::GetWidth(TPrintLength aWsp) const
{
    if (fWidthIsEstablish)
        return fWidth;
    // The average cell width is scaled by the factor but goes no further than the widest cell:
    // with an average of 20 and a widest cell of 50, a factor of 2 proposes 40 and a factor of 3
    // gives 50, not 60.
    const TPrintLength t = fAvgDataWidth * aWsp;
    if (t > fMaxWidthDanych)
        return fMaxWidthDanych;
    return GetWidthMinMax(t);
}

void TPrintColumn::PrepareWidth(TPrintLength aMaxColumnWidth)
{
    fMaxColumnWidth = aMaxColumnWidth;
    fMaxWidthDanych = TPrintLength();
    TPrintLength sum;
    int32_t count = 0;
    // In a table with AdvancedRow, cells tagged above 1 are left out of the measuring. The total
    // cells carry tag 1, so they are still measured.
    const bool onlySingle = fTable && fTable->AdvancedRow();
    for (TPrintObject* cell : fListaDanych) {
        if (!cell || (onlySingle && cell->Tag() > 1))
            continue;
        const TPrintLength w = cell->AbsoluteWidth();
        sum += w;
        if (w > fMaxWidthDanych)
            fMaxWidthDanych = w;
        ++count;
    }
    // A column with no measured cells gets a zero average instead of a division by zero.
    fAvgDataWidth = count ? sum / Currency(count) : TPrintLength();
    fWidthIsEstablish = false;
}

void TPrintColumn::SetColumnWidth(TPrintLength aWidth)
{
    fWidth = GetWidthMinMax(aWidth);
    AvailableWidth(fWidth);
    if (fColumnSumManyLines)
        fColumnSumManyLines->AvailableWidth(fWidth);
    // From here GetWidth returns this width whatever the factor, until PrepareWidth or
    // ClearAfterAction lifts the mark.
    fWidthIsEstablish = true;
}

void TPrintColumn::SetDataSet(const QVariantList& aDataSetValue, const QVariantList& aDataSetDescript)
{
    fDataSetValue = aDataSetValue;
    fDataSetDescript = aDataSetDescript;
    fIsDataSet = true;
}

QString TPrintColumn::GetValueFromDataSet(const QString& aDescribe) const
{
    if (!fIsDataSet)
        return aDescribe;
    // Values and descriptions are paired by position. If one list is longer, its surplus is
    // ignored, and the first matching description wins.
    for (int i = 0; i < fDataSetDescript.size() && i < fDataSetValue.size(); ++i) {
        if (fDataSetDescript.at(i).toString() != aDescribe)
            continue;
        const QVariant& value = fDataSetValue.at(i);
        // Integers are padded with zeros to six digits, so 42 becomes "000042"; longer numbers are
        // kept whole.
        if (VarIsInteger(value))
            return QString::asprintf("%.6lld", value.toLongLong());
        return value.toString();
    }
    return aDescribe;
}

QString TPrintColumn::GetFullTitle() const
{
    if (fGroupColumn)
        return fGroupColumn->GetText() + u' ' + fPierwotnyText;
    return fPierwotnyText;
}

int32_t TPrintColumn::GetCharLength() const
{
    // A null cell fails both casts below and is passed over.
    int32_t length = 1;
    // A multi-style cell goes to files as its markup text, so that is what the column must hold.
    for (TPrintObject* cell : fListaDanych)
        if (auto* text = dynamic_cast<TPrintTextObject*>(cell))
            length = std::max(length, int32_t(text->GetText().size()));
        else if (auto* multi = dynamic_cast<TPrintMultiTextObject*>(cell))
            length = std::max(length, int32_t(multi->GetHtmlText().size()));
    return length;
}

QString TPrintColumn::ColumnProperties() const
{
    // SetColumnProperties reads the fields by position (title 3, minimum 4, maximum 5), so this
    // order must not change.
    return QStringList{fConstColumnName, GetFullTitle(), fPierwotnyText, GetText(), Global::CurrToStrDot4(fMinWidth),
                       Global::CurrToStrDot4(fMaxWidth)}
        .join(TableSeparators::Field);
}

void TPrintColumn::SetColumnProperties(const QString& aRecord)
{
    if (aRecord.isEmpty())
        return;
    const QStringList fields = aRecord.split(TableSeparators::Field);
    const QString title = fields.value(3);
    if (!title.isEmpty())
        SetText(title);
    // An empty or absent title or minimum keeps the current setting, while the maximum is
    // overwritten each time.
    const QString minWidth = fields.value(4);
    if (!minWidth.isEmpty())
        fMinWidth = Global::StrStToCurr(minWidth);
    fMaxWidth = Global::StrStToCurr(fields.value(5));
}

void TPrintColumn::AddBalanceColumn(TPrintColumn* aPrintColumn)
{
    // The link is set on both columns, so one call is enough for a pair. The table hears of it
    // only if this column already has one.
    fBalanceColumn = aPrintColumn;
    aPrintColumn->fBalanceColumn = this;
    if (fTable)
        fTable->SetBalanceSumPossible(true);
}

void TPrintColumn::ClearData()
{
    // The list also points to the totals, so it is emptied before they are destroyed.
    fListaDanych.clear();
    fColumnSumManyLines.reset();
}

// Takes over layout settings only; the name, title, visibility and cells stay this column's own.
void TPrintColumn::Assign(TPrintColumn* aColumn)
{
    fDataAlign = aColumn->fDataAlign;
    fDontBreakLine = aColumn->fDontBreakLine;
    fMinWidth = aColumn->fMinWidth;
    fMaxWidth = aColumn->fMaxWidth;
}

TPrintColumn* TPrintTextColumn::NewOfKind() const
{
    return new TPrintTextColumn(fConstColumnName, GetText(), GetSize(), GetBold(), GetAlign());
}

TPrintDateColumn::TPrintDateColumn(const QString& aConstColumnName, const QString& aTitle, int32_t aSize,
                                   bool aBold, TPrintAlign aAlign, TDateFormat aFormat)
    : TPrintColumn(aConstColumnName, aTitle, aSize, aBold, aAlign), fFormat(aFormat)
{
}

void TPrintDateColumn::CopyFrom(TPrintObject* aSource)
{
    TPrintColumn::CopyFrom(aSource);
    if (auto* source = dynamic_cast<TPrintDateColumn*>(aSource))
        fFormat = source->fFormat;
}

TPrintColumn* TPrintDateColumn::NewOfKind() const
{
    // dfDate only fills the argument; in GetCopy, CopyFrom then puts in the real format.
    return new TPrintDateColumn(fConstColumnName, GetText(), GetSize(), GetBold(), GetAlign(), dfDate);
}

TPrintCurrColumn::TPrintCurrColumn(const QString& aConstColumnName, const QString& aTitle, int32_t aSize,
                                   bool aBold, TPrintAlign aAlign)
    : TPrintColumn(aConstColumnName, aTitle, aSize, aBold, aAlign)
{
}

TPrintCurrColumn::~TPrintCurrColumn() = default;

void TPrintCurrColumn::CopyFrom(TPrintObject* aSource)
{
    TPrintColumn::CopyFrom(aSource);
    if (auto* source = dynamic_cast<TPrintCurrColumn*>(aSource)) {
        fSumable = source->fSumable;
        fBoldSum = source->fBoldSum;
        fPrecision = source->fPrecision;
    }
}

TPrintColumn* TPrintCurrColumn::NewOfKind() const
{
    return new TPrintCurrColumn(fConstColumnName, GetText(), GetSize(), GetBold(), GetAlign());
}

void TPrintCurrColumn::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintColumn::SetCanvas(aPrintCanvas, aBuforCanvas);
    if (fColumnSum)
        fColumnSum->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintCurrColumn::SetSize(int32_t aSize)
{
    TPrintColumn::SetSize(aSize);
    if (fColumnSum)
        fColumnSum->SetSize(aSize);
}

bool TPrintCurrColumn::IsPrinted()
{
    if (!TPrintColumn::IsPrinted())
        return false;
    // What counts is whether a single amount was non-zero, not the total: a column holding 5 and
    // -5 is still printed although it adds up to 0.
    return !(fTable && fTable->DontPrintColumnIfZero()) || fIsAnyValue;
}

void TPrintCurrColumn::EnsureColumnSum()
{
    if (fColumnSum)
        return;
    // The total starts from the amount brought forward, and the wide sum must start from the same
    // figure or the two would drift apart.
    fColumnSum = std::make_unique<TPrintCurrObject>(fValueOnPrevPage, GetSize(), fBoldSum, fDataAlign);
    fSumaSzeroka = fValueOnPrevPage.Raw();
    fColumnSum->SetTag(1);
    fListaDanych.append(fColumnSum.get());
}

void TPrintCurrColumn::AddDate(TPrintObject* aObject)
{
    TPrintColumn::AddDate(aObject);
    // Whether a cell is summed depends on the table's last row at this moment, so a cell must be
    // added while its own row is the last.
    auto* row = fTable ? fTable->LastTableRow() : nullptr;
    const bool sumable = fSumable && (!row || row->Sumable());
    if (auto* amount = dynamic_cast<TPrintCurrObject*>(aObject)) {
        if (amount->Value() != Currency())
            fIsAnyValue = true;
        if (sumable) {
            EnsureColumnSum();
            DodajDoSumy(amount->Value().Raw());
        }
    } else if (auto* lines = dynamic_cast<TPrintManyLines*>(aObject)) {
        if (lines->IsAnyValue())
            fIsAnyValue = true;
        if (sumable) {
            // Multi-line cells are totalled line by line in an object of their own. It is made on
            // the first summable cell and takes the SumujNieRozbijaj setting from that cell alone.
            if (!fColumnSumManyLines) {
                fColumnSumManyLines = std::make_unique<TPrintManyLines>(GetSize());
                fColumnSumManyLines->SetTag(1);
                fColumnSumManyLines->SetSumujNieRozbijaj(lines->SumujNieRozbijaj());
                fListaDanych.append(fColumnSumManyLines.get());
            }
            lines->SetTotalSum(fColumnSumManyLines.get());
        }
    }
}

void TPrintCurrColumn::SetColumnWidth(TPrintLength aWidth)
{
    TPrintColumn::SetColumnWidth(aWidth);
    if (fColumnSum)
        fColumnSum->AvailableWidth(fWidth);
}

void TPrintCurrColumn::ClearData()
{
    TPrintColumn::ClearData();
    fColumnSum.reset();
    fSumaSzeroka = 0;
    fIsAnyValue = false;
}

void TPrintCurrColumn::DodajDoSumy(__int128 aRaw)
{
    fSumaSzeroka += aRaw;
    // Beyond the range the cell keeps its last valid value while the wide sum goes on, so later
    // amounts of the opposite sign can bring the total back. SprawdzSume must therefore pass
    // before the cell is read as the total.
    if (const std::optional<Currency> sum = Currency::FromWide(fSumaSzeroka))
        fColumnSum->SetValue(*sum);
}

void TPrintCurrColumn::UstawSume(__int128 aRaw)
{
    if (!fColumnSum)
        return;
    // Both are zeroed first, since otherwise an aRaw beyond the range would leave the previous
    // total showing in the cell.
    fSumaSzeroka = 0;
    fColumnSum->SetValue(Currency());
    DodajDoSumy(aRaw);
}

void TPrintCurrColumn::SprawdzSume() const
{
    const QString kolumna = GetText().trimmed();
    if (fColumnSum && !Currency::FromWide(fSumaSzeroka))
        throw EOverflow(QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot").arg(kolumna));
    if (fColumnSumManyLines)
        fColumnSumManyLines->SprawdzSumy(kolumna);
}

void TPrintCurrColumn::Assign(TPrintColumn* aColumn)
{
    TPrintColumn::Assign(aColumn);
    if (auto* source = dynamic_cast<TPrintCurrColumn*>(aColumn))
        fSumable = source->fSumable;
}

Currency TPrintCurrColumn::ColumnSum() const
{
    SprawdzSume();
    return fColumnSum ? fColumnSum->Value() : Currency();
}

void TPrintCurrColumn::SetBoldSum(bool value)
{
    fBoldSum = value;
    if (fColumnSum)
        fColumnSum->SetBold(value);
}

void TPrintCurrColumn::SetValueOnPrevPage(Currency value)
{
    // Only the difference is added: with 100 brought forward and a total of 500, a new value of
    // 130 adds 30 and gives 530. The old value is needed for this, so the field is assigned
    // afterwards. Without a total cell nothing is added, as EnsureColumnSum will start from the
    // new value.
    if (fColumnSum)
        DodajDoSumy(__int128(value.Raw()) - fValueOnPrevPage.Raw());
    fValueOnPrevPage = value;
    if (value != Currency())
        fIsAnyValue = true;
}
