/*
 * Editors are laid over the current cell of a grid, and a changed value is written back when the
 * cell is left. One property object per grid owns the state: switching it on saves and replaces
 * grid, form and data set settings, and switching it off puts them back. A change of current cell
 * leads through PlaceEditor to ShowEditor, which records the value to compare with later. Keys and
 * focus loss lead to LeaveCell, which saves through the owner's event, an SQL statement or the
 * data set itself. Group mode shows a text edit with dictionary buttons instead.
 */
#include "controls/grids/KrDBGrid_EdytorCech.h"

#include "controls/edits/DateEdit.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGridHooks.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/typed/QComboBox.h"
#include "controls/typed/QMaskEdit.h"
#include "database/DefFields.h"
#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhRamQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// The object name under which Of finds the property object among the grid's children.
const QString PropertyName = QStringLiteral("EDYTOCECHPROPERTY");
// The key with which an editor leaves its cell without moving the grid.
constexpr int InternalLeaveKey = 131;

bool IsArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

QString ValueText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Watches the whole program's shortcut test while the editor is on: letters typed into an editor must
// never run a menu item.
class TLetterShortcutGuard : public QObject {
public:
    // The owner is also the QObject parent, so the guard is deleted with it and FOwner stays valid
    // for the guard's whole life.
    explicit TLetterShortcutGuard(TEdytorCechProperty* owner) : QObject(owner), FOwner(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && FOwner->EC_Enabled() && FOwner->EC_EditFocused()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override makes Qt deliver the letter as an ordinary key press.
            // Combinations with Ctrl are left alone, so Ctrl+C still reaches its shortcut, while
            // Shift and Alt with a letter are claimed too.
            if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !(key->modifiers() & Qt::ControlModifier)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TEdytorCechProperty* FOwner;
};

} // namespace

// The object is created on first use, even when a caller merely asks whether the editor is on. The
// grid becomes its parent and deletes it. Searching direct children alone keeps the editor of a
// grid nested deeper from being mistaken for this one.
TEdytorCechProperty& TEdytorCechProperty::Of(TKrDBGrid& AGrid)
{
    auto* own = AGrid.findChild<TEdytorCechProperty*>(PropertyName, Qt::FindDirectChildrenOnly);
    return own != nullptr ? *own : *new TEdytorCechProperty(&AGrid);
}

// The editors are children of the viewport, not of this object, so they can be destroyed before
// it. That is why their destruction is watched below.
TEdytorCechProperty::TEdytorCechProperty(TKrDBGrid* AGrid)
    : QObject(AGrid), FGrid(AGrid), fQEdit(new TQMaskEdit(AGrid->viewport())),
      fDateEdit(new TDateEdit(AGrid->viewport())), fComboBox(new TQComboBox(AGrid->viewport())),
      fDateTimeEdit(new TQMaskEdit(AGrid->viewport())), fSlownikBtn(new TSlownikBtn(AGrid->viewport())),
      FShortcutGuard(new TLetterShortcutGuard(this))
{
    setObjectName(PropertyName);
    fDateTimeEdit->Settypdanych(QMaskEdit::TQDATETIME);
    for (QWidget* editor : std::initializer_list<QWidget*>{fQEdit, fDateEdit, fComboBox, fDateTimeEdit}) {
        editor->hide();
        editor->setFont(AGrid->font());
        editor->installEventFilter(this);
        connect(editor, &QObject::destroyed, this, [this] {
            // The grid is taking its editors down: nothing may reach the ones still standing.
            FEditorsGoing = true;
            QObject::disconnect(FCurrentChanged);
            QObject::disconnect(FFocusChanged);
            QObject::disconnect(FScrolled);
        });
    }
    // The check combo is a second widget that can take the focus for the same list, so its keys
    // and focus changes have to be watched as well.
    fComboBox->CheckCombo()->installEventFilter(this);
    // The editors' right button opens the grid's own menu.
    for (QWidget* editor : std::initializer_list<QWidget*>{fQEdit, fDateEdit, fComboBox, fDateTimeEdit,
                                                           fComboBox->CheckCombo()}) {
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
            // The menu position is relative to the editor and has to be moved into the viewport: a
            // click at (5, 3) in an editor placed at (100, 40) becomes (105, 43).
            const QPoint inGrid = editor->mapTo(FGrid->viewport(), pos);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, inGrid, FGrid->viewport()->mapToGlobal(inGrid));
            QApplication::sendEvent(FGrid->viewport(), &menu);
        });
    }
    // A single shot lets the Enter key finish before the list opens; pressing Enter again within
    // the 50 ms restarts the wait instead of opening it twice.
    fCBDropDownTimer = new QTimer(this);
    fCBDropDownTimer->setSingleShot(true);
    fCBDropDownTimer->setInterval(50);
    connect(fCBDropDownTimer, &QTimer::timeout, this, [this] { fComboBox->SetDroppedDown(true); });
    ColourEditors();
    fSlownikBtn->hide();
    fSlownikBtn->SetSlowButtons(TSlowBtns{btDictionary, btClear});
    fSlownikBtn->OnDictionaryBtnClick = [this](QObject*) { SlownikButonClick(false); };
    fSlownikBtn->OnClearBtnClick = [this](QObject*) { SlownikButonClick(true); };
    // The viewport is filtered for its paint events, which trigger the check for an editor whose
    // row is gone.
    AGrid->viewport()->installEventFilter(this);
    // EC_OnDblClick is looked up at the moment of the click, so the owner can set or change it
    // after construction.
    fQEdit->OnDblClick = [this](QObject* sender) {
        if (EC_OnDblClick)
            EC_OnDblClick(sender);
    };
}

// The connections go first, so nothing done below can call back into an object that is being taken
// apart.
TEdytorCechProperty::~TEdytorCechProperty()
{
    QObject::disconnect(FCurrentChanged);
    QObject::disconnect(FFocusChanged);
    QObject::disconnect(FScrolled);
    if (FEnabled) {
        qApp->removeEventFilter(FShortcutGuard);
        // The replaced AfterOpen handler captures this object and must be off the data set before
        // the object dies, as the data set can outlive the grid.
        RestoreAfterOpen();
        // A grid closed with its editor on must not leave every form without navigation.
        if (FOrgFormNavigation.has_value() && KrDBGridHooks.SetFormNavigationEnabled)
            KrDBGridHooks.SetFormNavigationEnabled(*FOrgFormNavigation);
    }
}

// The handler goes back to the data set it was taken from, even if the grid shows another one by
// now. Clearing FDataSet makes a repeated call leave the data set alone.
void TEdytorCechProperty::RestoreAfterOpen()
{
    if (auto* data = qobject_cast<TDataSet*>(FDataSet.data()))
        data->AfterOpen = FOrgAfterOpen;
    FDataSet.clear();
    FOrgAfterOpen = nullptr;
}

// The mode is set first because switching on places an editor at once, and PlaceEditorOn reads
// FGroupMode to choose its kind. If the editor is already on, the new mode shows with the next
// placement.
void TEdytorCechProperty::SetEG_Enabled(bool value)
{
    FGroupMode = value;
    SetEC_Enabled(value);
}

