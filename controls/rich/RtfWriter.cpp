/*
 * Turns a QTextDocument into RTF in one walk over its blocks and their fragments. Write builds the
 * body first, because Run registers fonts and colours in TTables as it meets them; only then can
 * the header list them, and it is put in front. Each run is a group of its own, so no formatting
 * has to be switched off again.
 */
#include "controls/rich/RtfWriter.h"

#include "platform/rtl/CodePage.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace RtfWriter {

namespace {

// Tables of fonts and colours, numbered as they are first met.
class TTables {
public:
    int Font(const QString& family)
    {
        const qsizetype index = FFonts.indexOf(family);
        if (index >= 0)
            return int(index);
        FFonts << family;
        return int(FFonts.size() - 1);
    }
    // Colour numbers start at 1: 0 is the reader's automatic colour.
    int Colour(const QColor& colour)
    {
        // rgb() leaves out the alpha, so colours that differ only in transparency share one
        // number.
        const QRgb rgb = colour.rgb();
        for (qsizetype i = 0; i < FColours.size(); ++i) {
            if (FColours[i] == rgb)
                return int(i + 1);
        }
        FColours << rgb;
        return int(FColours.size());
    }
    QString Header() const
    {
        QString result = QStringLiteral("{\\fonttbl");
        for (qsizetype i = 0; i < FFonts.size(); ++i)
            result += QStringLiteral("{\\f%1\\fnil\\fcharset238 %2;}").arg(i).arg(FFonts[i]);
        // The lone ";" is the empty entry 0, which keeps the listed colours in step with the
        // numbers Colour gives out.
        result += QStringLiteral("}\r\n{\\colortbl ;");
        for (const QRgb rgb : FColours)
            result += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
        return result + QStringLiteral("}\r\n");
    }

private:
    QStringList FFonts;
    QList<QRgb> FColours;
};

QString Escaped(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            result += u'\\';
            result += c;
        } else if (u == u'\t') {
            result += QStringLiteral("\\tab ");
        } else if (u == QChar::LineSeparator) {
            result += QStringLiteral("\\line ");
        } else if (u >= 32 && u < 128) {
            result += c;
        } else {
            // "?" stays as the fallback unless ByteOf puts another byte in its place.
            unsigned char byte = '?';
            CodePage::ByteOf(u, CodePage::Ansi, byte);
            result += QStringLiteral("\\u%1\\'%2").arg(int(int16_t(u))).arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return result;
}

QString Alignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    return QStringLiteral("\\ql");
}

QString Run(const QTextCharFormat& format, const QString& text, TTables& tables)
{
    // A font without a positive point size is written as 10 points. Sizes are rounded to
    // half-points, so 10.3 becomes "\fs21" and reads back as 10.5.
    const double size = format.font().pointSizeF() > 0 ? format.font().pointSizeF() : 10;
    QString result = QStringLiteral("{\\f%1\\fs%2").arg(tables.Font(format.font().family())).arg(qRound(size * 2));
    if (format.fontWeight() >= QFont::Bold)
        result += QStringLiteral("\\b");
    if (format.fontItalic())
        result += QStringLiteral("\\i");
    if (format.fontUnderline())
        result += QStringLiteral("\\ul");
    if (format.fontStrikeOut())
        result += QStringLiteral("\\strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        result += QStringLiteral("\\sub");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        result += QStringLiteral("\\super");
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        result += QStringLiteral("\\cf%1").arg(tables.Colour(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        result += QStringLiteral("\\highlight%1").arg(tables.Colour(format.background().color()));
    // The space ends the last control word; without it a text starting with "5" would turn "\fs20"
    // into "\fs205".
    return result + u' ' + Escaped(text) + u'}';
}

} // namespace

QString Write(const QTextDocument& document)
{
    TTables tables;
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // "\pard" clears what the previous paragraph set, since paragraph settings otherwise carry
        // over.
        body += QStringLiteral("\\pard") + Alignment(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                body += Run(fragment.charFormat(), fragment.text(), tables);
        }
        // "\par" goes between paragraphs only: three blocks give two, and reading them back adds
        // no empty paragraph at the end.
        if (block.next().isValid())
            body += QStringLiteral("\\par\r\n");
    }
    // Registered last, so it takes a new number only if no run used it; a document without text
    // still gets a font 0 for "\deff0".
    tables.Font(document.defaultFont().family());
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\r\n") + tables.Header() + body + QStringLiteral("}\r\n");
}

} // namespace RtfWriter
