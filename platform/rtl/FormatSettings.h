#pragma once

#include <QChar>
#include <QString>
#include <array>

// The process-wide number and date formats, as the runtime kept them. The defaults are those of a
// Polish installation; programs and tests may change them (and restore them with TFormatSettingsGuard).
// Date and time patterns use the runtime's letters: d m yy yyyy for dates, h n s z for times.
struct TFormatSettings {
    QChar DecimalSeparator = u',';
    // A null character means no thousand separator.
    QChar ThousandSeparator = QChar(0x00A0);
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString LongDateFormat = QStringLiteral("d mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString CurrencyString = QStringLiteral("zł");
    // January first.
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("sty"), QStringLiteral("lut"), QStringLiteral("mar"), QStringLiteral("kwi"),
        QStringLiteral("maj"), QStringLiteral("cze"), QStringLiteral("lip"), QStringLiteral("sie"),
        QStringLiteral("wrz"), QStringLiteral("paź"), QStringLiteral("lis"), QStringLiteral("gru")};
    std::array<QString, 12> LongMonthNames = {
        QStringLiteral("styczeń"), QStringLiteral("luty"),     QStringLiteral("marzec"),
        QStringLiteral("kwiecień"), QStringLiteral("maj"),     QStringLiteral("czerwiec"),
        QStringLiteral("lipiec"),  QStringLiteral("sierpień"), QStringLiteral("wrzesień"),
        QStringLiteral("październik"), QStringLiteral("listopad"), QStringLiteral("grudzień")};
    // Sunday first.
    std::array<QString, 7> ShortDayNames = {QStringLiteral("N"),  QStringLiteral("Pn"), QStringLiteral("Wt"),
                                            QStringLiteral("Śr"), QStringLiteral("Cz"), QStringLiteral("Pt"),
                                            QStringLiteral("So")};
    std::array<QString, 7> LongDayNames = {
        QStringLiteral("niedziela"), QStringLiteral("poniedziałek"), QStringLiteral("wtorek"),
        QStringLiteral("środa"),     QStringLiteral("czwartek"),     QStringLiteral("piątek"),
        QStringLiteral("sobota")};
    // A two-digit year falls in the hundred years that begin this many years before the current one.
    int TwoDigitYearCenturyWindow = 50;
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
