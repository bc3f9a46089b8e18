/*
 * Edits a filter condition, either as two bounds joined into "lower..upper", with "*" for an open
 * end, or as one free text listing values. fzakres holds the mode: focus reaching a radio button
 * switches it through the event filter, Warunek refreshes it from the checked button, and
 * SetWarunek relies on it, so the mode must be set before the text. PlaceEdits sets horizontal
 * positions and Layout the vertical ones, which depend on the panel's height, its caption and
 * whether one mode is forced. Date buttons lying over the edits put a chosen date into their edit.
 */
#include "controls/edits/zakres.h"

#include "controls/edits/DateEdit.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/SysUtils.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

namespace {

// A lone "*" means an open end, so it limits as little as an empty text does.
bool IsBound(const QString& text)
{
    return !text.isEmpty() && text != QStringLiteral("*");
}

} // namespace

Tzakres::Tzakres(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    radod = new QRadioButton(this);
    radza = new QRadioButton(this);
    editod = new QLineEdit(this);
    editdo = new QLineEdit(this);
    editza = new QLineEdit(this);
    labod = new QLabel(this);
    labDo = new QLabel(this);
    labza = new QLabel(this);
    labopis = new QLabel(this);
    dataeditod = new TDateEdit(this);
    dataeditdo = new TDateEdit(this);
    dataeditza = new TDateEdit(this);

    QFont panelFont(QStringLiteral("Arial"));
    panelFont.setPointSize(9);
    setFont(panelFont);
    setFocusPolicy(Qt::NoFocus);
    resize(452, 58);

    radod->setGeometry(8, 7, 58, 17);
    radza->setGeometry(8, 40, 58, 17);
    editod->setGeometry(70, 4, 170, 23);
    editdo->setGeometry(268, 4, 170, 23);
    editza->setGeometry(70, 31, 380, 23);
    editza->setEnabled(false);
    for (QLabel* label : {labod, labDo, labza})
        label->resize(16, 17);
    labod->move(8, 7);
    labDo->move(240, 7);
    labza->move(8, 7);
    // A QLabel passes its "&" shortcut to its buddy, so the labels can replace the radio buttons
    // in a forced mode and still lead to the edits.
    labod->setBuddy(editod);
    labDo->setBuddy(editdo);
    labza->setBuddy(editza);
    setTabOrder(radod, radza);
    setTabOrder(radza, editod);
    setTabOrder(editod, editdo);
    setTabOrder(editdo, editza);
    // The buttons are raised because they overlap the right ends of the edits, and take focus by
    // click only, which keeps them out of the Tab order. Their x of 0 below is provisional:
    // PlaceEdits computes the real one.
    for (TDateEdit* button : {dataeditod, dataeditdo, dataeditza}) {
        button->resize(21, 21);
        button->setFocusPolicy(Qt::ClickFocus);
        button->hide();
        button->raise();
    }
    dataeditod->move(0, 5);
    dataeditdo->move(0, 5);
    dataeditza->move(0, 32);
    connect(dataeditod, &QLineEdit::textChanged, this, [this] { DateButtonChanged(dataeditod, editod); });
    connect(dataeditdo, &QLineEdit::textChanged, this, [this] { DateButtonChanged(dataeditdo, editdo); });
    connect(dataeditza, &QLineEdit::textChanged, this, [this] { DateButtonChanged(dataeditza, editza); });
    // The panel sees the focus and key events of these five controls only through this filter;
    // mode switching, the checks on leaving and the Enter callback all depend on it.
    for (QObject* watched : std::initializer_list<QObject*>{radod, radza, editod, editdo, editza})
        watched->installEventFilter(this);

    SetOdtext(QStringLiteral("&Od"));
    SetDotext(QStringLiteral("&Do"));
    SetZatext(QStringLiteral("Za&kres"));
    SetLeftOpis(8);
    SetLeftRadio(8);
    SetWidthEdit(380);
    SetLeftEdit(70);
    SetTypDanych(ftmstring);
    SetZakres(od_do);
    Setwidthzakres(56);
    Layout();
}

Tzakres::~Tzakres()
{
    // Radio buttons taken off the panel by HideSpec are still the panel's.
    for (QRadioButton* radio : {radod, radza})
        if (radio->parent() != this)
            delete radio;
}

