/*
 * Builds the input part of a report filter for its various shapes: one value, a coded value, a
 * range, a list, a dictionary row, or dates with presets. SetValues turns the field's stored texts
 * into control contents, UpdateEnabled greys inputs while All() holds, and CommitValidate turns
 * the contents back into a comma-separated expression, passes it to SetExpression and then returns
 * the base class's verdict. SetValues and CommitValidate of a frame therefore have to agree on one
 * text format. The dictionary frames keep row ids beside the texts they show and commit the ids.
 * The two preset date frames also store the chosen preset in the field's tag, which SetValues
 * reads back on the next opening.
 */
#include "windows/dialogs/FiltrFrames.h"

#include "controls/edits/CzasEdit.h"
#include "controls/edits/DateEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"
#include "database/DefFields.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/engine/ScriptFunctionsBiblRF.h"
#include "report-server/lookup/IDNumer.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTime>
#include <QToolButton>

using namespace RE_Filtr;

namespace {

// Top of the first control row in pixels, shared by the frames so that their controls line up.
constexpr int Row = 18;
// The preset key of a user-entered date and the preset code it is written as.
constexpr int UserPreset = 0;
// Must not be negative: ShowPreset takes a negative tag for a preset key, so 10 falls through to
// the user-entered entry.
constexpr int UserPresetCode = 10;

// Anything that is not a whole 32-bit number gives 0, including an empty text and a list such as
// "4,7". The ID frames rely on this, as 0 means that no row is chosen.
int32_t StrToInt0(const QString& text)
{
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QLineEdit* MakeEdit(QWidget* parent, int left, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, Row, width, 21);
    return edit;
}

// Hands the keys pressed in an edit to the dictionary button beside it, so that its shortcuts work there.
class TKeysToDictionary : public QObject {
public:
    // The filter is a child of the edit it watches, so Qt deletes the two together and no pointer
    // to it has to be kept.
    TKeysToDictionary(QLineEdit* edit, TSlownikBtn* button) : QObject(edit), FButton(button)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The button gets only the key code and modifiers, and its handling does not consume
            // the event: the base filter below returns false, so the edit still receives the key.
            FButton->ProcessKeyDown(key->key(), key->modifiers());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned; the frame is the parent of the button as well as of the edit.
    TSlownikBtn* FButton;
};

TSlownikBtn* MakeDictionaryButton(QWidget* parent, int left, QLineEdit* beside)
{
    auto* button = new TSlownikBtn(parent);
    button->setGeometry(left, Row, 21, 21);
    new TKeysToDictionary(beside, button);
    return button;
}

QToolButton* MakeButton(QWidget* parent, const QString& text, int left, int top)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setGeometry(left, top, 23, 21);
    return button;
}

// Also stretches the frame, because the list ends at 18 + 60 = 78 and needs a height of 82 with
// its margin. Pass sorted as false when another list is matched to the rows by index, since
// sorting would move the rows.
QListWidget* MakeList(QWidget* parent, int left, bool sorted)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(left, Row, 150, 60);
    list->setSortingEnabled(sorted);
    parent->resize(parent->width(), 82);
    parent->setMinimumHeight(82);
    return list;
}

TDateEdit* MakeDate(QWidget* parent, int left, int top)
{
    auto* date = new TDateEdit(parent);
    date->setGeometry(left, top, 95, 21);
    return date;
}

TCzasEdit* MakeTime(QWidget* parent, int left, int top, const QString& start)
{
    auto* time = new TCzasEdit(parent);
    time->setGeometry(left, top, 50, 21);
    time->setText(start);
    return time;
}

// Texts come in display order, so a sorted list yields them sorted rather than in the order they
// were added.
QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

QStringList FieldValues(iTvhAutoSearchField& field)
{
    QStringList values;
    for (int32_t i = 0; i < field.ValueCount(); ++i) {
        QVariant value;
        field.GetValue(i, value);
        values << value.toString();
    }
    return values;
}

