#pragma once

#include "declarations/edeklaracje/SBCertSelector.h"
#include "windows/edit/formaEDYCJA.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Wybierz certyfikat": the certificates of a store listed by their key-hash texts, with the details of
// the selected one.
class TCertChooser : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TCertChooser(QWidget* AOwner = nullptr);

    QListWidget* certListView = nullptr;
    QLabel* LCertNazwa = nullptr;
    QLabel* LCertOdPalca = nullptr;
    QLabel* LCertWystPrzez = nullptr;
    QLabel* LCertWystDla = nullptr;
    QLabel* LCertOkWaz = nullptr;
    QLabel* LCertUzKlucza = nullptr;
    QPushButton* SB_ShowCert = nullptr;
    QLabel* LPominiete = nullptr;

    // Not owned; refills the list, one item per certificate captioned with its key-hash text.
    const TCertStore* CertStore() const { return FCertStore; }
    void SetCertStore(const TCertStore* AStore);
    // The certificate of the selected item; none when nothing is selected.
    TX509CertificateRef SelectedCert() const;
    // Selects the first item whose key-hash text equals certSha1, both trimmed, compared exactly.
    void SetSelectedCert(const QString& certSha1);
    // The store's files that gave no certificate: named under the details with their reasons.
    void SetSkipped(const QList<TCertificateFolder::TSkipped>& ASkipped);

    // Without a selection "Nie wybrano certyfikatu!" keeps the window open; else it closes with OK.
    void BBzapiszClick(QObject* Sender) override;
    // Clears the selection, then the base's cancel step.
    void BBanulujClick(QObject* Sender) override;
    // Selects the first item when none is.
    void FormActivate() override;
    // Our certificate details window over the selected certificate, or "Nie wybrano certyfikatu!".
    void SB_ShowCertClick();

private:
    void ShowDetails();

    const TCertStore* FCertStore = nullptr;
};
