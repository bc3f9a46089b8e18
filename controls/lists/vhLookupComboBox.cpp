/*
 * Shows the row of a lookup table that belongs to a key and reads the whole table only when the
 * list is needed. While fListLoaded is down, SelectIntIndex and SetStrIndex fetch the single row
 * through ReadOneRow; entering the combo or dropping it down runs LoadFullList, which raises the
 * flag. Clear lowers it again, so that rows are read anew. With the activity filter on, the full
 * read keeps inactive rows apart in FListNotActiveRec, and only a selected one joins the items.
 * The Dict methods, run by the side button, hand their work to the dictionary service.
 */
#include "controls/lists/vhLookupComboBox.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <QFocusEvent>

#include <limits>

using Global::TFieldsInt;
using Global::TInt64;
using Global::TKlepsydraScope;

namespace {

// The dictionary service and FId_RecNotActive take 32-bit keys, while the list delivers 64-bit
// ones. 2147483647 passes; 2147483648 throws instead of wrapping to another row's key.
int32_t Key32(int64_t key)
{
    if (key < std::numeric_limits<int32_t>::min() || key > std::numeric_limits<int32_t>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    return int32_t(key);
}

// Runs Close once SetParams has run, also when a read fails.
auto ReadScope(IGetLookupList& list)
{
    return TFinally([&list] { list.Close(); });
}

} // namespace

// Rows shown count as out of date once the list has been opened anew. LoadFullList raises the flag
// only after its own read, so a call arriving during that read is overridden.
void TLookupQueryListener::AfterOpen()
{
    fCombo->fListLoaded = false;
}

TvhCustomLookupComboBox::TvhCustomLookupComboBox(QWidget* parent) : TvhDBComboBox(parent) {}

TvhCustomLookupComboBox::~TvhCustomLookupComboBox()
{
    // The button is a child of the combo's parent, so it would outlive the combo and its callbacks
    // would point to a dead object.
    delete fSlownikBtn.data();
    if (fLookupList)
        fLookupList->SetListener(nullptr);
    fLookupList.reset();
    fDictionaryService.reset();
}

void TvhCustomLookupComboBox::Loaded()
{
    TvhDBComboBox::Loaded();
    CreateServices();
}

// The global event gets the first chance to supply a list; GetLookupList is asked only if it gave
// none. The combo may end up without a list, so code using fLookupList has to test it. One
// listener serves every list made in turn.
void TvhCustomLookupComboBox::CreateLookupList()
{
    fLookupList.reset();
    IGetLookupListRef list;
    if (GlobalEventInstance().onLookupListCreateEvent)
        GlobalEventInstance().onLookupListCreateEvent(FListID_FieldName, fSlownikName, list);
    if (!list)
        GetLookupList(fSlownikName, list);
    fLookupList = list;
    if (!fQueryListener)
        fQueryListener = std::make_unique<TLookupQueryListener>(this);
    if (fLookupList)
        fLookupList->SetListener(fQueryListener.get());
}

// An activity column reported by the service turns the filter on; a service without one leaves the
// setting as it was. UpdateButtonActions has to follow the change of service, since it asks it
// which actions are allowed.
void TvhCustomLookupComboBox::CreateServices()
{
    CreateLookupList();
    fDictionaryService.reset();
    IDictionaryServiceRef service;
    if (GlobalEventInstance().onDictionaryServiceCreateEvent)
        GlobalEventInstance().onDictionaryServiceCreateEvent(FListID_FieldName, fSlownikName, service);
    fDictionaryService = service;
    if (fDictionaryService) {
        fDictionaryService->Init(FListID_FieldName, fSlownikName);
        if (fDictionaryService->HasActiveColumn()) {
            SetEnableFiltrColActive(true);
            QString name;
            fDictionaryService->GetActiveColumnName(name);
            FColActiveName = name;
        }
    }
    UpdateButtonActions();
    CreateLookupList();
}

void TvhCustomLookupComboBox::GetLookupList(const QString&, IGetLookupListRef& list)
{
    list.reset();
}

void TvhCustomLookupComboBox::SetListTableName(const QString& value)
{
    FListTableName = value;
    Clear();
}

void TvhCustomLookupComboBox::SetListDisplayFields(const QString& value)
{
    FListDisplayFields = value;
    Clear();
}

void TvhCustomLookupComboBox::SetListMemoryFields(const QString& value)
{
    FListMemoryFields = value;
    Clear();
}

void TvhCustomLookupComboBox::SetListTableWhere(const QString& value)
{
    FListTableWhere = value;
    Clear();
    DataChange();
}

void TvhCustomLookupComboBox::SetListID_FieldName(const QString& value)
{
    if (value == FListID_FieldName)
        return;
    FListID_FieldName = value;
    CreateServices();
}

void TvhCustomLookupComboBox::SetSlownikName(const QString& value)
{
    if (value == fSlownikName)
        return;
    fSlownikName = value;
    CreateServices();
}

void TvhCustomLookupComboBox::SetRequiredValue(bool value)
{
    fRequiredValue = value;
    UpdateButtonActions();
}

void TvhCustomLookupComboBox::SetSlownikOnlyF6(bool value)
{
    fSlownikOnlyF6 = value;
    UpdateButtonActions();
}

// The filter and FListNotActiveRec go together: ReadFullList uses the inactive list without a test
// when the filter is on.
void TvhCustomLookupComboBox::SetEnableFiltrColActive(bool value)
{
    FEnableFiltrColActive = value;
    if (value) {
        SetStyle(csOwnerDrawVariable);
        if (!FListNotActiveRec)
            FListNotActiveRec = std::make_unique<TvhStringList>();
    } else {
        FListNotActiveRec.reset();
        SetStyle(csDropDownList);
    }
}

// The service gets the parameters before the buttons are worked out from it. The rows are dropped
// and the field shown again only if SetDynamicParams returns true.
void TvhCustomLookupComboBox::SetParams(const QString& value)
{
    if (value == fParams)
        return;
    fParams = value;
    if (fDictionaryService)
        fDictionaryService->SetParams(value);
    UpdateButtonActions();
    if (fLookupList && fLookupList->SetDynamicParams(value)) {
        Clear();
        DataChange();
    }
}

// FDisabledButtons keeps the caller's wish; the buttons that need a row are added to a copy. With
// btF3 passed and no row chosen, btF3, btClear, btShow, btF5 and btCtrlP are off; once a row is
// chosen, calling this again with the stored set leaves only btF3 off.
void TvhCustomLookupComboBox::SetDisabledButtons(TSlowBtns value)
{
    FDisabledButtons = value;
    if (!fSlownikBtn)
        return;
    TSlowBtns disabled = value;
    if (IntIndex() == -1)
        disabled = disabled + TSlowBtns{btClear, btShow, btF5, btCtrlP};
    fSlownikBtn->SetDisabledButtons(disabled);
}

void TvhCustomLookupComboBox::SetShowSlownikBtn(bool value)
{
    FShowSlownikBtn = value;
    if (value && !fSlownikBtn) {
        auto* button = new TSlownikBtn(parentWidget());
        fSlownikBtn = button;
        button->OnClearBtnClick = [this](QObject*) { ClearValue(); };
        button->OnDictionaryBtnClick = [this](QObject*) { DictChoose(); };
        button->OnShowBtnClick = [this](QObject*) { DictShow(); };
        button->OnF5BtnClick = [this](QObject*) { DictEdit(); };
        button->OnF3BtnClick = [this](QObject*) { DictAdd(); };
        button->OnCtrlPBtnClick = [this](QObject*) { DictCtrlP(); };
        button->OnSetDefaultBtnClick = [this](QObject*) { DictSetDefault(); };
        QFont face = button->font();
        face.setFamily(font().family());
        face.setPointSizeF(font().pointSizeF());
        button->SetFont(face);
        button->setVisible(isVisible());
        UpdateButtonActions();
        UpdateButtonEnabled();
        UpdateButtonPanel();
    } else if (!value && fSlownikBtn) {
        delete fSlownikBtn.data();
    }
}

// A required value loses the clear button. With fSlownikOnlyF6 only clearing and choosing can
// remain, whatever else the service allows. The closing SetDisabledButtons applies the disabled
// set to the new buttons.
void TvhCustomLookupComboBox::UpdateButtonActions()
{
    if (!fSlownikBtn)
        return;
    TSlowBtns kinds = fRequiredValue ? TSlowBtns{} : TSlowBtns{btClear};
    if (fDictionaryService) {
        if (fDictionaryService->CanChoose())
            kinds.Include(btDictionary);
        if (!fSlownikOnlyF6) {
            if (fDictionaryService->CanShow())
                kinds.Include(btShow);
            if (fDictionaryService->CanAdd())
                kinds.Include(btF3);
            if (fDictionaryService->CanEdit())
                kinds.Include(btF5);
            if (fDictionaryService->CanSetDefault())
                kinds.Include(btSetDefault);
            if (fDictionaryService->CanCtrlP())
                kinds.Include(btCtrlP);
        }
    }
    fSlownikBtn->SetSlowButtons(kinds);
    SetDisabledButtons(FDisabledButtons);
}

void TvhCustomLookupComboBox::UpdateButtonEnabled()
{
    if (!fSlownikBtn)
        return;
    if (isEnabled()) {
        fSlownikBtn->SetEnabled(true);
        fSlownikBtn->SetReadOnly(ReadOnly());
    } else if (fSlownikBtn->SlowButtons().Contains(btShow) && !fSlownikBtn->DisabledButtons().Contains(btShow)) {
        // "Pokaż" still works on a disabled combo.
        fSlownikBtn->SetEnabled(true);
        fSlownikBtn->SetReadOnly(true);
    } else {
        fSlownikBtn->SetEnabled(false);
    }
}

void TvhCustomLookupComboBox::UpdateButtonPanel()
{
    TvhDBComboBox::UpdateButtonPanel();
    if (!fSlownikBtn)
        return;
    // The geometry is in the parent's coordinates, so both widgets need the same parent. setParent
    // hides the button, hence setVisible at the end.
    if (fSlownikBtn->parentWidget() != parentWidget())
        fSlownikBtn->setParent(parentWidget());
    const QWidget* dropButton = ComboButton();
    fSlownikBtn->setGeometry(x() + width(), y(), dropButton->width(), dropButton->height());
    fSlownikBtn->setVisible(isVisible() && FShowSlownikBtn);
}

void TvhCustomLookupComboBox::setVisible(bool visible)
{
    TvhDBComboBox::setVisible(visible);
    if (fSlownikBtn)
        fSlownikBtn->setVisible(visible && FShowSlownikBtn);
}

void TvhCustomLookupComboBox::changeEvent(QEvent* event)
{
    TvhDBComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        UpdateButtonEnabled();
}

void TvhCustomLookupComboBox::SetReadOnly(bool value)
{
    TvhDBComboBox::SetReadOnly(value);
    if (fSlownikBtn)
        fSlownikBtn->SetReadOnly(value);
}

Global::TFieldsInt* TvhCustomLookupComboBox::MemFields() const
{
    return dynamic_cast<TFieldsInt*>(ObjIndex());
}

void TvhCustomLookupComboBox::Clear()
{
    TvhDBComboBox::Clear();
    fListLoaded = false;
}

void TvhCustomLookupComboBox::RefreshLookupList()
{
    Clear();
    // A bound field's value is shown again first, so that only an empty field takes the first value.
    DataChange();
    SetFirstValueIfEmpty();
}

void TvhCustomLookupComboBox::SetItemIndex(int index)
{
    TvhDBComboBox::SetItemIndex(index);
    SetDisabledButtons(FDisabledButtons);
}

// The key is remembered before the items go and restored by the guard on leaving, whether the read
// worked or not. On success fListLoaded is already up by then; after a failure FRestoring takes
// its place. Without either, selecting the key would go to ReadOneRow and wipe the rows just read.
void TvhCustomLookupComboBox::LoadFullList()
{
    RememberKey();
    TvhDBComboBox::Clear();
    if (!fLookupList) {
        fListLoaded = true;
        RestoreKey();
        return;
    }
    TKlepsydraScope hourglass;
    bool read = false;
    // After a failed read the key is selected among the rows read so far, without reading again. Selecting can
    // fail as well; after a failed read the read's error is the one reported.
    const TFinally restore([this, &read] {
        {
            const auto restoring = ValueForScope(FRestoring, !read, false);
            RestoreKey();
        }
        SyncShownList();
    });
    ReadFullList();
    fListLoaded = true;
    read = true;
}

// With the filter on, the list is read twice: first with activity value 1 into the items, then
// with 0 into FListNotActiveRec. Each pass closes the list at the end of its loop body, before the
// next SetParams.
void TvhCustomLookupComboBox::ReadFullList()
{
    IGetLookupList& list = *fLookupList;
    QString text;
    int64_t key = 0;
    QString strKey;
    std::unique_ptr<TFieldsInt> record;
    if (FEnableFiltrColActive) {
        for (int active = 1; active >= 0; --active) {
            TvhStringList* target = active ? &Items() : FListNotActiveRec.get();
            if (!active)
                target->Clear();
            list.SetParams(FListTableName, FListID_FieldName, FListDisplayFields, FListTableWhere, FListOrderBy,
                         FValueSeparator, FListMemoryFields, false, 0, FColActiveName, active);
            const auto reading = ReadScope(list);
            list.Open();
            while (list.Next(text, key)) {
                if (active)
                    AddInt(text, key);
                else
                    target->AddInt(text, key);
            }
            while (list.NextFields(text, record)) {
                if (active) {
                    // release() hands the record over as a raw pointer; from here on the local
                    // pointer is empty and ready for the next row.
                    AddObj(text, record.release());
                } else {
                    target->AddObject(text, record.release());
                    target->WypelnionoObjects = true;
                }
            }
        }
    } else {
        list.SetParams(FListTableName, FListID_FieldName, FListDisplayFields, FListTableWhere, FListOrderBy,
                     FValueSeparator, FListMemoryFields, false, 0, QString(), 0);
        const auto reading = ReadScope(list);
        list.Open();
        while (list.Next(text, key))
            AddInt(text, key);
        while (list.NextString(text, strKey))
            AddStr(text, strKey);
        while (list.NextFields(text, record))
            AddObj(text, record.release());
    }
}

// Leaves at most the searched row among the items and does not raise fListLoaded, so the next
// drop-down still reads the whole list. With fWylaczLadowanieJednejWartosci set, the whole list is
// read at once instead.
void TvhCustomLookupComboBox::ReadOneRow(const QVariant& searched)
{
    if (fWylaczLadowanieJednejWartosci) {
        Clear();
        LoadFullList();
        return;
    }
    // The key is bound as a parameter, never written into the statement; the key column's name is checked.
    CheckLookupName(FListID_FieldName.trimmed());
    QString filter = FListID_FieldName.trimmed() + QStringLiteral(" = :LOOKUP_KEY");
    // The brackets keep an "or" in the condition from getting round the key test: TYP = 1 or TYP =
    // 2 becomes (TYP = 1 or TYP = 2) and ID = :LOOKUP_KEY.
    if (!FListTableWhere.trimmed().isEmpty())
        filter = u'(' + FListTableWhere + QStringLiteral(") and ") + filter;
    TvhDBComboBox::Clear();
    SetItemIndex(-1);
    if (!fLookupList)
        return;
    TKlepsydraScope hourglass;
    const TFinally restore([this] { SyncShownList(); });
    if (fUseInitWhere && !FListTableWhere.isEmpty())
        filter = FListTableWhere + QStringLiteral(" and ") + filter;
    IGetLookupList& list = *fLookupList;
    QString text;
    int64_t key = 0;
    QString strKey;
    std::unique_ptr<TFieldsInt> record;
    const int64_t searchedInt = searched.typeId() == QMetaType::QString ? 0 : searched.toLongLong();
    if (FEnableFiltrColActive) {
        // The activity column goes in the place of the key column, so the row brings back its
        // activity, not its key. The key is therefore taken from searchedInt.
        list.SetParams(FListTableName, FColActiveName, FListDisplayFields, filter, QString(), FValueSeparator,
                     FListMemoryFields, true, searched, QString(), 0);
        const auto reading = ReadScope(list);
        list.Open();
        bool active = false;
        if (list.NextActive(text, key, active)) {
            AddInt(text, searchedInt);
            FId_RecNotActive = active ? 0 : int32_t(searchedInt);
            UpdateItalic();
        } else if (list.NextFields(text, record)) {
            // record->i arrives as the activity and leaves as the key, so it has to be tested
            // before it is overwritten: for key 7 and i = 0, FId_RecNotActive becomes 7 and then i
            // becomes 7.
            FId_RecNotActive = record->i == 0 ? int32_t(searchedInt) : 0;
            record->i = searchedInt;
            AddObj(text, record.release());
            UpdateItalic();
        }
    } else {
        list.SetParams(FListTableName, FListID_FieldName, FListDisplayFields, filter, QString(), FValueSeparator,
                     FListMemoryFields, true, searched, QString(), 0);
        const auto reading = ReadScope(list);
        list.Open();
        if (list.Next(text, key))
            AddInt(text, key);
        else if (list.NextString(text, strKey))
            AddStr(text, strKey);
        else if (list.NextFields(text, record))
            AddObj(text, record.release());
    }
}

// Tries to have the key's row among the items before the inherited selection looks for it. Without
// the full list the row is read from the table; with it, an inactive row is copied from
// FListNotActiveRec. A key beyond 32 bits throws when its row has to be read.
void TvhCustomLookupComboBox::SelectIntIndex(int64_t value)
{
    if (FRestoring) {
        TvhDBComboBox::SelectIntIndex(value);
        return;
    }
    if (!fListLoaded) {
        ReadOneRow(QVariant::fromValue<qlonglong>(Key32(value)));
    } else if (FEnableFiltrColActive && !fDontClearActive) {
        if (FId_RecNotActive != 0 && FId_RecNotActive != value) {
            const int position = Items().GetPozFromInt(FId_RecNotActive);
            if (position >= 0)
                Items().Delete(position);
            FId_RecNotActive = 0;
        }
        if (Items().GetPozFromInt(value) < 0 && FListNotActiveRec) {
            const int position = FListNotActiveRec->GetPozFromInt(value);
            if (position >= 0) {
                AddInt(FListNotActiveRec->Strings(position), value);
                FId_RecNotActive = Key32(value);
            }
        }
    }
    TvhDBComboBox::SelectIntIndex(value);
    if (FEnableFiltrColActive)
        UpdateItalic();
}

void TvhCustomLookupComboBox::SetStrIndex(const QString& value)
{
    if (FRestoring) {
        TvhDBComboBox::SetStrIndex(value);
        return;
    }
    if (!fListLoaded)
        ReadOneRow(value);
    TvhDBComboBox::SetStrIndex(value);
    // A string key not found in the full list is looked up in the table. Clear lowers fListLoaded,
    // as the items then no longer hold the full list.
    if (fListLoaded && ItemIndex() < 0) {
        Clear();
        ReadOneRow(value);
        TvhDBComboBox::SetStrIndex(value);
    }
}

bool TvhCustomLookupComboBox::IsItemItalic(const TObject* object) const
{
    const auto* box = dynamic_cast<const TInt64*>(object);
    return box && FId_RecNotActive != 0 && box->i == FId_RecNotActive;
}

void TvhCustomLookupComboBox::UpdateItalic()
{
    QFont face = font();
    face.setItalic(FintType && FId_RecNotActive > 0 && FId_RecNotActive == IntIndex());
    setFont(face);
}

// While the inherited code runs, fDontClearActive keeps the added inactive row in place, so
// positions do not shift. The inner scope has to end before the selection below, which is what
// removes a row no longer needed.
void TvhCustomLookupComboBox::SyncFromList()
{
    {
        const auto dontClear = ValueForScope(fDontClearActive, true, false);
        TvhDBComboBox::SyncFromList();
    }
    if (FEnableFiltrColActive)
        SelectIntIndex(IntIndex());
}

// The first real entry reads the full list; coming back from the popup or from another window does
// not. An exception leaves loaded false, because the line raising it is skipped.
void TvhCustomLookupComboBox::focusInEvent(QFocusEvent* event)
{
    const bool entering = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    bool loaded = true;
    if (entering && ShowComboBtn() && !fListLoaded && !ListShown()) {
        loaded = false;
        RunGuarded([&] {
            LoadFullList();
            loaded = true;
        });
    }
    // A list that could not be read is not dropped down (and read) a second time.
    FSkipDropDown = !loaded;
    TvhDBComboBox::focusInEvent(event);
    FSkipDropDown = false;
}

void TvhCustomLookupComboBox::DropDownList()
{
    if (FSkipDropDown)
        return;
    if (!fListLoaded)
        LoadFullList();
    TvhDBComboBox::DropDownList();
}

void TvhCustomLookupComboBox::DoDropDown() {}

void TvhCustomLookupComboBox::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TvhDBComboBox::DoKeyDown(key, shift);
    if (key != 0 && fSlownikBtn)
        fSlownikBtn->ProcessKeyDown(key, shift);
}

