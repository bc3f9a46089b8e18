/*
 * Shows the conditions of a stored filter string as editable rows and turns the edited values back
 * into such a string. SetUstawienia has FAsked parse the string, builds one row widget per parsed
 * condition and sizes the window; Ustawienia puts the values now in the controls into a copy of
 * FAsked and has that write the string. FRows and FAsked.Rows() run in parallel, so one index must
 * mean the same condition in both. Hidden rows are built too and keep that match. Text in the
 * search box disables the rows, since it stands in for their values.
 */
#include "windows/filters/AskedValuesWindow.h"

#include "foundation/system/biblStr.h"
#include "platform/data/Variants.h"
#include "windows/filters/FilterOperators.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace UserFilter;

namespace {

constexpr int SearchPanelHeight = 40;
constexpr int ButtonPanelHeight = 32;
constexpr int GapPanelHeight = 5;
constexpr int MaxShownRows = 8;
constexpr int ClientWidth = 421;

// The operator as the row shows it before its values.
QString OperatorCaption(const QString& op)
{
    // The caption covers only the start of a range; the row's "do" label stands between the
    // values. A range thus reads "od 5 do 10", a negated one "<> od 5 do 10".
    if (op == OpWZakresie || op == OpWZakresiePol)
        return QStringLiteral("od");
    if (op == OpPozaZakresem || op == OpPozaZakresemPol)
        return QStringLiteral("<> od");
    if (OperatorCategory(op) == okPole)
        return ComparisonSymbol(op);
    return op;
}

// The label is sized before it is moved, because its left edge is worked out from its final width.
// A text wider than right would start at a negative x and lose its beginning, so KolumnyDla must
// measure the same texts.
QLabel* RightLabel(QWidget* parent, const QString& text, int right)
{
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(right - label->width(), 5);
    return label;
}

QFont RowFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    return font;
}

QString FieldCaption(const TFilterCondition& condition)
{
    return condition.Column.Label + (condition.Inside ? QStringLiteral(" (*)") : QString());
}

// Measures with a throwaway label in RowFont, the font the rows set, so the result holds for a
// row's labels only while both use the same font.
int TextWidth(const QString& text)
{
    QLabel label(text);
    label.setFont(RowFont());
    return label.sizeHint().width();
}

// The values of a row from their left edge: the first value, "do", the second value, the row's end.
constexpr int DoLeft = 113;
constexpr int Value2Left = 131;
// With the default columns the values start at 160 + 5 = 165, and 165 + 256 gives 421, which is
// ClientWidth.
constexpr int RowEnd = 256;

} // namespace

TKolumnyParPolaUstaw TparPolaUstaw::KolumnyDla(const QList<TFilterCondition>& conditions)
{
    TKolumnyParPolaUstaw kolumny;
    int warunek = 0;
    for (const TFilterCondition& condition : conditions) {
        kolumny.Pole = std::max(kolumny.Pole, TextWidth(FieldCaption(condition)) + 5);
        warunek = std::max(warunek, TextWidth(OperatorCaption(condition.Operator)));
    }
    // The operator column is at least 35 wide. With Pole 125, a caption of 20 gives max(160, 150)
    // = 160, while one of 50 gives max(160, 180) = 180.
    kolumny.Warunek = std::max(kolumny.Pole + 35, kolumny.Pole + 5 + warunek);
    return kolumny;
}

TparPolaUstaw::TparPolaUstaw(QWidget* parent, const TFilterCondition& condition, const QList<TFilterColumn>& offered,
                             const TKolumnyParPolaUstaw& kolumny)
    : QWidget(parent), FCondition(condition), FOffered(offered)
{
    const int left = kolumny.Warunek + 5;
    resize(left + RowEnd, RowHeight);
    // Set before the labels are made: they inherit the row's font, and RightLabel measures them at
    // once.
    setFont(RowFont());
    FFieldLabel = RightLabel(this, FieldCaption(condition), kolumny.Pole);
    FWarunekLabel = RightLabel(this, OperatorCaption(condition.Operator), kolumny.Warunek);
    FWarunek2Label = new QLabel(QStringLiteral("do"), this);
    FWarunek2Label->move(left + DoLeft, 5);
    FWarunek2Label->setVisible(OperatorKind(condition.Operator) == otZakres);
    FValues = std::make_unique<TFilterValueControls>(this, TValueLayout{left, left + Value2Left, 1, 241, 110, 60, 50});
    // The pointer goes to the row's own copy of the column, which lives as long as the row, and
    // not to the constructor's argument, which may not.
    FValues->Show(&FCondition.Column, condition.Operator, offered);
    FValues->SetValue(&FCondition.Column, condition.Operator, 1, condition.Value1);
    FValues->SetValue(&FCondition.Column, condition.Operator, 2, condition.Value2);
    FValues->SwallowSeparators();
    // The handler is looked up at each key press, so it can be set after construction; until then
    // the key counts as unused.
    FValues->SetOnKeyDown([this](QKeyEvent* event) { return FOnKeyDownWart && FOnKeyDownWart(this, event); });
}