// ---- on and off

void TEdytorCechProperty::SetEC_Enabled(bool value)
{
    // A request to switch on over a read-only transaction is treated as a request to switch off,
    // so an editor that is already on goes off too.
    if (value && EC_EditTransaction != nullptr && EdytorCech::IsReadOnly(*EC_EditTransaction))
        value = false;
    // Repeated calls must stop here: a second switching on would save the settings changed by the
    // first one as the originals.
    if (value == FEnabled)
        return;
    // The flag changes before anything else, since the handlers called during the switch read it.
    FEnabled = value;
    TvhQuery* query = FGrid->Query();
    if (value) {
        if (!EC_NewIdColumns.isEmpty() && query != nullptr) {
            EC_OldIdColumns = query->IdColumns();
            query->SetIdColumns(EC_NewIdColumns);
        }
        FOrgOptions = FGrid->Options();
        // Without row selection a single cell can be current, and the editor needs one cell to
        // cover.
        FGrid->SetOptions(FOrgOptions & ~dgRowSelect);
        FCurrentChanged = connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                                  [this] { PlaceEditor(); });
        FFocusChanged = connect(qApp, &QApplication::focusChanged, this, &TEdytorCechProperty::FocusChanged);
        // A scrolled grid draws its rows anew: the editor must not stay over a row that moved.
        FScrolled = connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // Giving the grid the focus takes it from the editor, and that focus loss ends and
            // saves the edit through eventFilter. The flag asks the next placement near an edge to
            // redraw the rows.
            fNeedInvalidate = true;
            FGrid->setFocus();
        });
        // Letters typed into an editor must never run a menu item.
        qApp->installEventFilter(FShortcutGuard);
        // Enter and the arrows belong to the editor, not to the forms' navigation or default button.
        if (KrDBGridHooks.FormNavigationEnabled) {
            FOrgFormNavigation = KrDBGridHooks.FormNavigationEnabled();
            KrDBGridHooks.SetFormNavigationEnabled(false);
        }
        for (QPushButton* button : FGrid->window()->findChildren<QPushButton*>())
            if (button->isDefault()) {
                // Both button settings are remembered, because a button can be auto-default
                // without being the default one, and switching off has to restore each.
                FDefaultButton = button;
                FDefaultButtonAuto = button->autoDefault();
                button->setDefault(false);
                button->setAutoDefault(false);
            }
        FGrid->DoFocusOnMouseScroll = true;
        // The wheel and a data set opened again bring the focus back to the grid.
        FOrgOnMouseWheelUp = FGrid->OnMouseWheelUp;
        // Both wheel handlers are kept before they are replaced, since switching off puts them
        // back as they were.
        FOrgOnMouseWheelDown = FGrid->OnMouseWheelDown;
        FGrid->OnMouseWheelUp = [this](QObject*) { FGrid->setFocus(); };
        FGrid->OnMouseWheelDown = [this](QObject*) { FGrid->setFocus(); };
        if (TDataSet* data = FGrid->DataSet()) {
            // The data set is remembered along with its handler, so that RestoreAfterOpen need not
            // ask the grid, whose data set may have changed.
            FDataSet = data;
            FOrgAfterOpen = data->AfterOpen;
            data->AfterOpen = [this](TDataSet*) {
                if (EC_EditFocused())
                    FGrid->setFocus();
            };
        }
        // The current cell has not changed, so no signal will come for it; the first editor has to
        // be placed by hand.
        PlaceEditor();
        return;
    }
    if (!EC_OldIdColumns.isEmpty() && query != nullptr)
        query->SetIdColumns(EC_OldIdColumns);
    FGrid->SetOptions(FOrgOptions);
    QObject::disconnect(FCurrentChanged);
    QObject::disconnect(FFocusChanged);
    QObject::disconnect(FScrolled);
    if (FOrgFormNavigation.has_value() && KrDBGridHooks.SetFormNavigationEnabled)
        KrDBGridHooks.SetFormNavigationEnabled(*FOrgFormNavigation);
    // The saved state is dropped once it is handed back, so a later round starts from what the
    // hook reports then.
    FOrgFormNavigation.reset();
    qApp->removeEventFilter(FShortcutGuard);
    // The button may have been destroyed while the editor was on; the cast then gives null and
    // nothing is restored.
    if (auto* button = qobject_cast<QPushButton*>(FDefaultButton.data())) {
        button->setAutoDefault(FDefaultButtonAuto);
        button->setDefault(true);
    }
    FDefaultButton.clear();
    FGrid->DoFocusOnMouseScroll = false;
    FGrid->OnMouseWheelUp = FOrgOnMouseWheelUp;
    FGrid->OnMouseWheelDown = FOrgOnMouseWheelDown;
    RestoreAfterOpen();
    // Forgetting the cell and the block keeps a later switching on from pulling the cursor back to
    // a row of the earlier session.
    fActField = nullptr;
    fActRecNo = fActIndex = -1;
    fBlockRecNo = fBlockIndex = -1;
    // FEnabled is already false, so the focus loss caused by hiding is ignored by eventFilter and
    // does not write a value.
    HideEditors();
}

void TEdytorCechProperty::FocusChanged(QWidget*, QWidget* now)
{
    // A calendar or list popping up from an editor keeps the editor on.
    if (now != nullptr && now->window() != FGrid->window() && (now->window()->windowFlags() & Qt::Popup))
        return;
    CheckAutoExit();
}

// The editor goes off when the focus moves to a foreign widget and comes back when the grid gets
// the focus again, provided EC_AutoEnable is set. No focus widget at all, as when another program
// is active, leaves it on. FInternalAutoEnable records that it was this method that switched it
// off.
void TEdytorCechProperty::CheckAutoExit()
{
    if (FEnabled) {
        if (!FGrid->hasFocus() && !EC_EditFocused() && QApplication::focusWidget() != nullptr) {
            FInternalAutoEnable = true;
            SetEC_Enabled(false);
            // Switching off has just cut this connection, yet the return of the focus to the grid
            // must still be noticed, so it is made anew.
            FFocusChanged = connect(qApp, &QApplication::focusChanged, this, &TEdytorCechProperty::FocusChanged);
        }
        return;
    }
    if (EC_AutoEnable && FInternalAutoEnable && FGrid->hasFocus()) {
        // Switching on connects the same slot again. Without this disconnect two connections would
        // exist with a handle to one of them.
        QObject::disconnect(FFocusChanged);
        FInternalAutoEnable = false;
        SetEC_Enabled(true);
    }
}

// The focus often sits in a child of the editor, such as the line edit inside it, so descendants
// count. The dictionary button does not count here, though it does in IsEditor.
bool TEdytorCechProperty::EC_EditFocused() const
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* editor : std::initializer_list<QWidget*>{fQEdit, fDateEdit, fComboBox, fDateTimeEdit,
                                                           fComboBox->CheckCombo()})
        if (focus != nullptr && (focus == editor || editor->isAncestorOf(focus)))
            return true;
    return false;
}

void TEdytorCechProperty::EC_SetFocus()
{
    if (QWidget* editor = VisibleEditor())
        editor->setFocus();
}

