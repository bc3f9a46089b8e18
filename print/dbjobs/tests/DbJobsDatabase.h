#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace dbjobstest {

// An embedded system and company database connected as the program's, with the configuration of company
// "FIRMA1" and user "Nowak Anna", the company's data, banks and accounts, places of issue, report headers
// and a table DOK of documents. Kept apart from the tests' sources: the configuration declares the print
// enumerations too.
class TDbJobsDatabase {
public:
    // aCompanyRows: statements run on the company database before the configuration reads it.
    explicit TDbJobsDatabase(const QString& aCompanyRows = QString());
    ~TDbJobsDatabase();
    TDbJobsDatabase(const TDbJobsDatabase&) = delete;
    TDbJobsDatabase& operator=(const TDbJobsDatabase&) = delete;

    // Runs statements on the company database on a fresh attachment.
    void Execute(const QString& aScript) const;
    // Makes a session whose user works at the place of issue (0: none).
    void SetMscWyst(int32_t aId_MscWyst);

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace dbjobstest
