/*
 * Lets a list window swap its simple grid for an advanced grid over the same data source, and
 * back. SetObjects takes the window's parts and, if the right allows, builds the actions, then the
 * menu items and button panel that trigger them; the advanced grid is made at the first
 * ShowDBcxGridMain. Which grid is in use is not stored but read from the advanced grid's hidden
 * state, while FShowDBcxGridMainOnActivate remembers the last choice for the next activation.
 * Columns pass to the advanced grid as a string when it is shown or refreshed, and its moves and
 * widths come back one at a time through ColumnChanged.
 */
#include "windows/grids/vhCxGridWindowMenager.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridMenus.h"
#include "controls/images/vhPngImageList.h"
#include "database/vhQuery.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "system/rights/DM_prawa.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <memory>

// ---- groups

TvhCxGridWindowMenagerGroup::TvhCxGridWindowMenagerGroup(TKrDBGrid* AKrDbGrid, TvhCxGrid* ADBcxGridMain,
                                                         TvhQuery* AQueryMain)
    : QObject(AKrDbGrid), KrDbGrid(AKrDbGrid), DBcxGridMain(ADBcxGridMain), QueryMain(AQueryMain)
{
}

// The new group is a child object of the simple grid and dies with it; the list's entry then turns
// null but stays in place. Nothing checks for duplicates: a simple grid added twice has two
// entries, and the lookups return the first.
TvhCxGridWindowMenagerGroup* TvhCxGridWindowMenagerGroupList::AddItem(TKrDBGrid* AKrDbGrid, TvhCxGrid* ADBcxGridMain,
                                                                      TvhQuery* AQueryMain)
{
    auto* group = new TvhCxGridWindowMenagerGroup(AKrDbGrid, ADBcxGridMain, AQueryMain);
    FcxGWMGList.emplace_back(group);
    return group;
}

// The null test skips entries whose simple grid has been destroyed.
TvhCxGridWindowMenagerGroup* TvhCxGridWindowMenagerGroupList::GetByKrDbGrid(const TKrDBGrid* AKrDbGrid) const
{
    for (const auto& group : FcxGWMGList)
        if (group && group->KrDbGrid == AKrDbGrid)
            return group;
    return nullptr;
}

TvhCxGridWindowMenagerGroup* TvhCxGridWindowMenagerGroupList::GetByDBcxGridMain(const TvhCxGrid* ADBcxGridMain) const
{
    for (const auto& group : FcxGWMGList)
        if (group && group->DBcxGridMain == ADBcxGridMain)
            return group;
    return nullptr;
}

// A null argument is compared like any other, so it finds the first live group that was registered
// without a query.
TvhCxGridWindowMenagerGroup* TvhCxGridWindowMenagerGroupList::GetByQueryMain(const TvhQuery* AQueryMain) const
{
    for (const auto& group : FcxGWMGList)
        if (group && group->QueryMain == AQueryMain)
            return group;
    return nullptr;
}

// Besides an index out of range, one inside it can give null too: entries of destroyed grids are
// not removed and Count() still includes them.
TvhCxGridWindowMenagerGroup* TvhCxGridWindowMenagerGroupList::GetCxGridWindowMenagerGroup(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FcxGWMGList[AIndex].data() : nullptr;
}

// ---- manager

TvhCxGridWindowMenager::TvhCxGridWindowMenager() = default;

// Nothing is deleted here, since the actions, menus, panel and grid belong to their Qt parents.
// The action handlers and column callbacks hold a pointer to this manager, so it has to live as
// long as they can run.
TvhCxGridWindowMenager::~TvhCxGridWindowMenager() = default;

