/*
 * Fills three views from one set of TJcolumn records: a list of chosen columns, and a tree and a
 * flat list of the available ones. FColumns owns the records and the view entries carry raw
 * pointers to them, so refilling clears the views before the records. Wypelnij loads join columns
 * and WypelnijPola loads data set fields. Buttons, menus, double clicks and drags then lead to the
 * same few move methods. On OK, WybraneKolumny reads the chosen list from top to bottom and joins
 * the names into the result text.
 */
#include "windows/info/QueryFieldsWnd.h"

#include "controls/buttons/vhTreeView.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridColumn.h"
#include "controls/lists/SlownikBtn.h"
#include "database/joinMaker.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "windows/info/ColumnSets.h"
#include "windows/info/SelectedColumnsNames.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using Global::GetIloscPol;
using Global::GetNazwaPola;

namespace {

// Item data role under which list and tree entries keep the address of their TJcolumn; Kolumna
// reads it back.
constexpr int RolaKolumny = Qt::UserRole + 1;
const QString DragMime = QStringLiteral("application/x-vh-query-fields");

// Reads back the address that DragData wrote as decimal text. Upusc just compares it with the
// window's own views and does not dereference it. Drags without this format give null, which
// matches no view.
QWidget* DragSource(const QMimeData* AData)
{
    if (AData == nullptr || !AData->hasFormat(DragMime))
        return nullptr;
    return reinterpret_cast<QWidget*>(quintptr(AData->data(DragMime).toULongLong()));
}

// The parent owns the separator, so it goes away together with the list whose menu shows it.
QAction* Separator(QObject* AParent)
{
    auto* separator = new QAction(AParent);
    separator->setSeparator(true);
    return separator;
}

} // namespace

