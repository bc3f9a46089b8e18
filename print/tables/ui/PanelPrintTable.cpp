/*
 * Builds the panels in which the user edits a table's print parameters: one for table-wide
 * settings, one for choosing and ordering columns. SetToPanel copies the parameter object into the
 * controls and GetFromPanel copies them back, each calling its base class first. Constructors fix
 * the vertical layout, and SetPositions later sets the horizontal one. In the column panel
 * fListaColumn owns the column objects, while list items carry bare pointers to them, so the lists
 * must be emptied before the columns are rebuilt. Buttons, double clicks and drops all end in the
 * same few methods that move an item within or between the lists.
 */
#include "print/tables/ui/PanelPrintTable.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/vhComboBox.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/TableSeparators.h"
#include "print/tables/ui/PrintTableAdvanceParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

using Global::GetIloscPol;
using Global::GetNazwaPola;
using Global::JestPoleNaLiscie;

namespace {

// The length above which SkrocNazwe starts to shorten, not a limit on its result: a long last word
// can still make the shown title longer.
constexpr int MaxShownTitle = 22;
constexpr int ButtonSize = 24;
// The format name that marks a drag begun by one of these lists; DragSource returns null for data
// without it.
const QString DragMime = QStringLiteral("application/x-vh-print-column");

// The values also index the turn table in ButtonGlyph and are kept in each button's "tag"
// property, so a new kind needs an entry in that table too.
enum TButtonTag { btUp = 1, btDown = 2, btAdd = 3, btRemove = 4, btFirst = 5, btLast = 6 };

// Two 16 x 16 pictures side by side, the second grey for the disabled button: an arrow of the button's kind.
QPixmap ButtonGlyph(int aTag)
{
    QPixmap glyph(32, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int image = 0; image < 2; ++image) {
        painter.save();
        // Moves the origin to the centre of the 16-pixel picture, x = 8 for the first and x = 24
        // for the second, so that the rotation below turns the arrow about its own middle.
        painter.translate(image * 16 + 8, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(image == 0 ? QColor(0, 0, 128) : QColor(160, 160, 160));
        // The arrow points up; the other kinds turn it.
        const int turn[] = {0, 0, 180, 270, 90, 0, 180};
        // Turns clockwise: btAdd at 270 degrees points left, towards the printed columns, and
        // btRemove at 90 degrees points right, towards the available ones.
        painter.rotate(turn[aTag]);
        painter.drawPolygon(QPolygon({QPoint(0, -5), QPoint(6, 2), QPoint(-6, 2)}));
        // The bar lies at the arrow's tip and is drawn under the same rotation, so for btLast it
        // ends up at the bottom without a case of its own.
        if (aTag == btFirst || aTag == btLast)
            painter.drawRect(-6, -7, 12, 2);
        // Drops the shift and the turn; without it the second picture would be placed relative to
        // the first one's rotated axes.
        painter.restore();
    }
    return glyph;
}

// Must use the separator on which WczytajKolumny splits ColumnProperties, or the stored columns
// could not be read back.
QString JoinRecords(const QStringList& records)
{
    return records.join(TableSeparators::Record);
}

// The width that shows the combo box's longest choice whole beside its drop-down button: the edit's own
// frame and margins are what its size hint adds to the width of its 17 "x".
int WidthForChoices(TvhComboBox* aCombo)
{
    const QFontMetrics metrics = aCombo->fontMetrics();
    int longest = 0;
    for (int i = 0; i < aCombo->Items().Count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(aCombo->Items().Strings(i)));
    // With an "x" 7 pixels wide and a hint of 150 the frame is 150 - 119 = 31; a longest choice of
    // 120 pixels then gives a width of 120 + 31 + 2 = 153.
    const int frame = aCombo->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    return longest + frame + 2;
}

} // namespace

// Shortens a title of more than 22 characters by cutting words of over 5 letters to 3 and a full
// stop. The last word stays whole, so a one-word title comes back unchanged. "Wartość sprzedaży
// netto razem" has 29 characters and becomes "War. spr. netto razem".
QString SkrocNazwe(const QString& aTitle)
{
    if (aTitle.size() <= MaxShownTitle)
        return aTitle;
    QStringList words = aTitle.split(u' ');
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words[i].size() > 5)
            words[i] = words[i].left(3) + u'.';
    return words.join(u' ');
}

