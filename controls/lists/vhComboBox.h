#pragma once

#include "controls/lists/SPSysFrameButton.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "platform/data/FieldDataLink.h"
#include "platform/rtl/StringList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

#include <cstdint>
#include <functional>
#include <memory>

class QFrame;
class QPainter;
class TvhCustomComboBox;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// The items of a combo: texts with their keys. Keys added by AddInt and AddStr (and objects given to the
// combo's AddObj) belong to the list.
class TvhStringList : public TStringList {
public:
    explicit TvhStringList(TvhCustomComboBox* comboBox = nullptr) : fComboBox(comboBox) {}
    ~TvhStringList() override;

    void AddInt(const QString& text, int64_t key);
    void AddStr(const QString& text, const QString& key);
    // The last item with this key; -1 when none.
    int GetPozFromInt(int64_t key) const;
    int GetPozFromStr(const QString& key) const;
    void Clear() override;
    void Delete(int index) override;

    bool WypelnionoObjects = false;

private:
    TvhCustomComboBox* fComboBox;
};

// The drop-down button inside the combo's edit.
class TSpecCBBtn : public TSPSysFrameButton {
    Q_OBJECT

public:
    using TSPSysFrameButton::TSPSysFrameButton;
};

// The list the user chooses from: laid over the combo's edit while the user chooses.
class TvhComboWew : public QComboBox {
    Q_OBJECT

public:
    explicit TvhComboWew(TvhCustomComboBox* comboBox);

    TvhCustomComboBox* ComboBox() const { return fComboBox; }
    bool InChange() const { return FInChange; }
    // Focuses the list when it and its combo can take the focus; without a parent the combo instead.
    void SetFocus();
    bool CanFocus() const;
    void showPopup() override;
    void hidePopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TvhCustomComboBox;

    TvhCustomComboBox* fComboBox;
    bool FInChange = false;
};

// An edit showing the chosen item's text with a drop-down button inside its right edge. The list appears
// over the edit while the user chooses. Every item may carry a key: an integer, a text or an object.
class TvhCustomComboBox : public QLineEdit {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TDrawItemEvent = std::function<void(QWidget* control, int index, const QRect& rect, QStyle::State state)>;
    using TMeasureItemEvent = std::function<void(QWidget* control, int index, int& height)>;
    using TKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
    using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

    explicit TvhCustomComboBox(QWidget* parent = nullptr);
    ~TvhCustomComboBox() override;

    // Ends the set-up of a form's control: a text equal to the control's name is cleared, and the owner-drawn
    // variable style gets one pixel more item height.
    virtual void Loaded();

    void AddInt(const QString& text, int64_t key);
    void AddStr(const QString& text, const QString& key);
    // The list takes the object.
    void AddObj(const QString& text, TObject* object);
    void AddItem(const QString& text, TObject* object);
    virtual void Clear();
    void Sort();
    bool Focused() const;

    TvhStringList& Items() { return *FItems; }
    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int index);
    int64_t IntIndex() const;
    void SetIntIndex(int64_t value);
    virtual void SelectIntIndex(int64_t value);
    QString StrIndex() const;
    virtual void SetStrIndex(const QString& value);
    TObject* ObjIndex() const;
    void SetObjIndex(TObject* value);

    bool ReadOnly() const { return fReadOnly; }
    virtual void SetReadOnly(bool value);
    bool ShowComboBtn() const { return FShowComboBtn; }
    void SetShowComboBtn(bool value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool value) { FAutoComplete = value; }
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool value) { FAutoDropDown = value; }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value) { FDropDownCount = value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value) { FItemHeight = value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value) { FSorted = value; }
    // Only stored: sizes the drop-down list and the styled button; the edit keeps its own height.
    int Height() const { return fHeight; }
    void SetHeight(int value);
    bool Ctl3D() const { return fCtl3D; }
    void SetCtl3D(bool value) { fCtl3D = value; }
    void SetVisible(bool value) { setVisible(value); }

    TvhComboWew* ComboWew() const { return fCBGlobal; }
    TSpecCBBtn* ComboButton() const { return FContent; }
    QFrame* ButtonPanel() const { return FPanel; }
    // The list is laid over the edit.
    bool ListShown() const;

    virtual void SyncFromList();
    virtual void DropDownList();
    virtual void DoDropDown();
    virtual void DoKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DrawListItem(QWidget* control, int index, const QRect& rect, QStyle::State state,
                              QPainter& painter);
    virtual bool IsItemItalic(const TObject* object) const;
    virtual void UpdateButtonPanel();

    // Remembers the current key (a text key with text keys, else the integer key) and selects it again.
    void RememberKey();
    void RestoreKey();

    bool ZeroIsValid = false;

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnDblClick;
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnSelect;
    TMeasureItemEvent OnMeasureItem;

