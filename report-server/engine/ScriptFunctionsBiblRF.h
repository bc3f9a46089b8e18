#pragma once

#include "platform/rtl/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <set>

// The report helpers of the module BiblRF that report scripts call: date presets of the date filters,
// the scrambling of report templates and the control tags of text printouts.
namespace BiblRF {

// The date a date-filter preset stands for (1 today ... 16 previous quarter), taken from the database
// server's today. EConvertError for preset 4 on a day the target month lacks, ERangeError for its N
// outside 0..65535.
TDateTime GetDateRF(int32_t preset, bool ranged, bool start, int32_t n);
// The same with today given.
TDateTime GetDateRFOn(TDateTime today, int32_t preset, bool ranged, bool start, int32_t n);

// Scrambles a plain template or unscrambles a scrambled one in place; a stream beginning with "T" is a
// plain definition and stays as it is.
void KodujDekodujRF(QByteArray& stream);

// The control values of text printouts: pitch, bold and italic.
enum TZnakiSterujace { zs10CPI, zs12CPI, zs15CPI, zs17CPI, zs20CPI, zsBoldOn, zsBoldOff, zsItalicOn, zsItalicOff };
using TZnakiSterujaceSet = std::set<TZnakiSterujace>;

// The tag of a text-printout control value (0 "<10CPI>" ... 8 "</I>"); empty for any other number.
QString GetZnakSterujacy(int32_t value);
// The value of a tag, compared exactly; a text that is no tag gives zs10CPI.
TZnakiSterujace ZnakSterujacyZTagu(const QString& tag);
// The line-report code of a value: the character 1 and the code character; empty for zs20CPI, which
// line reports do not know.
QString KodLiniowy(TZnakiSterujace value);
// A line of the text form with its tags replaced by line-report codes; an unterminated tag at the end
// stays as it is.
QString TagiNaKody(const QString& line);

} // namespace BiblRF
