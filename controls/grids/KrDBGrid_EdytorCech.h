#pragma once

#include "controls/grids/EdytorCechDefinition.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QTimer;
class QWidget;
class TDateEdit;
class TDataSet;
class TField;
class TKrDBGrid;
class TSlownikBtn;
class TQComboBox;
class TQMaskEdit;
class TvhTransaction;

// The attribute editor of a data grid: typing straight into a cell shows an editor fitting the cell's
// field (or the user-defined feature the cell holds) over it and writes the value back when the cell is
// left. It lives as a child of the grid named "EDYTOCECHPROPERTY" and is made on first use.
class TEdytorCechProperty : public QObject {
    Q_OBJECT

public:
    using TCanShowEdit = std::function<void(QObject* Sender, bool& aCanShow)>;
    using TWriteCellEvent = std::function<void(QObject* Sender, const TWriteCellRecord& aWriteInfo, bool& aDone)>;
    // The group editor's dictionary and clear events: the kind of the row's group and its current group.
    using TGrupaBtnClick = std::function<void(QObject* Sender, int id_rodzaj, int& id_Grupa, QString& kodGrupy,
                                              QString& nazwaGrupy, bool& Zerowa)>;

    // The grid's editor, made when first asked for.
    static TEdytorCechProperty& Of(TKrDBGrid& AGrid);

    explicit TEdytorCechProperty(TKrDBGrid* AGrid);
    ~TEdytorCechProperty() override;

    bool EC_Enabled() const { return FEnabled; }
    // Switching on keeps the grid's own settings and shows the editor on the current cell; a read-only
    // edit transaction keeps it off.
    void SetEC_Enabled(bool value);
    // Group mode: a dictionary edit on the chosen columns only; switching it also switches the editor.
    bool EG_Enabled() const { return FGroupMode; }
    void SetEG_Enabled(bool value);
    bool EC_AutoEnable = true;
    QVariant EC_Value() const;
    void SetEC_Value(const QVariant& value);
    QVariant EC_OrgValue() const { return FOrgValue; }
    void SetEC_OrgValue(const QVariant& value)
    {
        FOrgValue = value;
        fwasSave = false;
    }
    bool EC_OnlyPrimaryTable = false;
    TvhTransaction* EC_EditTransaction = nullptr;
    TWriteCellEvent EC_OnWriteCell;
    TCanShowEdit EC_OnCanShowEdit;
    QString EC_FieldsToEdit;
    bool EC_UpdateDirect = false;
    QString EC_NewIdColumns;
    QString EC_OldIdColumns;
    bool EC_EnableLeaveEditWymagany = false;
    std::function<void(QObject* Sender)> EC_OnDblClick;

    bool EC_CheckEdited();
    bool EC_EditFocused() const;
    void EC_SetFocus();
    void CheckAutoExit();
    QVariant GetValueForField(const TField* aForField) const;
    // The group editor's columns (field names joined by ";") and its two events.
    void AddSlownikBtn(const QString& aColumnName, TGrupaBtnClick aBtnClick, TGrupaBtnClick aBtnClear);
    void SetFieldNamesForGrupy(const QString& AFieldNameID_RodzajGrup, const QString& AFieldNameID_GRUPKART,
                               const QString& AFieldNameKodZlozony, const QString& AFieldNameNazwaZlozona,
                               const QString& AFieldNameZEROWY, const QString& AFieldNameID_RodzajGrup_Alt);
    // Runs the clear (aClear) or the dictionary event for the current row, as the strip's buttons do.
    void SlownikButonClick(bool aClear);

