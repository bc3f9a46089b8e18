/*
 * Shows one filter condition as a row of field, operator and value controls, and converts it to
 * and from TFilterCondition. A change runs one way: the field refills the operators, and the
 * operator lays out the value editors, so a stored condition must be set in that same order. SQL,
 * the stored text and the description are all built from Condition(), which reads the controls
 * afresh on each call. The buttons report presses to the owner through a callback, and their
 * visibility also holds the connective.
 */
#include "windows/filters/FilterRow.h"

#include "platform/data/Variants.h"
#include "windows/filters/FilterEditorColours.h"
#include "windows/filters/FilterOperators.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

using namespace UserFilter;

namespace {

constexpr int RowWidth = 565;
constexpr int ValueLeft1 = 420;
constexpr int ValueLeft2 = 547;

QPushButton* RowButton(QWidget* parent, const QString& caption, int left, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, 29, 40, 18);
    button->setToolTip(hint);
    // Without focus of its own, a button leaves the focus in the editor where the user was
    // working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TparPola::TparPola(QWidget* parent, const QList<TFilterColumn>& offered) : QWidget(parent)
{
    resize(RowWidth, RowHeight);
    QFont rowFont(QStringLiteral("Arial"));
    rowFont.setPointSize(9);
    setFont(rowFont);
    FFieldCombo = new QComboBox(this);
    FFieldCombo->setGeometry(2, 4, 260, 21);
    FOperCombo = new QComboBox(this);
    FOperCombo->setGeometry(264, 4, 152, 21);
    FOperCombo->setMaxVisibleItems(12);
    FValues = std::make_unique<TFilterValueControls>(
        this, TValueLayout{ValueLeft1, ValueLeft2, 4, 252, 125, 100, 50});
    FPytaj = new QCheckBox(QStringLiteral("Zapytaj"), this);
    FPytaj->setGeometry(ValueLeft1, 29, 100, 17);
    FPytaj->resize(std::max(100, FPytaj->sizeHint().width()), 17);
    FPytaj->setToolTip(QStringLiteral("Zapytaj o to pole przy wywołaniu filtru"));
    FSrodek = new QCheckBox(QStringLiteral("W środku"), this);
    // The second box starts after the real width of the first, so a longer caption or a wider font
    // cannot make them overlap.
    FSrodek->setGeometry(std::max(ValueLeft2, FPytaj->geometry().right() + 7), 29, 100, 17);
    FSrodek->resize(std::max(100, FSrodek->sizeHint().width()), 17);
    FSrodek->setToolTip(QStringLiteral("Szukaj tekstu w całym polu"));
    FSrodek->setChecked(true);
    F_and = RowButton(this, QStringLiteral("&i"), 4, QStringLiteral("Dodaj warunek"));
    F_or = RowButton(this, QStringLiteral("&lub"), 44, QStringLiteral("Dodaj warunek"));
    F_anulujBtn = RowButton(this, QStringLiteral("&anuluj"), 103, QStringLiteral("Anuluj ten warunek"));
    connect(F_and, &QPushButton::clicked, this, [this] { Press(1); });
    connect(F_or, &QPushButton::clicked, this, [this] { Press(2); });
    connect(F_anulujBtn, &QPushButton::clicked, this, [this] { Press(3); });
    LayoutButtons();
    connect(FFieldCombo, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(); });
    connect(FOperCombo, &QComboBox::currentIndexChanged, this, [this] {
        Fwarunek = FOperCombo->currentText();
        FOperCombo->setToolTip(Fwarunek);
        // FCurrentWarunek is the operator the editors were last laid out for; choosing the same
        // one again does not rebuild them.
        if (Fwarunek != FCurrentWarunek)
            ShowEditors();
    });
    // The handler is looked up at each key press, so it may be set after construction. With none
    // set, the result is false.
    FValues->SetOnKeyDown([this](QKeyEvent* event) { return FOnKeyDownWart && FOnKeyDownWart(this, event); });
    UseEditorColours(FFieldCombo);
    UseEditorColours(FOperCombo);
    // The captions are the same in every row, so a row drops its accelerators when the focus
    // leaves it and takes them back when the focus returns. The new widget is tested first, so
    // moving within the row keeps them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now != nullptr && isAncestorOf(now))
            SetCaptions(true);
        else if (old != nullptr && isAncestorOf(old))
            SetCaptions(false);
    });
    // This has to come last, because it ends in ShowEditors, which uses the combos, the value
    // controls and the check boxes.
    PrzelaczPola(offered);
}

void TparPola::SetCaptions(bool withAccelerators)
{
    const QString prefix = withAccelerators ? QStringLiteral("&") : QString();
    F_and->setText(prefix + QStringLiteral("i"));
    F_or->setText(prefix + QStringLiteral("lub"));
    F_anulujBtn->setText(prefix + QStringLiteral("anuluj"));
}

