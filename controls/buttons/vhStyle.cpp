#include "controls/buttons/vhStyle.h"

TvhStyle& TvhStyle::Instance()
{
    static TvhStyle style;
    return style;
}
