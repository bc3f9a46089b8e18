#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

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
    ID_WALUTA->SetAsInteger(Id_WalutaPodstawowa);
    KURS->SetAsCurrency(1);
    MKwota = MKwotaPLN = MKwotaMa = MKwotaMaPLN = Currency();
    MId_Waluta = 0;
    MId_WzorPlanuKont = {0, 0};
    MId_KontoWn = MId_KontoMa = 0;
    MKontoWn.clear();
    MKontoMa.clear();
}

// Lines in the base currency carry their amounts as the base-currency amounts; others keep what was set.
void TQPOZYCJAKKHPlanKont::DoBeforePost()
{
    TvhQuery::DoBeforePost();
    if (ID_WALUTA->AsInteger() == Id_WalutaPodstawowa)
        KWOTAPLN->SetAsCurrency(KWOTA->AsCurrency());
    if (ID_WALUTA->AsInteger() == Id_WalutaPodstawowa)
        KWOTAMAPLN->SetAsCurrency(KWOTAMA->AsCurrency());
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
    MKwota = KWOTA->AsCurrency();
    MKwotaPLN = KWOTAPLN->AsCurrency();
    MKwotaMa = KWOTAMA->AsCurrency();
    MKwotaMaPLN = KWOTAMAPLN->AsCurrency();
    MId_Waluta = ID_WALUTA->AsInteger();
    MId_KontoWn = Id_KontoWn->AsInteger();
    MId_KontoMa = Id_KontoMa->AsInteger();
    MKontoWn = KONTOWN->AsString();
    MKontoMa = KONTOMA->AsString();
    MId_WzorPlanuKont = {ID_WzorPlanuKontWN->AsInteger(), ID_WzorPlanuKontMA->AsInteger()};
}
