#pragma once

#include "print/engine/ui/PanelPrintParamPredef.h"

#include <QListWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QMimeData;
class QPushButton;
class TParamColumn;
class TPrintParamTable;
class TPrintParamTableSet;
class TQEdit;
class TvhComboBox;
class TvhSpeedButton;

// The caption of a column in the panels' lists: up to 22 characters whole; a longer one cut word by word,
// every word but the last longer than 5 characters kept as its first 3 characters and a point.
QString SkrocNazwe(const QString& aTitle);

// The editor of a table's appearance: underlining, font size, grey header, blank zeros, zero columns.
class TPanelPrintTableSet : public TPanelPrintObject {
    Q_OBJECT
public:
    TPanelPrintTableSet(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;

    QLabel* LabUnderline() const { return fLabUnderline; }
    TvhComboBox* CBUnderline() const { return fCBUnderline; }
    TQEdit* EdCount() const { return fEdCount; }
    TQEdit* EdSize() const { return fEdSize; }
    QCheckBox* CBGreyTitle() const { return fCBGreyTitle; }
    QCheckBox* CBSpaceIfZero() const { return fCBSpaceIfZero; }
    QCheckBox* CBZeroColumns() const { return fCBZeroColumns; }

private:
    TPrintParamTableSet* Param() const;

    QLabel* fLabUnderline;
    TvhComboBox* fCBUnderline;
    QLabel* fLabCount;
    TQEdit* fEdCount;
    QLabel* fLabSize;
    TQEdit* fEdSize;
    QCheckBox* fCBGreyTitle;
    QCheckBox* fCBSpaceIfZero;
    QCheckBox* fCBZeroColumns;
    int fLeftEdits = 0;
};

class TPanelPrintTableMain;

// A list of columns that starts drags of its items and takes drops for its panel.
class TColumnListBox : public QListWidget {
    Q_OBJECT
public:
    TColumnListBox(TPanelPrintTableMain* aPanel, QWidget* aParent);

    // The row under a client y: y by the item height plus the top row, not limited to the items.
    int RowAt(int aY) const;
    // The drag contents naming the widget the drag started in.
    static QMimeData* DragData(QWidget* aSource);
    // The widget a drag started in, when the contents name one; only ever compared with a panel's own widgets.
    static QWidget* DragSource(const QMimeData* aData);

    // Items keep the order of their captions, by the framework's collation, whatever position they are given.
    bool Sorted = false;
    std::function<void()> OnDblClick;
    std::function<void()> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPanelPrintTableMain* fPanel;
    QPoint fPressPos;
    bool fPressed = false;
};

// What every column editor shares: the columns of the table, the list of printed columns with its six
// buttons, moving and removing printed columns, dragging within the printed list and writing back.
class TPanelPrintTableMain : public TPanelPrintObject {
    Q_OBJECT
public:
    TPanelPrintTableMain(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    ~TPanelPrintTableMain() override;

    void GetFromPanel() override;
    void SetToPanel() override;

    // Returns a column that left the printed list to its source.
    virtual void OdznaczKolumne(TParamColumn* aColumn, bool aAtPosition, int aPosition) = 0;
    // Puts the source's current column into the printed list.
    virtual void ZaznaczKolumne(bool aAtPosition, int aPosition) = 0;
    // The end of a drag that started in Sender and ended over Target at the client point (X, Y).
    virtual void PrzeciaganieNadLista(QWidget* Sender, QWidget* Target, int X, int Y);
    // Whether Target takes a drag that started in Source.
    virtual bool AcceptsDrag(QWidget* Source, QWidget* Target) const;

    void PrzesunKolumne(int aOffset);
    void UsunZDrukowanych(bool aAtPosition, int aPosition);
    void DodajDoListy(QListWidget* aList, TParamColumn* aColumn, bool aAtPosition, int aPosition);
    // While a drag moves over the printed list's scroll bar near an end, scrolls one page that way once.
    void AutoScroll(const QPoint& aPosInList);

    TPrintParamTable* TableParam() const;
    static TParamColumn* ColumnOf(const QListWidgetItem* aItem);
    const std::vector<std::unique_ptr<TParamColumn>>& ListaColumn() const { return fListaColumn; }
    TColumnListBox* ListaWidocznych() const { return fListaWidocznych; }
    TvhSpeedButton* Button(int aTag) const;
    bool FullParamEdit() const { return FFullParamEdit; }
    bool ScrollUp() const { return FScrollUp; }
    bool ScrollDown() const { return FScrollDown; }

protected:
    void WczytajKolumny();
    // The six buttons one under the other from the top, the last two ending at the printed list's bottom.
    void UlozPrzyciski(int aLeft, int aTop);
    int ButtonsWidth() const;

    int FIndexDrag = -1;
    bool FScrollUp = false;
    bool FScrollDown = false;
    bool FFullParamEdit = true;
    std::vector<std::unique_ptr<TParamColumn>> fListaColumn;
    TColumnListBox* fListaWidocznych;
    QList<TvhSpeedButton*> fButtons;

private:
    void ButtonClick(int aTag);
};

// The column chooser of a table printout: printed and available columns, the summation and "Zaawansowane".
class TPanelPrintTable : public TPanelPrintTableMain {
    Q_OBJECT
public:
    TPanelPrintTable(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    void OdznaczKolumne(TParamColumn* aColumn, bool aAtPosition, int aPosition) override;
    void ZaznaczKolumne(bool aAtPosition, int aPosition) override;
    void PrzeciaganieNadLista(QWidget* Sender, QWidget* Target, int X, int Y) override;
    bool AcceptsDrag(QWidget* Source, QWidget* Target) const override;

    // Writes the panel back, runs the advanced window and, after its OK, shows the parameter anew.
    void ZaawansowaneClick();

    TColumnListBox* ListaDostepnych() const { return fListaDostepnych; }
    TvhComboBox* CBSumowanie() const { return fCBSumowanie; }
    QPushButton* BZaawansowane() const { return fBZaawansowane; }
    QLabel* LabWidoczne() const { return fLabWidoczne; }
    QLabel* LabDostepne() const { return fLabDostepne; }
    QLabel* LabSumowanie() const { return fLabSumowanie; }

private:
    TColumnListBox* fListaDostepnych;
    QLabel* fLabWidoczne;
    QLabel* fLabDostepne;
    QLabel* fLabSumowanie;
    TvhComboBox* fCBSumowanie;
    QPushButton* fBZaawansowane;
};
