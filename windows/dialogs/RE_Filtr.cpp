/*
 * Binds a filter frame to one search field of a report and carries the condition between the two.
 * SetField loads the field into the controls through virtual steps that TreFiltrID overrides to
 * work on a dictionary table, and CommitValidate settles the field's show-all flag and expression.
 * The frames share WartoscDotyczy, the last attribute kind seen, which the dictionary frames use
 * for rights checks and as the starting text of a pick. A frame that needs the dictionary lookup
 * must get GetIDNumer before SetField, because binding already consults it.
 */
#include "windows/dialogs/RE_Filtr.h"

#include "database/DefFields.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "report-server/lookup/IDNumer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QVariant>

namespace RE_Filtr {

QString WartoscDotyczy;

bool IsAttributeKindField(const QString& table, const QString& field)
{
    const QString t = table.toUpper();
    const QString f = field.toUpper();
    return (t == u"CECHA" && f == u"DOTYCZY") || (t == u"DEFKBI" && f == u"TYPKBI");
}

QString OperatorText(int code)
{
    static const char16_t* const texts[] = {
        u"jest równe",       u"jest różne od",      u"jest mniejsze od",      u"jest mniejsze równe",
        u"jest wieksze od",  u"jest większe równe", u"rozpoczyna się od",     u"nie rozpoczyna sie od",
        u"jest z przedziału", u"nie jest z przedziału", u"jest na liście",   u"nie jest na liście",
        u"jest puste",       u"ma wartość",
    };
    // Masking off the high bit also keeps the index from being negative: 0x88 becomes 8, "jest z
    // przedziału", while 20 is past the table and gives "warunek".
    const int plain = code & 0x7F;
    return plain < 14 ? QString::fromUtf16(texts[plain]) : QStringLiteral("warunek");
}

const TdefPola* FieldDefinition(const QString& table, const QString& field)
{
    const TdefTabeli* definition = FindDefTabeli(table);
    return definition != nullptr && definition->defPol ? definition->defPol->PodajPole(field) : nullptr;
}

QString FieldCaption(const QString& table, const QString& field)
{
    if (const TdefPola* pole = FieldDefinition(table, field); pole != nullptr && !pole->DisplayLabel.isEmpty())
        return pole->DisplayLabel;
    return QString(field).replace(u'_', u' ');
}

} // namespace RE_Filtr

using namespace RE_Filtr;

TreFiltr::TreFiltr(QWidget* AOwner) : TreFrame(AOwner)
{
    // The frame is still hidden here, so Qt holds back the resize event; resizeEvent would
    // otherwise use CB_All and L_Opis before they exist.
    resize(451, 45);
    setMinimumSize(300, 45);
    QPalette blue = L_Nazwa->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    L_Nazwa->setPalette(blue);
    L_Opis = new QLabel(QStringLiteral("warunek"), this);
    L_Opis->move(L_Nazwa->x() + L_Nazwa->width() + 10, L_Nazwa->y());
    CB_All = new QCheckBox(QStringLiteral("Wszystkie"), this);
    CB_All->setFocusPolicy(Qt::NoFocus);
    CB_All->adjustSize();
    CB_All->move(369, 19);
    // The clicked signal comes from the user's clicks and not from setChecked, so code that calls
    // SetAll has to call UpdateEnabled itself.
    connect(CB_All, &QCheckBox::clicked, this, [this] { CB_AllClick(); });
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        FFocusWatch = connect(app, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Focus moving between two controls inside the frame is not an exit; the new widget
            // must be outside the frame or null.
            if (old != nullptr && isAncestorOf(old) && (now == nullptr || !isAncestorOf(now)))
                FrameExit();
        });
}

// A focused control deleted with the frame moves the focus while the frame's own parts are gone already.
TreFiltr::~TreFiltr() { disconnect(FFocusWatch); }

void TreFiltr::RememberAttributeKind(const QString& value)
{
    if (IsAttributeKindField(TableName(), FieldName()))
        WartoscDotyczy = value;
}

void TreFiltr::resizeEvent(QResizeEvent* event)
{
    // The base handler calls AlignHeader, which is empty in this class, so the line is placed
    // below, after the operator text instead of the name. Its height on the frame still comes from
    // the base constructor.
    TreFrame::resizeEvent(event);
    // The check box and the line keep to the right edge.
    CB_All->move(width() - (451 - 369), CB_All->y());
    const int left = L_Opis->x() + L_Opis->width() + 3;
    bev->setGeometry(left, bev->y(), std::max(width() - left - 3, 0), 2);
    PlaceRightBevel();
}

bool TreFiltr::All() const { return CB_All->isChecked(); }
void TreFiltr::SetAll(bool value) { CB_All->setChecked(value); }

QString TreFiltr::FieldName() const
{
    QString name;
    if (FField)
        FField->GetFieldName(name);
    return name;
}

QString TreFiltr::TableName() const
{
    QString name;
    if (FField)
        FField->GetTableName(name);
    return name;
}

int TreFiltr::OperatorCode() const { return FField ? int(FField->GetSearchOperator()) : 0; }

void TreFiltr::SetExpression(const QString& text) { FField->SetSearchExpression(text); }

