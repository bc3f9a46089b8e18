#include "windows/filters/FilterRow.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/vhCzasEdit.h"
#include "foundation/system/biblStr.h"
#include "platform/data/Variants.h"
#include "windows/filters/FilterOperators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <cmath>

using namespace UserFilter;

namespace {

constexpr int RowWidth = 565;
constexpr int ValueLeft1 = 420;
constexpr int ValueLeft2 = 547;

QPushButton* RowButton(QWidget* parent, const QString& caption, int left, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, 29, 40, 18);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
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
    FFieldComboWar1 = new QComboBox(this);
    FFieldComboWar2 = new QComboBox(this);
    FValueEdit1 = new TQEdit(this);
    FValueEdit2 = new TQEdit(this);
    FvalueCombo = new QComboBox(this);
    FDateEdit1 = new TDateEdit(this);
    FDateEdit2 = new TDateEdit(this);
    FCzasEdit1 = new TvhCzasEdit(this);
    FCzasEdit2 = new TvhCzasEdit(this);
    for (TvhCzasEdit* czas : {FCzasEdit1, FCzasEdit2}) {
        czas->SetRodzajCzasu(vhCzasEdit::rCzas);
        czas->SetCzas(0);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{FFieldComboWar1, FValueEdit1, FDateEdit1, FCzasEdit1})
        w->setGeometry(ValueLeft1, 4, 125, 21);
    for (QWidget* w : std::initializer_list<QWidget*>{FFieldComboWar2, FValueEdit2, FDateEdit2, FCzasEdit2})
        w->setGeometry(ValueLeft2, 4, 125, 21);
    FvalueCombo->setGeometry(ValueLeft1, 4, 252, 21);
    FPytaj = new QCheckBox(QStringLiteral("Zapytaj"), this);
    FPytaj->setGeometry(ValueLeft1, 29, 100, 17);
    FPytaj->setToolTip(QStringLiteral("Zapytaj o to pole przy wywołaniu filtru"));
    FSrodek = new QCheckBox(QStringLiteral("W środku"), this);
    FSrodek->setGeometry(ValueLeft2, 29, 100, 17);
    FSrodek->setToolTip(QStringLiteral("Szukaj tekstu w całym polu"));
    FSrodek->setChecked(true);
    F_and = RowButton(this, QStringLiteral("&i"), 4, QStringLiteral("Dodaj warunek"));
    F_or = RowButton(this, QStringLiteral("&lub"), 44, QStringLiteral("Dodaj warunek"));
    F_anulujBtn = RowButton(this, QStringLiteral("&anuluj"), 103, QStringLiteral("Anuluj ten warunek"));
    connect(F_and, &QPushButton::clicked, this, [this] { Press(1); });
    connect(F_or, &QPushButton::clicked, this, [this] { Press(2); });
    connect(F_anulujBtn, &QPushButton::clicked, this, [this] { Press(3); });
    connect(FFieldCombo, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(); });
    connect(FOperCombo, &QComboBox::currentIndexChanged, this, [this] {
        Fwarunek = FOperCombo->currentText();
        FOperCombo->setToolTip(Fwarunek);
        if (Fwarunek != FCurrentWarunek)
            ShowEditors();
    });
    PrzelaczPola(offered);
}

const TFilterColumn* TparPola::Column() const { return FindColumn(FOffered, FFieldCombo->currentData().toString()); }

void TparPola::PrzelaczPola(const QList<TFilterColumn>& offered)
{
    const QString previous = SelectedField();
    FOffered = offered;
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
        const int kept = FOperCombo->findText(Fwarunek);
        FOperCombo->setCurrentIndex(kept < 0 ? (operators.isEmpty() ? -1 : 0) : kept);
    }
    Fwarunek = FOperCombo->currentText();
    FCurrentWarunek.clear();
    ShowEditors();
}

