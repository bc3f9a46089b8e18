#pragma once

#include <QString>

class TvhTransaction;

// The run log "TalvoRBApi.log": one UTF-8 line per entry, ended by CR LF, appended and never
// truncated. The file is opened and closed for every line, so a crash loses nothing already written.
// A line starts with the database server's time while the time source has an active transaction,
// otherwise with "." and the local time.
class TLogRaport {
public:
    explicit TLogRaport(const QString& aFileName);

    // A log that cannot be opened drops the line; a failed write raises EInOutError.
    void Write(const QString& aText);

    TvhTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TvhTransaction* value) { FTransaction = value; }
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    TvhTransaction* FTransaction = nullptr;
};
