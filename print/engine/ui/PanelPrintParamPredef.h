/*
 * Declares the panel classes, which share PrintParam() from their base and differ in how they lay
 * out and edit it. Some derive straight from TPanelPrintParam, some put a caption beside one
 * control through TPanelPrintCaption, and others build below the first row of TPanelPrintObject.
 * The controls are created with the panel or its group box as Qt parent, so the raw pointers kept
 * here do not own them. TPanelPrintPityPrzesun extends the check-box panel with state of its own,
 * and TPanelPrintTextHTMLAdv is the one that owns its parameter.
 */
#pragma once

#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/ui/PanelPrintParam.h"

#include <QList>
#include <QScrollBar>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QWheelEvent;
class TPrintObjectParam;
class TQEdit;
class TSlownikBtn;
class TvhComboBox;

// The editor panels of the predefined parameter kinds. Each kind's Create is its panel class.

class TPanelPrintBool : public TPanelPrintParam {
    Q_OBJECT
public:
    TPanelPrintBool(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    // The same signature in every panel that has a Create, so these functions are interchangeable
    // as function pointers. The caller receives a new panel as the base type.
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    // Lets TPanelPrintPityPrzesun place its second row under the box and follow its toggling,
    // while the pointer itself stays private.
    QCheckBox* CheckBox() const { return fCheckBox; }

private:
    QCheckBox* fCheckBox;
};

class TPanelPrintRadio : public TPanelPrintParam {
    Q_OBJECT
public:
    TPanelPrintRadio(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    QGroupBox* RadioGroup() const { return fRadioGroup; }
    QButtonGroup* Buttons() const { return fButtons; }

private:
    // An unchecked downcast, valid because the constructor was given a parameter of this kind.
    TPrintParamRadio* Param() const { return static_cast<TPrintParamRadio*>(PrintParam()); }
    // Needs the group's final width; call it after any change of the group's geometry.
    void PlaceButtons();

    QGroupBox* fRadioGroup;
    // Maps each button to its index in the parameter's list. It is no widget and takes no part in
    // the layout.
    QButtonGroup* fButtons;
};

class TPanelCheckList : public TPanelPrintParam {
    Q_OBJECT
public:
    TPanelCheckList(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    QGroupBox* GroupBox() const { return fGroupBox; }
    const QList<QCheckBox*>& Boxes() const { return fList; }

private:
    TPrintParamCheckList* Param() const { return static_cast<TPrintParamCheckList*>(PrintParam()); }

    QList<QCheckBox*> fList;
    // The item ids, parallel to fList. A tag above 0 is saved with its box's state; the others are
    // saved by position alone.
    QList<int32_t> fTags;
    QGroupBox* fGroupBox;
};

// A caption on the left of one value control; a caption too long for the room word-wraps.
class TPanelPrintCaption : public TPanelPrintParam {
    Q_OBJECT
public:
    TPanelPrintCaption(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    QLabel* Label() const { return fLabel; }

protected:
    // The value control, placed by the caption rules.
    void SetControl(QWidget* aControl);

private:
    // Recomputes the panel's height from label and control, so it may change the size of the whole
    // panel.
    void FitHeight();

    QLabel* fLabel;
    // Null until a descendant calls SetControl; no layout may be requested before that.
    QWidget* fControl = nullptr;
};

class TPanelPrintEditAbstract : public TPanelPrintCaption {
    Q_OBJECT
public:
    TPanelPrintEditAbstract(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void GetFromPanel() override;
    void SetToPanel() override;
    TQEdit* QEdit() const { return fQEdit; }

protected:
    // Sets the data type of the edit before the edit is placed. Build calls it once, during
    // construction.
    virtual void SetEditType() = 0;
    // The descendants' constructors set the type and then show the value control.
    void Build();

private:
    TPrintParamEdit* Param() const { return static_cast<TPrintParamEdit*>(PrintParam()); }

    // Created here but handed to SetControl only by Build, so a concrete class that leaves Build
    // out has no placed control.
    TQEdit* fQEdit;
};

class TPanelPrintEditStr : public TPanelPrintEditAbstract {
    Q_OBJECT
public:
    TPanelPrintEditStr(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

protected:
    void SetEditType() override;
};

class TPanelPrintEditInt : public TPanelPrintEditAbstract {
    Q_OBJECT
public:
    TPanelPrintEditInt(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

protected:
    void SetEditType() override;
};

class TPanelPrintCombo : public TPanelPrintCaption {
    Q_OBJECT
public:
    TPanelPrintCombo(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void GetFromPanel() override;
    void SetToPanel() override;
    TvhComboBox* Combo() const { return fCombo; }

private:
    TPrintParamCombo* Param() const { return static_cast<TPrintParamCombo*>(PrintParam()); }

    // Its items carry numbers only when the parameter's ListObjects is not empty; that decides
    // whether a value means a number or a position.
    TvhComboBox* fCombo;
};

// The editor of a print-object parameter: its first row switches the objects on and off.
class TPanelPrintObject : public TPanelPrintParam {
    Q_OBJECT
public:
    TPanelPrintObject(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    TPrintObjectParam* GetPrintObjectParam() const;
    QCheckBox* CBVisible() const { return fCBVisible; }
    QFrame* BevRight() const { return fBevRight; }
    QLabel* LabCaption() const { return fLabCaption; }
    int FirstLineHeight() const { return fFirstLineHeight; }

protected:
    // Not virtual, and run by the constructor. Descendants add their controls in their own
    // constructors afterwards.
    void CreateControls();
    // Every windowed control but the switch follows it.
    void EnableByVisible();

    // Null when the parameter does not let its visibility change; users of these three pointers
    // have to test them.
    QCheckBox* fCBVisible = nullptr;
    QFrame* fBevRight = nullptr;
    QLabel* fLabCaption = nullptr;
    // The width of the check box or caption, or 0 when there is neither; the separator line starts
    // 4 pixels behind it.
    int fWidthCaption = 0;
    int fLeft = 0;
    // The height of the first row with 6 pixels of spacing, and so the y at which a descendant's
    // content begins.
    int fFirstLineHeight = 0;
};

// The editor of a marked-up text, with a menu that inserts the markup at the caret.
class TPanelPrintTextHTML : public TPanelPrintObject {
    Q_OBJECT
public:
    TPanelPrintTextHTML(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    QPlainTextEdit* Memo() const { return fMemo; }
    QMenu* Popup() const { return fPopup; }
    TSlownikBtn* Button() const { return fbutton; }

protected:
    void CreateMarkupMenu();
    void InsertTag(const QString& aTag);

    QPlainTextEdit* fMemo = nullptr;
    // More text lines than this make the vertical scroll bar appear when a text is loaded.
    uint8_t fRowsCount = 3;
    QMenu* fPopup = nullptr;
    TSlownikBtn* fbutton = nullptr;
};

// A free-standing marked-up text editor with a parameter of its own and no first row.
class TPanelPrintTextHTMLAdv : public TPanelPrintTextHTML {
    Q_OBJECT
public:
    // Takes no parameter, because the panel makes its own; text goes in and out through that
    // parameter or through Memo().
    explicit TPanelPrintTextHTMLAdv(QWidget* aOwner);
    ~TPanelPrintTextHTMLAdv() override;

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    // Also sets the memo and the button themselves, since in Qt a child that was disabled
    // explicitly stays disabled when its parent is enabled.
    void SetEnabled(bool aEnabled);

private:
    static TPrintParamTextHTML* NewParam();
};

// An up-down of millimetres: a scroll bar holding the negated value, so that its upper arrow adds; a wheel
// notch turns it by one millimetre.
class TUpDownBar : public QScrollBar {
public:
    explicit TUpDownBar(QWidget* aParent);

