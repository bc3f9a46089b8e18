/*
 * Provides several independent settings: the default forms folder, button switches, the forced
 * screen resolution and the state of the VAT rate notice. The button switches share one JSON text
 * in KonfUser parameter 263, which is parsed anew for each read and rewritten whole for each
 * change. VAT_ROK_SW_INFO keeps its state in KonfUser parameter 202 and asks the company database
 * just when that value does not settle the answer.
 */
#include "foundation/coding/JSONSerializer.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/tables/TQROKMIES.h"

namespace {

// The month notice of the VAT rates counts up to 10; from 2011 on the counter holds the year.
constexpr int32_t RokZmianyVat = 2011;

// The result is never null: a null parse result or an Exception gives a fresh object, so callers
// dereference it without a check.
std::unique_ptr<TButtonsKonfigJSON> ParseButtons(const QString& text)
{
    JSONSerializer::RegisterClass<TButtonsKonfigJSON>();
    try {
        if (auto parsed = TObjectHelper::UnserializeCreate<TButtonsKonfigJSON>(text))
            return parsed;
    } catch (const Exception&) {
        // A damaged text counts as never written.
    }
    return std::make_unique<TButtonsKonfigJSON>();
}

// The server's date and whether trade or accounting opened or closed January 2011, read in one
// read-only transaction of the company database.
struct TStanVat {
    QDate Dzis;
    bool Styczen2011Uzyty = false;
};

TStanVat CzytajStanVat()
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    transaction.SetAsReadOnly(true);
    TvhSQL query;
    query.SetDatabase(GlobalFirmaDatabase);
    query.SetTransaction(&transaction);
    TStanVat stan;
    TvhZakresTransakcji zakres(transaction);
    {
        // Closed once the date is read, also after a failed read; that failure is then the one reported.
        const TFinally close([&query] { query.vhClose(QStringLiteral("-a-e")); });
        query.SetSQL(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE"));
        if (!query.vhExecQuery(QString()))
            throw Exception(query.LastErrorStr());
        stan.Dzis = query.Field(0).AsDateTime().ToQDate();
    }
    // The month status matters just from January to March 2011. On other dates the flag stays
    // false, and VAT_ROK_SW_INFO decides by the date alone.
    if (stan.Dzis.year() == RokZmianyVat && stan.Dzis.month() <= 3) {
        TQROKMIES miesiace;
        miesiace.SetDatabase(GlobalFirmaDatabase);
        miesiace.SetTransaction(&transaction);
        const auto uzyty = [](int32_t status) { return status == 1 || status == 2; };
        // Status 1 or 2 in either of the two registers is enough.
        stan.Styczen2011Uzyty = uzyty(miesiace.GetStatus(rmGM, RokZmianyVat, 1))
                                || uzyty(miesiace.GetStatus(rmKKH, RokZmianyVat, 1));
        miesiace.vhClose(QStringLiteral("-a-e"));
    }
    zakres.Commit();
    return stan;
}

} // namespace

QString TKonfig::KatWydDef()
{
    const QString stored = KonfStan->GetParamStr(82, QString());
    if (!stored.isEmpty())
        return stored;
    return Global::JoinPath(biblStr::GlobalSharedFolder, QStringLiteral("Formularze"));
}

bool TKonfig::Buttons(bool TButtonsKonfigJSON::*field, bool def)
{
    const auto buttons = ParseButtons(KonfUser->GetParamStr(263, QString()));
    // Until something has been saved, the caller's default applies instead of the flag in the
    // object.
    return buttons->Assigned ? (*buttons).*field : def;
}

void TKonfig::SetButtons(bool TButtonsKonfigJSON::*field, bool value)
{
    const auto buttons = ParseButtons(KonfUser->GetParamStr(263, QString()));
    // This makes Buttons take its answers from the stored text from now on, for the other flags as
    // well as this one.
    buttons->Assigned = true;
    (*buttons).*field = value;
    KonfUser->SetParamStr(263, TObjectHelper::Serialize(*buttons));
}

void TKonfig::PrzygotujRozdzielczoscEkranu()
{
    const QString key = WymusRozdzielczosc();
    // The handler is optional; without it the chosen resolution has no effect.
    if (!key.isEmpty() && SetApplicationResolutionByKey)
        SetApplicationResolutionByKey(key, true);
}

int32_t TKonfig::VAT_ROK_SW_INFO()
{
    int32_t v = KonfUser->GetParamInt(202, 0);
    // A value above 999 is the year and is final, so no query is made. Without a connected company
    // the date cannot be read and the stored value is returned.
    if (v > 999 || !FirmaPolaczona())
        return v;
    const TStanVat stan = CzytajStanVat();
    const int year = stan.Dzis.year();
    if (year < RokZmianyVat)
        return v;
    // In February 2011 with January untouched, 0 becomes 1 and 4 stays 4. Once January has been
    // opened or closed, or from April 2011 on, the value becomes 2011.
    if (year > RokZmianyVat || stan.Dzis.month() > 3 || stan.Styczen2011Uzyty)
        v = RokZmianyVat;
    else if (v != 0)
        return v;
    else
        v = 1;
    // Reached just when the value has changed, so repeated calls do not write it again.
    KonfUser->SetParamInt(202, v);
    return v;
}
