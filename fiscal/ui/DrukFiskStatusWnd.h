#pragma once

#include "fiscal/drivers/DrukFiskStatus.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The dialog "Status drukarki fiskalnej": one page per printer family, switched without tabs. Only the Spark
// page acts: its buttons run the cashier and printer commands of the driver that showed the window.
class TfDrukFiskStatus : public QDialog, public IfDrukFiskStatus {
    Q_OBJECT

public:
    explicit TfDrukFiskStatus(QWidget* parent = nullptr);

    void UstawTekst(TPoleStatusu pole, const QString& tekst) override;
    void UstawLinieGiga(const QStringList& linie) override;
    void PokazStrone(TStronaStatusu strona) override;
    void UstawDrukFisk(TdrukFisk* drukFisk) override;
    int ShowModal() override;

    QStackedWidget* N_Drukarki = nullptr;
    QPushButton* BB_OK = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPlainTextEdit* M_StawkiVAT = nullptr;
    QPlainTextEdit* M_Totalizer = nullptr;
    QListWidget* LB_GigaStatus = nullptr;
    QLabel* L_TotalizerZ = nullptr;
    TdrukFisk* pDrukFisk = nullptr;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    QWidget* StronaPosnet();
    QWidget* StronaElzab();
    QWidget* StronaSpark();
    QWidget* StronaGiga();
    // A column of caption and value labels; the value labels are kept by their field.
    QWidget* Etykiety(const QList<QPair<QString, TPoleStatusu>>& pary);

    QHash<int, QLabel*> FEtykiety;
};

// Installs the window into the drivers' hook.
void ZainstalujOknoStatusuDrukFisk();
