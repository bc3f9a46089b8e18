#pragma once

#include "platform/rtl/DateTime.h"

#include <QColor>
#include <QString>

// The look an alert's HTML page is filled with.
struct TAlertHtmlLook {
    QColor Background = Qt::white;
    QString TitleFontFamily = QStringLiteral("Calibri");
    int TitleFontSize = 13;
    QColor TitleFontColor = QColor(88, 88, 88);
    QString TextFontFamily = QStringLiteral("Arial");
    int TextFontSize = 10;
    QColor TextFontColor = QColor(88, 88, 88);
    bool WasRead = false;
    int DateTableWidth = 64;
    // How far the header table is pulled up: 15 for the old browser engine, else 10.
    int Offset = 10;
};

namespace AlertHtml {

// "#rrggbb" in lower-case hexadecimal.
QString ColorText(const QColor& color);
// The alert's page: the title and the posting date and time in a header table, the text as a paragraph
// whose markup stays as it is.
QString Build(const TAlertHtmlLook& look, TDateTime dateTime, const QString& title, const QString& text);
// Every "<" followed later by ">" is replaced, with everything between, by one blank, from the left.
QString CutHTMLMakers(const QString& aText);

} // namespace AlertHtml
