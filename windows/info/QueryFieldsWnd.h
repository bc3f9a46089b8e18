#pragma once

#include "foundation/forms/XPForm.h"

#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QTreeWidgetItem;
class QWidget;
class TJoinMaker;
class TDataSource;
class TKrDBGrid;
class TvhCxGrid;
class TSlownikBtn;
class TvhTreeView;

// "Wybierz pola": the user moves join-tree columns between the available ones (a tree by table, or a
// list) and the chosen ones, in the order the grid shows them; at most 100 are chosen, and the join
// tree's required columns never go back. Optionally the user switches among ten column sets. In field mode
// it offers the visible fields of a data set instead, without a tree.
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
    bool RunColumnsJoin(TvhCxGrid& AGrid, bool AAddRequired, bool AShow);
    void StoreZestawKolumn2(int& ANr, QString& AZestawy, QString& ANazwy) const;
    // The older form: the ten sets as separate texts, kept only to be handed back.
    using TZestawy = std::array<QString, 10>;
    void PrepareZestawKolumn(bool AEnabled, int ANr, const TZestawy& AZestawy, const QString& ANazwy);
    void StoreZestawKolumn(int& ANr, TZestawy& AZestawy, QString& ANazwy) const;

    // Field mode: FSelectedFields holds the ";"-joined field names chosen.
    QString FSelectedFields;
    void SetDataSource(TDataSource* AValue) { FDataSource = AValue; }
    void SetSelectedFields(const QString& AValue) { FSelectedFields = AValue; }
    // True on OK.
    bool Run();

    // What a drag that started in the source carries.
    static QMimeData* DragData(QWidget* ASource);
    int StartIndex = -1;
    int StopIndex = -1;

    QListWidget* L_Used() const { return FL_Used; }
    QListWidget* L_NotUsed() const { return FL_NotUsed; }
    TvhTreeView* TV_NotUsed() const { return FTV_NotUsed; }
    QLabel* L_WybKol() const { return FL_WybKol; }
    QComboBox* CB_ZestawKolumn() const { return FCB_ZestawKolumn; }
    QCheckBox* CB_DopasujSzczegoly() const { return FCB_DopasujSzczegoly; }
    QWidget* P_ZestawKolumn() const { return FP_ZestawKolumn; }
    TSlownikBtn* SlB_ZestawKolumn() const { return FSlB_ZestawKolumn; }

    QAction* AUseSelected = nullptr;
    QAction* AUseAll = nullptr;
    QAction* AUseSelected_L = nullptr;
    QAction* AUseAll_L = nullptr;
    QAction* ADeleteSelected = nullptr;
    QAction* ADeleteAll = nullptr;
    QAction* AmoveUp = nullptr;
    QAction* AmoveDown = nullptr;
    QAction* A_ChangeNotUseView = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TJcolumn {
        QString FullColumnName;
        QString Label;
        QString TableName;
        bool Required = false;
        // Its node in the available tree; none while chosen.
        QTreeWidgetItem* TreeNode = nullptr;
    };

    void UtworzAkcje();
    void UtworzMenu();
    void PrzyjmujPrzeciaganie(QAbstractItemView* AView);
    QAbstractItemView* Widok(QObject* AViewport) const;
    bool Upusc(QAbstractItemView* ACel, QWidget* AZrodlo, const QPoint& APunkt, bool ATylkoSprawdz);
    void PrzesunPrzeciagany(const QPoint& APunkt);
    void WypelnijPola();
    void NazwyZestawow();
    // Grid titles, in the grid's order, put the chosen columns in that order; without them the chosen text does.
    bool UruchomKolumnyZlacza(const QStringList* ATytulySiatki, bool AAddRequired, bool AShow);
    void Wypelnij(const QStringList* ATytulySiatki, bool AAddRequired);
    void UporzadkujWgSiatki(const QStringList& ATytuly);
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
    void OdswiezZestawy();
    static TJcolumn* Kolumna(const QListWidgetItem* AItem);
    static TJcolumn* Kolumna(const QTreeWidgetItem* AItem);

    std::vector<std::unique_ptr<TJcolumn>> FColumns;
    TDataSource* FDataSource = nullptr;
    bool FTrybPol = false;
    QPoint FPunktNacisniecia;
    QWidget* FNaciskany = nullptr;
    TZestawy FColZestN;
    bool FEnabledColZestNames = false;
    int FActualColZestNr = 1;
    QString FColZest;
    QString FColZestNames;
    QLabel* FL_WybKol = nullptr;
    QListWidget* FL_Used = nullptr;
    QListWidget* FL_NotUsed = nullptr;
    TvhTreeView* FTV_NotUsed = nullptr;
    QCheckBox* FCB_DopasujSzczegoly = nullptr;
    QWidget* FP_ZestawKolumn = nullptr;
    QComboBox* FCB_ZestawKolumn = nullptr;
    TSlownikBtn* FSlB_ZestawKolumn = nullptr;
};