void Tzakres::SetTypDanych(typOkrft value)
{
    FtypDanych = value;
    zbior.reset();
    // The semicolon is a separator for every type. The comma is left out for the three decimal
    // types, where it may belong to the number, as in 1,5.
    zbior.set(';');
    if (value != ftmfloat && value != ftmcurrency && value != ftmbcd)
        zbior.set(',');
    ShowDateButtons();
}

void Tzakres::ShowDateButtons()
{
    // All three buttons are visible for dates, but only those of the current mode are enabled.
    // Call this again after fzakres changes; SetZakres does not do it.
    const bool dates = FtypDanych == ftmdatetime;
    for (TDateEdit* button : {dataeditod, dataeditdo, dataeditza})
        button->setVisible(dates);
    dataeditza->SetEnabled(dates && fzakres == wyliczeniowy);
    dataeditod->SetEnabled(dates && fzakres == od_do);
    dataeditdo->SetEnabled(dates && fzakres == od_do);
}

void Tzakres::ustawtyp(int code)
{
    // Only the remainder by 128 counts, so 131 selects the same type as 3. An unknown code shows
    // the message and leaves the type as it was.
    switch (code % 128) {
    case 1:
        SetTypDanych(ftmstring);
        break;
    case 2:
        SetTypDanych(ftmsmallint);
        break;
    case 3:
        SetTypDanych(ftminteger);
        break;
    case 6:
        SetTypDanych(ftmfloat);
        break;
    case 7:
        SetTypDanych(ftmcurrency);
        break;
    case 8:
        SetTypDanych(ftmbcd);
        break;
    case 11:
        SetTypDanych(ftmdatetime);
        break;
    default:
        BladOk(QStringLiteral("Nie znalazłem odpowiednika w komponencie Zakres przy wywoływaniu procedury ustawtyp"),
               100);
        break;
    }
}

void Tzakres::SetZakres(typzakres value)
{
    // Enabling the edits is not done here: SetWarunek, EnterEnumeration, EnterRange and the two
    // forced modes do that themselves.
    radza->setChecked(value == wyliczeniowy);
    radod->setChecked(value == od_do);
    fzakres = value;
}

QString Tzakres::Warunek()
{
    // The checked button decides, not the stored mode. "5" with an empty upper edit gives "5..*",
    // and two open ends give an empty condition. With neither button checked the last condition is
    // returned again.
    if (radod->isChecked()) {
        fzakres = od_do;
        const QString lower = editod->text();
        const QString upper = editdo->text();
        if (IsBound(lower) || IsBound(upper))
            ftext = (lower.isEmpty() ? QStringLiteral("*") : lower) + QStringLiteral("..")
                    + (upper.isEmpty() ? QStringLiteral("*") : upper);
        else
            ftext.clear();
    } else if (radza->isChecked()) {
        fzakres = wyliczeniowy;
        ftext = editza->text();
    }
    return ftext;
}

void Tzakres::SetWarunek(const QString& value)
{
    if (fzakres == wyliczeniowy) {
        radza->setChecked(true);
        editod->setEnabled(false);
        editdo->setEnabled(false);
        editod->clear();
        editdo->clear();
        editza->setEnabled(true);
        editza->setText(value);
        return;
    }
    radod->setChecked(true);
    // Split at the first "..": "5..10" has it at index 1, which leaves "5" and, from index 3,
    // "10". A text without ".." empties both edits.
    const int dots = value.indexOf(QStringLiteral(".."));
    editod->setEnabled(true);
    editdo->setEnabled(true);
    editod->setText(dots >= 0 ? value.left(dots) : QString());
    editdo->setText(dots >= 0 ? value.mid(dots + 2) : QString());
    editza->setEnabled(false);
    editza->clear();
}

bool Tzakres::jestzakres()
{
    // Warunek also updates ftext and fzakres, so this query changes state. The two open forms can
    // come only from the list edit, since the range branch already reduces them to an empty text.
    const QString condition = Warunek();
    return !condition.isEmpty() && condition != QStringLiteral("..") && condition != QStringLiteral("*..*");
}

