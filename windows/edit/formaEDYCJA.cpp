/*
 * Implements the edit windows: layout, keys, read-only mode, translation, required fields, and the
 * ways a window is run and closed. TformaEDYCJAWsp holds the common part; TformaEDYCJA and
 * TformaEDYCJAv2 tie it to the two kinds of data module, and TREformaEDYCJAv2 adds saved settings
 * and hooks. The key from GetklEdycji steers them, F2 meaning show only. Save and cancel run
 * inside RunGuarded, and a handler that refuses sets mrNone and calls Abort, so the closing step
 * after it is skipped. Non-modal windows report their end through WewModalResult, which the
 * waiting loops watch.
 */
#include "windows/edit/formaEDYCJA.h"

#include "controls/buttons/vhDbNavigator.h"
#include "controls/buttons/vhEditBtns.h"
#include "controls/edits/CzasEdit.h"
#include "controls/edits/DBCheckBox.h"
#include "controls/edits/DBComboBox.h"
#include "controls/edits/DBCzasEdit.h"
#include "controls/edits/DBDateEdit.h"
#include "controls/edits/DBEdit.h"
#include "controls/edits/DateEdit.h"
#include "controls/edits/vhCzasEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"
#include "controls/lists/vhDBLookupComboBox.h"
#include "controls/menus/vhDBPopupMenu.h"
#include "controls/pages/vhXPageControl.h"
#include "controls/rich/vhRichEdit.h"
#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/forms/vhBitBtn.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/settings/propSaver.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "windows/dialogs/RE_Frame.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/HelpHooks.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/edit/TranslationHooks.h"
#include "windows/forms/GridLook.h"
#include "windows/forms/OknaHooks.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Controls whose Tag carries this bit stay editable in a show-mode window.
constexpr int TagKeepEditable = 1024;

// The position is only a start value, since UlozPrzyciski lays the buttons out again at the first
// show. Auto-default is off because QDialog would otherwise let Enter press a button.
TvhBitBtn* MakeButton(QWidget* parent, const QString& caption, int left)
{
    auto* button = new TvhBitBtn(caption, parent);
    button->setAutoDefault(false);
    button->setGeometry(left, 167, 75, 25);
    return button;
}

// Before the window first takes its height: the page controls at the top of the editing panel whose tabs do
// not fit its width take one or several rows of tabs as the user's setting says; a window of fixed size
// (not anchored to its edges) grows by the rows added.
void UstawWierszeZakladek(QFrame& APedycja, bool ARozciagane)
{
    if (zg_InterfaceProp == nullptr)
        return;
    const bool wiele = zg_InterfaceProp->MultiLinesInPageControl;
    int dodatek = 0;
    bool ostatniaZmieniona = false;
    QList<TvhXPageControl*> zmienione;
    for (auto* strony : APedycja.findChildren<TvhXPageControl*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only page controls at the very top of the panel whose tabs are too wide for it are
        // touched.
        if (strony->y() != 0 || strony->TabsWidth() <= APedycja.contentsRect().width())
            continue;
        // Holds the answer for the last control that got this far, and that answer alone decides
        // below whether the panel grows.
        ostatniaZmieniona = strony->MultiLine() != wiele;
        if (!ostatniaZmieniona)
            continue;
        strony->SetMultiLine(wiele);
        // The row count is read after the switch, because it depends on it. Three rows of 20
        // pixels add (3 - 1) * 20 = 40; a single row adds 0 and the panel keeps its height.
        dodatek = (strony->RowCount() - 1) * strony->TabHeight();
        zmienione << strony;
    }
    // A sizeable window keeps its height: its pages give up the room of the extra rows.
    if (!ostatniaZmieniona || ARozciagane || dodatek <= 0)
        return;
    APedycja.resize(APedycja.width(), APedycja.height() + dodatek);
    // Without a layout of the panel the page controls grow with it, so their pages keep their room.
    if (APedycja.layout() == nullptr) {
        for (TvhXPageControl* strony : std::as_const(zmienione))
            strony->resize(strony->width(), strony->height() + dodatek);
    }
}

} // namespace

