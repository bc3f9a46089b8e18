#include "windows/browse/fRE_formaBazyProsta.h"

#include "database/vhBitSet.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhStyleQOR.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/Summary.h"
#include "platform/data/DataSource.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/ListaDM.h"
#include "windows/browse/propSaverFBP.h"
#include "windows/dialogs/fRE_sort.h"
#include "windows/grids/vhCxGridWindowMenager.h"
#include "windows/browse/fRE_Zlicz.h"
#include "windows/dialogs/oZakresWyboru.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/forms/OknaHooks.h"
#include "database/uFIBControler.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/WindowRights.h"
#include "system/config/Konfiguracja.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStatusBar>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The list window activated last: a list activated anew brings up its open edit window.
QPointer<TfRE_formaBazyProsta>& OstatnioAktywowana()
{
    static QPointer<TfRE_formaBazyProsta> window;
    return window;
}

// With the Windows-10 look: the button bar at its default height, the grid's panel flat without its border
// and the first spacer of the buttons hidden.
void UstawWygladWin10(TvhMenuPanel& APrzyciski, QWidget& ABrowse)
{
    if (!IsWin10Look())
        return;
    APrzyciski.setFixedHeight(APrzyciski.DefaultHeight());
    ABrowse.layout()->setContentsMargins(0, 0, 0, 0);
    if (auto* edycja = APrzyciski.findChild<TvhMenuPanel*>(QStringLiteral("P_edycja"))) {
        if (auto* odstep = edycja->findChild<TvhSpaceBar*>(QString(), Qt::FindDirectChildrenOnly))
            odstep->hide();
    }
}

} // namespace

TfRE_formaBazyProsta::TfRE_formaBazyProsta(QWidget* AOwner)
    : TfRE_formaPozycjaRozmiary(AOwner), FQueryMain(std::make_unique<TvhQuery>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FP_przyciski = new TvhMenuPanel(this);
    FP_przyciski->setObjectName(QStringLiteral("P_przyciski"));
    FP_przyciski->setFixedHeight(36);
    layout->addWidget(FP_przyciski);
    FP_Browse = new QWidget(this);
    FP_Browse->setObjectName(QStringLiteral("P_Browse"));
    auto* browse = new QVBoxLayout(FP_Browse);
    browse->setContentsMargins(2, 2, 2, 2);
    browse->setSpacing(0);
    layout->addWidget(FP_Browse, 1);
    FDS_main = new TDataSource(this);
    FDS_main->SetDataSet(FQueryMain.get());
    FDBGrid = new TKrDBGrid(FP_Browse);
    FDBGrid->setObjectName(QStringLiteral("DBGmain"));
    FDBGrid->SetOptions(FDBGrid->Options() | dgRowSelect | dgAlwaysShowSelection | dgTitleClick | dgTitleHotTrack
                        | dgColumnResize);
    FDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDBGrid->SetDataSource(FDS_main);
    FDBGrid->TitleClickSortEnabled = true;
    FModel = FDBGrid->GridModel();
    FDBGrid->installEventFilter(this);
    browse->addWidget(FDBGrid);
    FSBmain = new QStatusBar(this);
    FSBmain->setObjectName(QStringLiteral("SBmain"));
    FSBmain->setSizeGripEnabled(false);
    // The filter's panel is 250 wide and grows with a longer filter name: no text is cut.
    FSBpanel0 = new QLabel(FSBmain);
    FSBpanel0->setMinimumWidth(250);
    FSBpanel1 = new QLabel(FSBmain);
    FSBpanel1->setMinimumWidth(50);
    FSBmain->addWidget(FSBpanel0);
    FSBmain->addWidget(FSBpanel1, 1);
    layout->addWidget(FSBmain);
    connect(FDBGrid, &QTableView::doubleClicked, this, [this] { GridDblClick(); });
    FQueryMain->BeforeOpen = [this](TDataSet*) {
        // The remembered sort reaches the query through the grid at the first opening, only when the
        // list may be sorted.
        // The sum bar takes the query's transaction, which the descendant sets after the bar is made.
        if (fSummary != nullptr)
            fSummary->SetDataSet(FQueryMain.get());
        if (!FStartUstawionoSort) {
            FStartUstawionoSort = true;
            if (!AS_Sort->isEnabled()) {
                FDBGrid->SortStr.clear();
                FDBGrid->SortTypeStr.clear();
            }
        }
        if (!FUstawionoPrzyStarcie)
            UstawFiltrAutomatyczny(true);
    };
    FTimerShowMdiChild = new QTimer(this);
    FTimerShowMdiChild->setInterval(100);
    FTimerShowMdiChild->setSingleShot(true);
    connect(FTimerShowMdiChild, &QTimer::timeout, this, [this] { TimerShowMdiChildTimer(); });
    FDBGrid->OnAcceptColumn = [this](const QString& FieldName, bool& Accept) {
        Accept = AkceptujKolumne(FDBGrid, FieldName);
    };
    FTimerWndState = new QTimer(this);
    FTimerWndState->setInterval(50);
    FTimerWndState->setSingleShot(true);
    connect(FTimerWndState, &QTimer::timeout, this, [this] { TimerWndStateTimer(); });
    // A modal run ("Wybierz i zamknij", Esc, Enter) ends in done() without a close event.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    UtworzAkcje();
    UtworzPanele();
    UtworzMenu();
    FCxGridWinMgr = std::make_unique<TvhCxGridWindowMenager>();
    FCxGridWinMgr->OnEnableDBcxGridMain = [this](QObject* Sender, bool& AEnable) {
        WlaczTabeleZaawansowana(Sender, AEnable);
    };
    FDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FDBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPM_main->popup(FDBGrid->viewport()->mapToGlobal(pos)); });
}

void TfRE_formaBazyProsta::UtworzPanele()
{
    const auto glyph = [](const char* name) { return QIcon(QStringLiteral(":/buttons/%1.png").arg(QLatin1String(name))); };
    const auto standard = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    AD_Pokaz->setIcon(glyph("BTN_F2"));
    AD_Dodaj->setIcon(glyph("BTN_F3"));
    AD_Popraw->setIcon(glyph("BTN_F5"));
    AD_Usun->setIcon(glyph("BTN_F8"));
    AD_Druk->setIcon(standard(QStyle::SP_FileDialogDetailedView));
    AS_Sort->setIcon(standard(QStyle::SP_ArrowDown));
    AS_UstalFiltr->setIcon(standard(QStyle::SP_FileDialogContentsView));
    AS_FiltrAktywny->setIcon(standard(QStyle::SP_DialogApplyButton));
    AS_FiltrColActive->setIcon(standard(QStyle::SP_DialogYesButton));
    AZ_ZamknijWybierz->setIcon(standard(QStyle::SP_DialogOkButton));
    AW_ShowEdWindow->setIcon(standard(QStyle::SP_TitleBarNormalButton));
    AZ_Zamknij->setIcon(standard(QStyle::SP_DialogCloseButton));
    AZ_ZamknijRezygnuj->setIcon(standard(QStyle::SP_DialogCancelButton));
    AZ_ZamknijWyczysc->setIcon(standard(QStyle::SP_TrashIcon));
    FP_przyciski->SetMenuOrderSet(true);
    int order = 0;
    const auto grupa = [this, &order](const QString& name, const QList<std::pair<QString, QAction*>>& actions,
                                      int menuOrder) {
        auto* panel = new TvhMenuPanel(FP_przyciski);
        panel->setObjectName(name);
        panel->setFrameShape(QFrame::NoFrame);
        panel->SetMenuOrder(menuOrder);
        panel->SetMenuOrderSet(true);
        auto* spacer = new TvhSpaceBar(panel);
        spacer->setGeometry(0, 0, 8, 30);
        spacer->SetMenuOrder(0);
        int left = 8;
        order = 1;
        for (const auto& [buttonName, action] : actions) {
            auto* button = new TvhMenuFlatButton(panel);
            button->setObjectName(buttonName);
            button->setGeometry(left, 0, 32, 30);
            button->SetMenuOrder(order++);
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setVisible(action->isVisible());
            // The button comes and goes with its action.
            connect(action, &QAction::changed, button, [button, action] { button->setVisible(action->isVisible()); });
            left += 32;
        }
        panel->setGeometry(0, 3, left, 30);
        return panel;
    };
    grupa(QStringLiteral("P_edycja"),
          {{QStringLiteral("SB_Pokaz"), AD_Pokaz}, {QStringLiteral("SB_Dodaj"), AD_Dodaj},
           {QStringLiteral("SB_Popraw"), AD_Popraw}, {QStringLiteral("SB_Usun"), AD_Usun},
           {QStringLiteral("SB_Drukuj"), AD_Druk}},
          1);
    grupa(QStringLiteral("P_find"),
          {{QStringLiteral("SB_Sort"), AS_Sort}, {QStringLiteral("SB_UstalFiltr"), AS_UstalFiltr},
           {QStringLiteral("SB_FiltrAktywny"), AS_FiltrAktywny},
           {QStringLiteral("SB_FiltrColActive"), AS_FiltrColActive}},
          2);
    TvhMenuPanel* zamknijGrupa = grupa(QStringLiteral("P_Zamnkij"),
                                       {{QStringLiteral("SB_ZamknijWybierz"), AZ_ZamknijWybierz},
                                        {QStringLiteral("SB_PokazOknoEd"), AW_ShowEdWindow}},
                                       -1);
    // The close button takes the close action of the window's state and keeps to the group's right edge.
    FSB_Zamknij = new TvhMenuFlatButton(zamknijGrupa);
    FSB_Zamknij->setObjectName(QStringLiteral("SB_Zamknij"));
    FSB_Zamknij->resize(32, 30);
    FSB_Zamknij->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* action : {AZ_Zamknij, AZ_ZamknijRezygnuj})
        connect(action, &QAction::changed, FSB_Zamknij, [this, action] {
            if (FSB_Zamknij->defaultAction() == action)
                UstawSB_Zamknij(action);
        });
    AktualizujAkcjeSlownika();
    FP_przyciski->ArrangeMenu();
}

void TfRE_formaBazyProsta::UstawSB_Zamknij(QAction* AAction)
{
    if (FBezSB_Zamknij)
        return;
    if (FSB_Zamknij->defaultAction() != AAction) {
        if (QAction* poprzednia = FSB_Zamknij->defaultAction())
            FSB_Zamknij->removeAction(poprzednia);
        FSB_Zamknij->setDefaultAction(AAction);
    }
    FSB_Zamknij->setText(QStringLiteral(" "));
    FSB_Zamknij->setVisible(AAction->isVisible());
    UlozSB_Zamknij();
}

void TfRE_formaBazyProsta::UlozSB_Zamknij()
{
    QWidget* grupa = FSB_Zamknij->parentWidget();
    FSB_Zamknij->move(grupa->width() - FSB_Zamknij->width() - 2, 0);
}

