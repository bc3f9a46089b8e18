/*
 * Builds a table that takes coordinates with the header as row 0 and lets callbacks see typed keys
 * before the table or its editor acts on them. The delegate reports each line edit it creates and
 * passes that editor's key events back to the grid, so keys pressed in a cell and keys pressed in
 * its editor meet in TypedKey. While an editor is open its text stands for the cell, so reads
 * prefer it and writes go to both. Moves by keyboard or mouse are put to OnSelectCell first, while
 * SetCell goes straight to the target.
 */
#include "shell/calculators/calcStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Hands every editor it makes to the grid, which sees the editor's keys before the delegate does.
class TcalcDelegate : public QStyledItemDelegate {
public:
    TcalcDelegate(QObject* AGrid, std::function<void(QLineEdit*, const QModelIndex&)> ANowy,
                  std::function<bool(QLineEdit*, QEvent*)> AKlawisz)
        : QStyledItemDelegate(AGrid), FNowy(std::move(ANowy)), FKlawisz(std::move(AKlawisz))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The editor is announced before the view fills it, so its input mask is already in place
        // when the cell's text arrives.
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        FNowy(editor, index);
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Returning true ends the event here, so neither the base delegate nor the line edit sees
        // a key that the grid has taken.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            && FKlawisz(qobject_cast<QLineEdit*>(object), event))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(QLineEdit*, const QModelIndex&)> FNowy;
    std::function<bool(QLineEdit*, QEvent*)> FKlawisz;
};

} // namespace

TcalcStringGrid::TcalcStringGrid(QWidget* AParent) : QTableWidget(AParent)
{
    verticalHeader()->hide();
    // The sizes are the grid's own, not the style's minimum.
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setMinimumSectionSize(0);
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
        [this](QLineEdit* editor, const QModelIndex& index) { NowyEdytor(editor, index); },
        [this](QLineEdit* editor, QEvent* event) {
            auto* klawisz = static_cast<QKeyEvent*>(event);
            // ShortcutOverride comes before the key press and only settles whether the key is a
            // shortcut, so it must not reach TypedKey, which would handle the key twice.
            if (event->type() == QEvent::ShortcutOverride)
                return SkrotOkna(klawisz);
            // FPrzekazywany lets through the key that TypedKey itself sends to the editor; without
            // it that key would come back to OnKeyPress a second time.
            return !FPrzekazywany && editor != nullptr && editor == FEditor && TypedKey(klawisz, editor);
        }));
}

bool TcalcStringGrid::SkrotOkna(QKeyEvent* AKlawisz) const
{
    // Ignoring the ShortcutOverride lets Qt go on to the window's action, and returning true keeps
    // the line edit from claiming the combination for its own editing.
    const QKeySequence sekwencja(AKlawisz->keyCombination());
    for (const QAction* akcja : window()->actions()) {
        if (akcja->isEnabled() && akcja->shortcut() == sekwencja) {
            AKlawisz->ignore();
            return true;
        }
    }
    return false;
}

bool TcalcStringGrid::Edytowana(int ACol, int ARow) const
{
    // The model's rows exclude the header, so grid row 1 is model row 0.
    return FEditor && FEdytowana.column() == ACol && FEdytowana.row() == ARow - 1;
}

void TcalcStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten before the base class disposes of the editor, so that Cells reads the table's item
    // from here on.
    if (editor == FEditor)
        FEditor = nullptr;
    QTableWidget::closeEditor(editor, hint);
}

void TcalcStringGrid::NowyEdytor(QLineEdit* AEditor, const QModelIndex& AIndex)
{
    FEditor = AEditor;
    FEdytowana = AIndex;
    if (OnGetEditMask)
        AEditor->setInputMask(OnGetEditMask(AIndex.column(), AIndex.row() + 1));
    // textEdited reports the user's changes only; setText from code does not fire it, so code that
    // writes to the editor refreshes its totals itself.
    connect(AEditor, &QLineEdit::textEdited, this, [this] {
        if (OnEdited)
            OnEdited();
    });
}