TformaEDYCJAWsp::TformaEDYCJAWsp(QWidget* AOwner) : TformEdycjaPodstawa(AOwner)
{
    setWindowTitle(QStringLiteral("Edycja"));
    resize(480, 193);
    Pedycja = new QFrame(this);
    Pedycja->setObjectName(QStringLiteral("Pedycja"));
    Pedycja->setGeometry(0, 0, 480, 164);
    BBzapisz = MakeButton(this, QStringLiteral("&Zapisz"), 246);
    BBzapisz->setObjectName(QStringLiteral("BBzapisz"));
    BBanuluj = MakeButton(this, QStringLiteral("&Anuluj"), 322);
    BBanuluj->setObjectName(QStringLiteral("BBanuluj"));
    BBpomoc = MakeButton(this, QStringLiteral("Pomoc"), 398);
    BBpomoc->setObjectName(QStringLiteral("BBpomoc"));
    BBTranslate = MakeButton(this, QString(), 175);
    BBTranslate->setObjectName(QStringLiteral("BBTranslate"));
    BBTranslate->resize(25, 25);
    BBTranslate->setToolTip(QStringLiteral("Tłumaczenie danych"));
    BBTranslate->hide();
    // Both buttons go through the closing methods, which set the dialog result and catch refusals,
    // and not straight to the click handlers.
    connect(BBzapisz, &QPushButton::clicked, this, [this] { SaveAndClose(); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { CancelAndClose(); });
    // Guarded, because an exception must not escape from a slot into Qt's event loop.
    connect(BBTranslate, &QPushButton::clicked, this, [this] { RunGuarded([this] { BBTranslateClick(); }); });
    connect(BBpomoc, &QPushButton::clicked, this, [this] { RunGuarded([this] { BBpomocClick(); }); });
}

bool TformaEDYCJAWsp::event(QEvent* event)
{
    // Posted to windows already open when the grid look changes; it is used up here and does not
    // reach the base class.
    if (event->type() == TfRE_formaPODSTAWA::WMRefreshGridLookType) {
        GridLook::ApplyToEditWindow(*this);
        return true;
    }
    return TformEdycjaPodstawa::event(event);
}

void TformaEDYCJAWsp::showEvent(QShowEvent* event)
{
    GridLook::ApplyToEditWindow(*this);
    // Laid out already here: a window the desktop never activates still shows its buttons whole.
    UlozPrzyciski();
    TformEdycjaPodstawa::showEvent(event);
}

void TformaEDYCJAWsp::BBpomocClick()
{
    // The click acts only while the button still has its original caption, so a window that
    // renames the button has to handle it itself.
    if (BBpomoc->text() != u"Pomoc" || !EditHelp::PokazPomoc)
        return;
    // A window without the property gets an invalid variant, hence 0, and then the general topic
    // is shown instead of a context.
    const int32_t context = property("HelpContext").toInt();
    EditHelp::PokazPomoc(context, context != 0 ? QString() : QStringLiteral("1_oProgramie"));
}

// The outer frame for user actions. Abort leaves the operation silently, another standard
// exception is shown as a message, and in both cases the window carries on as it stands.
void TformaEDYCJAWsp::RunGuarded(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const EAbort&) {
        // The operation has told the user why, or needs no word.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
}

void TformaEDYCJAWsp::BBzapiszClick(QObject*) {}

// Asks for confirmation only when the option is set and the window is not in show mode. On a "no"
// it leaves by Abort, so a caller's done() after it is not reached and the window stays open.
void TformaEDYCJAWsp::BBanulujClick(QObject*)
{
    if ((FClosingWindowOptions & (1u << cwoAskBeforeCancel)) != 0 && GetklEdycji() != Global::F2
        && !Pytanie(QStringLiteral("Czy na pewno anulować wprowadzone zmiany?"))) {
        setResult(mrNone);
        Abort();
    }
}

void TformaEDYCJAWsp::SaveAndClose()
{
    RunGuarded([this] {
        // Set before the handler runs, so that the handler can still overrule it with mrNone to
        // keep the window open.
        if (BBzapiszModalResult != mrNone)
            setResult(BBzapiszModalResult);
        BBzapiszClick(BBzapisz);
        // A handler may have closed the window itself, as the one of TformaEDYCJAv2 does; the
        // visibility test keeps it from being closed twice.
        if (BBzapiszModalResult != mrNone && isVisible() && result() != mrNone)
            done(result());
    });
}

void TformaEDYCJAWsp::CancelAndClose()
{
    RunGuarded([this] {
        // The Cancel button's own result is mrAbort while its handler runs; the caller gets mrCancel.
        setResult(mrAbort);
        BBanulujClick(BBanuluj);
        done(mrCancel);
    });
}

// QDialog calls this when the window is being closed. If the cancel handler refuses, done() is
// skipped, the window stays visible and the close event is ignored.
void TformaEDYCJAWsp::reject()
{
    RunGuarded([this] {
        // The option bit is the enum value used as a shift. With it set the user chooses between
        // saving, cancelling and going back, except in show mode, where there is nothing to save.
        if (GetklEdycji() != Global::F2 && (FClosingWindowOptions & (1u << cwoSelectCloseAction)) != 0) {
            SelectCloseAction();
            return;
        }
        setResult(mrCancel);
        BBanulujClick(this);
        done(mrCancel);
    });
}

// Runs inside the guard of reject(), which catches the Abort of the "go back" choice. Any answer
// other than the first two, such as a dismissed message, counts as going back.
void TformaEDYCJAWsp::SelectCloseAction()
{
    const TKomButtonType choice = KomunikatIkony(
        QStringLiteral("Wybierz operację do wykonania:"),
        {TKomButtonType::kDod1, TKomButtonType::kDod2, TKomButtonType::kDod3}, TKomButtonType::kDod1,
        QStringLiteral("Zapisz zmiany;Anuluj zmiany;Powróć do edycji"),
        {TKomKDodIkona::kiOk, TKomKDodIkona::kiCancel, TKomKDodIkona::kiIgnore}, TKomRodzajOkna::kPytanie, QString(), -1,
        100);
    if (choice == TKomButtonType::kDod1) {
        // SaveAndClose sets the result only when BBzapiszModalResult is not mrNone, so an old
        // result is cleared first.
        setResult(mrNone);
        SaveAndClose();
    } else if (choice == TKomButtonType::kDod2) {
        setResult(mrCancel);
        // The cancel handler can still ask for confirmation here when that option is set as well.
        BBanulujClick(nullptr);
        done(mrCancel);
    } else {
        setResult(mrNone);
        Abort();
    }
}

void TformaEDYCJAWsp::done(int r)
{
    TformEdycjaPodstawa::done(r);
    // Undoes what FormActivate did for F2, so that a window object used again for another key
    // opens editable.
    if (GetklEdycji() == Global::F2)
        SetAllReadOnly(false);
}

// Runs once per window object, at the first activation. The tab rows are settled first, because
// they can change the panel height from which the window height is computed.
void TformaEDYCJAWsp::UstawStartClientHeight()
{
    if (FSetStartClientHeight)
        return;
    FSetStartClientHeight = true;
    UstawWierszeZakladek(*Pedycja, FAnchored);
    // The panel keeps its height while the window takes the height it sets.
    const bool anchored = FAnchored;
    // With anchoring on, resizeEvent would stretch the panel by the same amount and the two
    // heights would no longer match.
    FAnchored = false;
    resize(width(), Pedycja->height() + OdstepPodPEdycja);
    FAnchored = anchored;
}

void TformaEDYCJAWsp::changeEvent(QEvent* event)
{
    // The caption widths depend on the font. The null test covers a font change that comes before
    // the constructor has made the buttons.
    if (event->type() == QEvent::FontChange && BBzapisz != nullptr)
        UlozPrzyciski();
    TformEdycjaPodstawa::changeEvent(event);
}

void TformaEDYCJAWsp::resizeEvent(QResizeEvent* event)
{
    // The first resize event carries an invalid old size, from which no difference can be taken.
    if (FAnchored && event->oldSize().isValid()) {
        const int dw = event->size().width() - event->oldSize().width();
        const int dh = event->size().height() - event->oldSize().height();
        Pedycja->resize(Pedycja->width() + dw, Pedycja->height() + dh);
        // These buttons hang on the lower right corner: from 480 to 500 pixels wide they move 20
        // to the right. The translation button hangs on the lower left one and moves only up or
        // down.
        for (TvhBitBtn* button : {BBzapisz, BBanuluj, BBpomoc})
            button->move(button->x() + dw, button->y() + dh);
        BBTranslate->move(BBTranslate->x(), BBTranslate->y() + dh);
    }
    TformEdycjaPodstawa::resizeEvent(event);
}

void TformaEDYCJAWsp::UstawStartTop()
{
    if (FSetStartTop)
        return;
    FSetStartTop = true;
    // Only a top-level window is centred, and only vertically: 280 pixels high on a screen of 1080
    // it gets top 400. Inside an MDI area the position is left alone.
    if (parentWidget() == nullptr && screen() != nullptr)
        move(x(), (screen()->geometry().height() - frameGeometry().height()) / 2);
}

// The order matters: size and position first, then what the key shows, hides and renames, and the
// button layout last, because it depends on captions and on which buttons are hidden.
void TformaEDYCJAWsp::FormActivate()
{
    UstawStartClientHeight();
    UstawStartTop();
    BBTranslate->setVisible(CanTranslateData());
    BBTranslate->setEnabled(BBTranslate->isVisible());
    const bool show = GetklEdycji() == Global::F2;
    if (show)
        SetAllReadOnly(true);
    BBzapisz->setVisible(!show);
    BBanuluj->setText(show ? QStringLiteral("&Zamknij") : QStringLiteral("&Anuluj"));
    TformEdycjaPodstawa::FormActivate();
    SetButtons();
}

void TformaEDYCJAWsp::DopasujSzerokosc()
{
    int sum = 0;
    int n = 0;
    for (QObject* child : children()) {
        auto* button = qobject_cast<TvhBitBtn*>(child);
        // isHidden() is asked and not isVisible(), since before the window is shown no child
        // counts as visible.
        if (button != nullptr && !button->isHidden()) {
            sum += button->width();
            ++n;
        }
    }
    // Two pixels go beside each button and two at the edge: three buttons of 75 need 225 + 6 + 2 =
    // 233. The window is only ever widened here.
    const int needed = sum + 2 * n + 2;
    if (width() < needed)
        resize(needed, height());
}

void TformaEDYCJAWsp::SetAllReadOnly(bool ReadOnly)
{
    SetReadOnlyBelow(this, ReadOnly);
}

// Goes down the whole object tree, non-visual components included, so that menus are reached as
// well as controls.
void TformaEDYCJAWsp::SetReadOnlyBelow(QObject* Parent, bool ReadOnly)
{
    for (QObject* component : Parent->children()) {
        SetControlReadOnly(component, ReadOnly);
        // A rich-text panel switches its own editor; a frame kept editable by its tag keeps its own controls
        // editable; other containers only themselves.
        const bool richPanel = qobject_cast<TContainerPanel*>(component) != nullptr;
        const bool keptFrame = qobject_cast<TreFrame*>(component) != nullptr && !CanSetReadOnly(component);
        // Without this stop the children of a kept frame would be switched one by one in spite of
        // the frame's tag.
        if (!richPanel && !keptFrame)
            SetReadOnlyBelow(component, ReadOnly);
    }
}

void TformaEDYCJAWsp::SetButtons()
{
    UlozPrzyciski();
    if (isVisible() && !BBpomoc->isHidden() && BBpomoc->isEnabled()) {
        // The help button takes the focus for a moment so that the layout is repainted with it.
        QWidget* focused = focusWidget();
        BBpomoc->setFocus(Qt::OtherFocusReason);
        if (focused != nullptr)
            focused->setFocus(Qt::OtherFocusReason);
    }
    // Called last, so that a window's own handler can still move or hide what was just laid out.
    if (OnSetButtons)
        OnSetButtons(this);
}

void TformaEDYCJAWsp::UlozPrzyciski()
{
    // A button is never narrower than its caption needs.
    for (TvhBitBtn* button : {BBzapisz, BBanuluj, BBpomoc})
        button->resize(std::max(75, button->sizeHint().width()), button->height());
    // Widening comes before the positions are set, as they are counted from the right edge and the
    // bottom.
    DopasujSzerokosc();
    const int top = height() - BBzapisz->height() - 2;
    for (TvhBitBtn* button : {BBzapisz, BBanuluj, BBpomoc, BBTranslate})
        button->move(button->x(), top);
    if (!BBTranslate->isHidden())
        BBTranslate->move(2, top);
    // Goes from right to left. At width 480 with 75-pixel buttons, help lands at 403, cancel at
    // 326 and save at 249.
    int right = width() - 2;
    for (TvhBitBtn* button : {BBpomoc, BBanuluj, BBzapisz}) {
        // A hidden help or cancel button leaves no gap. Save is placed even when hidden; being
        // last in the row it shifts nothing.
        if (button->isHidden() && button != BBzapisz)
            continue;
        button->move(right - button->width(), top);
        right -= button->width() + 2;
    }
}

void TformaEDYCJAWsp::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    // Window classes hook in through KeyDownHook. Setting Key to 0 there swallows the key, both
    // for a control and for the window itself.
    KeyDownHook(Sender, Key, Shift);
}

