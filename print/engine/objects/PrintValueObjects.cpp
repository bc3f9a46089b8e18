/*
 * Turns dates, amounts and pictures into printed output, and draws frames or character cells
 * around an inner object. Dates and amounts keep their raw value and rebuild the inherited text
 * through Reformat when the value or the format changes. The frame and the cell row wrap one inner
 * object: they hand it the canvases and a narrowed width. For these wrappers SetCanvas has to run
 * before widths are set or anything is printed, because it supplies the canvases and the margins
 * the other methods use.
 */
#include "print/engine/objects/PrintValueObjects.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "print/engine/settings/PrintParamList.h"

#include <cmath>

namespace {

// Multiplies the pen width of a canvas for the scope, then restores it.
auto WiderPen(IPrintCanvas* canvas, TPrintLength factor)
{
    const TPrintLength saved = canvas->PenWidth();
    canvas->SetPenWidth(saved * factor);
    // The lambda keeps the bare canvas pointer, so the canvas must outlive the guard. Hold the
    // result in a named variable: a discarded one would restore the pen before anything is drawn.
    return TFinally([canvas, saved] { canvas->SetPenWidth(saved); });
}

// An amount of time in days as hours and two-digit minutes; a negative amount is "-" and its magnitude.
QString AmountOfTime(TDateTime value)
{
    const Currency rounded = Global::ZAOK(static_cast<long double>(value.Value()), 4);
    // The sign comes from the rounded amount, so a tiny negative that rounds to zero prints
    // without a minus.
    const bool negative = rounded < Currency();
    const TDateTime magnitude(Abs(rounded).ToDouble());
    int hour = 0, minute = 0, second = 0, msec = 0;
    magnitude.DecodeTime(hour, minute, second, msec);
    const int64_t days = int64_t(std::floor(magnitude.Value()));
    // Whole days are folded into the hours: 1.5 days is 1 * 24 + 12 and prints "36:00", and -0.25
    // prints "-6:00".
    const QString text = QString::number(days * 24 + hour) + u':' + QString::number(minute).rightJustified(2, u'0');
    return negative ? u'-' + text : text;
}

} // namespace

TPrintDateObject::TPrintDateObject(TDateTime aDate, int32_t aSize, bool aBold, TPrintAlign aAlign,
                                   const QString& aNoneString)
    : TPrintTextObject(QString(), aSize, aBold, aAlign), fNoneString(aNoneString)
{
    // A figure on one line is never cut to a different one: it keeps all its characters and prints in a
    // smaller size when wider than its room.
    SetAllwaysAllText(true);
    // The format is still dfNone here, so a real date shows the none-text until SetFormat is
    // called.
    SetDate(aDate);
}

QString TPrintDateObject::DateText(TDateTime aDate, TDateFormat aFormat, const QString& aNoneString)
{
    // Zero is a real amount of time and prints "0:00", hence the exception for dfloscCzas. The
    // test comes before the switch, so an empty date prints nothing even in dfNone, not the
    // none-text.
    if ((aDate.Value() == 0 || aDate.Value() == NoDate) && aFormat != dfloscCzas)
        return QString();
    switch (aFormat) {
    case dfNone: return aNoneString;
    case dfDate: return FormatDateTime(FormatSettings().ShortDateFormat, aDate);
    case dfDateTime: return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), aDate);
    case dfTimeHHMM: return FormatDateTime(QStringLiteral("hh:nn"), aDate);
    case dfDDMMYYYY: return FormatDateTime(QStringLiteral("dd-mm-yyyy"), aDate);
    case dfloscCzas: return AmountOfTime(aDate);
    }
    // Reached only by a value outside the enum, since each case above returns.
    return QString();
}

void TPrintDateObject::Reformat() { SetText(DateText(fDate, fFormat, fNoneString)); }

void TPrintDateObject::SetDate(TDateTime value)
{
    fDate = value;
    Reformat();
}

void TPrintDateObject::SetFormat(TDateFormat value)
{
    fFormat = value;
    Reformat();
}

void TPrintDateObject::CopyFrom(TPrintObject* aSource)
{
    TPrintTextObject::CopyFrom(aSource);
    // A source of another type gives only its base part; this object then keeps its own date and
    // format.
    if (auto* source = dynamic_cast<TPrintDateObject*>(aSource)) {
        SetFormat(source->Format());
        SetDate(source->Date());
    }
}

TPrintObject* TPrintDateObject::GetCopy()
{
    // The none-text has to go in through the constructor, because CopyFrom does not carry it over.
    auto* copy = new TPrintDateObject(fDate, GetSize(), GetBold(), GetAlign(), fNoneString);
    copy->CopyFrom(this);
    return copy;
}

TPrintCurrObject::TPrintCurrObject(Currency aValue, int32_t aSize, bool aBold, TPrintAlign aAlign)
    : TPrintTextObject(QString(), aSize, aBold, aAlign)
{
    // As a date: an amount is never cut to its room.
    SetAllwaysAllText(true);
    SetValue(aValue);
}

