/*
 * Loads one user account for editing, checks the entered data and passwords against the chosen
 * password rule, and posts the record. Otworz selects the account in the editing transaction;
 * ZapiszEdycje or ZapiszZmianeHasla then runs its checks, stops at the first failure with a code
 * for the entry at fault, and throws if the database refuses the write. Side queries share the
 * single FSql object, so each result must be read before the next one starts. The rule last read
 * by PobierzRegulyHasel stays in the object's fields, and ZapiszZmianeHasla relies on it being
 * loaded beforehand.
 */
#include "system/session/DM_uzytkownik.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "system/register/RejestrOper.h"
#include "system/tables/obiektyTabelSystem.h"

namespace {

constexpr int RozmiarKomunikatu = 100;
// Change tracking of the accounts in the operation register.
constexpr int32_t RejestrUzytkownikow = 1;
// The mask has a fixed length, so it doesn't give away how long the password is.
const QString HasloUkryte = QStringLiteral("*****");

// A new password starts a new validity period of the user's password rule.
void UstawNoweHaslo(systemdb::TQUzytkownikFull& AQuery, const QString& AHaslo)
{
    AQuery.SetHaslo(AHaslo);
    AQuery.DATAZMIANYHASLA->SetAsDateTime(TDateTime::Now());
}

// Lowers only A to Z and leaves other letters as they are: "ŻANETA" becomes "Żaneta". The text is
// taken by value, so the caller's string doesn't change.
QString MaleLiteryAZ(QString text)
{
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = c.toLower();
    return text;
}

} // namespace

TDMuzytkownik::TDMuzytkownik() : FSql(std::make_unique<TvhSQL>())
{
    FTransEdit.SetDefaultDatabase(GlobalSystemDatabase);
    FQuzytkownik.reset(systemdb::TQUzytkownikFull::CreateEditable(nullptr, &FTransEdit, true, false, true));
    FQuzytkownik->SqlSet(QStringLiteral("*"), QStringLiteral("UZYTKOWNIK"),
                         QStringLiteral("ID_UZYTKOWNIK = :ID_UZYTKOWNIK"));
    auto& q = *FQuzytkownik;
    q.SledzZmiany(RejestrUzytkownikow,
                  {q.LOGIN, q.NAZWISKOIMIE, q.ID_GRUPAUZYT, q.HASLO, q.AKTYWNY, q.ID_REGULYHASEL, q.DOSTEPNY_W_KOMUNIKATORZE},
                  1, false, QString());
    // The register notes that the password changed, never the stored text.
    q.HASLO->OnGetText = [](TField*, QString& text, bool) { text = HasloUkryte; };
    q.SetDatabase(GlobalSystemDatabase);
    // Once the post is done the dataset is no longer in insert state, so the state from before the
    // post tells a new account from a changed one. Only a new one gets its company rights here.
    q.AfterPost = [this](TDataSet*) {
        if (FQuzytkownik->BeforePostState() == dsInsert)
            PrawaDoFirmNowego();
    };
}

TDMuzytkownik::~TDMuzytkownik() = default;

// Readies the shared FSql for a new statement: closes the previous one, ties it to the given
// transaction and starts that if it isn't active. The returned reference is the same object each
// time, so a second call ends any result still being read.
TvhSQL& TDMuzytkownik::Zapytanie(TvhTransaction& transaction)
{
    FSql->vhClose(QStringLiteral("-a-e"));
    FSql->SetDatabase(GlobalSystemDatabase);
    FSql->SetTransaction(&transaction);
    if (!transaction.Active())
        transaction.vhBeginTrans(QStringLiteral("-c"));
    return *FSql;
}

void TDMuzytkownik::Otworz(int32_t Id)
{
    if (!FTransEdit.Active())
        FTransEdit.vhBeginTrans(QString());
    // The query has to be closed before the parameter changes, so that opening it again fetches
    // the row of the new Id.
    FQuzytkownik->vhClose(QString());
    FQuzytkownik->ParamByName(QStringLiteral("ID_UZYTKOWNIK")).SetAsInteger(Id);
    if (!FQuzytkownik->vhOpen(QString()))
        throw Exception(FQuzytkownik->LastErrorStr());
}

void TDMuzytkownik::Zamknij() { FQuzytkownik->vhClose(QString()); }

