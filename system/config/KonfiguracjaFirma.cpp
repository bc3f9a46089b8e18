/*
 * Loads the company's data and the workstation's fiscal printer into queries that stay open, and
 * saves changes to the printer settings. The Przygotuj methods open the shared queries, and
 * readers such as DaneFirmy and DrukarkaInt then take values from the current row, so they give an
 * empty text or the caller's default until that has happened. zapiszDrukarkeFisk compares the new
 * settings with the loaded ones, writes through a separate query in its own transaction and then
 * reloads the shared query. Two further printer settings go straight to KonfStan parameters.
 */
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGetGenerator.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfigSekret.h"
#include "system/config/Konfiguracja.h"
#include "tables/generated/system-database.h"

namespace {

// Turns a false result of a query call into an exception, which leaves zapiszDrukarkeFisk before
// its Commit.
void SprawdzZapisDrukarki(bool ok)
{
    if (!ok)
        throw Exception(QStringLiteral("Nie zapisano drukarki fiskalnej stanowiska."));
}

} // namespace

// A naDzien of 0 asks for the row with the latest ODDATY, any other day for the latest one not
// after it. With rows from 2020-01-01 and 2022-01-01, the day 2021-06-15 selects the first; a day
// in 2019 selects none, and DaneFirmy then returns empty text.
void TKonfig::PrzygotujDaneFirmy(TDateTime naDzien)
{
    // With the flag set, whatever was loaded before stays as it is, whichever day is asked for.
    if (NiePrzygotujDanychFirmy)
        return;
    if (!qDaneFirmy)
        qDaneFirmy = std::make_unique<systemdb::TQDANEFIRMY>();
    // The query object is reused between calls, so the old result is closed before its SQL and
    // parameter change.
    qDaneFirmy->vhClose(QString());
    const bool newest = double(naDzien) == 0.0;
    qDaneFirmy->SqlSet(QStringLiteral("*"), QStringLiteral("DANEFIRMY"),
                       newest ? QStringLiteral("ODDATY = (select max(oddaty) from danefirmy)")
                              : QStringLiteral("ODDATY = (select max(oddaty) from danefirmy where oddaty <= :NADZIEN)"));
    // The parameter exists just in the dated condition, so it must not be set for the newest row.
    if (!newest)
        qDaneFirmy->ParamByName(QStringLiteral("NADZIEN")).SetAsDate(naDzien);
    qDaneFirmy->vhOpen(QString());
}

QString TKonfig::DaneFirmy(const QString& column) const
{
    if (!qDaneFirmy || !qDaneFirmy->Active() || qDaneFirmy->Eof())
        return QString();
    return qDaneFirmy->FieldByName(column)->AsString();
}

QString TKonfig::AdresUlica()
{
    QString text;
    // The town is put in front when it differs from the post office, ignoring case. Post office
    // Kraków, town Wieliczka, street Długa, house 5 and flat 2 give "Wieliczka, Długa 5/2"; with
    // equal names the result is "Długa 5/2".
    if (Poczta().compare(Miejscowosc(), Qt::CaseInsensitive) != 0)
        text = Miejscowosc() + QStringLiteral(", ");
    text += Ulica() + u' ' + NrDomu();
    if (!NrLokalu().isEmpty())
        text += u'/' + NrLokalu();
    return text;
}

void TKonfig::PrzygotujDrukarkeFisk()
{
    if (!qDrukarkaFisk)
        qDrukarkaFisk = std::make_unique<systemdb::TQDRUKARKAFISK>();
    qDrukarkaFisk->vhClose(QString());
    qDrukarkaFisk->SqlSet(QStringLiteral("*"), QStringLiteral("DRUKARKAFISK"),
                          QStringLiteral("id_Stanowiska = :ID_STANOWISKA"));
    // The row is chosen by the current workstation, so FAktStanowiskoId has to be set before this
    // call, and the method has to run again when it changes.
    qDrukarkaFisk->ParamByName(QStringLiteral("ID_STANOWISKA")).SetAsInteger(FAktStanowiskoId);
    qDrukarkaFisk->vhOpen(QString());
}

