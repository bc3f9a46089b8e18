/*
 * Lays out the toolbar, menus and status texts around the actions that UtworzAkcje made. Buttons
 * and menu items share those QAction objects, so showing or disabling an action shows up in all of
 * them. The close button is the exception: it swaps its action with the window's state.
 * AktualizujAkcjeSlownika sets the close actions and passes the right one to UstawSB_Zamknij,
 * which has UlozSB_Zamknij fit the group's width. UtworzPanele must come before UstawPrzyciski,
 * which looks up the buttons by name.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/buttons/vhMenuPanel.h"
#include "system/config/Konfiguracja.h"
#include "windows/browse/BrowseDrukowanie.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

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
    // The separator and the buttons of a group share one menu order and so stand in the order they are made;
    // a descendant's button of a higher order follows them.
    const auto grupa = [this](const QString& name, const QList<std::pair<QString, QAction*>>& actions,
                              int menuOrder) {
        auto* panel = new TvhMenuPanel(FP_przyciski);
        panel->setObjectName(name);
        panel->setFrameShape(QFrame::NoFrame);
        panel->SetMenuOrder(menuOrder);
        panel->SetMenuOrderSet(true);
        auto* spacer = new TvhSpaceBar(panel);
        spacer->setGeometry(0, 0, 8, 30);
        spacer->SetMenuOrder(1);
        // Buttons follow the 8-wide spacer in steps of 32. The five of P_edycja start at 8, 40,
        // 72, 104 and 136, which makes the panel 168 wide.
        int left = 8;
        for (const auto& [buttonName, action] : actions) {
            auto* button = new TvhMenuFlatButton(panel);
            button->setObjectName(buttonName);
            button->setGeometry(left, 0, 32, 30);
            button->SetMenuOrder(1);
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            // A QToolButton takes text, icon and enabled state from its default action but not
            // visibility, so that is set by hand, here and on each change.
            button->setVisible(action->isVisible());
            // The button comes and goes with its action; the close group makes room for it.
            connect(action, &QAction::changed, button, [this, button, action] {
                button->setVisible(action->isVisible());
                // Actions may change before the close button exists, and then there is nothing to
                // arrange. Buttons in the other groups do not affect its place.
                if (FSB_Zamknij != nullptr && button->parentWidget() == FSB_Zamknij->parentWidget())
                    UlozSB_Zamknij();
            });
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
    // Only the action the button currently carries may restyle it. A change in the other one is
    // ignored, or a hidden action could hide the button.
    for (QAction* action : {AZ_Zamknij, AZ_ZamknijRezygnuj})
        connect(action, &QAction::changed, FSB_Zamknij, [this, action] {
            if (FSB_Zamknij->defaultAction() == action)
                UstawSB_Zamknij(action);
        });
    // Gives the close button its first action, so it has to come after the button and both
    // connections are made.
    AktualizujAkcjeSlownika();
    FP_przyciski->ArrangeMenu();
}

// Also called again for the same action when that action changes, to restore the blank text and
// the visibility.
void TfRE_formaBazyProsta::UstawSB_Zamknij(QAction* AAction)
{
    if (FBezSB_Zamknij)
        return;
    if (FSB_Zamknij->defaultAction() != AAction) {
        // setDefaultAction adds the new action to the button but does not detach the former one,
        // which would otherwise stay among the button's actions.
        if (QAction* poprzednia = FSB_Zamknij->defaultAction())
            FSB_Zamknij->removeAction(poprzednia);
        FSB_Zamknij->setDefaultAction(AAction);
    }
    // Set after the default action, which puts its own caption on the button.
    FSB_Zamknij->setText(QStringLiteral(" "));
    FSB_Zamknij->setVisible(AAction->isVisible());
    UlozSB_Zamknij();
}

void TfRE_formaBazyProsta::UlozSB_Zamknij()
{
    // The group keeps the width of the window's state unless its shown buttons and the close button, 2 from
    // each side of it, need more.
    auto* grupa = static_cast<TvhMenuPanel*>(FSB_Zamknij->parentWidget());
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // window is not yet on screen, and the width would come out too small. A shown button counts
    // for 32 + 4 = 36, a hidden one for just the 4.
    const int zamknij = FSB_Zamknij->isHidden() ? 4 : FSB_Zamknij->width() + 4;
    const int szerokosc = std::max(FStanOkna == soSlownik ? PCloseDictWidth : PCloseStdWidth,
                                   grupa->MenuItemsWidth() + zamknij);
    // The whole toolbar is rearranged only when the width really differs, as this method runs at
    // many action changes.
    if (grupa->FixedMenuWidth() != szerokosc) {
        grupa->SetFixedMenuWidth(szerokosc);
        FP_przyciski->ArrangeMenu();
    }
    // Done last, since the group's width may just have changed, and done even when it has not. In
    // a group 100 wide the button lands at 100 - 32 - 2 = 66.
    FSB_Zamknij->move(grupa->width() - FSB_Zamknij->width() - 2, 0);
}

void TfRE_formaBazyProsta::UtworzMenu()
{
    // Fills both the context menu and the "Okno" menu with the same actions. withService marks the
    // context menu, which alone gets the service entry and the separator before AW_EdycjaMenu.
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
            // The group items are made separately for each menu, so their object names differ by
            // prefix: MI_GrupaPodstawowe in the context menu and MMI_GrupaPodstawowe in the other.
            // They start hidden and disabled.
            QAction* group = menu->addAction(g.caption);
            group->setProperty("Tag", g.tag);
            group->setVisible(false);
            group->setEnabled(false);
            group->setObjectName((withService ? QStringLiteral("MI_") : QStringLiteral("MMI_")) + g.name);
        }
        menu->addActions({AS_Refresh, AS_Sort, AS_UstalFiltr, AS_FiltrAktywny, AS_FiltrColActive, AS_Zlicz});
        QMenu* marks = menu->addMenu(QStringLiteral("Zaznaczanie"));
        marks->addActions({AM_ZaznOdzn, AM_ZaznAll, AM_OdznAll, AM_OdwrocZazn});
        // Sets the starting state, because the connection below reports only later changes.
        // AM_ZaznOdzn stands for all four marking actions.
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
            // Decided once, while the menu is built; without a configuration the entry stays
            // hidden.
            service->setVisible(Konfig != nullptr && Konfig->AktUserType() == utWlamywacz);
        }
        menu->addActions({AZ_ZamknijWybierz, AZ_ZamknijRezygnuj, AZ_ZamknijWyczysc, AZ_Zamknij});
    };
    FPM_main = new QMenu(this);
    FPM_main->setObjectName(QStringLiteral("PM_main"));
    wypelnij(FPM_main, true);
    FDrukowanie->UtworzMenu();
    FMM_Okno = new QMenu(QStringLiteral("Okno"), this);
    FMM_Okno->setObjectName(QStringLiteral("MM_Okno"));
    wypelnij(FMM_Okno, false);
}

// Three cases for the button of open edit windows. It is shown with the normal icon when edit
// windows are not modal, hidden when the configuration makes them modal, and shown with the reset
// icon when they are modal without the configuration asking for it. The action starts disabled in
// each case.
void TfRE_formaBazyProsta::UstawPrzyciski()
{
    const auto przycisk = [this](const QString& name) { return FP_przyciski->findChild<QToolButton*>(name); };
    QToolButton* pokazOkno = przycisk(QStringLiteral("SB_PokazOknoEd"));
    AW_ShowEdWindow->setEnabled(false);
    if (!GetOknaEdModalne()) {
        AW_ShowEdWindow->setVisible(true);
        // The icon is set after the action's visibility, because a change in the action copies the
        // action's own icon onto the button.
        pokazOkno->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    } else if (Konfig != nullptr && Konfig->OknaEdModalne()) {
        AW_ShowEdWindow->setVisible(false);
    } else {
        AW_ShowEdWindow->setVisible(true);
        pokazOkno->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
        pokazOkno->setText(QString());
    }
    // FBezSB_Zamknij is set so that a later AktualizujAkcjeSlownika cannot bring the button back
    // through UstawSB_Zamknij. Only the button goes; the close actions remain in the menus.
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

void TfRE_formaBazyProsta::SetStatusFiltr(bool AAktywny, const QString& ANazwaFiltru)
{
    QString text;
    // An inactive filter clears the text even if a name is given. An active one named Firmy reads
    // "F I L T R aktywny - Firmy", and without a name the ending is dropped.
    if (AAktywny)
        text = ANazwaFiltru.isEmpty() ? QStringLiteral("F I L T R aktywny")
                                      : QStringLiteral("F I L T R aktywny - ") + ANazwaFiltru;
    FSBpanel0->setText(text);
    // Measured after the new text is set: a long name widens the panel, and a short one lets it
    // return to 250.
    FSBpanel0->setMinimumWidth(std::max(250, FSBpanel0->sizeHint().width()));
}

// Returns the whole label text including its fixed beginning, not the bare name given to
// SetStatusFiltr.
QString TfRE_formaBazyProsta::StatusFiltr() const { return FSBpanel0->text(); }

void TfRE_formaBazyProsta::SetStatusInfo(const QString& AText) { FSBpanel1->setText(AText); }

QString TfRE_formaBazyProsta::StatusInfo() const { return FSBpanel1->text(); }

// Choosing and clearing belong to the dictionary state, whether modal or not. Giving up needs a
// modal dictionary, and plain closing a modal window in the normal state. For a modal dictionary
// the first three are on and AZ_Zamknij is off. When not modal, both candidates for the close
// button are hidden, and the button with them.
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
    // Escape is bound only while giving up is possible; in other states the key is released from
    // this action.
    AZ_ZamknijRezygnuj->setShortcut(modalne && slownik ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    // Comes last because UstawSB_Zamknij reads the visibility set above.
    UstawSB_Zamknij(slownik ? AZ_ZamknijRezygnuj : AZ_Zamknij);
}
