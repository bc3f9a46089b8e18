#pragma once

class QWidget;
class TSummary;
class TfRE_formaBazyProsta;

// The summary bar under a list window's grid, over the columns the window sums.
class TBrowsePodsumowanie {
public:
    explicit TBrowsePodsumowanie(TfRE_formaBazyProsta& AOkno);
    // The bar holds the grid: it goes before the grid lets go of its data.
    ~TBrowsePodsumowanie();

    // Makes the bar, hidden, in the grid's panel; nothing when it exists.
    void Utworz();
    TSummary* Summary() const { return fSummary; }
    void Pokaz(bool AOn);
    // "Pasek podsumowania": nothing for a list without a summary; else makes the bar when needed, starts
    // it when switched on and shows it with the switch.
    void Przelacz();
    // The bar takes the query's transaction, which the descendant sets after the bar is made.
    void PrzedOtwarciem();

private:
    TfRE_formaBazyProsta& FOkno;
    QWidget* FPaSeparator = nullptr;
    TSummary* fSummary = nullptr;
};
