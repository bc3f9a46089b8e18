#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

// One UN/EDIFACT segment with the default service characters: a three-letter tag and up to 12 data
// elements ("+") of up to 12 components (":"), ended by "'", with "?" as the release character.
// A component is addressed by its field number, element * 100 + component, both from 1 to 12.
// Values are kept in released form. Only the elements and components within the lengths are built into
// the text, cleared or tested; the others can still be set and read by field number.
class TEdifactSegment {
public:
    static constexpr int32_t MaxCzesci = 12;

    // No tag; 12 elements of 12 components, all empty.
    TEdifactSegment();
    virtual ~TEdifactSegment() = default;
    TEdifactSegment(const TEdifactSegment&) = delete;
    TEdifactSegment& operator=(const TEdifactSegment&) = delete;

    // A new, empty segment of the same class.
    virtual std::unique_ptr<TEdifactSegment> MCreate() const;
    // The tag and the layout given by the field numbers: as many elements as the highest element number,
    // each element as many components as its last listed number says.
    static std::unique_ptr<TEdifactSegment> SegCreate(const QString& ASegmentKod,
                                                      std::span<const int32_t> ASegPosNumber);
    // A received text, not yet parsed: the tag is its first three characters.
    static std::unique_ptr<TEdifactSegment> StrCreate(const QString& AStringSegment);

    bool IsDataCorect() const { return FIsDataCorect; }
    void SetIsDataCorect(bool Value) { FIsDataCorect = Value; }
    const QString& StringSegment() const { return FStringSegment; }
    void SetStringSegment(const QString& Value) { FStringSegment = Value; }
    const QString& SegmentKod() const { return FSegmentKod; }
    int32_t ColsLength() const { return FColsLength; }
    int32_t RowsLength(int32_t AElement) const;

    // Field numbers outside the 12 x 12 grid raise ERangeError.
    void SetFieldValue(const QString& AValue, int32_t AFieldNr);
    QString FieldByNr(int32_t AFieldNr) const;

    virtual void StringFromFieldValues();
    // The flag is accepted for the callers' sake and not consulted.
    virtual void FieldValuesFromString(bool AForceNewSettings);

    // Takes over the text of ASeg, the tag before its first "+", and parses it.
    void AssignFromStr(const TEdifactSegment& ASeg);
    // Takes over every value of the grid; tag, text and lengths stay.
    void AssignFieldValues(const TEdifactSegment& ASeg);
    void ClearFieldsValues();
    bool EmptyFields() const;

protected:
    TEdifactSegment(const QString& ASegmentKod, std::span<const int32_t> ASegPosNumber);

private:
    void InitLengths();
    static void CheckPart(int32_t APart, int32_t AFieldNr);
    // The element number for selector 2, the component number for any other.
    static int32_t FieldNrPart(int32_t AFieldNr, int32_t APart);
    void StoreElement(int32_t AElement, const QString& AText);
    // The element's component count, kept within the grid (a layout may name a component beyond it).
    int32_t ComponentsInUse(int32_t AElement) const;

    bool FIsDataCorect = false;
    QString FStringSegment;
    // Indexed from 0 here: [element - 1][component - 1].
    std::array<std::array<QString, MaxCzesci>, MaxCzesci> FPola;
    int32_t FColsLength = 0;
    std::array<int32_t, MaxCzesci> FRowsLength{};
    QString FSegmentKod;
};

namespace Edifact {

// The text without its trailing separators that are not released.
QString EdiTrimSeparators(const QString& AText);

} // namespace Edifact
