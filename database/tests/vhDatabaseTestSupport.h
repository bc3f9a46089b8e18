#pragma once

#include "database/vhDatabase.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/EnvGuard.h"
#include "testing/FirebirdFixture.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vhdbtest {

// The schema of the database-core tests. The connection logs in as SYSVHR, which owns nothing in an
// embedded database made by another user, so everything is granted to PUBLIC.
inline QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE PARENT (ID INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_PARENT PRIMARY KEY (ID));
CREATE GENERATOR GEN_PARENT;
CREATE GENERATOR GEN_INNA;
SET TERM ^ ;
CREATE PROCEDURE DWA_RAZY (X INTEGER) RETURNS (Y INTEGER, Z VARCHAR(10)) AS
BEGIN
  Y = X * 2;
  Z = 'dwa';
  SUSPEND;
END^
SET TERM ; ^
INSERT INTO PARENT (ID, NAZWA) VALUES (1, 'Łódź');
INSERT INTO PARENT (ID, NAZWA) VALUES (2, 'Kraków');
INSERT INTO PARENT (ID, NAZWA) VALUES (3, 'Gdańsk');
GRANT ALL ON PARENT TO PUBLIC;
GRANT EXECUTE ON PROCEDURE DWA_RAZY TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_PARENT TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_INNA TO PUBLIC;
)");
}

using vhtest::TEnvGuard;

// Collects the texts of messages instead of showing them.
class TMessageCapture {
public:
    TMessageCapture()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Texts << text; };
        FPrevious = MessageRedirect;
        MessageRedirect = &FRedirect;
    }
    ~TMessageCapture() { MessageRedirect = FPrevious; }
    TMessageCapture(const TMessageCapture&) = delete;
    TMessageCapture& operator=(const TMessageCapture&) = delete;

    QStringList Texts;

private:
    TMessageRedirect FRedirect;
    TMessageRedirect* FPrevious = nullptr;
};

// Points the connection at a database file; the location is local unless a server is named.
inline void Locate(TvhDatabase& database, const QString& path, const QString& server = QString())
{
    const QFileInfo info(path);
    database.SetRemoteSerwer(!server.isEmpty());
    database.SetSerwerName(server);
    database.SetDatabaseDir(info.absolutePath());
    database.SetDatabaseFileName(info.fileName());
    database.SetDatabaseFileExt(QString());
    database.PrepareParams();
}

// Points the connection at the temporary database's file; the location is local unless a server is named.
inline void Locate(TvhDatabase& database, const vhtest::TempFirebirdDatabase& file, const QString& server = QString())
{
    Locate(database, file.FilePath(), server);
}

inline void ConnectEmbedded(TvhDatabase& database, const vhtest::TempFirebirdDatabase& file)
{
    Locate(database, file);
    database.SetConnected(true);
}

} // namespace vhdbtest
