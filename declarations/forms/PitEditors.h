#pragma once

#include "controls/buttons/vhSpeedButton.h"
#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/ui/PrintEditPopupMenu.h"
#include "declarations/forms/PitHintWindow.h"
#include "declarations/forms/PitObject.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPitValueCurr;

// Millimetres on the page as pixels at a zoom in percent: round(mm × zoom × 96 / 100 / 25.4), ties to even.
int32_t PitPx(TPrintLength aMM, int32_t aScale);
// The colour of an editor by the state of its value.
QColor PitKolor(TPitValueABS* aPitValue);
// The colour every inner control starts with.
inline const QColor PitKolorZwykly(255, 255, 183);

// What every on-page editor shares: its place in millimetres, page and column, zoom and value, and the
// inner control it owns, hidden until the preview gives it a parent and a zoom.
class TPitEdit : public IPrintEdit {
    Q_OBJECT
public:
    ~TPitEdit() override;

    void SetScale(int32_t aScale) override;
    void SetParentEdit(QWidget* aParent) override;
    void SetBoundsMM(TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth, TPrintLength aHeight) override;
    void SetPageNo(int32_t aPageNo, int32_t aColNo) override;
    void SetSizes() override;
    QWidget* GetParentEdit() override { return fControl ? fControl->parentWidget() : nullptr; }
    int32_t GetPageNo() override { return fPageNo; }
    int32_t GetColumnNo() override { return fColNo; }
    void SetPitValue(TPitValueABS* aPitValue) override;
    void ChangeState() override;
    void AddPopupMenu(TPrintEditPopupMenu*, TPrintEditPopupMenu*) override {}
    void OnPopupMenuClick(TPrintEditPopupClickType) override {}

    // The control's font in points; shown at the density of the zoom once the zoom is set.
    int32_t FontSize() const { return fPunkty; }
    void SetFont(const QString& aName, int32_t aSize);
    int32_t Scale() const { return fScale; }
    QWidget* Control() const { return fControl; }
    TPitValueABS* PitValue() const { return fPitValue; }
    int32_t Px(TPrintLength aMM) const { return PitPx(aMM, fScale); }
    // The window that shows the control's hint; nil until the first hint.
    TPitHintWindow* HintWindow() const { return fHintWindow.get(); }

protected:
    // Takes ownership of the control, hides it and watches its focus. A page freed with the control on it
    // frees the control too.
    explicit TPitEdit(QWidget* aControl);
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    virtual void Wejscie() {}
    virtual void Opuszczenie() {}
    // The hint and how long it stays: the control's tool tip, as long as the toolkit keeps a tool tip up.
    virtual QString Podpowiedz() const { return fControl->toolTip(); }
    virtual int CzasPodpowiedzi(const QString& aHint) const { return TPitHintWindow::CzasZwyklejPodpowiedzi(aHint); }
    void Commit();

    QPointer<QWidget> fControl;
    int32_t fPunkty = 10;
    bool fSkalowany = false;
    int32_t fScale = 100;
    int32_t fPageNo = 0;
    int32_t fColNo = 0;
    TPrintLength fLeftMM;
    TPrintLength fTopMM;
    TPrintLength fWidthMM;
    TPrintLength fHeightMM;
    TPitValueABS* fPitValue = nullptr;
    std::unique_ptr<TPitHintWindow> fHintWindow;
};

// The single-line edit of a text editor.
class TTextEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// The memo of a multi-line text editor; MaxLines is the most lines it takes.
class TTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    int32_t MaxLines() const { return fMaxLines; }
    void SetMaxLines(int32_t aMaxLines) { fMaxLines = aMaxLines; }

private:
    int32_t fMaxLines = 15;
};

// The date edit of a date editor.
class TPitDateEdit : public TDateEdit {
    Q_OBJECT
public:
    using TDateEdit::TDateEdit;
};

// A panel that calls OnPaint after painting its own background.
class TMyPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QObject*)> OnPaint;

protected:
    void paintEvent(QPaintEvent* aEvent) override;
};

// A single-line text; commits on leaving.
class TPrintEdit : public TPitEdit {
    Q_OBJECT
public:
    TPrintEdit();
    TTextEdit* Edit() const { return static_cast<TTextEdit*>(fControl.data()); }
    const QString& TextValue() const { return fTextValue; }
    void SetTextValue(const QString& aText);
    void SetReadOnly(bool aReadOnly) override
    {
        Edit()->setReadOnly(aReadOnly);
        ChangeState();
    }

protected:
    // Only a typed text is taken: leaving never cuts a longer text to the edit's length.
    void Opuszczenie() override
    {
        if (Edit()->isModified())
            SetTextValue(Edit()->text());
    }

private:
    QString fTextValue;
};