// Needs a non-null field, since it is used without a check. The order matters: the attribute kind
// is stored and the check box set before SetValues, where TreFiltrID tests the rights for that
// kind and may clear the box. ShowCaption follows because TreFiltrID finds its table name in
// SetValues.
void TreFiltr::SetField(iTvhAutoSearchField* value)
{
    FField = TvhIntf<iTvhAutoSearchField>(value);
    if (IsAttributeKindField(TableName(), FieldName())) {
        QString expression;
        FField->GetSearchExpression(expression);
        WartoscDotyczy = expression;
    }
    SetAll(FField->GetShowAllValues());
    UpdateEnabled();
    ShowOperator();
    QString value1;
    QString value2;
    const auto code = static_cast<int8_t>(OperatorCode());
    // Codes 8 and 9 are the two range operators, so both bounds are read separately; other codes
    // pass one expression and an empty second value.
    if (code == 8 || code == 9) {
        QVariant v;
        FField->GetValue(0, v);
        value1 = v.toString();
        FField->GetValue(1, v);
        value2 = v.toString();
    } else {
        FField->GetSearchExpression(value1);
    }
    SetValues(value1, value2);
    ShowCaption();
    // The caption has just changed the width of the name label, so the operator text moves to stay
    // 10 pixels to its right.
    L_Opis->move(L_Nazwa->x() + L_Nazwa->width() + 10, L_Opis->y());
}

void TreFiltr::ShowOperator()
{
    L_Opis->setText(OperatorText(OperatorCode()));
    L_Opis->adjustSize();
}

void TreFiltr::SetValues(const QString&, const QString&) {}

void TreFiltr::UpdateEnabled()
{
    L_Nazwa->setEnabled(!All());
    L_Opis->setEnabled(!All());
}

void TreFiltr::ShowCaption()
{
    QString description;
    FField->GetDescription(description);
    // A description marked "daCalculation" in part 1 brings its own caption in part 2; other
    // fields are looked up by table and column.
    if (Global::GetNazwaPola(description, 1) != u"daCalculation")
        L_Nazwa->setText(FieldCaption(TableName(), FieldName()));
    else
        L_Nazwa->setText(Global::GetNazwaPola(description, 2));
    L_Nazwa->adjustSize();
}

// Judges the expression already stored in the field, so a frame has to call SetExpression before
// this runs. An unticked box with an empty expression is saved as "show all", so an empty
// condition does not filter.
bool TreFiltr::CommitValidate()
{
    FField->SetShowAllValues(All());
    if (All()) {
        FField->SetSearchExpression(QString());
    } else {
        QString expression;
        FField->GetSearchExpression(expression);
        if (expression.isEmpty())
            FField->SetShowAllValues(true);
    }
    return true;
}

void TreFiltr::CB_AllClick() { UpdateEnabled(); }

void TreFiltrID::SetValues(const QString&, const QString&)
{
    // The values are not used here; the dictionary table is derived from the field's name and must
    // be known before the rights check below.
    FTableName = BiblRF::TabelaZPolaID(FieldName());
    if (GetIDNumer != nullptr && !GetIDNumer->JestPrawoAll(FTableName, WartoscDotyczy)) {
        SetAll(false);
        UpdateEnabled();
    }
}

void TreFiltrID::ShowCaption()
{
    const QString caption = GetIDNumer != nullptr ? GetIDNumer->GetName(FTableName) : QString();
    if (caption.isEmpty()) {
        TreFiltr::ShowCaption();
        return;
    }
    L_Nazwa->setText(caption);
    L_Nazwa->adjustSize();
}

void TreFiltrID::CB_AllClick()
{
    TreFiltr::CB_AllClick();
    // The base has already updated the labels for the ticked state, so a refusal clears the box
    // and updates them again before the message appears.
    if (All() && GetIDNumer != nullptr && !GetIDNumer->JestPrawoAll(FTableName, WartoscDotyczy)) {
        SetAll(false);
        UpdateEnabled();
        Inf(QStringLiteral("Brak praw do wszystkich danych z tabeli - ") + GetIDNumer->GetName(FTableName) + u'.', 100);
    }
}

int32_t TreFiltrID::PickID(const QString& table, QString& text)
{
    return GetIDNumer != nullptr ? GetIDNumer->GetIDPola(table, text, 0, 0, true) : 0;
}

int32_t TreFiltrID::SelectFromDictionary(QString& text)
{
    // The text goes into the pick as the attribute kind, "1" when none is remembered, and comes
    // back as the picked row's text. For the CECHA dictionary two source tables force their own
    // kind, even over a remembered one.
    text = WartoscDotyczy.isEmpty() ? QStringLiteral("1") : WartoscDotyczy;
    if (FTableName.toUpper() == u"CECHA") {
        if (TableName() == u"WYSTCECHYKONTRAH")
            text = QStringLiteral("2");
        else if (TableName() == u"WYSTCECHTECHNOL")
            text = QStringLiteral("12");
    }
    return PickID(FTableName, text);
}

QString TreFiltrID::IdText(int32_t id) const
{
    return GetIDNumer != nullptr ? GetIDNumer->CreateSelect(FTableName, QString(), id) : QString();
}