void TvhCustomLookupComboBox::DataChange()
{
    // The link may show a field before it tells the list its data set.
    if (fLookupList && DataLink().DataSet())
        fLookupList->SetDataLink(&DataLink());
    TvhDBComboBox::DataChange();
}

void TvhCustomLookupComboBox::ReadFieldToIndex()
{
    TvhDBComboBox::ReadFieldToIndex();
    if (fLookupList)
        fLookupList->SetDataLink(&DataLink());
}

// Writes to the field if there is one, otherwise only moves the selection. For a field, -1 clears
// it, and so does 0 unless ZeroIsValid is set; 5 is written as 5. OnChange runs in both cases,
// even if the key is the same.
void TvhCustomLookupComboBox::SetValue(int64_t key)
{
    if (HasBoundField()) {
        DataLink().Edit();
        if (key == -1 || (key == 0 && !ZeroIsValid))
            Field()->Clear();
        else
            Field()->SetAsLargeInt(key);
    } else {
        SetIntIndex(key);
    }
    if (OnChange)
        OnChange(this);
}

int32_t TvhCustomLookupComboBox::SelectedKey32() const
{
    return Key32(IntIndex());
}

void TvhCustomLookupComboBox::ClearValue()
{
    if (!fRequiredValue)
        SetValue(-1);
}

