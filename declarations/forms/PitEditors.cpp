/*
 * Puts editable fields for texts, dates, amounts, choices and check boxes over a page laid out in
 * millimetres, and carries what is entered to the value behind the field. Bounds set with
 * SetBoundsMM become pixels only in SetSizes, which SetScale runs, and a control is shown only
 * when it has a parent. The setters store the new content first and then call Commit, which
 * notifies the value without passing the content along. They return early on equal content, which
 * ends the loop between a control's signals and its setter. An amount must get its value before
 * its menus, because the formula button comes with the value.
 */
#include "declarations/forms/PitEditors.h"

#include "declarations/forms/PitValues.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/Variants.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

#include <climits>
#include <cmath>

namespace {

// Entry controls fill with Base and plain panels with Window, so both roles get the colour;
// working on a copy of the palette keeps the other roles.
void UstawKolor(QWidget* aControl, const QColor& aColor)
{
    QPalette palette = aControl->palette();
    palette.setColor(QPalette::Base, aColor);
    palette.setColor(QPalette::Window, aColor);
    aControl->setPalette(palette);
    aControl->setAutoFillBackground(true);
}

} // namespace

int32_t PitPx(TPrintLength aMM, int32_t aScale)
{
    // For 5 mm at zoom 100 this is 5 × 96 / 25.4 = 18.9, so 19 pixels; at zoom 200 it is 37.8, so
    // 38.
    return int32_t(std::nearbyint(aMM.ToDouble() * (double(aScale) * 96.0 / 100.0) / 25.4));
}

// The first match wins, so the order is a ranking: a forced value is red even if it is also
// read-only or has a formula. The value must not be null; ChangeState checks that before calling.
QColor PitKolor(TPitValueABS* aPitValue)
{
    if (dynamic_cast<TPVCurrChange*>(aPitValue))
        return QColor(255, 255, 255);
    if (aPitValue->IsForceValue())
        return QColor(255, 0, 0);
    if (aPitValue->IsReadOnly())
        return QColor(248, 248, 248);
    if (aPitValue->IsFormula())
        return QColor(255, 255, 0);
    return PitKolorZwykly;
}

TPitEdit::TPitEdit(QWidget* aControl) : fControl(aControl)
{
    fControl->hide();
    fControl->installEventFilter(this);
    UstawKolor(fControl, PitKolorZwykly);
}

// The pointer is a QPointer, so it is already null when the page has freed the control, and the
// delete then does nothing.
TPitEdit::~TPitEdit() { delete fControl; }

bool TPitEdit::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == fControl) {
        if (aEvent->type() == QEvent::FocusIn)
            WykonajPokazujacBlad([this] { Wejscie(); });
        else if (aEvent->type() == QEvent::FocusOut)
            WykonajPokazujacBlad([this] { Opuszczenie(); });
        else if (aEvent->type() == QEvent::ToolTip) {
            const QString hint = Podpowiedz();
            // Returning true also for an empty hint stops the event here, so the toolkit never
            // shows a tool tip of its own beside the hint window.
            if (hint.isEmpty())
                return true;
            if (!fHintWindow)
                fHintWindow = std::make_unique<TPitHintWindow>();
            fHintWindow->ActivateHint(static_cast<QHelpEvent*>(aEvent)->globalPos(), hint, CzasPodpowiedzi(hint));
            return true;
        }
    }
    return IPrintEdit::eventFilter(aWatched, aEvent);
}

// Keeps the size in points so that SetScale can derive the pixels anew from it at every zoom. Once
// scaled, 10 points at zoom 150 give 10 × 144 / 72 = 20 pixels; the lower bound of 1 is there
// because a pixel size must be positive.
void TPitEdit::SetFont(const QString& aName, int32_t aSize)
{
    fPunkty = aSize;
    QFont font(aName, aSize);
    if (fSkalowany)
        font.setPixelSize(std::max(1, int(std::nearbyint(aSize * std::nearbyint(96.0 * fScale / 100.0) / 72.0))));
    fControl->setFont(font);
}