    // State for the owner and for tests.
    const TCechyType& TypCechy() const { return fTypCechy; }
    QWidget* VisibleEditor() const;
    TQMaskEdit* QEdit() const { return fQEdit; }
    TQComboBox* ComboBox() const { return fComboBox; }
    TDateEdit* DateEdit() const { return fDateEdit; }
    TQMaskEdit* DateTimeEdit() const { return fDateTimeEdit; }
    bool InEditMode() const { return FinEditMode; }
    int BlockedRecNo() const { return fBlockRecNo; }
    TSlownikBtn* SlownikBtn() const { return fSlownikBtn; }
    bool NeedInvalidate() const { return fNeedInvalidate; }
    // Writes the edited cell; called when a cell is left with a changed value.
    void SaveEditedValue();
    // Places the editor over the grid's current cell.
    void PlaceEditor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideEditors();
    void PlaceEditorOn(class TDataSet& dataSet, const class QModelIndex& cell);
    void ShowEditor(QWidget* editor);
    void SetEditMode(bool value);
    void RestoreAfterOpen();
    // The editors' colour: active in edit mode, inactive otherwise.
    void ColourEditors();
    // Handles a key of an editor; true when it was used up.
    bool EditorKeyDown(QKeyEvent* event);
    bool LeaveCell(int key);
    void ChooseEditor(TField* field);
    void ShowTypedEdit(TField* field, int typ);
    void ShowList(TField* field, const QStringList& items, bool listOnly);
    bool WriteByStatement(const TFieldNames& names);
    void WriteDirect();
    bool CallOwner(const TFieldNames& names, bool direct);
    void FocusChanged(QWidget* old, QWidget* now);
    void ShowSlownikEdit(TField* field);
    bool IsEditor(const QObject* object) const;
    // After the grid painted: an editor left on a row that no longer exists goes away.
    void CheckAfterPaint();

    TKrDBGrid* FGrid;
    bool FEnabled = false;
    // Set once the grid starts taking its editors down: the rest of them must not be looked at.
    bool FEditorsGoing = false;
    QVariant FOrgValue;
    bool FinEditMode = false;
    bool FEditedBeforeCheck = false;
    TField* fActField = nullptr;
    int fActRecNo = -1;
    int fActIndex = -1;
    QVariant fActID;
    int fBlockRecNo = -1;
    int fBlockIndex = -1;
    TCechyType fTypCechy;
    bool fwasSave = false;
    bool fShowEditor = false;
    bool fNeedInvalidate = false;
    bool FAfterPaintPending = false;
    bool FLeaving = false;
    bool FGroupMode = false;
    QString fSlownikColumns;
    TGrupaBtnClick FSlownikBtnClick;
    TGrupaBtnClick FSlownikBtnClear;
    QString FFieldNameID_RodzajGrup, FFieldNameID_GRUPKART, FFieldNameKodZlozony, FFieldNameNazwaZlozona,
        FFieldNameZEROWY, FFieldNameID_RodzajGrup_ALT;
    bool FInternalAutoEnable = false;
    bool FPlacing = false;
    uint32_t FOrgOptions = 0;
    // The grid's wheel events and the data set's after-open event, kept while the editor is on.
    std::function<void(QObject*)> FOrgOnMouseWheelUp;
    std::function<void(QObject*)> FOrgOnMouseWheelDown;
    std::function<void(TDataSet*)> FOrgAfterOpen;
    QPointer<QObject> FDataSet;
    TQMaskEdit* fQEdit;
    TDateEdit* fDateEdit;
    TQComboBox* fComboBox;
    TQMaskEdit* fDateTimeEdit;
    TSlownikBtn* fSlownikBtn;
    QObject* FShortcutGuard;
    // The forms' keyboard navigation from before the editor came on, when the forms keep one.
    std::optional<bool> FOrgFormNavigation;
    QPointer<QWidget> FDefaultButton;
    bool FDefaultButtonAuto = false;
    // Drops the list down a moment after Enter.
    QTimer* fCBDropDownTimer = nullptr;
    QMetaObject::Connection FCurrentChanged;
    QMetaObject::Connection FFocusChanged;
    QMetaObject::Connection FScrolled;
};