TfQueryFieldsWnd::TfQueryFieldsWnd(QWidget* parent) : TXPForm(parent)
{
    setWindowTitle(QStringLiteral("Wybierz pola"));
    setObjectName(QStringLiteral("fQueryFieldsWnd"));
    setWindowFlag(Qt::Tool);
    resize(438, 405);
    setMinimumSize(450, 280);
    setMaximumWidth(550);
    // Must run before the button loop below, which reads the action pointers; until then they are
    // null.
    UtworzAkcje();
    auto* layout = new QVBoxLayout(this);
    auto* listy = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    FL_WybKol = new QLabel(this);
    FL_WybKol->setObjectName(QStringLiteral("L_WybKol"));
    FL_WybKol->setAlignment(Qt::AlignCenter);
    FL_WybKol->setAutoFillBackground(true);
    FL_WybKol->setBackgroundRole(QPalette::ToolTipBase);
    FL_WybKol->setForegroundRole(QPalette::ToolTipText);
    FL_Used = new QListWidget(this);
    FL_Used->setObjectName(QStringLiteral("L_Used"));
    FL_Used->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lewa->addWidget(FL_WybKol);
    lewa->addWidget(FL_Used);
    auto* przyciski = new QVBoxLayout;
    int nr = 0;
    // The position in this list decides both the place on the bar and the object name,
    // SpeedButton1 to SpeedButton7. The two _L actions have no button and are reached from the
    // flat list's menu, its double click and its drags.
    for (QAction* action : {AUseSelected, AUseAll, ADeleteSelected, ADeleteAll, AmoveUp, AmoveDown, A_ChangeNotUseView}) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(++nr));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        przyciski->addWidget(button);
    }
    przyciski->addStretch();
    auto* prawa = new QVBoxLayout;
    auto* label2 = new QLabel(QStringLiteral("Dostępne kolumny"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    prawa->addWidget(label2);
    FTV_NotUsed = new TvhTreeView(this);
    FTV_NotUsed->setObjectName(QStringLiteral("TV_NotUsed"));
    FTV_NotUsed->setHeaderHidden(true);
    FTV_NotUsed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTV_NotUsed->setSortingEnabled(true);
    FTV_NotUsed->sortByColumn(0, Qt::AscendingOrder);
    // The flat list shares the right-hand place with the tree and starts hidden;
    // A_ChangeNotUseView swaps which of the two is shown.
    FL_NotUsed = new QListWidget(this);
    FL_NotUsed->setObjectName(QStringLiteral("L_NotUsed"));
    FL_NotUsed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FL_NotUsed->setSortingEnabled(true);
    FL_NotUsed->hide();
    prawa->addWidget(FTV_NotUsed);
    prawa->addWidget(FL_NotUsed);
    listy->addLayout(lewa, 1);
    listy->addLayout(przyciski);
    listy->addLayout(prawa, 1);
    layout->addLayout(listy, 1);
    FCB_DopasujSzczegoly = new QCheckBox(QStringLiteral("Dopasuj szczegóły"), this);
    FCB_DopasujSzczegoly->hide();
    layout->addWidget(FCB_DopasujSzczegoly);
    FP_ZestawKolumn = new QWidget(this);
    FP_ZestawKolumn->setObjectName(QStringLiteral("P_ZestawKolumn"));
    auto* zestaw = new QHBoxLayout(FP_ZestawKolumn);
    auto* label1 = new QLabel(QStringLiteral("Zestaw kolumn"), FP_ZestawKolumn);
    label1->setObjectName(QStringLiteral("Label1"));
    zestaw->addWidget(label1);
    FCB_ZestawKolumn = new QComboBox(FP_ZestawKolumn);
    FCB_ZestawKolumn->setObjectName(QStringLiteral("CB_ZestawKolumn"));
    zestaw->addWidget(FCB_ZestawKolumn, 1);
    FSlB_ZestawKolumn = new TSlownikBtn(FP_ZestawKolumn);
    FSlB_ZestawKolumn->setObjectName(QStringLiteral("SlB_ZestawKolumn"));
    FSlB_ZestawKolumn->OnDictionaryBtnClick = [this](QObject*) { NazwyZestawow(); };
    zestaw->addWidget(FSlB_ZestawKolumn);
    // Stays hidden until PrepareZestawKolumn2 enables the column sets.
    FP_ZestawKolumn->hide();
    layout->addWidget(FP_ZestawKolumn);
    auto* dol = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BBzapisz"));
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("BBanuluj"));
    dol->addStretch();
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    auto* pomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    pomoc->setObjectName(QStringLiteral("BBpomoc"));
    dol->addWidget(pomoc);
    layout->addLayout(dol);
    connect(ok, &QPushButton::clicked, this, [this] { Zatwierdz(); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(FL_Used, &QListWidget::itemDoubleClicked, this, [this] { Usun(false); });
    connect(FL_NotUsed, &QListWidget::itemDoubleClicked, this, [this] { AUseSelected_L->trigger(); });
    connect(FTV_NotUsed, &QTreeWidget::itemDoubleClicked, this, [this] { PrzeniesZDrzewa(false); });
    // The activated signal comes from a user's choice and not from setCurrentIndex or clear, so
    // OdswiezZestawy can refill the box without setting off a change of set.
    connect(FCB_ZestawKolumn, &QComboBox::activated, this, [this](int index) { ZmienZestaw(index); });
    // The menus and the drag set-up need the finished views as well as the actions, so they come
    // last.
    UtworzMenu();
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{FL_Used, FL_NotUsed, FTV_NotUsed})
        PrzyjmujPrzeciaganie(view);
    OdswiezLicznik();
}

void TfQueryFieldsWnd::UtworzMenu()
{
    // With ActionsContextMenu Qt builds the popup from the widget's own actions, so menu entries
    // and buttons share the same QAction objects and handlers.
    FL_Used->setContextMenuPolicy(Qt::ActionsContextMenu);
    FL_Used->addActions({ADeleteSelected, ADeleteAll, Separator(FL_Used), AmoveUp, AmoveDown});
    FL_NotUsed->setContextMenuPolicy(Qt::ActionsContextMenu);
    FL_NotUsed->addActions({AUseSelected_L, AUseAll_L});
    FTV_NotUsed->setContextMenuPolicy(Qt::ActionsContextMenu);
    FTV_NotUsed->addActions({AUseSelected, AUseAll});
}

// The views take the drags themselves: a drag knows only the view it came from.
void TfQueryFieldsWnd::PrzyjmujPrzeciaganie(QAbstractItemView* AView)
{
    // Turns off Qt's own item dragging, which would otherwise compete with the drags started in
    // eventFilter.
    AView->setDragDropMode(QAbstractItemView::NoDragDrop);
    AView->viewport()->setAcceptDrops(true);
    // A scroll area's mouse and drop events arrive at its viewport, so the filter sits there, and
    // Widok maps the viewport back to its view.
    AView->viewport()->installEventFilter(this);
}

// Carries just the source view's address as decimal text, not the entries; the drop acts on
// whatever is selected in that view. The caller takes over the returned object.
QMimeData* TfQueryFieldsWnd::DragData(QWidget* ASource)
{
    auto* data = new QMimeData;
    data->setData(DragMime, QByteArray::number(quintptr(ASource)));
    return data;
}

// Null means the event came from some other object, and eventFilter then passes it to the base
// class.
QAbstractItemView* TfQueryFieldsWnd::Widok(QObject* AViewport) const
{
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{FL_Used, FL_NotUsed, FTV_NotUsed})
        if (view->viewport() == AViewport)
            return view;
    return nullptr;
}

