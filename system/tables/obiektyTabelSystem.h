#pragma once

#include "database/vhQuery.h"
#include "platform/data/StdFields.h"

#include <QString>
#include <cstdint>

class TvhDatabase;

// The users of the system database. Its columns follow the database: AKTYWNY only where the table has
// it, ID_REGULYHASEL only from version 134 on.
class TQUzytkownik : public TvhQuery {
    Q_OBJECT
public:
    // A cacheable query of all users of aDataBase.
    TQUzytkownik(QObject* AOwner, TvhDatabase* aDataBase, bool WithUpdateFieldAktywny = false);

    // Closing brings back the statement of all users.
    bool vhClose(const QString& param) override;
    virtual void ResetSql();

    // The current row belongs to the administrators' group.
    bool Admin() const;
    // True and positioned on the first row whose login matches, ignoring case; false past the last row.
    bool FindUser(const QString& aLogin);
    int32_t FindUserId(const QString& aLogin);

    TIntegerField* ID_UZYTKOWNIK = nullptr;
    TIntegerField* ID_GRUPAUZYT = nullptr;
    TStringField* LOGIN = nullptr;
    TStringField* NAZWISKOIMIE = nullptr;
    TStringField* HASLO = nullptr;
    TDateTimeField* DATAZMIANYHASLA = nullptr;
    TDateTimeField* OSTLOGOWANIE = nullptr;
    TSmallintField* AKTYWNY = nullptr;
    TIntegerField* ID_REGULYHASEL = nullptr;

private:
    bool FWithUpdateFieldAktywny;
};
