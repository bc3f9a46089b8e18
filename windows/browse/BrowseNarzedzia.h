#pragma once

#include <QString>
#include <memory>

class TfRE_Zlicz;
class TfRE_formaBazyProsta;
class TfRE_sort;

// The list tools of a list window over its main query: the sort dialog, the counting dialog with its
// remembered options, and the switch that shows only active rows.
class TBrowseNarzedzia {
public:
    explicit TBrowseNarzedzia(TfRE_formaBazyProsta& AOkno);
    ~TBrowseNarzedzia();

    // "Sortuj": the sort dialog, made once; the list is reopened in the order chosen.
    void RunSort();
    TfRE_sort* SortDialog() const { return fRE_sort.get(); }
    // "Zlicz": the count dialog, made once; the window's counting options go into it and come back from it.
    void RunZlicz();
    TfRE_Zlicz* ZliczDialog() const { return fRE_Zlicz.get(); }
    // At the first opening the remembered sort stays only when the list may be sorted.
    void PrzedPierwszymOtwarciem();
    // Offers "Pokaż tylko aktywne" on the column of the alias.
    void EnableFiltrColActive(const QString& AColActivePrefix, const QString& AColActiveName);
    void FiltrColActiveExecute();
    // The first dictionary state over open data switches "Pokaż tylko aktywne" on when it is offered.
    void WlaczTylkoAktywneSlownika();

private:
    TfRE_formaBazyProsta& FOkno;
    std::unique_ptr<TfRE_sort> fRE_sort;
    std::unique_ptr<TfRE_Zlicz> fRE_Zlicz;
    QString FColActivePrefix;
    QString FColActiveName;
    bool FTylkoAktywneWlaczone = false;
    bool FStartUstawionoSort = false;
};
