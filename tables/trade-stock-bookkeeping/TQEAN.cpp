/*
 * Checks before each post whether another goods card already has the same EAN code.
 * FSprawdzUnikNowyEan decides whether a duplicate may be confirmed or is refused, and
 * FShowInfoOnPost whether the user is asked or told about it.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

#include <memory>

// The code is compared through a parameter, so that no code can change the statement.
bool TQEAN::SprawdzUnikEan()
{
    // Cleared first, so the text of an earlier check doesn't remain when this code is unique.
    FLastCiagKom.clear();
    const QString ean = FieldByName(QStringLiteral("EAN"))->AsString();
    auto inni = std::make_unique<TvhQuery>();
    inni->SetDatabase(Database());
    // Sharing the transaction lets the check see rows changed in it but not yet committed.
    inni->SetTransaction(Transaction());
    inni->SetSqlDistinct(true);
    inni->SqlSet(QStringLiteral("K.INDEKS, K.NAZWASKR"),
                 QStringLiteral("EAN E JOIN KARTOTEKA K ON (E.ID_KARTOTEKA = K.ID_KARTOTEKA)"),
                 QStringLiteral("E.EAN = :EAN AND E.ID_KARTOTEKA <> :ID_KARTOTEKA"), QString(), QString(),
                 QStringLiteral("K.INDEKS"));
    inni->ParamByName(QStringLiteral("EAN")).SetValue(ean);
    inni->ParamByName(QStringLiteral("ID_KARTOTEKA")).SetValue(FieldByName(QStringLiteral("ID_KARTOTEKA"))->AsInteger());
    // A code that could not be checked is not saved.
    if (!inni->vhOpen(QString()))
        return false;
    if (inni->Eof())
        return true;
    QString ciag = QStringLiteral("Podany kod: \"") + ean + QStringLiteral("\" jest już określony dla:\r\r");
    for (int n = 0; !inni->Eof(); ++n, inni->Next()) {
        // Three cards are listed; a fourth only adds the dots.
        if (n == 3) {
            ciag += QStringLiteral("...\r");
            break;
        }
        ciag += inni->FieldByName(QStringLiteral("INDEKS"))->AsString() + u'\t'
                + inni->FieldByName(QStringLiteral("NAZWASKR"))->AsString() + u'\r';
    }
    bool wynik = false;
    if (FSprawdzUnikNowyEan) {
        ciag += QStringLiteral("\rCzy na pewno zapisać taki kod?");
        // With messages switched off, the duplicate is accepted and the question is never asked.
        wynik = !FShowInfoOnPost || Pytanie2(ciag);
    } else {
        ciag += QStringLiteral("\rZapisanie kartoteki z takim kodem jest zabronione.");
        if (FShowInfoOnPost)
            InfOk3(ciag);
    }
    FLastCiagKom = ciag;
    return wynik;
}

bool TQEAN::vhPost(const QString& param)
{
    if (!SprawdzUnikEan())
        Abort();
    return TvhQuery::vhPost(param);
}