void TfRE_formaBazyProsta::UtworzMenu()
{
    const auto wypelnij = [this](QMenu* menu, bool withService) {
        menu->addActions({AD_Pokaz, AD_Dodaj, AD_Popraw, AD_Usun, AD_Druk});
        menu->addSeparator();
        const struct {
            QString caption;
            int tag;
            QString name;
        } groups[] = {{QStringLiteral("Podstawowe"), 12, QStringLiteral("GrupaPodstawowe")},
                      {QStringLiteral("Dodatkowe"), 13, QStringLiteral("GrupaDodatkowe")},
                      {QStringLiteral("Organizacja danych"), 14, QStringLiteral("GrupaOrganizacjaDanych")}};
        for (const auto& g : groups) {
            QAction* group = menu->addAction(g.caption);
            group->setProperty("Tag", g.tag);
            group->setVisible(false);
            group->setEnabled(false);
            group->setObjectName((withService ? QStringLiteral("MI_") : QStringLiteral("MMI_")) + g.name);
        }
        menu->addActions({AS_Refresh, AS_Sort, AS_UstalFiltr, AS_FiltrAktywny, AS_FiltrColActive, AS_Zlicz});
        QMenu* marks = menu->addMenu(QStringLiteral("Zaznaczanie"));
        marks->addActions({AM_ZaznOdzn, AM_ZaznAll, AM_OdznAll, AM_OdwrocZazn});
        marks->menuAction()->setVisible(AM_ZaznOdzn->isVisible());
        // The submenu comes with the marking actions.
        connect(AM_ZaznOdzn, &QAction::changed, marks, [this, marks] {
            marks->menuAction()->setVisible(AM_ZaznOdzn->isVisible());
        });
        menu->addSeparator();
        QMenu* view = menu->addMenu(QStringLiteral("Widok"));
        view->menuAction()->setProperty("Tag", 15);
        view->addActions({AW_IkonyVisible, AW_PasekStanu, AW_PokazPodsumowanie});
        view->addSeparator();
        view->addAction(AW_ShowNaMaksa);
        QAction* editSeparator = view->addSeparator();
        editSeparator->setVisible(withService);
        view->addAction(AW_EdycjaMenu);
        menu->addAction(AW_SaveWnd);
        menu->addSeparator();
        menu->addAction(AD_PokazRejestr);
        menu->addSeparator();
        if (withService) {
            QAction* service = menu->addAction(QStringLiteral("Serwis"));
            service->setObjectName(QStringLiteral("MI_Serwis999"));
            service->setVisible(Konfig != nullptr && Konfig->AktUserType() == utWlamywacz);
        }
        menu->addActions({AZ_ZamknijWybierz, AZ_ZamknijRezygnuj, AZ_ZamknijWyczysc, AZ_Zamknij});
    };
    FPM_main = new QMenu(this);
    FPM_main->setObjectName(QStringLiteral("PM_main"));
    wypelnij(FPM_main, true);
    FDR_main = new QMenu(this);
    FDR_main->setObjectName(QStringLiteral("DR_main"));
    QMenu* formularze = FDR_main->addMenu(QStringLiteral("Formularze definiowane"));
    formularze->menuAction()->setObjectName(QStringLiteral("MI_FormularzeDefiniowane"));
    formularze->addAction(QStringLiteral("Nowy raport"))->setProperty("Tag", 1);
    formularze->addAction(AD_DefineWydrDefF3F5F8);
    connect(FDR_main, &QMenu::aboutToShow, this, [this] { AD_DefineWydrDefF3F5F8->setVisible(false); });
    QAction* stary = FDR_main->addAction(QStringLiteral("Wydruki definiowane"));
    stary->setProperty("Tag", 20000);
    FDR_main->addAction(AD_DrukDef);
    FMM_Okno = new QMenu(QStringLiteral("Okno"), this);
    FMM_Okno->setObjectName(QStringLiteral("MM_Okno"));
    wypelnij(FMM_Okno, false);
}

void TfRE_formaBazyProsta::DrukujExecute()
{
    const QList<QAction*> items = FDR_main->actions();
    for (QAction* item : items)
        if (item->property("Tag").toInt() > 9999) {
            FDR_main->removeAction(item);
            delete item;
        }
    const auto* button = FP_przyciski->findChild<QWidget*>(QStringLiteral("SB_Drukuj"));
    const auto* panel = FP_przyciski->findChild<QWidget*>(QStringLiteral("P_edycja"));
    FDR_main->popup(panel->mapToGlobal(QPoint(button->x() + 3, button->height() + 3)));
}

void TfRE_formaBazyProsta::UtworzAkcje()
{
    const auto akcja = [this](const QString& name, const QString& caption, const QKeySequence& key, int right) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setData(right);
        return action;
    };
    AD_Pokaz = akcja(QStringLiteral("AD_Pokaz"), QStringLiteral("Pokaż"), QKeySequence(Qt::Key_F2), 1);
    AD_Dodaj = akcja(QStringLiteral("AD_Dodaj"), QStringLiteral("Dodaj"), QKeySequence(Qt::Key_F3), 2);
    AD_Popraw = akcja(QStringLiteral("AD_Popraw"), QStringLiteral("Popraw"), QKeySequence(Qt::Key_F5), 3);
    AD_Usun = akcja(QStringLiteral("AD_Usun"), QStringLiteral("Usuń"), QKeySequence(Qt::Key_F8), 4);
    AZ_Zamknij = akcja(QStringLiteral("AZ_Zamknij"), QStringLiteral("Zamknij"), QKeySequence(), 0);
    AZ_ZamknijWybierz = akcja(QStringLiteral("AZ_ZamknijWybierz"), QStringLiteral("Wybierz i zamknij"), QKeySequence(), 0);
    AZ_ZamknijRezygnuj = akcja(QStringLiteral("AZ_ZamknijRezygnuj"), QStringLiteral("Zrezygnuj i zamknij"), QKeySequence(Qt::Key_Escape), 0);
    AZ_ZamknijWyczysc = akcja(QStringLiteral("AZ_ZamknijWyczysc"), QStringLiteral("Zamknij i wyczyść"), QKeySequence(), 0);
    AW_ShowEdWindow = akcja(QStringLiteral("AW_ShowEdWindow"), QStringLiteral("Otwarte okna edycyjne"), QKeySequence(), 0);
    AD_PokazRejestr = akcja(QStringLiteral("AD_PokazRejestr"), QStringLiteral("Rejestr operacji"), QKeySequence(), 0);
    AM_ZaznOdzn = akcja(QStringLiteral("AM_ZaznOdzn"), QStringLiteral("Zaznacz/Odznacz"), QKeySequence(Qt::Key_Insert), 0);
    AM_ZaznAll = akcja(QStringLiteral("AM_ZaznAll"), QStringLiteral("Zaznacz wszystkie"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), 0);
    AM_OdznAll = akcja(QStringLiteral("AM_OdznAll"), QStringLiteral("Odznacz wszystkie"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert), 0);
    AM_OdwrocZazn = akcja(QStringLiteral("AM_OdwrocZazn"), QStringLiteral("Odwróć zaznaczenie"), QKeySequence(Qt::CTRL | Qt::Key_Insert), 0);
    AS_Refresh = akcja(QStringLiteral("AS_Refresh"), QStringLiteral("Odśwież"), QKeySequence(Qt::Key_F11), 0);
    AS_FiltrColActive = akcja(QStringLiteral("AS_FiltrColActive"), QStringLiteral("Pokaż tylko aktywne"), QKeySequence(Qt::SHIFT | Qt::Key_F7), 0);
    AS_Zlicz = akcja(QStringLiteral("AS_Zlicz"), QStringLiteral("Zlicz"), QKeySequence(Qt::CTRL | Qt::Key_L), 0);
    AD_Druk = akcja(QStringLiteral("AD_Druk"), QStringLiteral("Drukuj"), QKeySequence(Qt::Key_F9), 5);
    AS_Sort = akcja(QStringLiteral("AS_Sort"), QStringLiteral("Sortuj"), QKeySequence(Qt::Key_F4), 0);
    AS_UstalFiltr = akcja(QStringLiteral("AS_UstalFiltr"), QStringLiteral("Ustal filtr"), QKeySequence(Qt::Key_F7), 0);
    AS_FiltrAktywny = akcja(QStringLiteral("AS_FiltrAktywny"), QStringLiteral("Filtr aktywny"), QKeySequence(Qt::CTRL | Qt::Key_F7), 0);
    AW_IkonyVisible = akcja(QStringLiteral("AW_IkonyVisible"), QStringLiteral("Pasek ikon"), QKeySequence(), 0);
    AW_PasekStanu = akcja(QStringLiteral("AW_PasekStanu"), QStringLiteral("Pasek stanu"), QKeySequence(), 0);
    AW_PokazPodsumowanie = akcja(QStringLiteral("AW_PokazPodsumowanie"), QStringLiteral("Pasek podsumowania"), QKeySequence(), 0);
    AW_ShowNaMaksa = akcja(QStringLiteral("AW_ShowNaMaksa"), QStringLiteral("Zawsze pokaż zmaksymalizowane"), QKeySequence(), 0);
    AW_SaveWnd = akcja(QStringLiteral("AW_SaveWnd"), QStringLiteral("Zapisz wygląd okna"), QKeySequence(), 0);
    AW_EdycjaMenu = akcja(QStringLiteral("AW_EdycjaMenu"), QStringLiteral("Edycja menu"), QKeySequence(), 0);
    AW_EdycjaMenu->setToolTip(QStringLiteral("Edycja wyglądu menu podręcznego"));
    AW_EdycjaMenu->setVisible(false);
    AW_EdycjaMenu->setEnabled(false);
    AD_DrukDef = akcja(QStringLiteral("AD_DrukDef"), QStringLiteral("Wydruki definiowane"), QKeySequence(), 0);
    AD_DefineWydrDefF3F5F8 = akcja(QStringLiteral("AD_DefineWydrDefF3F5F8"), QStringLiteral("Definiuj automat. drukowanie formularzy"), QKeySequence(), 0);
    for (QAction* bar : {AW_IkonyVisible, AW_PasekStanu}) {
        bar->setCheckable(true);
        bar->setChecked(true);
    }
    AW_PokazPodsumowanie->setCheckable(true);
    AW_PokazPodsumowanie->setEnabled(false);
    AW_PokazPodsumowanie->setVisible(false);
    AW_ShowNaMaksa->setCheckable(true);
    Podlacz(AD_Druk, [this] { DrukujExecute(); });
    Podlacz(AS_Sort, [this] { RunSort(); });
    UtworzFiltr();
    Podlacz(AS_UstalFiltr, [this] { UstalFiltrExecute(); });
    Podlacz(AS_FiltrAktywny, [this] { FiltrAktywnyExecute(); });
    Podlacz(AD_DrukDef, [this] { CreatePMFiltr(); });
    Podlacz(AD_DefineWydrDefF3F5F8, [this] { UruchomHook(BrowseHooks.DefineWydrDefF3F5F8); });
    Podlacz(AW_EdycjaMenu, [this] { UruchomHook(BrowseHooks.EdycjaMenu); });
    connect(AW_IkonyVisible, &QAction::toggled, this, [this](bool on) { FP_przyciski->setVisible(on); });
    connect(AW_PasekStanu, &QAction::toggled, this, [this](bool on) { FSBmain->setVisible(on); });
    Podlacz(AW_PokazPodsumowanie, [this] { PokazPodsumowanieExecute(); });
    Podlacz(AW_ShowNaMaksa, [this] {
        TfRE_formaPozycjaRozmiary::SetMaksymalizuj(AW_ShowNaMaksa->isChecked());
        if (AW_ShowNaMaksa->isChecked())
            WypelnijMDI();
    });
    Podlacz(AW_SaveWnd, [this] { SaveWindowSettings(); });
    Podlacz(AS_Zlicz, [this] { RunZlicz(); });
    AS_FiltrColActive->setCheckable(true);
    AS_FiltrColActive->setVisible(false);
    AS_FiltrColActive->setEnabled(false);
    UstawAkcjeZaznaczania(false);
    for (QAction* action : {AM_ZaznOdzn, AM_ZaznAll, AM_OdznAll, AM_OdwrocZazn})
        Podlacz(action, [this, action] { Zaznaczanie(action); });
    Podlacz(AS_Refresh, [this] { Odswiez(); });
    Podlacz(AS_FiltrColActive, [this] { FiltrColActiveExecute(); });
    AW_ShowEdWindow->setEnabled(false);
    AD_PokazRejestr->setVisible(false);
    AD_PokazRejestr->setEnabled(false);
    Podlacz(AD_Pokaz, [this] { WykonajAkcjeEdycji(Global::F2); });
    Podlacz(AD_Dodaj, [this] { WykonajAkcjeEdycji(Global::F3); });
    Podlacz(AD_Popraw, [this] { WykonajAkcjeEdycji(Global::F5); });
    Podlacz(AD_Usun, [this] { WykonajAkcjeEdycji(Global::F8); });
    Podlacz(AZ_Zamknij, [this] { close(); });
    Podlacz(AZ_ZamknijWybierz, [this] { AZ_ZamknijWybierzExecute(); });
    Podlacz(AZ_ZamknijRezygnuj, [this] {
        FDictionaryResult = drCancel;
        done(mrCancel);
    });
    Podlacz(AZ_ZamknijWyczysc, [this] {
        FDictionaryResult = drClear;
        done(mrOk);
    });
    FPM_ShowEdWindows = new QMenu(this);
    Podlacz(AW_ShowEdWindow, [this] {
        if (GetOknaEdModalne())
            return;
        OdswiezMenuOkienEd();
        FPM_ShowEdWindows->popup(FDBGrid->mapToGlobal(QPoint(0, 0)));
    });
    Podlacz(AD_PokazRejestr, [this] {
        const int64_t id = GetIdDoRejOper();
        if (id < INT32_MIN || id > INT32_MAX) {
            BladOk(QStringLiteral("Identyfikator wiersza poza zakresem: ") + QString::number(id), 100);
            return;
        }
        if (EditRegister::PokazRejestrOper)
            EditRegister::PokazRejestrOper(FWndId_RejOper, static_cast<int32_t>(id));
    });
}

