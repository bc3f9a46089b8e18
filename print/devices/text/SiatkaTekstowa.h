#pragma once

#include "print/engine/PrintTypes.h"

#include <QList>
#include <QString>

#include <vector>

// A style marker of a grid line: from column X on the style is in force, or, for a closing marker, the
// styled text has ended.
struct TTextProperties {
    int32_t X = 0;
    bool Wylaczeniowy = false;
    TFontStyles Style = 0;
    int32_t Size = 0;
    QString FontName;
    int32_t Color = 0;
};

using TTextPropertiesList = std::vector<TTextProperties>;

// The character grid of one block of text output: line i is text line i of the block, with its style
// markers kept in column order.
class TSiatkaTekstowa {
public:
    // Overwrites as many characters as the text has from column X of line Y, padding with spaces and
    // adding lines as needed; a styled text gets a marker and a closing marker.
    void WstawTekst(int32_t X, int32_t Y, const QString& aTekst, const QString& aFontName, int32_t aSize,
                    int32_t aColor, TFontStyles aStyle);
    // Appends empty lines until line Y exists.
    void WstawPusteLinie(int32_t Y);
    // A space where the line or the column does not exist.
    QChar PodajZnak(int32_t X, int32_t Y) const;
    void Clear();

    int32_t Count() const { return int32_t(fLinie.size()); }
    const QString& Linia(int32_t i) const { return fLinie[i]; }
    TTextPropertiesList& Znaczniki(int32_t i) { return fZnaczniki[size_t(i)]; }

private:
    // A later marker at the same column stands before the earlier ones.
    static void WstawZnacznik(TTextPropertiesList& aLista, const TTextProperties& aZnacznik);

    QList<QString> fLinie;
    std::vector<TTextPropertiesList> fZnaczniki;
};