// ---- placing

QWidget* TEdytorCechProperty::VisibleEditor() const
{
    // Visibility is asked relative to the viewport, so an editor still counts as shown while the
    // whole grid is hidden, for instance on another page.
    for (QWidget* editor : std::initializer_list<QWidget*>{fQEdit, fDateEdit, fComboBox, fDateTimeEdit})
        if (editor->isVisibleTo(FGrid->viewport()))
            return editor;
    // With multiple selection the combo itself may be hidden while its list is on, so its own
    // Visible() decides.
    if (fComboBox->Multiselect() && fComboBox->Visible())
        return fComboBox;
    return nullptr;
}

void TEdytorCechProperty::HideEditors()
{
    for (QWidget* editor : std::initializer_list<QWidget*>{fQEdit, fDateEdit, fDateTimeEdit})
        editor->hide();
    fComboBox->setVisible(false);
    fSlownikBtn->hide();
}

// The dictionary button belongs to this set: moving the focus from the text edit to the button
// must not end the edit.
bool TEdytorCechProperty::IsEditor(const QObject* object) const
{
    for (const QWidget* editor : std::initializer_list<const QWidget*>{fQEdit, fDateEdit, fComboBox, fDateTimeEdit,
                                                                       fComboBox->CheckCombo(), fSlownikBtn})
        if (object == editor || (object != nullptr && object->isWidgetType() &&
                                 editor->isAncestorOf(static_cast<const QWidget*>(object))))
            return true;
    return false;
}

// Placing an editor can itself change the current cell, which signals back to this method;
// FPlacing makes such nested calls return at once. With no active data set, no rows or no current
// cell the editors are merely hidden.
void TEdytorCechProperty::PlaceEditor()
{
    if (!FEnabled || FPlacing)
        return;
    TDataSet* data = FGrid->DataSet();
    const QModelIndex cell = FGrid->currentIndex();
    if (data == nullptr || !data->Active() || data->IsEmpty() || !cell.isValid()) {
        HideEditors();
        return;
    }
    FPlacing = true;
    // The next CheckAfterPaint sees this flag and leaves the editor just placed alone.
    fShowEditor = true;
    try {
        PlaceEditorOn(*data, cell);
    } catch (const std::exception& error) {
        // The exception ends here, so FPlacing is reset below; if it escaped, the flag would stay
        // set and no editor would ever be placed again.
        HideEditors();
        BladOk(QString::fromUtf8(error.what()), 100);
    }
    FPlacing = false;
}

// Rules are applied from the widest to the narrowest: group mode, a block on a required cell, then
// whether this column may be edited, then which editor suits it. The field, record, column and row
// id are kept in the fAct fields, because the data set may stand on another row when the value is
// saved.
void TEdytorCechProperty::PlaceEditorOn(TDataSet& dataSet, const QModelIndex& cell)
{
    TDataSet* data = &dataSet;
    const int recNo = data->RecNo();
    auto* query = qobject_cast<TvhQuery*>(data);
    auto* memory = qobject_cast<TvhRamQuery*>(data);
    // Memory data stands for its source query: its table, its ids and its source's transaction.
    const QString primaryTable = query != nullptr ? query->PrimaryTableName()
                                 : memory != nullptr ? memory->PrimaryTableName()
                                                     : QString();
    const QString idColumns = query != nullptr ? query->IdColumns() : memory != nullptr ? memory->IdColumns() : QString();
    const auto idValue = [query, memory] {
        return query != nullptr ? query->IdValue() : memory != nullptr ? memory->IdValue() : QVariant();
    };
    TvhQuery* source = query != nullptr ? query : memory != nullptr ? memory->vhQuery() : nullptr;
    if (FGroupMode) {
        HideEditors();
        TField* field = FGrid->Columns(cell.column()).Field;
        // The columns are separated by semicolons and compared exactly, including case: with "A;B"
        // the columns A and B get the edit, and column a does not.
        if (field != nullptr && fSlownikColumns.split(u';').contains(field->FieldName()))
            ShowSlownikEdit(field);
        fActField = field;
        fActRecNo = recNo;
        fActIndex = cell.column();
        fActID = idValue();
        return;
    }
    if (fBlockRecNo >= 0 && (fBlockRecNo != recNo || fBlockIndex != cell.column())) {
        // A required feature without value keeps the cursor in its cell.
        data->SetRecNo(fBlockRecNo);
        // Record numbers start at 1 and model rows at 0, so record 5 is row 4. The signal raised
        // by this call is ignored because FPlacing is set.
        FGrid->setCurrentIndex(FGrid->model()->index(fBlockRecNo - 1, fBlockIndex));
        EC_SetFocus();
        return;
    }
    HideEditors();
    if (fNeedInvalidate) {
        // A cell at the top or bottom edge came into view by scrolling: the rows are drawn anew.
        const QRect rect = FGrid->visualRect(cell);
        // The flag stays set until a cell near an edge becomes current. In a viewport 200 high, a
        // row 20 high with its bottom at 185 qualifies, as 185 + 20 reaches past 200.
        if (rect.top() <= 0 || rect.bottom() + rect.height() >= FGrid->viewport()->height()) {
            FGrid->viewport()->update();
            fNeedInvalidate = false;
        }
    }
    TField* field = FGrid->Columns(cell.column()).Field;
    const TFieldNames names = FieldNamesOf(field);
    bool canShow = field != nullptr;
    if (canShow && EC_OnlyPrimaryTable)
        canShow = (query != nullptr || memory != nullptr) && names.Table.toUpper() == primaryTable.toUpper();
    // An empty list puts no limit on the columns; a filled one admits just the columns on it,
    // without regard to case.
    if (canShow && !EC_FieldsToEdit.isEmpty())
        canShow = Global::JestPoleNaLiscie(names.FullName().toUpper(), EC_FieldsToEdit.toUpper());
    // The owner is asked last and just for columns that passed the other rules, so it can refuse a
    // cell but not open one already refused.
    if (canShow && EC_OnCanShowEdit)
        EC_OnCanShowEdit(FGrid, canShow);
    // The definition of the previous cell has to go before this one is examined, since the choice
    // of editor, the check for a required value and the writing all depend on fTypCechy.
    fTypCechy.Zeruj();
    if (canShow) {
        const QString column = names.Column.toUpper();
        QString featureTable;
        if ((query != nullptr || memory != nullptr) &&
            (column == QLatin1String("WARTOSC") || column == QLatin1String("WARTCECHY"))) {
            // An explicit edit transaction takes precedence over the one the source query reads
            // in.
            auto* transaction = EC_EditTransaction != nullptr ? EC_EditTransaction
                                : source != nullptr       ? qobject_cast<TvhTransaction*>(source->Transaction())
                                                          : nullptr;
            if (transaction != nullptr && transaction->DefaultDatabase() != nullptr &&
                EdytorCech::FindCechaTable(*transaction, names.Table, featureTable)) {
                // The id column is matched by its name without the first three characters:
                // "ID_ABC" stands for table ABC. With several id columns the row id is a list, and
                // the value at the same position belongs to that column; a single id is used as it
                // is.
                const QStringList ids = idColumns.split(u';');
                const QVariant rowId = idValue();
                for (int i = 0; i < ids.size(); ++i)
                    if (ids[i].trimmed().toUpper().mid(3) == featureTable) {
                        const QVariant id = rowId.typeId() == QMetaType::QVariantList ? rowId.toList().value(i) : rowId;
                        fTypCechy = EdytorCech::LoadCechaDefinition(*transaction, featureTable, ids[i].trimmed(), id.toInt());
                        break;
                    }
                if (fTypCechy.AKTYWNY && fTypCechy.CECHAWYMAGANA) {
                    // The block is set on entering the cell, whatever it holds. LeaveCell lifts it
                    // once the value passes; until then a move elsewhere is taken back.
                    fBlockRecNo = recNo;
                    fBlockIndex = cell.column();
                }
            }
        }
        ChooseEditor(field);
        fActField = field;
        fActRecNo = recNo;
        fActIndex = cell.column();
        fActID = idValue();
    }
}

