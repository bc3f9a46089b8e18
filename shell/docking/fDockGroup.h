#pragma once

#include "foundation/forms/XPForm.h"
#include "shell/docking/vhDockGroup.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TvhDockTabSet;

// "Zestawy okien": edits copies of the window sets of a tab strip: their names and the windows they hold.
class TfDockGroup : public TXPForm {
    Q_OBJECT

public:
    explicit TfDockGroup(QWidget* aParent = nullptr);

    // Edits copies of aGroups (the strip's own sets when empty); True when closed with "&Zapisz". The
    // edited copies are in fGroups.
    bool Run(TvhDockTabSet* aTabSet, const TvhDockGroups& aGroups);
    // Fills the grids and the name for the copies without showing the window.
    void Prepare(TvhDockTabSet* aTabSet, const TvhDockGroups& aGroups);
    // Selecting a set row: the name typed for the previous set is stored first.
    void SelectRow(int aRow);
    void DeleteGroup();
    void DeleteWindow();

    QTableWidget* SG_Main;
    QTableWidget* SG_Wnds;
    QLineEdit* LE_Name;
    QToolButton* BB_DelGroup;
    QToolButton* BB_DelWindow;
    QPushButton* BB_Zapisz;
    QPushButton* BB_Anuluj;
    QPushButton* BB_Pomoc;
    QPushButton* BB_Tlumacz;

    TvhDockGroups fGroups;
    int fLastRow = -1;

private:
    void FillMain();
    void FillWindows();
    // The grid at least as large as its columns and the design's grid; the window follows.
    void FitGrid(QTableWidget* aGrid);
    bool ValidGroup(int aIndex) const { return aIndex >= 0 && aIndex < static_cast<int>(fGroups.size()); }

    QPointer<TvhDockTabSet> fTabSet;
};
