/*
 * Lets the user choose the columns and direction a query is sorted by, then applies the choice to
 * the query and its grid. LoadFields builds one check box per sortable field and must run before
 * RunSortWnd, which ticks the boxes of the current order, shows the dialog and calls ApplyChoice
 * on OK. FListMarked holds the ticked boxes in sort order, and the number in each caption is its
 * place there. Mark and UnMark keep ticks, list and numbers in step, so other code should change a
 * box through them.
 */
#include "windows/dialogs/fRE_sort.h"

#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Enter on a column box: with one column the box is taken alone, and the dialog closes with OK.
class TEnterOnBox : public QObject {
public:
    // The box is the parent, so the filter is deleted together with it when LoadFields rebuilds
    // the list.
    TEnterOnBox(TfRE_sort* dialog, TmyCheckBox* box) : QObject(box), FDialog(dialog), FBox(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The simulated click goes through BoxClicked and Mark, which unticks the previous
                // column. With several columns allowed, Enter accepts the ticks as they are.
                if (FDialog->CB_Jedna->isChecked() && !FBox->isChecked())
                    FBox->click();
                FDialog->done(mrOk);
                return true;
            }
        }
        // The first click of the pair has already reached the box as an ordinary click, so this
        // only closes the dialog.
        if (event->type() == QEvent::MouseButtonDblClick) {
            FDialog->done(mrOk);
            return true;
        }
        return false;
    }

private:
    TfRE_sort* FDialog;
    TmyCheckBox* FBox;
};

} // namespace

void TmyCheckBox::SetDisplayLabel(const QString& value)
{
    FDisplayLabel = value;
    SetCaption();
}

void TmyCheckBox::SetSelectionNo(int value)
{
    FSelectionNo = value;
    SetCaption();
}

void TmyCheckBox::SetCaption()
{
    // The caption depends on the tick as well as the number, so the tick has to be set before
    // SetSelectionNo is called. A box "Nazwa" that is second in the order shows "Nazwa (2)".
    setText(FSelectionNo > 0 && isChecked() ? FDisplayLabel + QStringLiteral(" (") + QString::number(FSelectionNo) + u')'
                                            : FDisplayLabel);
}

