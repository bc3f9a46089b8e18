/*
 * Builds a small arrow button with a popup menu and routes arrow clicks, menu choices and field
 * keys into one Dispatch call, which runs the handlers. The setters store their value and call
 * UpdateMenu, which rewrites all menu items from the offered kinds, the disabled kinds and the
 * read-only flag, and then the arrow's enabled state. Clicks and keys are judged by those items,
 * so a changed input counts only after UpdateMenu has run. Relayout handles the look separately:
 * it caches the themed flag, derives the height from the font and places the arrow. The
 * service-bound variant only computes which kinds to offer.
 */
#include "controls/lists/SlownikBtn.h"

#include "controls/buttons/xptheme.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>

TSlownikBtn::TSlownikBtn(QWidget* parent)
    : QFrame(parent), FWinXpThemed(Txptheme::ThemesEnabled()), FContent(new TSlowSpecBtn(this)),
      FBorder(new QFrame(this)), FPopup(new QMenu(this)),
      FStandardCaptions(std::make_unique<TSlowBtnStandardCaptions>())
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    QFrame::setFont(arial);
    FContent->SetBtnType(sbScrollRight);
    FContent->setFocusPolicy(Qt::NoFocus);
    connect(FContent, &QToolButton::clicked, this, [this] { MainClick(); });
    FBorder->setFrameShape(QFrame::Box);
    FBorder->hide();
    for (int kind = 0; kind < SlowBtnTypeCount; ++kind) {
        auto* item = new TSlowSpecMenuItem(TSlowBtnType(kind), this);
        item->setVisible(false);
        // Widget context keeps these shortcuts from firing across the whole window; keys typed in
        // the field come in through ProcessKeyDown.
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(item, &QAction::triggered, this, [this, item] { Dispatch(item->btnType); });
        FPopup->addAction(item);
        FPopItems[kind] = item;
    }
    // UpdateMenu walks every item, so all of them must exist by now. Being called from the
    // constructor, this runs the version of this class, not an override.
    SetSlowButtons({btDictionary});
    Relayout();
}

TSlownikBtn::~TSlownikBtn() = default;

void TSlownikBtn::SetSlowButtons(TSlowBtns value)
{
    FSlowButtons = value;
    UpdateMenu();
}

void TSlownikBtn::SetEnabled(bool value)
{
    // The menu items keep their own state; ProcessKeyDown tests FEnabled itself, so keys stop
    // working together with the arrow.
    FEnabled = value;
    UpdateArrowEnabled();
}

void TSlownikBtn::SetReadOnly(bool value)
{
    FReadOnly = value;
    UpdateMenu();
}

void TSlownikBtn::SetDisabledButtons(TSlowBtns value)
{
    FDisabledButtons = value;
    UpdateMenu();
}

bool TSlownikBtn::AnyButtonEnabled() const
{
    for (int kind = 0; kind < SlowBtnTypeCount; ++kind)
        if (FSlowButtons.Contains(TSlowBtnType(kind)) && FPopItems[kind]->isEnabled())
            return true;
    return false;
}

void TSlownikBtn::SetCustomItemCaption(const QString& value)
{
    FCustomItemCaption = value;
    UpdateMenu();
}

void TSlownikBtn::SetCustomItemShortCut(const QKeySequence& value)
{
    FCustomItemShortCut = value;
    UpdateMenu();
}

void TSlownikBtn::SetFont(const QFont& font)
{
    QFrame::setFont(font);
    Relayout();
}

// UpdateMenu copies the result into the item, and ProcessKeyDown compares against that copy; an
// override whose answer changes needs another UpdateMenu.
QKeySequence TSlownikBtn::GetDefaultShortCut(TSlowBtnType kind) const
{
    switch (kind) {
    case btDictionary:
        return QKeySequence(Qt::Key_F6);
    case btClear:
        return QKeySequence(Qt::Key_Delete);
    case btShow:
        return QKeySequence(Qt::Key_F2);
    case btSetDefault:
        return QKeySequence(Qt::Key_F7);
    case btCustom:
        return FCustomItemShortCut;
    case btF3:
        return QKeySequence(Qt::Key_F3);
    case btF5:
    case btCtrlP:
        return QKeySequence(Qt::Key_F5);
    }
    return {};
}

QString TSlownikBtn::GetButtonCaption(TSlowBtnType kind) const
{
    switch (kind) {
    case btDictionary:
        return FStandardCaptions->Dictionary;
    case btClear:
        return FStandardCaptions->Clear;
    case btShow:
        return FStandardCaptions->Show;
    case btSetDefault:
        return FStandardCaptions->SetDefault;
    case btCustom:
        return FCustomItemCaption;
    case btF3:
        return FStandardCaptions->F3;
    case btF5:
        return FStandardCaptions->F5;
    case btCtrlP:
        return FStandardCaptions->CtrlP;
    }
    return {};
}

void TSlownikBtn::UpdateMenu()
{
    for (int kind = 0; kind < SlowBtnTypeCount; ++kind) {
        const auto type = TSlowBtnType(kind);
        TSlowSpecMenuItem* item = FPopItems[kind];
        item->setVisible(FSlowButtons.Contains(type));
        item->setText(GetButtonCaption(type));
        item->setShortcut(GetDefaultShortCut(type));
        bool enabled = !FDisabledButtons.Contains(type);
        // Showing stays possible in a read-only field. With btDictionary and btShow offered,
        // read-only disables the first but keeps the second, so the arrow still works; with
        // btDictionary alone the arrow goes disabled.
        if (type != btShow)
            enabled = enabled && !FReadOnly;
        item->setEnabled(enabled);
    }
    QString hint;
    // Only a lone choose action gets a hint, since the arrow then runs it directly; the standard
    // caption gives "Wybierz  (F6)".
    if (FSlowButtons == TSlowBtns{btDictionary}) {
        const TSlowSpecMenuItem* item = FPopItems[btDictionary];
        hint = item->text();
        if (!item->shortcut().isEmpty())
            hint += QStringLiteral("  (") + item->shortcut().toString(QKeySequence::NativeText) + u')';
    }
    FContent->setToolTip(hint);
    // Must come after the loop, because it reads the enabled state of the items.
    UpdateArrowEnabled();
}

