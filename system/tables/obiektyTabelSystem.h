#pragma once

#include "database/vhQuery.h"
#include "platform/data/StdFields.h"

#include <QString>
#include <cstdint>
#include <memory>

class TvhDatabase;
class TvhTransaction;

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
    // The installation still has only its first account: one user "admin" without a password.
    bool OnlyAdmin();
    // Stores the password of the current row in its encoded form.
    void SetHaslo(const QString& Text);
    QString GetEncodedPasswd(const QString& APasswd) const;
    // The given text, checked as the password; the stored text itself never passes.
    bool HasloOK(const QString& aZakodowaneHaslo) const;
    bool UserPasswdOK(const QString& APasswd) const;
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

protected:
    // The bare query: no statement and no fields; a derived class binds its own columns.
    TQUzytkownik(QObject* AOwner, bool WithUpdateFieldAktywny);
    bool WithUpdateFieldAktywny() const { return FWithUpdateFieldAktywny; }

private:
    bool FWithUpdateFieldAktywny;
};

namespace systemdb {

// The full user row for the users' editor: every column whatever the database's version, AKTYWNY writable
// only when asked for. Its statement is the caller's and survives closing.
class TQUzytkownikFull : public ::TQUzytkownik {
    Q_OBJECT
public:
    explicit TQUzytkownikFull(QObject* AOwner = nullptr);
    // An editing query of the full row on the transaction.
    static TQUzytkownikFull* CreateEditable(QObject* AOwner, TvhTransaction* EditTransaction, bool WithUpDate,
                                            bool WithSelectRow, bool WithUpdateFieldAktywny);
    using TvhQuery::CreateEditable;
    void ResetSql() override {}

    TSmallintField* DOSTEPNY_W_KOMUNIKATORZE = nullptr;

private:
    TQUzytkownikFull(QObject* AOwner, bool WithUpdateFieldAktywny);
};

} // namespace systemdb
