/*
 * Works out the dates of report filter presets, switches report templates between plain and
 * scrambled bytes, and turns text-printout tags into line-report codes. GetDateRF only fetches the
 * server's date; GetDateRFOn holds the preset rules and needs no database. The positions in
 * TagNames, TZnakiSterujace and the codes of KodLiniowy correspond, so the three have to change
 * together.
 */
#include "report-server/engine/ScriptFunctionsBiblRF.h"

#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/rtl/Exception.h"

#include <QDate>
#include <iterator>

namespace BiblRF {

namespace {

// Templates written by earlier builds are scrambled with this key: never change it.
constexpr char ScrambleKey = char(0x5A);

const char* const TagNames[] = {"10CPI", "12CPI", "15CPI", "17CPI", "20CPI", "B", "/B", "I", "/I"};

TDateTime Date(const QDate& date) { return TDateTime::FromQDate(date); }

QDate Monday(QDate day)
{
    while (day.dayOfWeek() != Qt::Monday)
        day = day.addDays(-1);
    return day;
}

QDate Sunday(QDate day)
{
    while (day.dayOfWeek() != Qt::Sunday)
        day = day.addDays(1);
    return day;
}

TDateTime NMonthsBack(const QDate& today, int32_t n)
{
    if (n < 0 || n > 65535)
        throw ERangeError(QStringLiteral("Liczba miesięcy wstecz %1 jest poza zakresem 0..65535.").arg(n));
    int year = today.year();
    int month = today.month();
    Global::DecMonths(n, year, month);
    // Only the year and month move; the day number is kept as it is.
    return TDateTime::EncodeDate(year, month, today.day());
}

} // namespace

TDateTime GetDateRF(int32_t preset, bool ranged, bool start, int32_t n)
{
    if (!GlobalFirmaTransaction)
        throw Exception(QStringLiteral("Brak transakcji bazy firmy: nie można odczytać daty serwera."));
    return GetDateRFOn(GlobalFirmaTransaction->GetTimeFromServer().DatePart(), preset, ranged, start, n);
}

TDateTime GetDateRFOn(TDateTime today, int32_t preset, bool ranged, bool start, int32_t n)
{
    const QDate day = today.ToQDate();
    switch (preset) {
    case 1:
        return Date(day);
    case 2:
        return Date(day.addDays(-1));
    case 3:
        // Tomorrow as a single date, but today as either end of a range.
        return Date(ranged ? day : day.addDays(1));
    }
    // The presets below have a meaning only in a range; a single date falls back to today.
    if (!ranged)
        return Date(day);
    switch (preset) {
    case 4:
        return NMonthsBack(day, n);
    case 5:
        // Widened before the minus sign, since the lowest 32-bit number has no positive
        // counterpart. Start plays no part in presets 4 and 5.
        return Date(day.addDays(-qint64(n)));
    case 11:
        return Date(start ? Monday(day) : Sunday(day));
    case 12:
        // Both ends move by a whole week: on Wednesday 10 January 2024 they are 1 and 7 January.
        return Date((start ? Monday(day) : Sunday(day)).addDays(-7));
    case 13:
        return Date(start ? QDate(day.year(), day.month(), 1) : QDate(day.year(), day.month(), day.daysInMonth()));
    case 14: {
        // Starting from the first of the month avoids days the previous month lacks; January leads
        // to December of the year before.
        const QDate previous = QDate(day.year(), day.month(), 1).addMonths(-1);
        return Date(start ? previous : QDate(previous.year(), previous.month(), previous.daysInMonth()));
    }
    case 15:
        return start ? Global::QuarterStart(Date(day)) : Global::QuarterEnd(Date(day));
    case 16: {
        const TDateTime previous = Global::IncQuarters(Date(day), -1);
        return start ? Global::QuarterStart(previous) : Global::QuarterEnd(previous);
    }
    default:
        return Date(day);
    }
}

void KodujDekodujRF(QByteArray& stream)
{
    if (stream.isEmpty() || stream.front() == 'T')
        return;
    QByteArray scrambled(stream.size(), Qt::Uninitialized);
    // XOR with the same key undoes itself, so one loop serves both directions.
    for (qsizetype i = 0; i < stream.size(); ++i)
        scrambled[i] = char(stream[i] ^ ScrambleKey);
    stream = scrambled;
}

QString GetZnakSterujacy(int32_t value)
{
    if (value < 0 || value >= int32_t(std::size(TagNames)))
        return QString();
    return u'<' + QLatin1String(TagNames[value]) + u'>';
}

TZnakiSterujace ZnakSterujacyZTagu(const QString& tag)
{
    for (int32_t value = 0; value < int32_t(std::size(TagNames)); ++value)
        if (tag == GetZnakSterujacy(value))
            return static_cast<TZnakiSterujace>(value);
    return zs10CPI;
}

QString KodLiniowy(TZnakiSterujace value)
{
    // Indexed by the enumeration value; 0 marks a value without a code.
    static const char codes[] = {2, 3, 5, 7, 0, 13, 14, 19, 20};
    if (codes[value] == 0)
        return QString();
    return QString(QChar(1)) + QChar(codes[value]);
}

QString TagiNaKody(const QString& line)
{
    QString result;
    qsizetype at = 0;
    while (at < line.size()) {
        const qsizetype open = line.indexOf(u'<', at);
        if (open < 0) {
            result += line.mid(at);
            break;
        }
        result += line.mid(at, open - at);
        const qsizetype close = line.indexOf(u'>', open + 1);
        if (close < 0) {
            result += line.mid(open);
            break;
        }
        // "A<B>x</B>" becomes A, 1, 13, x, 1, 14. Text outside the tags is copied unchanged.
        result += KodLiniowy(ZnakSterujacyZTagu(line.mid(open, close - open + 1)));
        at = close + 1;
    }
    return result;
}

} // namespace BiblRF
