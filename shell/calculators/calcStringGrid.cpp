#include "shell/calculators/calcStringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Hands every editor it makes to the grid, which sees the editor's keys before the delegate does.
class TcalcDelegate : public QStyledItemDelegate {
public:
    TcalcDelegate(QObject* AGrid, std::function<void(QLineEdit*)> ANowy, std::function<bool(QLineEdit*, QKeyEvent*)> AKlawisz)
        : QStyledItemDelegate(AGrid), FNowy(std::move(ANowy)), FKlawisz(std::move(AKlawisz))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        FNowy(editor);
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && FKlawisz(qobject_cast<QLineEdit*>(object), static_cast<QKeyEvent*>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(QLineEdit*)> FNowy;
    std::function<bool(QLineEdit*, QKeyEvent*)> FKlawisz;
};

} // namespace

TcalcStringGrid::TcalcStringGrid(QWidget* AParent) : QTableWidget(AParent)
{
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(17);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(18);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TcalcDelegate(
        this,
        [this](QLineEdit* editor) {
            FEditor = editor;
            connect(editor, &QObject::destroyed, this, [this, editor] {
                if (FEditor == editor)
                    FEditor = nullptr;
            });
        },
        [this](QLineEdit* editor, QKeyEvent* event) { return editor != nullptr && editor == FEditor && TypedKey(event, editor); }));
}

QString TcalcStringGrid::Cells(int ACol, int ARow) const
{
    if (ARow == 0) {
        const QTableWidgetItem* naglowek = horizontalHeaderItem(ACol);
        return naglowek ? naglowek->text() : QString();
    }
    const QTableWidgetItem* komorka = item(ARow - 1, ACol);
    return komorka ? komorka->text() : QString();
}

void TcalcStringGrid::SetCells(int ACol, int ARow, const QString& AText)
{
    if (ARow == 0) {
        setHorizontalHeaderItem(ACol, new QTableWidgetItem(AText));
        return;
    }
    if (QTableWidgetItem* komorka = item(ARow - 1, ACol)) {
        komorka->setText(AText);
        return;
    }
    auto* komorka = new QTableWidgetItem(AText);
    if (ACol == 0)
        komorka->setFlags(Qt::ItemIsEnabled);
    setItem(ARow - 1, ACol, komorka);
}

void TcalcStringGrid::SetRowCount(int ARows) { setRowCount(std::max(ARows - 1, 1)); }

void TcalcStringGrid::SetCell(int ACol, int ARow) { setCurrentCell(ARow - 1, ACol); }

QLineEdit* TcalcStringGrid::InplaceEditor() const { return FEditor; }

QLineEdit* TcalcStringGrid::OpenEditor()
{
    if (!FEditor)
        edit(currentIndex());
    return FEditor;
}

void TcalcStringGrid::CloseEditor()
{
    if (!FEditor)
        return;
    QLineEdit* editor = FEditor;
    FEditor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
}

bool TcalcStringGrid::MayMoveTo(const QModelIndex& AIndex)
{
    return AIndex.isValid() && AIndex.column() > 0 && (!OnSelectCell || OnSelectCell(AIndex.column(), AIndex.row() + 1));
}

QModelIndex TcalcStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cel = QTableWidget::moveCursor(cursorAction, modifiers);
    return cel == currentIndex() || MayMoveTo(cel) ? cel : currentIndex();
}

void TcalcStringGrid::mousePressEvent(QMouseEvent* event)
{
    if (MayMoveTo(indexAt(event->position().toPoint())))
        QTableWidget::mousePressEvent(event);
}

bool TcalcStringGrid::TypedKey(QKeyEvent* event, QLineEdit* AEditor)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool ctrlC = event->matches(QKeySequence::Copy);
    const QString tekst = event->text();
    if (!enter && !ctrlC && (tekst.size() != 1 || !tekst[0].isPrint()) && event->key() != Qt::Key_Backspace)
        return false;
    if (AEditor && enter) {
        SetCells(Col(), Row(), AEditor->text());
        if (OnEdited)
            OnEdited();
    }
    char16_t klawisz = enter ? char16_t(13) : ctrlC ? char16_t(3) : event->key() == Qt::Key_Backspace ? char16_t(8) : tekst[0].unicode();
    if (OnKeyPress)
        OnKeyPress(klawisz);
    if (klawisz == 0)
        return true;
    if (AEditor)
        return enter;
    if (!TypedColumns.contains(Col()) || enter || klawisz == 3)
        return enter;
    QString komorka = Cells(Col(), Row());
    if (klawisz == 8)
        komorka.chop(1);
    else
        komorka += QChar(klawisz);
    SetCells(Col(), Row(), komorka);
    if (OnEdited)
        OnEdited();
    return true;
}

void TcalcStringGrid::keyPressEvent(QKeyEvent* event)
{
    int klawisz = event->key();
    if (OnKeyDown) {
        OnKeyDown(klawisz, event->modifiers());
        if (klawisz == 0)
            return;
    }
    if (TypedKey(event, nullptr))
        return;
    QTableWidget::keyPressEvent(event);
}