TfRE_sort::TfRE_sort(QWidget* AOwner, TKrDBGrid* AGrid, TvhQuery* AQuery)
    : TfRE_formaPODSTAWA(AOwner), fvhQuery(AQuery), FDBGrid(AGrid)
{
    setWindowTitle(QStringLiteral("Sortuj według kolumn(y)"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setMinimumHeight(190);
    FList = new QWidget;
    FListLayout = new QVBoxLayout(FList);
    FListLayout->setContentsMargins(36, 8, 8, 8);
    FListLayout->setSpacing(2);
    // This stretch stays last and pushes the boxes to the top; LoadFields inserts each box before
    // it.
    FListLayout->addStretch();
    // The scroll area takes ownership of FList, which was created without a parent.
    ScrollBox1->setWidget(FList);
    RB_ASC = new QRadioButton(QStringLiteral("&Rosnąco"), this);
    RB_DESC = new QRadioButton(QStringLiteral("&Malejąco"), this);
    CB_Jedna = new QCheckBox(QStringLiteral("&Jedna kolumna"), this);
    CB_MoveToFirst = new QCheckBox(QStringLiteral("&Przesuń sortowaną kolumnę na początek"), this);
    RGFindColumn = new QGroupBox(QStringLiteral(" Szukanie po kolumnie "), this);
    auto* group = new QHBoxLayout(RGFindColumn);
    RGFindColumnFirst = new QRadioButton(QStringLiteral("Pierwszej"), RGFindColumn);
    RGFindColumnLast = new QRadioButton(QStringLiteral("Ostatniej"), RGFindColumn);
    group->addWidget(RGFindColumnFirst);
    group->addWidget(RGFindColumnLast);
    group->addStretch();
    RGFindColumnLast->setChecked(true);
    BBzapisz = new QPushButton(QStringLiteral("&Ok"), this);
    BBanuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    // Without this, Enter could press this button as the dialog's automatic default instead of Ok.
    BBanuluj->setAutoDefault(false);
    BBpomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    BBpomoc->setAutoDefault(false);

    auto* order = new QHBoxLayout;
    order->addWidget(RB_ASC);
    order->addWidget(RB_DESC);
    order->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BBzapisz);
    buttons->addWidget(BBanuluj);
    buttons->addWidget(BBpomoc);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(ScrollBox1, 1);
    main->addLayout(order);
    main->addWidget(CB_Jedna);
    main->addWidget(CB_MoveToFirst);
    main->addWidget(RGFindColumn);
    main->addLayout(buttons);
    // The window is never narrower than its texts.
    main->setSizeConstraint(QLayout::SetMinimumSize);
    resize(sizeHint());
    connect(BBzapisz, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(CB_Jedna, &QCheckBox::clicked, this, [this] { CB_JednaClick(); });
}

TfRE_sort::~TfRE_sort() = default;

int TfRE_sort::FindColumnIndex() const { return RGFindColumnFirst->isChecked() ? 0 : 1; }

void TfRE_sort::SetFindColumnIndex(int value)
{
    if (value == 0)
        RGFindColumnFirst->setChecked(true);
    else
        RGFindColumnLast->setChecked(true);
}

void TfRE_sort::LoadFields()
{
    // The list holds pointers to the same boxes, so it is emptied before they are deleted.
    FListMarked.clear();
    qDeleteAll(FBoxes);
    FBoxes.clear();
    for (int i = 0; i < fvhQuery->FieldCount(); ++i) {
        TField* field = fvhQuery->Fields()[i];
        const TFieldType type = field->DataType();
        const bool sortable = type == ftString || type == ftWideString || type == ftSmallint || type == ftInteger ||
                              type == ftCurrency || type == ftBCD || type == ftDateTime || type == ftDate;
        // Hidden and calculated fields are left out, as are types outside the list above.
        if (!field->Visible() || field->FieldKind() == fkCalculated || !sortable)
            continue;
        auto* box = new TmyCheckBox(FList);
        box->SetDisplayLabel(field->DisplayLabel());
        // Two names are kept: FieldName goes into the SQL order and is matched against it, while
        // AsName finds the grid column.
        box->FieldName = GetFieldSqlName(field);
        box->AsName = field->FieldName();
        const QString hint = GetFieldOpisPola(field);
        if (!hint.isEmpty())
            box->setToolTip(hint);
        box->installEventFilter(new TEnterOnBox(this, box));
        connect(box, &QCheckBox::clicked, this, [this, box] { BoxClicked(box); });
        // The count of boxes so far is the index just before the closing stretch, which keeps the
        // boxes in field order.
        FListLayout->insertWidget(int(FBoxes.size()), box, 0, Qt::AlignLeft);
        FBoxes << box;
    }
    // The list shows every column's whole caption beside a room for its number, without a scroll bar across.
    int widest = 0;
    for (TmyCheckBox* box : std::as_const(FBoxes))
        widest = std::max(widest, box->sizeHint().width() + box->fontMetrics().horizontalAdvance(QStringLiteral(" (99)")));
    const QMargins margins = FListLayout->contentsMargins();
    ScrollBox1->setMinimumWidth(widest + margins.left() + margins.right() + 2 * ScrollBox1->frameWidth()
                                + ScrollBox1->verticalScrollBar()->sizeHint().width());
    // The window only grows here; a size that is already larger is kept.
    resize(size().expandedTo(sizeHint()));
}

void TfRE_sort::Renumber()
{
    for (int i = 0; i < FListMarked.size(); ++i)
        FListMarked[i]->SetSelectionNo(i + 1);
}

// Puts the box at the end of the sort order, or leaves its place alone if it is already listed. In
// one-column mode the other ticked boxes are released first.
void TfRE_sort::Mark(TmyCheckBox* box)
{
    // While the flag is set BoxClicked does nothing. Restoring the saved value instead of false
    // keeps the guard up when UnMark is called from inside Mark.
    const bool saved = FExitOnClick;
    FExitOnClick = true;
    if (CB_Jedna->isChecked())
        for (TmyCheckBox* other : FBoxes)
            if (other != box && other->isChecked())
                UnMark(other);
    box->setChecked(true);
    if (!FListMarked.contains(box))
        FListMarked << box;
    Renumber();
    FExitOnClick = saved;
}

void TfRE_sort::UnMark(TmyCheckBox* box)
{
    const bool saved = FExitOnClick;
    FExitOnClick = true;
    box->setChecked(false);
    FListMarked.removeAll(box);
    // Zero removes the number from this caption, and Renumber then closes the gap: after dropping
    // the second of three, the third becomes 2.
    box->SetSelectionNo(0);
    Renumber();
    FExitOnClick = saved;
}

void TfRE_sort::BoxClicked(TmyCheckBox* box)
{
    if (FExitOnClick)
        return;
    if (box->isChecked())
        Mark(box);
    else
        UnMark(box);
}

void TfRE_sort::CB_JednaClick()
{
    // Boxes are dropped from the end, so the leading sort column survives. UnMark shortens the
    // list each time, which ends the loop.
    if (CB_Jedna->isChecked())
        while (FListMarked.size() > 1)
            UnMark(FListMarked.last());
    RGFindColumn->setEnabled(!CB_Jedna->isChecked());
}

bool TfRE_sort::RunSortWnd()
{
    // Clears the ticks of an earlier run, so a reused dialog starts from the query's present
    // order.
    for (TmyCheckBox* box : FBoxes)
        UnMark(box);
    if (fvhQuery->SqlOrderType() == QLatin1String("DESC"))
        RB_DESC->setChecked(true);
    else
        RB_ASC->setChecked(true);
    {
        const bool saved = FExitOnClick;
        FExitOnClick = true;
        QString orderBy = fvhQuery->SqlOrderBy();
        orderBy.remove(u' ');
        for (const QString& item : orderBy.split(u',', Qt::SkipEmptyParts)) {
            for (TmyCheckBox* box : FBoxes) {
                // When the dot stands at the same place in both names, or is missing in both, they
                // must be equal. Otherwise the item is looked for after a dot, so "NAZWA" finds
                // the box "K.NAZWA".
                const bool matches = item.indexOf(u'.') == box->FieldName.indexOf(u'.')
                                         ? item == box->FieldName
                                         : box->FieldName.contains(u'.' + item);
                if (matches && !box->isChecked()) {
                    Mark(box);
                    break;
                }
            }
        }
        FExitOnClick = saved;
    }
    // None or one column starts in one-column mode. Setting the box from code does not emit
    // clicked, so CB_JednaClick does not run and the group below is enabled or disabled by hand.
    CB_Jedna->setChecked(FListMarked.size() < 2);
    RGFindColumn->setEnabled(!CB_Jedna->isChecked());
    // Without a grid the choice falls back to 1, the last column.
    SetFindColumnIndex(FDBGrid != nullptr ? FDBGrid->FingerSearchColNo : 1);
    CB_MoveToFirst->setEnabled(!UstawEnabledMoveToFirst);
    // Any result other than mrOk leaves the query and grid untouched.
    if (ShowModal() != mrOk)
        return false;
    ApplyChoice();
    return true;
}

void TfRE_sort::ApplyChoice()
{
    QStringList sortColumns;
    QStringList gridNames;
    for (TmyCheckBox* box : FListMarked) {
        sortColumns << box->FieldName;
        gridNames << box->AsName;
    }
    {
        // The inner block ends the wait scope as soon as sorting is done, before any grid columns
        // move.
        Global::TKlepsydraScope wait;
        SortKeepingRow(*fvhQuery, sortColumns.join(u','),
                       RB_ASC->isChecked() ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    }
    if (FDBGrid != nullptr) {
        // Sort column i goes to grid position i. With grid A, B, C, D sorted by C then A, C moves
        // from 2 to 0, giving C, A, B, D; A is then already at 1 and is skipped. The index is
        // searched anew for each name because earlier moves shift the columns.
        if (CB_MoveToFirst->isChecked())
            for (int i = 0; i < gridNames.size(); ++i) {
                int index = -1;
                for (int c = 0; c < FDBGrid->ColumnCount() && index < 0; ++c)
                    if (FDBGrid->Columns(c).FieldName == gridNames[i])
                        index = c;
                if (index < 0 || index == i)
                    continue;
                FDBGrid->MoveColumn(index, i);
                // Whatever follows the grid's columns (the sum row) follows this move too.
                if (FDBGrid->OnColumnMoved)
                    FDBGrid->OnColumnMoved(index, i);
            }
        // Stored even when no columns are moved: 0 means the first column and 1 the last, and
        // RunSortWnd reads it back next time.
        FDBGrid->FingerSearchColNo = FindColumnIndex();
    }
}

void TfRE_sort::FormActivate()
{
    TfRE_formaPODSTAWA::FormActivate();
    TmyCheckBox* first = nullptr;
    // Boxes are scanned in list order, so the topmost ticked one gets the focus, not necessarily
    // the first in the sort order. With no ticks the first box takes it, and an empty list leaves
    // the focus alone.
    for (TmyCheckBox* box : FBoxes)
        if (box->isChecked()) {
            first = box;
            break;
        }
    if (first == nullptr && !FBoxes.isEmpty())
        first = FBoxes.first();
    if (first != nullptr)
        first->setFocus(Qt::OtherFocusReason);
}