void TPitEdit::SetScale(int32_t aScale)
{
    fScale = aScale;
    fSkalowany = true;
    // The font comes before the sizes, because a check box measures its caption with the font to
    // find its width. Both read fScale and fSkalowany, so those are set first.
    SetFont(fControl->font().family(), fPunkty);
    SetSizes();
    // A visible widget without a parent would be a window of its own, so visibility follows the
    // parent.
    fControl->setVisible(fControl->parentWidget() != nullptr);
}

void TPitEdit::SetParentEdit(QWidget* aParent)
{
    if (aParent == fControl->parentWidget())
        return;
    fControl->setParent(aParent);
    // setParent hides the widget, so it has to be shown again on its new page.
    fControl->setVisible(aParent != nullptr);
}

// Only stores the place; the control moves at the next SetSizes or SetScale.
void TPitEdit::SetBoundsMM(TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth, TPrintLength aHeight)
{
    fLeftMM = aLeft;
    fTopMM = aTop;
    fWidthMM = aWidth;
    fHeightMM = aHeight;
}

void TPitEdit::SetPageNo(int32_t aPageNo, int32_t aColNo)
{
    fPageNo = aPageNo;
    fColNo = aColNo;
}

void TPitEdit::SetSizes() { fControl->setGeometry(Px(fLeftMM), Px(fTopMM), Px(fWidthMM), Px(fHeightMM)); }

// The value is not owned here: the destructor leaves it alone, so it must outlive its use by the
// editor.
void TPitEdit::SetPitValue(TPitValueABS* aPitValue)
{
    fPitValue = aPitValue;
    ChangeState();
}

void TPitEdit::ChangeState()
{
    if (fPitValue)
        UstawKolor(fControl, PitKolor(fPitValue));
}

// Without a value this does nothing, so an editor can be filled before it is bound. The value may
// refuse the change by throwing; the Oddaj methods rely on that.
void TPitEdit::Commit()
{
    if (fPitValue)
        fPitValue->ValueChangedOnEdit();
}

void TMyPanel::paintEvent(QPaintEvent*)
{
    // This painter is a temporary that ends with the statement. OnPaint can therefore open its own
    // painter on the panel, as Rysuj does; two active painters on one widget are not allowed.
    QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
    if (OnPaint)
        OnPaint(this);
}

TPrintEdit::TPrintEdit() : TPitEdit(new TTextEdit())
{
    Edit()->setFrame(false);
    SetFont(QStringLiteral("Arial"), 10);
}

void TPrintEdit::SetTextValue(const QString& aText)
{
    if (aText == fTextValue)
        return;
    fTextValue = aText;
    // When the text comes from the control itself it is already there, and setting it again would
    // lose the cursor position and the undo history.
    if (Edit()->text() != aText)
        Edit()->setText(aText);
    Commit();
}

TPrintArea::TPrintArea() : TPitEdit(new TTextArea())
{
    Edit()->setFrameShape(QFrame::NoFrame);
    SetFont(QStringLiteral("Arial"), 10);
    connect(Edit(), &QPlainTextEdit::textChanged, this, [this] { WykonajPokazujacBlad([this] { Zmiana(); }); });
}

// Runs on every change of the memo and refuses a change that breaks a limit by restoring the whole
// previous text, not by cutting. With 3490 characters present, pasting 20 more brings nothing in.
// Lines are counted as paragraphs, not as wrapped rows, and only while the memo is on a page.
void TPrintArea::Zmiana()
{
    if (fWZmianie)
        return;
    // setPlainText below emits textChanged again; the flag makes that nested call return at once.
    fWZmianie = true;
    QString tekst = Edit()->toPlainText();
    const bool zaDuzo =
        tekst.size() > MaxZnakow || (Edit()->parentWidget() && Edit()->blockCount() > Edit()->MaxLines());
    if (zaDuzo) {
        Edit()->setPlainText(fPoprzedni);
        Edit()->moveCursor(QTextCursor::End);
        tekst = fPoprzedni;
    }
    fPoprzedni = tekst;
    fWZmianie = false;
    SetTextValue(tekst);
}