// Selects the preset of the field's preset code, or of a negative whole day in the date.
void ShowPreset(TvhComboBox& presets, iTvhAutoSearchField& field, TDateTime date)
{
    // The tag wins over the date: tag -4 selects key 4 whatever the date is. Without a negative
    // tag, a date of -11 selects key 11; the cast drops the fraction, so a value between -1 and 0
    // ends as key 0, the user-entered one.
    const int32_t code = field.GetTag();
    if (code < 0)
        presets.SelectIntIndex(-code);
    else if (date.Value() < 0)
        presets.SelectIntIndex(-static_cast<int64_t>(date.Value()));
    else
        presets.SelectIntIndex(UserPreset);
}

QString TimeText(const TCzasEdit& edit) { return edit.text(); }

} // namespace

namespace FiltrFrames {

TDateTime ParseDate(const QString& text)
{
    // Preset key 1 is today, and DatePart drops any time of day from the answer.
    if (text.isEmpty() || text == u"0")
        return BiblRF::GetDateRF(1, false, false, 0).DatePart();
    TDateTime date;
    return TryStrToDate(text.section(u' ', 0, 0), date) ? date : TDateTime(0);
}

TDateTime ParseTime(const QString& text, TDateTime defaultTime)
{
    if (text.isEmpty() || text == u"0")
        return defaultTime;
    const QString part = text.section(u' ', 1, 1).section(u'/', 0, 0).trimmed();
    QTime time = QTime::fromString(part, QStringLiteral("H:mm:ss"));
    // The formats must match the whole text, so a time without seconds fails the first attempt and
    // needs this second one.
    if (!time.isValid())
        time = QTime::fromString(part, QStringLiteral("H:mm"));
    return time.isValid() ? TDateTime::FromQTime(time) : defaultTime;
}

} // namespace FiltrFrames

using FiltrFrames::ParseDate;
using FiltrFrames::ParseTime;

// ---- TfrSimple

TfrSimple::TfrSimple(QWidget* AOwner) : TreFiltr(AOwner) { E_Value = MakeEdit(this, 8, 350); }

void TfrSimple::SetValues(const QString& Value1, const QString&) { E_Value->setText(Value1); }

void TfrSimple::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    E_Value->setEnabled(!All());
}

// The expression is set before the base class runs its own step; the other frames keep the same
// order.
bool TfrSimple::CommitValidate()
{
    SetExpression(E_Value->text());
    return TreFiltr::CommitValidate();
}

void TfrSimple::FrameExit() { RememberAttributeKind(E_Value->text()); }

// ---- TfrSimpleID

TfrSimpleID::TfrSimpleID(QWidget* AOwner) : TreFiltrID(AOwner)
{
    E_Value = MakeEdit(this, 8, 327);
    // Read-only, because the text merely shows FValue. Typing here would change the text without
    // changing the id that is committed.
    E_Value->setReadOnly(true);
    SB_Slownik = MakeDictionaryButton(this, 337, E_Value);
    SB_Slownik->OnClick = [this](QObject*) {
        QString text;
        // Id and text are replaced together, so the edit shows the text that came with the current
        // id.
        FValue = SelectFromDictionary(text);
        E_Value->setText(text);
    };
}

void TfrSimpleID::SetValues(const QString& Value1, const QString& Value2)
{
    TreFiltrID::SetValues(Value1, Value2);
    // The stored value is the id; its text is looked up again on loading. An unreadable value
    // becomes 0.
    FValue = StrToInt0(Value1);
    E_Value->setText(IdText(FValue));
}

void TfrSimpleID::UpdateEnabled()
{
    TreFiltrID::UpdateEnabled();
    E_Value->setEnabled(!All());
    SB_Slownik->setEnabled(!All());
}

bool TfrSimpleID::CommitValidate()
{
    SetExpression(QString::number(FValue));
    return TreFiltrID::CommitValidate();
}

// ---- TfrCombo

