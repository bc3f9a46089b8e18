#pragma once

#include "platform/rtl/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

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

// The tag of a text-printout control value (0 "<10CPI>" ... 8 "</I>"); empty for any other number.
QString GetZnakSterujacy(int32_t value);

} // namespace BiblRF
