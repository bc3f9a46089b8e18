/*
 * Reads the users' table, finds users by login and checks their passwords. The seven columns
 * common to both query classes are bound in one place; TQUzytkownik then adds two more according
 * to the database, while TQUzytkownikFull adds its own three regardless of it. Searches open the
 * query if needed and move its cursor, and the password methods work on the row where it stands.
 * So a caller first finds the user and then encodes or checks.
 */
#include "system/tables/obiektyTabelSystem.h"

#include "database/vhDatabase.h"
#include "tables/TableObject.h"
#include "tables/generated/Registry.h"
#include "database/vhFields.h"
#include "system/session/vhUserPaswd.h"


namespace {

// Databases from this version on keep each user's password rules.
constexpr int32_t RegulyHaselVersion = 134;

// AddUserFields picks the bound fields by position, so a change of order here must be repeated
// there.
const tables::TFieldSpec kFields[] = {
    {"ID_UZYTKOWNIK", nullptr, nullptr, nullptr, nullptr, false},
    {"ID_GRUPAUZYT", nullptr, nullptr, nullptr, nullptr, false},
    {"LOGIN", nullptr, nullptr, nullptr, nullptr, false},
    {"NAZWISKOIMIE", nullptr, nullptr, nullptr, nullptr, false},
    {"HASLO", nullptr, nullptr, nullptr, nullptr, false},
    {"DATAZMIANYHASLA", nullptr, nullptr, nullptr, nullptr, false},
    {"OSTLOGOWANIE", nullptr, nullptr, nullptr, nullptr, false},
};

// The columns every user query has, bound to its public fields.
void AddUserFields(TQUzytkownik& query)
{
    // Filled in the order of kFields; the casts below rely on that order and on each column's
    // type.
    TField* fields[std::size(kFields)];
    tables::AddFields(query, tables::DefId_T_systemdb_UZYTKOWNIK, kFields, fields);
    query.ID_UZYTKOWNIK = static_cast<TIntegerField*>(fields[0]);
    query.ID_GRUPAUZYT = static_cast<TIntegerField*>(fields[1]);
    query.LOGIN = static_cast<TStringField*>(fields[2]);
    query.NAZWISKOIMIE = static_cast<TStringField*>(fields[3]);
    query.HASLO = static_cast<TStringField*>(fields[4]);
    query.DATAZMIANYHASLA = static_cast<TDateTimeField*>(fields[5]);
    query.OSTLOGOWANIE = static_cast<TDateTimeField*>(fields[6]);
}

} // namespace

TQUzytkownik::TQUzytkownik(QObject* AOwner, bool WithUpdateFieldAktywny)
    : TvhQuery(AOwner), FWithUpdateFieldAktywny(WithUpdateFieldAktywny)
{
}

TQUzytkownik::TQUzytkownik(QObject* AOwner, TvhDatabase* aDataBase, bool WithUpdateFieldAktywny)
    : TvhQuery(AOwner), FWithUpdateFieldAktywny(WithUpdateFieldAktywny)
{
    CreateCache(QString(), aDataBase);
    // Inside this constructor the call reaches TQUzytkownik's own ResetSql, even when a derived
    // class overrides it.
    ResetSql();
    SetDatabase(aDataBase);
    SetPrimaryTableName(QStringLiteral("UZYTKOWNIK"));
    SetIdColumns(QStringLiteral("ID_UZYTKOWNIK"));
    AddUserFields(*this);
    // Without a database, or with any answer other than nbTrue, AKTYWNY stays null, so users of
    // the field must test the pointer first.
    if (aDataBase && aDataBase->IsFieldUzytkownik_Aktywny() == Global::nbTrue) {
        // The last value makes the column read-only unless the caller asked to update it.
        const tables::TFieldSpec aktywny[] = {{"AKTYWNY", nullptr, nullptr, nullptr, nullptr, !FWithUpdateFieldAktywny}};
        TField* field[1];
        tables::AddFields(*this, tables::DefId_T_systemdb_UZYTKOWNIK, aktywny, field);
        AKTYWNY = static_cast<TSmallintField*>(field[0]);
    }
    // At version 133 ID_REGULYHASEL stays null; from 134 on it is bound.
    if (aDataBase && aDataBase->NrWersji() >= RegulyHaselVersion) {
        const tables::TFieldSpec reguly[] = {{"ID_REGULYHASEL", nullptr, nullptr, nullptr, nullptr, false}};
        TField* field[1];
        tables::AddFields(*this, tables::DefId_T_systemdb_UZYTKOWNIK, reguly, field);
        ID_REGULYHASEL = static_cast<TIntegerField*>(field[0]);
    }
}