TfrCombo::TfrCombo(QWidget* AOwner) : TreFiltr(AOwner)
{
    CB_Opisy = new TvhComboBox(this);
    CB_Opisy->setGeometry(8, Row, 250, 21);
    E_Value = MakeEdit(this, 262, 60);
    // Stays disabled for good: it displays the code behind the chosen description and is also what
    // CommitValidate reads. UpdateEnabled switches the combo alone.
    E_Value->setEnabled(false);
    CB_Opisy->OnChange = [this](QObject*) {
        // With no entry selected the code becomes -1 instead of an index read from nothing.
        E_Value->setText(QString::number(CB_Opisy->ItemIndex() < 0 ? -1 : CB_Opisy->IntIndex()));
    };
}

void TfrCombo::FrameExit() { RememberAttributeKind(E_Value->text()); }

void TfrCombo::FillItems()
{
    // The column's definition holds codes and descriptions as two parallel lists. A column without
    // a definition leaves the combo as it is.
    const TdefPola* pole = FieldDefinition(TableName(), FieldName());
    if (pole == nullptr)
        return;
    const QVariantList values = pole->wartosci.toList();
    const QVariantList descriptions = pole->opisy.toList();
    for (qsizetype i = 0; i < values.size(); ++i)
        CB_Opisy->AddInt(descriptions.value(i).toString(), values.at(i).toLongLong());
}

void TfrCombo::SetValues(const QString& Value1, const QString&)
{
    E_Value->setText(Value1);
    FillItems();
    // An empty value still gets the filled list, but no entry is selected for it.
    if (Value1.isEmpty())
        return;
    bool ok = false;
    const qlonglong key = Value1.toLongLong(&ok);
    // A code such as "5a" raises an exception instead of being read as 0, which could be a real
    // code. The edit and the list are already filled by then.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Value1));
    CB_Opisy->SelectIntIndex(key);
}

void TfrCombo::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    CB_Opisy->setEnabled(!All());
}

bool TfrCombo::CommitValidate()
{
    SetExpression(E_Value->text());
    return TreFiltr::CommitValidate();
}

// ---- TfrBetween

TfrBetween::TfrBetween(QWidget* AOwner) : TreFiltr(AOwner)
{
    E_Value1 = MakeEdit(this, 8, 160);
    (new QLabel(QStringLiteral("i"), this))->move(174, Row + 3);
    E_Value2 = MakeEdit(this, 186, 160);
}

void TfrBetween::SetValues(const QString& Value1, const QString& Value2)
{
    E_Value1->setText(Value1);
    E_Value2->setText(Value2);
}

void TfrBetween::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    E_Value1->setEnabled(!All());
    E_Value2->setEnabled(!All());
}

bool TfrBetween::CommitValidate()
{
    // A range needs both ends: "10" and "20" give "10,20", while one missing end gives an empty
    // expression instead of a half-open range.
    const bool both = !E_Value1->text().isEmpty() && !E_Value2->text().isEmpty();
    SetExpression(both ? E_Value1->text() + u',' + E_Value2->text() : QString());
    return TreFiltr::CommitValidate();
}

// ---- TfrBetweenID

TfrBetweenID::TfrBetweenID(QWidget* AOwner) : TreFiltrID(AOwner)
{
    E_Value1 = MakeEdit(this, 8, 140);
    E_Value1->setReadOnly(true);
    SB_Slownik1 = MakeDictionaryButton(this, 150, E_Value1);
    (new QLabel(QStringLiteral("i"), this))->move(176, Row + 3);
    E_Value2 = MakeEdit(this, 188, 140);
    E_Value2->setReadOnly(true);
    SB_Slownik2 = MakeDictionaryButton(this, 330, E_Value2);
    SB_Slownik1->OnClick = [this](QObject*) {
        QString text;
        FValue1 = SelectFromDictionary(text);
        E_Value1->setText(text);
    };
    SB_Slownik2->OnClick = [this](QObject*) {
        QString text;
        FValue2 = SelectFromDictionary(text);
        E_Value2->setText(text);
    };
}