void TparPolaUstaw::SetFocusedNr(int nr) { FValues->FocusValue(nr); }

void TparPolaUstaw::SetFocusWart()
{
    if (window()->isVisible())
        FValues->FocusAll();
}

TFilterCondition TparPolaUstaw::Condition() const
{
    TFilterCondition result = FCondition;
    result.Value1 = FValues->Value(&FCondition.Column, FCondition.Operator, 1);
    // Outside a range only the first value is read back, and Value2 keeps what the condition came
    // with.
    if (OperatorKind(FCondition.Operator) == otZakres)
        result.Value2 = FValues->Value(&FCondition.Column, FCondition.Operator, 2);
    return result;
}

void TparPolaUstaw::SetEnabl(bool value)
{
    // The search is recursive, so controls nested inside other controls are reached as well. The
    // row widget itself stays enabled.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(value);
}

TformaParPolUstaw::TformaParPolUstaw(QWidget* aowner, const QList<TFilterColumn>& aDataSet)
    : TcsEZForm(aowner), FOffered(aDataSet)
{
    setWindowTitle(QStringLiteral("Wartości dla których ustawić filtr"));
    FPanel1 = new QWidget(this);
    FSzukajLabel = new QLabel(QStringLiteral("Szukaj (*)"), FPanel1);
    FSzukajLabel->move(90, 12);
    FSzukaj = new QLineEdit(FPanel1);
    FSzukaj->setGeometry(std::max(165, FSzukajLabel->x() + FSzukajLabel->sizeHint().width() + 6), 9, 241, 21);
    FSzukaj->setFont(RowFont());
    // The search text becomes a field of the filter string, so its separators are not accepted.
    FSzukaj->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;{}]*")), FSzukaj));
    connect(FSzukaj, &QLineEdit::textChanged, this, [this](const QString& text) { Zablokuj(!text.isEmpty()); });
    FSBpol = new QScrollArea(this);
    FSBpol->setFrameShape(QFrame::NoFrame);
    FSBpol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRowsHost = new QWidget;
    // The scroll area takes ownership of the host, which is why it was created without a parent.
    // It is not resized automatically, so NeedSizeWindow sets its size.
    FSBpol->setWidget(FRowsHost);
    FPanel2 = new QWidget(this);
    FBBok = new QPushButton(QStringLiteral("&Filtruj"), FPanel2);
    FBBcancel = new QPushButton(QStringLiteral("&Anuluj"), FPanel2);
    FBBpomoc = new QPushButton(QStringLiteral("Pomoc"), FPanel2);
    for (QPushButton* button : {FBBpomoc, FBBcancel, FBBok}) {
        button->resize(std::max(90, button->sizeHint().width()), 25);
        button->setAutoDefault(false);
    }
    FSzerokoscWierszy = ClientWidth;
    connect(FBBok, &QPushButton::clicked, this, [this] { accept(); });
    connect(FBBcancel, &QPushButton::clicked, this, [this] { reject(); });
    // Comes last, as it reads FSzerokoscWierszy and the sizes of the search box and buttons.
    NeedSizeWindow(0);
}

void TformaParPolUstaw::SetUstawienia(const QString& value)
{
    qDeleteAll(FRows);
    FRows.clear();
    FAsked.Read(value, FOffered);
    // Only asked conditions decide the column widths, so a long label in a hidden row does not
    // widen the window.
    QList<TFilterCondition> conditions;
    for (const TAskedRow& asked : FAsked.Rows())
        if (asked.Visible)
            conditions << asked.Condition;
    const TKolumnyParPolaUstaw kolumny = TparPolaUstaw::KolumnyDla(conditions);
    FSzerokoscWierszy = kolumny.Warunek + 5 + RowEnd;
    int shown = 0;
    for (const TAskedRow& asked : FAsked.Rows()) {
        auto* row = new TparPolaUstaw(FRowsHost, asked.Condition, FOffered, kolumny);
        row->SetOnKeyDownWart([this](TparPolaUstaw* sender, QKeyEvent* event) { return RowKeyDown(sender, event); });
        row->setVisible(asked.Visible);
        // Hidden rows take no slot: if the second of three is hidden, the others sit at y 0 and
        // 24.
        if (asked.Visible)
            row->move(0, TparPolaUstaw::RowHeight * shown++);
        FRows << row;
    }
    const bool search = FAsked.SpelniaSzukaj();
    FSzukajLabel->setVisible(search);
    FSzukaj->setVisible(search);
    // Filled in after FRows, because a change of text calls Zablokuj, which must find the new rows
    // to disable them.
    if (search)
        FSzukaj->setText(FAsked.SearchText());
    NeedSizeWindow(shown);
}