void TformaEDYCJAWsp::KeyDownHook(QObject*, int&, Qt::KeyboardModifiers) {}

void TformaEDYCJAWsp::FormKeyPress(QObject* Sender, QChar& Key) { KeyPressHook(Sender, Key); }

void TformaEDYCJAWsp::KeyPressHook(QObject*, QChar&) {}

// Gives the form a look at each key before the focused control gets it. Returning true stops the
// event, so a swallowed key never reaches the control.
bool TformaEDYCJAWsp::eventFilter(QObject* watched, QEvent* event)
{
    // Presses are told apart by the address of the event object, and a later press may reuse that
    // address. Forgetting it on release lets the next press through; auto-repeats, which share one
    // hold, are exempted below.
    if (event->type() == QEvent::KeyRelease)
        FPreviewedKey = nullptr;
    // Only the focused control's own key: the parents it passes an unused key on to are not asked again.
    if (event->type() == QEvent::KeyPress && watched != this && watched == focusWidget() && IsOwnControl(watched)) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // The form watches the whole application and some controls as well: it previews a press once.
        if (keyEvent != FPreviewedKey || keyEvent->isAutoRepeat()) {
            FPreviewedKey = keyEvent;
            int key = keyEvent->key();
            FormKeyDown(watched, key, keyEvent->modifiers());
            if (key == 0)
                return true;
            // Keys without text, such as arrows, have no character stage. A handler swallows a
            // character by setting it to null.
            if (keyEvent->text().size() == 1) {
                QChar character = keyEvent->text().at(0);
                FormKeyPress(watched, character);
                if (character.isNull())
                    return true;
            }
        }
    }
    return TformEdycjaPodstawa::eventFilter(watched, event);
}

void TformaEDYCJAWsp::keyPressEvent(QKeyEvent* event)
{
    // Handled here because QDialog would answer Esc with reject(). Going through the button keeps
    // its rule: when it is hidden or disabled, Esc has no effect.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button; without a usable one it does nothing rather than close the window.
        if (!BBanuluj->isHidden() && BBanuluj->isEnabled())
            BBanuluj->click();
        event->accept();
        return;
    }
    // A key of a control was previewed already; only the window's own keys reach the handlers here.
    QWidget* focused = focusWidget();
    if (focused == nullptr || focused == this) {
        int key = event->key();
        FormKeyDown(this, key, event->modifiers());
        if (key == 0)
            return;
        if (event->text().size() == 1) {
            QChar character = event->text().at(0);
            FormKeyPress(this, character);
            if (character.isNull())
                return;
        }
    }
    TformEdycjaPodstawa::keyPressEvent(event);
}