void TfRE_formaBazyProsta::Podlacz(QAction* AAction, const std::function<void()>& AHandler)
{
    // However the action runs (key, button, menu), its right is asked first and its failure is shown.
    connect(AAction, &QAction::triggered, this, [this, AAction, AHandler] {
        if (FAkcjeWstrzymane) {
            FAkcjaOdmowiona = true;
            return;
        }
        const int right = AAction->data().toInt();
        if (right != 0 && !MaPrawo(right, true)) {
            FAkcjaOdmowiona = true;
            return;
        }
        try {
            AHandler();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            BladOk(ExceptionMessage(e), 100);
        }
    });
}

bool TfRE_formaBazyProsta::UruchomAkcje(QAction* AAction)
{
    if (!AAction->isEnabled() || FAkcjeWstrzymane)
        return false;
    FAkcjaOdmowiona = false;
    AAction->trigger();
    return !FAkcjaOdmowiona;
}

void TfRE_formaBazyProsta::GridDblClick()
{
    // A double click on the titles belongs to sorting.
    const QPoint cursor = FDBGrid->viewport()->mapFromGlobal(QCursor::pos());
    if (FDBGrid->horizontalHeader()->isVisible() && cursor.y() < 0)
        return;
    if (FStanOkna == soSlownik) {
        UruchomAkcje(AZ_ZamknijWybierz);
    } else if (FStanOkna == soNormal && Konfig != nullptr) {
        const TFunkcjaDblClick funkcja = Konfig->ObsFunkcjaDblClick();
        UruchomAkcje(funkcja == fdcPokaz ? AD_Pokaz : AD_Popraw);
    }
}

bool TfRE_formaBazyProsta::JestAktualnyWiersz() const { return FQueryMain->Active() && !FQueryMain->IsEmpty(); }

void TfRE_formaBazyProsta::SetWndIdRejOper(int32_t AWndId)
{
    FWndId_RejOper = AWndId != 0 ? AWndId : GetWindowIdRejOper();
    AD_PokazRejestr->setVisible(true);
    AD_PokazRejestr->setEnabled(true);
}

int64_t TfRE_formaBazyProsta::GetIdDoRejOper() const { return AktId(); }

int64_t TfRE_formaBazyProsta::AktId() const
{
    return JestAktualnyWiersz() ? FQueryMain->IdValue().toLongLong() : -1;
}

void TfRE_formaBazyProsta::WylaczEdycje(bool Wylacz, bool PokazTez)
{
    QList<QAction*> actions{AD_Dodaj, AD_Popraw, AD_Usun};
    if (PokazTez)
        actions << AD_Pokaz;
    for (QAction* action : actions) {
        action->setEnabled(!Wylacz);
        action->setVisible(!Wylacz);
    }
}

TfRE_formaBazyProsta::~TfRE_formaBazyProsta()
{
    if (POknoMDI != nullptr && *POknoMDI == this)
        *POknoMDI = nullptr;
    if (FWndControlObject != nullptr)
        FWndControlObject->Zniszczenie(this);
    FPopupMenuReorder.reset();
    if (FStanOkna != soSlownik && OperationStats != nullptr) {
        // A destructor must not throw: a log that cannot be written is left out.
        try {
            vhQuery::SaveOperationStatsLog(fStanowisko, fUserName);
        } catch (const std::exception&) {
        }
    }
    // The modules' queries work in the window's transaction; the modules go first.
    fRE_Zlicz.reset();
    fRE_sort.reset();
    FCxGridWinMgr.reset();
    // The sum bar and the grid hold the query, which goes before the child widgets.
    delete FPaSeparator;
    FDBGrid->SetDataSource(nullptr);
    FEditModule.reset();
    FListaDMV2.reset();
}

void TfRE_formaBazyProsta::Mcreate(bool Dictionary)
{
    if (FRodzajBazyOkna == rboNone)
        FRodzajBazyOkna = rboFirma;
    FCreationTime = TDateTime::Now();
    if (PCloseStdWidth == 0) {
        PCloseStdWidth = 44;
        PCloseDictWidth = 76;
    }
    // Without the right to open the window (action 0) nothing more happens after the no-access notice.
    if (!MaPrawo(0, true))
        Abort();
    if (Dictionary) {
        FTylkoAktywne = true;
        if (FStanOkna == soNone)
            FStanOkna = soSlownik;
    } else if (FStanOkna == soNone) {
        FStanOkna = soNormal;
    }
    if (FStanOkna == soSlownik)
        setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::WindowSystemMenuHint);
    // A list that may be sorted opens unsorted when its remembered order fails; it never reads a cache.
    FQueryMain->SetCheckSortOnOpen(AS_Sort->isEnabled());
    FQueryMain->IgnoreCache();
    PlikDoDruku = QueryMain();
    LoadWindowSettings();
    const int typ = GetTypPodsumowania();
    AW_PokazPodsumowanie->setEnabled(typ == 1);
    AW_PokazPodsumowanie->setVisible(typ == 1);
    if ((typ == 1 && AW_PokazPodsumowanie->isChecked()) || typ == 2) {
        CreatePodsumowanie();
        FPaSeparator->show();
    }
    if (OperationStats != nullptr && Konfig != nullptr) {
        fUserName = Konfig->AktUserName();
        fStanowisko = Konfig->AktStanowisko();
    }
    FRejOperGdzie = -1;
    FSprawdzPrawoDoAktualnegoWiersza = true;
    UstawPrzyciski();
    UstawWygladWin10(*FP_przyciski, *FP_Browse);
    InitCxGridWinMgr();
    SetStanOkna(FStanOkna);
    ZaladujMenuFiltrow();
    if (UseMenuReorder() && BrowseHooks.UtworzMenuReorder) {
        FPopupMenuReorder = BrowseHooks.UtworzMenuReorder(this);
        InitMenuReorder();
        if (FPopupMenuReorder)
            FPopupMenuReorder->PrzygotujEdycjeMenu();
    }
}

void TfRE_formaBazyProsta::InitMenuReorder() {}

void TfRE_formaBazyProsta::InitCxGridWinMgr()
{
    FCxGridWinMgr->SetObjects(this, FP_Browse, FDBGrid, FQueryMain.get(), this, FP_przyciski, FPM_main, FMM_Okno,
                              nullptr);
    FCxGridWinMgr->OnDBcxGridMainDblClick = [this](QObject*) { GridDblClick(); };
    FCxGridWinMgr->OnDBcxGridInsertClick = [this](QObject* Sender) { AfterMarkChange(Sender); };
}

void TfRE_formaBazyProsta::UstawPrzyciski()
{
    const auto przycisk = [this](const QString& name) { return FP_przyciski->findChild<QToolButton*>(name); };
    QToolButton* pokazOkno = przycisk(QStringLiteral("SB_PokazOknoEd"));
    AW_ShowEdWindow->setEnabled(false);
    if (!GetOknaEdModalne()) {
        AW_ShowEdWindow->setVisible(true);
        pokazOkno->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    } else if (Konfig != nullptr && Konfig->OknaEdModalne()) {
        AW_ShowEdWindow->setVisible(false);
    } else {
        AW_ShowEdWindow->setVisible(true);
        pokazOkno->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
        pokazOkno->setText(QString());
    }
    if (Konfig != nullptr && Konfig->BrakPrzyciskuWyjscieNaOknie()) {
        // The button no longer follows any close action.
        FBezSB_Zamknij = true;
        disconnect(AZ_Zamknij, nullptr, FSB_Zamknij, nullptr);
        disconnect(AZ_ZamknijRezygnuj, nullptr, FSB_Zamknij, nullptr);
        if (QAction* akcja = FSB_Zamknij->defaultAction())
            FSB_Zamknij->removeAction(akcja);
        FSB_Zamknij->hide();
        FSB_Zamknij->setEnabled(false);
    }
}