// Sets ids and shown texts in one step, so the edits cannot keep the texts of earlier ids.
void TfrBetweenID::SetIds(int32_t Value1, int32_t Value2)
{
    FValue1 = Value1;
    FValue2 = Value2;
    E_Value1->setText(IdText(FValue1));
    E_Value2->setText(IdText(FValue2));
}

void TfrBetweenID::SetValues(const QString& Value1, const QString& Value2)
{
    TreFiltrID::SetValues(Value1, Value2);
    SetIds(StrToInt0(Value1), StrToInt0(Value2));
}

void TfrBetweenID::UpdateEnabled()
{
    TreFiltrID::UpdateEnabled();
    // The element type is spelled out because edits and buttons have different pointer types, from
    // which a plain braced list could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*>{E_Value1, E_Value2, SB_Slownik1, SB_Slownik2})
        control->setEnabled(!All());
}

bool TfrBetweenID::CommitValidate()
{
    // Ids 12 and 15 give "12,15"; if either is 0, meaning not chosen, the expression is empty.
    SetExpression(FValue1 > 0 && FValue2 > 0 ? QStringLiteral("%1,%2").arg(FValue1).arg(FValue2) : QString());
    return TreFiltrID::CommitValidate();
}

// ---- TfrLista

TfrLista::TfrLista(QWidget* AOwner) : TreFiltr(AOwner)
{
    E_Value = MakeEdit(this, 8, 150);
    SB_Add = MakeButton(this, QStringLiteral("+"), 162, Row);
    SB_Delete = MakeButton(this, QStringLiteral("-"), 162, Row + 23);
    LB_Value = MakeList(this, 190, true);
    connect(SB_Add, &QToolButton::clicked, this, [this] { SB_AddClick(); });
    connect(SB_Delete, &QToolButton::clicked, this, [this] { SB_DeleteClick(); });
}

// A list can hold more than two values, so both parameters are ignored and the values are read
// from the field itself. Clearing first lets a repeated call replace the rows.
void TfrLista::SetValues(const QString&, const QString&)
{
    LB_Value->clear();
    LB_Value->addItems(FieldValues(*Field()));
}

void TfrLista::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{E_Value, LB_Value, SB_Add, SB_Delete})
        control->setEnabled(!All());
}

void TfrLista::SB_AddClick()
{
    // Blank input is refused, but an accepted value is added exactly as typed, with its outer
    // spaces.
    if (E_Value->text().trimmed().isEmpty())
        return;
    LB_Value->addItem(E_Value->text());
    E_Value->clear();
}

void TfrLista::SB_DeleteClick()
{
    // Deleting an item also takes it out of its list widget. With no current item the pointer is
    // null and the delete does nothing.
    delete LB_Value->currentItem();
}

bool TfrLista::CommitValidate()
{
    SetExpression(Items(*LB_Value).join(u','));
    return TreFiltr::CommitValidate();
}

// ---- TfrListaID

TfrListaID::TfrListaID(QWidget* AOwner) : TreFiltrID(AOwner)
{
    E_Value = MakeEdit(this, 8, 127);
    E_Value->setReadOnly(true);
    SB_Slownik = MakeDictionaryButton(this, 137, E_Value);
    SB_Add = MakeButton(this, QStringLiteral("+"), 162, Row);
    SB_Delete = MakeButton(this, QStringLiteral("-"), 162, Row + 21);
    SB_DeletaAll = MakeButton(this, QStringLiteral("x"), 162, Row + 42);
    // Unsorted on purpose of the pairing: row i of this list shows the id at FLista[i], and every
    // change has to touch both.
    LB_Value = MakeList(this, 190, false);
    SB_Slownik->OnClick = [this](QObject*) { SB_SlownikDictionaryBtnClick(); };
    connect(SB_Add, &QToolButton::clicked, this, [this] { SB_AddClick(); });
    connect(SB_Delete, &QToolButton::clicked, this, [this] { SB_DeleteClick(); });
    connect(SB_DeletaAll, &QToolButton::clicked, this, [this] { SB_DeletaAllClick(); });
}