QString TDMuzytkownik::GetNazwaGrupyUz()
{
    TvhSQL& sql = Zapytanie(*GlobalSystemTransaction);
    sql.SetSQL(QStringLiteral("SELECT NAZWAGRUPY FROM GRUPAUZYT WHERE ID_GRUPAUZYT = :ID_GRUPAUZYT"));
    sql.Param(0).SetAsInteger(FQuzytkownik->ID_GRUPAUZYT->AsInteger());
    sql.vhExecQuery(QString());
    // The name is copied before the query is closed; a group that isn't found gives an empty
    // string.
    const QString name = sql.Eof() ? QString() : sql.Field(0).AsString();
    sql.vhClose(QString());
    return name;
}

void TDMuzytkownik::PobierzRegulyHasel(int32_t aId_Uzytkownik, int32_t aId_RegulyHasel)
{
    TvhSQL& sql = Zapytanie(*GlobalSystemTransaction);
    // A non-zero user id finds the rule stored for that user; with 0 the rule is taken by its own
    // id. Both statements list the same columns in the same order, because they are read by index
    // below.
    if (aId_Uzytkownik != 0) {
        sql.SetSQL(QStringLiteral("SELECT R.ID_REGULYHASEL,R.OKRES_WAZN,R.MIN_DL_HASLA,R.ROZNEHASLO FROM REGULYHASEL R "
                                  "JOIN UZYTKOWNIK U on (U.ID_REGULYHASEL = R.ID_REGULYHASEL) WHERE U.ID_UZYTKOWNIK = :ID"));
        sql.Param(0).SetAsInteger(aId_Uzytkownik);
    } else {
        sql.SetSQL(QStringLiteral("SELECT R.ID_REGULYHASEL,R.OKRES_WAZN,R.MIN_DL_HASLA,R.ROZNEHASLO FROM REGULYHASEL R "
                                  "WHERE R.ID_REGULYHASEL = :ID"));
        sql.Param(0).SetAsInteger(aId_RegulyHasel);
    }
    sql.vhExecQuery(QString());
    const bool found = !sql.Eof();
    // With no row found, all values fall back to 0 and false, which the checks take as no minimum
    // length and no demand for a different password. This also clears the rule of an earlier call.
    fId_RegulyHasel = found ? sql.Field(0).AsInteger() : 0;
    fOkresWaznHasla = found ? sql.Field(1).AsInteger() : 0;
    fMinDlHasla = found ? sql.Field(2).AsInteger() : 0;
    fRozneHaslo = found && sql.Field(3).AsInteger() == 1;
    sql.vhClose(QString());
}

bool TDMuzytkownik::LoginZajety(const QString& login)
{
    TvhSQL& sql = Zapytanie(*GlobalSystemTransaction);
    sql.SetSQL(QStringLiteral("SELECT COUNT(ID_UZYTKOWNIK) FROM UZYTKOWNIK WHERE LOWER(LOGIN) = :LOGIN "
                              "AND ID_UZYTKOWNIK <> :ID_UZYTKOWNIK"));
    sql.Param(0).SetAsString(MaleLiteryAZ(login));
    // The account's own row is left out, so saving it with an unchanged login isn't reported as a
    // duplicate.
    sql.Param(1).SetAsInteger(FQuzytkownik->ID_UZYTKOWNIK->AsInteger());
    sql.vhExecQuery(QString());
    const bool taken = !sql.Eof() && sql.Field(0).AsInteger() != 0;
    sql.vhClose(QString());
    return taken;
}

QString TDMuzytkownik::KomunikatMinDlugosci() const
{
    return QStringLiteral("Zgodnie z wybraną regułą hasła, długość nowego hasła powinna wynosić przynajmniej ")
        + QString::number(fMinDlHasla);
}

void TDMuzytkownik::PrawaDoFirmNowego()
{
    // Runs in the editing transaction, the one the new account was posted in, so the account and
    // its rights are committed or rolled back together. The statement adds one row for each row of
    // FIRMA, and none if that table is empty.
    TvhSQL& sql = Zapytanie(FTransEdit);
    sql.SetSQL(QStringLiteral("INSERT INTO PRAWODOFIRMY (ID_FIRMA, ID_UZYTKOWNIK) "
                              "SELECT F.ID_FIRMA, CAST(:ID_UZYTKOWNIK AS INTEGER) AS ID_UZYTKOWNIK FROM FIRMA F"));
    sql.Param(0).SetAsInteger(FQuzytkownik->ID_UZYTKOWNIK->AsInteger());
    if (!sql.vhExecSQL(QString()))
        throw Exception(sql.LastErrorStr());
}

