#pragma once

#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"

#include <QString>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class TDBEdit;
class TDataSource;
class TQWARUNKI_PRESELEKCJI_ZEST;

// The statement whose conditions the list window shows; emptied at the end of the program.
extern QString PreselekcjaZestawienie;

// The stored preselection conditions of one statement, with the chosen row's details.
class TFWarunkiPreselekcjiZestawienia : public TfRE_FORMABAZYINFOSZCZEG {
    Q_OBJECT

public:
    static constexpr int32_t kWindowId = 40760;

    explicit TFWarunkiPreselekcjiZestawienia(QWidget* AOwner = nullptr);
    void Mcreate(bool Dictionary) override;
};

// The edit data module of a condition: a new one takes the statement window's current values.
class TDM_WarunkiPreselekcjiZestawienia : public TDmEdycjaV2 {
    Q_OBJECT

public:
    explicit TDM_WarunkiPreselekcjiZestawienia(QObject* AOwner = nullptr, TfShowRaportRtf* AParentRaportRtf = nullptr,
                                               TvhTransaction* AParentTransactionEdit = nullptr);
    ~TDM_WarunkiPreselekcjiZestawienia() override;

    TQWARUNKI_PRESELEKCJI_ZEST* FQWARUNKI_PRESELEKCJI_ZEST() const { return FQuery.get(); }

protected:
    void AfterCreateDM() override;
    void InsertEd() override;
    void EditEd() override;

private:
    std::unique_ptr<TQWARUNKI_PRESELEKCJI_ZEST> FQuery;
};

// The name and the activity of a condition.
class TFWarunkiPreselekcjiZestawieniaEd : public TformaEDYCJAv2 {
    Q_OBJECT

public:
    explicit TFWarunkiPreselekcjiZestawieniaEd(QWidget* AOwner = nullptr);

    void DmEdycjaAssigned() override;
    void FormActivate() override;
    // The check box writes "1" or "0" into AKTYWNY.
    void BeforePostDane() override;

    QLabel* LNazwa = nullptr;
    TDBEdit* DBE_Nazwa = nullptr;
    QCheckBox* DBCB_Aktywny = nullptr;
    TDataSource* DS_WarunkiPreselekcjiZestawienia = nullptr;
};

// "Zapisz jako": the condition under which the statement window's current values are saved.
class TFSaveAsEd : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TFSaveAsEd(QWidget* AOwner = nullptr);

    QLabel* lCaption = nullptr;
    // Each item's data is the condition's id.
    QComboBox* CB_Nazwa = nullptr;
};

// The list of the statement's conditions, modally.
void PokazWarunkiPreselekcji(const QString& AZestawienie);
// Saves the values under the condition the user picks among the menu's conditions (items with an id).
void ZapiszJako(QMenu* APM, const QString& AWartosci);
// Writes the values into the condition AId in a transaction of its own; an error rolls it back and goes on.
void ZapiszWarunki(int32_t AId, const QString& AWartosci);