void TfrListaID::SetValues(const QString& Value1, const QString& Value2)
{
    TreFiltrID::SetValues(Value1, Value2);
    for (const QString& value : FieldValues(*Field())) {
        const QString text = IdText(StrToInt0(value));
        // A value whose id yields no text is left out of both lists, so the row numbers keep
        // matching and the value is absent from the next commit.
        if (text.isEmpty())
            continue;
        FLista << value;
        LB_Value->addItem(text);
    }
    // No picked row is waiting for "+" after loading.
    FValue = 0;
}

void TfrListaID::UpdateEnabled()
{
    TreFiltrID::UpdateEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{E_Value, LB_Value, SB_Add, SB_Delete, SB_Slownik})
        control->setEnabled(!All());
}

// Keeps the raw answer in FValueStr, since the return value holds one id only. "7" returns 7;
// "4,7" returns 0 and leaves the ids for SB_SlownikDictionaryBtnClick to split. Without a
// GetIDNumer the text is empty and the result 0.
int32_t TfrListaID::PickID(const QString& table, QString& text)
{
    FValueStr = GetIDNumer != nullptr ? GetIDNumer->GetIDPolaZaznacz(table, text, 0) : QString();
    return FValueStr.contains(u',') ? 0 : StrToInt0(FValueStr);
}

void TfrListaID::SB_SlownikDictionaryBtnClick()
{
    QString text;
    FValue = SelectFromDictionary(text);
    // An id of 0 with a non-empty, non-"0" answer marks a multiple choice. Ids "4,7" with two
    // texts parted by a tab become two rows at once, without going through the edit and "+".
    if (FValue == 0 && !FValueStr.isEmpty() && FValueStr != u"0") {
        const QStringList texts = text.split(u'\t');
        const QStringList ids = FValueStr.split(u',');
        for (qsizetype i = 0; i < texts.size(); ++i) {
            LB_Value->addItem(texts.at(i));
            // value() gives an empty text when there are fewer ids than texts, so both lists still
            // grow by the same number of entries.
            FLista << ids.value(i);
        }
        return;
    }
    // A single choice only fills the edit; it joins the list when "+" is pressed.
    E_Value->setText(text);
}

void TfrListaID::SB_AddClick()
{
    // Requires an id waiting from the dictionary. The reset to 0 at the end keeps a second press
    // from adding the same row again.
    if (FValue <= 0)
        return;
    LB_Value->addItem(E_Value->text());
    FLista << QString::number(FValue);
    E_Value->clear();
    FValue = 0;
}

void TfrListaID::SB_DeleteClick()
{
    const int row = LB_Value->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, hence the delete. The row number was read
    // beforehand because the current row can change once the item is gone.
    delete LB_Value->takeItem(row);
    FLista.removeAt(row);
}

void TfrListaID::SB_DeletaAllClick()
{
    LB_Value->clear();
    FLista.clear();
}

bool TfrListaID::CommitValidate()
{
    // Commits the ids, not the texts that the list shows.
    SetExpression(FLista.join(u','));
    return TreFiltrID::CommitValidate();
}

// ---- TfrListaDate

TfrListaDate::TfrListaDate(QWidget* AOwner) : TreFiltr(AOwner)
{
    DE_Value = MakeDate(this, 8, Row);
    CE_Value = MakeTime(this, 106, Row, QString());
    SB_Add = MakeButton(this, QStringLiteral("+"), 162, Row);
    SB_Delete = MakeButton(this, QStringLiteral("-"), 162, Row + 23);
    LB_Value = MakeList(this, 190, true);
    connect(SB_Add, &QToolButton::clicked, this, [this] { SB_AddClick(); });
    connect(SB_Delete, &QToolButton::clicked, this, [this] { delete LB_Value->currentItem(); });
}