protected:
    void setVisible(bool visible) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Runs a step the user started: an error is shown, and the control stays as it was.
    static void RunGuarded(const std::function<void()>& step);

    // A change of the list's selection may go on (a data-aware combo refuses it when it cannot edit).
    virtual bool ListChangeAllowed(int) { return true; }
    // The list is about to open.
    virtual void ListOpening() {}
    // The list was closed up.
    virtual void ListClosedUp() {}
    // Brings a shown list's items and selection into step with the combo.
    void SyncShownList();
    void OpenList();

    bool FintType = false;
    bool FstrType = false;

private:
    friend class TvhComboWew;

    void ListChanged(int index);
    // OnKeyDown, then OnKeyPress for a typed character; false when a handler swallowed the key.
    bool KeyDown(QKeyEvent* event);
    void KeyUp(QKeyEvent* event);
    void CloseUp();
    void Detach();
    void ButtonClick();
    void UpdateButtonEnabled();

    bool FAutoComplete = true;
    bool FAutoDropDown = false;
    TComboBoxStyle FStyle = csDropDownList;
    int FDropDownCount = 16;
    int FItemHeight = 16;
    std::unique_ptr<TvhStringList> FItems;
    bool FSorted = false;
    int FItemIndex = -1;
    QPointer<TvhComboWew> fCBGlobal;
    bool fReadOnly = false;
    TSpecCBBtn* FContent = nullptr;
    int fHeight = 0;
    bool fCtl3D = false;
    bool FWinXpThemed = false;
    bool FWinXpPanel = false;
    QPointer<QFrame> FPanel;
    int64_t fMemInt = -1;
    QString fMemStr;
    bool FShowComboBtn = true;
    bool FOpening = false;
};

// The plain combo of dialogs and print windows.
class TvhComboBox : public TvhCustomComboBox {
    Q_OBJECT

public:
    using TvhCustomComboBox::TvhCustomComboBox;

    // The list's text while it is shown, else the edit's.
    QString Text() const;
    void SetText(const QString& value);
};

// The combo over one field of a data set: the chosen item's key is written into the field and the item is
// selected from the field's value. Text fields are bound by text key, BIGINT and BCD fields by 64-bit key,
// other integer fields by integer key.
class TvhDBComboBox : public TvhCustomComboBox {
    Q_OBJECT

public:
    explicit TvhDBComboBox(QWidget* parent = nullptr);
    ~TvhDBComboBox() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink& DataLink() { return *FDataLink; }
    void RefreshItems() { DataChange(); }
    void StoreData() { UpdateData(); }

    void SyncFromList() override;

    virtual void DataChange();
    virtual void EditingChange() {}
    virtual void UpdateData();
    virtual void ReadFieldToIndex();

protected:
    // A field is bound: the link has a data set and a field.
    bool HasBoundField() const;
    bool ListChangeAllowed(int index) override;
    void ListOpening() override;
    void ListClosedUp() override;

private:
    void SelectFromField();

    std::unique_ptr<TFieldDataLink> FDataLink;
};