// A calculated field gets no editor. A field with a list of descriptions gets a list, and other
// fields get a date or typed edit according to their definition.
void TEdytorCechProperty::ChooseEditor(TField* field)
{
    const TrodzajPola kind = GetFieldRodzajPola(field);
    if (kind == rpCalc)
        return;
    const TdefPola* def = GetFieldDefPola(field);
    if (kind == rpDataSet && def != nullptr) {
        QStringList items;
        for (const QVariant& description : def->opisy.toList())
            items << description.toString();
        ShowList(field, items, true);
        // The stored number is the position in the list: 1 selects the second description, and a
        // null selects none.
        fComboBox->setCurrentIndex(field->IsNull() ? -1 : field->AsInteger());
        return;
    }
    // A definition speaks for the field; without one every field is edited as text.
    const TFieldType fieldType = def != nullptr ? def->FieldType : field->DataType();
    QMaskEdit::TtypDanych type = fieldType == ftWideString ? QMaskEdit::TWIDESTRING : QMaskEdit::TSTRING;
    switch (def != nullptr ? def->FieldType : ftUnknown) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
        type = QMaskEdit::TINTEGER_Z_SEPARATOR;
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        type = QMaskEdit::TDOUBLE;
        break;
    case ftDate:
    case ftDateTime:
        // A feature keeps its value as text and has its own type, so it skips the date edit here
        // and is sorted out in ShowTypedEdit.
        if (!fTypCechy.AKTYWNY) {
            // Zero stands for an empty date, and EC_Value turns it back into null.
            fDateEdit->SetDate(field->IsNull() ? TDateTime(0) : field->AsDateTime());
            ShowEditor(fDateEdit);
            return;
        }
        break;
    default:
        break;
    }
    ShowTypedEdit(field, type);
}

// Yes and no fields become a list, features follow their own TYP, and the rest end in the text
// edit. Returning before an editor is shown leaves the cell without one, which happens when
// SPOSLICZ is not 1 or the TYP is not handled.
void TEdytorCechProperty::ShowTypedEdit(TField* field, int typ)
{
    const TrodzajWysw display = GetFieldRodzajWysw(field);
    if (display == rwTak || display == rwNie || display == rwTakNie) {
        QStringList items{QStringLiteral("Nie"), QStringLiteral("Tak")};
        // The unwanted answer is blanked but stays in the list, so that 0 and 1 keep their
        // positions and the index can still be stored as the value.
        if (display == rwTak)
            items[0].clear();
        if (display == rwNie)
            items[1].clear();
        ShowList(field, items, true);
        fComboBox->setCurrentIndex(field->IsNull() ? -1 : field->AsInteger());
        return;
    }
    auto type = QMaskEdit::TtypDanych(typ);
    // The edit is shared by the cells, so the mark left by a required feature must be cleared
    // before any other cell uses it.
    fQEdit->SetWymagane(false);
    if (fTypCechy.AKTYWNY) {
        if (fTypCechy.SPOSLICZ != 1)
            return;
        // A list of allowed values overrides the TYP. It is split at semicolons, and
        // WARTCECHZESPISWART decides whether text outside it may be typed.
        if (!fTypCechy.POLASPISUWART.isEmpty()) {
            ShowList(field, fTypCechy.POLASPISUWART.split(u';'), fTypCechy.WARTCECHZESPISWART);
            return;
        }
        switch (fTypCechy.TYP) {
        case 1:
            type = QMaskEdit::TSTRING;
            break;
        case 2:
            type = QMaskEdit::TDOUBLE;
            break;
        case 3:
            // The date is kept as text in ISO order and has to be parsed before the date edit can
            // show it.
            fDateEdit->SetDate(field->IsNull() ? TDateTime(0) : TDateTime::FromQDateTime(QDateTime(
                                                                    QDate::fromString(field->AsString(), Qt::ISODate),
                                                                    QTime())));
            ShowEditor(fDateEdit);
            return;
        case 4:
            ShowList(field, {QStringLiteral("Nie"), QStringLiteral("Tak")}, true);
            // The stored value is the word itself, so any text other than "Tak" or "Nie" leaves
            // nothing selected.
            fComboBox->setCurrentIndex(field->AsString() == QLatin1String("Tak") ? 1 : field->AsString() == QLatin1String("Nie") ? 0 : -1);
            return;
        case 5:
            fDateTimeEdit->SetText(field->IsNull() ? QString() : field->AsString());
            ShowEditor(fDateTimeEdit);
            return;
        default:
            return;
        }
    }
    fQEdit->Settypdanych(type);
    const TdefPola* def = GetFieldDefPola(field);
    const int size = def != nullptr ? def->size : field->Size();
    // The size limits characters for the two text types; other types pass 0.
    fQEdit->SetCharacterLimit(type == QMaskEdit::TSTRING || type == QMaskEdit::TWIDESTRING ? size : 0);
    fQEdit->SetUpperCase(def != nullptr && def->UpperCase);
    fQEdit->setReadOnly(field->ReadOnly());
    // The number of decimals is held within 0 to 4, so a field with 6 is edited with 4. The clamp
    // comes before the narrowing to one byte, which would turn a negative number into a large one.
    fQEdit->SetPrecision(uint8_t(std::clamp(GetFieldDecimals(field), 0, 4)));
    if (fTypCechy.AKTYWNY) {
        fQEdit->SetWymagane(fTypCechy.CECHAWYMAGANA);
        if (type == QMaskEdit::TDOUBLE) {
            fQEdit->SetPrecision(uint8_t(std::clamp(fTypCechy.POPRZEC < 1 ? 0 : fTypCechy.POPRZEC, 0, 4)));
            QString text = field->AsString();
            text.remove(FormatSettings().ThousandSeparator).replace(u',', u'.');
            bool ok = false;
            const double number = text.toDouble(&ok);
            fQEdit->SetValue(text.isEmpty() || !ok ? QVariant() : QVariant(number));
        } else {
            fQEdit->SetValue(field->IsNull() ? QString() : field->AsString());
        }
    } else {
        fQEdit->SetValue(field->IsNull() ? QVariant(QString()) : field->Value());
    }
    fQEdit->SetMaxHeight(FGrid->visualRect(FGrid->currentIndex()).height());
    ShowEditor(fQEdit);
}