// The pointers are stored before the right is checked, so without the right the manager still
// knows its grids, but its actions, menu items and buttons stay null.
void TvhCxGridWindowMenager::SetObjects(QWidget* AMainForm, QWidget* AParentOfGrid, TKrDBGrid* AKrDbGrid,
                                        TvhQuery* AQueryMain, QWidget* AActionList, TvhMenuPanel* AButtonPanel,
                                        QMenu* APM_main, QMenu* AMainMenuItem, QMenu* APM_DodInfo)
{
    FMainForm = AMainForm;
    FParentOfGrid = AParentOfGrid;
    FKrDbGrid = AKrDbGrid;
    FQueryMain = AQueryMain;
    FActionList = AActionList;
    FButtonPanel = AButtonPanel;
    FPM_main = APM_main;
    FMainMenuItem = AMainMenuItem;
    FPM_DodInfo = APM_DodInfo;
    if (!DBcxGridMainEnable())
        return;
    // The actions come first: the menu items copy the switching action's text and shortcut, and
    // the buttons take their tooltips and click targets from the actions.
    CreateActions();
    CreateMenuItems();
    CreateButtonPanel();
}

// The right gives the starting answer and the callback may change it either way through its
// reference argument. This runs again at activation, not just in SetObjects.
bool TvhCxGridWindowMenager::DBcxGridMainEnable()
{
    bool enable = JestPrawoDoAkcji(RightWindowId, 0, false, -1, QString());
    if (OnEnableDBcxGridMain)
        OnEnableDBcxGridMain(nullptr, enable);
    return enable;
}

// Runs before every action's handler and at the start of IsDBcxGridMain, so the window's callback
// has its turn before the grids are looked at. The sender passed is null.
void TvhCxGridWindowMenager::SetActual()
{
    if (FOnSetActualDBcxGridAndKrDBGrid)
        FOnSetActualDBcxGridAndKrDBGrid(nullptr);
}

// The action is a child of FActionList and is also added to it, because Qt answers an action's
// shortcut only when the action is attached to a widget. SetActual runs inside the same error
// wrapper as the handler, so a failure in the window's callback is shown in the same way.
QAction* TvhCxGridWindowMenager::NewAction(const QString& caption, const QString& hint, std::function<void()> handler)
{
    auto* action = new QAction(caption, FActionList);
    action->setObjectName(Global::NextUniqueName());
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setProperty("Category", QStringLiteral("Widok"));
    FActionList->addAction(action);
    // An action's failure (an export to a full disk) is shown where its work ends, as the grid's own menus
    // show it: nothing is thrown through Qt.
    QObject::connect(action, &QAction::triggered, action, [this, handler = std::move(handler)] {
        WykonajPokazujacBlad([&] {
            SetActual();
            handler();
        });
    });
    return action;
}

void TvhCxGridWindowMenager::CreateActions()
{
    // One action serves both directions: the grid in use is looked up at the moment of triggering,
    // so no separate flag can fall out of step with the screen.
    FAW_ShowKrGridxcGrid = NewAction(QStringLiteral("Pokaż tabele zaawansowaną/prostą"),
                                     QStringLiteral("Przełącz widok na tabele zaawansowaną/prostą"), [this] {
                                         if (IsDBcxGridMain())
                                             ShowKrDbGrid();
                                         else
                                             ShowDBcxGridMain();
                                     });
    FAW_ShowKrGridxcGrid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    FAW_ShowKrGridxcGrid->setShortcutContext(Qt::WindowShortcut);
    FAW_cxShowGridProps = NewAction(QStringLiteral("Akcje dla zaawansowanej tabeli"),
                                    QStringLiteral("Akcje dla zaawansowanej tabeli"),
                                    [this] { PopupAt(FPM_cxGridMainProps, FSB_cxShowGridProps); });
    // The actions exist before the advanced grid does, hence the null test in this handler and in
    // the ones below.
    FAW_cxGridContract = NewAction(QStringLiteral("Zwiń"), QStringLiteral("Zwiń wiersze"), [this] {
        if (FDBcxGridMain != nullptr)
            FDBcxGridMain->OnContractRows();
    });
    FAW_cxGridExpand = NewAction(QStringLiteral("Rozwiń"), QStringLiteral("Rozwiń wiersze"), [this] {
        if (FDBcxGridMain != nullptr)
            FDBcxGridMain->OnExpandRows();
    });
    FAW_cxGridExport = NewAction(QStringLiteral("Export"), QStringLiteral("Export"),
                                 [this] { PopupAt(FPM_cxGridExport, FSB_cxGridExport); });
    // Turns a member function of the grid into an action handler: the pointer to the method is
    // kept as a function taking the grid, and the grid is looked up at each trigger, since it may
    // not exist yet when the action is made.
    const auto exportAction = [this](const QString& caption, std::function<void(TvhCxGrid&)> handler) {
        return NewAction(caption, caption, [this, handler = std::move(handler)] {
            if (FDBcxGridMain != nullptr)
                handler(*FDBcxGridMain);
        });
    };
    FAW_cxGridExportToFileHTML = exportAction(QStringLiteral("Plik HTML"), &TvhCxGrid::OnExportToFileHTML);
    FAW_cxGridExportToFileXML = exportAction(QStringLiteral("Plik XML"), &TvhCxGrid::OnExportToFileXML);
    FAW_cxGridExportToFileTxt = exportAction(QStringLiteral("Plik tekstowy"), &TvhCxGrid::OnExportToFileTxt);
    FAW_cxGridExportToFileExcelXP2003 =
        exportAction(QStringLiteral("Excel XP,2003"), &TvhCxGrid::OnExportToFileExcelXP2003);
    FAW_cxGridExportToFileExcel2007 = exportAction(QStringLiteral("Excel 2007"), &TvhCxGrid::OnExportToFileExcel2007);
    FAW_ShowKrGridxcGrid->setVisible(true);
    FAW_cxShowGridProps->setVisible(true);
}