bool TfQueryFieldsWnd::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* view = Widok(watched);
    if (view == nullptr)
        return TXPForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A press with another button clears the source, so moving the mouse afterwards starts no
        // drag.
        FNaciskany = press->button() == Qt::LeftButton ? view : nullptr;
        FPunktNacisniecia = press->position().toPoint();
        if (view == FL_Used) {
            QListWidgetItem* item = FL_Used->itemAt(FPunktNacisniecia);
            // Remembered at the press because the drop needs the row where the drag began. A press
            // on empty space falls back to the current row, which is -1 when there is none.
            StartIndex = item != nullptr ? FL_Used->row(item) : FL_Used->currentRow();
        }
        // Returning false lets the view handle the press too, so normal selection goes on working.
        return false;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // A drag starts when the left button is still held, the press was in this same view and
        // the pointer has gone far enough. With a start distance of 10, going from (50, 40) to
        // (54, 45) gives 4 + 5 = 9 and is still a click.
        if (FNaciskany != view || !(move->buttons() & Qt::LeftButton)
            || (move->position().toPoint() - FPunktNacisniecia).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Cleared before exec(), which runs its own event loop until the drop, so one press starts
        // at most one drag.
        FNaciskany = nullptr;
        auto* drag = new QDrag(view);
        drag->setMimeData(DragData(view));
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const bool upuszczenie = event->type() == QEvent::Drop;
        // Enter and move events just ask whether the drop would be accepted; the lists change on
        // the drop event alone.
        if (Upusc(view, DragSource(drop->mimeData()), drop->position().toPoint(), !upuszczenie))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

// The chosen list takes drags from everywhere; the tree and the available list from the chosen list and from
// themselves, where a drop does nothing.
bool TfQueryFieldsWnd::Upusc(QAbstractItemView* ACel, QWidget* AZrodlo, const QPoint& APunkt, bool ATylkoSprawdz)
{
    // A null source, from a drag of another kind, equals none of the views and is refused.
    const bool przyjmuje = AZrodlo == FL_Used || AZrodlo == ACel
                           || (ACel == FL_Used && (AZrodlo == FL_NotUsed || AZrodlo == FTV_NotUsed));
    if (!przyjmuje || ATylkoSprawdz)
        return przyjmuje;
    // From here on it is a real drop. Moves between views go through the same actions as the
    // menus, so the source's whole selection moves, not just the entry that was pressed.
    if (ACel == FL_Used) {
        if (AZrodlo == FL_Used)
            PrzesunPrzeciagany(APunkt);
        else if (AZrodlo == FTV_NotUsed)
            AUseSelected->trigger();
        else
            AUseSelected_L->trigger();
    } else if (AZrodlo == FL_Used) {
        // The tree and the flat list give the same result as targets, because Usun puts the
        // columns back through DodajDoDostepnych, and required columns stay chosen.
        ADeleteSelected->trigger();
    }
    return true;
}

// The entry current at the drag's start goes to the entry under the point, or to the end below the last one.
void TfQueryFieldsWnd::PrzesunPrzeciagany(const QPoint& APunkt)
{
    const QListWidgetItem* cel = FL_Used->itemAt(APunkt);
    const QListWidgetItem* ostatni = FL_Used->count() > 0 ? FL_Used->item(FL_Used->count() - 1) : nullptr;
    // A point beside the entries, neither on one nor below the last, leaves the order as it was.
    if (cel != nullptr)
        StopIndex = FL_Used->row(cel);
    else if (ostatni != nullptr && APunkt.y() > FL_Used->visualItemRect(ostatni).bottom())
        StopIndex = FL_Used->count() - 1;
    else
        return;
    // StartIndex can be -1 when nothing was pressed or current, so the range is checked before
    // takeItem.
    if (StartIndex < 0 || StartIndex >= FL_Used->count() || StartIndex == StopIndex)
        return;
    // The entry is taken out before it is inserted, so StopIndex is its final row. With A B C D,
    // moving row 0 to 2 gives B C A D, and moving row 3 to 1 gives A D B C.
    FL_Used->insertItem(StopIndex, FL_Used->takeItem(StartIndex));
    FL_Used->clearSelection();
    FL_Used->setCurrentRow(StopIndex);
}

TfQueryFieldsWnd::~TfQueryFieldsWnd() = default;

// The actions without _L start from the tree, those with _L from the flat list. AUseSelected alone
// looks at which of the two is shown, since its button serves both.
void TfQueryFieldsWnd::UtworzAkcje()
{
    const auto akcja = [this](const QString& name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setToolTip(caption);
        return action;
    };
    AUseSelected = akcja(QStringLiteral("AUseSelected"), QStringLiteral("Przenieś"));
    AUseAll = akcja(QStringLiteral("AUseAll"), QStringLiteral("Przenieś wszystkie"));
    AUseSelected_L = akcja(QStringLiteral("AUseSelected_L"), QStringLiteral("Przenieś"));
    AUseAll_L = akcja(QStringLiteral("AUseAll_L"), QStringLiteral("Przenieś wszystkie"));
    ADeleteSelected = akcja(QStringLiteral("ADeleteSelected"), QStringLiteral("Przenieś"));
    ADeleteAll = akcja(QStringLiteral("ADeleteAll"), QStringLiteral("Przenieś wszystkie"));
    AmoveUp = akcja(QStringLiteral("AmoveUp"), QStringLiteral("Przesuń do góry"));
    AmoveDown = akcja(QStringLiteral("AmoveDown"), QStringLiteral("Przesuń w dół"));
    A_ChangeNotUseView = akcja(QStringLiteral("A_ChangeNotUseView"), QStringLiteral("Zmień widok \"Kolumny dostępne\""));
    const std::pair<QAction*, QStyle::StandardPixmap> ikony[] = {
        {AUseSelected, QStyle::SP_ArrowLeft},        {AUseAll, QStyle::SP_MediaSeekBackward},
        {AUseSelected_L, QStyle::SP_ArrowLeft},      {AUseAll_L, QStyle::SP_MediaSeekBackward},
        {ADeleteSelected, QStyle::SP_ArrowRight},    {ADeleteAll, QStyle::SP_MediaSeekForward},
        {AmoveUp, QStyle::SP_ArrowUp},               {AmoveDown, QStyle::SP_ArrowDown},
        {A_ChangeNotUseView, QStyle::SP_FileDialogListView}};
    for (const auto& [action, icon] : ikony)
        action->setIcon(style()->standardIcon(icon));
    // isVisible() is false for every child until the window itself is shown. The isHidden() test
    // covers that case: while the flat list is explicitly hidden, the tree is the source.
    connect(AUseSelected, &QAction::triggered, this,
            [this] { FTV_NotUsed->isVisible() || FL_NotUsed->isHidden() ? PrzeniesZDrzewa(false) : PrzeniesZListy(false); });
    connect(AUseAll, &QAction::triggered, this, [this] { PrzeniesZDrzewa(true); });
    connect(AUseSelected_L, &QAction::triggered, this, [this] { PrzeniesZListy(false); });
    connect(AUseAll_L, &QAction::triggered, this, [this] { PrzeniesZListy(true); });
    connect(ADeleteSelected, &QAction::triggered, this, [this] { Usun(false); });
    connect(ADeleteAll, &QAction::triggered, this, [this] { Usun(true); });
    connect(AmoveUp, &QAction::triggered, this, [this] { Przesun(-1); });
    connect(AmoveDown, &QAction::triggered, this, [this] { Przesun(1); });
    connect(A_ChangeNotUseView, &QAction::triggered, this, [this] {
        // isHidden() reads the tree's own flag and not that of the window, so the swap also works
        // before the window is shown.
        const bool drzewo = FTV_NotUsed->isHidden();
        FTV_NotUsed->setVisible(drzewo);
        FL_NotUsed->setVisible(!drzewo);
    });
}

// The pointer belongs to FColumns and holds until the next refill clears it.
TfQueryFieldsWnd::TJcolumn* TfQueryFieldsWnd::Kolumna(const QListWidgetItem* AItem)
{
    return AItem == nullptr ? nullptr : reinterpret_cast<TJcolumn*>(AItem->data(RolaKolumny).value<quintptr>());
}

TfQueryFieldsWnd::TJcolumn* TfQueryFieldsWnd::Kolumna(const QTreeWidgetItem* AItem)
{
    // Table nodes have no data under this role, so the value reads as 0 and the result is null.
    // PrzeniesZDrzewa uses this to tell columns from tables.
    return AItem == nullptr ? nullptr : reinterpret_cast<TJcolumn*>(AItem->data(0, RolaKolumny).value<quintptr>());
}

// FSelectedColumns has to be set before this call, because with empty names it becomes the first
// set.
void TfQueryFieldsWnd::PrepareZestawKolumn2(bool AEnabled, int ANr, const QString& AZestawy, const QString& ANazwy)
{
    FEnabledColZestNames = AEnabled;
    FActualColZestNr = ANr;
    FColZest = AZestawy;
    FColZestNames = ANazwy;
    FP_ZestawKolumn->setVisible(AEnabled);
    if (!AEnabled)
        return;
    // No names means no sets were stored yet: the current choice becomes set 1, the hashes after
    // it separate the remaining empty sets, and set 1 becomes the active one.
    if (FColZestNames.isEmpty()) {
        FColZest = FSelectedColumns + QStringLiteral("#########");
        FActualColZestNr = 1;
        FColZestNames = QStringLiteral("Standardowy");
    }
    OdswiezZestawy();
}

void TfQueryFieldsWnd::OdswiezZestawy()
{
    FCB_ZestawKolumn->clear();
    for (int n = 1; n <= TColumnSets::IloscZestawow; ++n)
        FCB_ZestawKolumn->addItem(ColumnSetName(GetNazwaPola(FColZestNames, n), n));
    // Set numbers start at 1 and box indexes at 0, so set 3 is index 2. A number out of range,
    // such as 0, shows the first entry.
    FCB_ZestawKolumn->setCurrentIndex(FActualColZestNr >= 1 && FActualColZestNr <= TColumnSets::IloscZestawow
                                          ? FActualColZestNr - 1
                                          : 0);
}

void TfQueryFieldsWnd::NazwyZestawow()
{
    TfSelectedColumnsNames okno(this);
    okno.SetSelectedColumnsNames(FColZestNames);
    // Cancelling keeps the old names; new ones stay in FColZestNames until a Store method hands
    // them to the caller.
    if (okno.exec() != mrOk)
        return;
    FColZestNames = okno.GetSelectedColumnsNames();
    OdswiezZestawy();
}

void TfQueryFieldsWnd::PrepareZestawKolumn(bool AEnabled, int ANr, const TZestawy& AZestawy, const QString& ANazwy)
{
    FColZestN = AZestawy;
    // Passes FColZest in as its own new value, so the sets text stays as it is unless the empty
    // names case replaces it.
    PrepareZestawKolumn2(AEnabled, ANr, FColZest, ANazwy);
}

void TfQueryFieldsWnd::StoreZestawKolumn(int& ANr, TZestawy& AZestawy, QString& ANazwy) const
{
    // With the sets disabled the caller's variables keep their values.
    if (!FEnabledColZestNames)
        return;
    ANr = FActualColZestNr;
    // These separate texts go back exactly as they came in; switching sets changes FColZest alone.
    AZestawy = FColZestN;
    ANazwy = FColZestNames;
}

void TfQueryFieldsWnd::StoreZestawKolumn2(int& ANr, QString& AZestawy, QString& ANazwy) const
{
    if (!FEnabledColZestNames)
        return;
    ANr = FActualColZestNr;
    // A set's columns are written into FColZest when the user leaves that set in ZmienZestaw. The
    // choice confirmed for the active set is in FSelectedColumns.
    AZestawy = FColZest;
    ANazwy = FColZestNames;
}

// Appends to the end of the chosen list and leaves the available views alone; the move methods
// remove the entries there themselves.
QListWidgetItem* TfQueryFieldsWnd::DodajDoWybranych(TJcolumn* AColumn)
{
    auto* item = new QListWidgetItem(AColumn->Label, FL_Used);
    item->setData(RolaKolumny, QVariant::fromValue(reinterpret_cast<quintptr>(AColumn)));
    return item;
}

void TfQueryFieldsWnd::DodajDoDostepnych(TJcolumn* AColumn)
{
    auto* item = new QListWidgetItem(AColumn->Label, FL_NotUsed);
    item->setData(RolaKolumny, QVariant::fromValue(reinterpret_cast<quintptr>(AColumn)));
    // In field mode the records have no table, so the flat list is the only available view that
    // gets them.
    if (FTrybPol)
        return;
    // Without MatchRecursive the search covers just the top level, so a column whose label equals
    // a table name is not taken for the table. Columns of one table thus share one node.
    const QList<QTreeWidgetItem*> found = FTV_NotUsed->findItems(AColumn->TableName, Qt::MatchExactly);
    QTreeWidgetItem* table = found.isEmpty() ? new QTreeWidgetItem(FTV_NotUsed, {AColumn->TableName}) : found.front();
    auto* node = new QTreeWidgetItem(table, {AColumn->Label});
    node->setData(0, RolaKolumny, QVariant::fromValue(reinterpret_cast<quintptr>(AColumn)));
    // Kept so that PrzeniesZListy can delete the tree entry without searching for it.
    AColumn->TreeNode = node;
}

// Rebuilds everything from WndJoinMaker, which must be set, and from FSelectedColumns. It splits
// the columns between chosen and available, then puts the chosen ones in order.
void TfQueryFieldsWnd::Wypelnij(const QStringList* ATytulySiatki, bool AAddRequired)
{
    FTrybPol = false;
    // The views are emptied before FColumns because their entries point into it.
    FL_Used->clear();
    FL_NotUsed->clear();
    FTV_NotUsed->clear();
    FColumns.clear();
    const QString all = WndJoinMaker->AllColumns();
    const QString tables = WndJoinMaker->GetTableNames();
    const QStringList tableList = tables.split(u';', Qt::SkipEmptyParts);
    for (const QString& entry : all.split(u';', Qt::SkipEmptyParts)) {
        auto column = std::make_unique<TJcolumn>();
        // An entry is a full name and a label split at the first ">". For example, "t.NAME>Client"
        // gives the full name "t.NAME" and the label "Client"; any later ">" stays in the label.
        column->FullColumnName = entry.section(u'>', 0, 0);
        column->Label = entry.section(u'>', 1);
        const QString prefix = column->FullColumnName.section(u'.', 0, 0);
        // The table whose third part equals the name's prefix, ignoring case, gives its second
        // part as the title. For the prefix "t", the entry "x:Clients:T" gives "Clients". With no
        // match the title stays empty.
        for (const QString& table : tableList)
            if (table.section(u':', 2, 2).compare(prefix, Qt::CaseInsensitive) == 0) {
                column->TableName = table.section(u':', 1, 1);
                break;
            }
        // Without AAddRequired no column is marked, so Usun can then take back any of them.
        column->Required = AAddRequired && WndJoinMaker->AlwaysDisplay(column->FullColumnName);
        // The chosen text may be "*" for all columns, "&" for those of the master table, or a list
        // of names. The limit of 100 is not applied here, which is why Zatwierdz checks it again.
        const bool chosen = column->Required || FSelectedColumns == QStringLiteral("*")
            || (FSelectedColumns == QStringLiteral("&") && WndJoinMaker->ColumnInMasterTable(column->FullColumnName))
            || Global::JestPoleNaLiscie(column->FullColumnName, FSelectedColumns);
        if (chosen)
            DodajDoWybranych(column.get());
        else
            DodajDoDostepnych(column.get());
        // Moving the unique_ptr does not move the record, so the pointers already stored in the
        // entries stay valid, also when the vector grows.
        FColumns.push_back(std::move(column));
    }
    FTV_NotUsed->sortItems(0, Qt::AscendingOrder);
    if (ATytulySiatki != nullptr)
        UporzadkujWgSiatki(*ATytulySiatki);
    else
        UporzadkujWgWybranych();
    OdswiezLicznik();
}

void TfQueryFieldsWnd::UporzadkujWgSiatki(const QStringList& ATytuly)
{
    // The row is taken out first, so "to" is its final position.
    const auto przenies = [this](int from, int to) { FL_Used->insertItem(to, FL_Used->takeItem(from)); };
    bool trafiony = false;
    // Title number i pulls the chosen column with that exact label to row i. With A B C chosen and
    // the titles C, A, the first step gives C A B and the second leaves A at row 1; columns
    // without a title end up behind.
    for (int i = 0; i < ATytuly.size(); ++i) {
        for (int j = 0; j < FL_Used->count(); ++j)
            if (FL_Used->item(j)->text() == ATytuly.at(i)) {
                trafiony = true;
                if (i < FL_Used->count())
                    przenies(j, i);
                break;
            }
    }
    // One exact match is enough to skip the second pass, which is for labels that carry something
    // in front of the title.
    if (trafiony)
        return;
    // Here the title Name matches a label such as "Clients - Name". The first label containing " -
    // Name" is the one that moves.
    for (int i = 0; i < ATytuly.size(); ++i) {
        const QString caption = QStringLiteral(" - ") + ATytuly.at(i);
        for (int j = 0; j < FL_Used->count(); ++j)
            if (FL_Used->item(j)->text().contains(caption)) {
                if (i < FL_Used->count())
                    przenies(j, i);
                break;
            }
    }
}

// Names are numbered from 1 and rows from 0, so name i goes to row i - 1: with B;A the first step
// puts B at row 0 and the second A at row 1. A name the join maker does not know still uses up its
// number.
void TfQueryFieldsWnd::UporzadkujWgWybranych()
{
    const int32_t count = GetIloscPol(FSelectedColumns);
    for (int32_t i = 1; i <= count; ++i) {
        const TjoinColumn* column = WndJoinMaker->GetColumn(GetNazwaPola(FSelectedColumns, i));
        if (column == nullptr || i - 1 >= FL_Used->count())
            continue;
        for (int j = 0; j < FL_Used->count(); ++j)
            if (FL_Used->item(j)->text() == column->DisplayLabel) {
                FL_Used->insertItem(i - 1, FL_Used->takeItem(j));
                break;
            }
    }
}

bool TfQueryFieldsWnd::PrzekroczonyLimit() const
{
    // Asked before each addition: at 99 the hundredth column still goes in, at 100 the next is
    // refused. The message is shown from here, so callers leave their loop at once and it appears
    // one time.
    if (FL_Used->count() < MaksKolumn)
        return false;
    InfOk(QStringLiteral("Nie można wybrać więcej niż 100 kolumn."));
    return true;
}

// Works in three steps: collect the nodes, add their columns to the chosen list, then delete the
// entries. Nothing is deleted while the collected pointers are still to be read.
void TfQueryFieldsWnd::PrzeniesZDrzewa(bool AWszystkie)
{
    QList<QTreeWidgetItem*> nodes;
    if (AWszystkie) {
        for (int t = 0; t < FTV_NotUsed->topLevelItemCount(); ++t)
            for (int c = 0; c < FTV_NotUsed->topLevelItem(t)->childCount(); ++c)
                nodes << FTV_NotUsed->topLevelItem(t)->child(c);
    } else {
        nodes = FTV_NotUsed->selectedItems();
    }
    QList<QTreeWidgetItem*> moved;
    for (QTreeWidgetItem* node : nodes) {
        TJcolumn* column = Kolumna(node);
        // A selected table node is passed over, so selecting just a table moves none of its
        // columns.
        if (column == nullptr)
            continue;
        // What was added before the limit stays chosen and the rest stays available. With 98
        // chosen and five selected, two move and then the message appears.
        if (PrzekroczonyLimit())
            break;
        DodajDoWybranych(column);
        moved << node;
    }
    // Each moved column also leaves the flat list, which keeps both available views equal. An
    // emptied table node stays in the tree, and DodajDoDostepnych finds it again later.
    for (QTreeWidgetItem* node : moved) {
        TJcolumn* column = Kolumna(node);
        for (int i = FL_NotUsed->count() - 1; i >= 0; --i)
            if (Kolumna(FL_NotUsed->item(i)) == column)
                delete FL_NotUsed->takeItem(i);
        column->TreeNode = nullptr;
        delete node;
    }
    OdswiezLicznik();
}

void TfQueryFieldsWnd::PrzeniesZListy(bool AWszystkie)
{
    QList<QListWidgetItem*> items;
    for (int i = 0; i < FL_NotUsed->count(); ++i)
        if (AWszystkie || FL_NotUsed->item(i)->isSelected())
            items << FL_NotUsed->item(i);
    // Columns are remembered here and not the entries, because the entries are deleted in the loop
    // below.
    QList<TJcolumn*> moved;
    for (QListWidgetItem* item : items) {
        if (PrzekroczonyLimit())
            break;
        DodajDoWybranych(Kolumna(item));
        moved << Kolumna(item);
    }
    for (TJcolumn* column : moved) {
        for (int i = FL_NotUsed->count() - 1; i >= 0; --i)
            if (Kolumna(FL_NotUsed->item(i)) == column)
                delete FL_NotUsed->takeItem(i);
        // Deleting a tree item also detaches it from its parent. In field mode the pointer is null
        // and the delete does nothing.
        delete column->TreeNode;
        column->TreeNode = nullptr;
    }
    OdswiezLicznik();
}

void TfQueryFieldsWnd::Usun(bool AWszystkie)
{
    // Goes from the end because takeItem shifts the rows behind the removed one. takeItem also
    // gives up ownership, hence the delete.
    for (int i = FL_Used->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = FL_Used->item(i);
        TJcolumn* column = Kolumna(item);
        // Required columns stay even when everything is being removed.
        if ((!AWszystkie && !item->isSelected()) || column->Required)
            continue;
        DodajDoDostepnych(column);
        delete FL_Used->takeItem(i);
    }
    FTV_NotUsed->sortItems(0, Qt::AscendingOrder);
    OdswiezLicznik();
}

void TfQueryFieldsWnd::Przesun(int AKierunek)
{
    const int row = FL_Used->currentRow();
    const int to = row + AKierunek;
    // Only the current row moves, not the whole selection. At row 0 a step up gives -1 and nothing
    // happens; the last row behaves the same going down.
    if (row < 0 || to < 0 || to >= FL_Used->count())
        return;
    FL_Used->insertItem(to, FL_Used->takeItem(row));
    FL_Used->clearSelection();
    FL_Used->setCurrentRow(to);
}

void TfQueryFieldsWnd::OdswiezLicznik()
{
    FL_WybKol->setText(QStringLiteral("Wybrane kolumny (%1)").arg(FL_Used->count()));
}

// The order of the rows is the order of the result, and an empty list gives an empty text. In
// field mode the full name is the plain field name, so Run uses this as well.
QString TfQueryFieldsWnd::WybraneKolumny() const
{
    QStringList names;
    for (int i = 0; i < FL_Used->count(); ++i)
        names << Kolumna(FL_Used->item(i))->FullColumnName;
    return names.join(u';');
}

void TfQueryFieldsWnd::ZmienZestaw(int AIndex)
{
    // The current choice is saved under the old number before the number changes; otherwise it
    // would overwrite the set being opened. With set 1 active and index 2 picked, the choice goes
    // into set 1, the number becomes 3 and set 3 is loaded.
    Global::SetNazwaPola(WybraneKolumny(), FColZest, FActualColZestNr, u'#');
    FActualColZestNr = AIndex + 1;
    FSelectedColumns = GetNazwaPola(FColZest, FActualColZestNr, u'#');
    // No grid titles are passed, so the order comes from the text of the set.
    Wypelnij(nullptr, true);
}

void TfQueryFieldsWnd::Zatwierdz()
{
    // Moves into the chosen list already stop at the limit, so this catches lists that Wypelnij
    // filled past it. Exactly 100 passes; above that the window stays open for the user to remove
    // some.
    if (FL_Used->count() > MaksKolumn) {
        InfOk(QStringLiteral("Wybrano więcej niż 100 kolumn.\rNależy zmniejszyć ilość wybranych kolumn = maksymalnie "
                             "można wybrać 100 kolumn."));
        return;
    }
    accept();
}

void TfQueryFieldsWnd::WypelnijPola()
{
    // Set before any column is added, because DodajDoDostepnych reads it to leave the tree empty.
    FTrybPol = true;
    FL_Used->clear();
    FL_NotUsed->clear();
    FTV_NotUsed->clear();
    FColumns.clear();
    const TDataSet* dataSet = FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
    if (dataSet == nullptr) {
        OdswiezLicznik();
        return;
    }
    // Stores the record in FColumns and returns a plain pointer for the view entry, so ownership
    // stays with the window.
    const auto kolumna = [this](const TField* field) {
        auto column = std::make_unique<TJcolumn>();
        column->FullColumnName = field->FieldName();
        column->Label = field->DisplayLabel();
        FColumns.push_back(std::move(column));
        return FColumns.back().get();
    };
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TField* field = dataSet->Fields().Fields(i);
        // Only visible fields that are not yet chosen are offered.
        if (field->Visible() && !Global::JestPoleNaLiscie(field->FieldName(), FSelectedFields))
            DodajDoDostepnych(kolumna(field));
    }
    // Walks the saved names and not the fields, so the saved order is kept. A name the data set
    // lacks is dropped, while a hidden field named here is still listed as chosen.
    for (const QString& name : FSelectedFields.split(u';', Qt::SkipEmptyParts))
        if (const TField* field = dataSet->FindField(name))
            DodajDoWybranych(kolumna(field));
    OdswiezLicznik();
}

