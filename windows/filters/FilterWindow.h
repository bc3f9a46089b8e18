/*
 * Offers a dialog that collects filter conditions and gives them back as SQL, as a list of
 * calculated conditions or as a settings text. The condition work is passed on to the row list
 * Flpp; the form itself keeps the mode, the sizes and the data of a filter being saved. A caller
 * that wants saving sets a handler with SetZapiszClick before running the dialog.
 */
#pragma once

#include "windows/filters/FilterCalcConditions.h"
#include "windows/filters/FilterConditions.h"
#include "windows/forms/csEZForm.h"

#include <QKeySequence>
#include <functional>

class QCheckBox;
class QKeySequenceEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class TQEdit;
class TlistaParPol;

// "Pozostaw do przeglądania pozycje spełniające warunki": the rows of a user filter and, in save
// mode, the name, description, shortcut and start-up options of a saved filter.
class TformaParPol : public TcsEZForm {
    Q_OBJECT

public:
    static constexpr int32_t HelpContext = 10014;

    using TZapiszFiltrClick = std::function<void(const QString& Nazwa, const QString& Opis, const QString& Ustawienia,
                                                 const QKeySequence& HotKey, bool wywolaj, bool pozwolWyl,
                                                 bool dlamnie)>;

    // An empty aDataSetAllColumns hides the "all fields" box, and PokazWszystkieKol then has no
    // effect.
    TformaParPol(QWidget* aowner, const QList<UserFilter::TFilterColumn>& aDataSet,
                 const QList<UserFilter::TFilterColumn>& aDataSetAllColumns, bool PokazWszystkieKol);

    // True leaves only the conditions, false adds the panels for saving.
    void UstawTylkoFiltr(bool jak);
    void SchowajFiltruj();
    void PokazZapytaj(bool pokazac);
    void UstawWidthOkna();

    QString Sql() const;
    // The conditions on calculated columns; null when there are none.
    std::unique_ptr<UserFilter::TListaPolCalc> CalcList() const;
    QString Ustawienia() const;
    void SetUstawienia(const QString& value);
    QString WybraneKolumny() const;
    TlistaParPol* LPP() const { return Flpp; }
    // Called with a non-empty name, just before the dialog is accepted.
    void SetZapiszClick(TZapiszFiltrClick event) { FZapiszClick = std::move(event); }
    int wysEdycji() const { return FwysEdycji; }

    TQEdit* QNazwa() const { return FQNazwa; }
    QPlainTextEdit* MOpis() const { return FMOpis; }
    QKeySequenceEdit* HotKey() const { return FHotKey; }
    QCheckBox* Zapytaj() const { return FZapytaj; }
    QCheckBox* CB_dlamnie() const { return FCB_dlamnie; }
    QCheckBox* CB_Pozwol() const { return FCB_Pozwol; }
    QCheckBox* CB_Pola() const { return FCB_Pola; }
    QPushButton* BBZapisz() const { return FBBZapisz; }
    QPushButton* BBok() const { return FBBok; }
    QPushButton* BBcancel() const { return FBBcancel; }
    QPushButton* BBpomoc() const { return FBBpomoc; }
    QScrollArea* SBpol() const { return FSBpol; }

    // The rows move between themselves with the arrows: the form's arrow navigation leaves them alone.
    bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NeedSizeWindow(int count);
    void Relayout();
    void BBZapiszClick();

    // Null until late in the constructor; the methods that forward to it do not check.
    TlistaParPol* Flpp = nullptr;
    TZapiszFiltrClick FZapiszClick;
    // Height of the saving panels: 0 in a plain filter window, 124 in save mode.
    int FwysEdycji = 0;
    bool FTylkoFiltr = true;
    // The last row count reported by the list, not capped at the four visible rows.
    int FRows = 1;
    QWidget* FPanel5;
    QWidget* FPanel3;
    QWidget* FPanel1;
    QWidget* FPanel2;
    QScrollArea* FSBpol;
    QWidget* FRowsHost;
    TQEdit* FQNazwa;
    QPlainTextEdit* FMOpis;
    QKeySequenceEdit* FHotKey;
    QCheckBox* FZapytaj;
    QCheckBox* FCB_dlamnie;
    QCheckBox* FCB_Pozwol;
    QCheckBox* FCB_Pola;
    QPushButton* FBBZapisz;
    QPushButton* FBBok;
    QPushButton* FBBcancel;
    QPushButton* FBBpomoc;
};
