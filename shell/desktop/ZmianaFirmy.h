#pragma once

#include "windows/forms/fRE_formaPODSTAWA.h"

#include <cstdint>
#include <functional>
#include <memory>

class QPushButton;
class QTableView;
class TDataSetTableModel;
class TvhQuery;
class TvhTransaction;

// "Zmiana firmy": the companies of the system database, the one in use selected; the chosen one is made
// current, and closing without a choice makes the previous one current again.
class TfZmianaFirmy : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    // ATransaction: the system database's transaction; AUserId: the logged-in user; AIdFirmy: the current company.
    TfZmianaFirmy(QWidget* AOwner, TvhTransaction* ATransaction, int32_t AUserId, int32_t AIdFirmy);
    ~TfZmianaFirmy() override;

    // Makes the company current; the system data module's switch unless a host gives its own.
    std::function<bool(int32_t AIdFirmy)> SetFirma;

    std::unique_ptr<TvhQuery> Query;
    TDataSetTableModel* Model = nullptr;
    QTableView* Grid = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* B_Anuluj = nullptr;
    QPushButton* B_Pomoc = nullptr;

    // True when a company was chosen and the switch succeeded.
    bool RUN();
    void Wybierz();
    // A click on a column's title sorts by it ascending, then descending, then back to the identifier order.
    void SortujKolumne(int AColumn);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t FIdFirmy;
    int FKolumnaSortu = -1;
    bool FMalejaco = false;
};