QString TcalcStringGrid::Cells(int ACol, int ARow) const
{
    if (ARow == 0) {
        const QTableWidgetItem* naglowek = horizontalHeaderItem(ACol);
        return naglowek ? naglowek->text() : QString();
    }
    if (Edytowana(ACol, ARow))
        return FEditor->text();
    const QTableWidgetItem* komorka = item(ARow - 1, ACol);
    return komorka ? komorka->text() : QString();
}

void TcalcStringGrid::SetCells(int ACol, int ARow, const QString& AText)
{
    if (ARow == 0) {
        setHorizontalHeaderItem(ACol, new QTableWidgetItem(AText));
        return;
    }
    // The open editor and the item are both written, otherwise the editor would later commit its
    // old text over the new one.
    if (Edytowana(ACol, ARow))
        FEditor->setText(AText);
    if (QTableWidgetItem* komorka = item(ARow - 1, ACol)) {
        komorka->setText(AText);
        return;
    }
    // The table takes no item outside its rows and columns: it would be neither shown nor freed.
    if (ARow > rowCount() || ACol >= columnCount())
        return;
    auto* komorka = new QTableWidgetItem(AText);
    if (ACol == 0)
        komorka->setFlags(Qt::ItemIsEnabled);
    setItem(ARow - 1, ACol, komorka);
}

// ARows counts the header, and at least one data row stays: 5 gives 4 table rows, 1 still gives 1.
void TcalcStringGrid::SetRowCount(int ARows) { setRowCount(std::max(ARows - 1, 1)); }

void TcalcStringGrid::SetCell(int ACol, int ARow) { setCurrentCell(ARow - 1, ACol); }

QLineEdit* TcalcStringGrid::InplaceEditor() const { return FEditor; }

QLineEdit* TcalcStringGrid::OpenEditor()
{
    if (!FEditor && currentIndex().isValid()) {
        // The view creates the editor through the delegate during this call, so NowyEdytor has set
        // FEditor by the next line if editing was possible.
        edit(currentIndex());
        if (FEditor)
            FEditor->selectAll();
    }
    return FEditor;
}

void TcalcStringGrid::CloseEditor()
{
    if (!FEditor)
        return;
    QLineEdit* editor = FEditor;
    // Cleared first, so that code run by the commit reads the cell's item and not an editor about
    // to close.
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
    // Staying on the same cell is not a move, so OnSelectCell is not asked; a refused move answers
    // with the current cell.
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
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString tekst = event->text();
    // Only Enter, copy, Backspace and single printable characters go through OnKeyPress; arrows,
    // Tab and the like keep their usual handling.
    if (!enter && !ctrlC && !backspace && (tekst.size() != 1 || !tekst[0].isPrint()))
        return false;
    const bool otwarty = AEditor == nullptr && !enter && !ctrlC && EditColumns.contains(Col());
    if (otwarty)
        AEditor = OpenEditor();
    if (AEditor && enter) {
        // Enter stores the editor's text first, so the OnKeyPress handler finds the finished text
        // in the cell.
        SetCells(Col(), Row(), AEditor->text());
        if (OnEdited)
            OnEdited();
    }
    const char16_t wcisniety = enter ? char16_t(13) : ctrlC ? char16_t(3) : backspace ? char16_t(8) : tekst[0].unicode();
    char16_t klawisz = wcisniety;
    if (OnKeyPress)
        OnKeyPress(klawisz);
    if (klawisz == 0 || enter)
        return true;
    if (klawisz == 3)
        return false;
    if (!AEditor)
        return true;
    // A key replaced by the handler is inserted as text, because the original event would still
    // type the old character. An unchanged key is forwarded only if this call opened the editor;
    // an editor that was already open gets it by returning false.
    if (klawisz != wcisniety) {
        AEditor->insert(QString(QChar(klawisz)));
    } else if (otwarty) {
        FPrzekazywany = true;
        QApplication::sendEvent(AEditor, event);
        FPrzekazywany = false;
    } else
        return false;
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
    // A key sent to the grid while its editor is open belongs to the editor; the keys the editor
    // itself passed on move the cursor as usual.
    if (FEditor && !FEditor->hasFocus()) {
        QApplication::sendEvent(FEditor, event);
        return;
    }
    if (TypedKey(event, nullptr))
        return;
    QTableWidget::keyPressEvent(event);
}
