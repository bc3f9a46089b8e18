/*
 * Edits posting lines of a document in a query that also shows account columns from joins. A new
 * line is set up by the shared posting helpers, amounts are filled in just before the post, and
 * the current line is remembered before an edit or delete changes it.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "tables/shared/PostingLine.h"

// The joined account columns are never written.
void TQPOZYCJAKKHPlanKont::CreateEditable(TvhTransaction* EditTransaction, bool, bool, bool WithRefresh)
{
    TvhQuery::CreateEditable(EditTransaction, false, false, WithRefresh);
    CreateUpdateSql(QStringLiteral("PozycjaKKH"), QStringLiteral("ID_PozycjaKKH"),
                    QStringLiteral("ID_DOKUMENTKKH;LP;ID_POZYCJAKKH;ID_WALUTA;ID_KONTOWN;ID_KONTOMA;DATA;OPIS;"
                                   "NRDZIENNIKA;KWOTA;KWOTAPLN;KURS;KWOTAMA;KWOTAMAPLN"));
}

void TQPOZYCJAKKHPlanKont::SelectDoEdycji(int idDok)
{
    SetSqlWhereProg(QStringLiteral("Id_dokumentKKH=") + QString::number(idDok));
}

void TQPOZYCJAKKHPlanKont::DoAfterInsert()
{
    TvhQuery::DoAfterInsert();
    postingline::NewLine(*this);
    // A new line has no earlier template accounts, so the pair remembered from another line must
    // not linger.
    MId_WzorPlanuKont = {0, 0};
}

void TQPOZYCJAKKHPlanKont::DoBeforePost()
{
    TvhQuery::DoBeforePost();
    postingline::FillBaseCurrencyAmounts(*this);
}

void TQPOZYCJAKKHPlanKont::DoBeforeEdit()
{
    TvhQuery::DoBeforeEdit();
    ZapamietajWiersz();
}

void TQPOZYCJAKKHPlanKont::DoBeforeDelete()
{
    TvhQuery::DoBeforeDelete();
    ZapamietajWiersz();
}

void TQPOZYCJAKKHPlanKont::ZapamietajWiersz()
{
    postingline::RememberLine(*this);
    MId_WzorPlanuKont = {ID_WzorPlanuKontWN->AsInteger(), ID_WzorPlanuKontMA->AsInteger()};
}
