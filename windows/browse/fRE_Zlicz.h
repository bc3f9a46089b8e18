#pragma once

#include <cstdint>

#include "windows/browse/ZliczZapytania.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TDataSetTableModel;
class TKrDBGrid;
class TDataSet;
class TField;
class TdefPola;
class TvhQuery;
class TfRE_Zlicz;

// A cell of the printed table: a field (or a fixed text) and its width in characters.
struct TZliczKolumnaDruku {
    QString Pole;
    QString Tekst;
    int Szerokosc = 0;
};

// The count results as a table print: the group lines with their columns, below them the totals line.
struct TZliczWydruk {
    TvhQuery* Grupy = nullptr;
    QString Tytul;
    int32_t Ustawienia = 0;
    // The list's caption, noting when only marked rows were counted.
    QString Podtytul;
    int GestoscWierszy = 0;
    // Columns of the lines: field, header and width.
    QList<TZliczKolumnaDruku> Kolumny;
    // The totals line: texts and widths.
    QList<TZliczKolumnaDruku> Razem;
};

// The results of a count: the totals line and, when grouped, one line per group (ten, then a scroll).
class tfRE_ZliczSpis : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    explicit tfRE_ZliczSpis(QWidget* AOwner = nullptr);
    ~tfRE_ZliczSpis() override;

    // Arranges the window for the queries (the group one may be null) and shows it modally.
    void RUN(TvhQuery* ASumQuery, TvhQuery* AGrupQuery, const QString& AKwotaCaption, const QString& AKwota2Caption,
             const QString& ANazwaPola);
    QString FParentWindowCaption;
    bool fZaznaczone = false;

    QLabel* L_Lp = nullptr;
    QLabel* L_nazwaPola = nullptr;
    QLabel* L_ilosc = nullptr;
    QLabel* L_kwota = nullptr;
    QLabel* L_Kwota2 = nullptr;
    QTableView* DBCtrlGrid1 = nullptr;
    QLabel* L_Ogolem = nullptr;
    QLabel* DBText4 = nullptr;
    QLabel* DBT_kwotaS = nullptr;
    QLabel* DBT_KwotaS2 = nullptr;
    QPushButton* BBanuluj = nullptr;
    QPushButton* BBpomoc = nullptr;
    QPushButton* BB_Druk = nullptr;
    int PanelHeight() const { return FPanelHeight; }
    // The print of the lines shown now.
    TZliczWydruk Wydruk() const;

private:
    // Places the headers, the lines, the totals and the buttons from their texts; the design's sizes are the
    // least they take.
    void Uloz(bool AGrouped, bool AKwota, bool AKwota2, int AWidoczneLinie);

    std::unique_ptr<TDataSetTableModel> FModel;
    TvhQuery* FSumQuery = nullptr;
    TvhQuery* FGrupQuery = nullptr;
    int FPanelHeight = 0;
};

// The printer of the count results. Empty: no print, and "Wydruk" stays hidden.
namespace ZliczHooks {
extern std::function<void(const TZliczWydruk& AWydruk)> DrukujWyniki;
// May change the aggregate part of the statements before they are made.
extern std::function<void(TfRE_Zlicz& ADialog)> ZmienPolaOper;
} // namespace ZliczHooks

// "Zlicz": the number of rows of a list's query, optionally with an aggregate of one or two numeric
// columns, grouped by a column, for all rows or the marked ones.
// The help topic of counting, shown by both windows' "Pomoc".
inline constexpr int32_t ZliczHelpContext = 10013;

