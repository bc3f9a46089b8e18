#include "controls/lists/SlownikServices.h"

TGlobalEvent& GlobalEventInstance()
{
    static TGlobalEvent instance;
    return instance;
}
