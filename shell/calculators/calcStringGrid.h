#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>
#include <functional>

class QLineEdit;

// The calculator's string grid, addressed as the pages address it: Cells(column, row) with row 0 the
// fixed header and column 0 the fixed "Lp" column. Typed keys reach OnKeyPress first (Enter as 13), also
// from the in-place editor; a key set to 0 there is swallowed, a changed key is typed instead of the
// pressed one. In the columns of EditColumns the first typed key opens the in-place editor over the
// cell's text, selected. OnSelectCell may refuse a move.
class TcalcStringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TcalcStringGrid(QWidget* AParent = nullptr);

    // The in-place editor's text for the cell it edits.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& AText);
    // Rows with the header.
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int ARows);
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow() + 1; }
    // Moves the cursor without asking OnSelectCell.
    void SetCell(int ACol, int ARow);
    // The open in-place editor; null when none is open.
    QLineEdit* InplaceEditor() const;
    // Opens the in-place editor on the current cell.
    QLineEdit* OpenEditor();
    // Closes the in-place editor; the cell keeps what was taken from it.
    void CloseEditor();

    std::function<bool(int ACol, int ARow)> OnSelectCell;
    std::function<void(char16_t& Key)> OnKeyPress;
    std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void()> OnEdited;
    // The input mask of the cell's editor; empty for none.
    std::function<QString(int ACol, int ARow)> OnGetEditMask;
    // Columns edited through the in-place editor.
    QList<int> EditColumns;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // True when the typed key was taken (handled or swallowed).
    bool TypedKey(QKeyEvent* event, QLineEdit* AEditor);
    bool MayMoveTo(const QModelIndex& AIndex);
    void NowyEdytor(QLineEdit* AEditor, const QModelIndex& AIndex);
    // The window's shortcuts come before the editor's own keys.
    bool SkrotOkna(QKeyEvent* AKlawisz) const;
    bool Edytowana(int ACol, int ARow) const;
    // Null once the editor is gone, also when it goes with the grid's children in the grid's destruction.
    QPointer<QLineEdit> FEditor;
    QPersistentModelIndex FEdytowana;
    // A key handed on to the editor after OnKeyPress saw it.
    bool FPrzekazywany = false;
};