class TfRE_Zlicz : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    explicit TfRE_Zlicz(QWidget* AOwner = nullptr);
    ~TfRE_Zlicz() override;

    // AGrid: the list's grid, whose columns that name their values in words through a delegate of their own
    // show the group lines in the same words.
    void Mcreate(TvhQuery* AQuery, TKrDBGrid* AGrid = nullptr);
    // Fills the column lists from the query's visible fields, keeping the previous choices.
    void Load_Fields();
    // Arranges the dialog for the marks and shows it; OK counts and shows the results.
    int RUN();
    // Builds and opens the statements of the current choice and shows the results.
    void Policz();

    bool PropRB_Licz() const;
    void SetPropRB_Licz(bool Value);
    bool PropRB_Group() const;
    void SetPropRB_Group(bool Value);
    bool PropRB_Zaznacz() const;
    void SetPropRB_Zaznacz(bool Value);
    int PropCB_Oper() const;
    void SetPropCB_Oper(int Value);
    int PropCB_KolOper() const;
    void SetPropCB_KolOper(int Value);
    int PropCB_KolOper2() const;
    void SetPropCB_KolOper2(int Value);
    int PropCB_KolGrup() const;
    void SetPropCB_KolGrup(int Value);
    int PropCB_Sort() const;
    void SetPropCB_Sort(int Value);

    TZliczWybor Wybor() const;
    TvhQuery* SumQuery() const { return FSUMQuery.get(); }
    TvhQuery* GrupQuery() const { return FGrupQuery.get(); }
    TField* FieldLp() const { return FFieldLp; }
    tfRE_ZliczSpis* ZliczSpis() const { return fRE_ZliczSpis.get(); }
    // The results window is showing.
    bool Pokazano() const { return FPokazano; }

    QString FParentWindowCaption;
    std::function<void(TvhQuery& AQuery)> FModifyQueryProc;
    std::function<void(const TField* AField, bool& ACan)> fOnCanSumField;
    std::function<void(const TField* AField, bool& ACan)> fOnCanGroupField;
    QString FCiagPolaOper;
    // Around the making of a framework operand field of the group lines, with the operand's definition.
    std::function<void(TdefPola* ADefinition)> OnSetOperField;
    std::function<void(TdefPola* ADefinition)> AfterSetOperField;
    int FLicznik = 0;

    QRadioButton* RB_Licz = nullptr;
    QRadioButton* RB_LiczOraz = nullptr;
    QComboBox* CB_Oper = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CB_KolOper = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CB_KolOper2 = nullptr;
    QRadioButton* RB_NieGrup = nullptr;
    QRadioButton* RB_Grup = nullptr;
    QComboBox* CB_KolGrup = nullptr;
    QLabel* L_Sort = nullptr;
    QComboBox* CB_Sort = nullptr;
    QRadioButton* RB_Zaznacz = nullptr;
    QRadioButton* RB_Wszystkie = nullptr;
    QPushButton* BBzapisz = nullptr;
    QPushButton* BBanuluj = nullptr;
    QPushButton* BBpomoc = nullptr;

private:
    void Wlaczanie();
    void OdbudujSort();
    // "Lp": the number of the group line, and the group's value in the words the list shows it in.
    void FGRUPQueryCalcFields(TDataSet* ADataSet);
    // The words the list's grid shows for a value of the field; empty where it shows the field's own text.
    std::function<QString(const QString&)> TekstListy(const TField& AField) const;
    // Fills the combo with the fields, sorted by label, keeping the field chosen before.
    static void Wypelnij(QComboBox* ACombo, QList<const TField*>& AFields, QList<const TField*> ANew);
    static const TField* Wybrany(const QComboBox* ACombo, const QList<const TField*>& AFields);

    TvhQuery* FvhQuery = nullptr;
    QList<const TField*> FKolGrup;
    QList<const TField*> FKolOper;
    QList<const TField*> FKolOper2;
    std::unique_ptr<TvhQuery> FSUMQuery;
    std::unique_ptr<TvhQuery> FGrupQuery;
    TField* FFieldLp = nullptr;
    QPointer<TKrDBGrid> FSiatka;
    std::function<QString(const QString&)> FTekstGrupy;
    const TField* FFieldGrupy = nullptr;
    TField* FFieldTekstGrupy = nullptr;
    std::unique_ptr<tfRE_ZliczSpis> fRE_ZliczSpis;
    bool FPokazano = false;
};
