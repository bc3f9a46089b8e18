#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class TAllPrinter;
class TvhSpeedButton;
struct TKodyDruk;

// "Kody sterujące drukarki": the text-printer types of "KodyDruk.ini" and the control codes of the device's
// current type, edited in their stored form (decimal bytes joined by "#").
class TfKodyDruk : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TfKodyDruk(QWidget* AOwner = nullptr);
    TfKodyDruk(TAllPrinter& urzadzenie, QWidget* AOwner);

    QComboBox* CBNameDruk = nullptr;
    QLineEdit* Ecpi10 = nullptr;
    QLineEdit* Ecpi12 = nullptr;
    QLineEdit* Ecpi15 = nullptr;
    QLineEdit* Ecpi17 = nullptr;
    QLineEdit* Ecpi20 = nullptr;
    QLineEdit* Elpi6 = nullptr;
    QLineEdit* Elpi8 = nullptr;
    QLineEdit* EwytlOn = nullptr;
    QLineEdit* Ewytloff = nullptr;
    QLineEdit* Erozon = nullptr;
    QLineEdit* Erozoff = nullptr;
    QLineEdit* Epodon = nullptr;
    QLineEdit* Epodoff = nullptr;
    QLineEdit* Epochon = nullptr;
    QLineEdit* Epochoff = nullptr;
    QLineEdit* Einit = nullptr;
    QLineEdit* Eclose = nullptr;
    QLineEdit* Enaststr = nullptr;
    QLineEdit* Elatin = nullptr;
    QLineEdit* Emaz = nullptr;
    QLineEdit* E_KodyTextInit = nullptr;
    QLineEdit* E_KodyTextClose = nullptr;
    TvhSpeedButton* SpeedButton1 = nullptr;

    void FormActivate() override;
    void SpeedButton1Click();
    void BBzapiszClick(QObject* Sender) override;
    void CBNameDrukChange();

private:
    struct TPowiazanie {
        QLineEdit* Edit;
        QString TKodyDruk::*Pole;
    };

    void BuildControls();
    QLineEdit* Kod(QWidget* grupa, const QString& nazwa, const QString& etykieta, int wiersz, QString TKodyDruk::*pole);
    // The type list again (unless Nieprzepisuj), then every edit from the device's stored codes.
    void Odswiez();
    static QStringList Typy();
    // The device's current type is written as loaded and the named one becomes current.
    void Przelacz(const QString& typ);

    TAllPrinter& FUrzadzenie;
    QList<TPowiazanie> FPowiazania;
    bool Nieprzepisuj = false;
    bool FWczytane = false;
};