void TfrListaDate::SetValues(const QString&, const QString&)
{
    LB_Value->addItems(FieldValues(*Field()));
    // The inputs start empty; the stored dates appear only as rows of the list.
    DE_Value->clear();
    CE_Value->SetNumeric(Currency(0));
}

void TfrListaDate::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{DE_Value, CE_Value, LB_Value, SB_Add, SB_Delete})
        control->setEnabled(!All());
}

void TfrListaDate::SB_AddClick()
{
    if (DE_Value->text().trimmed().isEmpty())
        return;
    QString text = DE_Value->text();
    // A time of 0 counts as not given, so the entry is the date alone. That is also the state left
    // after each addition.
    if (CE_Value->Numeric() > Currency(0))
        text += u' ' + TimeText(*CE_Value);
    LB_Value->addItem(text);
    DE_Value->clear();
    CE_Value->SetNumeric(Currency(0));
}

bool TfrListaDate::CommitValidate()
{
    SetExpression(Items(*LB_Value).join(u','));
    return TreFiltr::CommitValidate();
}

// ---- TfrSimpleDate

TfrSimpleDate::TfrSimpleDate(QWidget* AOwner) : TreFiltr(AOwner)
{
    DE_Value = MakeDate(this, 8, Row);
    CE_Value = MakeTime(this, 106, Row, QStringLiteral("23:59"));
    CB_Value = new TvhComboBox(this);
    CB_Value->setGeometry(160, Row, 150, 21);
    // The keys serve three purposes: they identify the combo entry, go to GetDateRF as the period
    // wanted, and are stored negated in the field's tag.
    for (const auto& [key, caption] : std::initializer_list<std::pair<int, const char16_t*>>{
             {1, u"Dzisiaj"}, {2, u"Wczoraj"}, {3, u"Jutro"}, {4, u"N-miesięcy wstecz"}, {5, u"N-dni wstecz"},
             {UserPreset, u"Użytkownika"}})
        CB_Value->AddInt(QString::fromUtf16(caption), key);
    // The label and the count occupy the same place as the time edit, so CB_ValueChange shows
    // either the pair or the time.
    L_IleWstecz = new QLabel(QStringLiteral("Ile :"), this);
    L_IleWstecz->move(106, Row + 3);
    E_IleWstecz = MakeEdit(this, 130, 28);
    // A count of months or days: digits only.
    E_IleWstecz->setValidator(new QIntValidator(0, 99999, E_IleWstecz));
    CB_Value->OnChange = [this](QObject*) { CB_ValueChange(); };
    // An emptied count keeps the date of the last one.
    connect(E_IleWstecz, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires for typing only, so the count that SetValues puts in does not start a
        // calculation before the preset is selected.
        if (!text.isEmpty())
            ApplyPreset();
    });
}

// A combo with nothing selected counts as the user-entered preset, which leaves the date editable.
int TfrSimpleDate::PresetKey() const { return CB_Value->ItemIndex() < 0 ? UserPreset : int(CB_Value->IntIndex()); }

void TfrSimpleDate::SetValues(const QString& Value1, const QString&)
{
    DE_Value->SetDate(ParseDate(Value1));
    const int32_t code = Field()->GetTag();
    if (code == -4 || code == -5) {
        const qsizetype open = Value1.indexOf(QStringLiteral("/*"));
        const qsizetype close = Value1.indexOf(QStringLiteral("*/"));
        DE_Value->SetDate(ParseDate(open < 0 ? Value1 : Value1.left(open).trimmed()));
        E_IleWstecz->setText(open < 0 || close < open ? QString() : Value1.mid(open + 2, close - open - 2));
    } else {
        CE_Value->SetDateTime(ParseTime(Value1, 0));
    }
    ShowPreset(*CB_Value, *Field(), DE_Value->Date());
    // Must come after the count is filled, because it ends in ApplyPreset. For presets 1 to 5 the
    // stored date is replaced by one calculated now; a user-entered date stays.
    CB_ValueChange();
}

