#pragma once

#include "windows/edit/formaEDYCJA.h"

#include <memory>

class QAction;
class QListWidget;
class TDefDokIParametryNaDate;

// Parameters, their dated values and the values' definitions in three lists over the caller's dated
// parameters (the company's own, read at Run, when the caller gives none), with the add and delete actions of
// each level.
class TfDefDokIParametryNaDate : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TfDefDokIParametryNaDate(QWidget* AOwner = nullptr);
    ~TfDefDokIParametryNaDate() override;

    TDefDokIParametryNaDate* DefDokIParametryNaDate() const { return FDefDokIParametryNaDate; }
    void SetDefDokIParametryNaDate(TDefDokIParametryNaDate* AValue) { FDefDokIParametryNaDate = AValue; }

    // Fills the lists and shows the window modally; true when it ended with OK.
    bool Run();
    void BBzapiszClick(QObject* Sender) override;

    QListWidget* LB_Parametry = nullptr;
    QListWidget* LB_wart = nullptr;
    QListWidget* LB_DefDok = nullptr;
    QAction* AD_AddWart = nullptr;
    QAction* AD_DeleteWart = nullptr;
    QAction* AD_AddDef = nullptr;
    QAction* AD_DeleteDef = nullptr;

private:
    void WypelnijParametry();
    void WypelnijWartosci();
    void WypelnijDefDok();
    // Widens the window when the lists, widened to their texts, need more than the panel has.
    void DopasujDoList();
    // Runs an action (its errors are shown) and fills the lists again.
    void Wykonaj(const std::function<void()>& AAkcja);
    void AddWart();
    void DeleteWart();
    void AddDef();
    void DeleteDef();

    TDefDokIParametryNaDate* FDefDokIParametryNaDate = nullptr;
    std::unique_ptr<TDefDokIParametryNaDate> FWlasneParametry;
};