TPanelPrintTableSet::TPanelPrintTableSet(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintObject(aOwner, aEditForKit, aPrintParam)
{
    // Leaves room for the caption when it is drawn above the controls; the rows below are stacked
    // from this top.
    const int firstTop = GetPrintObjectParam()->DrawtCaptionOnTop() ? 15 : 1;

    fCBUnderline = new TvhComboBox(this);
    fCBUnderline->AddInt(QStringLiteral("Gdy złamano wiersz"), utAuto);
    fCBUnderline->AddInt(QStringLiteral("Zawsze"), utAlways);
    fCBUnderline->AddInt(QStringLiteral("Nigdy"), utNever);
    fCBUnderline->setGeometry(0, firstTop, std::max(145, WidthForChoices(fCBUnderline)),
                              fCBUnderline->sizeHint().height());
    fCBUnderline->setToolTip(QStringLiteral("Umożliwia ustawienie sposobu podkreślania wierszy w tabeli."));

    fEdCount = new TQEdit(this);
    fEdCount->Settypdanych(TINTEGER);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 2: a
    // combo box at y = 1 with height 22 has bottom 22, and the edit starts at 25.
    fEdCount->setGeometry(0, fCBUnderline->geometry().bottom() + 1 + 2, 30, fEdCount->sizeHint().height());
    fEdCount->setToolTip(QStringLiteral("W przypadku podkreślania wierszy w tabeli, określa co który wiersz ma "
                                        "zostać podkreślony. Umożliwia to poprawę czytelności wydruku."));

    fEdSize = new TQEdit(this);
    fEdSize->Settypdanych(TINTEGER);
    fEdSize->SetMin(3);
    fEdSize->SetMax(20);
    fEdSize->SetMinCheck(true);
    fEdSize->SetMaxCheck(true);
    fEdSize->setGeometry(0, fEdCount->geometry().bottom() + 1 + 2, 30, fEdSize->sizeHint().height());
    fEdSize->setToolTip(QStringLiteral("Ustawia rozmiar czcionki w całej tabeli. Jeżeli wydruk się nie mieści, lub "
                                       "zawiera za małą czcionkę, można zmienić rozmiar czcionki.\n"
                                       "Nie zmienia to czcionek w pozostałych częściach wydruku."));

    // Takes the top and the tooltip from the control, so the control must already be placed and
    // have its hint. The right alignment shows its effect once SetPositions gives the labels a
    // common width.
    const auto addLabel = [this](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->resize(label->sizeHint());
        label->move(0, control->y() + 3);
        label->setToolTip(control->toolTip());
        return label;
    };
    fLabUnderline = addLabel(QStringLiteral("Podkreślaj"), fCBUnderline);
    fLabCount = addLabel(QStringLiteral("Co ile wierszy podkreślać"), fEdCount);
    fLabSize = addLabel(QStringLiteral("Rozmiar czcionki"), fEdSize);

    // Puts a check box on the same line as a control of the left column, so that the three boxes
    // form a second column beside the three settings.
    const auto addBox = [this](const QString& caption, const QString& hint, QWidget* row) {
        auto* box = new QCheckBox(caption, this);
        box->setGeometry(0, row->y() + 2, std::max(160, box->sizeHint().width()), box->sizeHint().height());
        box->setToolTip(hint);
        return box;
    };
    fCBGreyTitle = addBox(QStringLiteral("Drukuj szare nagłówki"),
                          QStringLiteral("Pozwala na wyłączenie szarego nagłówka w tabeli w tym wydruku."), fCBUnderline);
    fCBSpaceIfZero = addBox(QStringLiteral("Nie drukuj wartości zerowych"),
                            QStringLiteral("Ustawienie to powoduje, że zamiast wartości \"0.00\" w wierszach danych nic "
                                           "nie zostanie wydrukowane. W zależności od sytuacji poprawia to czytelność "
                                           "wyruku.\nNie dotyczy podsumowań."),
                            fEdCount);
    fCBZeroColumns = addBox(
        QStringLiteral("Nie drukuj kolumn zerowych"),
        QStringLiteral("Ustawienie to umożliwia automatyczne wyłączenie kolumn z wydruku, które zawierają we wszystkich "
                       "wierszach zera. Nie trzeba za każdym razem wybierać innych kolumn w zależności od danych.\n"
                       "Wystarczy wybrać kolumny wszystkie jakie potrzebujemy, ułożyć w odpowiedniej kolejności, a to "
                       "ustawienie spowoduje, że kolumny które w każdym wierszu mają zero nie zostaną wydrukowane."),
        fEdSize);
    resize(width(), fEdSize->geometry().bottom() + 1 + 10);
}

TPanelPrintParam* TPanelPrintTableSet::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintTableSet(aOwner, aEditForKit, aPrintParam);
}