void TfrSimpleDate::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    CE_Value->setEnabled(!All());
    CB_Value->setEnabled(!All());
    // The date can be edited only for the user-entered preset; otherwise it is a calculated
    // result.
    DE_Value->setEnabled(!All() && PresetKey() == UserPreset);
}

void TfrSimpleDate::CB_ValueChange()
{
    UpdateEnabled();
    const int key = PresetKey();
    const bool counted = key == 4 || key == 5;
    E_IleWstecz->setVisible(counted);
    L_IleWstecz->setVisible(counted);
    CE_Value->setVisible(!counted);
    // Written as soon as the choice changes, not at commit: key 4 is stored as -4 and the
    // user-entered key 0 as 10. SetValues and ShowPreset read this code back.
    Field()->SetTag(key == UserPreset ? UserPresetCode : -key);
    ApplyPreset();
}

// Recalculates the date for presets 1 to 5, with an empty count taken as 0. The user-entered key
// matches neither branch, so a typed date is not overwritten.
void TfrSimpleDate::ApplyPreset()
{
    const int key = PresetKey();
    const int32_t n = StrToInt0(E_IleWstecz->text());
    if (key >= 1 && key <= 3)
        DE_Value->SetDate(BiblRF::GetDateRF(key, false, false, 0));
    else if (key == 4 || key == 5)
        DE_Value->SetDate(BiblRF::GetDateRF(key, true, false, n));
}

bool TfrSimpleDate::CommitValidate()
{
    QString expression = DE_Value->text();
    const int key = PresetKey();
    if (key == 4 || key == 5)
        expression += QStringLiteral(" 00:00 /*") + (E_IleWstecz->text().isEmpty() ? QStringLiteral("0") : E_IleWstecz->text())
                      + QStringLiteral("*/");
    else if (CE_Value->Numeric() > Currency(0))
        expression += u' ' + TimeText(*CE_Value);
    SetExpression(expression);
    return TreFiltr::CommitValidate();
}

// ---- TfrBetweenDate

TfrBetweenDate::TfrBetweenDate(QWidget* AOwner) : TreFiltr(AOwner)
{
    resize(width(), 70);
    setMinimumHeight(70);
    DE_Value1 = MakeDate(this, 8, Row);
    CE_Value1 = MakeTime(this, 106, Row, QStringLiteral("00:00"));
    (new QLabel(QStringLiteral("i"), this))->move(162, Row + 3);
    DE_Value2 = MakeDate(this, 174, Row);
    CE_Value2 = MakeTime(this, 272, Row, QStringLiteral("23:59"));
    CB_Value = new TvhComboBox(this);
    CB_Value->setGeometry(8, Row + 25, 200, 21);
    for (const auto& [key, caption] : std::initializer_list<std::pair<int, const char16_t*>>{
             {1, u"Dzisiaj"}, {2, u"Wczoraj"}, {11, u"Aktualny tydzień"}, {12, u"Poprzedni tydzień"},
             {13, u"Aktualny miesiąc"}, {14, u"Poprzedni miesiąc"}, {15, u"Aktualny kwartał"},
             {16, u"Poprzedni kwartał"}, {UserPreset, u"Użytkownika"}})
        CB_Value->AddInt(QString::fromUtf16(caption), key);
    CB_Value->OnChange = [this](QObject*) { CB_ValueChange(); };
}

int TfrBetweenDate::PresetKey() const { return CB_Value->ItemIndex() < 0 ? UserPreset : int(CB_Value->IntIndex()); }

void TfrBetweenDate::SetValues(const QString& Value1, const QString& Value2)
{
    DE_Value1->SetDate(ParseDate(Value1));
    CE_Value1->SetDateTime(ParseTime(Value1, 0));
    DE_Value2->SetDate(ParseDate(Value2));
    // An empty end value defaults to 23:59, which is 1439 / 1440 = 0.99930555556 of a day, so that
    // the range reaches the end of its last day. A value that has a date but no time gets 0.
    CE_Value2->SetDateTime(ParseTime(Value2, Value2.isEmpty() ? TDateTime(0.99930555556) : TDateTime(0)));
    // One preset covers both ends, so the first date alone is examined.
    ShowPreset(*CB_Value, *Field(), DE_Value1->Date());
    CB_ValueChange();
    UpdateEnabled();
}

