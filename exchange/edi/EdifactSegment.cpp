/*
 * Turns a 12 by 12 grid of component texts into one EDIFACT segment string and back. Setting a
 * field escapes the value and reading it unescapes it, so the grid can be joined and cut at
 * separators without touching data. Building walks the elements and components within the current
 * lengths, while parsing fills the grid and sets those lengths from the text. Grid and text are
 * not kept in step: StringFromFieldValues has to run after values are set and before StringSegment
 * is read, and FieldValuesFromString before the fields of a received text are read.
 */
#include "exchange/edi/EdifactSegment.h"

#include "exchange/edi/biblEdi.h"
#include "platform/rtl/Exception.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr QChar ElementSeparator = u'+';
constexpr QChar ComponentSeparator = u':';
constexpr QChar SegmentTerminator = u'\'';
constexpr QChar ReleaseCharacter = u'?';

// A character is released when an odd run of release characters stands right before it.
bool IsReleasedAt(const QString& AText, qsizetype AIndex)
{
    qsizetype run = 0;
    while (AIndex - 1 - run >= 0 && AText.at(AIndex - 1 - run) == ReleaseCharacter)
        ++run;
    return run % 2 == 1;
}

// The pieces of a text cut at every separator that is not released.
QStringList SplitUnreleased(const QString& AText, QChar ASeparator)
{
    const QStringList pieces = AText.split(ASeparator);
    QStringList joined;
    QString current;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        current += pieces.at(i);
        // The index one past current is where the cut separator stood. For "a?+b+c" the pieces
        // "a?", "b" and "c" become "a?+b" and "c"; the last piece has no separator behind it and
        // is taken as it is.
        if (i + 1 < pieces.size() && IsReleasedAt(current, current.size())) {
            current += ASeparator;
            continue;
        }
        joined.append(current);
        current.clear();
    }
    return joined;
}

} // namespace

namespace Edifact {

QString EdiTrimSeparators(const QString& AText)
{
    QString text = AText;
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (last != SegmentTerminator && last != ElementSeparator && last != ComponentSeparator)
            break;
        // A released separator is data, so "A?:" stays whole while "A::" shrinks to "A".
        if (IsReleasedAt(text, text.size() - 1))
            break;
        text.chop(1);
    }
    return text;
}

} // namespace Edifact

TEdifactSegment::TEdifactSegment() { InitLengths(); }

TEdifactSegment::TEdifactSegment(const QString& ASegmentKod, std::span<const int32_t> ASegPosNumber)
{
    InitLengths();
    FSegmentKod = ASegmentKod;
    // The highest number carries the highest element, so 101, 201 and 205 give two elements. An
    // empty list gives none, and there max_element has nothing to dereference.
    FColsLength = ASegPosNumber.empty() ? 0 : *std::max_element(ASegPosNumber.begin(), ASegPosNumber.end()) / 100;
    for (const int32_t number : ASegPosNumber) {
        const int32_t element = FieldNrPart(number, 2);
        if (element < 1 || element > MaxCzesci)
            throw ERangeError(QStringLiteral("Numer pola segmentu %1 poza zakresem: %2").arg(ASegmentKod).arg(number));
        // A later number of the same element overwrites an earlier one, so 401, 403, 406 leave six
        // components. An element skipped below the highest keeps the 12 from InitLengths.
        FRowsLength[size_t(element - 1)] = FieldNrPart(number, 1);
    }
}

std::unique_ptr<TEdifactSegment> TEdifactSegment::MCreate() const { return std::make_unique<TEdifactSegment>(); }

std::unique_ptr<TEdifactSegment> TEdifactSegment::SegCreate(const QString& ASegmentKod,
                                                            std::span<const int32_t> ASegPosNumber)
{
    // The constructor is protected, so make_unique cannot call it and the object is created with a
    // plain new.
    return std::unique_ptr<TEdifactSegment>(new TEdifactSegment(ASegmentKod, ASegPosNumber));
}

std::unique_ptr<TEdifactSegment> TEdifactSegment::StrCreate(const QString& AStringSegment)
{
    auto segment = std::make_unique<TEdifactSegment>();
    segment->FSegmentKod = AStringSegment.left(3);
    segment->FStringSegment = AStringSegment;
    return segment;
}

void TEdifactSegment::InitLengths()
{
    FColsLength = MaxCzesci;
    FRowsLength.fill(MaxCzesci);
}

int32_t TEdifactSegment::FieldNrPart(int32_t AFieldNr, int32_t APart)
{
    return APart == 2 ? AFieldNr / 100 : AFieldNr % 100;
}

void TEdifactSegment::CheckPart(int32_t APart, int32_t AFieldNr)
{
    // Has to run before the grid is indexed: part - 1 is converted to an unsigned index, and a
    // part of 0 would land far outside.
    if (APart < 1 || APart > MaxCzesci)
        throw ERangeError(QStringLiteral("Numer pola segmentu poza zakresem: %1").arg(AFieldNr));
}

int32_t TEdifactSegment::RowsLength(int32_t AElement) const
{
    CheckPart(AElement, AElement * 100 + 1);
    return FRowsLength[size_t(AElement - 1)];
}

