#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

class TFontMeasure;

// Text measured as the own PDF writer draws it: the face fontconfig picks for the writer's font, its
// advances and its Windows ascent and descent, at the writer's size in points. Texts are measured in the
// code page the writer gets them in. A font without an installed face measures as the writer's fallback
// font describes it. Each face is opened once and kept with the advances it gave.
class TPdfTextMeasure {
public:
    TPdfTextMeasure();
    ~TPdfTextMeasure();
    TPdfTextMeasure(const TPdfTextMeasure&) = delete;
    TPdfTextMeasure& operator=(const TPdfTextMeasure&) = delete;

    void SetFont(const QString& name, double size, bool bold, bool italic);
    void SetSize(double size) { FSize = size; }
    double Size() const { return FSize; }

    // In points at the font's size.
    double Width(const QString& text);
    double Ascent() const;
    double Descent() const;
    // The distance of two lines: ascent and descent.
    double Height() const { return Ascent() + Descent(); }
    double ExternalLeading() const;
    double AveCharWidth() const;

private:
    // One face in thousandths of its em, as the font descriptor gives them.
    struct TFace {
        std::unique_ptr<TFontMeasure> Measure;
        double Ascent = 800;
        double Descent = 200;
        double ExternalLeading = 0;
        double AveCharWidth = 600;
        QHash<char16_t, double> Advances;
    };

    double Advance(char16_t ch);
    double Points(double thousandths) const { return thousandths * FSize / 1000; }

    std::map<std::tuple<QString, bool, bool>, std::unique_ptr<TFace>> FFaces;
    TFace* FFace = nullptr;
    double FSize = 10;
};
