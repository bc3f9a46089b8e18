#pragma once

#include "system/session/DM_uzytkownik.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/formaEDYCJA.h"

#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The account editor: name, full name, password twice behind "Edycja hasła", active flag, group, password
// rule and the messenger flag, saved through the accounts module's checks.
class TfUzytkownicyEd : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TfUzytkownicyEd(TDMuzytkownik& ApDM, QWidget* AOwner = nullptr);

    void BBzapiszClick(QObject* Sender) override;
    void BBanulujClick(QObject* Sender) override;

    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* E_paswd1 = nullptr;
    QLineEdit* E_paswd2 = nullptr;
    QCheckBox* chbEditPasswd = nullptr;
    QCheckBox* DBCB_Aktywny = nullptr;
    QComboBox* DBLCB_Grupy = nullptr;
    QComboBox* DBLCB_RegHasel = nullptr;
    QCheckBox* DBCheckBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills a lookup with the rows of the statement (id, text); the id list follows the items.
    void Lookup(QComboBox* ACombo, QList<int32_t>& AIds, const QString& ASelect, const QString& AFrom,
                const QString& AOrder);
    void DoPol();
    void ZPol();

    TDMuzytkownik& pDM;
    QList<int32_t> FGrupy;
    QList<int32_t> FReguly;
};

// The password change of one account: the current password and the new one twice.
class TfUzytkownicyZmianaHasla : public TformaEDYCJA {
    Q_OBJECT

public:
    explicit TfUzytkownicyZmianaHasla(TDMuzytkownik& ApDM, QWidget* AOwner = nullptr);

    void BBzapiszClick(QObject* Sender) override;
    void BBanulujClick(QObject* Sender) override;

    QLabel* L_Login = nullptr;
    QLabel* L_Nazwisko = nullptr;
    QLabel* L_DataZmiany = nullptr;
    QLineEdit* E_OldPaswd = nullptr;
    QLineEdit* E_paswd1 = nullptr;
    QLineEdit* E_paswd2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDMuzytkownik& pDM;
};

// The edit keys of the users' list: F2, F3 and F5 run the account editor over the user's row through
// the standard key handler; the register notes every saved change.
class TDMuzytkownikEd : public TREDmEdycja {
    Q_OBJECT

public:
    explicit TDMuzytkownikEd(QObject* AOwner = nullptr);
    ~TDMuzytkownikEd() override;

    bool ObsKl(Global::Tklawisz kl, int32_t& Id) override;
    // The password change of the user, with the register writing under that user meanwhile.
    bool ZmianaHasla(int32_t Id, TRejestrOper* ARejestr);
    TDMuzytkownik& DM() { return *FDM; }
    TfUzytkownicyEd* UzytkownicyEd() const { return fUzytkownicyEd.get(); }
    QWidget* GetOknoEd() const override;
    TvhQuery* GetEditQueryP() const override;

private:
    std::unique_ptr<TDMuzytkownik> FDM;
    std::unique_ptr<TfUzytkownicyEd> fUzytkownicyEd;
};

// Makes the session change a user's password through TfUzytkownicyZmianaHasla.
void ZainstalujZmianeHasla();