void TvhCxGridWindowMenager::CreateMenuItems()
{
    // The switching item stands right after "Widok" when the menu has one, else at its end.
    const auto placeIn = [this](QMenu* menu) {
        // With the items "Plik", "&Widok", "Pomoc" the match is at index 1, so the new item goes
        // before "Pomoc". When "Widok" is missing or last, this stays null and insertAction
        // appends. The ampersand is removed from a copy of the text, so the menu's own item is
        // unchanged.
        QAction* before = nullptr;
        const QList<QAction*> items = menu->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->text().remove(u'&') == QLatin1String("Widok") && i + 1 < items.size())
                before = items[i + 1];
        auto* item = new QAction(FAW_ShowKrGridxcGrid->text(), menu);
        item->setObjectName(Global::NextUniqueName());
        item->setProperty("Tag", 9);
        item->setProperty("GroupIndex", 1);
        // The item shows the action's key; only the action itself answers it, so the key stays unambiguous.
        item->setShortcut(FAW_ShowKrGridxcGrid->shortcut());
        item->setShortcutContext(Qt::WidgetShortcut);
        FollowAction(item);
        menu->insertAction(before, item);
        return item;
    };
    if (FPM_main != nullptr)
        FMI_ShowKrGridxcGridPM = placeIn(FPM_main);
    if (FMainMenuItem != nullptr)
        FMI_ShowKrGridxcGridMM = placeIn(FMainMenuItem);
    // This menu gets its item at the end, without looking for "Widok" and without showing the
    // shortcut.
    if (FPM_DodInfo != nullptr) {
        auto* item = new QAction(FAW_ShowKrGridxcGrid->text(), FPM_DodInfo);
        item->setObjectName(Global::NextUniqueName());
        item->setProperty("GroupIndex", 1);
        FollowAction(item);
        FPM_DodInfo->addAction(item);
        FMI_ShowKrGridxcGridDodInfo = item;
    }
}

// The item goes through the action's trigger() instead of calling the handler, so a disabled
// action does nothing from the menu either, and SetActual and the error display apply here too.
void TvhCxGridWindowMenager::FollowAction(QAction* AItem)
{
    QObject::connect(AItem, &QAction::triggered, FAW_ShowKrGridxcGrid, &QAction::trigger);
    const auto follow = [item = AItem, action = FAW_ShowKrGridxcGrid] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    // The first call copies the present state, because the changed signal reports later changes
    // only. The item is the connection's context, so the link ends when its menu destroys it.
    follow();
    QObject::connect(FAW_ShowKrGridxcGrid, &QAction::changed, AItem, follow);
}