void TparPola::SetFocusedNr(int nr)
{
    // Numbers 1 and 2 are the field and the operator, 3 and 4 the first and second value;
    // FocusedGroup returns the same numbers, and 0 when the focus is elsewhere.
    if (nr == 1)
        FFieldCombo->setFocus();
    else if (nr == 2)
        FOperCombo->setFocus();
    else if (nr == 3 || nr == 4)
        FValues->FocusValue(nr - 2);
}

void TparPola::SetFocusWart()
{
    if (window()->isVisible())
        FValues->FocusAll();
}

void TparPola::SetFocusPol()
{
    if (window()->isVisible() && FFieldCombo->isVisible())
        FFieldCombo->setFocus();
}

int TparPola::FocusedGroup() const
{
    const QWidget* focused = QApplication::focusWidget();
    if (focused == FFieldCombo)
        return 1;
    if (focused == FOperCombo)
        return 2;
    const int value = FValues->ValueOf(focused);
    return value == 0 ? 0 : value + 2;
}

void TparPola::ChangeFocused(int key)
{
    int group = FocusedGroup();
    if (key == Qt::Key_Left)
        --group;
    else if (key == Qt::Key_Right)
        ++group;
    // Left from the field gives 0, which wraps to 4, and then to 3 when the second value is
    // hidden. Right from 3 gives 4, and falls back to 3 in the same way.
    if (group < 1)
        group = 4;
    if (group > 4 || (group == 4 && !FValues->SecondVisible()))
        group = 3;
    SetFocusedNr(group);
}

// The pointer is into FOffered, so it must not be kept across PrzelaczPola, which replaces that
// list. It is null when no offered field is selected.
const TFilterColumn* TparPola::Column() const { return FindColumn(FOffered, FFieldCombo->currentData().toString()); }

void TparPola::PrzelaczPola(const QList<TFilterColumn>& offered)
{
    // The selection is read before the combo is cleared, so that the same field can be chosen
    // again in the new list; if it is gone, the first one is taken.
    const QString previous = SelectedField();
    FOffered = offered;
    // The signals are blocked while the list is rebuilt, and FieldChanged is then called once by
    // hand. It has to run even when the index ends up unchanged, as the column behind it may be
    // different.
    const QSignalBlocker blocker(FFieldCombo);
    FFieldCombo->clear();
    for (const TFilterColumn& column : offered)
        FFieldCombo->addItem(column.Label, column.SqlName);
    const int found = FFieldCombo->findData(previous);
    FFieldCombo->setCurrentIndex(found < 0 ? 0 : found);
    FieldChanged();
}

void TparPola::FieldChanged()
{
    FFieldCombo->setToolTip(FFieldCombo->currentText());
    FillOperators();
}

void TparPola::FillOperators()
{
    const TFilterColumn* column = Column();
    const QStringList operators = column ? OfferedOperators(column->Type, column->ValueList) : QStringList();
    {
        const QSignalBlocker blocker(FOperCombo);
        FOperCombo->clear();
        FOperCombo->addItems(operators);
        FOperCombo->setMaxVisibleItems(std::max(1, int(operators.size())));
        // The operator survives a change of field when the new field offers it. Going from a text
        // field with "w zakresie" to a yes/no field falls back to the first operator, "=".
        const int kept = FOperCombo->findText(Fwarunek);
        FOperCombo->setCurrentIndex(kept < 0 ? (operators.isEmpty() ? -1 : 0) : kept);
    }
    Fwarunek = FOperCombo->currentText();
    FCurrentWarunek.clear();
    ShowEditors();
}

void TparPola::ShowEditors()
{
    FPytaj->hide();
    FSrodek->hide();
    FCurrentWarunek = Fwarunek;
    const TFilterColumn* column = Column();
    FValues->Show(column, Fwarunek, FOffered);
    if (column != nullptr) {
        const TopKategory category = OperatorCategory(Fwarunek);
        // Null tests have no value to ask for, so the box stays hidden for them even when asking
        // is allowed.
        if (category == okStandard || category == okPole)
            FPytaj->setVisible(fpokazacZapytaj);
        FSrodek->setVisible(InsideApplies(*column, Fwarunek));
    }
    // The callback comes last, once the editors and boxes have their final visibility.
    if (FOnLaidOut)
        FOnLaidOut();
}

QString TparPola::SelectedField() const { return FFieldCombo->currentData().toString(); }

void TparPola::SetSelectedField(const QString& sqlName)
{
    const int index = FFieldCombo->findData(sqlName);
    // An unknown name leaves the current field in place. A real change runs FieldChanged through
    // the combo's signal, so the operators are refilled before this returns.
    if (index >= 0 && index != FFieldCombo->currentIndex())
        FFieldCombo->setCurrentIndex(index);
}

void TparPola::SetSelectedOperator(const QString& op)
{
    const int index = FOperCombo->findText(op);
    if (index >= 0)
        FOperCombo->setCurrentIndex(index);
}