void TPrintArea::SetTextValue(const QString& aText)
{
    if (aText == fTextValue)
        return;
    fTextValue = aText;
    if (Edit()->toPlainText() != aText) {
        // The flag keeps Zmiana from handling a text set by code as typed. fPoprzedni is set by
        // hand instead, so that a later refused change goes back to this text.
        fWZmianie = true;
        Edit()->setPlainText(aText);
        fPoprzedni = aText;
        fWZmianie = false;
    }
    Commit();
}

TPrintEditDate::TPrintEditDate() : TPitEdit(new TPitDateEdit())
{
    DateEdit()->setFrame(false);
    SetFont(QStringLiteral("Arial"), 10);
    // While typing, the form holds the typed date once it is a whole date that exists, else the date it held
    // when the edit was entered.
    connect(DateEdit(), &QLineEdit::textEdited, this, [this] {
        fWpisana = true;
        // A space in the masked text is a position not yet filled, so the date is not asked for
        // until all are. An empty TDateTime stands for no date and leads to fWejscie.
        const TDateTime date = MaskedDateText(*DateEdit()).contains(u' ') ? TDateTime() : DateEdit()->Date();
        WykonajPokazujacBlad([&] { Oddaj(date != TDateTime() ? date : fWejscie); });
    });
    // Leaving commits only what the date edit's own check let through, and only what was typed.
    DateEdit()->OnExit = [this](QObject*) {
        WykonajPokazujacBlad([this] {
            if (!fWpisana)
                return;
            Oddaj(DateEdit()->Date());
            // Cleared only after Oddaj returns. If the form refuses the date, the flag stays set,
            // so Wejscie keeps the old fWejscie and the next leaving hands the date in again.
            fWpisana = false;
        });
    };
}

// The date is stored before Commit because the value is notified without an argument. On a refusal
// only fDateValue is read back from the value; the typed text stays in the control, and the
// exception goes on to the caller.
void TPrintEditDate::Oddaj(TDateTime aDate)
{
    if (aDate == fDateValue)
        return;
    fDateValue = aDate;
    try {
        Commit();
    } catch (...) {
        if (auto* value = dynamic_cast<TPitValueDate*>(fPitValue))
            fDateValue = value->Date();
        throw;
    }
}

void TPrintEditDate::Wejscie()
{
    // After a refusal the typed text is still pending, and fWejscie must keep the date from before
    // the typing.
    if (!fWpisana)
        fWejscie = fDateValue;
}

void TPrintEditDate::SetDateValue(TDateTime aDate)
{
    if (aDate == fDateValue)
        return;
    fDateValue = aDate;
    // A control that already shows the date is left alone, and so is the state of the typing.
    // Otherwise the new date replaces the typed one and becomes the one to fall back on.
    if (DateEdit()->Date() != aDate) {
        DateEdit()->SetDate(aDate);
        fWpisana = false;
        fWejscie = aDate;
    }
    Commit();
}

// The height is left practically unlimited so that only the width wraps the text. The 2 pixels
// added are the one-pixel margins above and below that paint leaves. The width falls back to that
// of the widget when the option has no rectangle yet, and is at least 1.
QSize TTextComboDelegate::sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    const int szerokosc = std::max(1, aOption.rect.width() > 0 ? aOption.rect.width() : aOption.widget->width());
    const QString tekst = aIndex.data().toString();
    if (tekst.isEmpty())
        return QSize(szerokosc, fCombo->ItemHeight());
    const QRect r = aOption.fontMetrics.boundingRect(QRect(0, 0, szerokosc, INT_MAX), Qt::TextWordWrap, tekst);
    return QSize(szerokosc, r.height() + 2);
}

void TTextComboDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    const bool wybrany = aOption.state & QStyle::State_Selected;
    aPainter->fillRect(aOption.rect, aOption.palette.color(wybrany ? QPalette::Highlight : QPalette::Base));
    aPainter->setPen(aOption.palette.color(wybrany ? QPalette::HighlightedText : QPalette::Text));
    aPainter->drawText(aOption.rect.adjusted(1, 1, -1, -1), Qt::TextWordWrap, aIndex.data().toString());
}

