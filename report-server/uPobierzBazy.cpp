#include "report-server/uPobierzBazy.h"

#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Finally.h"
#include "report-server/uConnectToDataBase.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uServerFiles.h"

TPobierzBazy::TPobierzBazy() = default;

TPobierzBazy::~TPobierzBazy() = default;

void TPobierzBazy::PobierzListeBaz(QString& aListaBaz)
{
    // The system database lies beside the company databases and is reached by the same rules; its
    // connector has no log, so its connection lines are not written.
    FConnectToSysDataBase = std::make_unique<TConnectToDataBase>();
    // Freed (and so disconnected) in every case, after the query that reads through it.
    const TFinally freeConnector([this] { FConnectToSysDataBase.reset(); });
    FConnectToSysDataBase->SetOdczytajBazaSet(FBazaSet);
    FConnectToSysDataBase->Connect(ServerFiles::ChangeFileExt(QStringLiteral("systemvh"), FBazaSet->DatabaseFileExt()));

    TvhQuery query;
    query.SetDatabase(FConnectToSysDataBase->DataBase());
    query.SetTransaction(FConnectToSysDataBase->TransactionBrowse());
    query.SetSQL({QStringLiteral("SELECT IDENTYFIKATOR FROM FIRMA")});
    QStringList identifiers;
    if (query.vhOpen(QString())) {
        while (!query.Eof()) {
            identifiers << query.FieldByName(QStringLiteral("Identyfikator"))->AsString();
            query.Next();
        }
    }
    query.vhClose(QString());
    aListaBaz = identifiers.join(u';');
}
