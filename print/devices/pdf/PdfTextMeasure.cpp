/*
 * Texts are measured in thousandths of the em and scaled to points only when a value is asked for.
 * SetFont picks the current face, opening it on first use, and the widths and line metrics all
 * read that face, so the constructor selects one before anything can be measured.
 */
#include "print/devices/pdf/PdfTextMeasure.h"

#include "platform/pdf/FontSource.h"
#include "platform/rtl/CodePage.h"

namespace {

// The unit the widths and the descriptor of a PDF font are given in.
constexpr double Thousandths = 1000;

// The advance the writer's fallback font gives a character it has no face for.
constexpr double FallbackAdvance = 600;

} // namespace

TPdfTextMeasure::TPdfTextMeasure() { SetFont(QStringLiteral("Arial"), 10, false, false); }

TPdfTextMeasure::~TPdfTextMeasure() = default;

void TPdfTextMeasure::SetFont(const QString& name, double size, bool bold, bool italic)
{
    FSize = size;
    // The size is not part of the key because the cached values do not depend on it. The faces are
    // held by pointer, so FFace stays valid when the map grows.
    std::unique_ptr<TFace>& face = FFaces[{name, bold, italic}];
    if (!face) {
        face = std::make_unique<TFace>();
        auto measure = std::make_unique<TFontMeasure>(FontSource::Match(name, bold, italic), Thousandths, italic);
        // A face that cannot be measured keeps the defaults of TFace and a null Measure; the entry
        // stays cached, so the font is not matched again.
        if (measure->IsValid()) {
            const TFontTextMetrics metrics = measure->Metrics();
            face->Ascent = metrics.Ascent;
            face->Descent = metrics.Descent;
            face->ExternalLeading = metrics.ExternalLeading;
            face->AveCharWidth = metrics.AveCharWidth;
            face->Measure = std::move(measure);
        }
    }
    FFace = face.get();
}

double TPdfTextMeasure::Advance(char16_t ch)
{
    // At 10 points three characters of the fallback come to 3 * 600 * 10 / 1000 = 18 points.
    if (!FFace->Measure)
        return FallbackAdvance;
    const auto known = FFace->Advances.constFind(ch);
    if (known != FFace->Advances.constEnd())
        return *known;
    return *FFace->Advances.insert(ch, FFace->Measure->CharExtent(ch));
}

double TPdfTextMeasure::Width(const QString& text)
{
    double sum = 0;
    for (const QChar ch : CodePage::Decode(CodePage::Encode(text, CodePage::Ansi), CodePage::Ansi))
        sum += Advance(ch.unicode());
    return Points(sum);
}

double TPdfTextMeasure::Ascent() const { return Points(FFace->Ascent); }

double TPdfTextMeasure::Descent() const { return Points(FFace->Descent); }

double TPdfTextMeasure::ExternalLeading() const { return Points(FFace->ExternalLeading); }

double TPdfTextMeasure::AveCharWidth() const { return Points(FFace->AveCharWidth); }
