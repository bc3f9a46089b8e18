/*
 * Turns an alert's look, time and texts into one HTML string, and separately replaces the tags of
 * a text with blanks. The functions keep no state: Build calls ColorText for the colours it
 * writes, while CutHTMLMakers works alone on a copy of its input.
 */
#include "shell/alerts/AlertHtml.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

namespace AlertHtml {

QString ColorText(const QColor& color)
{
    // Two digits are forced per channel, so 88 gives "58" and 5 gives "05"; alpha is dropped.
    return QString::asprintf("#%.2x%.2x%.2x", color.red(), color.green(), color.blue());
}

QString Build(const TAlertHtmlLook& look, TDateTime dateTime, const QString& title, const QString& text)
{
    const QString weight = look.WasRead ? QStringLiteral("font-weight: normal") : QStringLiteral("font-weight: bold");
    const QString textColor = ColorText(look.TextFontColor);
    const QString style =
        QStringLiteral("h3{font-family:%1;font-size:%2pt;color:%3;margin-top: 0px;margin-bottom: 0px;"
                       "word-wrap: break-word;%4}p{font-family:%5;margin-top: 0px;font-size:%6pt;color:%7;"
                       "word-wrap: break-word;}td{padding-bottom: 0px;padding-top: 0px;}body{margin-right: 0px;}")
            .arg(look.TitleFontFamily)
            .arg(look.TitleFontSize)
            .arg(ColorText(look.TitleFontColor), weight, look.TextFontFamily)
            .arg(look.TextFontSize)
            .arg(textColor);
    const QString dateCell = QStringLiteral("<TR><TD align=\"center\" style=\"color:%1\">%2</TD></TR>");
    const QString dates =
        dateCell.arg(textColor, FormatDateTime(FormatSettings().ShortDateFormat, dateTime))
        + dateCell.arg(textColor, FormatDateTime(FormatSettings().LongTimeFormat, dateTime));
    // The title and the text are joined with + and not passed to arg, so a "%1" inside them stays
    // as written.
    return QStringLiteral("<HTML style=\"border:none;background-color:%1\"><STYLE>%2</STYLE><HEADER>")
               .arg(ColorText(look.Background), style)
        + QStringLiteral("<TABLE style=\"width:100%; margin-top: -%1px; margin-left: -5px\"><TR><TD><H3>")
              .arg(look.Offset)
        + title
        + QStringLiteral("</H3></TD><TD style=\"width:%1px;border-left: 0px; vertical-align:top; padding-bottom: 0px; "
                         "padding-top: 0px\"><TABLE style=\"font-size:8pt;font-family:Arial;\">")
              .arg(look.DateTableWidth)
        + dates + QStringLiteral("</TABLE></TD></TR></TABLE></HEADER><BODY><P>") + text
        + QStringLiteral("</P></BODY></HTML>");
}

QString CutHTMLMakers(const QString& aText)
{
    QString result = aText;
    for (;;) {
        // Each pass removes at least one "<" and adds none, so the loop ends: "<b>Hi</b>" becomes
        // " Hi</b>", then " Hi ".
        const qsizetype open = result.indexOf(u'<');
        if (open < 0)
            return result;
        const qsizetype close = result.indexOf(u'>', open + 1);
        // With no ">" after the first "<" no later one can have any either, so "a < b" comes back
        // unchanged.
        if (close < 0)
            return result;
        result.replace(open, close - open + 1, QStringLiteral(" "));
    }
}

} // namespace AlertHtml
