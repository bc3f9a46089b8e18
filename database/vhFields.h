#pragma once

#include "database/DefFields.h"
#include "platform/data/StdFields.h"

#include <QChar>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;
class QImage;
class QPainter;
class TDataSet;

// The framework's field classes: the platform's field of each kind plus the definition it was created
// from (defPola) and its extended information (PoleExtInfo), the display kinds, the ERP's input rules
// and the typed accessors the table classes use. CreateFieldFromDefPola makes them.

// A date-time holding this value (15 July 2410) stands for "no time".
inline constexpr double BrakCzasu = 186471.0;

// Text fields: 8-bit (TmySF) and UTF-16 (TmyWSF) columns behave alike.
template <class TBase>
class TmyStringFieldT : public TBase, public TmyFieldExt {
public:
    explicit TmyStringFieldT(int size = 20) : TBase(size) {}

    // An apostrophe is stored as a double quote unless this is set: older data and other programs rely
    // on it. It is no defence against SQL built from text; every statement of this layer binds values.
    bool NieZmieniajApostrofu() const { return FNieZmieniajApostrofu; }
    void SetNieZmieniajApostrofu(bool value) { FNieZmieniajApostrofu = value; }
    bool PseudoMemoField() const { return PoleExtInfo.PseudoMemoField; }

    void SetAsString(const QString& value) override;
    // Only for fields of size 1; character 0 for an empty value.
    QChar AsChar() const;
    void SetAsChar(QChar value);
    // The description of the value list's entry whose stored value equals the text.
    QString AsCalcString() const;
    void SetAsCalcString(const QString& value);
    QString asGridString() const { return this->DisplayText(); }
    QString asdruk() const { return this->DisplayText(); }

protected:
    void GetText(QString& text, bool displayText) const override;

private:
    bool FNieZmieniajApostrofu = false;
};

class TmySF : public TmyStringFieldT<TStringField> {
public:
    using TmyStringFieldT::TmyStringFieldT;
};

class TmyWSF : public TmyStringFieldT<TWideStringField> {
public:
    using TmyStringFieldT::TmyStringFieldT;
};

// Numeric framework fields read and write AsBoolean as numbers: True is a value above 0, writing
// True stores 1 and False 0.
template <class TBase>
class TmyNumericFieldT : public TBase, public TmyFieldExt {
public:
    using TBase::TBase;
    void SetAsBoolean(bool value) override { this->SetAsInteger(value ? 1 : 0); }
    // The display text without " zł" and " %".
    QString asdruk() const;
    QString asGridString() const { return this->DisplayText(); }

protected:
    bool GetAsBoolean() const override { return !this->IsNull() && this->GetAsFloat() > 0; }
};

class TmyIF : public TmyNumericFieldT<TIntegerField> {
public:
    // The text of the display kind for the current value; false when the kind has none for it.
    bool GetTextRodzajWysw(QString& text) const;
    // The minutes of an rwCzasInt value as "hours:minutes" (empty for 0).
    static QString CzasIntText(int64_t value);

    QString AsCalcString() const;
    void SetAsCalcString(const QString& value);
    bool MozliwaZmiana() const { return fMozliwaZmiana; }
    void SetMozliwaZmiana(bool value) { fMozliwaZmiana = value; }
    // Writes with MozliwaZmiana on, restoring the flag afterwards.
    void WymusAsInteger(int32_t value);
    QString asString0() const;
    int32_t asID() const { return this->AsInteger(); }
    // 0 clears the field.
    void SetasID(int32_t value);

protected:
    void GetText(QString& text, bool displayText) const override;

private:
    bool fMozliwaZmiana = true;
};

class TmyIF64 : public TmyNumericFieldT<TLargeintField> {
public:
    int64_t asInt64() const { return this->AsLargeInt(); }
    void SetasInt64(int64_t value) { this->SetAsLargeInt(value); }
    void WymusAsInteger(int64_t value) { SetasInt64(value); }
    QString asString0() const { return QString::number(asInt64()); }

protected:
    void GetText(QString& text, bool displayText) const override;
};

class TmySIF : public TmyNumericFieldT<TSmallintField> {
public:
    // Any value but 0 is True; True is stored as 1.
    bool asBoolean() const { return this->AsInteger() != 0; }
    void SetasBoolean(bool value) { this->SetAsInteger(value ? 1 : 0); }
    QString AsCalcString() const;
    void SetAsCalcString(const QString& value);

protected:
    void GetText(QString& text, bool displayText) const override;
};

