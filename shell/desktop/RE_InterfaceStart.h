#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QProgressBar;
class QWidget;

// The start-up window the main window shows while it starts: the base does nothing with what it is told.
class TfRE_InterfaceStart : public QDialog {
    Q_OBJECT

public:
    explicit TfRE_InterfaceStart(QWidget* AOwner = nullptr);

    virtual void SetNazwaProgramu(const QString& AName);
    virtual void SetPostepUruchomienia(int32_t AValue);
    virtual void SetWersjaProgramu(const QString& AText);
    virtual void Czynnosc(const QString& ATekst);
};

// The start-up window with the program's picture, its version, the step being done and the progress.
class TfStart : public TfRE_InterfaceStart {
    Q_OBJECT

public:
    explicit TfStart(QWidget* AOwner = nullptr);
    ~TfStart() override;

    // The window being shown, null when none is.
    static TfStart* Pokazany();

    QLabel* IM_Prog = nullptr;
    QLabel* LE_wersja = nullptr;
    QLabel* L_co = nullptr;
    QLabel* L_InnaNazwaProgramu = nullptr;
    QProgressBar* PB_progress = nullptr;
    QWidget* PlgPanel = nullptr;
    QLabel* l_plg = nullptr;
    QProgressBar* PB_PlgProgress = nullptr;

    // A name beginning with "res" loads the program's picture; without one "NP_LUMERAK" and the application's
    // title are shown.
    void SetNazwaProgramu(const QString& AName) override;
    void SetPostepUruchomienia(int32_t AValue) override;
    void SetWersjaProgramu(const QString& AText) override;
    void Czynnosc(const QString& ATekst) override;
    void PlgProgress(int32_t aProg, int32_t aTotal, bool aOk, const QString& aPlik);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool FAktywowany = false;
};
