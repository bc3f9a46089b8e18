#pragma once

#include "platform/data/DataTypes.h"

#include <QLineEdit>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace QMaskEdit {
// The data types of the masked edit; the first six are those of the typed edit.
enum TtypDanych { TWORD, TINTEGER, TDOUBLE, TSTRING, TBOOLEAN, TINTEGER_Z_SEPARATOR, TQDATETIME, TWIDESTRING };
} // namespace QMaskEdit

// A masked edit with a data type: it filters what may be typed, tidies the text when it gains and loses
// the focus, checks a range, gives its content as a typed value and shows numbers right-aligned while
// it has no focus. Typed TQDATETIME it edits "year-month-day hour:minute" through a mask.
class TQMaskEdit : public QLineEdit {
    Q_OBJECT

public:
    using TtypDanych = QMaskEdit::TtypDanych;
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    static const QString BlankDateTime;
    static const QString DateTimeMask;

    explicit TQMaskEdit(QWidget* parent = nullptr);

    TtypDanych typdanych() const { return FTypDanych; }
    void Settypdanych(TtypDanych value);
    int32_t Min() const { return FMin; }
    void SetMin(int32_t value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t value);
    bool MinCheck() const { return FMinCheck; }
    void SetMinCheck(bool value) { FMinCheck = value; }
    bool MaxCheck() const { return FMaxCheck; }
    void SetMaxCheck(bool value) { FMaxCheck = value; }
    bool Wymagane() const { return FWymagane; }
    void SetWymagane(bool value) { FWymagane = value; }
    uint8_t Precision() const { return Fprecyzja; }
    void SetPrecision(uint8_t value);
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value);
    // Letters typed become capitals.
    bool UpperCase() const { return FUpperCase; }
    void SetUpperCase(bool value) { FUpperCase = value; }
    // The mask in the stored notation ("!9000-00-00 90:00"); empty without one.
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& value);
    // The most characters that may be typed or pasted, a surrogate pair counted as one as a UTF-8 column counts
    // it; 0 for no limit. Qt's own maximum counts UTF-16 units and would cut a pair in two.
    int32_t CharacterLimit() const { return FCharacterLimit; }
    void SetCharacterLimit(int32_t value);
    // The whole text is visible: keeps the mask's blanks, unlike text() of a masked line edit.
    QString Text() const;
    void SetText(const QString& value);

    QVariant Value() const;
    void SetValue(const QVariant& value);
    void ustawTyp(TFieldType AType);
    TFieldType podajTyp() const;
    void NonZero(const QString& AText);
    bool TestDateTimeValue(bool aPopraw);
    // The number, range and limit checks of leaving for the text as it stands, said as leaving says them;
    // false when the text is refused. For an owner that takes the value over before the focus leaves.
    bool CheckNumber();
    void SetBounds(int left, int top, int width, int height);

    // The exit event: runs when the focus leaves with an acceptable value.
    TNotifyEvent OnExit;
    TNotifyEvent OnDblClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool IsNumeric() const;
    QString Plain(QString text) const;
    // Applies one typed character; false when it was refused.
    bool TypeChar(QChar key);
    void CutDecimals();
    // The checks of leaving; false keeps the focus in the control.
    bool CheckOnExit();
    // The exit event; false when it failed, which keeps the focus as a refused value does.
    bool RunExit();
    void FormatThroughValue();
    void ShowAligned();
    // What was just typed or pasted, ending at the caret, loses its last whole characters beyond the limit.
    void KeepCharacterLimit();

    TtypDanych FTypDanych = QMaskEdit::TSTRING;
    int32_t FMin = 0;
    int32_t FMax = 0;
    bool FWymagane = false;
    uint8_t Fprecyzja = 0;
    bool FMinCheck = false;
    bool FMaxCheck = false;
    bool FFocused = false;
    int FMaxHeight = 0;
    bool FUpperCase = false;
    QString FEditMask;
    bool FLeaving = false;
    int32_t FCharacterLimit = 0;
};