QString TformaParPolUstaw::Ustawienia() const
{
    // Working on a copy leaves FAsked as it was read, so this can be called repeatedly.
    TAskedFilter asked = FAsked;
    for (qsizetype i = 0; i < FRows.size(); ++i)
        if (asked.Rows()[i].Visible)
            asked.Rows()[i].Condition = FRows[i]->Condition();
    return asked.Write(FSzukaj->text());
}

bool TformaParPolUstaw::RowKeyDown(TparPolaUstaw* row, QKeyEvent* event)
{
    // Ctrl+1 and Ctrl+3 go to the first value, Ctrl+2 and Ctrl+4 to the second. The modifiers must
    // match exactly, so Ctrl+Shift+1 is not taken.
    if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_4) {
        row->SetFocusedNr(event->key() == Qt::Key_1 || event->key() == Qt::Key_3 ? 1 : 2);
        return true;
    }
    if (event->modifiers() != Qt::NoModifier || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down))
        return false;
    // Only asked rows show; the neighbour is the nearest shown row that way.
    const int step = event->key() == Qt::Key_Up ? -1 : 1;
    for (qsizetype i = FRows.indexOf(row) + step; i >= 0 && i < FRows.size(); i += step)
        if (FAsked.Rows()[i].Visible) {
            FRows[i]->SetFocusWart();
            return true;
        }
    // At the first or last shown row nothing moves, and the key is reported as unused.
    return false;
}

bool TformaParPolUstaw::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    // If the form took these arrows, they would not get to RowKeyDown, which moves between rows.
    if (KeyType == nkUpDnArrows && FSBpol->isAncestorOf(Ctrl))
        return false;
    return TcsEZForm::CanIntercept(KeyType, Ctrl);
}

void TformaParPolUstaw::showEvent(QShowEvent* event)
{
    TcsEZForm::showEvent(event);
    // The first asked row that already holds a value gets the focus; the search box is tried only
    // when there is none. This waits for the show event because SetFocusWart does nothing while
    // the window is hidden.
    for (qsizetype i = 0; i < FRows.size(); ++i) {
        const QVariant value = FRows[i]->Condition().Value1;
        if (FAsked.Rows()[i].Visible && biblStr::VarHasValue(value) && !VarToStr(value).isEmpty()) {
            FRows[i]->SetFocusWart();
            return;
        }
    }
    if (FSzukaj->isVisible() && !FSzukaj->text().isEmpty())
        FSzukaj->setFocus();
}

void TformaParPolUstaw::Zablokuj(bool jak)
{
    for (TparPolaUstaw* row : FRows)
        row->SetEnabl(!jak);
}

void TformaParPolUstaw::NeedSizeWindow(int count)
{
    // Beyond eight rows the window stops growing and the list scrolls. Ten rows give a height of
    // 77 + 8 * 24 = 269, with a host 240 tall behind a view of 192.
    const int rows = std::min(count, MaxShownRows);
    const int frame = SearchPanelHeight + ButtonPanelHeight + GapPanelHeight;
    // As wide as the rows, their scroll bar and the buttons need.
    const int pasek = count > MaxShownRows ? FSBpol->verticalScrollBar()->sizeHint().width() : 0;
    int przyciski = 5;
    for (const QPushButton* button : {FBBpomoc, FBBcancel, FBBok})
        przyciski += button->width() + 2;
    const int width = std::max({ClientWidth, FSzerokoscWierszy + pasek, przyciski + 5,
                                FSzukaj->geometry().right() + 15});
    resize(width, frame + TparPolaUstaw::RowHeight * rows);
    FPanel1->setGeometry(0, 0, width, SearchPanelHeight);
    FSBpol->setGeometry(0, SearchPanelHeight, width, TparPolaUstaw::RowHeight * rows);
    // The host is narrowed by the scroll bar's width, so the bar does not cover the rows' right
    // end.
    FRowsHost->resize(width - pasek, TparPolaUstaw::RowHeight * count);
    // Uses height(), so it has to follow the resize above. The gap panel's 5 pixels stay free
    // between the rows and the buttons.
    FPanel2->setGeometry(0, height() - ButtonPanelHeight, width, ButtonPanelHeight);
    // Buttons are placed from the right edge inwards. At width 421 with buttons 90 wide, they land
    // at 326, 234 and 142, FBBok leftmost.
    int left = width - 5;
    for (QPushButton* button : {FBBpomoc, FBBcancel, FBBok}) {
        left -= button->width();
        button->move(left, 4);
        left -= 2;
    }
    FSBpol->verticalScrollBar()->setValue(0);
}