void Tzakres::HideSpec()
{
    // Losing the parent also hides a widget. The buttons keep their checked state, which Warunek
    // goes on reading.
    radod->setParent(nullptr);
    radza->setParent(nullptr);
}

void Tzakres::ShowSpec()
{
    for (QRadioButton* radio : {radod, radza}) {
        radio->setParent(this);
        // setParent leaves a widget hidden, so it must be shown explicitly; Layout then puts both
        // buttons back in their rows.
        radio->show();
    }
    Layout();
}

void Tzakres::Setonlyzakres(bool value)
{
    // The two forced modes exclude each other: turning one on clears the other's flag, and Layout
    // reads both flags.
    if (value && fonlyciagly)
        fonlyciagly = false;
    fonlyzakres = value;
    editod->setVisible(!value);
    editod->setEnabled(!value);
    editdo->setVisible(!value);
    editdo->setEnabled(!value);
    labDo->setVisible(!value);
    radod->setVisible(!value);
    radod->setEnabled(!value);
    radza->setVisible(!value);
    radza->setEnabled(!value);
    if (value) {
        editza->setEnabled(true);
        editza->setVisible(true);
        // The mode has to be set before ShowDateButtons, which enables the buttons by fzakres.
        SetZakres(wyliczeniowy);
    }
    ShowDateButtons();
    Layout();
}

void Tzakres::Setonlyciagly(bool value)
{
    if (value && fonlyzakres)
        fonlyzakres = false;
    fonlyciagly = value;
    editza->setVisible(!value);
    editza->setEnabled(!value);
    labza->setVisible(!value);
    radod->setVisible(!value);
    radod->setEnabled(!value);
    radza->setVisible(!value);
    radza->setEnabled(!value);
    if (value) {
        editod->setEnabled(true);
        editdo->setEnabled(true);
        editod->setVisible(true);
        editdo->setVisible(true);
        labDo->setVisible(true);
        SetZakres(od_do);
    }
    ShowDateButtons();
    Layout();
}

QString Tzakres::Dotext() const
{
    return labDo->text();
}

void Tzakres::SetDotext(const QString& value)
{
    labDo->setText(value);
}

QString Tzakres::Odtext() const
{
    return labod->text();
}

void Tzakres::SetOdtext(const QString& value)
{
    // Label and radio button carry the same caption, because Layout shows one or the other
    // depending on whether a mode is forced.
    labod->setText(value);
    radod->setText(value);
}

QString Tzakres::Zatext() const
{
    return radza->text();
}

void Tzakres::SetZatext(const QString& value)
{
    radza->setText(value);
    labza->setText(value);
}

void Tzakres::SetOpis(const QString& value)
{
    fopis = value;
    if (!value.isEmpty()) {
        fwysopisu = 17;
        // These are the 17 pixels of the caption added to the minimum heights in Layout: 24 for
        // one row and 47 for two.
        const int least = fonlyciagly || fonlyzakres ? 41 : 64;
        if (height() < least)
            resize(width(), least);
    } else {
        fwysopisu = 0;
        labopis->move(fleftopis, height() + 1);
    }
    labopis->setText(value);
    labopis->adjustSize();
    Layout();
}

void Tzakres::PlaceEdits()
{
    const int w = fwidthedit;
    // The gap between the bounds takes 40 pixels, 12 before labDo and 28 from its left edge on. A
    // width of 380 gives two edits of 170; for 381 the upper one gets 171, so its right edge
    // always meets that of editza.
    const int lower = (w - 40) / 2;
    editza->setGeometry(fleftedit, editza->y(), w, editza->height());
    editod->setGeometry(fleftedit, editod->y(), lower, editod->height());
    labDo->move(editod->x() + editod->width() + 12, labDo->y());
    editdo->setGeometry(labDo->x() + 28, editdo->y(), w - 40 - lower, editdo->height());
    dataeditod->move(editod->x() + editod->width() - 22, dataeditod->y());
    dataeditdo->move(editdo->x() + editdo->width() - 22, dataeditdo->y());
    dataeditza->move(editza->x() + editza->width() - 22, dataeditza->y());
}

