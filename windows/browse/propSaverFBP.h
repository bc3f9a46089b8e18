/*
 * Declares the link between the general settings saver and a list window. The values are Qt
 * properties, so code that knows only the base class can find, read and write them by name through
 * the meta-object. The class adds no data of its own; accessors work on the window behind
 * SavedClass. A new setting therefore needs a Q_PROPERTY line with a matching getter and setter.
 */
#pragma once

#include "windows/forms/fRE_formaPozycjaRozmiary.h"

// A forward declaration is enough, as only a pointer to the window is used in this header.
class TfRE_formaBazyProsta;

// The settings saver of a list window: besides its place, the bars shown, the grid's columns, sort and
// finger-search column, the filter's all-columns switch, the counting options and the advanced grid's
// settings. Each property reads and writes the window directly.
class TpropSaverFBP : public TpropSaverPR {
    Q_OBJECT
    Q_PROPERTY(bool WidIkon READ WidIkon WRITE SetWidIkon)
    Q_PROPERTY(bool WidPodsumowanie READ WidPodsumowanie WRITE SetWidPodsumowanie)
    Q_PROPERTY(bool WidStan READ WidStan WRITE SetWidStan)
    Q_PROPERTY(QString DBGmainCol READ DBGmainCol WRITE SetDBGmainCol)
    Q_PROPERTY(QString DBGmainSort READ DBGmainSort WRITE SetDBGmainSort)
    Q_PROPERTY(QString DBGmainSortType READ DBGmainSortType WRITE SetDBGmainSortType)
    Q_PROPERTY(int DBGmainFindColNo READ DBGmainFindColNo WRITE SetDBGmainFindColNo)
    Q_PROPERTY(bool FilterAll READ FilterAll WRITE SetFilterAll)
    Q_PROPERTY(bool RB_Licz READ RB_Licz WRITE SetRB_Licz)
    Q_PROPERTY(bool RB_Group READ RB_Group WRITE SetRB_Group)
    Q_PROPERTY(bool RB_Zaznacz READ RB_Zaznacz WRITE SetRB_Zaznacz)
    Q_PROPERTY(int CB_Oper READ CB_Oper WRITE SetCB_Oper)
    Q_PROPERTY(int CB_KolOper READ CB_KolOper WRITE SetCB_KolOper)
    Q_PROPERTY(int CB_KolOper2 READ CB_KolOper2 WRITE SetCB_KolOper2)
    Q_PROPERTY(int CB_KolGrup READ CB_KolGrup WRITE SetCB_KolGrup)
    Q_PROPERTY(int CB_Sort READ CB_Sort WRITE SetCB_Sort)
    Q_PROPERTY(QString DBcxGridMainPropSaverParams READ DBcxGridMainPropSaverParams WRITE SetDBcxGridMainPropSaverParams)
    Q_PROPERTY(bool ShowDBcxGridMainOnActivate READ ShowDBcxGridMainOnActivate WRITE SetShowDBcxGridMainOnActivate)
    Q_PROPERTY(bool JestFilterWhereStrInny READ JestFilterWhereStrInny WRITE SetJestFilterWhereStrInny)

public:
    using TpropSaverPR::TpropSaverPR;

    bool WidIkon() const;
    // Can switch the bar off but not on; SetWidStan behaves the same way.
    void SetWidIkon(bool Value);
    bool WidPodsumowanie() const;
    // Applies both true and false, unlike the setters of the two bars.
    void SetWidPodsumowanie(bool Value);
    bool WidStan() const;
    void SetWidStan(bool Value);
    QString DBGmainCol() const;
    void SetDBGmainCol(const QString& Value);
    // Empty unless the grid shows a TvhQuery, whose order is the one returned.
    QString DBGmainSort() const;
    // Hands the order to the grid and is ignored if the grid is not a TKrDBGrid.
    void SetDBGmainSort(const QString& Value);
    QString DBGmainSortType() const;
    void SetDBGmainSortType(const QString& Value);
    // Returns 1 when there is no list window.
    int DBGmainFindColNo() const;
    void SetDBGmainFindColNo(int Value);
    bool FilterAll() const;
    void SetFilterAll(bool Value);
    // True when there is no list window, while the other two RB_ getters give false.
    bool RB_Licz() const;
    void SetRB_Licz(bool Value);
    bool RB_Group() const;
    void SetRB_Group(bool Value);
    bool RB_Zaznacz() const;
    void SetRB_Zaznacz(bool Value);
    int CB_Oper() const;
    void SetCB_Oper(int Value);
    // This and the other column numbers use -1 as the value without a list window.
    int CB_KolOper() const;
    void SetCB_KolOper(int Value);
    int CB_KolOper2() const;
    void SetCB_KolOper2(int Value);
    int CB_KolGrup() const;
    void SetCB_KolGrup(int Value);
    int CB_Sort() const;
    void SetCB_Sort(int Value);
    // The advanced grid's settings packed into a single string, so they are stored as one
    // property.
    QString DBcxGridMainPropSaverParams() const;
    void SetDBcxGridMainPropSaverParams(const QString& Value);
    bool ShowDBcxGridMainOnActivate() const;
    void SetShowDBcxGridMainOnActivate(bool Value);
    bool JestFilterWhereStrInny() const;
    void SetJestFilterWhereStrInny(bool Value);

private:
    // Looks the window up on each call, so a change of SavedClass is followed; null means the
    // saved object is not a list window.
    TfRE_formaBazyProsta* Lista() const;
};