TPrintComboBox::TPrintComboBox() : TPitEdit(new TTextComboBox())
{
    Edit()->setItemDelegate(new TTextComboDelegate(Edit()));
    Edit()->setFrame(false);
    SetFont(QStringLiteral("Arial"), 10);
    connect(Edit(), &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        // When SetSelectedIndex itself moves the control, fSelectedIndex already holds the new
        // index, so the signal ends here. Without a parent the control's index does not count.
        if (Edit()->parentWidget() && aIndex != fSelectedIndex)
            WykonajPokazujacBlad([&] { SetSelectedIndex(aIndex); });
    });
}

void TPrintComboBox::SetSelectedIndex(int32_t aIndex)
{
    if (aIndex == fSelectedIndex)
        return;
    fSelectedIndex = aIndex;
    // Off the page only fSelectedIndex changes; SetParentEdit passes it to the control after
    // loading the list.
    if (Edit()->parentWidget())
        Edit()->setCurrentIndex(aIndex);
    Commit();
}

void TPrintComboBox::SetScale(int32_t aScale)
{
    // Must come before the base call, whose SetFont starts from fPunkty; at zoom 150 this is 15
    // points.
    fPunkty = int32_t(std::nearbyint(aScale / 100.0 * 10));
    TPitEdit::SetScale(aScale);
}

void TPrintComboBox::SetSizes()
{
    TPitEdit::SetSizes();
    Edit()->SetItemHeight(Px(fHeightMM) - 5);
}

void TPrintComboBox::SetParentEdit(QWidget* aParent)
{
    // Has to be found out before the base call, after which the parent is already the new one.
    const bool nowy = aParent && aParent != Edit()->parentWidget();
    TPitEdit::SetParentEdit(aParent);
    if (!nowy)
        return;
    // Clearing and filling the list moves the current index, to -1 and then to the first item.
    // Unblocked, those signals would reach SetSelectedIndex and overwrite the stored choice.
    const QSignalBlocker blokada(Edit());
    Edit()->clear();
    if (fItems)
        Edit()->addItems(*fItems);
    Edit()->setCurrentIndex(fSelectedIndex);
}

TPitWzorButton::TPitWzorButton(std::function<void(TPrintEditPopupMenu*)> aDostosuj, QWidget* aParent)
    : TvhSpeedButton(aParent), fDostosuj(std::move(aDostosuj))
{
    SetSpacing(0);
    SetFlat(true);
    SetGlyph(QPixmap(QStringLiteral(":/declarations/BUTTONPITEDIT.png")));
    setToolTip(QStringLiteral("Wybierz opcję"));
    connect(this, &QToolButton::clicked, this, [this] {
        // The menu arrives through AddPopupMenu; until then a click does nothing. It is adjusted
        // just before opening, so it shows the present state of the amount.
        if (!PrintEditPopupMenu)
            return;
        fDostosuj(PrintEditPopupMenu);
        PrintEditPopupMenu->popup(mapToGlobal(rect().bottomLeft()));
    });
}

TPrintQEdit::TPrintQEdit() : TPitEdit(new TPitQEdit())
{
    QEdit()->setFrame(false);
    SetFont(QStringLiteral("Arial"), 10);
    QEdit()->Settypdanych(TDOUBLE);
    QEdit()->SetPrecision(2);
    QEdit()->SetWholeAmounts(true);
    // While typing, the form holds the typed amount when the edit would take it, else the amount it held when
    // the edit was entered; an amount the form refuses (a sum beyond the range) is said at once.
    connect(QEdit(), &QLineEdit::textEdited, this, [this] {
        fWpisana = true;
        const std::optional<Currency> wpisana = Wpisana();
        WykonajPokazujacBlad([&] { Oddaj(wpisana.value_or(fWejscie)); });
    });
    // Leaving commits only what the edit's own checks let through, and only what was typed; a refusal of the
    // form goes to the edit, which says it and keeps the focus.
    QEdit()->OnExit = [this](QObject*) {
        if (!fWpisana)
            return;
        // No error handler stands around this call, so a refusal leaves through the edit's exit
        // handling and skips the clearing of fWpisana: the amount still counts as typed.
        if (const std::optional<Currency> wpisana = Wpisana())
            Oddaj(*wpisana);
        fWpisana = false;
    };
    // A number the edit refuses on leaving gives way to the amount the form still holds, not to 0: leaving again
    // keeps that amount.
    QEdit()->OnRefused = [this](QObject*) { PokazWartosc(); };
    connect(QEdit(), &QLineEdit::textChanged, this, [this] {
        if (QEdit()->AfterChanveValue)
            QEdit()->AfterChanveValue(QEdit());
    });
}