TWynikZapisuUzytkownika TDMuzytkownik::ZapiszEdycje(const TEdycjaUzytkownika& dane)
{
    auto& q = *FQuzytkownik;
    if (dane.Dodawanie && dane.Haslo.isEmpty()
        && !PytanieDomTak(QStringLiteral("Czy na pewno pozostawć puste hasło?"), RozmiarKomunikatu))
        return wzHaslo;
    if (dane.EdycjaHasla && dane.Haslo != dane.HasloPowtorzone) {
        Inf(QStringLiteral("Niezgodność hasła."), RozmiarKomunikatu);
        return wzHasloPowtorzone;
    }
    if (LoginZajety(q.LOGIN->AsString())) {
        Inf(QStringLiteral("Użytkownik z takim indentyfikatorem już istnieje."), RozmiarKomunikatu);
        return wzLogin;
    }
    // The 0 makes the rule come from the record being edited, which may hold a newly chosen rule
    // that isn't posted yet; a lookup by user would still find the old one.
    PobierzRegulyHasel(0, q.ID_REGULYHASEL->AsInteger());
    const QString haslo = dane.Haslo.trimmed();
    // The length is counted after trimming, as the trimmed text is what gets stored. With a
    // minimum of 8, "  abcdef  " has 10 characters but counts as 6 and is refused. An empty
    // password confirmed above is refused here too when the rule sets a minimum.
    if (dane.EdycjaHasla && fMinDlHasla > 0 && haslo.size() < fMinDlHasla) {
        Inf(KomunikatMinDlugosci(), RozmiarKomunikatu);
        return wzHaslo;
    }
    // Set only after all checks have passed, so a refused entry leaves the record's password
    // alone. Without EdycjaHasla the other fields are still posted and the password date stays.
    if (dane.EdycjaHasla)
        UstawNoweHaslo(q, haslo);
    if (!q.vhPost(QString()))
        throw Exception(q.LastErrorStr());
    return wzZapisano;
}

TWynikZapisuUzytkownika TDMuzytkownik::ZapiszZmianeHasla(const TZmianaHasla& dane)
{
    auto& q = *FQuzytkownik;
    const QString aktualne = dane.AktualneHaslo.trimmed();
    const QString nowe = dane.NoweHaslo.trimmed();
    if (!q.UserPasswdOK(aktualne)) {
        Inf(QStringLiteral("Niepoprawne hasło."), RozmiarKomunikatu);
        return wzAktualneHaslo;
    }
    // The question is asked only when the rule has no minimum length; otherwise an empty password
    // goes on to the length check below, where 0 is less than the minimum.
    if (fMinDlHasla == 0 && dane.NoweHaslo.isEmpty()
        && !PytanieDomTak(QStringLiteral("Czy na pewno nowe hasło ma być puste?"), RozmiarKomunikatu))
        return wzNoweHaslo;
    if (dane.NoweHaslo != dane.NoweHasloPowtorzone) {
        Inf(QStringLiteral("Niezgodność powtórzonego hasła."), RozmiarKomunikatu);
        return wzNoweHasloPowtorzone;
    }
    // Both sides are trimmed, and aktualne has already been accepted by UserPasswdOK, so it can
    // stand for the old password.
    if (fRozneHaslo && nowe == aktualne) {
        Inf(QStringLiteral("Nowe hasło musi być różne od starego."), RozmiarKomunikatu);
        return wzNoweHaslo;
    }
    if (fMinDlHasla > 0 && nowe.size() < fMinDlHasla) {
        Inf(KomunikatMinDlugosci(), RozmiarKomunikatu);
        return wzNoweHaslo;
    }
    // Edit mode starts only now, so a failed check doesn't leave the record open for editing.
    // ZapiszEdycje has no such step and works on the state its caller has set.
    if (!q.vhEditIfNeed(QString()))
        throw Exception(q.LastErrorStr());
    UstawNoweHaslo(q, nowe);
    if (!q.vhPost(QString()))
        throw Exception(q.LastErrorStr());
    return wzZapisano;
}

TStanEdycjiHasla TDMuzytkownik::StanEdycjiHasla(Global::Tklawisz kl)
{
    // Exactly one of the two flags is true: F3 sets the first, every other key the second.
    if (kl == Global::F3)
        return {true, false};
    return {false, true};
}
