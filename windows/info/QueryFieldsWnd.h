#pragma once

#include "foundation/forms/XPForm.h"

#include <QString>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TJoinMaker;
class TKrDBGrid;

// "Wybierz pola": the user moves join-tree columns between the available ones (a tree by table, or a
// list) and the chosen ones, in the order the grid shows them; at most 100 are chosen, and the join
// tree's required columns never go back. Optionally the user switches among ten column sets.
class TfQueryFieldsWnd : public TXPForm {
    Q_OBJECT

public:
    explicit TfQueryFieldsWnd(QWidget* parent = nullptr);
    ~TfQueryFieldsWnd() override;

    static constexpr int MaksKolumn = 100;

    TJoinMaker* WndJoinMaker = nullptr;
    QString FSelectedColumns;
    void SetSelectedColumns(const QString& AValue) { FSelectedColumns = AValue; }
    void PrepareZestawKolumn2(bool AEnabled, int ANr, const QString& AZestawy, const QString& ANazwy);
    // True on OK (or without showing); FSelectedColumns then holds the chosen full names.
    bool RunColumnsJoin(const TKrDBGrid* AGrid, bool AAddRequired, bool AShow);
    void StoreZestawKolumn2(int& ANr, QString& AZestawy, QString& ANazwy) const;

    QListWidget* L_Used() const { return FL_Used; }
    QListWidget* L_NotUsed() const { return FL_NotUsed; }
    QTreeWidget* TV_NotUsed() const { return FTV_NotUsed; }
    QLabel* L_WybKol() const { return FL_WybKol; }
    QComboBox* CB_ZestawKolumn() const { return FCB_ZestawKolumn; }
    QCheckBox* CB_DopasujSzczegoly() const { return FCB_DopasujSzczegoly; }
    QWidget* P_ZestawKolumn() const { return FP_ZestawKolumn; }

    QAction* AUseSelected = nullptr;
    QAction* AUseAll = nullptr;
    QAction* ADeleteSelected = nullptr;
    QAction* ADeleteAll = nullptr;
    QAction* AmoveUp = nullptr;
    QAction* AmoveDown = nullptr;
    QAction* A_ChangeNotUseView = nullptr;

private:
    struct TJcolumn {
        QString Name;
        QString Label;
        QString Table;
        bool Required = false;
    };

    void UtworzAkcje();
    void Wypelnij(const TKrDBGrid* AGrid, bool AAddRequired);
    void UporzadkujWgSiatki(const TKrDBGrid* AGrid);
    void UporzadkujWgWybranych();
    QListWidgetItem* DodajDoWybranych(TJcolumn* AColumn);
    void DodajDoDostepnych(TJcolumn* AColumn);
    bool PrzekroczonyLimit() const;
    void PrzeniesZDrzewa(bool AWszystkie);
    void PrzeniesZListy(bool AWszystkie);
    void Usun(bool AWszystkie);
    void Przesun(int AKierunek);
    void OdswiezLicznik();
    void ZmienZestaw(int AIndex);
    void Zatwierdz();
    QString WybraneKolumny() const;
    static TJcolumn* Kolumna(const QListWidgetItem* AItem);
    static TJcolumn* Kolumna(const QTreeWidgetItem* AItem);

    std::vector<std::unique_ptr<TJcolumn>> FColumns;
    bool FEnabledColZestNames = false;
    int FActualColZestNr = 1;
    QString FColZest;
    QString FColZestNames;
    QLabel* FL_WybKol = nullptr;
    QListWidget* FL_Used = nullptr;
    QListWidget* FL_NotUsed = nullptr;
    QTreeWidget* FTV_NotUsed = nullptr;
    QCheckBox* FCB_DopasujSzczegoly = nullptr;
    QWidget* FP_ZestawKolumn = nullptr;
    QComboBox* FCB_ZestawKolumn = nullptr;
};
