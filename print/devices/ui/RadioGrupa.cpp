/*
 * Builds a group box of radio buttons whose list order gives the index, with the choice held by
 * the buttons alone.
 */
#include "print/devices/ui/RadioGrupa.h"

#include <QRadioButton>

TRadioGrupa::TRadioGrupa(const QString& tytul, const QStringList& pozycje, QWidget* rodzic) : QGroupBox(tytul, rodzic)
{
    for (int i = 0; i < pozycje.size(); ++i) {
        auto* przycisk = new QRadioButton(pozycje[i], this);
        // Rows are 20 pixels apart: item 0 sits at y 18, item 2 at y 58.
        przycisk->setGeometry(10, 18 + i * 20, 220, 20);
        FPrzyciski << przycisk;
    }
}

int TRadioGrupa::ItemIndex() const
{
    for (int i = 0; i < FPrzyciski.size(); ++i)
        if (FPrzyciski[i]->isChecked())
            return i;
    return -1;
}

void TRadioGrupa::SetItemIndex(int indeks)
{
    // An index out of range, -1 included, leaves the current choice unchanged.
    if (indeks >= 0 && indeks < FPrzyciski.size())
        FPrzyciski[indeks]->setChecked(true);
}
