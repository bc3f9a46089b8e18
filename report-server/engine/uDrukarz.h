#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The description of a line report: whole lines of text with line-report codes (the character 1
// followed by a code character) for pitch, bold and italic; the line of the character 1 and "." ends it.
class TOpisTekstuRB {
public:
    // Adds one whole line of text; the options are the line's own settings (none are read here).
    void AddLinia(const QString& text, const QString& options);
    // Ends the current line: with nothing on it, a blank line.
    void NastepnaLinia();
    void Clear() { FLinie.clear(); }
    const QStringList& Linie() const { return FLinie; }

private:
    QStringList FLinie;
};

// The line-report printer: prints its description on a printer as a text printer would, on a grid of
// characters whose width follows the pitch codes, six lines to the inch. The job is PostScript in the
// printer-resident Courier faces, handed to the spooler with lp.
class TDrukarzTekstuRB {
public:
    TOpisTekstuRB& Opis() { return FOpis; }
    const QString& Tytul() const { return FTytul; }
    void SetTytul(const QString& value) { FTytul = value; }

    // Prints the description as one job named by the title; an unknown printer or a job the spooler
    // refuses raises Exception.
    void Drukuj(const QString& printerName) const;
    // The job: the description as PostScript pages.
    QByteArray PostScript() const;

private:
    TOpisTekstuRB FOpis;
    QString FTytul;
};