void TKonfig::zapiszDrukarkeFisk(TrodzajDrukFisk ARodzajDrukFisk, bool ADrukowacJM, bool AWysuwSzuflada,
                                 int32_t AilZnakIndeks, int32_t AilZnakIdentyf, int32_t AilZnakNazwy,
                                 int32_t ANrPortuDrukarki, int32_t ASpDrukDokFiskBad,
                                 TSpAutoWysylDokFisk ASpAutoWysylDokFisk)
{
    // Nothing is written when the settings are unchanged. For drfNone the kind alone decides,
    // because that choice deletes the row and the other arguments would have nowhere to go.
    if (ARodzajDrukFisk == RodzajDrukFisk()
        && (ARodzajDrukFisk == drfNone
            || (ADrukowacJM == DrukowacJM() && AWysuwSzuflada == WysuwSzuflada() && AilZnakIndeks == ilZnIndeksDrFisk()
                && AilZnakIdentyf == ilZnIdentyfDrFisk() && AilZnakNazwy == ilZnNazwaDrFisk()
                && ANrPortuDrukarki == NrPortuDrukarki() && ASpDrukDokFiskBad == SpDrukDokFiskBad()
                && ASpAutoWysylDokFisk == SpAutoWysylDokFisk())))
        return;
    const int32_t id = IDDrukFisk();
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    // Read again also after a failed save; the save's error is then the one reported, not the reading's.
    const TFinally przygotuj([this] { PrzygotujDrukarkeFisk(); });
    // Locals are destroyed in reverse order: zakres and query end first, then przygotuj reloads
    // the shared query, and transaction goes last. Moving these declarations changes when the
    // reload happens.
    std::unique_ptr<systemdb::TQDRUKARKAFISK> query(TvhQuery::NewEditable<systemdb::TQDRUKARKAFISK>(nullptr, &transaction, true, false, false));
    query->SqlSet(QStringLiteral("*"), QStringLiteral("DRUKARKAFISK"), QStringLiteral("ID_DRUKARKAFISK = :ID_DRUKARKAFISK"));
    query->ParamByName(QStringLiteral("ID_DRUKARKAFISK")).SetAsInteger(id);
    TvhZakresTransakcji zakres(transaction);
    SprawdzZapisDrukarki(query->vhOpen(QString()));
    // No printer is represented by a missing row, so choosing drfNone deletes the row, and if
    // there is none, nothing needs doing.
    if (ARodzajDrukFisk == drfNone) {
        if (!query->Eof())
            SprawdzZapisDrukarki(query->vhDelete(QString()));
    } else {
        if (query->Eof()) {
            SprawdzZapisDrukarki(query->vhAppend(QString()));
            // The new id is drawn within the same transaction as the insert; an existing row keeps
            // its id and workstation.
            TvhGenerator generator(QStringLiteral("DRUKARKAFISK"), transaction, 1);
            query->ID_DRUKARKAFISK->SetAsInteger(int32_t(generator.GetId()));
            query->ID_STANOWISKA->SetAsInteger(FAktStanowiskoId);
        } else {
            SprawdzZapisDrukarki(query->vhEdit(QString()));
        }
        // The column holds the number mapped by RodzajeDrukarekFiskalnych, not the enum value
        // itself.
        query->TYPDRUKARKI->SetAsInteger(RodzajeDrukarekFiskalnych->TypNaKonfNumerLMKQOR(ARodzajDrukFisk));
        query->PORT->SetAsInteger(ANrPortuDrukarki);
        query->ILZNAKOWINDEKSU->SetAsInteger(AilZnakIndeks);
        query->ILZNAKOWIDENTYF->SetAsInteger(AilZnakIdentyf);
        query->ILZNAKOWNAZWY->SetAsInteger(AilZnakNazwy);
        query->DRUKOWACJM->SetAsInteger(ADrukowacJM ? 1 : 0);
        query->WYSUWACSZUFLADE->SetAsInteger(AWysuwSzuflada ? 1 : 0);
        query->SPDRUKDOKFISKBAD->SetAsInteger(ASpDrukDokFiskBad);
        query->SPAUTOWYSYLDOKFISK->SetAsInteger(ASpAutoWysylDokFisk);
        SprawdzZapisDrukarki(query->vhPost(QString()));
    }
    // Reached after a successful delete or post, or when there was nothing to delete; a failed
    // step has already thrown.
    zakres.Commit();
    query->vhClose(QString());
}

int32_t TKonfig::DrukarkaInt(const QString& column, int32_t withoutRow) const
{
    if (!qDrukarkaFisk || !qDrukarkaFisk->Active() || qDrukarkaFisk->Eof())
        return withoutRow;
    return qDrukarkaFisk->FieldByName(column)->AsInteger();
}

TSpAutoWysylDokFisk TKonfig::SpAutoWysylDokFisk()
{
    const int32_t value = DrukarkaInt(QStringLiteral("SPAUTOWYSYLDOKFISK"), adwfZawsze);
    // The column may hold a number outside the enum, so the range is checked before the cast. A
    // missing row and an out-of-range value both end as adwfZawsze.
    return value >= adwfZawsze && value <= adwfNie ? TSpAutoWysylDokFisk(value) : adwfZawsze;
}

void TKonfig::SetDrukFiskGigaKasjer(const QString& value)
{
    bool ok = false;
    const int32_t number = value.trimmed().toInt(&ok);
    // Numbers from 1 to 4 are kept in normalized form and everything else becomes "1": " 3 " is
    // stored as "3", while "5", "abc" and empty text are stored as "1".
    KonfStan->SetParamStr(134, ok && number >= 1 && number <= 4 ? QString::number(number) : QStringLiteral("1"));
}

QString TKonfig::DrukFiskGigaHaslo() { return KonfigSekret::Odszyfruj(KonfStan->GetParamStr(135, QString())); }

void TKonfig::SetDrukFiskGigaHaslo(const QString& value)
{
    // Empty text is stored as it is, without encryption; any other value passes through Zaszyfruj,
    // matching the Odszyfruj call in the getter.
    KonfStan->SetParamStr(135, value.isEmpty() ? QString() : KonfigSekret::Zaszyfruj(value));
}
