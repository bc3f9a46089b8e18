/*
 * Declares the lookup combo and the small listener that reports back to it. The combo's properties
 * hold the table, column and condition texts, and the object obtained through the virtual
 * GetLookupList turns such texts into rows of display text and key. In the other direction that
 * object calls the listener's AfterOpen once its query has opened. The descriptive properties
 * belong before Loaded(), since that call creates the services.
 */
#pragma once

#include "controls/lists/SlownikBtn.h"
#include "controls/lists/SlownikServices.h"
#include "controls/lists/vhComboBox.h"

#include <QPointer>

#include <memory>

class TvhCustomLookupComboBox;

// Marks the combo's full list as stale whenever the query behind its lookup list opens again.
class TLookupQueryListener : public TAbsQueryListener {
public:
    // The combo is neither owned nor tracked, so it must outlive the listener; the combo holds the
    // listener in fQueryListener, which ties the two lifetimes together.
    explicit TLookupQueryListener(TvhCustomLookupComboBox* combo) : fCombo(combo) {}
    // TvhQueryLookupList calls this from inside Open() when it runs its own query, before a row
    // has been fetched, and again whenever a shared cached query is reopened. Loading code must
    // therefore expect the call while its own Open() is still running.
    void AfterOpen() override;

private:
    TvhCustomLookupComboBox* fCombo;
};

// The data-aware combo whose items come from a dictionary table through the lookup-list service, with the
// dictionary button wired to the dictionary service. A record that only shows its value reads that one row;
// the whole list is read when the user enters or drops down the combo. With an active column only active
// rows are listed; an inactive current value is still shown, in italics.
class TvhCustomLookupComboBox : public TvhDBComboBox {
    Q_OBJECT

public:
    explicit TvhCustomLookupComboBox(QWidget* parent = nullptr);
    ~TvhCustomLookupComboBox() override;

    // Creates the services once the properties are set (as a form does after loading).
    void Loaded() override;

    QString ListTableName() const { return FListTableName; }
    void SetListTableName(const QString& value);
    QString ListID_FieldName() const { return FListID_FieldName; }
    void SetListID_FieldName(const QString& value);
    QString ListDisplayFields() const { return FListDisplayFields; }
    // TvhQueryLookupList expects column names separated by semicolons and joins their values with
    // the separator: "NAME;CITY" and the default " - " show a row as "Smith - Leeds".
    void SetListDisplayFields(const QString& value);
    QString ListTableWhere() const { return FListTableWhere; }
    void SetListTableWhere(const QString& value);
    QString ListMemoryFields() const { return FListMemoryFields; }
    // Also separated by semicolons. A non-empty value changes how TvhQueryLookupList delivers
    // rows: only NextFields returns them, and the shared cache is bypassed.
    void SetListMemoryFields(const QString& value);
    QString ValueSeparator() const { return FValueSeparator; }
    // Stores the text only. TvhQueryLookupList takes its own copy in SetParams, so a change does
    // not reach that list until SetParams is called again.
    void SetValueSeparator(const QString& value) { FValueSeparator = value; }
    QString ListOrderBy() const { return FListOrderBy; }
    // Takes comma-separated columns or column numbers, each with an optional ASC or DESC. When it
    // is empty, TvhQueryLookupList orders by the display columns.
    void SetListOrderBy(const QString& value) { FListOrderBy = value; }
    QString SlownikName() const { return fSlownikName; }
    void SetSlownikName(const QString& value);
    bool RequiredValue() const { return fRequiredValue; }
    void SetRequiredValue(bool value);
    bool SlownikOnlyF6() const { return fSlownikOnlyF6; }
    void SetSlownikOnlyF6(bool value);
    bool EnableFiltrColActive() const { return FEnableFiltrColActive; }
    void SetEnableFiltrColActive(bool value);
    QString ColActiveName() const { return FColActiveName; }
    void SetColActiveName(const QString& value) { FColActiveName = value; }
    bool ShowSlownikBtn() const { return FShowSlownikBtn; }
    void SetShowSlownikBtn(bool value);
    TSlownikBtn* SlownikBtn() const { return fSlownikBtn; }
    QString Params() const { return fParams; }
    void SetParams(const QString& value);
    bool UseInitWhere() const { return fUseInitWhere; }
    void SetUseInitWhere(bool value) { fUseInitWhere = value; }
    TSlowBtns DisabledButtons() const { return FDisabledButtons; }
    void SetDisabledButtons(TSlowBtns value);
    bool WylaczLadowanieJednejWartosci() const { return fWylaczLadowanieJednejWartosci; }
    void SetWylaczLadowanieJednejWartosci(bool value) { fWylaczLadowanieJednejWartosci = value; }
    // The selected item's record of memory columns; null without one.
    Global::TFieldsInt* MemFields() const;
    bool ListLoaded() const { return fListLoaded; }
    int32_t Id_RecNotActive() const { return FId_RecNotActive; }
    IGetLookupListRef LookupList() const { return fLookupList; }
    IDictionaryServiceRef DictionaryService() const { return fDictionaryService; }

