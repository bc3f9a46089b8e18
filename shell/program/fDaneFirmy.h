#pragma once

#include <QDialog>

class QFormLayout;
class TKonfig;

// "Dane firmy": the logged-in company's master data as the configuration reads it, for reading only.
class TfDaneFirmy : public QDialog {
    Q_OBJECT

public:
    TfDaneFirmy(TKonfig& AKonfig, QWidget* AOwner = nullptr);

private:
    void Wiersz(const QString& AEtykieta, const QString& ANazwa, const QString& AWartosc);

    QFormLayout* FDane;
};