// The common class refuses every control, so SetAllReadOnly changes nothing until a derived class
// answers otherwise.
bool TformaEDYCJAWsp::CanSetReadOnly(QObject*) const { return false; }

// No earlier state is remembered: ReadOnly false makes every handled control editable, also one
// that was read-only before the window was switched.
void TformaEDYCJAWsp::SetControlReadOnly(QObject* Component, bool ReadOnly)
{
    if (!CanSetReadOnly(Component))
        return;
    // The first match wins, so the program's own control classes stand ahead of the Qt ones they
    // may derive from. An edit-button bar follows its data set and not the flag; time edits and
    // lookup combos are left to derived windows. Of the push buttons only those without a caption
    // are switched, which keeps save, cancel and help usable.
    if (auto* dbEdit = qobject_cast<TDBEdit*>(Component))
        dbEdit->SetReadOnly(ReadOnly);
    else if (auto* dbCombo = qobject_cast<TDBComboBox*>(Component))
        dbCombo->SetReadOnly(ReadOnly);
    else if (auto* dbDate = qobject_cast<TDBDateEdit*>(Component))
        dbDate->SetReadOnly(ReadOnly);
    else if (auto* vhCombo = qobject_cast<TvhCustomComboBox*>(Component))
        vhCombo->SetReadOnly(ReadOnly);
    else if (auto* slownik = qobject_cast<TSlownikBtn*>(Component))
        slownik->SetReadOnly(ReadOnly);
    else if (auto* richPanel = qobject_cast<TvhRichEdit*>(Component))
        richPanel->SetReadOnly(ReadOnly);
    else if (auto* dbRichPanel = qobject_cast<TvhDBRichEdit*>(Component))
        dbRichPanel->SetReadOnly(ReadOnly);
    else if (auto* bar = qobject_cast<TvhEditBtns*>(Component))
        bar->SetEnabledFromDataSet(bar->EnabledFromDataSet());
    else if (qobject_cast<TCzasEdit*>(Component) || qobject_cast<TvhCzasEdit*>(Component)
             || qobject_cast<TvhDBLookupComboBox*>(Component))
        return;
    else if (auto* edit = qobject_cast<QLineEdit*>(Component))
        edit->setReadOnly(ReadOnly);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(Component))
        memo->setReadOnly(ReadOnly);
    else if (auto* rich = qobject_cast<QTextEdit*>(Component))
        rich->setReadOnly(ReadOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(Component))
        spin->setReadOnly(ReadOnly);
    else if (auto* check = qobject_cast<TDBCheckBox*>(Component)) {
        // Made read-only and also disabled; both are undone together.
        check->SetReadOnly(ReadOnly);
        check->setEnabled(!ReadOnly);
    } else if (qobject_cast<QComboBox*>(Component) || qobject_cast<QCheckBox*>(Component)
               || qobject_cast<QRadioButton*>(Component))
        static_cast<QWidget*>(Component)->setEnabled(!ReadOnly);
    else if (auto* button = qobject_cast<QPushButton*>(Component);
             button && button->text().isEmpty() && button != BBTranslate)
        button->setEnabled(!ReadOnly);
}

// Lists each query once, in the order found. While adding or editing, only the window's own data
// sources with a record in edit or insert state count. In show mode no record is being edited, so
// the sources are taken from the controls. Any other key gives an empty list.
QList<const TvhQuery*> TformaEDYCJAWsp::TranslationQueries() const
{
    QList<const TvhQuery*> queries;
    const auto add = [&queries](const TDataSource* source) {
        // Drops sources without a data set, data sets of another class and queries without a
        // primary table.
        const auto* query = source != nullptr ? dynamic_cast<const TvhQuery*>(source->DataSet()) : nullptr;
        if (query != nullptr && !query->PrimaryTableName().isEmpty() && !queries.contains(query))
            queries << query;
    };
    const Global::Tklawisz key = GetklEdycji();
    if (key == Global::F3 || key == Global::F5) {
        for (const TDataSource* source : findChildren<TDataSource*>()) {
            const TDataSet* dataSet = source->DataSet();
            if (dataSet != nullptr && (dataSet->State() == dsEdit || dataSet->State() == dsInsert))
                add(source);
        }
    } else if (key == Global::F2) {
        // The controls' data sources, wherever they belong.
        for (const TDBEdit* edit : findChildren<TDBEdit*>())
            add(edit->DataSource());
        for (const TDBComboBox* combo : findChildren<TDBComboBox*>())
            add(combo->DataSource());
        for (const TDBCheckBox* check : findChildren<TDBCheckBox*>())
            add(check->DataSource());
        for (const TDBDateEdit* date : findChildren<TDBDateEdit*>())
            add(date->DataSource());
    }
    return queries;
}

QString TformaEDYCJAWsp::TranslationTables() const
{
    QStringList tables;
    for (const TvhQuery* query : TranslationQueries()) {
        // Upper case makes the comparison ignore case: queries on "Abc" and "ABC" give the single
        // entry "ABC".
        const QString table = query->PrimaryTableName().toUpper();
        if (!tables.contains(table))
            tables << table;
    }
    return tables.join(u';');
}

bool TformaEDYCJAWsp::CanTranslateData()
{
    const QString tables = TranslationTables();
    // An empty list is answered without asking the manager, and the manager is tested for null
    // before it is used.
    return !tables.trimmed().isEmpty() && TranslationMgr != nullptr && TranslationMgr->MoznaTlumaczycDlaTabeli(tables);
}

// The callers make sure that TranslationMgr is set. Nothing is prepared for a closed query or for
// a key of no columns or more than two.
void TformaEDYCJAWsp::PrepareTranslation(const TvhQuery& query)
{
    const QStringList columns = query.IdColumns().split(u';', Qt::SkipEmptyParts);
    if (columns.isEmpty() || !query.Active())
        return;
    const QString table = query.PrimaryTableName();
    if (columns.size() == 1) {
        TranslationMgr->Prepare(table, query.FieldByName(columns.at(0))->AsInteger(), 0, QVariant());
        return;
    }
    if (columns.size() != 2)
        return;
    const TField* first = query.FieldByName(columns.at(0));
    const TField* second = query.FieldByName(columns.at(1));
    // Half a key identifies no row, so nothing is prepared.
    if (first->IsNull() || second->IsNull())
        return;
    // With the key "A;B" the row id is normally A and the second key B; when the manager says the
    // order is swapped, B is the id and A the second key.
    if (TranslationMgr->CzyOdwrocicKolejnoscColumn(query.IdColumns()))
        TranslationMgr->Prepare(table, second->AsInteger(), 0, first->Value());
    else
        TranslationMgr->Prepare(table, first->AsInteger(), 0, second->Value());
}

