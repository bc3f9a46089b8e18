/*
 * Prints a few results of the toolbox functions to standard output, one after another, and ends
 * with 0. It takes no arguments and keeps no state, so each printed line can be checked by eye on
 * its own.
 */
#include "foundation/mail/VersionInfo.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalWords.h"

#include <QCoreApplication>
#include <QTextStream>

// A short look at the toolbox: the version block, rounding, amounts in words and the holiday calendar.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "wersja: " << Global::GetFileVersionInfoParam(QStringLiteral("FileVersion"))
        << "  (baza firmowa: " << Global::GetFileVersionInfoParam(QStringLiteral("VerBF")) << ")\n";
    out << "ZAOK(2.675; 2) = " << Global::ZAOK(2.675L, 2).ToFixedText(2) << '\n';
    // Made from text, so the amount does not start as a binary approximation of 1234.56.
    const Currency amount = Currency::FromDecimalText(QStringLiteral("1234.56"));
    out << "1234.56 = " << Global::Slownie(amount, true, false, QString(), QString()) << '\n';
    out << "1234.56 = " << Global::SlownieAng(amount, true, false, QString(), QString(), true) << '\n';
    out << "Dni wolne w maju 2026:";
    // The bounds fit May only; another month needs its own last day.
    for (int day = 1; day <= 31; ++day) {
        const TDateTime date = TDateTime::EncodeDate(2026, 5, day);
        if (Global::IsDayOff(date, true))
            out << ' ' << day << ' ' << Global::DzienTygodniaSkrot(date.DayOfWeek());
    }
    out << '\n';
    return 0;
}
