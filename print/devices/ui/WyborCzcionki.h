#pragma once

#include <QDialog>

class QComboBox;
class QFontComboBox;

// The font choice of the print settings: a family and a size from 5 to 20 points, without a style.
class TfWyborCzcionki : public QDialog {
    Q_OBJECT

public:
    static constexpr int NajmniejszyRozmiar = 5;
    static constexpr int NajwiekszyRozmiar = 20;

    TfWyborCzcionki(const QString& nazwa, int rozmiar, QWidget* parent = nullptr);

    QString Nazwa() const;
    int Rozmiar() const;

    QFontComboBox* CBNazwa = nullptr;
    QComboBox* CBRozmiar = nullptr;
};