// The button is a child of the page, not of the edit, so it is freed separately. It must not
// outlive the editor, which its callback points to.
TPrintQEdit::~TPrintQEdit() { delete fWzorButton; }

std::optional<Currency> TPrintQEdit::Wpisana() const
{
    if (!QEdit()->Accepts())
        return std::nullopt;
    const QVariant value = QEdit()->GetValue();
    if (value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    // A type other than Currency comes as a whole number. It is widened to 128 bits before
    // scaling, since a large 64-bit number times Scale would overflow.
    return Currency::FromWide(__int128(value.toLongLong()) * Currency::Scale);
}

// Works like the date editor's Oddaj: stores, commits, and on a refusal takes the amount back from
// the value, leaving the typed text in the edit.
void TPrintQEdit::Oddaj(Currency aValue)
{
    if (aValue == fCurrValue)
        return;
    fCurrValue = aValue;
    try {
        Commit();
    } catch (...) {
        if (TPitValueCurr* value = Wartosc())
            fCurrValue = value->Value();
        throw;
    }
}

void TPrintQEdit::PokazWartosc()
{
    QEdit()->SetValue(QVariant::fromValue(fCurrValue));
    fWpisana = false;
    fWejscie = fCurrValue;
}

TPitValueCurr* TPrintQEdit::Wartosc() const { return dynamic_cast<TPitValueCurr*>(fPitValue); }

// False also without a value or with one that is not an amount.
bool TPrintQEdit::Obliczana() const { return Wartosc() && Wartosc()->WyliczaneZInnych(); }

void TPrintQEdit::SetCurrValue(Currency aValue)
{
    if (aValue == fCurrValue)
        return;
    fCurrValue = aValue;
    // An empty result, from a text the edit would not accept, also counts as different, so the
    // amount is shown anew. An equal amount leaves the text as the user typed it.
    if (Wpisana() != aValue)
        PokazWartosc();
    Commit();
}

void TPrintQEdit::SetSizes()
{
    // The button takes the last 5 mm of the field. For a 40 mm field at zoom 100 the edit gets 35
    // mm, 132 pixels, and the button is 19 pixels wide, set slightly off the edit's right edge.
    if (fWzorButton) {
        const int32_t szerokosc = Px(fWidthMM - Currency(5));
        QEdit()->setGeometry(Px(fLeftMM), Px(fTopMM), szerokosc, Px(fHeightMM));
        fWzorButton->setGeometry(Px(fLeftMM) + szerokosc + Px(MmD(5)), Px(fTopMM), Px(Currency(5)), Px(fHeightMM));
    } else {
        TPitEdit::SetSizes();
    }
    if (AfterSetSizes)
        AfterSetSizes(this);
}

void TPrintQEdit::SetParentEdit(QWidget* aParent)
{
    TPitEdit::SetParentEdit(aParent);
    // The button is moved even when the base call returned early for an unchanged parent, so a
    // button created while the edit was already on the page gets its place there.
    if (fWzorButton) {
        fWzorButton->setParent(aParent);
        fWzorButton->setVisible(aParent != nullptr);
    }
}

void TPrintQEdit::SetPitValue(TPitValueABS* aPitValue)
{
    fPitValue = aPitValue;
    // Created once, without a parent, and so invisible until SetParentEdit; it is kept if a later
    // value has no formula.
    if (aPitValue && aPitValue->AvaibleFormula() && !fWzorButton)
        fWzorButton = new TPitWzorButton([this](TPrintEditPopupMenu* menu) { DostosujPopup(menu); });
    if (Obliczana())
        QEdit()->setReadOnly(true);
    ChangeState();
}

// Locks the edit only when the amount can be forced but is not: forcing it opens the edit, and an
// amount that cannot be forced is open anyway.
void TPrintQEdit::ZasadaWymuszenia()
{
    TPitValueCurr* value = Wartosc();
    if (value)
        QEdit()->setReadOnly(value->MoznaWymusic() && !value->Wymuszenie());
}

// The argument counts only for a value that is itself read-only. A computed amount stays locked
// whatever is asked, and for other amounts the forcing rule decides, so passing false does not
// open a formula amount that is not forced.
void TPrintQEdit::SetReadOnly(bool aReadOnly)
{
    if (Obliczana())
        QEdit()->setReadOnly(true);
    else if (fPitValue && fPitValue->IsReadOnly())
        QEdit()->setReadOnly(aReadOnly);
    else
        ZasadaWymuszenia();
    ChangeState();
}

void TPrintQEdit::AddPopupMenu(TPrintEditPopupMenu* aPopupMenu, TPrintEditPopupMenu* aPopupMenuForSB)
{
    if (Obliczana())
        return;
    fPopup = aPopupMenu;
    if (aPopupMenu) {
        QEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is the context of the connection, so the connection ends when the menu is
        // destroyed.
        connect(QEdit(), &QWidget::customContextMenuRequested, aPopupMenu, [this](const QPoint& point) {
            DostosujPopup(fPopup);
            fPopup->popup(QEdit()->mapToGlobal(point));
        });
    }
    // The button exists only if SetPitValue has already seen a value with a formula; called
    // earlier, this would leave the button without a menu.
    if (fWzorButton)
        fWzorButton->PrintEditPopupMenu = aPopupMenuForSB;
}

// Makes this editor the one the menu serves and sets its items by the value, so it has to run
// before the menu opens. It does nothing without a menu or an amount.
void TPrintQEdit::DostosujPopup(TPrintEditPopupMenu* aPopup)
{
    TPitValueCurr* value = Wartosc();
    if (!aPopup || !value)
        return;
    aPopup->SetCurrIPrintEdit(this);
    aPopup->SetVisibleEditWzor(value->AvaibleFormula());
    aPopup->SetWymusCaption(value->IsForceValue());
    aPopup->SetVisibleWymus(value->MoznaWymusic());
    if (value->OnGetCaptionCustomAction)
        aPopup->SetCustomCaption(value->OnGetCaptionCustomAction(value->FieldNo()));
    aPopup->SetVisibleCustom(bool(value->OnExecuteCustomAction));
}

void TPrintQEdit::OnPopupMenuClick(TPrintEditPopupClickType aPrintEditPopupClickType)
{
    TPitValueCurr* value = Wartosc();
    if (!value)
        return;
    switch (aPrintEditPopupClickType) {
    case pepcWymus:
        // Toggled first, because all that follows reads the new state. Dropping the force
        // recalculates the formula, and the edit is then open exactly while the force is on,
        // unless the value is read-only.
        value->SetWymuszenie(!value->Wymuszenie());
        if (!value->Wymuszenie())
            value->RecalculateFormula();
        if (fPopup)
            fPopup->SetWymusCaption(value->Wymuszenie());
        if (!value->IsReadOnly())
            QEdit()->setReadOnly(!value->Wymuszenie());
        ChangeState();
        break;
    case pepcWzor:
        value->OnEditWzor();
        break;
    case pepcCustom:
        if (value->OnExecuteCustomAction)
            value->OnExecuteCustomAction(value);
        break;
    }
}

QString TPrintQEdit::Podpowiedz() const
{
    return QEdit()->OverridePaint() ? QEdit()->HintStr() : TPitEdit::Podpowiedz();
}

int TPrintQEdit::CzasPodpowiedzi(const QString& aHint) const
{
    return QEdit()->OverridePaint() ? TPitHintWindow::CzasPokazu : TPitEdit::CzasPodpowiedzi(aHint);
}

void TPrintQEdit::Wejscie()
{
    // When a refused amount has kept or returned the focus here, fWejscie must stay the amount
    // from before the typing.
    if (!fWpisana)
        fWejscie = fCurrValue;
    if (Obliczana())
        return;
    DostosujPopup(fPopup);
    // The force may have changed since the last visit, so the lock is set again on entry.
    if (fPitValue && !fPitValue->IsReadOnly())
        ZasadaWymuszenia();
}

TPrintEditCheckBox::TPrintEditCheckBox() : TPitEdit(new TMyPanel())
{
    Panel()->OnPaint = [this](QObject*) { Rysuj(); };
    // Only the Tab key brings the focus here; a click toggles the box without taking the focus
    // from another editor.
    fControl->setFocusPolicy(Qt::TabFocus);
    SquareSize = MmD(35);
}

void TPrintEditCheckBox::SetChecked(bool aChecked)
{
    if (aChecked == fChecked)
        return;
    fChecked = aChecked;
    if (fControl->parentWidget())
        fControl->update();
    Commit();
}

// A box without a value, such as one whose list gave it none, shows its state by whether it is
// enabled. SetReadOnly therefore sets that before calling here.
void TPrintEditCheckBox::ChangeState()
{
    if (fPitValue)
        TPitEdit::ChangeState();
    else
        UstawKolor(fControl, fControl->isEnabled() ? PitKolorZwykly : QColor(248, 248, 248));
}

void TPrintEditCheckBox::SetParentEdit(QWidget* aParent)
{
    TPitEdit::SetParentEdit(aParent);
    if (aParent)
        SetFont(QStringLiteral("Arial"), 6);
}

void TPrintEditCheckBox::SetSizes()
{
    const int32_t pol = Px(MmD(5));
    fBok = Px(MmD(45)) - 2 * pol;
    int32_t szerokosc = Px(fWidthMM);
    // On a page the width follows the content: the border on both sides, the first line of the
    // caption, the square and 2 mm. Rysuj uses the fBok found here, so sizes must be set before
    // painting.
    if (fControl->parentWidget())
        szerokosc =
            2 * pol + fControl->fontMetrics().horizontalAdvance(fCaption.section(u'\r', 0, 0)) + fBok + Px(Currency(2));
    fControl->setGeometry(Px(fLeftMM - MmD(5)), Px(fTopMM), szerokosc, Px(fHeightMM));
}

bool TPrintEditCheckBox::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == fControl) {
        // Toggles on the release of a mouse button and ends the event there. Przelacz is virtual,
        // so a box of a list goes through its list.
        if (aEvent->type() == QEvent::MouseButtonRelease && fControl->isEnabled()) {
            WykonajPokazujacBlad([this] { Przelacz(); });
            return true;
        }
    }
    return TPitEdit::eventFilter(aWatched, aEvent);
}

