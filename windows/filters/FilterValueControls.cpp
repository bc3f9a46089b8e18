/*
 * Holds all the editors a condition row may need for its first and second value, created once and
 * then shown or hidden. ValueControl, given the column and operator, decides which kind applies in
 * Show, Value and SetValue alike, so the three must get the same pair, with Show called first. Key
 * presses of the editors run through one event filter to the owner's handler. The remaining
 * methods work on whichever editors are visible at the time.
 */
#include "windows/filters/FilterValueControls.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/vhCzasEdit.h"
#include "foundation/system/biblStr.h"
#include "platform/data/Variants.h"
#include "windows/filters/FilterEditorColours.h"
#include "windows/filters/FilterOperators.h"

#include <QComboBox>
#include <QKeyEvent>
#include <algorithm>

using namespace UserFilter;

namespace {

constexpr int ControlHeight = 21;

// Hands the key presses of the value controls to their owner.
class TKeyFilter : public QObject {
public:
    TKeyFilter(QObject* parent, std::function<bool(QKeyEvent*)> handler) : QObject(parent), FHandler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The handler runs for key presses alone, which makes the cast valid. Returning true stops
        // the event before the control sees it; false lets it through.
        return event->type() == QEvent::KeyPress && FHandler(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> FHandler;
};

} // namespace

TFilterValueControls::TFilterValueControls(QWidget* parent, const TValueLayout& layout) : FLayout(layout)
{
    // The editors stay alive between calls of Show, so a text typed for one operator can still be
    // there for the next.
    FFieldComboWar1 = new QComboBox(parent);
    FFieldComboWar2 = new QComboBox(parent);
    FValueEdit1 = new TQEdit(parent);
    FValueEdit2 = new TQEdit(parent);
    FvalueCombo = new QComboBox(parent);
    FDateEdit1 = new TDateEdit(parent);
    FDateEdit2 = new TDateEdit(parent);
    FCzasEdit1 = new TvhCzasEdit(parent);
    FCzasEdit2 = new TvhCzasEdit(parent);
    for (TvhCzasEdit* czas : {FCzasEdit1, FCzasEdit2}) {
        czas->SetRodzajCzasu(vhCzasEdit::rCzas);
        czas->SetCzas(0);
    }
    // Editors of the same value share one place, since the kinds replace each other; Show moves
    // those that need another layout.
    for (QWidget* w : std::initializer_list<QWidget*>{FFieldComboWar1, FValueEdit1, FDateEdit1, FCzasEdit1})
        w->setGeometry(layout.Left1, layout.Top, layout.Half, ControlHeight);
    for (QWidget* w : std::initializer_list<QWidget*>{FFieldComboWar2, FValueEdit2, FDateEdit2, FCzasEdit2})
        w->setGeometry(layout.Left2, layout.Top, layout.Half, ControlHeight);
    // Wider than the others because a value list has no control for a second value.
    FvalueCombo->setGeometry(layout.Left1, layout.Top, layout.Wide, ControlHeight);
    // A combo's hint shows its text.
    for (QComboBox* combo : {FFieldComboWar1, FFieldComboWar2, FvalueCombo})
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo](const QString& text) {
            combo->setToolTip(text);
        });
    // One filter serves all the controls. It belongs to the parent but calls into this object,
    // which therefore must live as long as the controls can receive keys.
    auto* keys = new TKeyFilter(parent, [this](QKeyEvent* event) { return KeyPress(event); });
    for (QWidget* w : Widgets()) {
        w->hide();
        w->installEventFilter(keys);
        UseEditorColours(w);
    }
}

bool TFilterValueControls::KeyPress(QKeyEvent* event) const
{
    // These characters are separators in the stored filter string. The check precedes the owner's
    // handler, which is not told of such a key.
    if (FSwallowSeparators && (event->text() == u";" || event->text() == u"{" || event->text() == u"}"))
        return true;
    return FOnKeyDown && FOnKeyDown(event);
}