void TparPola::ShowEditors()
{
    for (QWidget* w : std::initializer_list<QWidget*>{FFieldComboWar1, FFieldComboWar2, FValueEdit1, FValueEdit2,
                                                      FvalueCombo, FDateEdit1, FDateEdit2, FCzasEdit1, FCzasEdit2,
                                                      FPytaj, FSrodek})
        w->hide();
    FCurrentWarunek = Fwarunek;
    const TFilterColumn* column = Column();
    if (column == nullptr)
        return;
    const TopKategory category = OperatorCategory(Fwarunek);
    const bool range = OperatorKind(Fwarunek) == otZakres;
    if (category == okStandard || category == okPole)
        FPytaj->setVisible(fpokazacZapytaj);
    FSrodek->setVisible(InsideApplies(*column, Fwarunek));
    switch (ValueControl(*column, Fwarunek)) {
    case vcFieldCombo:
        for (QComboBox* combo : {FFieldComboWar1, FFieldComboWar2}) {
            const QString previous = combo->currentData().toString();
            combo->clear();
            for (const TFilterColumn& other : ComparableColumns(*column, FOffered))
                combo->addItem(other.Label, other.SqlName);
            const int kept = combo->findData(previous);
            combo->setCurrentIndex(kept < 0 ? 0 : kept);
        }
        FFieldComboWar1->show();
        FFieldComboWar2->setVisible(range);
        break;
    case vcValueCombo: {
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
        const uint8_t type = uint8_t(column->Type == 15 || column->Type == 16 ? 1 : column->Type);
        for (TQEdit* edit : {FValueEdit1, FValueEdit2}) {
            const TtypDanych before = edit->typdanych();
            edit->ustawTyp(type);
            if (edit->typdanych() != before)
                edit->clear();
        }
        FValueEdit1->setGeometry(ValueLeft1, 4, range ? 125 : 252, 21);
        FValueEdit1->show();
        FValueEdit2->setVisible(range);
        break;
    }
    case vcDateTime:
        if (range) {
            FDateEdit1->setGeometry(ValueLeft1, 4, 100, 21);
            FCzasEdit1->setGeometry(ValueLeft1 + 102, 4, 50, 21);
            FDateEdit2->setGeometry(ValueLeft1 + 156, 4, 100, 21);
            FCzasEdit2->setGeometry(ValueLeft1 + 258, 4, 50, 21);
        } else {
            FDateEdit1->setGeometry(ValueLeft1, 4, 125, 21);
            FCzasEdit1->setGeometry(ValueLeft1 + 127, 4, 125, 21);
        }
        FDateEdit1->show();
        FCzasEdit1->show();
        FDateEdit2->setVisible(range);
        FCzasEdit2->setVisible(range);
        break;
    case vcDate:
        FDateEdit1->setGeometry(ValueLeft1, 4, 125, 21);
        FDateEdit1->show();
        FDateEdit2->setVisible(range);
        break;
    case vcTime:
        FCzasEdit1->setGeometry(ValueLeft1, 4, 125, 21);
        FCzasEdit1->SetSecondActive(column->Wysw == rwIloscCzasSec);
        FCzasEdit2->SetSecondActive(column->Wysw == rwIloscCzasSec);
        FCzasEdit1->show();
        FCzasEdit2->setVisible(range);
        break;
    case vcNone: break;
    }
}

QVariant TparPola::ControlValue(int nr) const
{
    const TFilterColumn* column = Column();
    if (column == nullptr)
        return VarNull();
    TDateEdit* date = nr == 1 ? FDateEdit1 : FDateEdit2;
    TvhCzasEdit* czas = nr == 1 ? FCzasEdit1 : FCzasEdit2;
    switch (ValueControl(*column, Fwarunek)) {
    case vcFieldCombo: {
        const QString name = (nr == 1 ? FFieldComboWar1 : FFieldComboWar2)->currentData().toString();
        return name.isEmpty() ? VarNull() : QVariant(name);
    }
    case vcValueCombo: {
        const QVariantList values = column->Wartosci.toList();
        const int index = FvalueCombo->currentIndex();
        return nr == 1 && index >= 0 && index < values.size() ? values[index] : VarNull();
    }
    case vcEdit: return EditTextValue(column->Type, (nr == 1 ? FValueEdit1 : FValueEdit2)->text());
    case vcDate:
        return date->text().trimmed().isEmpty() ? VarNull() : QVariant::fromValue(date->Date());
    case vcDateTime:
        return date->text().trimmed().isEmpty()
                   ? VarNull()
                   : QVariant::fromValue(TDateTime(date->Date().Value() + czas->getTime(czas->text()).Value()));
    case vcTime: return QVariant::fromValue(czas->getTime(czas->text()));
    case vcNone: break;
    }
    return VarNull();
}

