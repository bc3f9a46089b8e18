#pragma once

#include <QLineEdit>
#include <QVariant>

class QPainter;

#include <cstdint>
#include <functional>

// The value type of the typed edit.
enum TtypDanych { TWORD, TINTEGER, TDOUBLE, TSTRING, TBOOLEAN, TINTEGER_Z_SEPARATOR };

// The letter case the edit keeps its text in.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The single-line edit for one typed value: it filters every typed character by the type, keeps a minus
// sign in front, cuts surplus decimals while typing, shows numbers right-aligned and formatted while it
// does not have the focus and checks its limits when the focus leaves it (keeping the focus on a wrong
// value).
class TQEdit : public QLineEdit {
    Q_OBJECT

public:
    // The last word on every typed character: the key may be changed or dropped (set to a null character).
    using TKeyFilterEvent = std::function<void(QObject* sender, char16_t& key, Qt::KeyboardModifiers shift)>;
    using TEditNotifyEvent = std::function<void(QObject* sender)>;

    explicit TQEdit(QWidget* parent = nullptr);
    ~TQEdit() override;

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
    // Integers are whole amounts: every whole number an amount holds is taken, not only those of 32 bits.
    bool WholeAmounts() const { return FWholeAmounts; }
    void SetWholeAmounts(bool value) { FWholeAmounts = value; }
    uint8_t Precision() const { return Fprecyzja; }
    void SetPrecision(uint8_t value);
    QVariant Value() const { return GetValue(); }
    TEditCharCase CharCase() const { return FCharCase; }
    // Typed, pasted and set text is kept in this case, the text already shown included.
    void SetCharCase(TEditCharCase value);

    // The type from a field-type code: 1 text, 2 yes/no, 3 integer, 6, 7 and 8 amounts.
    void ustawTyp(uint8_t code);
    // The field-type code of the type (5 for yes/no).
    uint8_t podajTyp() const;
    QVariant GetValue() const;
    void SetValue(const QVariant& value);
    // Leaving would take the text as it stands: not a number field, an empty text that need not be filled, or a
    // number that can be read and meets the limits. Nothing is shown or changed.
    bool Accepts() const;
    // Shows the text unless it is empty while the value is 0.
    void NonZero(const QString& text);
    // Focused: standard editing; unfocused numbers are painted formatted.
    bool Focused() const { return FFocused; }
    // Paints the edit as a copy for another control (a grid row) at the painter's offset: always the
    // edit's own painting, numbers right-aligned whatever the focus.
    void PaintCopy(QPainter* painter, const QPoint& offset);

    TKeyFilterEvent OnFilter;
    TEditNotifyEvent OnEnter;
    TEditNotifyEvent OnExit;
    // When set, a number refused on leaving is replaced by what this puts in the edit, not by 0: a window that holds
    // a value of its own shows it again, so that leaving once more keeps it.
    TEditNotifyEvent OnRefused;
    TEditNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsNumeric() const;
    // One typed character through the filters into the text.
    void TypeChar(char16_t key, Qt::KeyboardModifiers shift);
    void Paste();
    // Reads the number on leaving (an amount as its whole number); false when it cannot be read, a word is
    // too big, or an integer or an amount lies beyond the edit's range, the last two with their message in failure.
    bool ReadExitValue(int64_t& value, QString& failure);
    bool ReadNumber(const QString& cleaned, int64_t& value, QString& failure) const;
    bool WithinLimits(int64_t value) const { return !(FMinCheck && value < FMin) && !(FMaxCheck && value > FMax); }
    void FlashWrong();
    bool CheckLimits(int64_t value);
    void Reformat();
    void CutToPrecision(bool dropTrailingSeparator);

    TtypDanych FTypDanych = TSTRING;
    int32_t FMin = 0;
    int32_t FMax = 0;
    bool FWymagane = false;
    uint8_t Fprecyzja = 0;
    bool FMinCheck = false;
    bool FMaxCheck = false;
    bool FWholeAmounts = false;
    bool FFocused = false;
    TEditCharCase FCharCase = ecNormal;
    bool FPaintingCopy = false;
};

// The key filter of the edit over a text kept elsewhere (a grid cell). The caret is 0-based; a key that
// survives replaces the selection of selLength characters after the caret. False for the five control
// keys (Ctrl+C, Backspace, Enter, Ctrl+V, Ctrl+X), which never reach the text.
bool QEditFiltrujZnak(QString& text, char16_t& key, TtypDanych typ, uint8_t precision, int& caret, int selLength);