void Tzakres::SetLeftEdit(int value)
{
    value = std::max(value, 58);
    // The right edge stays put: moving from 70 to 100 with a width of 380 leaves 350. The radio
    // buttons need 58 pixels, so a left of 60 with them at 8 pushes them to 2.
    const int right = fleftedit + fwidthedit;
    fleftedit = value;
    fwidthedit = std::max(right - value, 0);
    if (value - fleftradio < 58)
        SetLeftRadio(value - 58);
    PlaceEdits();
}

void Tzakres::SetWidthEdit(int value)
{
    // The order matters: the floor of 80 is applied last and wins even when the panel has less
    // room to the right of fleftedit.
    value = std::min(value, width() - fleftedit);
    fwidthedit = std::max(value, 80);
    PlaceEdits();
}

void Tzakres::SetLeftRadio(int value)
{
    fleftradio = value;
    for (QWidget* control : std::initializer_list<QWidget*>{radod, radza, labod, labza})
        control->move(value, control->y());
}

void Tzakres::SetLeftOpis(int value)
{
    fleftopis = value;
    labopis->move(value, labopis->y());
}

void Tzakres::Setwidthzakres(int value)
{
    fwithzakres = value;
    radza->resize(value, radza->height());
}

void Tzakres::SetSprawdzac(bool value)
{
    fsprawdzac = value;
    wyswietlac = value;
}

void Tzakres::Layout()
{
    // Setting the minimum size can resize the panel, and resizeEvent calls Layout again; the flag
    // stops that nested pass.
    if (FLayingOut)
        return;
    FLayingOut = true;
    const bool forced = fonlyciagly || fonlyzakres;
    setMinimumSize(138, fwysopisu + (forced ? 24 : 47));
    // Edits keep at least 80 pixels. At the minimum width of 138 this gives a left of 58, just the
    // lowest that SetLeftEdit accepts.
    if (width() - fleftedit < 80)
        SetLeftEdit(width() - 80);
    if (fleftedit + fwidthedit > width())
        SetWidthEdit(width() - fleftedit - 2);
    const int h = height();
    const int d = fwysopisu;
    // Changes only the vertical position. Rows a mode does not use are parked at h + 1, just below
    // the panel's bottom edge, where they are clipped from view.
    const auto placeRow = [](std::initializer_list<QWidget*> controls, int top) {
        for (QWidget* control : controls)
            control->move(control->x(), top);
    };
    if (forced) {
        int top = (h - 23) / 2;
        if (!fopis.isEmpty()) {
            // With a height of 58 and a 17-pixel caption, opisTop is 18 / 3 + 1 = 7 and the row
            // starts at 7 + 5 + 17 = 29, ending at 52.
            const int opisTop = (h - d - 23) / 3 + 1;
            labopis->move(fleftopis, opisTop);
            top = opisTop + (h - opisTop - d - 23) / 2 + 17;
        }
        if (fonlyciagly) {
            placeRow({editod, editdo}, top);
            placeRow({labod, labDo}, top + 3);
            placeRow({editza, labza, radod, radza}, h + 1);
        } else {
            placeRow({editza}, top);
            placeRow({labza}, top + 3);
            placeRow({editod, editdo, labod, labDo, radod, radza}, h + 1);
        }
    } else if (fopis.isEmpty()) {
        // The height left by two rows of 23 is split into three gaps. A height of 58 leaves 12, so
        // the rows start at 4 and 31.
        const int a = h - d - 46;
        const int top = a / 3;
        placeRow({editod, editdo}, top);
        placeRow({labDo, radod}, top + 3);
        const int below = (a - a / 3) / 2;
        placeRow({editza}, top + 23 + below);
        placeRow({radza}, top + 26 + below);
        placeRow({labod, labza}, h + 1);
    } else {
        // The caption adds a fourth gap. A height of 82 leaves 19: the caption goes to 5, the
        // first row to 27 and the second to 55.
        const int a = h - d - 46;
        const int opisTop = a / 4 + 1;
        labopis->move(fleftopis, opisTop);
        const int dd = (a - a / 4) / 3;
        const int top = opisTop + dd + 17;
        placeRow({editod, editdo}, top);
        placeRow({labDo, radod}, opisTop + dd + 20);
        const int below = (a - a / 4 - dd) / 2;
        placeRow({editza}, top + 23 + below);
        placeRow({radza}, top + 26 + below);
        placeRow({labod, labza}, h + 1);
    }
    // Date buttons follow their edits one pixel lower. This also takes the button of a parked edit
    // out of view, as ShowDateButtons shows all three regardless of the forced mode.
    dataeditod->move(dataeditod->x(), editod->y() + 1);
    dataeditdo->move(dataeditdo->x(), editdo->y() + 1);
    dataeditza->move(dataeditza->x(), editza->y() + 1);
    FLayingOut = false;
    update();
}

