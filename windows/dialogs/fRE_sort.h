#pragma once

#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QCheckBox>
#include <QList>

class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class QScrollArea;
class QVBoxLayout;
class TKrDBGrid;
class TvhQuery;

// One sortable column of the sort dialog; its caption carries its place in the marking order.
class TmyCheckBox : public QCheckBox {
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

    const QString& DisplayLabel() const { return FDisplayLabel; }
    void SetDisplayLabel(const QString& value);
    int SelectionNo() const { return FSelectionNo; }
    void SetSelectionNo(int value);
    void SetCaption();

    // The column's SQL name ("alias.COLUMN") and its field name in the data set.
    QString FieldName;
    QString AsName;

private:
    int FSelectionNo = 0;
    QString FDisplayLabel;
};

// "Sortuj według kolumn(y)": the user marks the columns of a list's query in order and the order type;
// the query is sorted again, the sorted columns may move to the front of the grid and the grid's search
// column is chosen.
class TfRE_sort : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    TfRE_sort(QWidget* AOwner, TKrDBGrid* AGrid, TvhQuery* AQuery);
    ~TfRE_sort() override;

    QScrollArea* ScrollBox1 = nullptr;
    QRadioButton* RB_ASC = nullptr;
    QRadioButton* RB_DESC = nullptr;
    QCheckBox* CB_Jedna = nullptr;
    QCheckBox* CB_MoveToFirst = nullptr;
    QGroupBox* RGFindColumn = nullptr;
    QRadioButton* RGFindColumnFirst = nullptr;
    QRadioButton* RGFindColumnLast = nullptr;
    QPushButton* BBzapisz = nullptr;
    QPushButton* BBanuluj = nullptr;
    QPushButton* BBpomoc = nullptr;

    // Rebuilds the column list from the query's fields.
    void LoadFields();
    // Shows the dialog set from the query's current order and applies the choice; true on OK.
    bool RunSortWnd();
    void FormActivate() override;
    void CB_JednaClick();
    bool UstawEnabledMoveToFirst = false;

    const QList<TmyCheckBox*>& Boxes() const { return FBoxes; }
    const QList<TmyCheckBox*>& Marked() const { return FListMarked; }
    int FindColumnIndex() const;
    void SetFindColumnIndex(int value);

private:
    void Mark(TmyCheckBox* box);
    void UnMark(TmyCheckBox* box);
    void Renumber();
    void BoxClicked(TmyCheckBox* box);
    void ApplyChoice();

    TvhQuery* fvhQuery;
    TKrDBGrid* FDBGrid;
    QWidget* FList = nullptr;
    QVBoxLayout* FListLayout = nullptr;
    QList<TmyCheckBox*> FBoxes;
    QList<TmyCheckBox*> FListMarked;
    bool FExitOnClick = false;
};
