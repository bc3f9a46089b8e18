#pragma once

#include <QList>
#include <QString>

// One item of a description line: its opening (0 for a code standing outside any item) and its whole
// markup, from the opening code through the closing SOH "0".
struct TPozycjaOpisu {
    QChar Otwarcie;
    QString Tekst;

    bool JestTekstem() const { return Otwarcie.unicode() == u'Y'; }
    // The options and text after the opening code and its parameter character, without the closing code.
    QString Tresc() const;
    // The parameter character's number (255 read as 1); 0 when the item has none.
    int Parametr() const;
};

// The items of a line in order.
QList<TPozycjaOpisu> RozbijNaPozycje(const QString& linia);

// Whether the text holds the code SOH c, codes being read in pairs from the left.
bool MaKod(const QString& tekst, QChar c);
// Removes every code SOH c; true when one was there.
bool UsunKod(QString& tekst, QChar c);
// The text with every code removed.
QString BezKodow(const QString& tekst);
