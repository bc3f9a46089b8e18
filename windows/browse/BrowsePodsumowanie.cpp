/*
 * Builds and shows a summary bar in a panel below the grid. Utworz makes both hidden, Przelacz
 * creates them on demand and follows the menu switch, and PrzedOtwarciem ties the bar to the main
 * query. Until the bar exists, Pokaz and PrzedOtwarciem do nothing.
 */
#include "windows/browse/BrowsePodsumowanie.h"

#include "controls/grids/KrDBGrid.h"
#include "controls/grids/Summary.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QAction>
#include <QLayout>

TBrowsePodsumowanie::TBrowsePodsumowanie(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

// The bar is a child of the panel and is deleted with it.
TBrowsePodsumowanie::~TBrowsePodsumowanie() { delete FPaSeparator; }

void TBrowsePodsumowanie::Utworz()
{
    if (fSummary != nullptr)
        return;
    TKrDBGrid* grid = FOkno.DBGrid();
    QWidget* browse = FOkno.P_Browse();
    FPaSeparator = new QWidget(browse);
    FPaSeparator->setObjectName(QStringLiteral("FPaSeparator"));
    // With rows 20 high the panel is 23 and the bar 21; placed 2 down, the bar ends level with the
    // panel.
    FPaSeparator->setFixedHeight(grid->DefaultRowHeight() + 3);
    FPaSeparator->hide();
    browse->layout()->addWidget(FPaSeparator);
    fSummary = new TSummary(FPaSeparator);
    fSummary->setObjectName(QStringLiteral("fSummary"));
    fSummary->ParentCanGrow = true;
    fSummary->move(0, 2);
    fSummary->CalculatedColumnsType = cd_Currency;
    fSummary->setFixedHeight(grid->DefaultRowHeight() + 1);
    fSummary->SetDefaultRowHeight(grid->DefaultRowHeight());
    fSummary->SetGrid(grid);
    // Empty names are dropped, so "A;;B" sums A and B.
    QStringList columns = FOkno.GetKolumnyPodsumowania().split(u';', Qt::SkipEmptyParts);
    if (!columns.isEmpty())
        fSummary->AddCalculateColumns(columns);
}

void TBrowsePodsumowanie::Pokaz(bool AOn)
{
    if (FPaSeparator != nullptr)
        FPaSeparator->setVisible(AOn);
}

void TBrowsePodsumowanie::Przelacz()
{
    if (FOkno.GetTypPodsumowania() == 0)
        return;
    if (fSummary == nullptr)
        FOkno.CreatePodsumowanie();
    const bool on = FOkno.AW_PokazPodsumowanie->isChecked();
    // The bar is started before it is shown; switching off only hides it.
    if (on)
        fSummary->Start();
    Pokaz(on);
}

void TBrowsePodsumowanie::PrzedOtwarciem()
{
    if (fSummary != nullptr)
        fSummary->SetDataSet(FOkno.QueryMain());
}