void TfRE_formaBazyProsta::SetStanOkna(TStanOkna Value)
{
    FStanOkna = Value;
    AktualizujAkcjeSlownika();
    if (auto* zamknij = FP_przyciski->findChild<TvhMenuPanel*>(QStringLiteral("P_Zamnkij"))) {
        zamknij->SetFixedMenuWidth(Value == soSlownik ? PCloseDictWidth : PCloseStdWidth);
        FP_przyciski->ArrangeMenu();
        UlozSB_Zamknij();
    }
    // Only over open data: during the set-up the descendant has not given the query its parts yet.
    if (Value != soSlownik || FTylkoAktywneWlaczone || !AS_FiltrColActive->isEnabled() || !FQueryMain->Active())
        return;
    FTylkoAktywneWlaczone = true;
    if (!AS_FiltrColActive->isChecked())
        UruchomAkcje(AS_FiltrColActive);
}

void TfRE_formaBazyProsta::McreateEx(bool Dictionary, bool AutoFiltr, bool OpenQuery)
{
    FNotOpenQuery = !OpenQuery;
    FAutoFiltrDisabled = !AutoFiltr;
    Mcreate(Dictionary);
}

void TfRE_formaBazyProsta::CreateDictionary()
{
    if (FStanOkna == soNone)
        FStanOkna = soSlownik;
    Mcreate(false);
    if (FStanOkna == soSlownik) {
        hide();
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        if (fCacheDictionary)
            WylaczAkcjeListy();
    }
}

void TfRE_formaBazyProsta::WylaczAkcjeListy()
{
    for (QAction* action : {AS_Sort, AS_UstalFiltr, AS_Zlicz, AD_DrukDef})
        action->setEnabled(false);
    FDBGrid->TitleClickSortEnabled = false;
}

void TfRE_formaBazyProsta::CreatePMFiltr() { UruchomHook(BrowseHooks.DrukDef); }

int32_t TfRE_formaBazyProsta::GetAktId() const { return FQueryMain->IdValue().toInt(); }

int64_t TfRE_formaBazyProsta::GetAktId64() const
{
    return FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : 0;
}

bool TfRE_formaBazyProsta::GoToId64(int64_t AId)
{
    if (AId <= 0 || FQueryFields.isEmpty() || !FQueryMain->Active())
        return false;
    const bool found = FQueryMain->Locate(FQueryFields, QVariant::fromValue(AId));
    SyncGridRow();
    return found;
}

bool TfRE_formaBazyProsta::LocateByFields(const QString& AFields, const QVariant& AValues)
{
    if (AValues.isNull() || AValues.toString().isEmpty() || !FQueryMain->Active())
        return false;
    const bool found = FQueryMain->Locate(AFields, AValues);
    SyncGridRow();
    return found;
}

TvhTransaction* TfRE_formaBazyProsta::GetTransakcja() const
{
    return dynamic_cast<TvhTransaction*>(FQueryMain->Transaction());
}

bool TfRE_formaBazyProsta::AkceptujKolumne(QObject*, const QString&) { return true; }

void TfRE_formaBazyProsta::ZmienMiesiac(int32_t, int32_t, int32_t) {}

void TfRE_formaBazyProsta::ZmienRok(int32_t, const QString&) {}

void TfRE_formaBazyProsta::FormularzClick() {}

void TfRE_formaBazyProsta::PodajFlageOpcji(bool& AFlaga) { AFlaga = true; }

void TfRE_formaBazyProsta::WlaczTabeleZaawansowana(QObject*, bool&) {}

void TfRE_formaBazyProsta::FiltrAnulowany() {}

void TfRE_formaBazyProsta::McreateModal(bool Dictionary)
{
    Mcreate(Dictionary);
    hide();
}

void TfRE_formaBazyProsta::mCreateWhereSlownik(bool Dictionary, const QString& aWhere)
{
    SetWhereSlownik(aWhere);
    Mcreate(Dictionary);
}

void TfRE_formaBazyProsta::CreateBrowseSearch(bool Dictionary)
{
    FTypOkna = toBrowseSearch;
    FNotOpenQuery = true;
    Mcreate(Dictionary);
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::WindowSystemMenuHint);
    hide();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    UstawTrybBrowseSearch();
}

void TfRE_formaBazyProsta::UstawTrybBrowseSearch()
{
    AD_Dodaj->setEnabled(false);
    if (FStanOkna == soSlownik)
        return;
    AZ_ZamknijRezygnuj->setText(QStringLiteral("Zamknij"));
    AZ_ZamknijRezygnuj->setVisible(true);
    AZ_ZamknijRezygnuj->setEnabled(true);
    AZ_ZamknijRezygnuj->setShortcut(QKeySequence());
    AZ_Zamknij->setVisible(false);
    AZ_Zamknij->setEnabled(false);
    UstawSB_Zamknij(AZ_ZamknijRezygnuj);
}

void TfRE_formaBazyProsta::CloseData(bool AStorePosition)
{
    if (AStorePosition)
        FParmBeforeClosePos = JestAktualnyWiersz() ? FQueryMain->IdValue() : QVariant();
    FQueryMain->vhClose(QString());
    FModel->Reset();
}

void TfRE_formaBazyProsta::OpenData(bool ARestorePosition)
{
    {
        Global::TKlepsydraScope klepsydra;
        FQueryMain->vhOpen(QString());
    }
    const bool restore = ARestorePosition && !FParmBeforeClosePos.isNull()
                         && !FParmBeforeClosePos.toString().isEmpty();
    if (restore) {
        FQueryMain->DisableControls();
        try {
            FQueryMain->Locate(FQueryMain->IdColumns(), FParmBeforeClosePos);
        } catch (...) {
            FQueryMain->EnableControls();
            throw;
        }
        FQueryMain->EnableControls();
    }
    FModel->Reset();
    SyncGridRow();
}

void TfRE_formaBazyProsta::ShowMdiWindow()
{
    if (IgnoreShow()) {
        Show();
        return;
    }
    QMdiArea* area = Okna::ObszarMDI();
    if (area != nullptr && MdiSubWindow() == nullptr) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        // Only a normal list goes with its closing; the sub-window lets go of any other one.
        sub->setAttribute(Qt::WA_DeleteOnClose, FStanOkna == soNormal);
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    if (oldState.testFlag(Qt::WindowActive) && !newState.testFlag(Qt::WindowActive))
                        FormDeactivate();
                });
    }
    // Docked, the window goes with its closing as the sub-window would have made it; a list that may not dock
    // stays an MDI child.
    if (Okna::DockingOn() && CanDock() && Okna::PokazDokowane(this)) {
        setAttribute(Qt::WA_DeleteOnClose, FStanOkna == soNormal);
        return;
    }
    FTimerWndState->start();
    QMdiSubWindow* sub = MdiSubWindow();
    if (sub)
        sub->show();
    show();
    // Showing an open window brings it to the front as the active one.
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void TfRE_formaBazyProsta::TimerWndStateTimer()
{
    FTimerWndState->stop();
    QWidget* window = MdiSubWindow() != nullptr ? static_cast<QWidget*>(MdiSubWindow()) : this;
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void TfRE_formaBazyProsta::FormShow()
{
    TfRE_formaPozycjaRozmiary::FormShow();
    FZamknieciePrzetworzone = false;
    ClearFingerSearch();
}

void TfRE_formaBazyProsta::ClearFingerSearch() { FDBGrid->ClearFingerSearchBuffer(); }

void TfRE_formaBazyProsta::FormDeactivate()
{
    if (MdiSubWindow() != nullptr)
        FAkcjeWstrzymane = true;
}

void TfRE_formaBazyProsta::SetStatusFiltr(bool AAktywny, const QString& ANazwaFiltru)
{
    QString text;
    if (AAktywny)
        text = ANazwaFiltru.isEmpty() ? QStringLiteral("F I L T R aktywny")
                                      : QStringLiteral("F I L T R aktywny - ") + ANazwaFiltru;
    FSBpanel0->setText(text);
    FSBpanel0->setMinimumWidth(std::max(250, FSBpanel0->sizeHint().width()));
}

QString TfRE_formaBazyProsta::StatusFiltr() const { return FSBpanel0->text(); }

bool TfRE_formaBazyProsta::event(QEvent* event)
{
    const bool handled = TfRE_formaPozycjaRozmiary::event(event);
    if (event->type() == WMRefreshGridLookType && zg_InterfaceProp) {
        FSaveWndOnExit = zg_InterfaceProp->AutoSaveOnExit;
        AW_SaveWnd->setVisible(!FSaveWndOnExit);
    }
    return handled;
}

void TfRE_formaBazyProsta::changeEvent(QEvent* event)
{
    TfRE_formaPozycjaRozmiary::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && FWndControlObject != nullptr)
        FWndControlObject->ZmianaTytulu(this, windowTitle());
}

void TfRE_formaBazyProsta::McreateGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary)
{
    UtworzGoTo(goto_ID_where, goto_ID, Dictionary, false);
}

void TfRE_formaBazyProsta::McreateModalGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary)
{
    FTypOkna = toBrowseSearch;
    UtworzGoTo(goto_ID_where, goto_ID, Dictionary, true);
}

void TfRE_formaBazyProsta::UtworzGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary, bool Modal)
{
    FGoToIDWhere = goto_ID_where;
    FGoToIDInProgress = true;
    FNotOpenQuery = true;
    if (Modal)
        McreateModal(Dictionary);
    else
        Mcreate(Dictionary);
    TvhQuery& query = *FQueryMain;
    query.vhClose(QString());
    query.SetSqlWhereProg2(QString());
    query.SetSqlWhereProg3(QString());
    query.SetSqlWhereMscWystDok(QString());
    query.SetSqlWhereJoinMaker(QString());
    query.SetSqlWhereProgColActive(QString());
    query.SetSqlWhereUser(QString());
    query.SetSqlWhereFilter(QString());
    query.SetSqlWhereProg(goto_ID_where);
    BeforeGoToOpen(goto_ID);
    query.vhOpen(QString());
    FGoToIDInProgress = false;
}

void TfRE_formaBazyProsta::BeforeGoToOpen(int32_t) {}

void TfRE_formaBazyProsta::LoadWindowSettings()
{
    if (qobject_cast<TpropSaverFBP*>(FPropSaver) == nullptr) {
        delete FPropSaver;
        FPropSaver = new TpropSaverFBP(this);
        FPropSaver->SavedClass = this;
    }
    // The dictionary and the search variant keep layouts of their own; rights and filters stay with the
    // rounded id.
    const int32_t id = WindowId();
    const int32_t offset = FTypOkna == toBrowseSearch ? 2 : FStanOkna == soSlownik ? 1 : 0;
    SetWindowId(id + offset);
    try {
        TfRE_formaPozycjaRozmiary::LoadWindowSettings();
    } catch (...) {
        SetWindowId(id);
        throw;
    }
    SetWindowId(id);
}

void TfRE_formaBazyProsta::SaveWindowSettings()
{
    FCxGridWinMgr->StoreDataToSave();
    TfRE_formaPozycjaRozmiary::SaveWindowSettings();
}