void TFilterValueControls::SetOnKeyDown(std::function<bool(QKeyEvent*)> handler) { FOnKeyDown = std::move(handler); }

QList<QWidget*> TFilterValueControls::ValueControls(int nr) const
{
    // The value combo belongs to the first value alone; any number other than 1 means the second.
    if (nr == 1)
        return {FFieldComboWar1, FValueEdit1, FDateEdit1, FCzasEdit1, FvalueCombo};
    return {FFieldComboWar2, FValueEdit2, FDateEdit2, FCzasEdit2};
}

void TFilterValueControls::FocusValue(int nr) const
{
    // isVisibleTo ignores whether the window itself is showing yet. For a date with time both
    // editors match, and the time editor, being later in the list, ends up with the focus.
    for (QWidget* w : ValueControls(nr))
        if (w->isVisibleTo(w->parentWidget()))
            w->setFocus();
}

void TFilterValueControls::FocusAll() const
{
    // Unlike FocusValue, this skips disabled controls. The order puts the second value after the
    // first within each kind, so in a range the focus ends on the second value.
    for (QWidget* w : {static_cast<QWidget*>(FFieldComboWar1), static_cast<QWidget*>(FFieldComboWar2),
                       static_cast<QWidget*>(FValueEdit1), static_cast<QWidget*>(FValueEdit2),
                       static_cast<QWidget*>(FvalueCombo), static_cast<QWidget*>(FDateEdit1),
                       static_cast<QWidget*>(FDateEdit2), static_cast<QWidget*>(FCzasEdit1),
                       static_cast<QWidget*>(FCzasEdit2)})
        if (w->isVisibleTo(w->parentWidget()) && w->isEnabled())
            w->setFocus();
}

int TFilterValueControls::ValueOf(const QWidget* widget) const
{
    // The focused widget may be a child inside an editor, hence the ancestor test. A null or
    // foreign widget gives 0.
    for (int nr : {1, 2})
        for (const QWidget* w : ValueControls(nr))
            if (widget != nullptr && (widget == w || w->isAncestorOf(widget)))
                return nr;
    return 0;
}

bool TFilterValueControls::SecondVisible() const
{
    for (const QWidget* w : ValueControls(2))
        if (w->isVisibleTo(w->parentWidget()))
            return true;
    return false;
}

QList<QWidget*> TFilterValueControls::Widgets() const
{
    return {FFieldComboWar1, FFieldComboWar2, FValueEdit1, FValueEdit2, FvalueCombo,
            FDateEdit1,      FDateEdit2,      FCzasEdit1,  FCzasEdit2};
}

