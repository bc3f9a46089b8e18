/*
 * Writes a contractor's repeated personal and address data with one update statement, and rereads
 * an object's row after a change. Zapisz runs its own statement on the database and transaction of
 * the object passed in, so the update is committed or rolled back together with that object's
 * other work. OdczytajPonownie then serves to bring the object's own rows up to date.
 */
#include "tables/document-lines-forms-payroll/DaneKontrah.h"

#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "platform/rtl/DateTime.h"
#include "tables/KonfigHooks.h"

#include <QStringList>

namespace danekontrah {

// "PL 12-34" gives "1234"; "brak" with the number 42 gives "42". Only the characters 0 to 9 count
// as digits.
QString NipW(const QString& nip, int32_t nrUnik)
{
    QString cyfry;
    for (QChar c : nip)
        if (c >= u'0' && c <= u'9')
            cyfry += c;
    return cyfry.isEmpty() ? QString::number(nrUnik) : cyfry;
}

QVariant IdLubNull(int32_t id) { return id == 0 ? QVariant() : QVariant(id); }

namespace {

// Only a null variant writes NULL; a variant holding 0 is written as 0, which is why ids go
// through IdLubNull first.
void UstawId(TFbSQLVar& parametr, const QVariant& id)
{
    if (id.isNull())
        parametr.SetNull();
    else
        parametr.SetAsInteger(id.toInt());
}

} // namespace

void Zapisz(TvhQuery& obiekt, const TDaneKontrah& dane)
{
    TvhSQL polecenie;
    polecenie.SetDatabase(obiekt.Database());
    polecenie.SetTransaction(obiekt.Transaction());
    // Each piece after the first column brings its own leading comma, so the optional PESEL can be
    // left out without disturbing the list.
    QStringList sql{QStringLiteral("update danekontrah set "), QStringLiteral("ID_KRAJ = :ID_KRAJ"),
                    QStringLiteral(",ID_WOJEWODZTWO = :ID_WOJEWODZTWO"), QStringLiteral(",ID_UZYTKOWNIK = :ID_UZYTKOWNIK"),
                    QStringLiteral(",NAZWADL = :NAZWADL"), QStringLiteral(",NIP = :NIP"), QStringLiteral(",NIPW = :NIPW")};
    for (const char* kolumna : AdresKolumny)
        sql << u',' + QLatin1String(kolumna) + QStringLiteral(" = :") + QLatin1String(kolumna);
    if (dane.Pesel)
        sql << QStringLiteral(",PESEL = :PESEL");
    sql << QStringLiteral(",DATAZMIANY = :DATAZMIANY") << QStringLiteral("where id_kontrah = :ID_KONTRAH");
    polecenie.SQL() = sql;
    polecenie.vhPrepare(QString());
    UstawId(polecenie.ParamByName(QStringLiteral("ID_KRAJ")), dane.IdKraj);
    UstawId(polecenie.ParamByName(QStringLiteral("ID_WOJEWODZTWO")), dane.IdWojewodztwo);
    polecenie.ParamByName(QStringLiteral("ID_UZYTKOWNIK")).SetAsInteger(tables::AktUser());
    polecenie.ParamByName(QStringLiteral("NAZWADL")).SetAsString(dane.NazwaDl);
    polecenie.ParamByName(QStringLiteral("NIP")).SetAsString(dane.Nip);
    polecenie.ParamByName(QStringLiteral("NIPW")).SetAsString(dane.NipW);
    for (size_t i = 0; i < AdresKolumny.size(); ++i)
        polecenie.ParamByName(QLatin1String(AdresKolumny[i])).SetAsString(dane.Adres[i]);
    // Must follow the same condition as the statement text, where this parameter exists only when
    // Pesel is set.
    if (dane.Pesel)
        polecenie.ParamByName(QStringLiteral("PESEL")).SetAsString(*dane.Pesel);
    polecenie.ParamByName(QStringLiteral("DATAZMIANY")).SetAsDateTime(TDateTime::Now());
    polecenie.ParamByName(QStringLiteral("ID_KONTRAH")).SetAsInteger(dane.IdKontrah);
    polecenie.vhExecQuery(QString());
    polecenie.vhClose(QString());
}

void OdczytajPonownie(TvhQuery& obiekt, const QString& kolumnaId, int32_t id)
{
    obiekt.vhClose(QString());
    const bool zParametrem = obiekt.ParamCount() > 0;
    // Only the first parameter is replaced, and it is set before the opening that uses it.
    if (zParametrem)
        obiekt.Params()[0].SetAsInteger(id);
    obiekt.vhOpen(QString());
    if (!zParametrem)
        obiekt.vhLocate(kolumnaId, QVariant(id), {}, QString());
}

} // namespace danekontrah