    // A scroll bar's upper arrow lowers its value, so the sign is turned both here and in
    // SetMillimetres. At 5 mm the bar holds -5; one click up makes it -6, read as 6 mm.
    int Millimetres() const { return -value(); }
    void SetMillimetres(int aMillimetres) { setValue(-aMillimetres); }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // The wheel angle left over after whole notches, kept with its sign for the next event.
    int fAngle = 0;
};

// The tax-form shift per page, edited in a working copy that reaches the parameter only on GetFromPanel.
class TPanelPrintPityPrzesun : public TPanelPrintBool {
    Q_OBJECT
public:
    TPanelPrintPityPrzesun(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    TvhComboBox* CBStrony() const { return fCB_Strony; }
    TQEdit* QELewo() const { return fQE_Lewo; }
    TQEdit* QEGora() const { return fQE_Gora; }
    TUpDownBar* UpDownLewo() const { return fUpDown_Lewo; }
    // Shows edits that GetFromPanel has not yet passed to the parameter.
    const TPrzesuniecie& WorkingCopy() const { return fPrzesuniecie; }

private:
    TPrintParamPityPrzesun* Param() const { return static_cast<TPrintParamPityPrzesun*>(PrintParam()); }
    void ShowPage();
    void StoreEdit(TQEdit* aEdit);
    void EnableShifts();
    // The number attached to the chosen list item, counted from 1. Callers check its range before
    // using it as an index.
    int ChosenPage() const;

    QLabel* fL_Opis;
    QLabel* fL_Lewo;
    QLabel* fL_Gora;
    TvhComboBox* fCB_Strony;
    TQEdit* fQE_Lewo;
    TQEdit* fQE_Gora;
    TUpDownBar* fUpDown_Lewo;
    TUpDownBar* fUpDown_Gora;
    // Indexed by page - 1 and then by side, 0 for the left and 1 for the top. SetToPanel refills
    // it, so edits not yet taken over are lost then.
    TPrzesuniecie fPrzesuniecie{};
    // True while code, not the user, is changing the edits or bars; their handlers then store
    // nothing.
    bool fShowing = false;
};