void TFilterValueControls::Show(const TFilterColumn* column, const QString& op, const QList<TFilterColumn>& offered)
{
    // Everything is hidden first, so the cases below need to show just their own controls, and a
    // null column leaves none.
    for (QWidget* w : Widgets())
        w->hide();
    if (column == nullptr)
        return;
    const bool range = OperatorKind(op) == otZakres;
    const int top = FLayout.Top;
    switch (ValueControl(*column, op)) {
    case vcFieldCombo:
        for (QComboBox* combo : {FFieldComboWar1, FFieldComboWar2}) {
            // The choice is read before clear() wipes it and is found again by SQL name, not by
            // label. If the column is no longer comparable, findData gives -1 and the first entry
            // is taken.
            const QString previous = combo->currentData().toString();
            combo->clear();
            for (const TFilterColumn& other : ComparableColumns(*column, offered))
                combo->addItem(other.Label, other.SqlName);
            const int kept = combo->findData(previous);
            combo->setCurrentIndex(kept < 0 ? 0 : kept);
        }
        FFieldComboWar1->show();
        FFieldComboWar2->setVisible(range);
        break;
    case vcValueCombo: {
        // These items carry no data, so the previous choice is matched by its text.
        const QString previous = FvalueCombo->currentText();
        FvalueCombo->clear();
        for (const QVariant& text : column->Opisy.toList())
            FvalueCombo->addItem(VarToStr(text));
        const int kept = FvalueCombo->findText(previous);
        FvalueCombo->setCurrentIndex(kept < 0 ? 0 : kept);
        FvalueCombo->show();
        break;
    }
    case vcEdit: {
        // Blob and memo columns are edited as plain text, type 1.
        const uint8_t type = uint8_t(column->Type == 15 || column->Type == 16 ? 1 : column->Type);
        for (TQEdit* edit : {FValueEdit1, FValueEdit2}) {
            // The text is cleared just when the data kind really changes, so switching between
            // operators on the same column keeps what was typed.
            const TtypDanych before = edit->typdanych();
            edit->ustawTyp(type);
            if (edit->typdanych() != before)
                edit->clear();
            // Clamping comes before the cast: -1 becomes 0 instead of wrapping to 255, and 6
            // becomes 4.
            if (type == 6 || type == 7 || type == 8)
                edit->SetPrecision(uint8_t(std::clamp(column->Decimals, 0, 4)));
        }
        // A single value may use the wide space; in a range it must shrink to make room for the
        // second editor.
        FValueEdit1->setGeometry(FLayout.Left1, top, range ? FLayout.Half : FLayout.Wide, ControlHeight);
        FValueEdit1->show();
        FValueEdit2->setVisible(range);
        break;
    }
    case vcDateTime:
        if (range) {
            // Each control is placed from the one before it, so the order of these four lines
            // matters. QRect::right() is the last pixel inside: left 100 and width 80 give 179,
            // the next control starts at 182, and two pixels stay free.
            FDateEdit1->setGeometry(FLayout.Left1, top, FLayout.RangeDate, ControlHeight);
            FCzasEdit1->setGeometry(FDateEdit1->geometry().right() + 3, top, FLayout.RangeTime, ControlHeight);
            FDateEdit2->setGeometry(FCzasEdit1->geometry().right() + 5, top, FLayout.RangeDate, ControlHeight);
            FCzasEdit2->setGeometry(FDateEdit2->geometry().right() + 3, top, FLayout.RangeTime, ControlHeight);
        } else {
            FDateEdit1->setGeometry(FLayout.Left1, top, FLayout.Half, ControlHeight);
            FCzasEdit1->setGeometry(FDateEdit1->geometry().right() + 3, top, FLayout.Half, ControlHeight);
        }
        FDateEdit1->show();
        FCzasEdit1->show();
        FDateEdit2->setVisible(range);
        FCzasEdit2->setVisible(range);
        break;
    case vcDate:
        // The positions are set again because the date-time layout may have moved these same
        // editors.
        FDateEdit1->setGeometry(FLayout.Left1, top, FLayout.Half, ControlHeight);
        FDateEdit2->setGeometry(FLayout.Left2, top, FLayout.Half, ControlHeight);
        FDateEdit1->show();
        FDateEdit2->setVisible(range);
        break;
    case vcTime:
        FCzasEdit1->setGeometry(FLayout.Left1, top, FLayout.Half, ControlHeight);
        FCzasEdit2->setGeometry(FLayout.Left2, top, FLayout.Half, ControlHeight);
        // Set on each pass, since the same two editors serve columns with either display kind.
        FCzasEdit1->SetSecondActive(column->Wysw == rwIloscCzasSec);
        FCzasEdit2->SetSecondActive(column->Wysw == rwIloscCzasSec);
        FCzasEdit1->show();
        FCzasEdit2->setVisible(range);
        break;
    case vcNone: break;
    }
}

