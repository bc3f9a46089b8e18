/*
 * Holds the one shared settings object, created on first call.
 */
#include "platform/rtl/FormatSettings.h"

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}
