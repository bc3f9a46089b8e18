/*
 * Shows a row of buttons that move through a data set and edit it. Clicks go through BtnClick,
 * which runs the command on the data set behind the link, moves the focus and calls the user's
 * callbacks. In the other direction the link reports changes of the data, and the navigator
 * enables or disables its buttons to match. The navigator holds the keyboard focus itself and
 * remembers which button is current; the buttons only draw the focus mark. The button array, the
 * glyph names, the hints and the visibility bits are all indexed by TNavigateBtn, so their order
 * must agree.
 */
#include "controls/buttons/vhDbNavigator.h"

#include "database/vhQuery.h"
#include "foundation/messages/WykonajPokazujacBlad.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/DataSet.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace {

// The last two buttons, for applying and cancelling updates, reuse the pictures of post and
// cancel.
constexpr std::array<const char*, NavigateBtnCount> GlyphNames{
    "FIRST", "PRIOR", "NEXT", "LAST", "INSERT", "DELETE", "EDIT", "POST", "CANCEL", "REFRESH", "POST", "CANCEL",
};

// Delete and edit pass the lock option; the other commands do not. The two update buttons do
// nothing here, so for them a click has effect only through BeforeAction and OnClick.
void RunOnQuery(TvhQuery& query, TNavigateBtn index)
{
    const QString none;
    const QString lock = QStringLiteral("-l");
    switch (index) {
    case nbFirst: query.vhFirst(none); break;
    case nbPrior: query.vhPrior(none); break;
    case nbNext: query.vhNext(none); break;
    case nbLast: query.vhLast(none); break;
    case nbInsert: query.vhInsert(none); break;
    case nbDelete: query.vhDelete(lock); break;
    case nbEdit: query.vhEdit(lock); break;
    case nbPost: query.vhPost(none); break;
    case nbCancel: query.vhCancel(none); break;
    case nbRefresh: query.vhRefresh(none); break;
    case nbApplyUpdates:
    case nbCancelUpdates: break;
    }
}

// Serves data sets that are not a TvhQuery, through the general interface and without options.
void RunOnDataSet(TDataSet& dataSet, TNavigateBtn index)
{
    switch (index) {
    case nbFirst: dataSet.First(); break;
    case nbPrior: dataSet.Prior(); break;
    case nbNext: dataSet.Next(); break;
    case nbLast: dataSet.Last(); break;
    case nbInsert: dataSet.Insert(); break;
    case nbDelete: dataSet.Delete(); break;
    case nbEdit: dataSet.Edit(); break;
    case nbPost: dataSet.Post(); break;
    case nbCancel: dataSet.Cancel(); break;
    case nbRefresh: dataSet.Refresh(); break;
    case nbApplyUpdates:
    case nbCancelUpdates: break;
    }
}

} // namespace

void TvhNavDataLink::ActiveChanged() { FNavigator->ActiveChanged(); }
void TvhNavDataLink::DataSetChanged() { FNavigator->DataChanged(); }
void TvhNavDataLink::EditingChanged() { FNavigator->EditingChanged(); }

const QStringList& TvhDbNavigator::DefaultHints()
{
    static const QStringList hints{
        QStringLiteral("Pierwszy wiersz"), QStringLiteral("Poprzedni wiersz"), QStringLiteral("Następny wiersz"),
        QStringLiteral("Ostatni wiersz"),  QStringLiteral("Dodaj"),            QStringLiteral("Usuń"),
        QStringLiteral("Popraw"),          QStringLiteral("Zapisz zmiany"),    QStringLiteral("Anuluj zmiany"),
        QStringLiteral("Odswież"),         QStringLiteral("Zastosuj zmiany"),  QStringLiteral("Cofnij zmiany"),
    };
    return hints;
}

