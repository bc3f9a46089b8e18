#pragma once

#include <QString>
#include <memory>

class TConnectToDataBase;
class TOdczytajBazaSet;

// Reads the identifiers of the company databases from the table FIRMA of the system database.
class TPobierzBazy {
public:
    TPobierzBazy();
    ~TPobierzBazy();
    TPobierzBazy(const TPobierzBazy&) = delete;
    TPobierzBazy& operator=(const TPobierzBazy&) = delete;

    // The identifiers joined by ";"; raises when the system database cannot be read.
    void PobierzListeBaz(QString& aListaBaz);

    TOdczytajBazaSet* BazaSet() const { return FBazaSet; }
    void SetBazaSet(TOdczytajBazaSet* value) { FBazaSet = value; }

private:
    TOdczytajBazaSet* FBazaSet = nullptr;
    std::unique_ptr<TConnectToDataBase> FConnectToSysDataBase;
};