void TfRE_formaBazyProsta::SetMaksymalizuj(bool Value)
{
    TfRE_formaPozycjaRozmiary::SetMaksymalizuj(Value);
    AW_ShowNaMaksa->setChecked(Value);
}

void TfRE_formaBazyProsta::FormActivate()
{
    TfRE_formaPozycjaRozmiary::FormActivate();
    FAkcjeWstrzymane = false;
    if (FWndControlObject != nullptr)
        FWndControlObject->Aktywacja(this);
    if (!FKorektaKomp) {
        // One layout pass of the grid's panel once the window is on screen.
        FKorektaKomp = true;
        FP_Browse->resize(FP_Browse->width() + 1, FP_Browse->height());
        FP_Browse->resize(FP_Browse->width() - 1, FP_Browse->height());
    }
    FP_przyciski->ArrangeMenu();
    if (!FPominietoRefreshOnStart)
        FPominietoRefreshOnStart = true;
    else if (!FWylaczRefreshOnActivate && (Konfig == nullptr || Konfig->OdswiezajPrzyPrzalaczaniuOkienka()))
        UruchomAkcje(AS_Refresh);
    if (AS_UstalFiltr->isEnabled())
        AS_UstalFiltr->setEnabled(SprawdzPrawo(60850, 0, false));
    if (BrowseHooks.ScalMenuOkna)
        BrowseHooks.ScalMenuOkna(this, FMM_Okno);
    if (!GetOknaEdModalne()) {
        AW_ShowEdWindow->setEnabled(LiczbaOtwartychOkienEd() > 0);
        if (OstatnioAktywowana() != this) {
            FTimerShowMdiChild->start();
            OstatnioAktywowana() = this;
        }
    }
    if (FCxGridWinMgr->ShowDBcxGridMainOnActivate())
        FCxGridWinMgr->MakeShowDBcxGridMainOnActivate();
    if (FPopupMenuReorder)
        FPopupMenuReorder->UstawMenu(FPM_main, FMM_Okno, WindowId());
}

void TfRE_formaBazyProsta::TimerShowMdiChildTimer()
{
    FTimerShowMdiChild->stop();
    PokazOknoEdMDI(-1);
}

void TfRE_formaBazyProsta::SetStatusInfo(const QString& AText) { FSBpanel1->setText(AText); }

QString TfRE_formaBazyProsta::StatusInfo() const { return FSBpanel1->text(); }

void TfRE_formaBazyProsta::UruchomHook(const std::function<void(TfRE_formaBazyProsta*)>& AHook)
{
    if (AHook)
        AHook(this);
}

void TfRE_formaBazyProsta::CreatePodsumowanie()
{
    if (fSummary != nullptr)
        return;
    FPaSeparator = new QWidget(FP_Browse);
    FPaSeparator->setObjectName(QStringLiteral("FPaSeparator"));
    FPaSeparator->setFixedHeight(FDBGrid->DefaultRowHeight() + 3);
    FPaSeparator->hide();
    FP_Browse->layout()->addWidget(FPaSeparator);
    fSummary = new TSummary(FPaSeparator);
    fSummary->setObjectName(QStringLiteral("fSummary"));
    fSummary->ParentCanGrow = true;
    fSummary->move(0, 2);
    fSummary->CalculatedColumnsType = cd_Currency;
    fSummary->setFixedHeight(FDBGrid->DefaultRowHeight() + 1);
    fSummary->SetDefaultRowHeight(FDBGrid->DefaultRowHeight());
    fSummary->SetGrid(FDBGrid);
    QStringList columns = GetKolumnyPodsumowania().split(u';', Qt::SkipEmptyParts);
    if (!columns.isEmpty())
        fSummary->AddCalculateColumns(columns);
}

void TfRE_formaBazyProsta::PokazPodsumowanieExecute()
{
    if (GetTypPodsumowania() == 0)
        return;
    if (fSummary == nullptr)
        CreatePodsumowanie();
    const bool on = AW_PokazPodsumowanie->isChecked();
    if (on)
        fSummary->Start();
    FPaSeparator->setVisible(on);
}

void TfRE_formaBazyProsta::RunSort()
{
    if (!FQueryMain->Active())
        return;
    if (!fRE_sort) {
        fRE_sort = std::make_unique<TfRE_sort>(nullptr, FDBGrid, FQueryMain.get());
    }
    fRE_sort->LoadFields();
    fRE_sort->RunSortWnd();
    RefreshGrid();
}

void TfRE_formaBazyProsta::AktualizujAkcjeSlownika()
{
    const bool slownik = FStanOkna == soSlownik;
    const bool modalne = GetOknaEdModalne();
    const auto ustaw = [](QAction* action, bool on) {
        action->setVisible(on);
        action->setEnabled(on);
    };
    ustaw(AZ_ZamknijWybierz, slownik);
    ustaw(AZ_ZamknijWyczysc, slownik);
    ustaw(AZ_ZamknijRezygnuj, modalne && slownik);
    ustaw(AZ_Zamknij, modalne && FStanOkna == soNormal);
    AZ_ZamknijRezygnuj->setText(QStringLiteral("Zrezygnuj i zamknij"));
    AZ_ZamknijRezygnuj->setShortcut(modalne && slownik ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    UstawSB_Zamknij(slownik ? AZ_ZamknijRezygnuj : AZ_Zamknij);
}

void TfRE_formaBazyProsta::CreateFilter()
{
    FStanOkna = soFiltr;
    FNotOpenQuery = true;
    Mcreate(false);
    hide();
}

void TfRE_formaBazyProsta::RefreshGrid()
{
    const int row = FQueryMain->Active() ? FQueryMain->RecNo() : 0;
    FModel->Reset();
    if (FQueryMain->Active() && row > 0)
        FQueryMain->SetRecNo(row);
    SyncGridRow();
}

void TfRE_formaBazyProsta::SyncGridRow()
{
    if (!FQueryMain->Active() || FQueryMain->IsEmpty())
        return;
    // Locating a row may have fetched rows the list does not show yet.
    FModel->FollowFetched();
    const QModelIndex index = FModel->index(FQueryMain->RecNo() - 1, 0);
    const QSignalBlocker blocker(FDBGrid->selectionModel());
    FDBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
}

void TfRE_formaBazyProsta::InitEditDM()
{
    if (!DMedycjaClass)
        return;
    if (!GetOknaEdModalne()) {
        if (ZnajdzDMDlaWiersza(FKlEd, false))
            return;
        std::unique_ptr<QObject> module = DMedycjaClass();
        if (auto* v2 = qobject_cast<TDmEdycjaV2*>(module.get()))
            v2->IsMdi = true;
        else if (auto* v1 = qobject_cast<TREDmEdycja*>(module.get()))
            v1->IsMdi = true;
        else
            throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
        FListaDMV2->Add(std::move(module));
        SetProperDataModule(FListaDMV2->Count() - 1);
        return;
    }
    if (FEditModule)
        return;
    FEditModule = DMedycjaClass();
    FDmEdycjaV2 = qobject_cast<TDmEdycjaV2*>(FEditModule.get());
    FDMedycja = qobject_cast<TREDmEdycja*>(FEditModule.get());
    if (FDmEdycjaV2 == nullptr && FDMedycja == nullptr) {
        FEditModule.reset();
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    }
}

namespace {

template <class T>
void UtworzModul(QObject* AOwner, const TfRE_formaBazyProsta::TDMedycjaClass& AClass, T*& Reference)
{
    Reference = nullptr;
    std::unique_ptr<QObject> module = AClass();
    auto* typed = qobject_cast<T*>(module.get());
    if (typed == nullptr)
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    module.release()->setParent(AOwner);
    Reference = typed;
}

} // namespace

void TfRE_formaBazyProsta::CreateDM(const TDMedycjaClass& InstanceClass, TREDmEdycja*& Reference)
{
    UtworzModul(this, InstanceClass, Reference);
}

void TfRE_formaBazyProsta::CreateDMv2(const TDMedycjaClass& InstanceClass, TDmEdycjaV2*& Reference)
{
    UtworzModul(this, InstanceClass, Reference);
}

bool TfRE_formaBazyProsta::SaveDBGridSortPossible(const QTableView* ADBGrid)
{
    const TDataSet* dataSet = nullptr;
    if (const auto* grid = qobject_cast<const TKrDBGrid*>(ADBGrid))
        dataSet = grid->DataSet();
    else if (const auto* model = ADBGrid != nullptr ? qobject_cast<const TDataSetTableModel*>(ADBGrid->model()) : nullptr)
        dataSet = model->DataSet();
    return dynamic_cast<const TvhQuery*>(dataSet) != nullptr;
}

bool TfRE_formaBazyProsta::LoadDBGridSortPossible(const QTableView* ADBGrid)
{
    return qobject_cast<const TKrDBGrid*>(ADBGrid) != nullptr;
}

void TfRE_formaBazyProsta::CreateListaDM()
{
    if (FListaDMV2)
        return;
    FListaDMV2 = std::make_unique<TListaDM>();
    // The kind of the modules is known from the first one made; a probe module would open queries.
    FListaDMV2->SetId64(fID64);
}

bool TfRE_formaBazyProsta::ZnajdzDMDlaWiersza(Global::Tklawisz Key, bool NoFallback)
{
    if (GetOknaEdModalne())
        return false;
    CreateListaDM();
    const int64_t id = AktId();
    const auto id32 = static_cast<int32_t>(id);
    int index = -1;
    if (Key != Global::F0) {
        if (Key != Global::F3)
            index = FListaDMV2->GetIndexByIdWew(id32, id);
        if (index < 0 && !NoFallback)
            index = FListaDMV2->GetIndexByIdWew(-2, -2);
    } else {
        index = FListaDMV2->GetIndexByIdWew(id32, id);
        if (index < 0 && !NoFallback)
            index = FListaDMV2->GetLastGreaterIndexByIdWew(-2, -2);
    }
    if (index < 0)
        return false;
    SetProperDataModule(index);
    return true;
}

void TfRE_formaBazyProsta::SetProperDataModule(int AIndex)
{
    FListaDMV2->SetProperDataModule(AIndex, FDMedycja, FDmEdycjaV2);
    FListaDMV2->SetIsDmV2(FDmEdycjaV2 != nullptr);
}

bool TfRE_formaBazyProsta::PokazOtwarteOknoEd(Global::Tklawisz Key)
{
    if (GetOknaEdModalne())
        return false;
    if ((Key == Global::F2 || Key == Global::F5 || Key == Global::F8) && JestAktualnyWiersz()
        && ZnajdzDMDlaWiersza(Global::F0, true)) {
        ShowMdiEdWindow();
        return true;
    }
    return PozwolKolejneOknoEd(Key);
}

bool TfRE_formaBazyProsta::PozwolKolejneOknoEd(Global::Tklawisz) { return false; }

void TfRE_formaBazyProsta::ShowMdiEdWindow()
{
    if (GetOknaEdModalne())
        return;
    if (FDmEdycjaV2 != nullptr)
        FDmEdycjaV2->ShowMdiWindow();
    else if (FDMedycja != nullptr && FDMedycja->IsMdi)
        FDMedycja->ShowMdiWindow();
}

void TfRE_formaBazyProsta::PokazOknoEdMDI(int AIndex)
{
    if (GetOknaEdModalne())
        return;
    if (AIndex == -1) {
        if (ZnajdzDMDlaWiersza(Global::F0, false))
            ShowMdiEdWindow();
        return;
    }
    if (AIndex < 0 || AIndex >= FListaDMV2->Count())
        return;
    SetProperDataModule(AIndex);
    ShowMdiEdWindow();
}

int TfRE_formaBazyProsta::LiczbaOtwartychOkienEd() const
{
    if (!FListaDMV2)
        return 0;
    int count = 0;
    for (int i = 0; i < FListaDMV2->Count(); ++i)
        if (FListaDMV2->IdWewGreater(i, -2, -2))
            ++count;
    return count;
}

void TfRE_formaBazyProsta::OdswiezMenuOkienEd()
{
    FPM_ShowEdWindows->clear();
    if (!FListaDMV2)
        return;
    for (int i = FListaDMV2->Count() - 1; i >= 0; --i) {
        QString caption;
        if (FListaDMV2->IdWewEqueel(i, -1, -1))
            caption = QStringLiteral("Dodaj    (F3) ");
        else if (FListaDMV2->IdWewGreater(i, -2, -2))
            caption = FListaDMV2->GetKlEd(i) == Global::F2 ? QStringLiteral("Pokaż    (F2) ")
                                                           : QStringLiteral("Popraw (F5) ");
        else
            continue;
        QAction* item = FPM_ShowEdWindows->addAction(caption + QStringLiteral(": ")
                                                     + FListaDMV2->GetNameShowEdWindowOpen(i));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { PokazOknoEdMDI(i); });
    }
}