void Tzakres::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Layout();
}

void Tzakres::rysujtrojkaty()
{
    update();
}

void Tzakres::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!editza->isVisible())
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    const int top = editza->y();
    const int left = editza->x();
    const int right = editza->x() + editza->width();
    // Child widgets are painted over their parent, so only the parts of the ellipses that stick
    // out past the ends of editza are seen.
    painter.drawEllipse(QRect(QPoint(left - 2, top + 4), QPoint(left + 4, top + 17)));
    painter.drawEllipse(QRect(QPoint(right - 3, top + 4), QPoint(right + 3, top + 17)));
}

void Tzakres::EnterEnumeration()
{
    editod->setEnabled(false);
    editdo->setEnabled(false);
    // Must come before setFocus below, since a disabled widget cannot take the focus.
    editza->setEnabled(true);
    fzakres = wyliczeniowy;
    ShowDateButtons();
    const QString lower = Trim(editod->text());
    const QString upper = Trim(editdo->text());
    // A range already entered is carried over as a starting text, selected so that typing replaces
    // it. A list that already has text is left alone.
    if (editza->text().isEmpty() && (IsBound(lower) || IsBound(upper))) {
        editza->setText((lower.isEmpty() ? QStringLiteral("*") : lower) + QStringLiteral("..")
                        + (upper.isEmpty() ? QStringLiteral("*") : upper));
        editza->selectAll();
    }
    editza->setFocus();
    radza->setChecked(true);
}

void Tzakres::EnterRange()
{
    // Nothing is copied back from the list: its text stays in the disabled edit, ready for the
    // next switch.
    editod->setEnabled(true);
    editdo->setEnabled(true);
    editza->setEnabled(false);
    fzakres = od_do;
    ShowDateButtons();
    editod->setFocus();
    radod->setChecked(true);
}

void Tzakres::DateButtonChanged(TDateEdit* button, QLineEdit* edit)
{
    const QString date = button->text();
    if (IsEmptyDateText(MaskedDateText(*button)))
        return;
    edit->setFocus();
    if (button->isEnabled() && button->isVisible()) {
        if (edit != editza) {
            edit->setText(date);
        } else {
            // With D as the new date, an empty list becomes D, "A" becomes "A;D", and "A.."
            // becomes "A..D", so a trailing dot lets the date complete a range.
            const QString current = Trim(editza->text());
            if (current.isEmpty())
                editza->setText(date);
            else if (IsSeparator(current.back()) || current.back() == u'.')
                editza->setText(current + date);
            else
                editza->setText(current + u';' + date);
        }
    }
    // Emptying the button makes it ready for the next date. The textChanged this causes comes back
    // into this method and ends at the empty-date test.
    button->SetText(QString());
}

bool Tzakres::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == radza)
            EnterEnumeration();
        else if (watched == radod)
            EnterRange();
    } else if (event->type() == QEvent::FocusOut && fsprawdzac
               && (watched == editod || watched == editdo || watched == editza)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup does not count as leaving, so no check runs then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The edit ends its own focus handling first, which would drop the selection of a wrong value.
            watched->event(event);
            if (watched == editod)
                CheckLower();
            else if (watched == editdo)
                CheckUpper();
            else
                CheckEnumeration();
            // The direct call to event() bypasses event filters and has already handled the focus
            // loss; passing the event on would make the edit handle it twice.
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && (watched == editdo || watched == editza)) {
        // Enter in the last edit of either mode tells the owner that entry is finished; the key
        // still goes on to the edit. Enter in editod does not, as the upper bound is still to
        // come.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnKeyEnterExit)
            OnKeyEnterExit(this);
    }
    return QFrame::eventFilter(watched, event);
}