QString TPrintCurrObject::GetText() const
{
    // Blanks the suffix and the unit too. The stored value is tested, not the rounded one, so
    // 0.001 at precision 2 is not blanked.
    if (fSpaceIfZero && fValue == Currency())
        return QString();
    const TFormatSettings& settings = FormatSettings();
    // From the amount's own digits: a long double holds no more than 18 of them.
    QString text = Global::CurrToStrRounded(fValue, uint8_t(std::clamp(fPrecision, 0, 255)), QString());
    switch (fFormat) {
    case cfPercent:
        text += QStringLiteral(" %");
        break;
    case cfZlGr:
        // With a comma as decimal separator, "12,50" becomes "12 zł,50" here and "12 zł,50 gr"
        // after the next line.
        text.replace(settings.DecimalSeparator, QStringLiteral(" zł") + settings.DecimalSeparator);
        text += QStringLiteral(" gr");
        break;
    case cfValueNoThousSep:
        if (!settings.ThousandSeparator.isNull())
            text.remove(settings.ThousandSeparator);
        break;
    case cfNone:
    case cfValue:
        break;
    }
    return text + fTextAfterValue;
}

void TPrintCurrObject::SetValue(Currency value)
{
    // There is no early return for an equal value, unlike in the other setters: the constructor
    // passes its amount through here, and a zero would equal the initial fValue and never get its
    // text.
    fValue = value;
    Reformat();
}

void TPrintCurrObject::SetTextAfterValue(const QString& value)
{
    if (value == fTextAfterValue)
        return;
    fTextAfterValue = value;
    Reformat();
}

void TPrintCurrObject::SetFormat(TCurrFormat value)
{
    if (value == fFormat)
        return;
    fFormat = value;
    Reformat();
}

void TPrintCurrObject::SetPrecision(int32_t value)
{
    if (value == fPrecision)
        return;
    fPrecision = value;
    Reformat();
}

void TPrintCurrObject::SetSpaceIfZero(bool value)
{
    if (value == fSpaceIfZero)
        return;
    fSpaceIfZero = value;
    Reformat();
}

void TPrintCurrObject::CopyFrom(TPrintObject* aSource)
{
    TPrintTextObject::CopyFrom(aSource);
    if (auto* source = dynamic_cast<TPrintCurrObject*>(aSource)) {
        SetSpaceIfZero(source->SpaceIfZero());
        SetPrecision(source->Precision());
        SetFormat(source->Format());
        SetTextAfterValue(source->TextAfterValue());
        // Comes last and always reformats, so the final text is built from the complete set of
        // copied settings.
        SetValue(source->Value());
    }
}

TPrintObject* TPrintCurrObject::GetCopy()
{
    auto* copy = new TPrintCurrObject(fValue, GetSize(), GetBold(), GetAlign());
    copy->CopyFrom(this);
    return copy;
}

TPrintBmpObject::TPrintBmpObject() = default;

TPrintBmpObject::TPrintBmpObject(QImage aBitmap, TPrintLength aWidth, TPrintLength aHeight)
    : fBitmap(std::move(aBitmap)), fWidth(aWidth), fHeight(aHeight)
{
}

void TPrintBmpObject::LoadFromFile(const QString& aFileName)
{
    // Loading into a local image keeps the current picture when the load fails.
    QImage image;
    if (!image.load(aFileName))
        throw EInOutError(QStringLiteral("Nie można wczytać obrazu: %1").arg(aFileName));
    fBitmap = std::move(image);
}

void TPrintBmpObject::SetSize(TPrintLength aWidth, TPrintLength aHeight)
{
    fWidth = aWidth;
    fHeight = aHeight;
}

int64_t TPrintBmpObject::ToPixels(TPrintLength aLength) const { return PrintLength::ToPixels(aLength, fPktNaMM); }

// Without a parameter list the output counts as graphic.
bool TPrintBmpObject::TextMode() const { return fParamList && fParamList->IsTextPrintType(); }

// In text mode the picture takes up no room, while the stored size stays intact for graphic
// output.
TPrintLength TPrintBmpObject::Height() { return TextMode() ? TPrintLength() : fHeight; }

TPrintLength TPrintBmpObject::Width() { return TextMode() ? TPrintLength() : fWidth; }

void TPrintBmpObject::Print(TPrintLength X, TPrintLength Y)
{
    if (TextMode())
        return;
    fBitmap = fBitmap.copy();
    TPrintObject::Print(X, Y);
    fPrintCanvas->DrawBitmap(fBitmap, X, Y, Width(), Height());
}

// Takes ownership, so pass an object made with new and do not delete it. It must not be null, as
// the methods use it unchecked.
TPrintRoundRect::TPrintRoundRect(TPrintObject* aPrintObject) : fPrintObject(aPrintObject) {}

TPrintRoundRect::~TPrintRoundRect() = default;

void TPrintRoundRect::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    // The inner object loses the border on both sides: a width of 100 with a border of 2 leaves
    // 96. The border is known only after SetCanvas.
    fPrintObject->SetAvailableWidth(aWidth - fSzerokoscZnaku * Currency(2));
}