bool TfRE_formaBazyProsta::OdswiezaPrzyZamknieciu() const
{
    return !GetOknaEdModalne() && FDmEdycjaV2 == nullptr && FDMedycja != nullptr
           && FDMedycja->IsOnCloseMDIImplemended();
}

void TfRE_formaBazyProsta::ZwolnijDM()
{
    if (!FListaDMV2)
        return;
    QObject* current = FDmEdycjaV2 != nullptr ? static_cast<QObject*>(FDmEdycjaV2) : FDMedycja;
    const int index = FListaDMV2->IndexOf(current);
    if (index >= 0)
        FListaDMV2->Zwolnij(index);
    AW_ShowEdWindow->setEnabled(LiczbaOtwartychOkienEd() > 0);
}

void TfRE_formaBazyProsta::PrzedObsKl(Global::Tklawisz Key)
{
    if (Key == Global::F8)
        PrintRBReportsF3F5F8(Key);
    if (!OdswiezaPrzyZamknieciu())
        return;
    TREDmEdycja* module = FDMedycja;
    const Global::Tklawisz key = FKlEd;
    // The list that bound the module hears of the closing, whichever module is current by then.
    module->OnCloseWhenIfMDI_ReFormaBazyProsta = [this, module, key](bool& AResult, int32_t AID) {
        SetProperDataModule(FListaDMV2->IndexOf(module));
        FKlEd = key;
        CloseWhenIfMDI(AResult, AID);
    };
}

void TfRE_formaBazyProsta::PoEdycji(Global::Tklawisz Key)
{
    if (Key == Global::F3 || Key == Global::F5)
        PrintRBReportsF3F5F8(Key);
}

void TfRE_formaBazyProsta::PrintRBReportsF3F5F8(Global::Tklawisz) {}

bool TfRE_formaBazyProsta::DrukujFormularzeAutomatycznie() const
{
    return Konfig != nullptr && Konfig->DrukWydrukAutomatRBFormularzF3F5F8() && !FForceNotPrintRBReportsF3F5F8;
}

bool TfRE_formaBazyProsta::ObsKlModulu(Global::Tklawisz Key, int64_t& Id)
{
    const auto wasko = [](int64_t id) {
        if (id < INT32_MIN || id > INT32_MAX)
            throw Exception(QStringLiteral("Identyfikator wiersza poza zakresem: ") + QString::number(id));
        return static_cast<int32_t>(id);
    };
    if (FDmEdycjaV2 != nullptr) {
        // A version 2 module takes 32-bit ids: a 64-bit list passes those that fit.
        int32_t id32 = wasko(Id);
        FDmEdycjaV2->SetNoAbortInObsKl(true);
        const bool changed = FDmEdycjaV2->ObsKl(Key, id32, FDodFunkcjaEd);
        Id = id32;
        return changed;
    }
    if (FDMedycja == nullptr)
        return false;
    if (fID64)
        return FDMedycja->ObsKl64(Key, Id);
    int32_t id32 = wasko(Id);
    const bool changed = FDMedycja->ObsKl(Key, id32);
    Id = id32;
    return changed;
}

bool TfRE_formaBazyProsta::WywolajEdycje(Global::Tklawisz Key)
{
    if (!GetOknaEdModalne())
        return WywolajEdycjeMdi(Key);
    FKlEd = Key;
    bool changed = false;
    try {
        InitEditDM();
        int64_t id = FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : -1;
        FEditWindowActive = true;
        PrzedObsKl(Key);
        changed = ObsKlModulu(Key, id);
        FEditWindowActive = false;
        if (changed && Key != Global::F2) {
            OdswiezPoEdycji(Key, id);
            PoEdycji(Key);
            FDataModified = true;
        }
    } catch (...) {
        FEditWindowActive = false;
        FKlEd = Global::F0;
        throw;
    }
    FLastDodFunkcjaEd = FDodFunkcjaEd;
    FKlEd = Global::F0;
    return changed;
}

bool TfRE_formaBazyProsta::WywolajEdycjeMdi(Global::Tklawisz Key)
{
    if (PokazOtwarteOknoEd(Key))
        return false;
    FKlEd = Key;
    const bool counted = Key == Global::F3 || Key == Global::F5;
    bool changed = false;
    bool staysBound = false;
    try {
        InitEditDM();
    } catch (...) {
        FKlEd = Global::F0;
        throw;
    }
    if (counted)
        ++LicznikEdycji;
    try {
        int64_t id = FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : -1;
        FEditWindowActive = true;
        PrzedObsKl(Key);
        AW_ShowEdWindow->setEnabled(true);
        changed = ObsKlModulu(Key, id);
        FEditWindowActive = false;
        staysBound = OdswiezaPrzyZamknieciu();
        if (changed && Key != Global::F2 && !staysBound) {
            OdswiezPoEdycji(Key, id);
            PoEdycji(Key);
            FDataModified = true;
        }
    } catch (...) {
        FEditWindowActive = false;
        if (counted)
            --LicznikEdycji;
        ZwolnijDM();
        FKlEd = Global::F0;
        throw;
    }
    if (counted)
        --LicznikEdycji;
    FLastDodFunkcjaEd = FDodFunkcjaEd;
    if (!staysBound) {
        ZwolnijDM();
        FKlEd = Global::F0;
    }
    return changed;
}

void TfRE_formaBazyProsta::CloseWhenIfMDI(bool& AResult, int32_t AID)
{
    try {
        if (AResult && FKlEd != Global::F2) {
            OdswiezPoEdycji(FKlEd, AID);
            PoEdycji(FKlEd);
            FDataModified = true;
        }
        FLastDodFunkcjaEd = FDodFunkcjaEd;
    } catch (...) {
        ZwolnijDM();
        FKlEd = Global::F0;
        throw;
    }
    ZwolnijDM();
    FKlEd = Global::F0;
}

void TfRE_formaBazyProsta::OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id)
{
    if (FQueryMain->NullUpdatableQuery())
        FQueryMain->ReQueryNullUpdate(Key, QVariant::fromValue(Id), QString());
    else
        FQueryMain->ReQuery(Key, QVariant::fromValue(Id), QString());
    FModel->Reset();
    LocateNewRow(Key, Id);
    SyncGridRow();
}

void TfRE_formaBazyProsta::LocateNewRow(Global::Tklawisz Key, int64_t Id)
{
    if (Key != Global::F3 || !FQueryMain->Active() || Id <= 0 || FQueryMain->IdValue().toLongLong() == Id)
        return;
    if (!FQueryMain->Locate(FQueryMain->IdColumns(), QVariant::fromValue(Id)))
        Inf(QStringLiteral("Dodany wiersz nie znalazł się w spisie. ^Wiersz nie spełnia warunków wyświetlania "
                           "określonych dla aktualnego spisu."),
            100);
}

bool TfRE_formaBazyProsta::MaPrawo(int32_t Right, bool ShowNoAccess) const
{
    return FWlasneSprPraw || SprawdzPrawo(GetWindowIdPraw(), Right, ShowNoAccess);
}

void TfRE_formaBazyProsta::WykonajAkcjeEdycji(Global::Tklawisz Key)
{
    if (Key != Global::F3 && !JestAktualnyWiersz())
        return;
    WywolajEdycje(Key);
}

bool TfRE_formaBazyProsta::SprawdzPrawo(int32_t AWindowId, int32_t AActionId, bool AWithWindow) const
{
    return FDisablePrawa || WindowRights::JestPrawo(AWindowId, AActionId, AWithWindow);
}