void TvhCxGridWindowMenager::CreateButtonPanel()
{
    // Without a button panel the two popup menus are not made either, and PopupAt then returns
    // without showing anything.
    if (FButtonPanel == nullptr)
        return;
    FP_cxGridProps = new TvhMenuPanel(FButtonPanel);
    FP_cxGridProps->setObjectName(Global::NextUniqueName());
    FP_cxGridProps->setGeometry(275, 3, 140, 30);
    FP_cxGridProps->setFrameShape(QFrame::NoFrame);
    FP_cxGridProps->SetMenuOrder(22);
    // Stays hidden until ShowDBcxGridMain, because its buttons act on the advanced grid.
    FP_cxGridProps->hide();
    FB_cxGridProps = new TvhSpaceBar(FP_cxGridProps);
    FB_cxGridProps->setGeometry(0, 0, 8, 30);
    FB_cxGridProps->SetMenuOrder(1);
    const auto button = [this](int left, int order, QAction* action) {
        auto* b = new TvhMenuFlatButton(FP_cxGridProps);
        b->setObjectName(Global::NextUniqueName());
        b->setGeometry(left, 0, 32, 30);
        b->SetMenuOrder(order);
        b->SetMargin(4);
        b->SetSpacing(-2);
        b->setToolTip(action->toolTip());
        QObject::connect(b, &QAbstractButton::clicked, action, &QAction::trigger);
        return b;
    };
    // The positions follow from an 8 pixel bar and buttons 32 wide: 8, 40, 72 and 104, ending at
    // 136 within the panel's 140. A change of width has to be carried through these numbers.
    FSB_cxShowGridProps = button(8, 2, FAW_cxShowGridProps);
    FSB_cxGridContract = button(40, 3, FAW_cxGridContract);
    FSB_cxGridExpand = button(72, 4, FAW_cxGridExpand);
    FSB_cxGridExport = button(104, 5, FAW_cxGridExport);
    FPM_cxGridExport = new QMenu(FMainForm);
    FPM_cxGridExport->setObjectName(Global::NextUniqueName());
    FPM_cxGridExport->addActions({FAW_cxGridExportToFileHTML, FAW_cxGridExportToFileXML, FAW_cxGridExportToFileTxt,
                                  FAW_cxGridExportToFileExcelXP2003, FAW_cxGridExportToFileExcel2007});
    // Left empty here; CreateDBcxGridMain hands it to the advanced grid through ApplyButtoMenu.
    FPM_cxGridMainProps = new QMenu(FMainForm);
    FPM_cxGridMainProps->setObjectName(Global::NextUniqueName());
}

// Opens the menu 4 pixels below its button. With the panel at its first place (275, 3), the export
// button gives x = 275 + 104 = 379 and y = 3 + 30 + 4 = 37. A button that is not null implies that
// FP_cxGridProps exists, as both are made together.
void TvhCxGridWindowMenager::PopupAt(QMenu* menu, const TvhMenuFlatButton* button)
{
    if (menu == nullptr || button == nullptr || FMainForm == nullptr)
        return;
    const QPoint local(FP_cxGridProps->x() + button->x(), FP_cxGridProps->y() + button->height() + 4);
    menu->popup(FMainForm->mapToGlobal(local));
}

// isHidden() tells whether the grid itself was put away, so the answer stays right while the whole
// window is minimised or not yet shown, where isVisible() would be false.
bool TvhCxGridWindowMenager::IsDBcxGridMain()
{
    SetActual();
    return FDBcxGridMain != nullptr && !FDBcxGridMain->isHidden();
}

bool TvhCxGridWindowMenager::IsDBcxGridMainAndFiltering()
{
    return IsDBcxGridMain() && FDBcxGridMain->DBTableView->FilterActive();
}

// The call to IsDBcxGridMain has to stand first here, as it guards the pointer used after it.
// Search text counts only while the active level is 0.
bool TvhCxGridWindowMenager::IsSearchOnDBcxGridMain()
{
    return IsDBcxGridMain() && FDBcxGridMain->ActiveLevel() == 0 &&
           !FDBcxGridMain->DBTableView->IncSearchText().isEmpty();
}

