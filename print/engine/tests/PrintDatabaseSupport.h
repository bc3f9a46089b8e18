#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace printtest {

// An embedded system database with the print settings tables, connected as the program's system
// database, and the program's configuration for one workstation in one company. Kept apart from the
// tests' own sources: the configuration declares the print enumerations too.
class TPrintDatabase {
public:
    TPrintDatabase();
    ~TPrintDatabase();
    TPrintDatabase(const TPrintDatabase&) = delete;
    TPrintDatabase& operator=(const TPrintDatabase&) = delete;

    void SetFirma(int32_t aId);
    int32_t StanowiskoId() const;
    // The station parameter's stored text; empty when it is not there.
    QString StationParam(int32_t aNumber) const;
    // The rows of a statement on a fresh attachment, columns joined by "|".
    QStringList Rows(const QString& aSql) const;
    // Runs statements on a fresh attachment.
    void Execute(const QString& aScript) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace printtest
