/*
 * Lets the user pick a font family and size in a small form with OK and Cancel. The constructor
 * fills both boxes from the passed values, and Nazwa and Rozmiar read the boxes directly. Cancel
 * does not restore the starting values, so a caller has to check the dialog's result before using
 * them.
 */
#include "print/devices/ui/WyborCzcionki.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>

#include <algorithm>

TfWyborCzcionki::TfWyborCzcionki(const QString& nazwa, int rozmiar, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fWyborCzcionki"));
    setWindowTitle(QStringLiteral("Czcionka"));
    auto* uklad = new QFormLayout(this);
    CBNazwa = new QFontComboBox(this);
    CBNazwa->setObjectName(QStringLiteral("CBNazwa"));
    CBNazwa->setCurrentFont(QFont(nazwa));
    uklad->addRow(QStringLiteral("Czcionka"), CBNazwa);
    CBRozmiar = new QComboBox(this);
    CBRozmiar->setObjectName(QStringLiteral("CBRozmiar"));
    // Each size is also stored as item data, which Rozmiar reads back as a number.
    for (int r = NajmniejszyRozmiar; r <= NajwiekszyRozmiar; ++r)
        CBRozmiar->addItem(QString::number(r), r);
    // The size is clamped before it becomes an index: 12 gives 12 - 5 = 7, and 30 is cut to 20,
    // giving 15, the last item.
    CBRozmiar->setCurrentIndex(std::clamp(rozmiar, NajmniejszyRozmiar, NajwiekszyRozmiar) - NajmniejszyRozmiar);
    uklad->addRow(QStringLiteral("Rozmiar"), CBRozmiar);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addRow(przyciski);
}

QString TfWyborCzcionki::Nazwa() const { return CBNazwa->currentFont().family(); }

int TfWyborCzcionki::Rozmiar() const { return CBRozmiar->currentData().toInt(); }