// Passes 0 where ShowDBcxGridMain passes the current row's id, so a refresh asks for no particular
// row.
void TvhCxGridWindowMenager::RefreshDBcxGrid()
{
    if (!IsDBcxGridMain())
        return;
    FDBcxGridMain->SetColumnsStr(FKrDbGrid->ColumnsStr());
    FDBcxGridMain->ActualizeColumns(0);
}

// The action is a toggle, so triggering it while the advanced grid is already shown would switch
// back to the simple one; the last condition prevents that. The action is null when SetObjects
// stopped at the right.
void TvhCxGridWindowMenager::MakeShowDBcxGridMainOnActivate()
{
    if (FShowDBcxGridMainOnActivate && FAW_ShowKrGridxcGrid != nullptr && DBcxGridMainEnable() && !IsDBcxGridMain())
        FAW_ShowKrGridxcGrid->trigger();
}

// Until the advanced grid exists, the parameters wait in this manager. CreateDBcxGridMain hands
// them over once, and from then on the grid's own copy is the one reported.
QString TvhCxGridWindowMenager::GetDBcxGridMainPropSaverParams() const
{
    return FDBcxGridMain != nullptr ? FDBcxGridMain->PropSaverParams.AsString()
                                    : FDBcxGridMainPropSaverParams.AsString();
}

void TvhCxGridWindowMenager::StoreDataToSave()
{
    if (FDBcxGridMain != nullptr)
        FDBcxGridMain->StoreDataToSave();
}

// The grid is made next to the simple grid, under the same parent, so that one can take the
// other's place. The window's handlers and saved parameters are passed on only here, so they must
// be set before the first showing.
void TvhCxGridWindowMenager::CreateDBcxGridMain()
{
    QWidget* parent = FKrDbGrid->parentWidget() != nullptr ? FKrDbGrid->parentWidget() : FParentOfGrid;
    FDBcxGridMain = new TvhCxGrid(parent);
    // Hidden by an explicit call, because Qt shows a child that was never hidden by hand together
    // with its parent, and IsDBcxGridMain would then report this grid as the one in use.
    FDBcxGridMain->hide();
    FDBcxGridMain->setObjectName(Global::NextUniqueName());
    if (FPM_main != nullptr)
        FDBcxGridMain->ApplyPopupMenu(FPM_main);
    if (FMainMenuItem != nullptr)
        FDBcxGridMain->ApplyMainMenu(FMainMenuItem);
    if (FPM_cxGridMainProps != nullptr)
        FDBcxGridMain->ApplyButtoMenu(FPM_cxGridMainProps);
    FDBcxGridMain->ChartTitle = FMainForm != nullptr ? FMainForm->windowTitle() : QString();
    FDBcxGridMain->PropSaverParams.SetAsString(FDBcxGridMainPropSaverParams.AsString());
    FDBcxGridMain->OnAdditionalDBTableViewDblClick = OnDBcxGridMainDblClick;
    FDBcxGridMain->OnInsertClick = OnDBcxGridInsertClick;
    if (OnSetPropertiesToDBcxGridMain)
        OnSetPropertiesToDBcxGridMain(FDBcxGridMain);
    // Set after the window's own setup callback, so column changes made in that callback are not
    // written back to the simple grid.
    FDBcxGridMain->OnColumnPosChanged = [this](int column) { ColumnChanged(column); };
    FDBcxGridMain->OnColumnSizeChanged = [this](int column) { ColumnChanged(column); };
    if (FEnableMulticxGrid)
        GroupList.AddItem(FKrDbGrid, FDBcxGridMain, FQueryMain);
}