    // An override creates the list and returns it through the reference. A virtual call made in
    // the base constructor would not reach that override, so the list can only be requested after
    // construction.
    virtual void GetLookupList(const QString& slownikName, IGetLookupListRef& list);
    virtual void ClearValue();
    virtual void DictChoose();
    virtual void DictShow();
    virtual void DictEdit();
    virtual void DictAdd();
    virtual void DictCtrlP();
    virtual void DictSetDefault();
    virtual void SetFirstValueIfEmpty();

    void RefreshLookupList();
    void Clear() override;
    void SetItemIndex(int index) override;
    void SelectIntIndex(int64_t value) override;
    void SetStrIndex(const QString& value) override;
    void SetReadOnly(bool value) override;
    void SyncFromList() override;
    void DropDownList() override;
    void DoDropDown() override;
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    bool IsItemItalic(const TObject* object) const override;
    void UpdateButtonPanel() override;
    void DataChange() override;
    void ReadFieldToIndex() override;

protected:
    void setVisible(bool visible) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class TLookupQueryListener;

    void CreateServices();
    void CreateLookupList();
    void LoadFullList();
    void ReadFullList();
    // The key is a QVariant, so integer and text keys both fit. TvhQueryLookupList binds its key
    // value only if the statement contains :LOOKUP_KEY, which has to come from the condition text.
    void ReadOneRow(const QVariant& key);
    void UpdateItalic();
    void UpdateButtonActions();
    void UpdateButtonEnabled();
    void SetValue(int64_t key);
    int32_t SelectedKey32() const;

    QString FValueSeparator = QStringLiteral(" - ");
    QString FListTableName;
    QString FListID_FieldName;
    QString FListOrderBy;
    QString FListDisplayFields;
    QString FListTableWhere;
    QString fSlownikName;
    IGetLookupListRef fLookupList;
    IDictionaryServiceRef fDictionaryService;
    QString FColActiveName = QStringLiteral("AKTYWNY");
    bool fListLoaded = false;
    bool FEnableFiltrColActive = false;
    std::unique_ptr<TvhStringList> FListNotActiveRec;
    int32_t FId_RecNotActive = 0;
    // QPointer becomes null when the button is destroyed elsewhere, for example by its Qt parent,
    // so test it before each use.
    QPointer<TSlownikBtn> fSlownikBtn;
    bool FShowSlownikBtn = false;
    TSlowBtns FDisabledButtons;
    bool fDontClearActive = false;
    QString FListMemoryFields;
    bool fRequiredValue = false;
    bool fSlownikOnlyF6 = false;
    QString fParams;
    bool fWylaczLadowanieJednejWartosci = false;
    std::unique_ptr<TLookupQueryListener> fQueryListener;
    bool fUseInitWhere = false;
    bool FRestoring = false;
    bool FSkipDropDown = false;
};