TvhDbNavigator::TvhDbNavigator(QWidget* parent) : QFrame(parent), FDataLink(std::make_unique<TvhNavDataLink>(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(2);
    setFocusPolicy(Qt::TabFocus);
    // The buttons must exist before the hints and the sizing, which both go through FButtons.
    InitButtons();
    InitHints();
    resize(241, 25);
    // Qt holds back the resize event of a widget not yet shown, so the layout is done here by
    // hand.
    SetSize();
    ActiveChanged();
}

TvhDbNavigator::~TvhDbNavigator()
{
    // The link is dropped while the rest of the navigator is still whole, because its
    // notifications call back into the navigator.
    FDataLink.reset();
}

void TvhDbNavigator::InitButtons()
{
    int x = 0;
    for (int i = 0; i < NavigateBtnCount; ++i) {
        // The navigator is the Qt parent and deletes the buttons; FButtons only refers to them.
        auto* button = new TNavButton(TNavigateBtn(i), this);
        button->installEventFilter(this);
        button->SetFlat(FFlat);
        // The buttons refuse focus so that Tab stops once, at the navigator, and the arrow keys
        // choose among them.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 0, MinBtnWidth, MinBtnHeight);
        button->setVisible((FVisibleButtons & (1u << i)) != 0);
        button->SetGlyph(QPixmap(QStringLiteral(":/buttons/vhdbn_%1.png").arg(QLatin1String(GlyphNames.at(i)))));
        // Holding down prior or next keeps stepping through the rows.
        if (i == nbPrior || i == nbNext)
            button->setAutoRepeat(true);
        // Qt emits pressed before clicked, so the current button and the focus have changed before
        // the command runs.
        connect(button, &QToolButton::pressed, this, [this, i] { ButtonPressed(TNavigateBtn(i)); });
        // A data set's refusal (a required field, a constraint) is shown here, never thrown through Qt.
        connect(button, &QToolButton::clicked, this,
                [this, i] { WykonajPokazujacBlad([this, i] { BtnClick(TNavigateBtn(i)); }); });
        FButtons.at(i) = button;
        x += MinBtnWidth;
    }
}

void TvhDbNavigator::InitHints()
{
    const QStringList& defaults = DefaultHints();
    // The defaults are written back first, so a hint that was customised earlier does not linger.
    // Then non-empty entries replace them: a list of an empty text and "X" changes only the second
    // button. Entries beyond the last button are ignored.
    for (int i = 0; i < NavigateBtnCount; ++i)
        FButtons.at(i)->setToolTip(defaults.at(i));
    for (int i = 0; i < std::min<int>(int(FHints.size()), NavigateBtnCount); ++i) {
        if (!FHints.at(i).isEmpty())
            FButtons.at(i)->setToolTip(FHints.at(i));
    }
}

void TvhDbNavigator::SetHints(const QStringList& value)
{
    // A list equal to the defaults is stored as empty, meaning nothing is customised.
    FHints = value.join(u'\n') == DefaultHints().join(u'\n') ? QStringList() : value;
    InitHints();
}

void TvhDbNavigator::SetDataSource(TDataSource* source)
{
    FDataLink->SetDataSource(source);
    // The watch on the former source ends here; otherwise its destruction would clear the link to
    // the new one.
    disconnect(FSourceDestroyed);
    if (source != nullptr)
        FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
    ActiveChanged();
}

void TvhDbNavigator::SetVisibleButtons(TButtonSet value)
{
    FVisibleButtons = value;
    // The widgets are shown or hidden before SetSize, which skips the hidden ones and counts the
    // visible ones from the bits.
    for (int i = 0; i < NavigateBtnCount; ++i)
        FButtons.at(i)->setVisible((value & (1u << i)) != 0);
    SetSize();
    update();
}

void TvhDbNavigator::SetFlat(bool value)
{
    FFlat = value;
    for (TNavButton* button : FButtons)
        button->SetFlat(value);
}

void TvhDbNavigator::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    setLineWidth(value == bsSingle ? 2 : 0);
    setFrameShape(value == bsSingle ? QFrame::Panel : QFrame::NoFrame);
    SetSize();
}

void TvhDbNavigator::SetEnabled(bool value)
{
    setEnabled(value);
    ActiveChanged();
}

int TvhDbNavigator::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < NavigateBtnCount; ++i)
        n += (FVisibleButtons & (1u << i)) != 0 ? 1 : 0;
    // Never below 1, because the sizing code divides by this count.
    return std::max(n, 1);
}

bool TvhDbNavigator::Aligned() const
{
    // True only when the parent's layout holds the navigator directly. Such a navigator must
    // accept the width the layout gives it, while a free one may shrink to fit its buttons.
    return parentWidget() != nullptr && parentWidget()->layout() != nullptr
           && parentWidget()->layout()->indexOf(const_cast<TvhDbNavigator*>(this)) >= 0;
}

void TvhDbNavigator::CalcMinSize(int& w, int& h) const
{
    const int n = VisibleCount();
    const int b = Border();
    w = std::max(w, n * MinBtnWidth);
    h = std::max(h, MinBtnHeight);
    // A free navigator is rounded down to equal whole-pixel buttons: a width of 241 with 10
    // buttons and a border of 4 gives 237 / 10 = 23 each, so 234.
    if (!Aligned())
        w = (w - b) / n * n + b;
}

