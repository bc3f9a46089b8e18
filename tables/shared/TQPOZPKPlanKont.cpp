/*
 * Reads and edits posting lines together with the number, name and pattern of their debit and
 * credit accounts. UstawSql builds the joined statement, while a separately given update statement
 * writes only the columns of PozPK. The event methods run the base class first and then hand the
 * line to the postingline functions, which fill in new lines, compute base currency amounts and
 * remember a line before it changes. Lines are ordered by Lp, optionally within their account
 * pattern list.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"
#include "tables/shared/PostingLine.h"

TQPOZPKPlanKont* TQPOZPKPlanKont::CreateEditable(QObject* AOwner, TvhTransaction* EditTransaction, bool WithUpDate,
                                                 bool WithSelectRow, bool WithRefresh, bool AWithSpisInOrder)
{
    auto* query = new TQPOZPKPlanKont(AOwner);
    // Must be set before UstawSql, which reads it to choose the ordering.
    query->FWithSpisInOrder = AWithSpisInOrder;
    query->UstawSql(QString());
    query->CreateEditable(EditTransaction, WithUpDate, WithSelectRow, WithRefresh);
    // The caller gets a plain pointer; the query's lifetime is tied to AOwner, when one is given.
    return query;
}

TQPOZPKPlanKont* TQPOZPKPlanKont::MyCreateEditable(QObject* AOwner, TvhTransaction* EditTransaction, bool WithUpDate,
                                                   bool WithSelectRow, bool WithRefresh)
{
    TQPOZPKPlanKont* query = CreateEditable(AOwner, EditTransaction, WithUpDate, WithSelectRow, WithRefresh, false);
    // Replaces the condition with the key column compared to a parameter of the same name, so the
    // caller must supply the key value before opening.
    if (WithSelectRow)
        query->UstawSql(query->IdColumns() + QStringLiteral(" = :") + query->IdColumns());
    return query;
}

// The joined account columns are never written.
void TQPOZPKPlanKont::CreateEditable(TvhTransaction* EditTransaction, bool, bool, bool WithRefresh)
{
    // Both flags go to the base as false whatever the caller asked for, because the update
    // statement is built by hand below.
    TvhQuery::CreateEditable(EditTransaction, false, false, WithRefresh);
    // A new column of PozPK that is to be saved must be added to this list as well as to the
    // select in UstawSql.
    CreateUpdateSql(QStringLiteral("PozPK"), QStringLiteral("ID_PozPK"),
                    QStringLiteral("ID_POZPK;ID_POZYCJAKKH;ID_KONTOWN;ID_KONTOMA;ID_NaglPK;ID_ROZLICZENIE;ID_KBIDOK;"
                                   "ID_WALUTA;ID_KONTRAHROZRACHWN;ID_KONTRAHROZRACHMA;ID_NAGL;Lp;DATA;KWOTA;KWOTAPLN;"
                                   "KWOTAMA;KWOTAMAPLN;OPIS;KURS;SPSUMOWDOKKKH;ID_SPISWZOROWKONT;Reczne;NRDOKZEW;"
                                   "DATADOKZEW;WYMUSWALUTE"));
}

void TQPOZPKPlanKont::UstawSql(const QString& aWhereProg)
{
    // PLANKONT is joined twice, K1 for the debit and K2 for the credit account. The outer joins
    // keep a line that has only one side filled in; the other side's account columns are then
    // null.
    SqlSet(QStringLiteral(
               "P.ID_POZPK, P.ID_POZYCJAKKH, P.ID_KONTOWN, P.ID_KONTOMA, P.ID_NAGLPK, P.ID_ROZLICZENIE, P.ID_KBIDOK, "
               "P.ID_WALUTA, P.ID_KONTRAHROZRACHWN, P.ID_KONTRAHROZRACHMA, P.ID_NAGL, P.ID_SPISWZOROWKONT, P.LP, "
               "P.DATA, P.KWOTA, P.KWOTAPLN, P.KWOTAMA, P.KWOTAMAPLN, P.OPIS, P.KURS, P.SPSUMOWDOKKKH, P.RECZNE, "
               "P.NRDOKZEW, P.DATADOKZEW, P.WYMUSWALUTE, K1.KONTO AS KONTOWN, K2.KONTO AS KONTOMA,K1.NAZWA AS "
               "NAZWAWN, K2.NAZWA AS NAZWAMA,  K1.ID_WZORPLANUKONT AS ID_WZORPLANUKONTWN, K2.ID_WZORPLANUKONT AS "
               "ID_WZORPLANUKONTMA, K1.POPRAWNE AS POPRAWNEWN, K2.POPRAWNE AS POPRAWNEMA"),
           QStringLiteral("POZPK P LEFT OUTER JOIN PLANKONT K1 ON P.ID_KONTOWN=K1.ID_PLANKONT LEFT OUTER JOIN "
                          "PLANKONT K2 ON P.ID_KONTOMA=K2.ID_PLANKONT "),
           aWhereProg, QString(), QString(),
           FWithSpisInOrder ? QStringLiteral("P.ID_SPISWZOROWKONT, P.Lp") : QStringLiteral("P.Lp"));
}

void TQPOZPKPlanKont::SelectDoEdycji(int idDok)
{
    SetSqlWhereProg(QStringLiteral("Id_NaglPK=") + QString::number(idDok));
}

void TQPOZPKPlanKont::PrzepiszKwotyPLN()
{
    // Runs the same step as before a post, so the amounts are recomputed without posting the line.
    DoBeforePost();
}

void TQPOZPKPlanKont::DoAfterInsert()
{
    TvhQuery::DoAfterInsert();
    postingline::NewLine(*this);
}

void TQPOZPKPlanKont::DoBeforePost()
{
    TvhQuery::DoBeforePost();
    postingline::FillBaseCurrencyAmounts(*this);
}

void TQPOZPKPlanKont::DoBeforeEdit()
{
    TvhQuery::DoBeforeEdit();
    // Has to happen before the edit, while the fields still hold the old values.
    postingline::RememberLine(*this);
}

void TQPOZPKPlanKont::DoBeforeDelete()
{
    TvhQuery::DoBeforeDelete();
    // After the deletion the line's fields could no longer be read, so they are remembered now.
    postingline::RememberLine(*this);
}