void TvhCxGridWindowMenager::ShowDBcxGridMain()
{
    if (FKrDbGrid == nullptr)
        return;
    if (FDBcxGridMain == nullptr)
        CreateDBcxGridMain();
    // A key of several columns arrives as a list and only its first value is used: (17, 3) gives
    // 17. A closed or empty query leaves 0, and then no row is looked for.
    int idToLocate = 0;
    if (FQueryMain != nullptr && FQueryMain->Active() && !FQueryMain->IsEmpty()) {
        const QVariant id = FQueryMain->IdValue();
        idToLocate = id.typeId() == QMetaType::QVariantList ? id.toList().value(0).toInt() : id.toInt();
    }
    if (!FKrDbGrid->isHidden()) {
        // The advanced grid asks no wider room than the simple one, so that its neighbours keep their sizes; its
        // height stays its own, which holds its tabs, grouping box, titles and a row, whatever it shows later.
        FDBcxGridMain->setSizePolicy(FKrDbGrid->sizePolicy());
        // The larger of the two widths is taken: a hint of 80 and a set minimum of 120 give 120.
        // The height of 0 sets no minimum, which leaves the grid's own hint in force.
        FDBcxGridMain->setMinimumSize(FKrDbGrid->minimumSizeHint().expandedTo(FKrDbGrid->minimumSize()).width(), 0);
    }
    // Has to come before hide(), since TakePlace does nothing for a grid that is already hidden.
    // That also makes a repeated call harmless to the layout.
    TakePlace(FKrDbGrid, FDBcxGridMain);
    FKrDbGrid->hide();
    FKrDbGrid->setEnabled(false);
    // The order must match the image list: image 0 belongs to the first button, 3 to the export.
    // The buttons are null when there is no button panel.
    TvhMenuFlatButton* buttons[] = {FSB_cxShowGridProps, FSB_cxGridContract, FSB_cxGridExpand, FSB_cxGridExport};
    for (int i = 0; i < 4; ++i)
        if (buttons[i] != nullptr)
            buttons[i]->SetPngImage(FDBcxGridMain->PngIL_Buttons->Image(i));
    if (OnBeforeShowDBcxGridMain)
        OnBeforeShowDBcxGridMain(FDBcxGridMain);
    FDBcxGridMain->show();
    FDBcxGridMain->setEnabled(true);
    // The texts are handed over before the data source, so they are in place when the rows arrive.
    ShareColumnTexts();
    FDBcxGridMain->SetDataSource(FKrDbGrid->DataSource());
    FDBcxGridMain->WriteMarketRowsFromQuery(FQueryMain);
    if (FP_cxGridProps != nullptr) {
        FP_cxGridProps->show();
        FButtonPanel->ArrangeMenu();
    }
    FDBcxGridMain->SetVisibleAllPopupMenus(true);
    FDBcxGridMain->SetColumnsStr(FKrDbGrid->ColumnsStr());
    FDBcxGridMain->ActualizeColumns(idToLocate);
    // With a query id of several columns, parted by semicolons, the view's key is cut to its first
    // field: "ID_A,ID_B" becomes "ID_A". This has to precede LocateKey, which is given just the
    // first part of the id.
    if (FQueryMain != nullptr && FQueryMain->IdColumns().contains(u';') &&
        !FDBcxGridMain->DBTableView->KeyFieldNames.isEmpty())
        FDBcxGridMain->DBTableView->KeyFieldNames = FDBcxGridMain->DBTableView->KeyFieldNames.section(u',', 0, 0);
    if (idToLocate > 0)
        FDBcxGridMain->LocateKey(idToLocate);
    if (FDBcxGridMain->DBTableView->isVisible())
        FDBcxGridMain->DBTableView->setFocus();
    FShowDBcxGridMainOnActivate = true;
}

// The functions are kept by the advanced grid, so they hold guarded pointers and return the raw
// text once the delegate or the simple grid is gone. Columns without a field name or without a
// styled delegate are left out and keep their plain text.
void TvhCxGridWindowMenager::ShareColumnTexts()
{
    QHash<QString, TvhCxGridModel::TTekstPola> texts;
    for (int i = 0; i < FKrDbGrid->ColumnCount(); ++i) {
        const QString field = FKrDbGrid->Columns(i).FieldName;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(FKrDbGrid->ColumnDelegate(field));
        if (delegate == nullptr || field.isEmpty())
            continue;
        texts.insert(field, [delegate = QPointer(delegate), grid = QPointer(FKrDbGrid)](const QString& text) {
            return delegate && grid ? delegate->displayText(text, grid->locale()) : text;
        });
    }
    FDBcxGridMain->DBTableView->DataController().SetFieldTexts(std::move(texts));
}