// The editor switch and settings as the grid's own properties.
namespace KrDBGrid_EdytorCech {
bool EdytorCech(TKrDBGrid& AGrid);
void SetEdytorCech(TKrDBGrid& AGrid, bool value);
bool EdytorGrup(TKrDBGrid& AGrid);
void SetEdytorGrup(TKrDBGrid& AGrid, bool value);
void Edytor_AddSlownikBtn(TKrDBGrid& AGrid, const QString& aColumnName, TEdytorCechProperty::TGrupaBtnClick aBtnClick,
                          TEdytorCechProperty::TGrupaBtnClick aBtnClear);
void Edytor_SetFieldNamesForGrupy(TKrDBGrid& AGrid, const QString& AFieldNameID_RodzajGrup,
                                  const QString& AFieldNameID_GRUPKART, const QString& AFieldNameKodZlozony,
                                  const QString& AFieldNameNazwaZlozona, const QString& AFieldNameZEROWY,
                                  const QString& AFieldNameID_RodzajGrup_Alt);
void Edytor_SlownikButonClick(TKrDBGrid& AGrid, bool aClear);
void Edytor_AddFieldToEdit(TKrDBGrid& AGrid, const TField* aField);
void SetFocusOnColumnWartosc(TKrDBGrid& AGrid);

// The editor's settings read and written through the grid.
inline QVariant EdytorWartosc(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_Value(); }
inline void SetEdytorWartosc(TKrDBGrid& AGrid, const QVariant& value)
{
    TEdytorCechProperty::Of(AGrid).SetEC_Value(value);
}
inline bool EdytorCech_AutoEnable(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_AutoEnable; }
inline void SetEdytorCech_AutoEnable(TKrDBGrid& AGrid, bool value)
{
    TEdytorCechProperty::Of(AGrid).EC_AutoEnable = value;
}
inline bool Edytor_OnlyPrimaryTable(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_OnlyPrimaryTable; }
inline void SetEdytor_OnlyPrimaryTable(TKrDBGrid& AGrid, bool value)
{
    TEdytorCechProperty::Of(AGrid).EC_OnlyPrimaryTable = value;
}
inline TvhTransaction* Edytor_Transaction(TKrDBGrid& AGrid)
{
    return TEdytorCechProperty::Of(AGrid).EC_EditTransaction;
}
inline void SetEdytor_Transaction(TKrDBGrid& AGrid, TvhTransaction* value)
{
    TEdytorCechProperty::Of(AGrid).EC_EditTransaction = value;
}
inline TEdytorCechProperty::TCanShowEdit Edytor_OnCanShowEdit(TKrDBGrid& AGrid)
{
    return TEdytorCechProperty::Of(AGrid).EC_OnCanShowEdit;
}
inline void SetEdytor_OnCanShowEdit(TKrDBGrid& AGrid, const TEdytorCechProperty::TCanShowEdit& value)
{
    TEdytorCechProperty::Of(AGrid).EC_OnCanShowEdit = value;
}
inline TEdytorCechProperty::TWriteCellEvent Edytor_OnWriteCell(TKrDBGrid& AGrid)
{
    return TEdytorCechProperty::Of(AGrid).EC_OnWriteCell;
}
inline void SetEdytor_OnWriteCell(TKrDBGrid& AGrid, const TEdytorCechProperty::TWriteCellEvent& value)
{
    TEdytorCechProperty::Of(AGrid).EC_OnWriteCell = value;
}
inline QString Edytor_FieldsToEdit(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_FieldsToEdit; }
inline void SetEdytor_FieldsToEdit(TKrDBGrid& AGrid, const QString& value)
{
    TEdytorCechProperty::Of(AGrid).EC_FieldsToEdit = value;
}
inline bool Edytor_EnableLeaveEditWymagany(TKrDBGrid& AGrid)
{
    return TEdytorCechProperty::Of(AGrid).EC_EnableLeaveEditWymagany;
}
inline void SetEdytor_EnableLeaveEditWymagany(TKrDBGrid& AGrid, bool value)
{
    TEdytorCechProperty::Of(AGrid).EC_EnableLeaveEditWymagany = value;
}
inline bool UpdateDirect(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_UpdateDirect; }
inline void SetUpdateDirect(TKrDBGrid& AGrid, bool value) { TEdytorCechProperty::Of(AGrid).EC_UpdateDirect = value; }
inline QString NewIdColumns(TKrDBGrid& AGrid) { return TEdytorCechProperty::Of(AGrid).EC_NewIdColumns; }
inline void SetNewIdColumns(TKrDBGrid& AGrid, const QString& value)
{
    TEdytorCechProperty::Of(AGrid).EC_NewIdColumns = value;
}
inline std::function<void(QObject* Sender)> OnMyDblClick(TKrDBGrid& AGrid)
{
    return TEdytorCechProperty::Of(AGrid).EC_OnDblClick;
}
inline void SetOnMyDblClick(TKrDBGrid& AGrid, const std::function<void(QObject* Sender)>& value)
{
    TEdytorCechProperty::Of(AGrid).EC_OnDblClick = value;
}
} // namespace KrDBGrid_EdytorCech
