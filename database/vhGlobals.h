#pragma once

#include "foundation/toolbox/GlobalStartup.h"

#include <QString>
#include <cstdint>

class TvhDatabase;
class TvhTransaction;

// The current company database and its browse transaction, the system database and its transaction:
// the defaults of every new query, statement and transaction. Not owned here; the program that connects
// sets them.
extern TvhDatabase* GlobalFirmaDatabase;
extern TvhTransaction* GlobalFirmaTransaction;
extern TvhDatabase* GlobalSystemDatabase;
extern TvhTransaction* GlobalSystemTransaction;

// The program of the product line that runs; 0 in the report server.
extern int32_t ProgramGroupId;

using Global::TransactionCounter;

// The installation's database password, read at run time from ISC_PASSWORD (empty when unset: embedded
// connections need none). Never log it or put it into a message.
QString GetDbPassword();
