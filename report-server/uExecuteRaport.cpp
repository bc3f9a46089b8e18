#include "report-server/uExecuteRaport.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"

TExecuteRaport::TExecuteRaport(QObject* AOwner) : QObject(AOwner), FFirmaDatabase(new TvhDatabase(this))
{
    FFirmaDatabase->setObjectName(QStringLiteral("FirmaDatabase"));
    FFirmaDatabase->SetLoginPrompt(false);
    GlobalFirmaDatabase = FFirmaDatabase;
}

TExecuteRaport::~TExecuteRaport()
{
    if (GlobalFirmaDatabase == FFirmaDatabase)
        GlobalFirmaDatabase = nullptr;
}

void TExecuteRaport::RUN(TDateTime serverTime) { Q_UNUSED(serverTime); }