void TvhCxGridWindowMenager::ShowKrDbGrid()
{
    if (FKrDbGrid == nullptr)
        return;
    // When the advanced grid was never made or is already hidden, only the steps after this block
    // run, so a repeated call merely shows the simple grid again.
    if (FDBcxGridMain != nullptr && !FDBcxGridMain->isHidden()) {
        // Detached while out of use, so the hidden grid does not follow the data; ShowDBcxGridMain
        // attaches it again.
        FDBcxGridMain->SetDataSource(nullptr);
        TakePlace(FDBcxGridMain, FKrDbGrid);
        FDBcxGridMain->hide();
        FDBcxGridMain->setEnabled(false);
        if (FP_cxGridProps != nullptr) {
            FP_cxGridProps->hide();
            FButtonPanel->ArrangeMenu();
        }
        FDBcxGridMain->SetVisibleAllPopupMenus(false);
    }
    FKrDbGrid->show();
    FKrDbGrid->setEnabled(true);
    if (FKrDbGrid->isVisible())
        FKrDbGrid->setFocus();
    FShowDBcxGridMainOnActivate = false;
}

void TvhCxGridWindowMenager::TakePlace(QWidget* AShown, QWidget* AComing)
{
    QWidget* parent = AShown->parentWidget();
    // A grid already put away holds no place to hand on.
    if (parent == nullptr || AShown->isHidden())
        return;
    // setParent() also hides the widget, so the caller has to show it afterwards, as both callers
    // do.
    if (AComing->parentWidget() != parent)
        AComing->setParent(parent);
    // A splitter leaves out its hidden widgets: the coming grid only needs to stand at the same index.
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
        if (splitter->indexOf(AComing) < 0)
            splitter->insertWidget(splitter->indexOf(AShown), AComing);
        return;
    }
    // The layout keeps its item's place, stretch and alignment; only the widget in it changes.
    if (parent->layout() != nullptr)
        if (std::unique_ptr<QLayoutItem> old(parent->layout()->replaceWidget(AShown, AComing)); old != nullptr)
            return;
    // Reached when the parent has no layout or its layout does not hold the shown grid. When the
    // layout did swap the widgets, replaceWidget gave the old item to the caller, and the
    // unique_ptr above deleted it.
    AComing->setGeometry(AShown->geometry());
}

// Serves both moves and width changes. The two grids number their columns differently, so the
// column is matched by field name; one without a field, or unknown to the simple grid, is ignored.
void TvhCxGridWindowMenager::ColumnChanged(int column)
{
    if (FDBcxGridMain == nullptr || FKrDbGrid == nullptr || column < 0 || column >= FDBcxGridMain->ColumnCount())
        return;
    const TvhCxGridColumn& changed = FDBcxGridMain->Columns()[column];
    if (changed.FieldName.isEmpty())
        return;
    const int simple = FKrDbGrid->FindColumnIndex(changed.FieldName);
    if (simple < 0)
        return;
    // The argument is the column's fixed number, while the header knows where the user has put it:
    // column 3 dragged to the front has visual index 0. If that place is beyond the simple grid's
    // columns, the move is skipped and the width is still carried over.
    const int index = FDBcxGridMain->DBTableView->header()->visualIndex(column);
    if (index >= 0 && index < FKrDbGrid->ColumnCount() && index != simple)
        FKrDbGrid->MoveColumn(simple, index);
    // Looked up again because the move shifts the numbers: after moving 4 to 1, index 4 holds
    // another column and would get the wrong width.
    const int now = FKrDbGrid->FindColumnIndex(changed.FieldName);
    FKrDbGrid->SetColumnWidth(now, changed.Width);
}
