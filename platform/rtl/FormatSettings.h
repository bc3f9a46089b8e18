#pragma once

#include <QChar>
#include <QString>

// The process-wide number and date formats, as the runtime kept them. The defaults are those of a
// Polish installation; programs and tests may change them (and restore them with TFormatSettingsGuard).
// Date and time patterns use the runtime's letters: d m yy yyyy for dates, h n s z for times.
struct TFormatSettings {
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = QChar(0x00A0);
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString LongDateFormat = QStringLiteral("d mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString CurrencyString = QStringLiteral("zł");
};

// The settings of the process; main thread only.
TFormatSettings& FormatSettings();

// Restores the process settings as they were when it was made, also when an exception leaves the scope.
class TFormatSettingsGuard {
public:
    TFormatSettingsGuard() : FSaved(FormatSettings()) {}
    ~TFormatSettingsGuard() { FormatSettings() = FSaved; }
    TFormatSettingsGuard(const TFormatSettingsGuard&) = delete;
    TFormatSettingsGuard& operator=(const TFormatSettingsGuard&) = delete;

private:
    TFormatSettings FSaved;
};