int TfRE_formaBazyProsta::ShowModalWindow(bool CloseWithEsc)
{
    hide();
    // The close button becomes a plain close, with Esc when asked.
    AZ_ZamknijRezygnuj->setText(QStringLiteral("Zamknij"));
    AZ_ZamknijRezygnuj->setVisible(true);
    AZ_ZamknijRezygnuj->setEnabled(true);
    AZ_ZamknijRezygnuj->setShortcut(CloseWithEsc ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    AZ_Zamknij->setVisible(false);
    AZ_Zamknij->setEnabled(false);
    UstawSB_Zamknij(AZ_ZamknijRezygnuj);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    FEscZamyka = CloseWithEsc;
    const int result = ShowModal();
    FEscZamyka = false;
    AktualizujAkcjeSlownika();
    return result;
}

bool TfRE_formaBazyProsta::GoToId(int32_t AId)
{
    if (AId <= 0 || FQueryFields.isEmpty())
        return false;
    if (!FQueryMain->Active()) {
        FQueryMain->vhOpen(QString());
        FModel->Reset();
    }
    const bool found = FQueryMain->Locate(FQueryFields, AId);
    SyncGridRow();
    return found;
}

TDictionaryResult TfRE_formaBazyProsta::UruchomSlownik()
{
    SyncGridRow();
    hide();
    ShowModal();
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue)
{
    FDataModified = false;
    FQueryFields = IdFieldName;
    FDictionaryResult = drNone;
    FAnswerFieldValue = 0;
    SetStanOkna(soSlownik);
    GoToId(IdValue);
    UruchomSlownik();
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValues.toInt() : 0;
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd64(const QString& IdFieldName, int64_t& IdValue)
{
    FDataModified = false;
    FQueryFields = IdFieldName;
    FDictionaryResult = drNone;
    FAnswerFieldValue64 = 0;
    SetStanOkna(soSlownik);
    FSlownik64 = true;
    try {
        GoToId64(IdValue);
        UruchomSlownik();
    } catch (...) {
        FSlownik64 = false;
        throw;
    }
    FSlownik64 = false;
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValue64 : 0;
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWnd(const QString& FieldNames, QVariant& FieldValues)
{
    FDataModified = false;
    FQueryFields = FieldNames;
    FDictionaryResult = drNone;
    SetStanOkna(soSlownik);
    if (!FieldNames.isEmpty() && !FieldNames.contains(u';') && FQueryMain->FindField(FieldNames) != nullptr)
        LocateByFields(FieldNames, FieldValues);
    UruchomSlownik();
    FieldValues = FDictionaryResult == drOk ? FAnswerFieldValues : QVariant();
    return FDictionaryResult;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndZazn(const QString& FieldNames, QVariant& FieldValues)
{
    const TDictionaryResult result = ShowDictionaryWnd(FieldNames, FieldValues);
    if (result == drOk && FSelectFromListType == biblStr::sftMarked && FQueryMain->MarkedRows() != nullptr)
        FieldValues = FQueryMain->MarkedRows()->GetMarkRowsAsString();
    return result;
}

QVariant TfRE_formaBazyProsta::GetAnswerValues() const
{
    if (FQueryFields.isEmpty() || !FQueryMain->Active())
        return QVariant();
    const QStringList names = FQueryFields.split(u';');
    const auto value = [this](const QString& name) {
        const TField* field = FQueryMain->FindField(name);
        return field == nullptr || field->IsNull() ? QVariant() : field->Value();
    };
    if (names.size() == 1)
        return value(names.front());
    QVariantList values;
    for (const QString& name : names)
        values << value(name);
    return values;
}

biblStr::TSelectFromListType TfRE_formaBazyProsta::CreateZakresWyboru()
{
    FSelectFromListType = TfZakresWyboru::RunS(QMainGetDefSelection(), FMultiSelDictUserDefFunName);
    return FSelectFromListType;
}

bool TfRE_formaBazyProsta::ZakresWyboruPrzyjety()
{
    if (!FMultiSelectDictionary || FNiePokazywacOknaZakresuWyboru)
        return true;
    return CreateZakresWyboru() != biblStr::sftCancel && AcceptListSelection();
}

void TfRE_formaBazyProsta::AZ_ZamknijWybierzExecute()
{
    if (FDisableWybierzZeSlownik)
        return;
    if (FSlownik64) {
        const TField* answer = FQueryMain->Active() ? FQueryMain->FindField(FQueryFields) : nullptr;
        FAnswerFieldValue64 = answer == nullptr || answer->IsNull() ? 0 : answer->Value().toLongLong();
        FDictionaryResult = drOk;
        done(mrOk);
        return;
    }
    if (FOnSelectRowWhenSlownik) {
        if (!ZakresWyboruPrzyjety())
            return;
        bool close = true;
        FOnSelectRowWhenSlownik(this, static_cast<int32_t>(AktId()), close);
        FDictionaryResult = drOk;
        if (close)
            done(mrOk);
        return;
    }
    if (!JestAktualnyWiersz()) {
        FDictionaryResult = drCancel;
    } else {
        if (!ZakresWyboruPrzyjety())
            return;
        FDictionaryResult = drOk;
    }
    if (FDictionaryResult == drOk && FSprawdzPrawoDoAktualnegoWiersza && !MoznaWybracWiersz())
        return;
    if (FDictionaryResult == drOk && !MoznaZamknacZWyborem()) {
        FDictionaryResult = drCancel;
        return;
    }
    FAnswerFieldValues = GetAnswerValues();
    FAnswerFieldValue = FAnswerFieldValues.toInt();
    if (fMaxIloscZaznaczonych != 0 && FQueryMain->MarkedRows() != nullptr) {
        const int32_t marked = FQueryMain->MarkCount();
        if (marked > fMaxIloscZaznaczonych) {
            Inf(QStringLiteral("Zaznaczono %1 wierszy. Maksymalnie można zaznaczyć %2.").arg(marked).arg(fMaxIloscZaznaczonych)
                    + u'\n' + QStringLiteral("W celu wybrania większej ilości wierszy można określić filtr."),
                100);
            return;
        }
        if (marked == 0) {
            Inf(QStringLiteral("Nie zaznaczono żadnego wiersza."), 100);
            return;
        }
    }
    done(mrOk);
}

QString TfRE_formaBazyProsta::WarunekLike(const QString& aText, const QStringList& aFields,
                                          const QString& aAdditionalWhere)
{
    // The text stays inside its string literal: every quote is doubled.
    QString text = aText.trimmed();
    text.replace(u'\'', QStringLiteral("''"));
    QStringList pieces;
    for (const QString& field : aFields)
        pieces << QStringLiteral("(upper(%1) like upper('%%2%'))").arg(field, text);
    QString condition = pieces.isEmpty() ? QString() : u'(' + pieces.join(QStringLiteral(" or ")) + u')';
    if (!aAdditionalWhere.isEmpty())
        condition += condition.isEmpty() ? u'(' + aAdditionalWhere + u')'
                                         : QStringLiteral(" and (") + aAdditionalWhere + u')';
    return condition;
}

TDictionaryResult TfRE_formaBazyProsta::SzukajLike(const TListFactory& AFactory, QString& aId, const QString& aText,
                                                   const QStringList& aFields, bool aAlwaysShow,
                                                   const QString& aAdditionalWhere, bool aZazn)
{
    std::unique_ptr<TfRE_formaBazyProsta> list = AFactory();
    if (aZazn)
        list->PrepareMark(list->QueryMain());
    TvhQuery& query = *list->QueryMain();
    query.vhClose(QString());
    const QString remembered = query.SqlWhereProg();
    const auto withRemembered = [&remembered](const QString& condition) {
        if (remembered.isEmpty() || condition.isEmpty())
            return remembered.isEmpty() ? condition : remembered;
        return remembered + QStringLiteral(" and ") + condition;
    };
    const QString condition = WarunekLike(aText, aFields, aAdditionalWhere);
    if (!condition.isEmpty()) {
        query.SetSqlWhereProg(withRemembered(condition));
        query.vhOpen(QString());
        if (!aAlwaysShow && query.vhRecordCount(QString()) == 1) {
            aId = query.IdValue().toString();
            return drOk;
        }
        if (query.IsEmpty()) {
            query.vhClose(QString());
            QString additional;
            if (!aAdditionalWhere.isEmpty())
                additional = u'(' + aAdditionalWhere + u')';
            query.SetSqlWhereProg(withRemembered(additional));
            query.vhOpen(QString());
        }
    } else if (!query.Active()) {
        query.vhOpen(QString());
    }
    list->FModel->Reset();
    QVariant values;
    const TDictionaryResult result = aZazn ? list->ShowDictionaryWndZazn(query.IdColumns(), values)
                                           : list->ShowDictionaryWnd(query.IdColumns(), values);
    if (result == drOk)
        aId = values.toString();
    return result;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndLike(const TListFactory& AFactory, int32_t& aId,
                                                              const QString& aText, const QStringList& aFields,
                                                              bool aAlwaysShow, const QString& aAdditionalWhere)
{
    QString id;
    const TDictionaryResult result = SzukajLike(AFactory, id, aText, aFields, aAlwaysShow, aAdditionalWhere, false);
    if (result == drOk)
        aId = id.toInt();
    return result;
}

TDictionaryResult TfRE_formaBazyProsta::ShowDictionaryWndLikeZazn(const TListFactory& AFactory, QString& aId,
                                                                  const QString& aText, const QStringList& aFields,
                                                                  bool aAlwaysShow, const QString& aAdditionalWhere)
{
    return SzukajLike(AFactory, aId, aText, aFields, aAlwaysShow, aAdditionalWhere, true);
}

void TfRE_formaBazyProsta::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        TfRE_formaPozycjaRozmiary::keyPressEvent(event);
        return;
    }
    // While the user filter is on, Esc switches it off.
    if (AS_FiltrAktywny->isChecked()) {
        UruchomAkcje(AS_FiltrAktywny);
        return;
    }
    // Esc cancels a dictionary run ("Zrezygnuj i zamknij") or closes a window shown by ShowModalWindow;
    // anywhere else it is used up.
    if (FStanOkna == soSlownik) {
        FDictionaryResult = drCancel;
        done(mrCancel);
    } else if (FEscZamyka) {
        done(mrCancel);
    }
}

void TfRE_formaBazyProsta::closeEvent(QCloseEvent* event)
{
    if (FListaDMV2) {
        for (int i = 0; i < FListaDMV2->Count(); ++i) {
            if (FListaDMV2->IdWewGreater(i, -2, -2)) {
                if (FListaDMV2->GetKlEd(i) == Global::F2)
                    continue;
                Inf(QStringLiteral("Na oknie : \"") + windowTitle()
                        + QStringLiteral("\"^jesteś w trakcie edycji.^^Zapisz lub anuluj zmiany."),
                    100);
                FLastCloseAction = caNone;
                event->ignore();
                return;
            }
        }
        // Show windows go with the list.
        for (int i = 0; i < FListaDMV2->Count(); ++i)
            if (FListaDMV2->IdWewGreater(i, -2, -2))
                FListaDMV2->CloseMdiWindow(i);
    }
    if (FPopupMenuReorder)
        FPopupMenuReorder->ZwolnijZapytania();
    TfRE_formaPozycjaRozmiary::closeEvent(event);
    if (!event->isAccepted())
        FLastCloseAction = caNone;
    else if ((MdiSubWindow() != nullptr ? static_cast<QWidget*>(MdiSubWindow()) : this)->testAttribute(Qt::WA_DeleteOnClose))
        FLastCloseAction = caFree;
    else
        FLastCloseAction = caHide;
}

void TfRE_formaBazyProsta::FormClose()
{
    if (FZamknieciePrzetworzone)
        return;
    FZamknieciePrzetworzone = true;
    TfRE_formaPozycjaRozmiary::FormClose();
}

void TfRE_formaBazyProsta::reject()
{
    if (FDictionaryResult == drNone)
        FDictionaryResult = drCancel;
    done(mrCancel);
}

void TfRE_formaBazyProsta::PrepareMark(TvhQuery* AQuery, const QString& MarkColumnName)
{
    PrepareMarkFocus(AQuery, FDBGrid, MarkColumnName);
}

void TfRE_formaBazyProsta::PrepareMarkFocus(TvhQuery* AQuery, QWidget* AFocusControlActive,
                                            const QString& MarkColumnName)
{
    if (AQuery == nullptr)
        return;
    FMarkQuery = AQuery;
    FFocusControlActive = AFocusControlActive;
    AQuery->PrepareMark(MarkColumnName);
    UstawAkcjeZaznaczania(true);
}

void TfRE_formaBazyProsta::UnPrepareMark()
{
    if (FMarkQuery != nullptr)
        FMarkQuery->UnPrepareMark();
    FMarkQuery = nullptr;
    UstawAkcjeZaznaczania(false);
}

void TfRE_formaBazyProsta::UstawAkcjeZaznaczania(bool AOn)
{
    for (QAction* action : {AM_ZaznOdzn, AM_ZaznAll, AM_OdznAll, AM_OdwrocZazn}) {
        action->setVisible(AOn);
        action->setEnabled(AOn);
    }
}

void TfRE_formaBazyProsta::SetMultiSelectDictionary(bool Value)
{
    FMultiSelectDictionary = Value;
    const bool marking = FQueryMain->MarkEnabled();
    if (Value && !marking)
        PrepareMark(FQueryMain.get());
    else if (!Value && marking)
        UnPrepareMark();
}

void TfRE_formaBazyProsta::AfterMarkChange(QObject*) {}

void TfRE_formaBazyProsta::Zaznaczanie(QAction* AAction)
{
    // The keys belong to the marking control, or to the advanced grid when it is the main one.
    const bool zaawansowana = FCxGridWinMgr->IsDBcxGridMain();
    if (FMarkQuery == nullptr
        || (!zaawansowana && (FFocusControlActive == nullptr || !FFocusControlActive->hasFocus())))
        return;
    if (AAction == AM_ZaznOdzn) {
        if (!FMarkQuery->Active() || FMarkQuery->IsEmpty())
            return;
        FMarkQuery->ReverseMarkRow();
        FMarkQuery->vhNext(QString());
    } else {
        const bool disabled = FRefreshDisabled;
        FRefreshDisabled = true;
        try {
            if (AAction == AM_ZaznAll)
                FMarkQuery->MarkAllRows();
            else if (AAction == AM_OdznAll) {
                FMarkQuery->UnMarkAllRows(false);
                if (zaawansowana)
                    FQueryMain->vhRefresh(QString());
            } else
                FMarkQuery->ReverseMarkAllRows();
        } catch (...) {
            FRefreshDisabled = disabled;
            throw;
        }
        FRefreshDisabled = disabled;
    }
    if (FMarkQuery == FQueryMain.get())
        SyncGridRow();
    FFocusControlActive->update();
    if (auto* view = qobject_cast<QAbstractItemView*>(FFocusControlActive))
        view->viewport()->update();
    AfterMarkChange(AAction);
}

biblStr::TSelectFromListType TfRE_formaBazyProsta::QMainGetDefSelection() const
{
    return FQueryMain->AnyRowMarked() ? biblStr::sftMarked : biblStr::sftOneSelected;
}

int32_t TfRE_formaBazyProsta::QMainIloscDoPentli()
{
    switch (FSelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        return 1;
    case biblStr::sftMarked:
        return FQueryMain->MarkCount();
    case biblStr::sftAll:
        return FQueryMain->vhRecordCount(QString());
    default:
        return 0;
    }
}

bool TfRE_formaBazyProsta::IdzDoId(int64_t AId)
{
    return FQueryMain->Locate(FQueryMain->IdColumns(), QVariant::fromValue(AId));
}

bool TfRE_formaBazyProsta::QMainPierwszyPentla(bool aWgKolZaz)
{
    switch (FSelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        return true;
    case biblStr::sftAll:
        return FQueryMain->vhFirst(QString()) && !FQueryMain->IsEmpty();
    case biblStr::sftMarked:
        if (aWgKolZaz && FQueryMain->MarkedRows() != nullptr) {
            FIndexQueryMainMarked = -1;
            return QMainNastepnyPentla(true);
        }
        if (!FQueryMain->vhFirst(QString()) || FQueryMain->IsEmpty())
            return false;
        return FQueryMain->RowMarked() || QMainNastepnyPentla(false);
    default:
        return false;
    }
}

bool TfRE_formaBazyProsta::QMainNastepnyPentla(bool aWgKolZaz)
{
    switch (FSelectFromListType) {
    case biblStr::sftAll:
        FQueryMain->vhNext(QString());
        return !FQueryMain->Eof();
    case biblStr::sftMarked:
        if (aWgKolZaz && FQueryMain->MarkedRows() != nullptr) {
            const TvhBitSet& marks = *FQueryMain->MarkedRows();
            // Ids the list no longer holds (a filter, a delete) are passed over.
            for (int i = FIndexQueryMainMarked + 1; i < marks.IloscZaznaczonych(); ++i) {
                if (IdzDoId(marks.GetItem(i))) {
                    FIndexQueryMainMarked = i;
                    return true;
                }
            }
            FIndexQueryMainMarked = marks.IloscZaznaczonych();
            return false;
        }
        for (;;) {
            FQueryMain->vhNext(QString());
            if (FQueryMain->Eof())
                return false;
            if (FQueryMain->RowMarked())
                return true;
        }
    default:
        return false;
    }
}

void TfRE_formaBazyProsta::Odswiez()
{
    if (FRefreshDisabled || FEditWindowActive || FQueryMain->IdColumns().isEmpty() || !FQueryMain->Active())
        return;
    FQueryMain->vhRefresh(QString());
    RefreshGrid();
}

void TfRE_formaBazyProsta::RunZlicz()
{
    if (!FQueryMain->Active())
        return;
    if (FCxGridWinMgr->IsDBcxGridMainAndFiltering()) {
        Inf(QStringLiteral("Opcja niedostępna przy włączonym filtrze w tabeli zaawansowanej."), 100);
        return;
    }
    if (!fRE_Zlicz) {
        fRE_Zlicz = std::make_unique<TfRE_Zlicz>();
        fRE_Zlicz->Mcreate(FQueryMain.get());
        fRE_Zlicz->Load_Fields();
        fRE_Zlicz->SetPropRB_Licz(FRB_Licz);
        fRE_Zlicz->SetPropRB_Group(FRB_Group);
        fRE_Zlicz->SetPropRB_Zaznacz(FRB_Zaznacz);
        fRE_Zlicz->SetPropCB_Oper(FCB_Oper);
        fRE_Zlicz->SetPropCB_KolOper(FCB_KolOper);
        fRE_Zlicz->SetPropCB_KolOper2(FCB_KolOper2);
        fRE_Zlicz->SetPropCB_KolGrup(FCB_KolGrup);
        fRE_Zlicz->SetPropCB_Sort(FCB_Sort);
    } else {
        fRE_Zlicz->Load_Fields();
    }
    fRE_Zlicz->FParentWindowCaption = windowTitle();
    fRE_Zlicz->RUN();
    FRB_Licz = fRE_Zlicz->PropRB_Licz();
    FRB_Group = fRE_Zlicz->PropRB_Group();
    FRB_Zaznacz = fRE_Zlicz->PropRB_Zaznacz();
    FCB_Oper = fRE_Zlicz->PropCB_Oper();
    FCB_KolOper = fRE_Zlicz->PropCB_KolOper();
    FCB_KolOper2 = fRE_Zlicz->PropCB_KolOper2();
    FCB_KolGrup = fRE_Zlicz->PropCB_KolGrup();
    FCB_Sort = fRE_Zlicz->PropCB_Sort();
}

void TfRE_formaBazyProsta::EnableFiltrColActive(const QString& AColActivePrefix, const QString& AColActiveName)
{
    FColActivePrefix = AColActivePrefix;
    FColActiveName = AColActiveName;
    AS_FiltrColActive->setVisible(true);
    AS_FiltrColActive->setEnabled(true);
    if (auto* find = FP_przyciski->findChild<TvhMenuPanel*>(QStringLiteral("P_find"))) {
        find->SetFixedMenuWidth(138);
        FP_przyciski->ArrangeMenu();
    }
}

void TfRE_formaBazyProsta::FiltrColActiveExecute()
{
    if (!AS_FiltrColActive->isEnabled()) {
        Inf(QStringLiteral("Nie można ustawić filtru ponieważ funkcja jest nieaktywna."), 100);
        return;
    }
    const bool checked = AS_FiltrColActive->isChecked();
    const QString previous = FQueryMain->SqlWhereProgColActive();
    Global::TKlepsydraScope klepsydra;
    try {
        FQueryMain->Close();
        FQueryMain->SetSqlWhereProgColActive(
            checked ? QStringLiteral("(%1.%2 = 1)").arg(FColActivePrefix, FColActiveName) : QString());
        FQueryMain->Open();
    } catch (const std::exception& e) {
        // The list goes back to the condition it had, and the switch shows that condition.
        BladOk(ExceptionMessage(e), 100);
        FQueryMain->SetSqlWhereProgColActive(previous);
        AS_FiltrColActive->setChecked(!previous.isEmpty());
        if (!FQueryMain->Active())
            FQueryMain->vhOpen(QString());
    }
    FModel->Reset();
    SyncGridRow();
}

bool TfRE_formaBazyProsta::eventFilter(QObject* watched, QEvent* event)
{
    // While the user filter is on, Esc is the window's key (it switches the filter off), not a shortcut's.
    if (watched == FDBGrid && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && AS_FiltrAktywny->isChecked()) {
            event->accept();
            return true;
        }
    }
    if (watched != FDBGrid || event->type() != QEvent::KeyPress)
        return TfRE_formaPozycjaRozmiary::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    QAction* action = nullptr;
    if (key->key() == Qt::Key_Insert) {
        if (modifiers == Qt::NoModifier)
            action = AM_ZaznOdzn;
        else if (modifiers == Qt::ShiftModifier)
            action = AM_ZaznAll;
        else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            action = AM_OdznAll;
        else
            action = AM_OdwrocZazn;
    } else if (key->key() == Qt::Key_L && modifiers == Qt::ControlModifier) {
        action = AS_Zlicz;
    } else if (key->key() == Qt::Key_F7 && modifiers == Qt::ControlModifier) {
        action = AS_FiltrAktywny;
    } else if (key->key() == Qt::Key_F7 && modifiers == Qt::ShiftModifier) {
        // The switch turns before it runs, as a click on it would.
        if (AS_FiltrColActive->isEnabled())
            AS_FiltrColActive->setChecked(!AS_FiltrColActive->isChecked());
        FiltrColActiveExecute();
        return true;
    } else if (key->modifiers() != Qt::NoModifier) {
        return false;
    }
    switch (action != nullptr ? -1 : key->key()) {
    case -1:
        break;
    case Qt::Key_F11:
        action = AS_Refresh;
        break;
    case Qt::Key_F4:
        action = AS_Sort;
        break;
    case Qt::Key_F7:
        action = AS_UstalFiltr;
        break;
    case Qt::Key_F9:
        action = AD_Druk;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FStanOkna == soSlownik) {
            AZ_ZamknijWybierzExecute();
            return true;
        }
        if (FStanOkna != soNormal)
            return false;
        action = AD_Pokaz;
        break;
    case Qt::Key_F2:
        action = AD_Pokaz;
        break;
    case Qt::Key_F3:
        action = AD_Dodaj;
        break;
    case Qt::Key_F5:
        action = AD_Popraw;
        break;
    case Qt::Key_F8:
        action = AD_Usun;
        break;
    default:
        return false;
    }
    UruchomAkcje(action);
    return true;
}
