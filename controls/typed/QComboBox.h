#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <functional>

class QStandardItemModel;

// The check combo beside the typed combo box: its items can be ticked, and its text is the ticked
// items joined by ";".
class TQCheckComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TQCheckComboBox(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    QString Text() const;
    // Shows the text and ticks every item named among its ";" parts.
    void SetText(const QString& value);
    bool Checked(int index) const;
    void SetChecked(int index, bool value);
    // The longest text the owner keeps; the ticks themselves are never cut here, the owner says so when reading.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }

    // Told when the check combo is entered, before it takes the focus.
    std::function<void()> OnEnter;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void TextFromTicks();
    QStandardItemModel* FItems;
    int FMaxLength = 0;
};

// A combo box that can take only the values of its list (style 3), let the user tick several values
// in a check combo shown in its place, and keep its text within a maximum length.
class TQComboBox : public QComboBox {
    Q_OBJECT

public:
    // The stored combo style; 3 means "values of the list only".
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

    explicit TQComboBox(QWidget* parent = nullptr);
    ~TQComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    // The style stored without effect, and its effect made again from the stored style.
    TComboBoxStyle vhGetFStyle() const { return FStyle; }
    void vhSetFStyle(TComboBoxStyle value) { FStyle = value; }
    void vhRecreateWnd() { SetStyle(FStyle); }
    bool OnlyFromList() const { return fOnlyFromList; }
    bool Multiselect() const { return FMultiselect; }
    void SetMultiselect(bool value);
    bool Visible() const { return FVisible; }
    void setVisible(bool visible) override;
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    // The text read as the rules say: the list's spelling, the text from before an unlisted value, and
    // the length cut with a message.
    QString Text();
    void SetText(const QString& value);
    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    bool Focused() const;
    void SetFocus();
    void SetBounds(int left, int top, int width, int height);
    TQCheckComboBox* CheckCombo() const { return fCheckCombo; }
    // Fills the check combo from the combo box, as entering it does.
    void FillCheckCombo();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString RawText() const;

    bool FMultiselect = false;
    bool FVisible = true;
    QString FTmpText;
    // A sibling under the same parent, which may free it first.
    QPointer<TQCheckComboBox> fCheckCombo;
    bool fOnlyFromList = false;
    QString fLastText;
    TComboBoxStyle FStyle = csDropDown;
    int FMaxLength = 0;
};

// The typed combo box and its check combo seen as one kind of control.
namespace QComboHelper {

// True for a typed combo box and for a check combo.
bool IsQCombo(const QWidget* AControl);
// The dropped-down state of either; false for any other control, which a write leaves alone.
bool QComboDroppedDown(const QWidget* AControl);
void SetQComboDroppedDown(QWidget* AControl, bool AValue);

} // namespace QComboHelper