// A memo of at most 3500 characters and its control's MaxLines lines; commits on every change.
class TPrintArea : public TPitEdit {
    Q_OBJECT
public:
    static constexpr int MaxZnakow = 3500;
    TPrintArea();
    TTextArea* Edit() const { return static_cast<TTextArea*>(fControl.data()); }
    const QString& TextValue() const { return fTextValue; }
    void SetTextValue(const QString& aText);
    void SetReadOnly(bool aReadOnly) override
    {
        Edit()->setReadOnly(aReadOnly);
        ChangeState();
    }

protected:
    // Only a typed text is taken: leaving never rewrites the line ends of a text set from code.
    void Opuszczenie() override
    {
        if (Edit()->document()->isModified())
            SetTextValue(Edit()->toPlainText());
    }

private:
    void Zmiana();

    QString fTextValue;
    QString fPoprzedni;
    bool fWZmianie = false;
};

// A date; a change commits once the text is a whole date, leaving commits what the date edit accepts.
class TPrintEditDate : public TPitEdit {
    Q_OBJECT
public:
    TPrintEditDate();
    TPitDateEdit* DateEdit() const { return static_cast<TPitDateEdit*>(fControl.data()); }
    TDateTime DateValue() const { return fDateValue; }
    void SetDateValue(TDateTime aDate);
    void SetReadOnly(bool aReadOnly) override
    {
        DateEdit()->setReadOnly(aReadOnly);
        ChangeState();
    }

protected:
    void Wejscie() override;

private:
    // Hands the date to the form; when the form refuses it, the editor goes back to the form's date.
    void Oddaj(TDateTime aDate);

    TDateTime fDateValue;
    TDateTime fWejscie;
    // Typed since the date was last shown or taken.
    bool fWpisana = false;
};

// The combo box of a list editor. ItemHeight is the height of the field's line; a choice without text takes it.
class TTextComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int ItemHeight() const { return fItemHeight; }
    void SetItemHeight(int aItemHeight) { fItemHeight = aItemHeight; }

private:
    int fItemHeight = 0;
};

// The items of a list editor, each as high as its text word-wrapped to the item width needs.
class TTextComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TTextComboDelegate(TTextComboBox* aCombo) : QStyledItemDelegate(aCombo), fCombo(aCombo) {}
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

private:
    TTextComboBox* fCombo;
};

// A choice from a list that belongs to the value; the control loads the list when it gets a parent.
class TPrintComboBox : public TPitEdit {
    Q_OBJECT
public:
    TPrintComboBox();
    TTextComboBox* Edit() const { return static_cast<TTextComboBox*>(fControl.data()); }
    int32_t SelectedIndex() const { return fSelectedIndex; }
    void SetSelectedIndex(int32_t aIndex);
    // The list is shared, not copied.
    void SetItems(const QStringList* aItems) { fItems = aItems; }
    const QStringList* Items() const { return fItems; }

    void SetScale(int32_t aScale) override;
    void SetParentEdit(QWidget* aParent) override;
    void SetSizes() override;
    void SetReadOnly(bool aReadOnly) override
    {
        Edit()->setEnabled(!aReadOnly);
        ChangeState();
    }

private:
    int32_t fSelectedIndex = -1;
    const QStringList* fItems = nullptr;
};

// The amount edit: the typed edit with the formula descriptions behind its hint.
class TPitQEdit : public TQEdit {
    Q_OBJECT
public:
    using TQEdit::TQEdit;
    QString OpisWyliczenia;
    QString OpisWzoru;
    QString OpisWzoruRozbityNaz;
    QString OpisWzoruRozbityKw;
    // Called after the edit's own handling of every change.
    std::function<void(QObject*)> AfterChanveValue;
    bool OverridePaint() const { return !OpisWyliczenia.isEmpty() || !OpisWzoru.isEmpty(); }
    QString HintStr() const
    {
        return TPitHintWindow::GetHintStr(OpisWzoru, OpisWzoruRozbityNaz, OpisWzoruRozbityKw, OpisWyliczenia);
    }
};

// The formula button beside an amount: opens the amount's pop-up menu.
class TPitWzorButton : public TvhSpeedButton {
    Q_OBJECT
public:
    explicit TPitWzorButton(std::function<void(TPrintEditPopupMenu*)> aDostosuj, QWidget* aParent = nullptr);
    TPrintEditPopupMenu* PrintEditPopupMenu = nullptr;

private:
    std::function<void(TPrintEditPopupMenu*)> fDostosuj;
};

// An amount; a value with a formula is typed in only after "Wymuś".
class TPrintQEdit : public TPitEdit {
    Q_OBJECT
public:
    TPrintQEdit();
    ~TPrintQEdit() override;

