/*
 * Before a line is posted, its goods texts and bar code are moved out into shared POZ_KART and
 * POZ_EAN rows and the line keeps only their ids. vhPost looks for a row with the same texts and
 * the same goods card, adds one when there is none, and stores its id in the line. Only then does
 * the inherited post run. GetDataFields leaves the text columns out of the list of data fields,
 * which matches that split.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Finally.h"

#include <QStringList>
#include <memory>

namespace {

// Goods texts of a line live in POZ_KART and POZ_EAN; the statements of POZ never write them.
const QStringList kTekstyKartoteki = {QStringLiteral("KART_NAZWASKR"), QStringLiteral("KART_NAZWADL"),
                                      QStringLiteral("KART_SWW"),      QStringLiteral("KART_PKWIU"),
                                      QStringLiteral("KART_EAN"),      QStringLiteral("JM")};

// Closes the query when the step ends, also on failure.
auto CloseScope(TvhQuery& query)
{
    // The lambda holds a reference, so the query must outlive the returned object. In vhPost the
    // scope is declared after the unique_ptr and so ends first: the query is closed, then deleted.
    return TFinally([&query] { query.vhClose(QString()); });
}

} // namespace

TQPOZ* TQPOZ::MCreateReorgzDOS(QObject* AOwner, TvhTransaction* aEditTransaction)
{
    auto* query = new TQPOZ(AOwner, true);
    query->CreateEditable(aEditTransaction, true, true, false);
    return query;
}

QString TQPOZ::GetDataFields(bool AWithMemo) const
{
    // Empty parts are skipped, so joining the remaining names again gives no doubled or trailing
    // semicolon. The comparison with the text columns is case-sensitive.
    QStringList names = TvhQuery::GetDataFields(AWithMemo).split(u';', Qt::SkipEmptyParts);
    names.removeIf([](const QString& name) { return kTekstyKartoteki.contains(name); });
    return names.join(u';');
}

// A failing step returns false before the inherited post, so the line is not written with a
// missing link.
bool TQPOZ::vhPost(const QString& param)
{
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    const bool bezKartoteki = FieldByName(QStringLiteral("ID_KARTOTEKA"))->IsNull();
    // The goods card is part of the key for both lookups. A null card needs "is null", because "=
    // NULL" matches no row in SQL. Card 15 gives "ID_KARTOTEKA = 15 and ", so a further condition
    // must follow.
    const QString kartoteka = bezKartoteki ? QStringLiteral("ID_KARTOTEKA is null and ")
                                           : QStringLiteral("ID_KARTOTEKA = ")
                                                 + QString::number(FieldByName(QStringLiteral("ID_KARTOTEKA"))->AsInteger())
                                                 + QStringLiteral(" and ");
    {
        std::unique_ptr<TQPOZ_KART> kart(NewEditable<TQPOZ_KART>(nullptr, transaction, true, true, false));
        const auto close = CloseScope(*kart);
        kart->SqlSet(QStringLiteral("*"), QStringLiteral("Poz_Kart"),
                     kartoteka + QStringLiteral("KART_NAZWASKR = :AKART_NAZWASKR and KART_NAZWADL = :AKART_NAZWADL and "
                                                "KART_SWW = :AKART_SWW and KART_PKWIU = :AKART_PKWIU and JM = :AJM "));
        const QStringList teksty = {QStringLiteral("KART_NAZWASKR"), QStringLiteral("KART_NAZWADL"),
                                    QStringLiteral("KART_SWW"), QStringLiteral("KART_PKWIU"), QStringLiteral("JM")};
        // The texts go in as parameters, so quotes inside a goods name cannot break the statement.
        // They must be set before the query is opened.
        for (const QString& name : teksty)
            kart->ParamByName(u'A' + name).SetValue(FieldByName(name)->AsString());
        if (!kart->vhOpen(QString()))
            return false;
        if (kart->IsEmpty()) {
            if (!kart->vhAppendNextRow(QString()))
                return false;
            for (const QString& name : teksty)
                kart->FieldByName(name)->SetAsString(FieldByName(name)->AsString());
            if (!bezKartoteki)
                kart->FieldByName(QStringLiteral("ID_KARTOTEKA"))
                    ->SetAsInteger(FieldByName(QStringLiteral("ID_KARTOTEKA"))->AsInteger());
            if (!kart->vhPost(QString()))
                return false;
        }
        // The id comes from the found row or the one just added, and is read here because the
        // query closes at the end of this block.
        FieldByName(QStringLiteral("ID_POZ_KART"))
            ->SetAsInteger(kart->FieldByName(QStringLiteral("ID_POZ_KART"))->AsInteger());
    }
    const QString kod = FieldByName(QStringLiteral("KART_EAN"))->AsString();
    // A line without a bar code gets no POZ_EAN row, and a link left from an earlier code is
    // removed.
    if (kod.isEmpty()) {
        FieldByName(QStringLiteral("ID_POZ_EAN"))->Clear();
    } else {
        std::unique_ptr<TQPOZ_EAN> ean(NewEditable<TQPOZ_EAN>(nullptr, transaction, true, true, false));
        const auto close = CloseScope(*ean);
        ean->SqlSet(QStringLiteral("*"), QStringLiteral("Poz_Ean"), kartoteka + QStringLiteral("KART_EAN = :AKART_EAN "));
        ean->ParamByName(QStringLiteral("AKART_EAN")).SetValue(kod);
        if (!ean->vhOpen(QString()))
            return false;
        if (ean->IsEmpty()) {
            if (!ean->vhAppendNextRow(QString()))
                return false;
            if (!bezKartoteki)
                ean->FieldByName(QStringLiteral("ID_KARTOTEKA"))
                    ->SetAsInteger(FieldByName(QStringLiteral("ID_KARTOTEKA"))->AsInteger());
            ean->FieldByName(QStringLiteral("KART_EAN"))->SetAsString(kod);
            if (!ean->vhPost(QString()))
                return false;
        }
        FieldByName(QStringLiteral("ID_POZ_EAN"))
            ->SetAsInteger(ean->FieldByName(QStringLiteral("ID_POZ_EAN"))->AsInteger());
    }
    return TvhQuery::vhPost(param);
}