void TformaEDYCJAWsp::PrzygotujTlumaczenie()
{
    if (TranslationMgr == nullptr)
        return;
    for (const TvhQuery* query : TranslationQueries())
        PrepareTranslation(*query);
}

void TformaEDYCJAWsp::BBTranslateClick()
{
    // Preparing is virtual, so a window with a data module offers its edit query here. The editor
    // opens only if at least one row was accepted.
    PrzygotujTlumaczenie();
    if (TranslationMgr != nullptr && TranslationMgr->GetPrepared())
        TranslationMgr->Run(GetklEdycji() == Global::F2);
}

// Takes the focus away from the control being edited, which thus gets its focus-out event before
// fields are checked and data is posted.
void TformaEDYCJAWsp::SelectNextPostData()
{
    if (BBzapisz->isVisible() && BBzapisz->isEnabled())
        BBzapisz->setFocus(Qt::OtherFocusReason);
}

// Null means that the control is not of a data-aware class listed here or has no field bound;
// WalkRequired then looks inside it instead.
TField* TRequiredFieldsCheck::FieldOf(QWidget* control)
{
    if (auto* edit = qobject_cast<TDBEdit*>(control))
        return edit->Field();
    if (auto* dbCombo = qobject_cast<TDBComboBox*>(control))
        return dbCombo->Field();
    if (auto* check = qobject_cast<TDBCheckBox*>(control))
        return check->Field();
    if (auto* time = qobject_cast<TDBCzasEdit*>(control))
        return time->Field();
    if (auto* lookup = qobject_cast<TvhDBLookupComboBox*>(control))
        return lookup->Field();
    if (auto* date = qobject_cast<TDBDateEdit*>(control))
        return date->Field();
    if (auto* combo = qobject_cast<TvhDBComboBox*>(control))
        return combo->Field();
    if (auto* rich = qobject_cast<TMyDBRichEdit*>(control))
        return rich->Field();
    return nullptr;
}

// A field can be empty only while its data set is being edited or inserted; in any other state
// there is nothing to refuse. Types not listed below never count as empty.
bool TRequiredFieldsCheck::IsEmptyRequired(const TField* field, bool largeIntToo)
{
    if (field == nullptr || !field->Required() || field->DataSet() == nullptr || !field->DataSet()->Active())
        return false;
    const TDataSetState state = field->DataSet()->State();
    if (state != dsEdit && state != dsInsert)
        return false;
    switch (field->DataType()) {
    case ftString: {
        // A column whose definition allows an empty text is filled by any value, the empty text included.
        const TdefPola* definition = GetFieldDefPola(field);
        if (definition != nullptr && definition->AllowRequiredStringEmpty)
            return !biblStr::VarHasValue(field->Value());
        return field->AsString().isEmpty();
    }
    case ftMemo:
        return field->AsString().isEmpty();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return field->IsNull();
    case ftLargeint:
        // The older windows pass false and so let an empty 64-bit field through; the v2 windows
        // pass true and refuse it.
        return largeIntToo && field->IsNull();
    default:
        return false;
    }
}

namespace {

// Walks the controls in order, containers included, and checks each data-aware control's field.
// Panels, frames, page controls with their pages, group boxes and the date and time edits hold controls to
// check; any other control is skipped with what it holds.
bool SearchedForRequired(const QWidget* control)
{
    // Has to come before the QFrame test: in Qt both labels and scroll areas are frames and would
    // be searched.
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractScrollArea*>(control))
        return false;
    // The class name is compared exactly, because a cast to QWidget would accept every control.
    // This lets plain container widgets in and keeps other classes out.
    return std::strcmp(control->metaObject()->className(), "QWidget") == 0 || qobject_cast<const QFrame*>(control)
           || qobject_cast<const QTabWidget*>(control) || qobject_cast<const QGroupBox*>(control)
           || qobject_cast<const TDateEdit*>(control) || qobject_cast<const TCzasEdit*>(control);
}

// Goes depth first in the order of the child lists. The check leaves by Abort at the first empty
// field, so the user hears of one field at a time. A control with a field is not searched further.
void WalkRequired(QWidget* container, const std::function<void(QWidget*, TField*)>& check)
{
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr)
            continue;
        if (TField* field = TRequiredFieldsCheck::FieldOf(control))
            check(control, field);
        else if (SearchedForRequired(control))
            WalkRequired(control, check);
    }
}

// Does not return: Abort carries the refusal up to RunGuarded in SaveAndClose, past the posting
// and the closing. The result mrNone marks the window as still open.
void RefuseEmpty(QDialog& window, QWidget* Control, const TField* Field)
{
    window.setResult(mrNone);
    Inf(QStringLiteral("Pole \"%1\" wymaga podania wartości.").arg(Field->DisplayLabel()), 100);
    // A control that cannot take the focus is left alone; the message has named the field already.
    if (Control != nullptr && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus)
        Control->setFocus(Qt::OtherFocusReason);
    Abort();
}

bool CanSetReadOnlyByTag(QObject* Component)
{
    // Only the one bit counts: Tag 1025 (1024 + 1) keeps the control editable, Tag 1 does not. A
    // component without the property counts as 0 and is switched.
    return (Component->property("Tag").toInt() & TagKeepEditable) == 0;
}

// The classes both module-bound versions handle before the common table: true when handled.
bool SetModuleWindowControlReadOnly(QObject* Component, bool ReadOnly)
{
    // Menus and navigators have no branch in the common table, and lookup combos are passed over
    // there, so without this step all three would ignore show mode.
    if (auto* menu = qobject_cast<TvhDBPopupMenu*>(Component)) {
        menu->SetEnabled(!ReadOnly);
        return true;
    }
    if (auto* navigator = qobject_cast<TvhDbNavigator*>(Component)) {
        navigator->SetEnabled(!ReadOnly);
        return true;
    }
    if (auto* lookup = qobject_cast<TvhDBLookupComboBox*>(Component)) {
        lookup->SetReadOnly(ReadOnly);
        return true;
    }
    return false;
}

// Translation asks about the primary table of the module's edit query.
bool CanTranslateQuery(const TvhQuery* query)
{
    // Upper case matches the form in which TranslationTables names its tables.
    return query != nullptr && TranslationMgr != nullptr
           && TranslationMgr->MoznaTlumaczycDlaTabeli(query->PrimaryTableName().toUpper());
}

} // namespace