// If the service reports a change, the rows are dropped and a key is set again so that its row can
// be read anew: with old = 5 and drNone, 5 is set once more. Without a change, drNone leaves the
// combo's key as it is.
void TvhCustomLookupComboBox::DictChoose()
{
    if (!fDictionaryService)
        return;
    fDontClearActive = true;
    const TFinally dontClear([this] { fDontClearActive = false; });
    if (fLookupList)
        fLookupList->SetParams(FListTableName, FListID_FieldName, FListDisplayFields, FListTableWhere, FListOrderBy,
                             FValueSeparator, FListMemoryFields, false, 0, QString(), 0);
    const int32_t old = SelectedKey32();
    int32_t id = old;
    bool changed = false;
    biblStr::TDictionaryResult result = biblStr::drNone;
    fDictionaryService->Choose(id, changed, result);
    if (changed) {
        Clear();
        if (result == biblStr::drOk)
            SetValue(id);
        else if (result == biblStr::drClear)
            ClearValue();
        else
            SetValue(old);
    } else if (result == biblStr::drOk) {
        SetValue(id);
    } else if (result == biblStr::drClear) {
        ClearValue();
    }
}

void TvhCustomLookupComboBox::DictShow()
{
    if (!fDictionaryService || IntIndex() == -1)
        return;
    if (!Focused() && isEnabled() && isVisible())
        setFocus();
    fDictionaryService->Show(SelectedKey32());
    if (ReadOnly())
        update();
}