void TparPola::SetControlValue(int nr, const QVariant& value)
{
    const TFilterColumn* column = Column();
    if (column == nullptr || !biblStr::VarHasValue(value) || VarToStr(value).isEmpty())
        return;
    TDateEdit* date = nr == 1 ? FDateEdit1 : FDateEdit2;
    TvhCzasEdit* czas = nr == 1 ? FCzasEdit1 : FCzasEdit2;
    switch (ValueControl(*column, Fwarunek)) {
    case vcFieldCombo: {
        QComboBox* combo = nr == 1 ? FFieldComboWar1 : FFieldComboWar2;
        combo->setCurrentIndex(std::max(0, combo->findData(value.toString())));
        break;
    }
    case vcValueCombo: {
        const QVariantList values = column->Wartosci.toList();
        for (int i = 0; i < values.size(); ++i)
            if (nr == 1 && VarToStr(values[i]) == VarToStr(value))
                FvalueCombo->setCurrentIndex(i);
        break;
    }
    case vcEdit: {
        TQEdit* edit = nr == 1 ? FValueEdit1 : FValueEdit2;
        edit->setText(column->Type == 2 ? (VarToInt64(value) == 1 ? QStringLiteral("T") : QStringLiteral("N"))
                                        : VarToStr(value));
        break;
    }
    case vcDate: date->SetDate(VarToDateTime(value)); break;
    case vcDateTime:
    {
        const double moment = VarToDateTime(value).Value();
        date->SetDate(TDateTime(std::floor(moment)));
        czas->SetDateTime(TDateTime(moment - std::floor(moment)));
    }
        break;
    case vcTime: czas->SetDateTime(VarToDateTime(value)); break;
    case vcNone: break;
    }
}

QString TparPola::SelectedField() const { return FFieldCombo->currentData().toString(); }

void TparPola::SetSelectedField(const QString& sqlName)
{
    const int index = FFieldCombo->findData(sqlName);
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
    condition.Value1 = ControlValue(1);
    condition.Value2 = OperatorKind(Fwarunek) == otZakres ? ControlValue(2) : VarNull();
    condition.Ask = FPytaj->isVisibleTo(this) && FPytaj->isChecked();
    condition.Inside = FSrodek->isVisibleTo(this) && FSrodek->isChecked();
    condition.Connective = OperatorSQL();
    return condition;
}

void TparPola::SetCondition(const TFilterCondition& condition)
{
    SetSelectedField(condition.Column.SqlName);
    SetSelectedOperator(condition.Operator);
    SetControlValue(1, condition.Value1);
    SetControlValue(2, condition.Value2);
    FPytaj->setChecked(condition.Ask);
    FSrodek->setChecked(condition.Inside);
}

QString TparPola::OperatorSQL() const
{
    const bool andShown = F_and->isVisibleTo(this);
    const bool orShown = F_or->isVisibleTo(this);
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
    bold.setBold(!F_or->isVisibleTo(this));
    F_and->setFont(bold);
    bold.setBold(!andShown);
    F_or->setFont(bold);
    F_or->move(andShown ? 44 : F_and->x(), 29);
}

void TparPola::Press(uint8_t btn)
{
    if (FBCEvent)
        FBCEvent(this, btn);
}

int TparPola::MaxWidth() const
{
    const TFilterColumn* column = Column();
    if (column && ValueControl(*column, Fwarunek) == vcDateTime && OperatorKind(Fwarunek) == otZakres)
        return std::max(672, FCzasEdit2->geometry().right() + 1);
    return 672;
}