// The combo is reused from cell to cell, so items, length, multiple selection and style are all
// set anew. Multiple selection needs an active feature that permits it and a list that takes no
// free text.
void TEdytorCechProperty::ShowList(TField* field, const QStringList& items, bool listOnly)
{
    fComboBox->clear();
    fComboBox->addItems(items);
    // Adding items to an empty combo selects the first of them, which would look like a value the
    // field does not have.
    fComboBox->setCurrentIndex(-1);
    fComboBox->SetMaxLength(field->Size());
    fComboBox->SetMultiselect(fTypCechy.AKTYWNY && listOnly && fTypCechy.WIELEWARTOSCI);
    fComboBox->SetStyle(listOnly ? TQComboBox::csOwnerDrawFixed : TQComboBox::csDropDown);
    if (fTypCechy.AKTYWNY)
        fComboBox->SetText(field->IsNull() ? QString() : field->AsString());
    ShowEditor(fComboBox);
}

void TEdytorCechProperty::ShowEditor(QWidget* editor)
{
    const QRect cell = FGrid->visualRect(FGrid->currentIndex());
    if (editor == fComboBox)
        fComboBox->SetBounds(cell.left(), cell.top(), cell.width(), cell.height());
    else
        editor->setGeometry(cell);
    if (editor == fComboBox)
        fComboBox->setVisible(true);
    else
        editor->show();
    editor->raise();
    // The value is read after the editor is shown, because EC_Value reads the visible editor and
    // without one would return the previous original. Reading it this way also gives it the form
    // in which EC_CheckEdited compares it.
    SetEC_OrgValue(EC_Value());
    FinEditMode = false;
    // The combo has two widgets that can hold the focus, so the call goes to its own SetFocus.
    if (editor == fComboBox)
        fComboBox->SetFocus();
    else
        editor->setFocus();
}

void TEdytorCechProperty::ShowSlownikEdit(TField* field)
{
    const QRect cell = FGrid->visualRect(FGrid->currentIndex());
    fQEdit->Settypdanych(QMaskEdit::TSTRING);
    fQEdit->SetValue(field->IsNull() ? QVariant(QString()) : field->Value());
    fQEdit->SetMaxHeight(cell.height());
    // The button strip takes its width from the right of the cell: a cell 120 wide and a strip of
    // 40 leave 80 for the edit. In a cell narrower than the strip the edit shrinks to 0 and never
    // goes negative.
    const int strip = fSlownikBtn->sizeHint().width();
    fQEdit->setGeometry(cell.left(), cell.top(), qMax(cell.width() - strip, 0), cell.height());
    // The right edge of a QRect is its last pixel, so an edit at 100 with width 80 ends at 179 and
    // the strip starts at 178, overlapping it by two pixels.
    fSlownikBtn->setGeometry(fQEdit->geometry().right() - 1, cell.top(), strip, cell.height());
    fQEdit->show();
    fSlownikBtn->show();
    fQEdit->raise();
    fSlownikBtn->raise();
    // As in ShowEditor, this has to follow show(), or EC_Value would not find the edit.
    SetEC_OrgValue(EC_Value());
    FinEditMode = false;
    fQEdit->setFocus();
}

// An editor whose record has vanished is hidden after the paint is over. If record 12 was edited
// and the data now ends at 10 with the cursor on 10, the editor has no row to stand on. The check
// is skipped once after a placement.
void TEdytorCechProperty::CheckAfterPaint()
{
    // Cleared first, so that a paint caused by the work below can queue the next check.
    FAfterPaintPending = false;
    TDataSet* data = FGrid->DataSet();
    // Queued after a paint: the data set may have been closed since.
    if (FEnabled && !fShowEditor && data != nullptr && data->Active() && VisibleEditor() != nullptr
        && fActRecNo > data->RecordCount() &&
        fActRecNo != data->RecNo()) {
        HideEditors();
        FGrid->setFocus();
    }
    fShowEditor = false;
}

// ---- group events

void TEdytorCechProperty::AddSlownikBtn(const QString& aColumnName, TGrupaBtnClick aBtnClick, TGrupaBtnClick aBtnClear)
{
    // A new call replaces the column list and both handlers; it does not add to them. The list
    // takes several names separated by semicolons.
    fSlownikColumns = aColumnName;
    FSlownikBtnClick = std::move(aBtnClick);
    FSlownikBtnClear = std::move(aBtnClear);
}

// These are stored as names and looked up in the current row at each click. A name left empty, or
// one the data set lacks, reads as null there.
void TEdytorCechProperty::SetFieldNamesForGrupy(const QString& AFieldNameID_RodzajGrup,
                                                const QString& AFieldNameID_GRUPKART, const QString& AFieldNameKodZlozony,
                                                const QString& AFieldNameNazwaZlozona, const QString& AFieldNameZEROWY,
                                                const QString& AFieldNameID_RodzajGrup_Alt)
{
    FFieldNameID_RodzajGrup = AFieldNameID_RodzajGrup;
    FFieldNameID_GRUPKART = AFieldNameID_GRUPKART;
    FFieldNameKodZlozony = AFieldNameKodZlozony;
    FFieldNameNazwaZlozona = AFieldNameNazwaZlozona;
    FFieldNameZEROWY = AFieldNameZEROWY;
    FFieldNameID_RodzajGrup_ALT = AFieldNameID_RodzajGrup_Alt;
}

// The current row is read through the stored names and handed to the handler for picking or for
// clearing. Without a handler or a row, nothing happens.
void TEdytorCechProperty::SlownikButonClick(bool aClear)
{
    // The handler may change this global setting; the guard puts the earlier value back on every
    // way out, including an exception.
    const TFinally refresh([was = vhQuery::RefreshOnReQuery] { vhQuery::RefreshOnReQuery = was; });
    const TGrupaBtnClick& handler = aClear ? FSlownikBtnClear : FSlownikBtnClick;
    TDataSet* data = FGrid->DataSet();
    if (!handler || data == nullptr || !data->Active() || data->IsEmpty())
        return;
    const auto valueOf = [data](const QString& name) {
        const TField* field = name.isEmpty() ? nullptr : data->FindField(name);
        return field == nullptr || field->IsNull() ? QVariant() : field->Value();
    };
    QVariant kind = valueOf(FFieldNameID_RodzajGrup);
    // The alternative column is consulted when the first gives null. If both are null the kind of
    // group is unknown and the handler is not called.
    if (kind.isNull())
        kind = valueOf(FFieldNameID_RodzajGrup_ALT);
    if (kind.isNull())
        return;
    const QVariant group = valueOf(FFieldNameID_GRUPKART);
    // A row with no group yet passes 0 as its group.
    int idGrupa = group.isNull() ? 0 : group.toInt();
    QString kod = ValueText(valueOf(FFieldNameKodZlozony));
    QString nazwa = ValueText(valueOf(FFieldNameNazwaZlozona));
    bool zerowa = valueOf(FFieldNameZEROWY).toInt() != 0;
    // What the event chose it writes itself; its answers are not used here.
    handler(FGrid, kind.toInt(), idGrupa, kod, nazwa, zerowa);
    FGrid->setFocus();
}

