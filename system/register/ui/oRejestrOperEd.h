#pragma once

#include "windows/edit/formaEDYCJA.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDataSource;

// "Operacja": one entry of the operation register, read-only: when, who, where, the key and the
// recorded text laid out as one line per changed field.
class TfRejestrOperEd : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TfRejestrOperEd(QWidget* AOwner = nullptr);

    void FormActivate() override;

    TDataSource* DS_historia;
    TDataSource* DS_uzytkownik;
    QLineEdit* E_DataGodz;
    QLineEdit* E_Uzytkownik;
    QLabel* L_Miejsce;
    QLabel* L_klawisz;
    QPlainTextEdit* M_zmiany;
};