TformaEDYCJA::TformaEDYCJA(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    // Start positions only; they hold until the buttons are laid out at the first show.
    BBzapisz->move(250, 167);
    BBanuluj->move(326, 167);
    BBpomoc->move(402, 167);
}

void TformaEDYCJA::showEvent(QShowEvent* event)
{
    GridLook::ApplyToKrGrids(*this);
    TformaEDYCJAWsp::showEvent(event);
}

// Checks but posts nothing itself. An empty required field leaves by Abort, and the window then
// stays open with the entered data.
void TformaEDYCJA::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    SelectNextPostData();
    if (AutoCheckRequiredFields)
        CheckRequiredFields(Pedycja);
}

bool TformaEDYCJA::CanSetReadOnly(QObject* Component) const { return CanSetReadOnlyByTag(Component); }

void TformaEDYCJA::SetControlReadOnly(QObject* Component, bool ReadOnly)
{
    // The tag is asked first, so that a menu or navigator marked to stay usable is not disabled by
    // the module step.
    if (!CanSetReadOnly(Component) || SetModuleWindowControlReadOnly(Component, ReadOnly))
        return;
    TformaEDYCJAWsp::SetControlReadOnly(Component, ReadOnly);
}

bool TformaEDYCJA::CanTranslateData()
{
    // With a module its edit query alone decides; the window's data sources are searched only when
    // there is none. PrzygotujTlumaczenie follows the same rule, so the button and what it
    // prepares agree.
    if (DM_Edycja != nullptr && DM_Edycja->GetEditQueryP() != nullptr)
        return CanTranslateQuery(DM_Edycja->GetEditQueryP());
    return TformaEDYCJAWsp::CanTranslateData();
}

void TformaEDYCJA::PrzygotujTlumaczenie()
{
    if (DM_Edycja == nullptr || DM_Edycja->GetEditQueryP() == nullptr) {
        TformaEDYCJAWsp::PrzygotujTlumaczenie();
        return;
    }
    if (TranslationMgr != nullptr)
        PrepareTranslation(*DM_Edycja->GetEditQueryP());
}

void TformaEDYCJA::CheckRequiredFields(QWidget* Container)
{
    WalkRequired(Container, [this](QWidget* control, TField* field) { CheckRequiredField(control, field); });
}

void TformaEDYCJA::CheckRequiredField(QWidget* Control, TField* Field)
{
    if (TRequiredFieldsCheck::IsEmptyRequired(Field, false))
        RefuseEmpty(*this, Control, Field);
}

bool TformaEDYCJA::MdiModule() const { return DM_Edycja != nullptr && DM_Edycja->IsMdi; }

// Modal without an MDI module, and also with two or more operations in progress unless the key is
// F2: a count of 2 with F5 opens modally, with F2 it does not. A non-modal F2 returns false at
// once; the other keys wait here for the window.
bool TformaEDYCJA::RunWindow()
{
    TREDmEdycja* module = DM_Edycja;
    const bool f2 = module != nullptr && module->Kl() == Global::F2;
    if (!MdiModule() || (LicznikEdycji >= 2 && !f2)) {
        // WMSysCommand reads this flag to know whether the ending has to be reported through
        // WewModalResult and the callbacks.
        FIsShowModal = true;
        WewModalResult = ShowModal();
        return WewModalResult == mrOk;
    }
    if (module->IsOnCloseMDIImplemended() && f2) {
        OnCloseWhenIfMDI_ReFormaBazyProsta = module->OnCloseWhenIfMDI_ReFormaBazyProsta;
        // The callback keeps a bare pointer, so the module has to live for as long as the window
        // is showing.
        OnCloseWhenIfMDI_DataModule = [module](bool& AResult, int32_t AID) { module->CloseWhenIfMDI(AResult, AID); };
    }
    FIsShowModal = false;
    // Clears the result of an earlier run, which would otherwise be read below as the result of
    // this one.
    setResult(mrNone);
    ShowNonModal();
    WewModalResult = mrNone;
    if (f2)
        return false;
    // Waits in a nested event loop, so the rest of the program stays usable. It ends when the
    // window is hidden or when a closing path sets WewModalResult.
    while (isVisible() && WewModalResult == mrNone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    // A window closed through done() alone leaves WewModalResult untouched; its dialog result is
    // taken instead.
    if (WewModalResult == mrNone)
        WewModalResult = result();
    return WewModalResult == mrOk;
}

// Each showing makes a new sub-window in the MDI area; without an area the window is shown on its
// own.
void TformaEDYCJAWsp::ShowNonModal()
{
    QMdiArea* area = Okna::ObszarMDI();
    if (area == nullptr) {
        show();
        return;
    }
    QMdiSubWindow* sub = area->addSubWindow(this);
    // The sub-window goes with the edit window; the edit window belongs to whoever made it.
    connect(this, &QDialog::finished, sub, [sub, this] {
        // Taken out first, because deleting the sub-window would delete the edit window as its
        // child.
        setParent(nullptr);
        sub->deleteLater();
    });
    sub->show();
    show();
}

bool TformaEDYCJA::WMSysCommand(int ACmdType)
{
    // False hands the closing back to the normal dialog path with its cancel handling.
    if (ACmdType != SC_CLOSE || !MdiModule())
        return false;
    // Past the cancel handling: the window closes as aborted, which the caller sees as mrCancel.
    setResult(mrAbort);
    if (!FIsShowModal)
        WewModalResult = mrAbort;
    // Names the base version directly, and done() sets the dialog result to mrCancel.
    // WewModalResult keeps mrAbort, so RunWindow reports nothing saved.
    TformaEDYCJAWsp::done(mrCancel);
    if (!FIsShowModal)
        CloseWhenIfMDI();
    return true;
}

void TformaEDYCJA::CloseWhenIfMDI()
{
    bool result = WewModalResult == mrOk;
    if (DM_Edycja == nullptr || DM_Edycja->Kl() != Global::F2)
        return;
    // Read before the callbacks, since the first of them may end the operation and its
    // transaction.
    const int32_t id = DM_Edycja->GetEditQueryIdValue();
    // The same result variable goes through the callbacks by reference in this order: the key
    // handler, the data module, the list window. Each can change what the next one sees.
    if (OnCloseWhenIfMDI_BiblIb)
        OnCloseWhenIfMDI_BiblIb(result);
    if (OnCloseWhenIfMDI_DataModule)
        OnCloseWhenIfMDI_DataModule(result, id);
    if (OnCloseWhenIfMDI_ReFormaBazyProsta)
        OnCloseWhenIfMDI_ReFormaBazyProsta(result, id);
}

void TformaEDYCJA::closeEvent(QCloseEvent* event)
{
    // When WMSysCommand took the closing, the window is already hidden and the event is ignored,
    // so the dialog does not run its cancel path as well.
    if (isVisible() && WMSysCommand(SC_CLOSE)) {
        event->ignore();
        return;
    }
    TformaEDYCJAWsp::closeEvent(event);
}

TformaEDYCJAv2::TformaEDYCJAv2(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    BBzapisz->move(250, 167);
    BBanuluj->move(326, 167);
    BBpomoc->move(402, 167);
}

void TformaEDYCJAv2::SetDmEdycja(TDmEdycjaV2* Value)
{
    FDM_Edycja = Value;
    // Called for a null module too, so an override has to allow for it.
    DmEdycjaAssigned();
}

// Saves in a fixed order: focus, required fields, the module's conditions, the hook before
// posting, the posting, the hook after it, the closing. A step that throws skips the rest, so the
// window stays open unless all have passed.
void TformaEDYCJAv2::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    SelectNextPostData();
    if (AutoCheckRequiredFields)
        CheckRequiredFields(Pedycja);
    int condition = 0;
    // The module fills in the number of the condition that failed, and PokazNiespelnionyWarunek
    // gets it so that it can tell the user.
    if (FDM_Edycja != nullptr && !FDM_Edycja->WywSprWarunkiPrzedZapisem(true, condition)) {
        PokazNiespelnionyWarunek(condition);
        setResult(mrNone);
        Abort();
    }
    BeforePostDane();
    if (FDM_Edycja != nullptr)
        FDM_Edycja->PostDane(false, false, false);
    AfterPostDane();
    setResult(mrOk);
    // Set before done(), so that the loop in Run ends with mrOk.
    WewModalResult = mrOk;
    done(mrOk);
}