void TparPola::SetpokazacZapytaj(bool value)
{
    fpokazacZapytaj = value;
    FCurrentWarunek.clear();
    ShowEditors();
}

TFilterCondition TparPola::Condition() const
{
    TFilterCondition condition;
    if (const TFilterColumn* column = Column())
        condition.Column = *column;
    condition.Operator = Fwarunek;
    condition.Value1 = FValues->Value(Column(), Fwarunek, 1);
    // The second value is read for ranges only; otherwise it is Null.
    condition.Value2 = OperatorKind(Fwarunek) == otZakres ? FValues->Value(Column(), Fwarunek, 2) : VarNull();
    // Visibility is asked relative to the row, so the answer is right even while the window is not
    // shown. A box that is checked but hidden counts as unchecked.
    condition.Ask = FPytaj->isVisibleTo(this) && FPytaj->isChecked();
    condition.Inside = FSrodek->isVisibleTo(this) && FSrodek->isChecked();
    condition.Connective = OperatorSQL();
    return condition;
}

void TparPola::SetCondition(const TFilterCondition& condition)
{
    // The order matters: the field decides which operators exist, and the operator decides which
    // editors receive the values. Fwarunek is then the operator that took effect, which may differ
    // from the requested one when the field does not offer it. The condition's connective is not
    // applied here.
    SetSelectedField(condition.Column.SqlName);
    SetSelectedOperator(condition.Operator);
    FValues->SetValue(Column(), Fwarunek, 1, condition.Value1);
    FValues->SetValue(Column(), Fwarunek, 2, condition.Value2);
    FPytaj->setChecked(condition.Ask);
    FSrodek->setChecked(condition.Inside);
}

QVariant TparPola::ValueOd() const { return Condition().Value1; }

QVariant TparPola::ValueDo() const { return Condition().Value2; }

void TparPola::SetValueOd(const QVariant& value) { FValues->SetValue(Column(), Fwarunek, 1, value); }

void TparPola::SetValueDo(const QVariant& value) { FValues->SetValue(Column(), Fwarunek, 2, value); }

QString TparPola::SQL() const { return ConditionSql(Condition(), FOffered); }

QString TparPola::Ustawienia() const
{
    const auto row = RowText(Condition());
    // The string of the single row is returned without its last character, or empty when the
    // condition has no row text.
    return row ? WriteFilterString({*row}).chopped(1) : QString();
}

QString TparPola::SelectDisplay() const { return Column() == nullptr ? QString() : Column()->Label; }

QString TparPola::Warunek() const { return ConditionDescription(Condition()); }

std::unique_ptr<TparPolaCalc> TparPola::WarDlaCalc() const { return UserFilter::WarDlaCalc(Condition()); }

QString TparPola::OperatorSQL() const
{
    const bool andShown = F_and->isVisibleTo(this);
    const bool orShown = F_or->isVisibleTo(this);
    // The connective is stored as button visibility: while both buttons show, none has been
    // chosen, and a single visible one is the choice.
    if (andShown && orShown)
        return {};
    return andShown ? ConnectiveAnd : ConnectiveOr;
}

bool TparPola::ButtonVisible(uint8_t btn) const
{
    const QPushButton* button = btn == 1 ? F_and : btn == 2 ? F_or : F_anulujBtn;
    return button->isVisibleTo(this);
}

void TparPola::SetBtn(uint8_t btn, bool visible, bool enabled)
{
    QPushButton* button = btn == 1 ? F_and : btn == 2 ? F_or : F_anulujBtn;
    button->setVisible(visible);
    button->setEnabled(enabled);
    LayoutButtons();
}

void TparPola::LayoutButtons()
{
    const bool andShown = F_and->isVisibleTo(this);
    QFont bold = F_and->font();
    // A button left alone is the chosen connective and is shown in bold. The fonts are set before
    // the widths are measured, since bold text needs more room.
    bold.setBold(!F_or->isVisibleTo(this));
    F_and->setFont(bold);
    bold.setBold(!andShown);
    F_or->setFont(bold);
    // Each button as wide as its caption needs; "lub" beside "i", "anuluj" apart from both.
    for (QPushButton* button : {F_and, F_or, F_anulujBtn})
        button->resize(std::max(40, button->sizeHint().width()), button->height());
    F_or->move(andShown ? F_and->geometry().right() + 1 : F_and->x(), 29);
    // With both buttons at the minimum width of 40, this gives 4 + 40 + 1 + 40 + 20 = 105, which
    // exceeds 103. Wider captions push the button further right.
    F_anulujBtn->move(std::max(103, F_and->x() + F_and->width() + 1 + F_or->width() + 20), 29);
}

void TparPola::Press(uint8_t btn)
{
    if (FBCEvent)
        FBCEvent(this, btn);
}

// The width never falls below 672, and grows when the value controls reach further right.
int TparPola::MaxWidth() const { return std::max(672, FValues->Right()); }