void TvhCustomLookupComboBox::DictEdit()
{
    if (!fDictionaryService)
        return;
    const int32_t id = SelectedKey32();
    bool changed = false;
    fDictionaryService->Edit(id, changed);
    if (changed) {
        // The old rows go first, so that the edited row is read again and its new text appears
        // under the unchanged key.
        Clear();
        SetValue(id);
    }
}

void TvhCustomLookupComboBox::DictAdd()
{
    if (!fDictionaryService)
        return;
    int32_t id = -1;
    bool added = false;
    fDictionaryService->Add(id, added);
    if (added) {
        Clear();
        SetValue(id);
    }
}

void TvhCustomLookupComboBox::DictCtrlP()
{
    if (fDictionaryService)
        fDictionaryService->CtrlP(SelectedKey32());
}

void TvhCustomLookupComboBox::DictSetDefault()
{
    if (!fDictionaryService)
        return;
    int32_t id = -1;
    fDictionaryService->GetDefault(id);
    // Only the selection is moved here: unlike SetValue, this method neither writes the field
    // itself nor calls OnChange.
    SetIntIndex(id);
}

// Items already read supply the first key; otherwise the list is opened just for its first row.
// With no row at all first stays -1, and SetValue then clears a bound field and still calls
// OnChange.
void TvhCustomLookupComboBox::SetFirstValueIfEmpty()
{
    if (IntIndex() != -1)
        return;
    if (Items().Count() > 0) {
        const auto* box = dynamic_cast<const TInt64*>(Items().Objects(0));
        SetValue(box ? box->i : -1);
        return;
    }
    int64_t first = -1;
    if (fLookupList) {
        TKlepsydraScope hourglass;
        IGetLookupList& list = *fLookupList;
        list.SetParams(FListTableName, FListID_FieldName, FListDisplayFields, FListTableWhere, FListOrderBy,
                     FValueSeparator, FListMemoryFields, true, 0, QString(), 0);
        const auto reading = ReadScope(list);
        list.Open();
        QString text;
        int64_t key = 0;
        std::unique_ptr<TFieldsInt> record;
        if (list.Next(text, key))
            first = key;
        else if (list.NextFields(text, record))
            first = record->i;
    }
    // The list is closed by now, which matters because SetValue can lead to ReadOneRow, which sets
    // up and opens the same list.
    SetValue(first);
}