void TformaEDYCJAv2::BBanulujClick(QObject* Sender)
{
    // If the user refuses to cancel, the base leaves by Abort and the module's data is not
    // dropped.
    TformaEDYCJAWsp::BBanulujClick(Sender);
    if (FDM_Edycja != nullptr)
        FDM_Edycja->CancelDane();
    // mrAbort when the cancel button was pressed, mrCancel when the window was being closed;
    // either one ends the loop in Run.
    WewModalResult = result();
}

void TformaEDYCJAv2::FormActivate()
{
    TformaEDYCJAWsp::FormActivate();
    // Comes after the base has laid out the buttons. With the option set and F5, cancel is hidden
    // and save takes its place; for other keys cancel is shown.
    if (FWylaczAnulujDlaF5) {
        BBanuluj->setVisible(GetklEdycji() != Global::F5);
        if (GetklEdycji() == Global::F5)
            BBzapisz->move(BBanuluj->x(), BBzapisz->y());
    }
}

bool TformaEDYCJAv2::CanSetReadOnly(QObject* Component) const { return CanSetReadOnlyByTag(Component); }

void TformaEDYCJAv2::SetControlReadOnly(QObject* Component, bool ReadOnly)
{
    if (!CanSetReadOnly(Component) || SetModuleWindowControlReadOnly(Component, ReadOnly))
        return;
    // The common table passes over time edits, so they are switched here before it is asked.
    if (auto* dbTime = qobject_cast<TDBCzasEdit*>(Component)) {
        dbTime->SetReadOnly(ReadOnly);
        return;
    }
    if (auto* time = qobject_cast<TCzasEdit*>(Component)) {
        time->setReadOnly(ReadOnly);
        return;
    }
    TformaEDYCJAWsp::SetControlReadOnly(Component, ReadOnly);
}

bool TformaEDYCJAv2::CanTranslateData()
{
    if (FDM_Edycja != nullptr && FDM_Edycja->EditQuery() != nullptr)
        return CanTranslateQuery(FDM_Edycja->EditQuery());
    return TformaEDYCJAWsp::CanTranslateData();
}

void TformaEDYCJAv2::PrzygotujTlumaczenie()
{
    if (FDM_Edycja == nullptr || FDM_Edycja->EditQuery() == nullptr) {
        TformaEDYCJAWsp::PrzygotujTlumaczenie();
        return;
    }
    if (TranslationMgr != nullptr)
        PrepareTranslation(*FDM_Edycja->EditQuery());
}

// In this mode an edit cannot be cancelled, so every way of closing has to save.
bool TformaEDYCJAv2::SavesOnClosing() const { return FWylaczAnulujDlaF5 && GetklEdycji() == Global::F5; }

void TformaEDYCJAv2::done(int r)
{
    // Example: done(mrCancel) starts the save, whose handler calls done(mrOk). That call fails
    // this test and goes on to the base, so the save does not start itself again. A hidden window
    // is not saved.
    if (SavesOnClosing() && r != mrOk && isVisible()) {
        // The save closes the window with mrOk; a refused save keeps it open.
        setResult(r);
        SaveAndClose();
        return;
    }
    TformaEDYCJAWsp::done(r);
}

void TformaEDYCJAv2::reject()
{
    // Skips the cancel question and the choice of closing action, neither of which fits a closing
    // that saves.
    if (SavesOnClosing()) {
        done(mrCancel);
        return;
    }
    TformaEDYCJAWsp::reject();
}

// Keys outside the list are always accepted. In a show window only F2 on a query with rows gives
// false. In other modes a query with rows gives false for all list keys; an empty or null one
// gives false for F3 and true for the rest.
bool TformaEDYCJAv2::CanHandleKey(TvhQuery* Query, Global::Tklawisz Key) const
{
    using namespace Global;
    const bool listKey = Key == F2 || Key == F3 || Key == F5 || Key == F8 || Key == CtrlF3 || Key == ShiftF3
                         || Key == ShiftCtrlF3;
    if (!listKey)
        return true;
    const bool empty = Query == nullptr || Query->IsEmpty();
    if (GetklEdycji() == F2)
        return !(Key == F2 && !empty);
    if (!empty)
        return false;
    return Key != F3;
}

void TformaEDYCJAv2::CheckRequiredFields(QWidget* Container)
{
    WalkRequired(Container, [this](QWidget* control, TField* field) { CheckRequiredField(control, field); });
}

void TformaEDYCJAv2::CheckRequiredField(QWidget* Control, TField* Field)
{
    if (TRequiredFieldsCheck::IsEmptyRequired(Field, true))
        RefuseEmpty(*this, Control, Field);
}

// Empty by default: the save is then refused without a word, so a window whose module has
// conditions overrides this to explain them.
void TformaEDYCJAv2::PokazNiespelnionyWarunek(int) {}
void TformaEDYCJAv2::DmEdycjaAssigned() {}
void TformaEDYCJAv2::BeforePostDane() {}
void TformaEDYCJAv2::AfterPostDane() {}
void TformaEDYCJAv2::BeforeRun() {}