void TPrintEditCheckBox::Rysuj()
{
    if (!fControl->parentWidget())
        return;
    QPainter painter(fControl);
    const int32_t pol = Px(MmD(5));
    // Lengthens the cross by whole pixels as the zoom grows: 0.25 × 96 / 25.4 = 0.94 gives 0 at
    // zoom 100, and 1.89 gives 1 at zoom 200.
    const int32_t h = int32_t(std::trunc(0.25 * fScale * 96.0 / 100.0 / 25.4));
    QPen pen(Qt::black);
    pen.setWidth(pol);
    painter.setPen(pen);
    painter.drawRect(pol, pol, fBok, fBok);
    if (fChecked) {
        const int32_t jeden = Px(Currency(1));
        const int32_t koniec = fBok - pol + h;
        painter.drawLine(jeden, jeden, koniec, koniec);
        painter.drawLine(jeden, koniec, koniec, jeden);
    }
    painter.setPen(Qt::black);
    // Only the part before the first carriage return is drawn, the same part SetSizes measures.
    const QString linia = fCaption.section(u'\r', 0, 0);
    const int32_t wysokosc = painter.fontMetrics().height();
    painter.drawText(Px(MmD(25)) + fBok, int(std::nearbyint((fControl->height() - wysokosc) / 2.0)), fControl->width(),
                     wysokosc, Qt::AlignLeft | Qt::AlignTop, linia);
}