// ---- value

QVariant TEdytorCechProperty::EC_Value() const
{
    // With no editor shown the original value is returned, so a later comparison finds no change
    // and nothing is saved.
    QWidget* editor = VisibleEditor();
    if (editor == nullptr)
        return FOrgValue;
    if (editor == fQEdit) {
        // Setting the value to itself rewrites the text in the edit's own format, so the text read
        // next has one notation however it was typed.
        fQEdit->SetValue(fQEdit->Value());
        QString text = fQEdit->text();
        // An amount is returned as text with a dot and no thousand separators: "1 234,50" gives
        // "1234.50" where the space and the comma are the locale's separators.
        if (fQEdit->typdanych() == QMaskEdit::TDOUBLE)
            text.remove(FormatSettings().ThousandSeparator).replace(FormatSettings().DecimalSeparator, u'.');
        // An empty TSTRING edit gives an empty text, while the other types give null.
        return fQEdit->Value().isNull() && fQEdit->typdanych() != QMaskEdit::TSTRING ? QVariant() : QVariant(text);
    }
    if (editor == fDateEdit) {
        const TDateTime date = fDateEdit->Date();
        // Fewer than five characters cannot be a finished date and count as no date, like the zero
        // date.
        if (fDateEdit->text().trimmed().size() < 5 || date.Value() == 0)
            return {};
        return date.ToQDateTime().date();
    }
    if (editor == fDateTimeEdit)
        return fDateTimeEdit->Text();
    // A feature stores the text of the list, any other field the position in it; no selection
    // gives null.
    if (fTypCechy.AKTYWNY)
        return const_cast<TQComboBox*>(fComboBox)->Text();
    return fComboBox->currentIndex() >= 0 ? QVariant(fComboBox->currentIndex()) : QVariant();
}

void TEdytorCechProperty::SetEC_Value(const QVariant& value)
{
    // The counterpart of EC_Value: it accepts the forms that method returns, so FOrgValue can be
    // put back into whichever editor is shown. Without a visible editor it does nothing.
    QWidget* editor = VisibleEditor();
    // An amount as text is in the stored notation (see EC_Value): the edit reads the locale's separator.
    if (editor == fQEdit && fQEdit->typdanych() == QMaskEdit::TDOUBLE && value.typeId() == QMetaType::QString)
        fQEdit->SetValue(QString(value.toString()).replace(u'.', FormatSettings().DecimalSeparator));
    else if (editor == fQEdit)
        fQEdit->SetValue(value);
    else if (editor == fDateEdit)
        fDateEdit->SetDate(value.isNull() ? TDateTime(0) : TDateTime::FromQDateTime(value.toDateTime()));
    else if (editor == fDateTimeEdit)
        fDateTimeEdit->SetText(ValueText(value));
    else if (editor == fComboBox && fTypCechy.AKTYWNY)
        fComboBox->SetText(ValueText(value));
    else if (editor == fComboBox)
        fComboBox->setCurrentIndex(value.isNull() ? -1 : value.toInt());
}

// The editor's text is converted to the number type of the field before writing. Nulls, and fields
// that are not stored data, pass through unchanged.
QVariant TEdytorCechProperty::GetValueForField(const TField* aForField) const
{
    const QVariant value = EC_Value();
    if (aForField == nullptr || aForField->FieldKind() != fkData || value.isNull())
        return value;
    switch (aForField->DataType()) {
    case ftSmallint:
    case ftInteger:
        return Global::StrToInt0(value.toString());
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        bool ok = false;
        // Both notations are accepted, so "12,5" and "12.5" give 12.5; unreadable text gives 0.
        const double number = value.toString().replace(u',', u'.').toDouble(&ok);
        return ok ? number : 0.0;
    }
    default:
        return value;
    }
}

// Asking uses up the answer: FEditedBeforeCheck is cleared, so a second call may return false for
// the same edit. After a save fwasSave makes it false in any case.
bool TEdytorCechProperty::EC_CheckEdited()
{
    const bool edited = (EC_Value() != FOrgValue || FEditedBeforeCheck) && !fwasSave;
    FEditedBeforeCheck = false;
    return edited;
}

// ---- keys

void TEdytorCechProperty::SetEditMode(bool value)
{
    // Entering edit mode already counts as an edit, even if the text ends up equal to the
    // original.
    if (value)
        FEditedBeforeCheck = true;
    const bool changed = FinEditMode != value;
    FinEditMode = value;
    // While a value is being edited, the wheel must not carry the grid to another row.
    FGrid->DisableMouseWheel = value;
    if (!changed)
        return;
    // The data set moved away from the edited row: the grid shows the row it is on.
    TDataSet* data = FGrid->DataSet();
    if (data != nullptr && data->RecNo() != fActRecNo && FGrid->isVisible() && FGrid->isEnabled())
        FGrid->setFocus();
    ColourEditors();
}

void TEdytorCechProperty::ColourEditors()
{
    // Without the interface settings the editors keep the palette they have.
    if (!zg_InterfaceProp)
        return;
    const QColor colour =
        Global::ColorToQColor(FinEditMode ? zg_InterfaceProp->KolorEditActiv : zg_InterfaceProp->KolorEditInActiv);
    for (QWidget* editor : std::initializer_list<QWidget*>{fQEdit, fDateEdit, fComboBox, fDateTimeEdit,
                                                           fComboBox->CheckCombo()}) {
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, colour);
        editor->setPalette(palette);
    }
}

