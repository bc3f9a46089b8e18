#pragma once

#include <QList>
#include <QString>

#include <functional>

// Squeezing a preview text into the width the device measured: pieces drawn one after another, each
// placed one pixel earlier than its width would put it, spaces first.
namespace TekstOSzerokosci {

struct TKawalek {
    QString Tekst;
    int X = 0;
};

// szerokosc: the preview width of a text in pixels; e: the width to fit in pixels.
QList<TKawalek> Rozloz(const QString& tekst, int e, const std::function<int(const QString&)>& szerokosc);

} // namespace TekstOSzerokosci