void TformaEDYCJAv2::SetCaptionFromRecord()
{
    if (FDM_Edycja != nullptr)
        setWindowTitle(FDM_Edycja->OpisAktRec_NazwaRec());
}

// The title is set at every showing, so a window used again follows the current record.
void TformaEDYCJAv2::showEvent(QShowEvent* event)
{
    SetCaptionFromRecord();
    TformaEDYCJAWsp::showEvent(event);
}

// True only when the save handler finished with mrOk. Modal unless the module is MDI; otherwise it
// waits in a nested event loop until the window is hidden or WewModalResult is set.
bool TformaEDYCJAv2::Run()
{
    BeforeRun();
    WewModalResult = mrNone;
    if (FDM_Edycja == nullptr || !FDM_Edycja->IsMdi)
        return ShowModal() == mrOk;
    setResult(mrNone);
    ShowNonModal();
    while (isVisible() && WewModalResult == mrNone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return WewModalResult == mrOk;
}

TREformaEDYCJAv2::TREformaEDYCJAv2(QWidget* AOwner) : TformaEDYCJAv2(AOwner)
{
    // Once per closing, however many handlers took part in it.
    connect(this, &QDialog::finished, this, [this] { SaveSettings(); });
}

TREformaEDYCJAv2::~TREformaEDYCJAv2() { FormDestroy(); }

bool TREformaEDYCJAv2::event(QEvent* event)
{
    // On deleteLater() this runs while the derived object is still whole, so its PrzedZwolnieniem
    // is reached. From the destructor a virtual call would run only this class's empty version.
    if (event->type() == QEvent::DeferredDelete)
        FormDestroy();
    return TformaEDYCJAv2::event(event);
}

void TREformaEDYCJAv2::FormDestroy()
{
    if (FDestroyed)
        return;
    // Set before the work, as both the deferred delete and the destructor come here and the
    // clean-up may run only once.
    FDestroyed = true;
    RunGuarded([this] { PrzedZwolnieniem(); });
    FPropSaver.reset();
}

void TREformaEDYCJAv2::PrzedZwolnieniem() {}

void TREformaEDYCJAv2::showEvent(QShowEvent* event)
{
    // The first showing finishes the set-up, when derived constructors have run and the overrides
    // can be reached. The flag is set first, so a failed set-up is reported once and not tried
    // again.
    if (!FCreated) {
        FCreated = true;
        setUpdatesEnabled(false);
        // Guarded, so that painting is switched on again below even when loading or the hook
        // fails.
        RunGuarded([this] {
            LoadSettings();
            PoUtworzeniu();
        });
        setUpdatesEnabled(true);
    }
    TformaEDYCJAv2::showEvent(event);
}

void TREformaEDYCJAv2::LoadSettings()
{
    // Without a settings object or with window id 0 nothing is loaded, and SaveSettings then
    // writes nothing either.
    if (FPropSaver == nullptr || FWindowID == 0)
        return;
    // Object, window, user and directory are all set before the file is read, since they are what
    // the loading has to go by.
    FPropSaver->SavedClass = this;
    FPropSaver->SetWindowID(FWindowID);
    FPropSaver->SetUserId(AktUserIdUstawien);
    FPropSaver->SetDirectory(KatalogUstawien);
    FPropSaver->LoadFromFile(QStringLiteral("okna"));
}

void TREformaEDYCJAv2::SaveSettings()
{
    if (FPropSaver == nullptr || FWindowID == 0)
        return;
    // A failed save is only reported; the window is closing already and is not held back.
    if (!FPropSaver->SaveToFile())
        BladOk(QStringLiteral("Błąd zapisu ustawień okna"), 100);
}

void TREformaEDYCJAv2::PoUtworzeniu() {}

void TREformaEDYCJAv2::DmEdycjaAssigned()
{
    TformaEDYCJAv2::DmEdycjaAssigned();
    // The two hooks run in this order, after the base, at every assignment of a module.
    AfterDmEdycjaAssigned1();
    AfterDmEdycjaAssigned2();
}

void TREformaEDYCJAv2::BeforeRun()
{
    TformaEDYCJAv2::BeforeRun();
    BeforeRunRE();
}

void TREformaEDYCJAv2::AfterDmEdycjaAssigned1() {}
void TREformaEDYCJAv2::AfterDmEdycjaAssigned2() {}
void TREformaEDYCJAv2::BeforeRunRE() {}
void TREformaEDYCJAv2::PoOtwarciuZapytania(TvhQuery*) {}

void TREformaEDYCJAv2::PokazRejestrOper(int32_t AWindowId, int64_t ARowId)
{
    // Checked before the narrowing cast, which would otherwise turn an id such as 2147483648 into
    // a different row's id. The check applies even when no register window is installed.
    if (ARowId < std::numeric_limits<int32_t>::min() || ARowId > std::numeric_limits<int32_t>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    if (EditRegister::PokazRejestrOper)
        EditRegister::PokazRejestrOper(biblStr::rboFirma, AWindowId, static_cast<int32_t>(ARowId));
}

// Returns 0 when there is no single id: no module, no edit query, no key column, or a key such as
// "A;B".
int32_t TREformaEDYCJAv2::PodajIdRekordu()
{
    const TvhQuery* query = GetDmEdycja() != nullptr ? GetDmEdycja()->EditQuery() : nullptr;
    if (query == nullptr)
        return 0;
    const QString column = query->IdColumns();
    if (column.isEmpty() || column.contains(u';'))
        return 0;
    return query->FieldByName(column)->AsInteger();
}

void TREformaEDYCJAv2::UstawParamId(TvhQuery* ADataSet)
{
    // The query must have at least one parameter, and the first one has to be the record id.
    ADataSet->Params().Items(0).SetAsInteger(PodajIdRekordu());
}

void TREformaEDYCJAv2::CommitPozostawDoEdycji()
{
    // Needs an assigned module. The record stays open after the commit, and a just added one is
    // from now on handled as an edit, which is why the key becomes F5.
    GetDmEdycja()->CommitPozostawDoEdycji();
    SetklEdycji(Global::F5);
}

void TREformaEDYCJAv2::TS_QueryOpen(TvhQuery* AQuery, bool AKl, int32_t AId)
{
    // With AKl false the query is closed and given the current record's id before it runs again;
    // with true it keeps the parameter it has.
    if (!AKl) {
        AQuery->Close();
        UstawParamId(AQuery);
    }
    // Reopened as after an add: it stands on the given row.
    AQuery->ReQuery(Global::F3, AId, QString());
    PoOtwarciuZapytania(AQuery);
}
