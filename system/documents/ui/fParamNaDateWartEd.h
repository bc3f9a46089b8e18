#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <memory>

class QComboBox;
class QLabel;
class TDBDateEdit;
class TDataSource;
class TDefDokIParametryNaDate;
class TDMParamNaDateWart;
class TQEdit;

// The edit window of one dated value: the value as a number, or as one of the parameter's named values,
// and the first day it is in force.
class TfParamNaDateWartEd : public TformaEDYCJAv2 {
    Q_OBJECT

public:
    explicit TfParamNaDateWartEd(QWidget* AOwner = nullptr);
    ~TfParamNaDateWartEd() override;

    void DmEdycjaAssigned() override;
    void BeforeRun() override;
    void BeforePostDane() override;

    TDataSource* DS_ParamNaDateWart = nullptr;
    TQEdit* DBE_Wartosc = nullptr;
    TDBDateEdit* DBDateEdit1 = nullptr;
    QComboBox* CB_Wartosc = nullptr;

private:
    TDMParamNaDateWart* Modul() const;

    std::unique_ptr<TDefDokIParametryNaDate> FDefDokIParametryNaDate;
};