class TmyDTF : public TDateTimeField, public TmyFieldExt {
public:
    TmyDTF();
    // Time entry as "godzina:minuta" for the time kinds; a time that cannot be read is refused with a
    // message, clears the field and ends the operation silently.
    void SetText(const QString& text) override;
    QString asGridString() const { return DisplayText(); }
    QString asdruk() const { return DisplayText(); }
    // A duration in days as "hours:minutes" (or "hours:minutes:seconds").
    static QString IloscCzasText(double value, bool withSeconds);

protected:
    void GetText(QString& text, bool displayText) const override;
};

// Money and exact decimals with the display kinds' formats.
template <class TBase>
class TmyDecimalFieldT : public TmyNumericFieldT<TBase> {
public:
    using TmyNumericFieldT<TBase>::TmyNumericFieldT;
    // Typed text keeps only the edit format's decimals (cut, not rounded); empty text stores 0.
    void SetAsString(const QString& value) override;
    // The formats of the field's display kind.
    void SetFormatW();
    void Zeruj() { this->SetAsCurrency(Currency()); }
    void Inc(Currency amount) { this->SetAsCurrency(this->AsCurrency() + amount); }
    void Dec(Currency amount) { this->SetAsCurrency(this->AsCurrency() - amount); }

protected:
    // The typed text cut to the edit format's decimals; empty when the text is empty.
    QString CutToEditFormat(const QString& value) const;
    bool ZeroShownEmpty(QString& text) const;
};

class TmyCF : public TmyDecimalFieldT<TCurrencyField> {
protected:
    void GetText(QString& text, bool displayText) const override;
    // 0 for null; a value that cannot be given as currency is refused with a message.
    Currency GetAsCurrency() const override;
};

class TmyBCDF : public TmyDecimalFieldT<TBCDField> {
public:
    // As the currency field's, and a trailing decimal separator reads as 0 decimals; text that is no
    // number raises EConvertError.
    void SetAsString(const QString& value) override;
    // Decimal hours as "h:mm" (or "h:mm:ss"), and the ordinal text of a tree position ("3.2").
    static QString DecimalHoursText(Currency value, bool withSeconds);
    static QString LPTreeText(Currency value);

protected:
    void GetText(QString& text, bool displayText) const override;
};

class TmyFF : public TmyNumericFieldT<TFloatField> {
public:
    void SetAsString(const QString& value) override;
    void SetFormatW();
    QString AsCalcString() const;
    void SetAsCalcString(const QString& value);

protected:
    void GetText(QString& text, bool displayText) const override;
};

class TmyMF : public TMemoField, public TmyFieldExt {
public:
    // Trailing blanks go; an empty text is stored as one blank.
    void SetAsString(const QString& value) override;
    // The text before the first line break.
    QString FirstLine() const;
    QString asdruk() const { return DisplayText(); }

protected:
    QString GetAsString() const override;
    void GetText(QString& text, bool displayText) const override;
};

// What an image field draws into: the framework's image control implements it.
class TvhImage {
public:
    virtual ~TvhImage() = default;
    virtual QSize ClientSize() const = 0;
    // The picture shown, stretched to the control or at its own size.
    virtual void SetPicture(const QImage& picture, bool stretch) = 0;
};

// A JPEG or a bitmap.
class TmyGF : public TGraphicField, public TmyFieldExt {
public:
    // A bitmap ("BM") is stored as a JPEG of best quality; anything else as it is.
    void LoadFromStream(QIODevice& stream);
    void LoadBMPFromStream(QIODevice& stream);
    void DrawJPEGToImage(TvhImage& image, int MaxWidth, int MaxHeight, bool Fit) const;
    void DrawBMPToImage(TvhImage& image, int MaxWidth, int MaxHeight) const;
    void DrawBMPToCanvas(QPainter& canvas, int X, int Y, bool Transparent) const;
    void SizeJPEGToImage(int& width, int& height) const;
};

// The framework field for a definition, with the given SQL alias; the caller attaches it to its data
// set. An owner that is not a Firebird data set gets a field definition for it when it has none.
// A definition of a type without a framework field class raises Exception naming the column.
std::unique_ptr<TField> CreateFieldFromDefPola(TDataSet* owner, TdefPola& definition, const QString& alias);