void TEdifactSegment::SetFieldValue(const QString& AValue, int32_t AFieldNr)
{
    const int32_t element = FieldNrPart(AFieldNr, 2);
    const int32_t component = FieldNrPart(AFieldNr, 1);
    CheckPart(element, AFieldNr);
    CheckPart(component, AFieldNr);
    // Field 405 is stored at [3][4]; 400 and 413 have been refused above because their component
    // parts are 0 and 13.
    FPola[size_t(element - 1)][size_t(component - 1)] = biblEdi::EdiEscape(AValue);
}

QString TEdifactSegment::FieldByNr(int32_t AFieldNr) const
{
    const int32_t element = FieldNrPart(AFieldNr, 2);
    const int32_t component = FieldNrPart(AFieldNr, 1);
    CheckPart(element, AFieldNr);
    CheckPart(component, AFieldNr);
    return biblEdi::EdiUnescape(FPola[size_t(element - 1)][size_t(component - 1)]);
}

void TEdifactSegment::StringFromFieldValues()
{
    QString text = FSegmentKod;
    for (int32_t element = 1; element <= FColsLength; ++element) {
        const int32_t components = FRowsLength[size_t(element - 1)];
        // The constructor limits only the element part of its numbers, so a layout number such as
        // 115 is stopped here.
        if (components > MaxCzesci)
            throw ERangeError(QStringLiteral("Liczba składników elementu %1 segmentu %2 poza zakresem: %3")
                                  .arg(element)
                                  .arg(FSegmentKod)
                                  .arg(components));
        QStringList values;
        for (int32_t component = 1; component <= components; ++component)
            values.append(FPola[size_t(element - 1)][size_t(component - 1)]);
        // An empty element in the middle keeps its plus and so the position of those behind it:
        // "1" in 101 and "590" in 301 give "LIN+1++590".
        text += ElementSeparator + Edifact::EdiTrimSeparators(values.join(ComponentSeparator));
    }
    // The pluses of empty elements at the end go here; with no values at all only the tag and the
    // terminator remain.
    FStringSegment = Edifact::EdiTrimSeparators(text) + SegmentTerminator;
}

void TEdifactSegment::StoreElement(int32_t AElement, const QString& AText)
{
    auto& values = FPola[size_t(AElement - 1)];
    if (AText.isEmpty()) {
        values[0].clear();
        FRowsLength[size_t(AElement - 1)] = 1;
        return;
    }
    const QStringList components = SplitUnreleased(AText, ComponentSeparator);
    if (components.size() > MaxCzesci)
        throw ERangeError(QStringLiteral("Element %1 segmentu %2 ma więcej niż %3 składników")
                              .arg(AElement)
                              .arg(FSegmentKod)
                              .arg(MaxCzesci));
    for (qsizetype k = 0; k < components.size(); ++k)
        values[size_t(k)] = components.at(k);
    FRowsLength[size_t(AElement - 1)] = int32_t(components.size());
}

void TEdifactSegment::FieldValuesFromString(bool)
{
    if (FStringSegment.isEmpty())
        return;
    QString rest = FStringSegment.mid(3);
    if (rest.isEmpty())
        return;
    if (rest.startsWith(ElementSeparator))
        rest.remove(0, 1);
    if (rest.endsWith(SegmentTerminator))
        rest.chop(1);
    const QStringList elements = SplitUnreleased(rest, ElementSeparator);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const int32_t element = int32_t(i + 1);
        if (element > MaxCzesci)
            throw ERangeError(QStringLiteral("Segment %1 ma więcej niż %2 elementów").arg(FSegmentKod).arg(MaxCzesci));
        StoreElement(element, elements.at(i));
        // Set after each stored element, so when a later one raises an error the length covers
        // exactly the elements already taken from the text.
        FColsLength = element;
    }
}

void TEdifactSegment::AssignFromStr(const TEdifactSegment& ASeg)
{
    // Reads only the text of ASeg, which must have been built or received before; values merely
    // set in its grid are not seen.
    FStringSegment = ASeg.StringSegment();
    const qsizetype plus = FStringSegment.indexOf(ElementSeparator);
    FSegmentKod = plus < 0 ? FStringSegment : FStringSegment.left(plus);
    FieldValuesFromString(true);
}

void TEdifactSegment::AssignFieldValues(const TEdifactSegment& ASeg) { FPola = ASeg.FPola; }

int32_t TEdifactSegment::ComponentsInUse(int32_t AElement) const
{
    return std::min(FRowsLength[size_t(AElement - 1)], MaxCzesci);
}

void TEdifactSegment::ClearFieldsValues()
{
    for (int32_t element = 1; element <= FColsLength; ++element)
        for (int32_t component = 1; component <= ComponentsInUse(element); ++component)
            FPola[size_t(element - 1)][size_t(component - 1)].clear();
}

bool TEdifactSegment::EmptyFields() const
{
    // Escaping adds characters or swaps line breaks for blanks, so a non-empty value stays
    // non-empty and the stored form can be tested directly.
    for (int32_t element = 1; element <= FColsLength; ++element)
        for (int32_t component = 1; component <= ComponentsInUse(element); ++component)
            if (!FPola[size_t(element - 1)][size_t(component - 1)].isEmpty())
                return false;
    return true;
}
