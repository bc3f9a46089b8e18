#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

// A titled group of radio buttons, one per item, laid out top to bottom; the chosen item by index.
class TRadioGrupa : public QGroupBox {
    Q_OBJECT

public:
    TRadioGrupa(const QString& tytul, const QStringList& pozycje, QWidget* rodzic);

    // -1 while no item is chosen.
    int ItemIndex() const;
    void SetItemIndex(int indeks);
    QRadioButton* Przycisk(int indeks) const { return FPrzyciski.at(indeks); }

private:
    QList<QRadioButton*> FPrzyciski;
};