bool TfQueryFieldsWnd::Run()
{
    WypelnijPola();
    if (ShowModal() != QDialog::Accepted)
        return false;
    // Reached on OK alone, so cancelling leaves the earlier FSelectedFields in place.
    FSelectedFields = WybraneKolumny();
    return true;
}

bool TfQueryFieldsWnd::RunColumnsJoin(const TKrDBGrid* AGrid, bool AAddRequired, bool AShow)
{
    // Without a grid there are no titles, and the order follows FSelectedColumns.
    if (AGrid == nullptr)
        return UruchomKolumnyZlacza(nullptr, AAddRequired, AShow);
    QStringList tytuly;
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        tytuly << AGrid->Columns(i).Caption;
    return UruchomKolumnyZlacza(&tytuly, AAddRequired, AShow);
}

bool TfQueryFieldsWnd::RunColumnsJoin(TvhCxGrid& AGrid, bool AAddRequired, bool AShow)
{
    // The advanced grid's columns are known by their fields' labels, the names the chooser lists.
    QStringList tytuly;
    // A column without a field falls back to its caption.
    for (const TvhCxGridColumn& column : AGrid.Columns())
        tytuly << (column.Field != nullptr ? column.Field->DisplayLabel() : column.Caption);
    return UruchomKolumnyZlacza(&tytuly, AAddRequired, AShow);
}

bool TfQueryFieldsWnd::UruchomKolumnyZlacza(const QStringList* ATytulySiatki, bool AAddRequired, bool AShow)
{
    Wypelnij(ATytulySiatki, AAddRequired);
    // With AShow false no window appears and the result counts as accepted. The call then just
    // turns the chosen text into explicit names: "*" becomes the full list of columns, and with
    // AAddRequired the required ones are added.
    const bool ok = !AShow || ShowModal() == QDialog::Accepted;
    if (ok)
        FSelectedColumns = WybraneKolumny();
    return ok;
}