    TPitQEdit* QEdit() const { return static_cast<TPitQEdit*>(fControl.data()); }
    TPitWzorButton* WzorButton() const { return fWzorButton; }
    Currency CurrValue() const { return fCurrValue; }
    void SetCurrValue(Currency aValue);
    // Shows the amount again, after a change of the edit's type or limits emptied it.
    void PokazWartosc();
    std::function<void(QObject*)> AfterSetSizes;

    void SetSizes() override;
    void SetParentEdit(QWidget* aParent) override;
    void SetPitValue(TPitValueABS* aPitValue) override;
    void SetReadOnly(bool aReadOnly) override;
    void AddPopupMenu(TPrintEditPopupMenu* aPopupMenu, TPrintEditPopupMenu* aPopupMenuForSB) override;
    void OnPopupMenuClick(TPrintEditPopupClickType aPrintEditPopupClickType) override;
    void DostosujPopup(TPrintEditPopupMenu* aPopup);

protected:
    // With formula descriptions the hint is theirs and stays a minute.
    QString Podpowiedz() const override;
    int CzasPodpowiedzi(const QString& aHint) const override;
    void Wejscie() override;

private:
    TPitValueCurr* Wartosc() const;
    bool Obliczana() const;
    void ZasadaWymuszenia();
    // The typed amount when the edit would take it on leaving and an amount holds it.
    std::optional<Currency> Wpisana() const;
    // Hands the amount to the form; when the form refuses it, the editor goes back to the form's amount.
    void Oddaj(Currency aValue);

    Currency fCurrValue;
    Currency fWejscie;
    // Typed since the amount was last shown or taken.
    bool fWpisana = false;
    QPointer<TPitWzorButton> fWzorButton;
    TPrintEditPopupMenu* fPopup = nullptr;
};

// One square with its caption, painted by us; a click toggles it.
class TPrintEditCheckBox : public TPitEdit {
    Q_OBJECT
public:
    TPrintEditCheckBox();
    TMyPanel* Panel() const { return static_cast<TMyPanel*>(fControl.data()); }
    bool Checked() const { return fChecked; }
    void SetChecked(bool aChecked);
    const QString& Caption() const { return fCaption; }
    void SetCaption(const QString& aCaption) { fCaption = aCaption; }
    TPrintLength SquareSize;
    int32_t Bok() const { return fBok; }
    virtual void Przelacz() { SetChecked(!fChecked); }

    void SetSizes() override;
    void SetParentEdit(QWidget* aParent) override;
    void SetReadOnly(bool aReadOnly) override
    {
        fControl->setEnabled(!aReadOnly);
        ChangeState();
    }
    void ChangeState() override;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Rysuj();

    bool fChecked = false;
    QString fCaption;
    int32_t fBok = 0;
};

class TEditCheckBoxList;

// A box of a list, numbered from 1.
class TPrintEditCheckBoxNo : public TPrintEditCheckBox {
    Q_OBJECT
public:
    TPrintEditCheckBoxNo(TEditCheckBoxList* aList, TPrintLength aSquareSize, int32_t aCheckNo);
    int32_t CheckNo() const { return fCheckNo; }
    void Przelacz() override;

private:
    TEditCheckBoxList* fList;
    int32_t fCheckNo;
};

// The boxes of a check field; Index is the checked box, 0 none.
class TEditCheckBoxList : public TPitEdit {
    Q_OBJECT
public:
    TEditCheckBoxList(const QString& aPosCheck, const QString& aNameCheck, TPrintLength aBokKwadrat);
    ~TEditCheckBoxList() override;

    int32_t Index() const { return fIndex; }
    void SetIndex(int32_t aIndex);
    void SetTopCheck(const QString& aTopCheck) { fTopCheck = aTopCheck; }
    bool CheckAsBoolean() const { return fCheckAsBoolean || fBoxes.size() == 1; }
    void SetCheckAsBoolean(bool aValue) { fCheckAsBoolean = aValue; }
    TPrintLength SquareSize;
    int Count() const { return int(fBoxes.size()); }
    TPrintEditCheckBoxNo* Box(int aIndex) const { return fBoxes.at(size_t(aIndex)).get(); }

    void SetScale(int32_t aScale) override;
    void SetParentEdit(QWidget* aParent) override;
    void SetBoundsMM(TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth, TPrintLength aHeight) override;
    void SetPageNo(int32_t aPageNo, int32_t aColNo) override;
    void SetReadOnly(bool aReadOnly) override;

private:
    std::vector<std::unique_ptr<TPrintEditCheckBoxNo>> fBoxes;
    QString fPosCheck;
    QString fNameCheck;
    QString fTopCheck;
    int32_t fIndex = 0;
    bool fCheckAsBoolean = false;
};