// The cast is unchecked: the panel has to be created with a TPrintParamTableSet, since the methods
// that read and write the settings go through here.
TPrintParamTableSet* TPanelPrintTableSet::Param() const
{
    return static_cast<TPrintParamTableSet*>(PrintParam());
}

// Lays out three columns from left to right: labels, edits, check boxes. The width of fLabCount,
// which has the longest caption, serves for all labels. With aLeft 10, labels of 140 and a combo
// box of 145 the edits start at 153 and the boxes at 153 + 145 + 8 = 306. Tops are left as the
// constructor set them.
void TPanelPrintTableSet::SetPositions(int aLeft, int aLine2, int aRight)
{
    TPanelPrintObject::SetPositions(aLeft, aLine2, aRight);
    const int labelWidth = fLabCount->width();
    fLeftEdits = aLeft + labelWidth + 3;
    for (QLabel* label : {fLabUnderline, fLabCount, fLabSize})
        label->setGeometry(aLeft, label->y(), labelWidth, label->height());
    // The element type is spelled out because the controls are of different classes and the
    // compiler could not deduce a common one.
    for (QWidget* control : std::initializer_list<QWidget*>{fCBUnderline, fEdCount, fEdSize})
        control->move(fLeftEdits, control->y());
    const int boxesLeft = fCBUnderline->geometry().right() + 1 + 8;
    for (QCheckBox* box : {fCBGreyTitle, fCBSpaceIfZero, fCBZeroColumns})
        box->move(boxesLeft, box->y());
}

void TPanelPrintTableSet::SetToPanel()
{
    TPanelPrintObject::SetToPanel();
    TPrintParamTableSet* param = Param();
    fCBUnderline->SetIntIndex(param->UnderLineRow);
    fEdCount->SetValue(param->CountOfUnderlineRow);
    fEdSize->SetValue(param->Size);
    fCBGreyTitle->setChecked(param->GreyTitle);
    fCBSpaceIfZero->setChecked(param->SpaceIfZero);
    fCBZeroColumns->setChecked(param->DontPrintColumnIfZero);
    // When the underline kind may not be changed, the combo box still shows it but is disabled
    // together with its label; the other settings stay editable.
    fCBUnderline->setEnabled(param->CanChanceUnderline);
    fLabUnderline->setEnabled(param->CanChanceUnderline);
}

void TPanelPrintTableSet::GetFromPanel()
{
    TPanelPrintObject::GetFromPanel();
    TPrintParamTableSet* param = Param();
    const int64_t underline = fCBUnderline->IntIndex();
    // The combo box gives a plain integer, so it is cast to the enum just when it lies between
    // utAuto and utAlways; anything else is stored as utAuto. A new underline kind has to fall
    // within these bounds to be kept.
    param->UnderLineRow = underline >= utAuto && underline <= utAlways ? TUnderlineType(underline) : utAuto;
    param->CountOfUnderlineRow = fEdCount->Value().toInt();
    param->Size = fEdSize->Value().toInt();
    param->GreyTitle = fCBGreyTitle->isChecked();
    param->SpaceIfZero = fCBSpaceIfZero->isChecked();
    param->DontPrintColumnIfZero = fCBZeroColumns->isChecked();
}

TColumnListBox::TColumnListBox(TPanelPrintTableMain* aPanel, QWidget* aParent) : QListWidget(aParent), fPanel(aPanel)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt's own scrolling during a drag is off because the panel's AutoScroll pages the list
    // instead. For that the scroll bar must accept drags too, and its events come to eventFilter.
    setAutoScroll(false);
    verticalScrollBar()->setAcceptDrops(true);
    verticalScrollBar()->installEventFilter(this);
}

// Turns a height in the viewport into a row number, taking all rows to be as high as the first.
// With rows of 16 pixels and row 5 at the top, aY = 40 gives 40 / 16 + 5 = 7. Below the last item
// the result exceeds the last row, so callers must clamp it or treat it as "at the end".
int TColumnListBox::RowAt(int aY) const
{
    const int itemHeight = count() > 0 ? std::max(1, visualItemRect(item(0)).height()) : fontMetrics().height();
    const QModelIndex top = indexAt(QPoint(1, 1));
    return aY / itemHeight + (top.isValid() ? top.row() : 0);
}

// Writes the source list's address as decimal text, which DragSource turns back into a pointer. It
// has a meaning only inside this process. The caller takes over the returned object.
QMimeData* TColumnListBox::DragData(QWidget* aSource)
{
    auto* data = new QMimeData;
    data->setData(DragMime, QByteArray::number(quintptr(aSource)));
    return data;
}

