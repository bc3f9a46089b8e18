#pragma once

#include "foundation/forms/vhBitBtn.h"
#include "print/tables/ui/PanelPrintTable.h"
#include "windows/forms/csEZForm.h"

#include <QTableWidget>

class QFrame;

class TPanelPrintTableExt;

// The column grid of the advanced window: white in-place editors and widths kept between 0 and 180 mm.
class TMyStringGrid : public QTableWidget {
    Q_OBJECT
public:
    TMyStringGrid(TPanelPrintTableExt* aPanel, QWidget* aParent);

    // Stores an edited text; the width columns take it trimmed, blank as "0" and above 180 as "180" with a message.
    void SetEditText(int aRow, int aCol, const QString& aValue);
    QString Cells(int aCol, int aRow) const;
    void SetCells(int aCol, int aRow, const QString& aValue);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TPanelPrintTableExt* fPanel;
    QPoint fPressPos;
    bool fPressed = false;
};

// The editor panel of the advanced window: every column in a grid with its printed title, widths and the
// group and sum ticks, beside the printed list, and the only-summary check box.
class TPanelPrintTableExt : public TPanelPrintTableMain {
    Q_OBJECT
public:
    static constexpr int ColKolumna = 0;
    static constexpr int ColOpis = 1;
    static constexpr int ColMin = 2;
    static constexpr int ColMax = 3;
    static constexpr int ColGrupuj = 4;
    static constexpr int ColSumuj = 5;
    static constexpr int MaxWidthMm = 180;

    TPanelPrintTableExt(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    ~TPanelPrintTableExt() override;

    // Focuses the panel, then the grid.
    void SetFocus();
    void SetPositions(int aLeft, int aLine2, int aRight) override;
    // The width that shows the list, its buttons and every column of the grid whole.
    int NeededWidth() const;
    void GetFromPanel() override;
    void SetToPanel() override;
    void OdznaczKolumne(TParamColumn* aColumn, bool aAtPosition, int aPosition) override;
    void ZaznaczKolumne(bool aAtPosition, int aPosition) override;
    void PrzeciaganieNadLista(QWidget* Sender, QWidget* Target, int X, int Y) override;
    bool AcceptsDrag(QWidget* Source, QWidget* Target) const override;

    TMyStringGrid* Grid() const { return fGrid; }
    QCheckBox* TylkoSuma() const { return fTylkoSuma; }
    bool Wybrany(int aRow) const { return fWybrane.at(aRow) == 1; }
    TParamColumn* ColumnOfRow(int aRow) const { return fListaColumnSorted.at(aRow); }
    const TvhImageList& ImageList() const { return fImageList; }
    QString CellValueBeforeEdit() const { return fCellValueBeforeEdit; }
    void SetCellValueBeforeEdit(const QString& aValue) { fCellValueBeforeEdit = aValue; }
    bool IsAmountRow(int aRow) const;

    // Space: switches the group and sum ticks.
    void KeySpace();
    // Esc: the text the current cell had when it was selected.
    void KeyEscape();
    void GridDblClick();

private:
    void CellSelected(int aRow, int aCol);
    void RepaintRow(int aRow);

    QString fCellValueBeforeEdit;
    TMyStringGrid* fGrid;
    TvhImageList fImageList;
    std::vector<int> fWybrane;
    QCheckBox* fTylkoSuma;
    QList<TParamColumn*> fListaColumnSorted;
    // What each row showed as its printed title, so that a title shown shortened stays whole unless edited.
    QStringList fShownTitles;
};

// "Ustawienie tabeli": edits the column titles, widths, groups, sums and the only-summary flag of a table.
class TfPrintTableAdvanceParams : public TcsEZForm {
    Q_OBJECT
public:
    explicit TfPrintTableAdvanceParams(QWidget* aOwner);

    // Shows the parameter; after "&Zapisz" writes the window back into it and answers true.
    bool Run(TPrintParamTable* aParam);
    bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const override;
    TPanelPrintTableExt* PanelPrintTableExt() const { return fPanelPrintTableExt; }

    QFrame* P_Main;
    QFrame* P_Param;
    QFrame* P_Buttons;
    TvhBitBtn* BB_Zapisz;
    TvhBitBtn* BB_Anuluj;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPanelPrintTableExt* fPanelPrintTableExt = nullptr;
};