bool TEdytorCechProperty::eventFilter(QObject* watched, QEvent* event)
{
    // This comes before anything else because the checks below touch the editors, and some of
    // those may already be gone.
    if (FEditorsGoing)
        return false;
    if (event->type() == QEvent::Paint && watched == FGrid->viewport()) {
        if (FEnabled && !FAfterPaintPending) {
            // Several paints before the event loop runs again share one queued check. Queuing also
            // keeps the hiding of an editor out of the paint itself.
            FAfterPaintPending = true;
            QMetaObject::invokeMethod(this, &TEdytorCechProperty::CheckAfterPaint, Qt::QueuedConnection);
        }
        return false;
    }
    // An editor that loses the focus on its own cell (a click elsewhere, another control) ends its edit there.
    if (event->type() == QEvent::FocusOut && FEnabled && !FLeaving && IsEditor(watched) &&
        static_cast<QWidget*>(watched)->isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !IsEditor(QApplication::focusWidget())) {
        SetEditMode(false);
        // The internal key saves the value without sending a key to the grid, whose cursor is
        // already being moved by whatever took the focus.
        LeaveCell(InternalLeaveKey);
        return false;
    }
    if (event->type() == QEvent::KeyPress && FEnabled) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && (widget == fQEdit || widget == fDateEdit || widget == fComboBox ||
                                  widget == fDateTimeEdit || widget == fComboBox->CheckCombo()))
            return EditorKeyDown(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

// Returning true consumes the key, false lets the editor handle it. Outside edit mode the arrows
// walk the grid; in edit mode they move the caret until it meets the end of the text.
bool TEdytorCechProperty::EditorKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    const bool list = VisibleEditor() == fComboBox;
    // An open list handles its own keys, including Enter and the arrows.
    if (list && fComboBox->DroppedDown())
        return false;
    // Enter in a list drops it down a moment later; the check combo takes it as a space.
    if (list && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        fCBDropDownTimer->start();
        if (QApplication::focusWidget() == fComboBox->CheckCombo()) {
            SetEditMode(false);
            // The space comes back through this same method, which falls to its end and returns
            // false, so the check combo receives it.
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(fComboBox->CheckCombo(), &space);
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The first Enter starts editing; the second ends it, saves and moves one row down.
        if (!FinEditMode && !list) {
            SetEditMode(true);
            return true;
        }
        SetEditMode(false);
        return LeaveCell(Qt::Key_Down);
    }
    if (IsArrow(key)) {
        if (FinEditMode) {
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // In "abc" the Right key leaves the cell at caret 3 and Left at caret 0; in between
            // they move the caret. If the focus is not in a line edit both numbers are 0, and
            // either key leaves.
            const int caret = line != nullptr ? line->cursorPosition() : 0;
            const int length = line != nullptr ? int(line->text().size()) : 0;
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                SetEditMode(false);
                // A step up or down may scroll the grid, so the rows are to be redrawn if the next
                // cell lies at an edge.
                fNeedInvalidate = true;
            } else if ((key == Qt::Key_Left && caret == 0) || (key == Qt::Key_Right && caret >= length))
                SetEditMode(false);
            else
                return false;
        }
        return LeaveCell(key);
    }
    if (key == Qt::Key_Escape) {
        // The original goes back before the focus moves, since the focus loss runs LeaveCell,
        // which works with what the editor holds.
        SetEC_Value(FOrgValue);
        SetEditMode(false);
        FGrid->setFocus();
        return true;
    }
    if (key == Qt::Key_Period && event->modifiers() == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        // The combination is meant for the grid, so the focus goes there first and the key is sent
        // again.
        FGrid->setFocus();
        QKeyEvent again(QEvent::KeyPress, key, event->modifiers());
        QApplication::sendEvent(FGrid, &again);
        return true;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_F6)
        SlownikButonClick(key == Qt::Key_Delete);
    // Any other key starts edit mode, except in a list, where the arrows should go on walking the
    // grid.
    SetEditMode(!list);
    return false;
}

