/*
 * Builds the main window's icon bar from a list of actions and a text setting that holds the icon
 * choice per module. The constructor filters the actions into ListaIkon, UstawIkony rebuilds the
 * whole bar from that list for the active module, and OknoIkon lets the user change the setting,
 * which shows only when UstawIkony runs again. Buttons live in the slots of ikona; FWyjscie and
 * FSzukaj merely point at some of them. Ordinary buttons run from the left, while UlozKrawedz
 * keeps the edge buttons, or the panel that holds them, at the right whenever sizes change.
 */
#include "shell/desktop/IkonyMgn.h"

#include "controls/buttons/EllipsisButton.h"
#include "controls/buttons/PngSpeedButtonRD.h"
#include "controls/buttons/vhStyleQOR.h"
#include "controls/images/vhMasterRepos.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "shell/desktop/Ikony.h"
#include "shell/desktop/UstawienieIkon.h"
#include "system/config/Konfiguracja.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The bar's usual button width; a longer caption widens its button.
constexpr int SzerokoscPrzycisku = 86;

// The width at which the button shows its caption whole on at most two lines: the caption is drawn six pixels
// narrower than the button and each word gets eight pixels less (the wider need rules).
int SzerokoscDlaPodpisu(const TPngSpeedButtonRD& AButton)
{
    // Tries each split of the words into two lines and keeps the narrowest. With words 60, 50 and
    // 40 wide and a space of 4, one line needs 158, a split after the first word max(60, 94) = 94
    // and after the second max(114, 40) = 114, so the button gets 94 + 9 = 103. A single word has
    // no split, and an empty caption falls back to the usual width.
    const QFontMetrics metryka(AButton.font());
    const QStringList slowa = AButton.text().simplified().split(u' ', Qt::SkipEmptyParts);
    int potrzebna = metryka.horizontalAdvance(slowa.join(u' '));
    for (qsizetype k = 1; k < slowa.size(); ++k)
        potrzebna = std::min(potrzebna, std::max(metryka.horizontalAdvance(slowa.mid(0, k).join(u' ')),
                                                 metryka.horizontalAdvance(slowa.mid(k).join(u' '))));
    // A pixel more for the fractions the line breaking adds.
    return std::max(SzerokoscPrzycisku, potrzebna + 8 + 1);
}

// A glyph of one colour takes the module's colour; a picture of several colours would turn into a blot.
bool JedenKolor(const QImage& AObraz)
{
    // The first pixel that is at least half opaque sets the reference; fainter ones, such as
    // smoothed edges, are ignored. Channel differences are summed: against (10,10,10), the pixel
    // (20,20,20) differs by 30 and passes, while (30,30,30) differs by 60 and ends the search.
    std::optional<QRgb> kolor;
    for (int y = 0; y < AObraz.height(); ++y)
        for (int x = 0; x < AObraz.width(); ++x) {
            const QRgb piksel = AObraz.pixel(x, y);
            if (qAlpha(piksel) < 128)
                continue;
            if (!kolor)
                kolor = piksel;
            else if (qAbs(qRed(piksel) - qRed(*kolor)) + qAbs(qGreen(piksel) - qGreen(*kolor))
                         + qAbs(qBlue(piksel) - qBlue(*kolor))
                     > 48)
                return false;
        }
    // An empty or wholly transparent picture also ends here, as nothing contradicted a single
    // colour.
    return true;
}

// Lays out again what sits at the icon panel's right edge whenever the panel or a watched part is resized or the
// panel gets a new child, so that it follows the bar's own edge, above the ordinary buttons, whatever its width.
class TPrawaKrawedz : public QObject {
public:
    // AWatched may be null, which is the case when the bar has no system panel; then the panel
    // alone is watched.
    TPrawaKrawedz(QWidget* APanel, QWidget* AWatched, std::function<void()> AUloz)
        : FPanel(APanel), FUloz(std::move(AUloz))
    {
        APanel->installEventFilter(this);
        if (AWatched)
            AWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AObiekt, QEvent* AZdarzenie) override
    {
        // AUloz must only move and raise widgets: resizing the panel or the watched part from it
        // would send another Resize here and recurse. A new child starts on top of its siblings,
        // hence the layout on ChildAdded as well.
        if (AZdarzenie->type() == QEvent::Resize || (AObiekt == FPanel && AZdarzenie->type() == QEvent::ChildAdded))
            FUloz();
        return QObject::eventFilter(AObiekt, AZdarzenie);
    }

private:
    QWidget* FPanel;
    std::function<void()> FUloz;
};

