#include "database/uFIBControler.h"

TypOperacji CurrentOperationType = toInne;
