#pragma once

#include <QString>

class TvhTransaction;

// The run log "TalvoRBApi.log": one UTF-8 line per entry, ended by CR LF, appended and never
// truncated. The file is opened and closed for every line, so a crash loses nothing already written.
// A line starts with the database server's time while the time source has an active transaction and
// the server answers, otherwise with "." and the local time. Texts come partly from the databases:
// their control characters are replaced, so that one entry never looks like several. The file is
// created readable by its owner and group only.
class TLogRaport {
public:
    explicit TLogRaport(const QString& aFileName);

    // A log that cannot be opened drops the line; a failed write raises EInOutError.
    void Write(const QString& aText);
    // An entry whose detail (an error's message) follows the text after aBreak, the one line break
    // an entry may hold.
    void Write(const QString& aText, const QString& aBreak, const QString& aDetail);

    // Every control character replaced by a blank.
    static QString Clean(const QString& aText);

    TvhTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TvhTransaction* value) { FTransaction = value; }
    const QString& FileName() const { return FFileName; }

private:
    QString Stamp() const;

    QString FFileName;
    TvhTransaction* FTransaction = nullptr;
};
