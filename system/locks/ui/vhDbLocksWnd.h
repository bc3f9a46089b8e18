#pragma once

#include "platform/rtl/DateTime.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QCheckBox;
class QFrame;
class TDbLock;
class TLockDef;
struct TDbLockWindows;
class TvhSpeedButton;

// The window of one conflict: the blocked operation, the one that blocks it and, on the details page,
// who started the blocking one and when.
class TfVhDbLocksWnd : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    explicit TfVhDbLocksWnd(QWidget* AOwner = nullptr);

    TvhSpeedButton* SB_details = nullptr;
    QWidget* Panel1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* L_blokada1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* L_blokada2 = nullptr;
    QPlainTextEdit* M_details = nullptr;
    QPushButton* BBok = nullptr;
    QPushButton* BBpomoc = nullptr;

    const TLockDef* LockDef = nullptr;
    const TLockDef* LockDefBlok = nullptr;
    QString Uzytkownik;
    QString Stanowisko;
    QString NazwaObiektu;
    TDateTime DataCzas = 0;

    // Fills the window, starts on the first page with the details button up and runs it modally.
    int Run();
    void SB_detailsClick();
};

// The window of every conflicting lock, with a retry and the choice to hold the own lock meanwhile.
class TfvhDbLocksWndEx : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    explicit TfvhDbLocksWndEx(QWidget* AOwner = nullptr);

    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* L_blokada = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* SGlista = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BBok = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BBpomoc = nullptr;

    // Not owned.
    TDbLock* Caller = nullptr;

    // True when a retry found no conflict and the own lock row is held.
    bool Run();
    void FormCreate();
    void CheckBox1Click();
    void BBokClick();
    // Escape answers as the cancel button does.
    void reject() override;

private:
    void WypelnijListe();
};

// Shows the single-conflict window for the blocked operation and its first conflict.
void PokazOknoBlokady(const TLockDef& LockDef, const TLockDef& LockDefBlok, const QString& Uzytkownik,
                      const QString& Stanowisko, const QString& NazwaObiektu, TDateTime DataCzas);

// Both windows as the lock hooks.
TDbLockWindows OknaBlokad();
// Puts both windows back into the lock hooks.
void ZainstalujOknaBlokad();