void TvhDbNavigator::SetSize()
{
    // The resize below can lead back here through resizeEvent; the flag stops that recursion.
    if (FSizing)
        return;
    FSizing = true;
    int w = width();
    int h = height();
    CalcMinSize(w, h);
    const int n = VisibleCount();
    const int b = Border();
    FButtonWidth = (w - b) / n;
    const int total = n * FButtonWidth + b;
    if (!Aligned())
        w = total;
    if (w != width() || h != height())
        resize(w, h);
    // Pixels left over by the division are spread along the row instead of widening one button.
    // With 4 buttons and 3 spare pixels, counter starts at 2 and the extras come out as 1, 0, 1,
    // 1.
    int spare = width() - total;
    int counter = n / 2;
    int x = b / 2;
    for (TNavButton* button : FButtons) {
        // isHidden reports the button's own setting, whereas isVisible would be false for every
        // button until the navigator is shown. Hidden buttons are parked beyond the right edge.
        if (button->isHidden()) {
            button->move(width() + 1, 0);
            continue;
        }
        int extra = 0;
        if (spare != 0) {
            counter -= spare;
            if (counter < 0) {
                counter += n;
                extra = 1;
            }
        }
        button->setGeometry(x, b / 2, FButtonWidth + extra, height() - b);
        x += FButtonWidth + extra;
    }
    FSizing = false;
}

void TvhDbNavigator::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    SetSize();
}

