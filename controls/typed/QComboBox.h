#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>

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

private:
    void TextFromTicks();
    QStandardItemModel* FItems;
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
