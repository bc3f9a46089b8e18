#pragma once

#include "foundation/forms/XPForm.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;

// The pick-one dialog "Wybór": rows of texts the caller adds, of which the user picks one.
class TformaWyb : public TXPForm {
    Q_OBJECT

public:
    // typ has no effect; a position of 0, 0 centres the dialog on the screen.
    TformaWyb(QWidget* Aowner, const QString& tytul, int x, int y, const QString& typ);

    QTableWidget* SG = nullptr;
    QPushButton* BBok = nullptr;
    QPushButton* BBanuluj = nullptr;

    // The columns: their titles (a first title "bn" means no header row) and widths; raises Exception
    // "Błąd wywołania procedury wyboru." when the counts differ.
    void UstawQwyb(const QStringList& nazwy, const QList<int>& dlugosci);
    // Appends a row; raises Exception "Błąd dodania pozycji w procedurze wyboru." for a wrong count.
    void Add(const QStringList& pozycja);
    int RowCount() const { return FrowCount; }
    // The chosen row's number (the first item is 1 under a header row, else 0), -1 when cancelled.
    int RunNr();
    // The first cell of the chosen row, empty when cancelled.
    QString RunSt();
    void SGDblClick();

private:
    int Show();

    int Fx;
    int Fy;
    bool Fnaglowek = false;
    int FrowCount = 0;
};