QWidget* TColumnListBox::DragSource(const QMimeData* aData)
{
    if (!aData || !aData->hasFormat(DragMime))
        return nullptr;
    return reinterpret_cast<QWidget*>(quintptr(aData->data(DragMime).toULongLong()));
}

void TColumnListBox::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first so that the pressed row is already current when OnMouseDown
    // records it as the start of a drag.
    QListWidget::mousePressEvent(event);
    fPressed = event->button() == Qt::LeftButton;
    fPressPos = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown();
}

// Starts a drag once the pointer has moved far enough from the press, counting both axes: with a
// start distance of 10, 6 pixels right and 4 down are enough. The base class is not called, so
// moving with the button held does not drag the selection along.
void TColumnListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!fPressed || !(event->buttons() & Qt::LeftButton) || !currentItem()
        || (event->position().toPoint() - fPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so one press begins at most one drag.
    fPressed = false;
    // Must be on the heap: Qt deletes the QDrag itself when the drag is over, and the QDrag owns
    // its data.
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData(this));
    drag->exec(Qt::MoveAction);
}

void TColumnListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class must finish with the event first, because the handlers installed here delete
    // the clicked list item.
    QListWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

void TColumnListBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events only if the entry is accepted, so the panel's rule
    // is already needed here.
    if (fPanel->AcceptsDrag(DragSource(event->mimeData()), this))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TColumnListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (!fPanel->AcceptsDrag(DragSource(event->mimeData()), this)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Only the list of printed columns scrolls during a drag. AutoScroll expects coordinates of
    // the whole list, while the event gives those of the viewport, hence the mapping.
    if (this == fPanel->ListaWidocznych())
        fPanel->AutoScroll(viewport()->mapTo(this, event->position().toPoint()));
}

void TColumnListBox::dropEvent(QDropEvent* event)
{
    QWidget* source = DragSource(event->mimeData());
    if (!fPanel->AcceptsDrag(source, this)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPoint pos = event->position().toPoint();
    // The position stays in viewport coordinates, as RowAt needs. The base class is not called, so
    // Qt moves no items itself and the panel alone changes the lists.
    fPanel->PrzeciaganieNadLista(source, this, pos.x(), pos.y());
}

bool TColumnListBox::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the panel is asked only during a drag, never while it is being destroyed.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) && watched == verticalScrollBar()
        && this == fPanel->ListaWidocznych()) {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both event types let
        // through above.
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (fPanel->AcceptsDrag(DragSource(move->mimeData()), this)) {
            move->acceptProposedAction();
            fPanel->AutoScroll(verticalScrollBar()->mapTo(this, move->position().toPoint()));
        } else {
            move->ignore();
        }
        // Keeps the scroll bar from handling the event again and overruling the answer just given.
        return true;
    }
    return QListWidget::eventFilter(watched, event);
}