TPrintEditCheckBoxNo::TPrintEditCheckBoxNo(TEditCheckBoxList* aList, TPrintLength aSquareSize, int32_t aCheckNo)
    : fList(aList), fCheckNo(aCheckNo)
{
    SquareSize = aSquareSize;
}

// In a boolean list a click on the checked box clears it and the index becomes 0; otherwise such a
// click does nothing, so one choice always replaces another. In both modes SetIndex unticks the
// former box: with box 1 checked, a click on box 2 leaves only box 2.
void TPrintEditCheckBoxNo::Przelacz()
{
    if (fList->CheckAsBoolean()) {
        TPrintEditCheckBox::Przelacz();
        fList->SetIndex(Checked() ? fCheckNo : 0);
    } else if (!Checked()) {
        fList->SetIndex(fCheckNo);
    }
}

TEditCheckBoxList::TEditCheckBoxList(const QString& aPosCheck, const QString& aNameCheck, TPrintLength aBokKwadrat)
    : TPitEdit(new QWidget()), fPosCheck(aPosCheck), fNameCheck(aNameCheck)
{
    SquareSize = aBokKwadrat;
    // The positions decide how many boxes there are. The separated lists count their fields from
    // 1, as CheckNo does, while Box counts from 0.
    for (int32_t i = 1; i <= Global::GetIloscPol(aPosCheck); ++i) {
        auto box = std::make_unique<TPrintEditCheckBoxNo>(this, aBokKwadrat, i);
        box->SetCaption(Global::GetNazwaPola(aNameCheck, i));
        box->SetFont(QStringLiteral("Arial"), 6);
        fBoxes.push_back(std::move(box));
    }
}

