#pragma once

#include "platform/rtl/WholeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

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
    // Begins the file with its header beside its target; raises EInOutError naming the file when it cannot.
    void Utworz(const QString& plik, TWholeFile::TAccess dostep, TWholeFile::TMode tryb = TWholeFile::TMode::Replace);
    // Missing values are empty; extra values are ignored. A number its field cannot hold raises ERangeError, a
    // text that is no number EConvertError, both naming the column; the file begun is then dropped.
    void DodajRekord(const QStringList& wartosci);
    // Writes the record count and the end mark and puts the complete file in place. A file not closed, or one
    // whose writing failed, is dropped: whatever stood under its name stays.
    void Zamknij();

private:
    QByteArray Wartosc(const TPole& pole, const QString& tekst) const;
    void Zapisz(const QByteArray& bajty);

    TFormat FFormat;
    QList<TPole> FPola;
    std::unique_ptr<TWholeFile> FPlik;
    int FRekordy = 0;
};
