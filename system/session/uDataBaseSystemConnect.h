#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class TvhDatabase;
class TvhTransaction;

// A private connection to the system database, for tools that need one beside the program's own.
class TDataBaseSystemConnect {
public:
    // An empty file name reads the installation's location file beside the executable.
    explicit TDataBaseSystemConnect(const QString& APlikLokalizacji = QString());
    ~TDataBaseSystemConnect();
    TDataBaseSystemConnect(const TDataBaseSystemConnect&) = delete;
    TDataBaseSystemConnect& operator=(const TDataBaseSystemConnect&) = delete;

    // Nothing when connected; a failed test tells where to configure the connection and aborts silently.
    void SystemConnect();
    int32_t GetSystemDatabaseVersion();

    TvhDatabase& SystemDatabase() const { return *FSystemDatabase; }
    TvhTransaction& SystemTransaction() const { return *FSystemTransaction; }

private:
    QString FPlikLokalizacji;
    std::unique_ptr<TvhTransaction> FSystemTransaction;
    std::unique_ptr<TvhDatabase> FSystemDatabase;
};