void TvhDbNavigator::FocusAfter(QWidget* control)
{
    // The focus stays where it is unless the control can take it now.
    if (control != nullptr && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
}

void TvhDbNavigator::BtnClick(TNavigateBtn Index)
{
    TDataSource* source = FDataLink->DataSource();
    // Without an open data set the command and its focus change are skipped, but OnClick is still
    // called.
    if (source != nullptr && source->State() != dsInactive) {
        // This runs before the delete question, so it is called even if the user then declines. An
        // exception from here or from the command leaves the method, and neither the focus change
        // nor OnClick happens.
        if (BeforeAction)
            BeforeAction(this, Index);
        // Read after BeforeAction, so a data set exchanged there is the one the command works on.
        TDataSet* dataSet = source->DataSet();
        // The question is asked only for a delete with confirmation switched on, and any answer
        // but cancel lets it go ahead.
        const bool confirmed = Index != nbDelete || !FConfirmDelete
                               || Komunikat(QStringLiteral("Jesteś pewien"), {TKomButtonType::kOK, TKomButtonType::kAnuluj},
                                            TKomButtonType::kOK, TKomRodzajOkna::kPytanie)
                                      != TKomButtonType::kAnuluj;
        if (confirmed) {
            if (auto* query = dynamic_cast<TvhQuery*>(dataSet))
                RunOnQuery(*query, Index);
            else
                RunOnDataSet(*dataSet, Index);
        }
        if (Index == nbInsert)
            FocusAfter(FFocusControlInsert);
        else if (Index == nbEdit)
            FocusAfter(FFocusControlEdit);
        else if (Index == nbPost || Index == nbCancel)
            FocusAfter(FFocusControlPost);
    }
    if (OnClick)
        OnClick(this, Index);
}

void TvhDbNavigator::DisableAll()
{
    for (TNavButton* button : FButtons)
        button->setEnabled(false);
}

void TvhDbNavigator::DataChanged()
{
    const TDataSet* dataSet = FDataLink->DataSet();
    const bool e = isEnabled() && FDataLink->Active() && dataSet != nullptr;
    if (!e)
        return;
    // Being at both ends at once is how an empty data set is recognised; edit and delete then have
    // no row to work on.
    const bool empty = dataSet->Bof() && dataSet->Eof();
    const bool editing = FDataLink->Editing();
    const bool modify = dataSet->CanModify() && !empty && !editing;
    FButtons.at(nbFirst)->setEnabled(!dataSet->Bof());
    FButtons.at(nbPrior)->setEnabled(!dataSet->Bof());
    FButtons.at(nbNext)->setEnabled(!dataSet->Eof());
    FButtons.at(nbLast)->setEnabled(!dataSet->Eof());
    FButtons.at(nbDelete)->setEnabled(modify);
    FButtons.at(nbEdit)->setEnabled(modify);
}

void TvhDbNavigator::EditingChanged()
{
    // Unlike DataChanged, this also blocks movement while a row is being edited, and it handles
    // insert, post, cancel and refresh. Post and cancel are enabled only during editing, the
    // others only outside it.
    const TDataSet* dataSet = FDataLink->DataSet();
    const bool e = isEnabled() && FDataLink->Active() && dataSet != nullptr;
    if (!e)
        return;
    const bool empty = dataSet->Bof() && dataSet->Eof();
    const bool editing = FDataLink->Editing();
    const bool canModify = dataSet->CanModify();
    FButtons.at(nbInsert)->setEnabled(canModify && !editing);
    FButtons.at(nbEdit)->setEnabled(canModify && !editing && !empty);
    FButtons.at(nbDelete)->setEnabled(canModify && !editing && !empty);
    FButtons.at(nbPost)->setEnabled(canModify && editing);
    FButtons.at(nbCancel)->setEnabled(canModify && editing);
    FButtons.at(nbRefresh)->setEnabled(canModify && !editing);
    FButtons.at(nbFirst)->setEnabled(!dataSet->Bof() && !editing);
    FButtons.at(nbPrior)->setEnabled(!dataSet->Bof() && !editing);
    FButtons.at(nbNext)->setEnabled(!dataSet->Eof() && !editing);
    FButtons.at(nbLast)->setEnabled(!dataSet->Eof() && !editing);
}

void TvhDbNavigator::ActiveChanged()
{
    if (isEnabled() && FDataLink->Active()) {
        // EditingChanged must come second: both set the movement buttons, and its stricter values,
        // which take editing into account, have to stand.
        DataChanged();
        EditingChanged();
    } else {
        DisableAll();
    }
}

TNavButton::TNavButton(TNavigateBtn index, TvhDbNavigator* navigator) : TvhSpeedButton(navigator), FIndex(index) {}

bool TNavButton::ShowsFocus() const
{
    // The cast relies on the constructor, which makes the navigator the parent; a button must not
    // be moved to another parent.
    const auto* navigator = static_cast<const TvhDbNavigator*>(parentWidget());
    return navigator->hasFocus() && navigator->FocusedButton() == FIndex;
}

void TNavButton::paintEvent(QPaintEvent* event)
{
    TvhSpeedButton::paintEvent(event);
    if (!ShowsFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(3, 3, -3, -3);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void TvhDbNavigator::ButtonPressed(TNavigateBtn Index)
{
    const TNavigateBtn old = FFocusedButton;
    FFocusedButton = Index;
    if ((focusPolicy() & Qt::TabFocus) == 0)
        return;
    // Taking the focus repaints the new button through focusInEvent. When the navigator already
    // has the focus no such event comes, so the mark is moved by repainting both buttons.
    if (!hasFocus()) {
        if (isEnabled() && isVisible())
            setFocus(Qt::MouseFocusReason);
    } else if (old != Index) {
        FButtons.at(old)->update();
        FButtons.at(Index)->update();
    }
}

void TvhDbNavigator::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    FButtons.at(FFocusedButton)->update();
}

void TvhDbNavigator::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    FButtons.at(FFocusedButton)->update();
}

bool TvhDbNavigator::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: when the mouse leaves a button and at least one shown button is
    // enabled, the navigator repaints. The event still reaches the button.
    if (event->type() == QEvent::Leave && isVisible()
        && std::any_of(FButtons.begin(), FButtons.end(),
                       [](const TNavButton* button) { return !button->isHidden() && button->isEnabled(); }))
        update();
    return QFrame::eventFilter(watched, event);
}

void TvhDbNavigator::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Qt sends this also when a parent is enabled or disabled, so the buttons follow changes that
    // do not pass through SetEnabled.
    if (event->type() == QEvent::EnabledChange)
        ActiveChanged();
}

void TvhDbNavigator::keyPressEvent(QKeyEvent* event)
{
    const auto step = [this](int direction) {
        int i = FFocusedButton + direction;
        // Hidden buttons are passed over: with 2 and 3 hidden, a step right from 1 lands on 4.
        // Running off either end leaves the current button unchanged. Disabled buttons can become
        // current, which is why Space checks before clicking.
        while (i >= 0 && i < NavigateBtnCount && FButtons.at(i)->isHidden())
            i += direction;
        if (i >= 0 && i < NavigateBtnCount) {
            FFocusedButton = TNavigateBtn(i);
            update();
        }
    };
    switch (event->key()) {
    case Qt::Key_Space:
        if (FButtons.at(FFocusedButton)->isEnabled())
            FButtons.at(FFocusedButton)->click();
        break;
    case Qt::Key_Left:
        step(-1);
        break;
    case Qt::Key_Right:
        step(1);
        break;
    default:
        // Other keys go to the base class and return before accept, so the parent can still
        // receive them.
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}