TEditCheckBoxList::~TEditCheckBoxList() = default;

// 0 or a number beyond the boxes ticks none, but is still stored and committed. The boxes change
// before Commit, so the value finds them in step with the index.
void TEditCheckBoxList::SetIndex(int32_t aIndex)
{
    if (aIndex == fIndex)
        return;
    if (fIndex > 0 && fIndex <= Count())
        Box(fIndex - 1)->SetChecked(false);
    if (aIndex > 0 && aIndex <= Count())
        Box(aIndex - 1)->SetChecked(true);
    fIndex = aIndex;
    Commit();
}

void TEditCheckBoxList::SetBoundsMM(TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth, TPrintLength aHeight)
{
    for (int i = 0; i < Count(); ++i) {
        // Each position is an offset in millimetres from the left edge of the field. Offsets from
        // the top apply only if SetTopCheck came before this call; otherwise the boxes share the
        // field's top and height.
        const TPrintLength left = aLeft + Global::StrStToCurr(Global::GetNazwaPola(fPosCheck, i + 1));
        if (fTopCheck.isEmpty())
            Box(i)->SetBoundsMM(left, aTop, aWidth, aHeight);
        else
            Box(i)->SetBoundsMM(left, aTop + Global::StrStToCurr(Global::GetNazwaPola(fTopCheck, i + 1)) - MmD(5),
                                aWidth, MmD(45));
    }
    TPitEdit::SetBoundsMM(aLeft, aTop, aWidth, aHeight);
}

void TEditCheckBoxList::SetPageNo(int32_t aPageNo, int32_t aColNo)
{
    for (auto& box : fBoxes)
        box->SetPageNo(aPageNo, aColNo);
    TPitEdit::SetPageNo(aPageNo, aColNo);
}

void TEditCheckBoxList::SetParentEdit(QWidget* aParent)
{
    // The list's own control goes first: a widget given a parent lands on top of its siblings, so
    // the boxes end up above this filled background and receive the clicks.
    TPitEdit::SetParentEdit(aParent);
    for (auto& box : fBoxes)
        box->SetParentEdit(aParent);
}

void TEditCheckBoxList::SetScale(int32_t aScale)
{
    // The boxes are placed by their own SetScale; SetSizes of the list moves only the list's
    // control.
    for (auto& box : fBoxes)
        box->SetScale(aScale);
    TPitEdit::SetScale(aScale);
}

void TEditCheckBoxList::SetReadOnly(bool aReadOnly)
{
    for (auto& box : fBoxes)
        box->SetReadOnly(aReadOnly);
    ChangeState();
}