// The value is saved first, then a required feature is checked, and last the key is passed on. It
// returns true on every path, so the editor does not handle the key as well.
bool TEdytorCechProperty::LeaveCell(int key)
{
    // Moving the focus to the grid below raises a focus loss in the editor; FLeaving stops
    // eventFilter from leaving the same cell a second time.
    FLeaving = true;
    const TFinally leaving([this] { FLeaving = false; });
    if (EC_CheckEdited()) {
        // What the typed edit would refuse on leaving is never written: the cell shows what it holds again.
        if (VisibleEditor() == fQEdit && !fQEdit->CheckNumber()) {
            SetEC_Value(FOrgValue);
            return true;
        }
        SaveEditedValue();
    }
    if (fTypCechy.AKTYWNY && fTypCechy.CECHAWYMAGANA && !EC_EnableLeaveEditWymagany) {
        const QVariant value = EC_Value();
        const bool text = value.typeId() == QMetaType::QString;
        // Text in the editor is not enough: if the field itself is still empty after the save, the
        // value did not get there and counts as missing.
        const bool missing = value.isNull() || (text && (value.toString().isEmpty() ||
                                                         (fActField != nullptr && fActField->AsString().isEmpty())));
        if (missing) {
            // The block stays set here, so PlaceEditorOn also takes back a move made without a
            // key.
            EC_SetFocus();
            return true;
        }
    }
    fBlockRecNo = fBlockIndex = -1;
    if (key != InternalLeaveKey) {
        // The grid gets the focus before the key, then a press and a release, as if the key had
        // been struck there.
        FGrid->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(FGrid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(FGrid, &release);
    }
    return true;
}

// ---- writing

bool TEdytorCechProperty::CallOwner(const TFieldNames& names, bool direct)
{
    // With no handler attached the write counts as not done, and the caller carries it out.
    if (!EC_OnWriteCell)
        return false;
    bool directWrite = direct;
    TWriteCellRecord info;
    info.Table = names.Table.toUpper();
    info.Field = names.Column.toUpper();
    info.NewValue = EC_Value();
    info.OldValue = FOrgValue;
    info.IDColumns = direct ? QString() : (FGrid->Query() != nullptr ? FGrid->Query()->IdColumns() : QString());
    // The id belongs to the row on which the editor was placed, even if the data set has moved on
    // since.
    info.IDValues = fActID;
    info.directWrite = &directWrite;
    bool done = false;
    try {
        EC_OnWriteCell(FGrid, info, done);
    } catch (const std::exception&) {
        // An owner's failure counts as a write not done.
        done = false;
    }
    // After a write by the owner the editor shows what the field now holds, which need not be what
    // was typed.
    if (done)
        SetEC_Value(fActField != nullptr ? fActField->Value() : QVariant());
    else if (!direct)
        SetEC_Value(FOrgValue);
    return done;
}

// Memory data has no statement to run against the database and is written through the data set. A
// query is written by statement when the column's table and name are known and EC_UpdateDirect is
// off, otherwise directly.
void TEdytorCechProperty::SaveEditedValue()
{
    if (fActField == nullptr)
        return;
    const TFinally refresh([was = vhQuery::RefreshOnReQuery] { vhQuery::RefreshOnReQuery = was; });
    TDataSet* data = FGrid->DataSet();
    if (qobject_cast<TvhRamQuery*>(data) != nullptr) {
        // Set before writing, so that a focus change during the write does not find an unsaved
        // edit and start another.
        fwasSave = true;
        WriteDirect();
        return;
    }
    auto* query = qobject_cast<TvhQuery*>(data);
    if (query == nullptr)
        return;
    fwasSave = true;
    const TFieldNames names = FieldNamesOf(fActField);
    const bool statement = !names.FullName().isEmpty() && !names.Table.isEmpty() && !names.Column.isEmpty() &&
                           (!EC_OnlyPrimaryTable || names.Table.toUpper() == query->PrimaryTableName().toUpper());
    if (!statement || EC_UpdateDirect) {
        WriteDirect();
        return;
    }
    WriteByStatement(names);
}

// The owner's event comes first. The remaining checks must all pass before the transaction is
// touched, and the editor gets its original value back when the statement fails.
bool TEdytorCechProperty::WriteByStatement(const TFieldNames& names)
{
    TvhQuery* query = FGrid->Query();
    if (CallOwner(names, false))
        return true;
    // In group mode and for features with SPOSLICZ 2 or 3, writing is left to the owner's event;
    // no statement is built.
    if (FGroupMode || (fTypCechy.AKTYWNY && (fTypCechy.SPOSLICZ == 2 || fTypCechy.SPOSLICZ == 3)))
        return false;
    auto* transaction =
        EC_EditTransaction != nullptr ? EC_EditTransaction : qobject_cast<TvhTransaction*>(query->Transaction());
    auto* database = transaction != nullptr ? qobject_cast<TvhDatabase*>(transaction->DefaultDatabase()) : nullptr;
    if (transaction == nullptr || database == nullptr)
        return false;
    if (EdytorCech::IsReadOnly(*transaction)) {
        Inf(QStringLiteral("Nie można zapisać wartości - transakcja jest tylko do odczytu!"), 100);
        SetEC_Value(FOrgValue);
        return false;
    }
    const QVariant value = EC_Value();
    // A required feature may not be emptied, so the null is refused before any SQL is built.
    if (value.isNull() && fTypCechy.AKTYWNY && fTypCechy.CECHAWYMAGANA) {
        SetEC_Value(FOrgValue);
        return false;
    }
    const TCellUpdate update =
        EdytorCech::BuildCellUpdate(*database, names.Table, names.Column, query->IdColumns(), fActID);
    if (update.Sql.isEmpty()) {
        // Without a condition on the row's id the statement would change every row of the table.
        Inf(QStringLiteral("Nie można zapisać wartości - tabela ") + names.Table +
                QStringLiteral(" nie ma kolumny identyfikatora wiersza."),
            100);
        SetEC_Value(FOrgValue);
        return false;
    }
    // A transaction that is already running is joined. Nothing is committed here, so ending it is
    // left to its owner.
    if (!transaction->Active())
        transaction->StartTransaction();
    TvhSQL sql;
    sql.SetDatabase(database);
    sql.SetTransaction(transaction);
    sql.SetSQL(update.Sql);
    // A null is written as an empty text, a feature as text whatever its type, and any other value
    // in the number type of its field.
    const QVariant written = value.isNull() ? QVariant(QString())
                             : fTypCechy.AKTYWNY ? QVariant(value.toString())
                                                 : GetValueForField(fActField);
    bool ok = sql.vhPrepare(QString());
    if (ok) {
        sql.ParamByName(names.Column).SetValue(written);
        // Key parameters are numbered from 1, so a table with two id columns uses K1 and K2, in
        // the order of KeyColumns.
        for (int i = 0; i < update.KeyColumns.size(); ++i) {
            TFbSQLVar& param = sql.ParamByName(QStringLiteral("K") + QString::number(i + 1));
            if (update.KeyValues[i].isNull())
                param.SetNull();
            else
                param.SetValue(update.KeyValues[i]);
        }
        ok = sql.vhExecSQL(QString());
    }
    if (!ok) {
        SetEC_Value(FOrgValue);
        return false;
    }
    // The saved value becomes the original, so Escape pressed later returns to it and not to the
    // value before the save.
    SetEC_OrgValue(value);
    fwasSave = true;
    // The position is taken before the refresh and restored if the data still reach that far:
    // record 7 is found again among 7 records, but not among 6.
    const int recNo = query->RecNo();
    query->vhRefresh(QString());
    if (query->Active() && recNo <= query->RecordCount())
        query->SetRecNo(recNo);
    return true;
}

// The owner's event is tried first here too. Otherwise the change goes through the data set's own
// edit and post, so it needs no table name or row id.
void TEdytorCechProperty::WriteDirect()
{
    if (CallOwner(FieldNamesOf(fActField), true))
        return;
    TDataSet* data = FGrid->DataSet();
    try {
        data->Edit();
        fActField->SetAsVariant(GetValueForField(fActField));
        data->Post();
        SetEC_OrgValue(EC_Value());
        fwasSave = true;
    } catch (const std::exception&) {
        // A failed direct write puts the value from before the edit back.
        if (data->State() == dsEdit)
            data->Cancel();
        SetEC_Value(FOrgValue);
    }
}

// ---- the grid's properties

namespace KrDBGrid_EdytorCech {

// These functions let callers treat the editor as a property of the grid; each goes through Of,
// which attaches the object when the grid has none.
bool EdytorCech(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_Enabled(); }

void SetEdytorCech(TKrDBGrid& AGrid, bool value) { TEdytorCechProperty::Of(AGrid).SetEC_Enabled(value); }

bool EdytorGrup(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EG_Enabled(); }

// Switching the group editor off switches the whole editor off, as both modes share one object and
// one state.
void SetEdytorGrup(TKrDBGrid& AGrid, bool value) { TEdytorCechProperty::Of(AGrid).SetEG_Enabled(value); }

void Edytor_AddSlownikBtn(TKrDBGrid& AGrid, const QString& aColumnName, TEdytorCechProperty::TGrupaBtnClick aBtnClick,
                          TEdytorCechProperty::TGrupaBtnClick aBtnClear)
{
    TEdytorCechProperty::Of(AGrid).AddSlownikBtn(aColumnName, std::move(aBtnClick), std::move(aBtnClear));
}

void Edytor_SetFieldNamesForGrupy(TKrDBGrid& AGrid, const QString& AFieldNameID_RodzajGrup,
                                  const QString& AFieldNameID_GRUPKART, const QString& AFieldNameKodZlozony,
                                  const QString& AFieldNameNazwaZlozona, const QString& AFieldNameZEROWY,
                                  const QString& AFieldNameID_RodzajGrup_Alt)
{
    TEdytorCechProperty::Of(AGrid).SetFieldNamesForGrupy(AFieldNameID_RodzajGrup, AFieldNameID_GRUPKART,
                                                         AFieldNameKodZlozony, AFieldNameNazwaZlozona,
                                                         AFieldNameZEROWY, AFieldNameID_RodzajGrup_Alt);
}

void Edytor_SlownikButonClick(TKrDBGrid& AGrid, bool aClear) { TEdytorCechProperty::Of(AGrid).SlownikButonClick(aClear); }

// The first field added narrows the editor: with an empty list every column passes this rule,
// afterwards only the listed ones do. A name already there, in whatever case, is not added twice.
// The cell being edited is not judged again until the next placement.
void Edytor_AddFieldToEdit(TKrDBGrid& AGrid, const TField* aField)
{
    TEdytorCechProperty& editor = TEdytorCechProperty::Of(AGrid);
    const QString name = FieldNamesOf(aField).FullName();
    if (!Global::JestPoleNaLiscie(name.toUpper(), editor.EC_FieldsToEdit.toUpper()))
        Global::DodajPole(name, editor.EC_FieldsToEdit);
}

// Moves the current cell to the first column named WARTOSC or WARTCECHY, in any case, or to column
// 0 if there is none. The row is kept; with no current cell the row would be -1 and the first row
// is taken. With the editor on, a change of cell places it there.
void SetFocusOnColumnWartosc(TKrDBGrid& AGrid)
{
    int column = 0;
    for (int i = 0; i < AGrid.ColumnCount(); ++i) {
        const QString name = AGrid.Columns(i).FieldName.toUpper();
        if (name == QLatin1String("WARTOSC") || name == QLatin1String("WARTCECHY")) {
            column = i;
            break;
        }
    }
    const int row = qMax(AGrid.currentIndex().row(), 0);
    AGrid.setCurrentIndex(AGrid.model()->index(row, column));
}

} // namespace KrDBGrid_EdytorCech