void TfrBetweenDate::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    CE_Value1->setEnabled(!All());
    CE_Value2->setEnabled(!All());
    CB_Value->setEnabled(!All());
    DE_Value1->setEnabled(!All() && PresetKey() == UserPreset);
    DE_Value2->setEnabled(!All() && PresetKey() == UserPreset);
}

void TfrBetweenDate::CB_ValueChange()
{
    UpdateEnabled();
    const int key = PresetKey();
    // The third argument selects the end of the period: true gives its first date, false its last.
    // The user-entered key is left out, so both typed dates survive.
    if (key == 1 || key == 2 || (key >= 11 && key <= 16)) {
        DE_Value1->SetDate(BiblRF::GetDateRF(key, true, true, 0));
        DE_Value2->SetDate(BiblRF::GetDateRF(key, true, false, 0));
    }
    Field()->SetTag(key == UserPreset ? UserPresetCode : -key);
}

bool TfrBetweenDate::CommitValidate()
{
    QString expression = DE_Value1->text();
    if (CE_Value1->Numeric() > Currency(0))
        expression += u' ' + TimeText(*CE_Value1);
    // The second date is put in quotes together with its time: D1 without a time and D2 with 23:59
    // give D1,"D2 23:59".
    expression += QStringLiteral(",\"") + DE_Value2->text();
    if (CE_Value2->Numeric() > Currency(0))
        expression += u' ' + TimeText(*CE_Value2);
    SetExpression(expression + u'"');
    return TreFiltr::CommitValidate();
}

// ---- TfrBetweenDateDay

TfrBetweenDateDay::TfrBetweenDateDay(QWidget* AOwner) : TreFiltr(AOwner)
{
    E_Value = new QSpinBox(this);
    E_Value->setGeometry(8, Row, 60, 21);
    // The lower bound also matters on loading: a start later than the end would give a negative
    // count, which the spin box raises to 0.
    E_Value->setRange(0, 99999);
    L_Label = new QLabel(QStringLiteral("dni od daty"), this);
    L_Label->move(72, Row + 3);
    DE_Value = MakeDate(this, 140, Row);
}

void TfrBetweenDateDay::ShowOperator()
{
    // The caption is fixed for this frame, and the label has to be resized to fit the new text.
    L_Opis->setText(QStringLiteral("jest z zakresu ostatnich"));
    L_Opis->adjustSize();
}

void TfrBetweenDateDay::SetValues(const QString& Value1, const QString& Value2)
{
    TDateTime start = ParseDate(Value1);
    DE_Value->SetDate(ParseDate(Value2));
    // An unreadable start date falls back to the end date, giving a count of 0 instead of a huge
    // number of days counted from date 0.
    if (start.Value() == 0)
        start = DE_Value->Date();
    // Dates are day numbers, so the count is their difference: 45007 - 45000 = 7.
    E_Value->setValue(int(DE_Value->Date().Value() - start.Value()));
}

void TfrBetweenDateDay::UpdateEnabled()
{
    TreFiltr::UpdateEnabled();
    DE_Value->setEnabled(!All());
    E_Value->setEnabled(!All());
    L_Label->setEnabled(!All());
}

bool TfrBetweenDateDay::CommitValidate()
{
    // Reverses the subtraction in SetValues: end 45007 with a count of 7 gives start 45000. The
    // end is written with 23:59:59 so that times during the last day fall within the range.
    const TDateTime start(DE_Value->Date().Value() - E_Value->value());
    SetExpression(DateToStr(start) + u',' + DE_Value->text() + QStringLiteral(" 23:59:59"));
    return TreFiltr::CommitValidate();
}