QVariant TFilterValueControls::Value(const TFilterColumn* column, const QString& op, int nr) const
{
    // Null stands for "no value given" throughout this method.
    if (column == nullptr)
        return VarNull();
    const TDateEdit* date = DateEdit(nr);
    const TvhCzasEdit* czas = CzasEdit(nr);
    switch (ValueControl(*column, op)) {
    case vcFieldCombo: {
        const QString name = (nr == 1 ? FFieldComboWar1 : FFieldComboWar2)->currentData().toString();
        return name.isEmpty() ? VarNull() : QVariant(name);
    }
    case vcValueCombo: {
        // The combo shows Opisy but the result comes from Wartosci at the same index, so both
        // lists must run in the same order. An index past the end gives null, as does asking for a
        // second value.
        const QVariantList values = column->Wartosci.toList();
        const int index = FvalueCombo->currentIndex();
        return nr == 1 && index >= 0 && index < values.size() ? values[index] : VarNull();
    }
    case vcEdit: return EditTextValue(column->Type, Edit(nr)->text());
    case vcDate: return date->text().trimmed().isEmpty() ? VarNull() : QVariant::fromValue(date->Date());
    case vcDateTime:
        // The date decides: with an empty date the result is null even if a time is filled in.
        return date->text().trimmed().isEmpty()
                   ? VarNull()
                   : QVariant::fromValue(TDateTime::Combine(date->Date(), czas->getTime(czas->text())));
    // There is no empty case for a time: an untouched editor returns its starting time, not null.
    case vcTime: return QVariant::fromValue(czas->getTime(czas->text()));
    case vcNone: break;
    }
    return VarNull();
}

void TFilterValueControls::SetValue(const TFilterColumn* column, const QString& op, int nr, const QVariant& value)
{
    // A missing value leaves the editor as it is; it does not clear it.
    if (column == nullptr || !biblStr::VarHasValue(value) || VarToStr(value).isEmpty())
        return;
    TDateEdit* date = DateEdit(nr);
    TvhCzasEdit* czas = CzasEdit(nr);
    switch (ValueControl(*column, op)) {
    case vcFieldCombo: {
        QComboBox* combo = nr == 1 ? FFieldComboWar1 : FFieldComboWar2;
        // Works on the entries Show has filled in. An unknown name gives -1, which max turns into
        // the first entry.
        combo->setCurrentIndex(std::max(0, combo->findData(value.toString())));
        break;
    }
    case vcValueCombo: {
        const QVariantList values = column->Wartosci.toList();
        // Values are compared as text, so the number 1 matches "1". Without a match the selection
        // stays, and of duplicates the last one wins.
        for (int i = 0; i < values.size(); ++i)
            if (nr == 1 && VarToStr(values[i]) == VarToStr(value))
                FvalueCombo->setCurrentIndex(i);
        break;
    }
    case vcEdit:
        // A yes/no value is shown as a letter: 1 gives "T" and any other number "N".
        Edit(nr)->setText(column->Type == 2 ? (VarToInt64(value) == 1 ? QStringLiteral("T") : QStringLiteral("N"))
                                            : VarToStr(value));
        break;
    case vcDate: date->SetDate(VarToDateTime(value)); break;
    case vcDateTime: {
        // One moment is split over two editors, the reverse of Combine in Value.
        const TDateTime moment = VarToDateTime(value);
        date->SetDate(moment.DatePart());
        czas->SetDateTime(moment.TimePart());
        break;
    }
    case vcTime: czas->SetDateTime(VarToDateTime(value)); break;
    case vcNone: break;
    }
}

void TFilterValueControls::SetEnabled(bool enabled)
{
    // Hidden controls are included, so one that Show reveals later already has the right state.
    for (QWidget* w : Widgets())
        w->setEnabled(enabled);
}

int TFilterValueControls::Right() const
{
    int right = 0;
    // The + 1 gives the first free pixel after the control: left 100 and width 80 give 180. With
    // nothing shown the result is 0.
    for (QWidget* w : Widgets())
        if (w->isVisibleTo(w->parentWidget()))
            right = std::max(right, w->geometry().right() + 1);
    return right;
}
