#pragma once

#include <QString>
#include <cstdint>

// Settings of one database file changed through the configuration service of its server. The server,
// protocol, folder and extension come from the location file; only the file name is the caller's.
// Every operation waits until the server has done it and raises the service's error.
class TvhConfigDb {
public:
    // An empty location file is the default one beside the program.
    explicit TvhConfigDb(const QString& ALocationFile = QString());

    // The file name, with or without its extension, relative to the location file's folder.
    const QString& NazwaBazy() const { return FNazwaBazy; }
    void SetNazwaBazy(const QString& value) { FNazwaBazy = value; }

    void VhSetForcedWrites(bool Value);
    void VhSetSweepInterval(int32_t Value);
    // New attachments are refused; the present ones get Wait seconds to end.
    void VhShutdownDatabase(int32_t Wait);
    void VhBringDatabaseOnline();

    // The database path as the server sees it.
    QString DatabasePath() const;

private:
    enum class TKind { ForcedWrites, SweepInterval, Shutdown, Online };
    void Run(TKind Kind, int32_t Value);

    QString FLocationFile;
    QString FNazwaBazy;
};