void TSlownikBtn::UpdateArrowEnabled()
{
    FContent->setEnabled(FEnabled && AnyButtonEnabled());
}

void TSlownikBtn::ProcessKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (!FEnabled)
        return;
    // Other modifiers, such as the keypad flag, are dropped, so Delete on the keypad matches the
    // same shortcut as the main key.
    const QKeySequence shortcut(QKeyCombination(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
                                                Qt::Key(key)));
    for (int kind = 0; kind < SlowBtnTypeCount; ++kind) {
        const auto type = TSlowBtnType(kind);
        const TSlowSpecMenuItem* item = FPopItems[kind];
        if (FSlowButtons.Contains(type) && item->isEnabled() && !item->shortcut().isEmpty()
            && item->shortcut() == shortcut)
            Dispatch(type);
    }
}

void TSlownikBtn::MainClick()
{
    if (FSlowButtons == TSlowBtns{btDictionary}) {
        if (FPopItems[btDictionary]->isEnabled())
            Dispatch(btDictionary);
        return;
    }
    // The menu opens from the arrow's top right corner. popup returns at once; a later choice
    // reaches Dispatch through the item's triggered signal.
    QPoint corner = FContent->mapToGlobal(QPoint(FContent->width(), 0));
    if (!FWinXpThemed)
        corner.ry() -= 2;
    FPopup->popup(corner);
}

void TSlownikBtn::Dispatch(TSlowBtnType kind)
{
    // Indexed by kind, so the order must follow TSlowBtnType exactly.
    const TNotifyEvent* events[SlowBtnTypeCount] = {&OnDictionaryBtnClick, &OnClearBtnClick, &OnShowBtnClick,
                                                    &OnSetDefaultBtnClick, &OnCustomBtnClick, &OnF3BtnClick,
                                                    &OnF5BtnClick, &OnCtrlPBtnClick};
    // The user's action ends here: an error is shown, not passed on.
    try {
        // The handler of the kind runs before the general OnClick; if it throws, OnClick is
        // skipped.
        if (*events[kind])
            (*events[kind])(this);
        if (OnClick)
            OnClick(this);
    } catch (const EAbort&) {
        // A silent abort has told the user already.
    } catch (const Exception& error) {
        BladOk(error.Message(), 100);
    }
}

void TSlownikBtn::Relayout()
{
    if (FLayingOut)
        return;
    FLayingOut = true;
    FWinXpThemed = Txptheme::ThemesEnabled();
    const int textHeight = QFontMetrics(font()).height();
    const int border = 1;
    // A text height of 15 gives 8 + 15 = 23, which is also the fallback when the font reports no
    // height.
    FHeightFromFont = 8 * border + textHeight;
    if (FHeightFromFont <= 8 * border)
        FHeightFromFont = 23;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    FContent->setAutoRaise(FWinXpThemed);
    setFrameShape(FWinXpThemed ? QFrame::NoFrame : QFrame::Box);
    FBorder->hide();
    resize(20, FHeightFromFont);
    updateGeometry();
    // resize sends no resizeEvent when the size stays the same, yet the look may have changed, so
    // the arrow is placed explicitly.
    PlaceArrow();
    FLayingOut = false;
}

// For a 20 by 23 button the arrow measures 18 by 23 in the blue and olive schemes, 17 by 22 in
// other themed ones and 16 by 19 in the classic look. The themed offset of 2 leaves room for the
// line paintEvent draws at x 1.
void TSlownikBtn::PlaceArrow()
{
    const int w = width();
    const int h = height();
    if (FWinXpThemed) {
        const TJakieKoloryXP scheme = Txptheme::JakieKoloryXP();
        if (scheme == jkxpBlue || scheme == jkxpOlive)
            FContent->setGeometry(2, 0, w - 2, h);
        else
            FContent->setGeometry(2, 0, w - 3, h - 1);
    } else {
        FContent->setGeometry(0, 0, w - 4, h - 4);
    }
}

void TSlownikBtn::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    PlaceArrow();
}

void TSlownikBtn::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        Relayout();
}

void TSlownikBtn::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!FWinXpThemed)
        return;
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Txptheme::BorderColor());
    painter.drawRect(QRect(QPoint(1, 0), QPoint(width() - 1, height() - 1)));
}

void TSlownikDictionaryBtn::SetDictionaryService(const IDictionaryServiceRef& service)
{
    if (service == fDictionaryService)
        return;
    fDictionaryService = service;
    // Starting from the loaded kinds drops whatever the previous service added. With btDictionary
    // and btClear loaded, a service that can only show adds btShow, and a null service then brings
    // back the first two.
    TSlowBtns kinds = fLoadedBtns;
    if (service) {
        if (service->CanSetDefault())
            kinds.Include(btSetDefault);
        if (service->CanShow())
            kinds.Include(btShow);
        if (service->CanAdd())
            kinds.Include(btF3);
        if (service->CanEdit())
            kinds.Include(btF5);
        if (service->CanCtrlP())
            kinds.Include(btCtrlP);
    }
    SetSlowButtons(kinds);
}