bool TQUzytkownik::vhClose(const QString& param)
{
    const bool result = TvhQuery::vhClose(param);
    // Runs whatever the close returned, so a statement set for one opening does not carry over to
    // the next. The call is virtual, and TQUzytkownikFull's empty override keeps the statement
    // there.
    ResetSql();
    return result;
}

void TQUzytkownik::ResetSql() { SqlSet(QStringLiteral("*"), QStringLiteral("UZYTKOWNIK"), QString()); }

bool TQUzytkownik::Admin() const { return ID_GRUPAUZYT->AsInteger() == 1; }

bool TQUzytkownik::FindUser(const QString& aLogin)
{
    if (!Active())
        vhOpen(QString());
    // The rows are compared one by one, which makes the match ignore case without relying on the
    // database's collation. The former position is lost either way.
    for (First(); !Eof(); Next())
        if (LOGIN->AsString().compare(aLogin, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// On success the cursor stays on the user found, so UserPasswdOK can follow directly; 0 means no
// such login.
int32_t TQUzytkownik::FindUserId(const QString& aLogin) { return FindUser(aLogin) ? ID_UZYTKOWNIK->AsInteger() : 0; }

bool TQUzytkownik::OnlyAdmin()
{
    if (!Active())
        vhOpen(QString());
    First();
    if (Eof())
        return false;
    // A second row is enough to decide, so the users are never counted.
    Next();
    if (!Eof())
        return false;
    // The step above went past the only row; the login and password must be read from it again.
    First();
    return LOGIN->AsString().compare(QStringLiteral("admin"), Qt::CaseInsensitive) == 0 && UserPasswdOK(QString());
}

// The encoding takes the row's ID_UZYTKOWNIK, and UserPasswdOK passes it again, so a new row needs
// its id before its password.
void TQUzytkownik::SetHaslo(const QString& Text) { HASLO->SetAsString(GetEncodedPasswd(Text)); }

QString TQUzytkownik::GetEncodedPasswd(const QString& APasswd) const
{
    return ZakodujHaslo(APasswd, ID_UZYTKOWNIK->AsInteger());
}

bool TQUzytkownik::HasloOK(const QString& aZakodowaneHaslo) const
{
    // Whoever can read the stored text must not be able to log in with it: the text given is checked as
    // a password.
    return UserPasswdOK(aZakodowaneHaslo);
}

bool TQUzytkownik::UserPasswdOK(const QString& APasswd) const
{
    return SprawdzHaslo(APasswd, ID_UZYTKOWNIK->AsInteger(), HASLO->AsString());
}

namespace systemdb {

TQUzytkownikFull::TQUzytkownikFull(QObject* AOwner) : TQUzytkownikFull(AOwner, false) {}

TQUzytkownikFull::TQUzytkownikFull(QObject* AOwner, bool WithUpdateFieldAktywny)
    : TQUzytkownik(AOwner, WithUpdateFieldAktywny)
{
    SetPrimaryTableName(QStringLiteral("UZYTKOWNIK"));
    SetIdColumns(QStringLiteral("ID_UZYTKOWNIK"));
    AddUserFields(*this);
    // These columns are added without asking for the database's version, and fields are taken by
    // position below.
    const tables::TFieldSpec rest[] = {
        {"AKTYWNY", nullptr, nullptr, nullptr, nullptr, !WithUpdateFieldAktywny},
        {"ID_REGULYHASEL", nullptr, nullptr, nullptr, nullptr, false},
        {"DOSTEPNY_W_KOMUNIKATORZE", nullptr, nullptr, nullptr, nullptr, false},
    };
    TField* fields[std::size(rest)];
    tables::AddFields(*this, tables::DefId_T_systemdb_UZYTKOWNIK, rest, fields);
    AKTYWNY = static_cast<TSmallintField*>(fields[0]);
    ID_REGULYHASEL = static_cast<TIntegerField*>(fields[1]);
    DOSTEPNY_W_KOMUNIKATORZE = static_cast<TSmallintField*>(fields[2]);
}

TQUzytkownikFull* TQUzytkownikFull::CreateEditable(QObject* AOwner, TvhTransaction* EditTransaction, bool WithUpDate,
                                                   bool WithSelectRow, bool WithUpdateFieldAktywny)
{
    auto* query = new TQUzytkownikFull(AOwner, WithUpdateFieldAktywny);
    // Four arguments select the TvhQuery method, which the using declaration in the class keeps
    // visible beside this static one of the same name.
    query->CreateEditable(EditTransaction, WithUpDate, WithSelectRow, false);
    return query;
}

} // namespace systemdb