// The action's picture at the bar's size: an icon that has only smaller pictures is enlarged, so that every
// button of the bar shows the same size.
QPixmap Obraz(const QAction& AAction, int ARozmiar)
{
    const QPixmap obraz = AAction.icon().pixmap(ARozmiar, ARozmiar);
    // Enlarges only when both sides are too small: 24x24 becomes 48x48 for a size of 48, but 48x20
    // stays, since one side already fills the square. A null picture is returned as it is.
    if (obraz.isNull() || obraz.width() >= ARozmiar || obraz.height() >= ARozmiar)
        return obraz;
    return obraz.scaled(ARozmiar, ARozmiar, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The order matters: the system panel must exist before the edge watcher is given it, and
// FSystemPanel being non-null is what the other methods later take as the sign of the Windows 10
// look.
TfIkonyMgn::TfIkonyMgn(QWidget* AMainForm, const QList<QAction*>& AActionList, QWidget* APanel)
    : FMainForm(AMainForm), FActionList(AActionList), FPanel(APanel)
{
    if (const QScreen* screen = QApplication::primaryScreen()) {
        SzerokoscEkranu = screen->availableGeometry().width();
        WysokoscEkranu = screen->geometry().height();
    }
    if (IsWin10Look()) {
        FSystemPanel = new QWidget(FPanel);
        FSystemPanel->setObjectName(QStringLiteral("SystemPanel"));
        QPalette palette = FSystemPanel->palette();
        palette.setColor(QPalette::Window, QColor(0xE5E5E5));
        FSystemPanel->setPalette(palette);
        FSystemPanel->setAutoFillBackground(true);
        FSystemPanel->setFixedHeight(FPanel->height());
        SetColorizedIcons(true);
    }
    FKrawedz = std::make_unique<TPrawaKrawedz>(FPanel, FSystemPanel, [this] { UlozKrawedz(); });
    ZaladujAkcje();
}

// Works on the actions' own icons, so every other place that shows these actions gets the coloured
// picture too. Passing false only stores the flag and leaves the icons as they are.
void TfIkonyMgn::SetColorizedIcons(bool AValue)
{
    if (!IsWin10Look())
        return;
    fColorizedIcons = AValue;
    const TvhStyleQOR* style = TvhStyleQOR::Instance();
    if (!AValue || !style)
        return;
    for (QAction* action : std::as_const(FActionList)) {
        if (action->icon().isNull())
            continue;
        QList<QSize> sizes = action->icon().availableSizes();
        // An icon may report no sizes, for example when its engine draws at any size; 48 is the
        // largest size the bar uses.
        if (sizes.isEmpty())
            sizes << QSize(48, 48);
        QIcon icon;
        for (const QSize& size : std::as_const(sizes)) {
            // Each size is judged by itself, so one icon may end up with some sizes coloured and
            // others kept.
            QImage image = action->icon().pixmap(size).toImage();
            if (JedenKolor(image))
                TMasterRepos::SetColorForPng(image, style->GetColorForModule(action));
            icon.addPixmap(QPixmap::fromImage(image));
        }
        action->setIcon(icon);
    }
}

// Can be repeated, since the list is emptied first. The names returned are of actions with tag 0;
// they are reported to the user but still enter ListaIkon.
QStringList TfIkonyMgn::ZaladujAkcje()
{
    ListaIkon.clear();
    QStringList bezModulu;
    for (QAction* action : std::as_const(FActionList)) {
        const QString name = action->objectName();
        // The search and alerts actions are left out of the choosable list because UstawIkony
        // fetches them itself through Akcja, which looks in the full list.
        if (action->property("category").toString() == QStringLiteral("Szybka akcja")
            || name.compare(QStringLiteral("AO_Szukaj"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("AO_Alerts"), Qt::CaseInsensitive) == 0)
            continue;
        if (action->icon().isNull() || !action->isVisible())
            continue;
        const int64_t tag = action->property("tag").toLongLong();
        if (tag == 0)
            bezModulu << name;
        // Only a positive tag is checked against the workplace's rights; 0 and negative values
        // such as -1 go straight into the list.
        if (tag > 0 && !TKonfig::JestPrawoStanowiskaDlaJakiegosZBitow(uint32_t(tag))) {
            action->setEnabled(false);
            continue;
        }
        action->setEnabled(true);
        ListaIkon << action;
    }
    if (!bezModulu.isEmpty()) {
        QString text = QStringLiteral("Akcje które nie mają określonej przynależności do modułów - jeżeli mają być "
                                      "wszędzie prosze w tag wpisać \"-1\", lub bitowo moduły (patrz ZGSTR - stałe np. bt_GM)^");
        for (const QString& name : std::as_const(bezModulu))
            text += name + QStringLiteral(", ");
        InfOk(text);
    }
    return bezModulu;
}

// FWyjscie and FSzukaj point into ikona, so they are only cleared while the loop deletes the
// buttons; FEllipsis has no slot and is deleted separately. Buttons moved into the system panel
// are covered too, as a deleted widget leaves its parent.
void TfIkonyMgn::UsunIkony()
{
    FWyjscie = nullptr;
    FSzukaj = nullptr;
    delete FEllipsis;
    FEllipsis = nullptr;
    for (TPngSpeedButtonRD*& button : ikona) {
        delete button;
        button = nullptr;
    }
}

// ASlot must be below MaxPrzyciskow and already emptied by UsunIkony, because the slot's old
// pointer is overwritten without being deleted. The button starts as a child of FPanel;
// UlozSystemPanel may move it to another parent later.
TPngSpeedButtonRD* TfIkonyMgn::NowyPrzycisk(int ASlot, QAction* AAction, bool ABar)
{
    auto* button = new TPngSpeedButtonRD(FPanel);
    button->setDefaultAction(AAction);
    button->setObjectName(QStringLiteral("ikona%1").arg(ASlot));
    button->SetWin10Look(FSystemPanel != nullptr);
    button->SetDrawBar(ABar);
    if (ABar && TvhStyleQOR::Instance())
        button->SetBarColor(TvhStyleQOR::Instance()->GetColorForModule(AAction));
    button->SetFlat(true);
    button->SetLayout(blGlyphTop);
    button->SetSpacing(1);
    button->setFont(FPanel->font());
    button->SetPngImage(Obraz(*AAction, fRepoImageSize));
    if (AAction->toolTip().isEmpty())
        button->setToolTip(AAction->text());
    if (AAction->objectName().contains(QStringLiteral("ArrowBtn"))) {
        button->SetIsArrowButton(true);
        // The menu is filled anew on each call, so clearing it first prevents doubled entries. The
        // entries are the source menu's own actions, shared and not owned by the popup. Without a
        // callback, or when it returns null, the popup stays empty.
        button->SetOnPopupProc([this, AAction](const QString&, QMenu* APopupMenu) {
            APopupMenu->clear();
            if (QMenu* menu = FOnGetDropDownMenu ? FOnGetDropDownMenu(AAction) : nullptr)
                APopupMenu->addActions(menu->actions());
        });
    }
    ikona[size_t(ASlot)] = button;
    return button;
}

// Ignores case and returns the first match, or null, so callers must check the result.
QAction* TfIkonyMgn::Akcja(const QString& AName) const
{
    for (QAction* action : FActionList)
        if (action->objectName().compare(AName, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

// Needs the system panel, and FPanel must already have its final height, since the buttons are
// centred in it: a height of 83 and a button of 77 give y = 3. Null entries are skipped, so
// optional buttons can be passed unchecked.
void TfIkonyMgn::UlozSystemPanel(const QList<QToolButton*>& AButtons)
{
    FSystemPanel->setFixedHeight(FPanel->height());
    int x = 0;
    for (QToolButton* button : AButtons) {
        if (!button)
            continue;
        button->setParent(FSystemPanel);
        button->move(x, (FSystemPanel->height() - button->height()) / 2);
        // Changing the parent hides a widget, so it has to be shown again.
        button->show();
        x += button->width();
    }
    FSystemPanel->setFixedWidth(x + 2);
    // Comes after the width is set because the panel's left position is worked out from it.
    UlozKrawedz();
    FSystemPanel->show();
}

void TfIkonyMgn::UstawIkony()
{
    {
        // The inner block ends the busy cursor scope before the callback below runs.
        const Global::TKlepsydraScope klepsydra;
        // Chosen by the full screen height: 1200 gives 48, 1080 gives 32 and 900 gives 24.
        fRepoImageSize = WysokoscEkranu > 1199 ? 48 : WysokoscEkranu > 999 ? 32 : 24;
        FPanel->setUpdatesEnabled(false);
        int x = 3;
        MaxSzer = 3;
        int liczba = 0;
        TPngSpeedButtonRD* alerty = nullptr;
        const bool win10 = FSystemPanel != nullptr;
        // These heights pair with the panel heights set further down: the panel is 6 higher with
        // the system panel (77 and 83, 85 and 91, 101 and 107) and 3 higher without it (66 and
        // 69). Change both together.
        const int wysokosc = !win10 ? 66 : fRepoImageSize == 24 ? 77 : fRepoImageSize == 32 ? 85 : 101;
        const int szerokoscKrawedzi = win10 ? 70 : SzerokoscPrzycisku;
        try {
            CzytajModul();
            if (Konfig != nullptr) {
                ButtonsDisableThema = Konfig->ButtonsDisableThema();
                ButtonsDisableHot = Konfig->ButtonsDisableHot();
                ButtonsDisableFrame = Konfig->ButtonsDisableFrame();
                PokazIkoneSearchTree = Konfig->PokazIkoneSearchTree();
            }
            // The look is one switch per kind of button, for every button of the bar.
            PngSpeedButtonRD::ThemaDisabled = ButtonsDisableThema;
            PngSpeedButtonRD::PngNoHotFill = ButtonsDisableHot;
            PngSpeedButtonRD::PngNoBackground = ButtonsDisableFrame || win10;
            Ustawienie = NrModulu == 6 && ModulEwidencji ? UstawienieIkon::DomyslneUstawienie
                                                         : UstawienieIkon::UstawienieModulu(FUstawienieIkon, BitModulu);
            UsunIkony();
            const UstawienieIkon::TUklad uklad = UstawienieIkon::Uklad(Ustawienie);
            czyWyj = uklad.WyjscieZPrawej;
            for (const QString& name : UstawienieIkon::NazwyAkcji(Ustawienie)) {
                if (liczba >= MaxPrzyciskow)
                    break;
                QAction* action = nullptr;
                for (QAction* candidate : std::as_const(ListaIkon))
                    if (candidate->objectName() == name)
                        action = candidate;
                // A name in the setting that is not in ListaIkon, for instance for want of rights,
                // is passed over and uses no slot.
                if (!action)
                    continue;
                const QString caption = action->text().trimmed();
                // Edge buttons are recognised by caption, not by object name. They take no part in
                // the running x; their place comes from UlozKrawedz or UlozSystemPanel.
                const bool naKrawedzi =
                    caption == QStringLiteral("Szukaj") || (caption == QStringLiteral("Wyjście") && czyWyj);
                TPngSpeedButtonRD* button = NowyPrzycisk(liczba++, action, win10 && !uklad.MaleIkony && !naKrawedzi);
                button->setGeometry(0, 3, SzerokoscDlaPodpisu(*button), wysokosc);
                if (caption == QStringLiteral("Szukaj")) {
                    FSzukaj = button;
                    FSzukaj->resize(szerokoscKrawedzi, wysokosc);
                } else if (naKrawedzi) {
                    FWyjscie = button;
                    FWyjscie->resize(szerokoscKrawedzi, wysokosc);
                } else {
                    // Buttons touch without a gap: the first stands at 2 and, if 86 wide, moves x
                    // from 3 to 89, so the next stands at 88.
                    button->move(x - 1, 3);
                    x += button->width();
                }
                MaxSzer += button->width();
                button->show();
            }
            QAction* akcjaSzukaj = PokazIkoneSearchTree ? Akcja(QStringLiteral("AO_Szukaj")) : nullptr;
            if (akcjaSzukaj && liczba < MaxPrzyciskow) {
                FSzukaj = NowyPrzycisk(liczba++, akcjaSzukaj, false);
                FSzukaj->setGeometry(0, 3, szerokoscKrawedzi, wysokosc);
                MaxSzer += FSzukaj->width();
                FSzukaj->show();
            }
            QAction* akcjaAlerty = win10 ? Akcja(QStringLiteral("AO_Alerts")) : nullptr;
            if (akcjaAlerty && liczba < MaxPrzyciskow) {
                alerty = NowyPrzycisk(liczba++, akcjaAlerty, false);
                alerty->setGeometry(0, 3, szerokoscKrawedzi, wysokosc);
            }
            if (win10) {
                FEllipsis = new TEllipsisButton(FSystemPanel);
                FEllipsis->setObjectName(QStringLiteral("EB_Ellipsis"));
                FEllipsis->resize(FEllipsis->width(), wysokosc);
            }
            // Small icons are laid out a second time from the left, at 3, 42, 81 and so on, as the
            // positions above were for full-width buttons.
            if (uklad.MaleIkony) {
                x = 3;
                for (int i = 0; i < liczba; ++i) {
                    TPngSpeedButtonRD* button = ikona[size_t(i)];
                    button->resize(39, 33);
                    button->setText(QString());
                    if (button != FWyjscie && button != FSzukaj) {
                        button->move(x, 3);
                        x += button->width();
                    }
                }
                FPanel->setFixedHeight(39);
                if (win10)
                    UlozSystemPanel({FEllipsis, alerty, FSzukaj, FWyjscie});
            } else {
                FPanel->setFixedHeight(!win10 ? 69 : fRepoImageSize == 24 ? 83 : fRepoImageSize == 32 ? 91 : 107);
                if (win10)
                    UlozSystemPanel({FEllipsis, alerty, FSzukaj, FWyjscie});
                // Runs after UlozSystemPanel because Zwez tells the buttons of the system panel by
                // their parent.
                if (MaxSzer > SzerokoscEkranu - 6 && liczba > 0)
                    Zwez(liczba);
            }
            UlozKrawedz();
        } catch (const std::exception&) {
            // The bar keeps the buttons made so far.
            Ustawienie = UstawienieIkon::DomyslneUstawienie;
        }
        FPanel->setUpdatesEnabled(true);
    }
    // Called once painting is on again, also after a caught exception, so the listener may find a
    // partly filled bar.
    if (fAfterUstawIkony)
        fAfterUstawIkony();
}

// ALiczba must be above zero. Each slot gets an equal whole share: a screen of 1280 with 20
// buttons gives 1274 / 20 = 63. Buttons in the system panel are counted but keep their size and
// caption.
void TfIkonyMgn::Zwez(int ALiczba)
{
    const int t = (SzerokoscEkranu - 6) / ALiczba;
    int x = 3;
    for (int i = 0; i < ALiczba; ++i) {
        TPngSpeedButtonRD* button = ikona[size_t(i)];
        if (FSystemPanel && button->parentWidget() == FSystemPanel)
            continue;
        button->resize(t, button->height());
        if (button != FWyjscie && button != FSzukaj) {
            button->move(x, button->y());
            x += t;
        }
        // Shortens from the action's full text, not from what the button shows at the moment.
        button->setText(UstawienieIkon::SkroconyPodpis(button->defaultAction()->text(), t, QFontMetrics(button->font())));
    }
}

// Without a system panel, a bar 1000 wide puts an 86 wide FWyjscie at 912 and an equal FSzukaj at
// 826; if FWyjscie is missing, FSzukaj goes to 914. With the system panel its buttons are already
// placed inside, so moving the panel is enough.
void TfIkonyMgn::UlozKrawedz()
{
    const int prawa = FPanel->width();
    if (FSystemPanel) {
        FSystemPanel->move(prawa - FSystemPanel->width(), 0);
        FSystemPanel->raise();
        return;
    }
    if (FWyjscie) {
        FWyjscie->move(prawa - FWyjscie->width() - 2, FWyjscie->y());
        FWyjscie->raise();
    }
    if (FSzukaj) {
        FSzukaj->move((FWyjscie ? FWyjscie->x() : prawa) - FSzukaj->width(), FSzukaj->y());
        FSzukaj->raise();
    }
}

// Without a configuration the module values read last stay in force.
void TfIkonyMgn::CzytajModul()
{
    if (Konfig == nullptr)
        return;
    NrModulu = Konfig->AktywnyModul();
    BitModulu = TKonfig::NrModToBt(NrModulu);
    ModulEwidencji = Konfig->AktywnyModulRodzaj() == rpmModulEwidencji;
}

// The module is read first so that the chooser edits the part of the setting for the module active
// now. On OK the whole setting is replaced, the other modules' parts included; otherwise it stays
// untouched. The caller has to run UstawIkony to see the change.
bool TfIkonyMgn::OknoIkon(const QString& ADefaulSelectItem)
{
    CzytajModul();
    TfIkony okno(FMainForm, ListaIkon, FUstawienieIkon, BitModulu, ADefaulSelectItem);
    if (okno.ShowModal() != mrOk)
        return false;
    FUstawienieIkon = okno.Ustawienie;
    return true;
}
