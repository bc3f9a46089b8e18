#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// A DBF table file written row by row: dBASE III or FoxPro, with the language byte of code page 1250.
// Values are given as text and stored in the field's format; texts are stored in Windows-1250.
class TDbfWriter {
public:
    enum class TFormat { dBase, FoxPro };
    // C character, N number, D date (yyyymmdd), L logical.
    struct TPole {
        QString Nazwa;
        char Typ = 'C';
        int Rozmiar = 10;
        int Dziesietne = 0;
    };

    explicit TDbfWriter(TFormat format) : FFormat(format) {}
    ~TDbfWriter();
    TDbfWriter(const TDbfWriter&) = delete;
    TDbfWriter& operator=(const TDbfWriter&) = delete;

    void DodajPole(const TPole& pole) { FPola.append(pole); }
    const QList<TPole>& Pola() const { return FPola; }
    // Creates the file with its header; raises EInOutError naming the file when it cannot.
    void Utworz(const QString& plik);
    // Missing values are empty; extra values are ignored. A number its field cannot hold raises ERangeError, a
    // text that is no number EConvertError, both naming the column; the file begun is then removed.
    void DodajRekord(const QStringList& wartosci);
    // Writes the record count and the end mark; a failed write (a full disk) removes the file and raises
    // EInOutError naming it.
    void Zamknij();

private:
    QByteArray Wartosc(const TPole& pole, const QString& tekst) const;

    TFormat FFormat;
    QList<TPole> FPola;
    QFile FPlik;
    int FRekordy = 0;
};
