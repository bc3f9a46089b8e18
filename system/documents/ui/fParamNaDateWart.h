#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"

#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;
class TDataSetTableModel;
class TDefDokIParametryNaDate;
class TField;
class TvhTransaction;

// The dated parameters on the left and the values of the current one on the right, with the document
// definitions linked to the current value on a details page.
class TfParamNaDateWart : public TfRE_formaBazyProsta {
    Q_OBJECT

public:
    explicit TfParamNaDateWart(QWidget* AOwner = nullptr);
    ~TfParamNaDateWart() override;

    // Stores the parameter (none: every parameter may be chosen), the definition the values are limited to
    // and the outer edit transaction, then builds the window.
    void MyCreate(bool Dictionary, int32_t ANrParam, int32_t ARodzajPola, int32_t AID_DEFDOK,
                  TvhTransaction* ATransactionEdit);
    void Mcreate(bool Dictionary) override;
    void InitEditDM() override;
    void PrzedObsKl(Global::Tklawisz Key) override;
    // F5 follows the "Popraw" action: refused while the action is disabled.
    bool WywolajEdycje(Global::Tklawisz Key) override;

    int32_t NrParam() const { return FNrParam; }
    void SetNrParam(int32_t value) { FNrParam = value; }
    int32_t RodzajPola() const { return FRodzajPola; }
    void SetRodzajPola(int32_t value) { FRodzajPola = value; }
    int32_t ID_DEFDOK() const { return FID_DEFDOK; }
    void SetID_DEFDOK(int32_t value) { FID_DEFDOK = value; }
    TvhTransaction* TransactionEdit() const { return FTransactionEdit; }
    void SetTransactionEdit(TvhTransaction* value) { FTransactionEdit = value; }
    // The current parameter row's id, 0 when there is none.
    int32_t ID_PARAMETRNADATE() const;

    void DS_ParametrNaDateDataChange();
    void T_ParametrNaDateTimer();
    void TdetailsTimer();
    void AD_AddDefDokExecute();
    void AD_DeleteDefDokExecute();

    TvhQuery* Q_ParametrNaDate() const { return FQ_ParametrNaDate.get(); }
    TvhQuery* Q_ParamNaDateDefDok() const { return FQ_ParamNaDateDefDok.get(); }
    QTableView* DBG_ParametrNaDate = nullptr;
    QTableView* DBG_DefDok = nullptr;
    QLabel* L_Wartosci = nullptr;
    QTabWidget* PC_Details = nullptr;
    QSplitter* SP_Parametry = nullptr;
    QWidget* TS_DefDok = nullptr;
    QFrame* MP_DefDok = nullptr;
    QAction* AD_AddDefDok = nullptr;
    QAction* AD_DeleteDefDok = nullptr;
    QAction* AkcjaPopraw = nullptr;
    QMenu* MenuOkna = nullptr;
    QTimer* Tdetails = nullptr;
    QTimer* T_ParametrNaDate = nullptr;

protected:
    // The parameters on the left, the values and the documents' definitions on the right, each shown whole.
    QSize BrakMiejscaKolumn() const override;
    // The parameters whole beside the right side at its smallest, in a frame of any saved size.
    QSize BrakMiejscaNiezbednego() const override;
    void PoDopasowaniuRamki() override;

private:
    // The definitions' grid is first filled after the window shows: its frame grows to it then, once.
    bool FRamkaPoSzczegolach = false;
    // The values changed: the definitions' actions follow and the details are read again.
    void DS_mainDataChange();
    // The definitions are linked only for a value of a per-definition parameter not limited to one definition.
    void WlaczDefinicje();
    // The program condition of the values for the current parameter.
    QString WarunekWartosci() const;
    // The current value's id, 0 when there is none.
    int32_t IdWartosci() const;

    int32_t FNrParam = 0;
    int32_t FRodzajPola = 0;
    int32_t FID_DEFDOK = 0;
    TvhTransaction* FTransactionEdit = nullptr;
    std::unique_ptr<TDefDokIParametryNaDate> FDefDokIParametryNaDate;
    std::unique_ptr<TvhQuery> FQ_ParametrNaDate;
    std::unique_ptr<TvhQuery> FQ_ParamNaDateDefDok;
    TDataSetTableModel* FModelParametry = nullptr;
    TDataSetTableModel* FModelDefDok = nullptr;
    TField* JestWartosc = nullptr;
    TField* FFieldNrParam = nullptr;
};

// Shows the dated values as a pick list (every parameter when ANrParam is 0); the dictionary result.
int32_t PokazParamNaDateWart(QWidget* Aowner, int32_t ANrParam, int32_t ARodzajPola, TvhTransaction* ATransactionEdit,
                             int32_t AID_DEFDOK);