TPanelPrintTableMain::TPanelPrintTableMain(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintObject(aOwner, aEditForKit, aPrintParam)
{
    // Makes GetFromPanel write the column properties back as well as the order. TPanelPrintTable
    // switches it off in its own constructor.
    FFullParamEdit = true;
    WczytajKolumny();
    fListaWidocznych = new TColumnListBox(this, this);
    fListaWidocznych->setToolTip(QStringLiteral("Kolumny na wydruku"));
    fListaWidocznych->OnDblClick = [this] { UsunZDrukowanych(false, 0); };
    // Remembers the row where a drag may begin; PrzeciaganieNadLista subtracts it from the drop
    // row to get the distance of the move.
    fListaWidocznych->OnMouseDown = [this] { FIndexDrag = fListaWidocznych->currentRow(); };
    const struct {
        int tag;
        const char* hint;
    } buttons[] = {{btUp, "Przesuń w górę"},
                   {btDown, "Przesuń w dół"},
                   {btFirst, "Ustaw jako pierwszą kolumnę"},
                   {btLast, "Ustaw Jako ostatnią kolumnę"},
                   {btAdd, "Dodaj do drukowanych kolumn"},
                   {btRemove, "Usuń z drukowanych kolumn"}};
    for (const auto& b : buttons) {
        auto* button = new TvhSpeedButton(this);
        button->setProperty("tag", b.tag);
        button->SetGlyph(ButtonGlyph(b.tag));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->resize(ButtonSize, ButtonSize);
        // The tag is copied into the lambda because the buttons array is gone when the constructor
        // returns.
        connect(button, &QToolButton::clicked, this, [this, tag = b.tag] { ButtonClick(tag); });
        fButtons.append(button);
    }
}

TPanelPrintTableMain::~TPanelPrintTableMain() = default;

TPrintParamTable* TPanelPrintTableMain::TableParam() const
{
    return static_cast<TPrintParamTable*>(PrintParam());
}

// Reads back the address that DodajDoListy stored in the item, or null for no item. It is valid
// only as long as fListaColumn holds that column.
TParamColumn* TPanelPrintTableMain::ColumnOf(const QListWidgetItem* aItem)
{
    return aItem ? reinterpret_cast<TParamColumn*>(aItem->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

TvhSpeedButton* TPanelPrintTableMain::Button(int aTag) const
{
    for (TvhSpeedButton* button : fButtons)
        if (button->property("tag").toInt() == aTag)
            return button;
    return nullptr;
}

// Merges the stored columns with the program's. Stored ones come first and keep their order, then
// those the program has in addition: program A, B, C with stored C, A gives C, A, B. It only
// appends, so fListaColumn must be empty before a second call. Fields are counted from 1.
void TPanelPrintTableMain::WczytajKolumny()
{
    const TPrintParamTable* param = TableParam();
    const QChar record = TableSeparators::Record;
    const int32_t program = GetIloscPol(param->AllColumns, record);
    // The kind codes follow the table's columns; stored records may be in another order or name old columns.
    QHash<QString, QString> kinds;
    for (int32_t i = 1; i <= program; ++i)
        kinds.insert(TParamColumn(GetNazwaPola(param->AllColumns, i, record), QString()).ConstName,
                     GetNazwaPola(param->ColumnType, i, record));
    const int32_t stored = GetIloscPol(param->ColumnProperties, record);
    for (int32_t i = 1; i <= stored; ++i) {
        auto column = std::make_unique<TParamColumn>(GetNazwaPola(param->ColumnProperties, i, record), QString());
        // A stored column that the program no longer has gets an empty kind, but it stays in the
        // list.
        column->ColumnType = kinds.value(column->ConstName);
        fListaColumn.push_back(std::move(column));
    }
    for (int32_t i = 1; i <= program; ++i) {
        const QString text = GetNazwaPola(param->AllColumns, i, record);
        const TParamColumn fresh(text, GetNazwaPola(param->ColumnType, i, record));
        const auto known = std::find_if(fListaColumn.begin(), fListaColumn.end(),
                                        [&](const auto& column) { return column->ConstName == fresh.ConstName; });
        if (known != fListaColumn.end())
            (*known)->SetFromProgram(text);
        else
            fListaColumn.push_back(std::make_unique<TParamColumn>(fresh));
    }
}

int TPanelPrintTableMain::ButtonsWidth() const
{
    return ButtonSize;
}

// Stacks the ordering buttons down from aTop, 25 pixels apart, and lines the other two up with the
// list's lower edge: for an edge at 180, btRemove is at 156 and btAdd at 131. The list must have
// its final height before this call.
void TPanelPrintTableMain::UlozPrzyciski(int aLeft, int aTop)
{
    int top = aTop;
    for (int tag : {btFirst, btUp, btDown, btLast}) {
        Button(tag)->move(aLeft, top);
        top += ButtonSize + 1;
    }
    const int bottom = fListaWidocznych->geometry().bottom() + 1;
    Button(btRemove)->move(aLeft, bottom - ButtonSize);
    Button(btAdd)->move(aLeft, bottom - 2 * ButtonSize - 1);
}

void TPanelPrintTableMain::ButtonClick(int aTag)
{
    switch (aTag) {
    case btUp:
        PrzesunKolumne(-1);
        break;
    case btDown:
        PrzesunKolumne(1);
        break;
    case btFirst:
        // The distance to the first row is the negative row number: from row 3 of 5 it is -3, and
        // btLast below gets 5 - 1 - 3 = 1. Without a current item PrzesunKolumne returns before
        // using the offset.
        PrzesunKolumne(-fListaWidocznych->currentRow());
        break;
    case btLast:
        PrzesunKolumne(fListaWidocznych->count() - 1 - fListaWidocznych->currentRow());
        break;
    case btAdd:
        ZaznaczKolumne(false, 0);
        break;
    case btRemove:
        UsunZDrukowanych(false, 0);
        break;
    default:
        break;
    }
}

// Moves the selected column by aOffset rows and does nothing if the target lies outside the list,
// so btUp on the first row has no effect.
void TPanelPrintTableMain::PrzesunKolumne(int aOffset)
{
    QListWidgetItem* item = fListaWidocznych->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = fListaWidocznych->row(item);
    const int target = index + aOffset;
    if (target < 0 || target > fListaWidocznych->count() - 1)
        return;
    // takeItem hands the item over without deleting it, and insertItem gives it back to the list.
    // As the row is already out, target is its final position: moving B by 2 in A, B, C, D leaves
    // A, C, D and inserts at 3, giving A, C, D, B.
    fListaWidocznych->takeItem(index);
    fListaWidocznych->insertItem(target, item);
    fListaWidocznych->clearSelection();
    fListaWidocznych->setCurrentItem(item);
    item->setSelected(true);
}

void TPanelPrintTableMain::UsunZDrukowanych(bool aAtPosition, int aPosition)
{
    QListWidgetItem* item = fListaWidocznych->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = fListaWidocznych->row(item);
    // Read before the item is deleted below. Only the list entry goes; the column object lives on
    // in fListaColumn and is passed to OdznaczKolumne.
    TParamColumn* column = ColumnOf(item);
    delete fListaWidocznych->takeItem(index);
    if (fListaWidocznych->count() > 0) {
        // Selects the row that moved up into the gap, or the new last one, so that repeated clicks
        // remove column after column. Removing row 3 of 4 leaves three rows and selects row 2.
        QListWidgetItem* next = fListaWidocznych->item(std::min(index, fListaWidocznych->count() - 1));
        fListaWidocznych->setCurrentItem(next);
        next->setSelected(true);
    }
    OdznaczKolumne(column, aAtPosition, aPosition);
}

void TPanelPrintTableMain::DodajDoListy(QListWidget* aList, TParamColumn* aColumn, bool aAtPosition, int aPosition)
{
    auto* item = new QListWidgetItem(SkrocNazwe(aColumn->FullName));
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(aColumn)));
    // A sorted list ignores the requested position. The new item goes behind those that compare
    // equal, and the order is that of the shortened titles shown, not of the full names.
    if (auto* box = qobject_cast<TColumnListBox*>(aList); box && box->Sorted) {
        int at = 0;
        while (at < aList->count() && Global::vhAnsiCompareTxt(aList->item(at)->text(), item->text(), true) <= 0)
            ++at;
        aList->insertItem(at, item);
    } else if (aAtPosition && aPosition <= aList->count() - 1)
        aList->insertItem(aPosition, item);
    else
        aList->addItem(item);
}

bool TPanelPrintTableMain::AcceptsDrag(QWidget*, QWidget* Target) const
{
    return Target == fListaWidocznych;
}

// Scrolls one page when the pointer enters the top or bottom end of the scroll bar's strip. With a
// band of 17 and a list 160 high these ends are y < 17 and y > 143.
void TPanelPrintTableMain::AutoScroll(const QPoint& aPosInList)
{
    const int band = fListaWidocznych->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect client = fListaWidocznych->viewport()->geometry();
    const bool overBar = aPosInList.x() > client.right();
    const bool nearBottom = overBar && aPosInList.y() > fListaWidocznych->height() - band;
    const bool nearTop = overBar && aPosInList.y() < band;
    if (nearBottom && !FScrollDown)
        fListaWidocznych->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    if (nearTop && !FScrollUp)
        fListaWidocznych->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Remembering where the pointer was limits the scrolling to one page per entry; it must leave
    // the end zone before the next page. Otherwise each small movement would turn another page.
    FScrollDown = nearBottom;
    FScrollUp = nearTop;
}

// Handles a drop of the printed list on itself, that is, a change of order; other pairs of lists
// are left to the derived class. The scroll marks are cleared first, for any drop, so the next
// drag starts afresh.
void TPanelPrintTableMain::PrzeciaganieNadLista(QWidget* Sender, QWidget* Target, int, int Y)
{
    FScrollUp = false;
    FScrollDown = false;
    if (Sender != fListaWidocznych || Target != fListaWidocznych || fListaWidocznych->count() == 0)
        return;
    // A drop below the items counts as one on the last row. A press on row 1 and a drop on row 4
    // then give an offset of 3.
    const int row = std::min(fListaWidocznych->RowAt(Y), fListaWidocznych->count() - 1);
    PrzesunKolumne(row - FIndexDrag);
}

void TPanelPrintTableMain::GetFromPanel()
{
    TPanelPrintObject::GetFromPanel();
    TPrintParamTable* param = TableParam();
    QStringList order;
    for (int i = 0; i < fListaWidocznych->count(); ++i)
        order << ColumnOf(fListaWidocznych->item(i))->ConstName;
    // Only the names of the printed columns go here, in list order; SetToPanel splits them on the
    // same semicolon.
    param->ColumnOrder = order.join(u';');
    if (FFullParamEdit) {
        QStringList records;
        for (const auto& column : fListaColumn)
            records << column->Param();
        param->ColumnProperties = JoinRecords(records);
    }
}

void TPanelPrintTableMain::SetToPanel()
{
    TPanelPrintObject::SetToPanel();
    fListaWidocznych->clear();
    const QStringList names = TableParam()->ColumnOrder.split(u';');
    for (const QString& name : names) {
        // Splitting an empty order gives one empty name, which has to be skipped.
        if (name.isEmpty())
            continue;
        const auto found = std::find_if(fListaColumn.begin(), fListaColumn.end(), [&](const auto& column) {
            return column->ConstName.compare(name, Qt::CaseInsensitive) == 0;
        });
        // A name without a matching column is left out of the list, and so also out of the order
        // that GetFromPanel later stores.
        if (found != fListaColumn.end())
            DodajDoListy(fListaWidocznych, found->get(), false, 0);
    }
}

TPanelPrintTable::TPanelPrintTable(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintTableMain(aOwner, aEditForKit, aPrintParam)
{
    FFullParamEdit = false;
    resize(width(), 198);
    const int labelsTop = FirstLineHeight();
    fLabWidoczne = new QLabel(QStringLiteral("Kolumny na wydruku"), this);
    fLabWidoczne->resize(fLabWidoczne->sizeHint());
    fLabWidoczne->move(0, labelsTop);
    fLabDostepne = new QLabel(QStringLiteral("Kolumny do wybrania"), this);
    fLabDostepne->resize(fLabDostepne->sizeHint());
    fLabDostepne->move(0, labelsTop);
    const int listsTop = fLabWidoczne->geometry().bottom() + 1 + 2;
    fListaWidocznych->setGeometry(0, listsTop, 165, 160);

    fListaDostepnych = new TColumnListBox(this, this);
    // Must be set before SetToPanel fills the list, since DodajDoListy sorts only at the moment of
    // insertion.
    fListaDostepnych->Sorted = true;
    fListaDostepnych->setToolTip(QStringLiteral("Kolumny do wybrania"));
    fListaDostepnych->setGeometry(0, listsTop, 165, 160);
    fListaDostepnych->OnDblClick = [this] { ZaznaczKolumne(false, 0); };

    fLabSumowanie = new QLabel(QStringLiteral("Sposób sumowania"), this);
    fLabSumowanie->resize(fLabSumowanie->sizeHint());
    fLabSumowanie->move(0, labelsTop);
    fCBSumowanie = new TvhComboBox(this);
    fCBSumowanie->AddInt(QStringLiteral("Bez podsumowania"), stNone);
    fCBSumowanie->AddInt(QStringLiteral("Na ostatniej stronie"), stTotalSum);
    fCBSumowanie->AddInt(QStringLiteral("Na każdej stronie"), stEveryPage);
    // The balance is offered only if the table's parameters allow it; the choice is made once,
    // when the panel is created.
    if (TableParam()->BalanceSumPossible)
        fCBSumowanie->AddInt(QStringLiteral("Saldo na każdej stronie"), stBalance);
    fCBSumowanie->setGeometry(0, listsTop, std::max(120, WidthForChoices(fCBSumowanie)),
                              fCBSumowanie->sizeHint().height());

    fBZaawansowane = new QPushButton(QStringLiteral("Zaawansowane"), this);
    fBZaawansowane->resize(std::max(90, fBZaawansowane->sizeHint().width()), fBZaawansowane->sizeHint().height());
    fBZaawansowane->move(0, fListaDostepnych->geometry().bottom() + 1 - fBZaawansowane->height());
    connect(fBZaawansowane, &QPushButton::clicked, this, &TPanelPrintTable::ZaawansowaneClick);
}

TPanelPrintParam* TPanelPrintTable::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintTable(aOwner, aEditForKit, aPrintParam);
}

// Each part starts where the one to its left ends, so the order of the moves matters. With aLeft
// 10 and lists 165 wide, the buttons stand at 179, the available columns at 207 and the combo box
// at 376. The advanced button is lined up with the combo box's right edge.
void TPanelPrintTable::SetPositions(int aLeft, int aLine2, int aRight)
{
    TPanelPrintTableMain::SetPositions(aLeft, aLine2, aRight);
    fLabWidoczne->move(aLeft, fLabWidoczne->y());
    fListaWidocznych->move(aLeft, fListaWidocznych->y());
    const int buttonsLeft = fListaWidocznych->geometry().right() + 1 + 4;
    UlozPrzyciski(buttonsLeft, fListaWidocznych->y());
    const int availableLeft = buttonsLeft + ButtonsWidth() + 4;
    fLabDostepne->move(availableLeft, fLabDostepne->y());
    fListaDostepnych->move(availableLeft, fListaDostepnych->y());
    const int comboLeft = fListaDostepnych->geometry().right() + 1 + 4;
    fLabSumowanie->move(comboLeft, fLabSumowanie->y());
    fCBSumowanie->move(comboLeft, fCBSumowanie->y());
    fBZaawansowane->move(fCBSumowanie->geometry().right() + 1 - fBZaawansowane->width(), fBZaawansowane->y());
}

void TPanelPrintTable::SetToPanel()
{
    TPanelPrintTableMain::SetToPanel();
    TPrintParamTable* param = TableParam();
    fCBSumowanie->SetIntIndex(param->Summation);
    fListaDostepnych->clear();
    // The available list gets the columns that ColumnOrder does not name, the complement of what
    // the base class has just put in the printed list.
    for (const auto& column : fListaColumn)
        if (!JestPoleNaLiscie(column->ConstName, param->ColumnOrder))
            DodajDoListy(fListaDostepnych, column.get(), false, 0);
}

void TPanelPrintTable::GetFromPanel()
{
    TPanelPrintTableMain::GetFromPanel();
    const int64_t summation = fCBSumowanie->IntIndex();
    // A value outside stNone to stBalance is stored as stNone, so the cast cannot produce an
    // unknown kind of sum.
    TableParam()->Summation = summation >= stNone && summation <= stBalance ? TSumType(summation) : stNone;
}

// The counterpart of UsunZDrukowanych: takes the selected available column, selects its neighbour
// and puts the column in the printed list, at aPosition or at the end.
void TPanelPrintTable::ZaznaczKolumne(bool aAtPosition, int aPosition)
{
    QListWidgetItem* item = fListaDostepnych->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = fListaDostepnych->row(item);
    TParamColumn* column = ColumnOf(item);
    delete fListaDostepnych->takeItem(index);
    if (fListaDostepnych->count() > 0) {
        QListWidgetItem* next = fListaDostepnych->item(std::min(index, fListaDostepnych->count() - 1));
        fListaDostepnych->setCurrentItem(next);
        next->setSelected(true);
    }
    DodajDoListy(fListaWidocznych, column, aAtPosition, aPosition);
}

void TPanelPrintTable::OdznaczKolumne(TParamColumn* aColumn, bool aAtPosition, int aPosition)
{
    // The position is passed on but has no effect, because fListaDostepnych is sorted.
    DodajDoListy(fListaDostepnych, aColumn, aAtPosition, aPosition);
}

bool TPanelPrintTable::AcceptsDrag(QWidget* Source, QWidget* Target) const
{
    // The available list takes only columns dragged from the printed one; dropping it on itself
    // would mean nothing in a sorted list.
    if (Target == fListaDostepnych)
        return Source == fListaWidocznych;
    return TPanelPrintTableMain::AcceptsDrag(Source, Target);
}

void TPanelPrintTable::PrzeciaganieNadLista(QWidget* Sender, QWidget* Target, int X, int Y)
{
    // The base class clears the scroll marks and deals with reordering; the two branches below
    // cover moves between the lists. They act on the source list's selected item, which the mouse
    // press has chosen.
    TPanelPrintTableMain::PrzeciaganieNadLista(Sender, Target, X, Y);
    if (Sender == fListaDostepnych && Target == fListaWidocznych)
        ZaznaczKolumne(true, fListaWidocznych->RowAt(Y));
    else if (Sender == fListaWidocznych && Target == fListaDostepnych)
        UsunZDrukowanych(true, fListaDostepnych->RowAt(Y));
}

void TPanelPrintTable::ZaawansowaneClick()
{
    // Stores the current edits first, so the window starts from what the panel shows. They stay in
    // the parameters even if the window returns false.
    GetFromPanel();
    const auto window = std::make_unique<TfPrintTableAdvanceParams>(nullptr);
    if (!window->Run(TableParam()))
        return;
    // The items point to the column objects, so both lists are emptied before fListaColumn is. It
    // must be empty in turn because WczytajKolumny appends to it, and SetToPanel then refills the
    // lists from the new objects.
    fListaWidocznych->clear();
    fListaDostepnych->clear();
    fListaColumn.clear();
    WczytajKolumny();
    SetToPanel();
}
