#pragma once

#include "archive/copy/Archiw.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// One company of the archiving window's list.
struct TArchiwFirma {
    QString Skrot;
    QString Opis;
    // Invalid while the company has never been archived.
    QDateTime DataOstArchiwizacji;
    bool Blokada = false;
    QString Komputer;
    QString Uzytkownik;
};

// One column of a company row: its text between two distances from the row's left edge, in pixels.
struct TKolumnaFirmy {
    int Od = 0;
    int Do = 0;
    QString Tekst;
};

// The data-copy dialog: the companies with their last archiving and lock, the folder of the copy and what
// to archive. "Archiwizuj" makes the copy of each ticked company as the program makes it at closing, with its
// progress windows, into the folder given; leaving it before anything was archived is confirmed.
class TfArchiw : public QDialog {
    Q_OBJECT

public:
    explicit TfArchiw(QWidget* AOwner = nullptr);
    ~TfArchiw() override;

    // Fills the list (the dialog owns it from now on).
    void UstawFirmy(const QList<TArchiwFirma>& AFirmy);
    // The columns of a company's row as the list draws them, from the left edge of the row's text.
    QList<TKolumnaFirmy> KolumnyWiersza(const TArchiwFirma& AFirma) const;
    // Where a row's text starts in the list's viewport: the columns and their titles count from there.
    int PoczatekTekstu() const;

    void BitBtn1Click();
    // The copies of the ticked companies ("Archiwizuj wszystko" ticks them all), each asked for now, with the system
    // data when "Archiwizuj dane systemowe" is ticked and the opener allows it (Parametry): the
    // interval between the copies at closing does not hold it back. Says where the copies were written; a
    // copy that fails says so itself.
    void BitBtn2Click();
    // Closing frees the company list.
    void done(int r) override;

protected:
    // The dialog opens in the middle of the screen.
    void showEvent(QShowEvent* event) override;
    // Another font sizes the columns again.
    void changeEvent(QEvent* event) override;

public:

    QFrame* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* edArch = nullptr;
    QCheckBox* CBSystem = nullptr;
    QCheckBox* CBWszys = nullptr;
    QListWidget* CheckListBox = nullptr;
    // The columns' titles over the list.
    QWidget* Naglowki = nullptr;
    std::unique_ptr<QList<TArchiwFirma>> ListaFirm;
    // The configuration's settings of the copy, given by the opener; the folder is the window's.
    TArchiwParams Parametry;
    bool ZArchiwizowano = false;
    QString GdzieArch;
    QString SkadArch;

private:
    // Each column as wide as its title and the widest of its texts, never narrower than its usual width;
    // the titles stand over their columns.
    void UlozKolumny();

    // Where each column starts, and where the last one ends.
    QList<int> FGranice;
};