TPrintLength TPrintRoundRect::Height() { return fPrintObject->Height() + fWysokoscZnaku * Currency(2); }

void TPrintRoundRect::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintObject->SetCanvas(aPrintCanvas, aBuforCanvas);
    fWysokoscZnaku = aBuforCanvas->PodajParametr(cpWysokoscRoundRect);
    fSzerokoscZnaku = aBuforCanvas->PodajParametr(cpSzerokoscRoundRect);
}

void TPrintRoundRect::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    {
        // The inner braces end the tripled pen width before the inner object prints; otherwise its
        // own lines would come out thicker too.
        const auto pen = WiderPen(fPrintCanvas, Currency(3));
        const TPrintLength sh = fPrintCanvas->PrzesuniecieTabeli(fSzerokoscZnaku);
        const TPrintLength sv = fPrintCanvas->PrzesuniecieTabeli(fWysokoscZnaku);
        fPrintCanvas->RoundRect(X + sh, Y + sv, Width() - sh, Height() - sv * Currency(2));
    }
    fPrintObject->Print(X + fSzerokoscZnaku, Y + fWysokoscZnaku);
}

TPrintCellText::TPrintCellText(TPrintTextObject* aPrintObject, TPrintLength aCellWidth, TPrintLength aCellHeight,
                               int32_t aIlosc)
    : fPrintObject(aPrintObject), fCellWidth(aCellWidth), fCellHeight(aCellHeight), fIlosc(aIlosc)
{
}

TPrintCellText::~TPrintCellText() = default;

void TPrintCellText::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    fPrintObject->SetAvailableWidth(aWidth - fSpace * Currency(2));
    // Checking while the width is being set reports a figure that is too long before printing
    // starts. Print checks again, since the text may have changed in between.
    SprawdzMiejsce();
}

void TPrintCellText::SprawdzMiejsce() const
{
    TPrintTextObject* value = fPrintObject.get();
    // Figures are recognised by their class, so a new kind of figure that derives from neither
    // class has to be added here, or it would be cut silently.
    const bool amount = dynamic_cast<TPrintCurrObject*>(value) != nullptr;
    const QString text = value->GetText();
    // Each character takes a cell, separators and suffix included: "1234,50" passes with 7 cells
    // and is refused with 6.
    if ((amount || dynamic_cast<TPrintDateObject*>(value)) && text.size() > fIlosc)
        throw ERangeError(QStringLiteral("%1 \"%2\" ma %3 znaków, a kratek do jej wydruku jest %4: "
                                         "obcięta byłaby inną liczbą, więc wydruku nie wykonano.")
                              .arg(amount ? QStringLiteral("Kwota") : QStringLiteral("Data"), text)
                              .arg(text.size())
                              .arg(fIlosc));
}

TPrintLength TPrintCellText::Height() { return fPrintObject->Height() + fCellHeight; }

void TPrintCellText::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintObject->SetCanvas(aPrintCanvas, aBuforCanvas);
    fSpace = Currency(1);
}

void TPrintCellText::Print(TPrintLength X, TPrintLength Y)
{
    // Runs before any drawing, so a refused figure leaves no half-printed row.
    SprawdzMiejsce();
    TPrintObject::Print(X, Y);
    const QString text = fPrintObject->GetText();
    for (int32_t i = 1; i <= fIlosc; ++i) {
        const TPrintLength left = X + fCellWidth * Currency(i - 1);
        {
            // The raw value has four decimal places, so 15000 is a factor of 1.5. The guard lives
            // for one cell, which keeps the factor from piling up and the pen normal for the
            // character.
            const auto pen = WiderPen(fPrintCanvas, Currency::FromRaw(15000));
            DrawCell(left, Y);
        }
        // Cells past the end of the text are still drawn, just left empty.
        if (i > text.size())
            continue;
        const QString c(text.at(i - 1));
        const TPrintLength w = fBuforCanvas->TextWidth(c);
        const TPrintLength h = fBuforCanvas->TextHeight(c);
        // Centres the character both ways: one 2 wide in a cell 6 wide starts 2 from the left
        // edge.
        fPrintCanvas->TextOut(left + (fCellWidth - w) / Currency(2), Y + (fCellHeight - h) / Currency(2), w, c);
    }
}

void TPrintRectText::DrawCell(TPrintLength aLeft, TPrintLength aTop)
{
    fPrintCanvas->Rectangle(aLeft, aTop, aLeft + fCellWidth, aTop + fCellHeight);
}

void TPrintCombText::DrawCell(TPrintLength aLeft, TPrintLength aTop)
{
    // The right side of one cell falls on the left side of the next: with a width of 5, both lie 5
    // from the start of the first cell.
    fPrintCanvas->Line(aLeft, aTop, aLeft, aTop + fCellHeight);
    fPrintCanvas->Line(aLeft, aTop + fCellHeight, aLeft + fCellWidth, aTop + fCellHeight);
    fPrintCanvas->Line(aLeft + fCellWidth, aTop, aLeft + fCellWidth, aTop + fCellHeight);
}
