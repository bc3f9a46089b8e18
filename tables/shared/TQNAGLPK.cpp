/*
 * Finds which source document a posting header belongs to, and selects headers by such a document.
 * A header has one id column per kind of document; KolumnaDokZew returns the position of the first
 * one filled in, and IDDokZew and JakiDok turn that position into the id and the kind.
 * SelectDoEdycji goes the other way, from a kind and an id to a condition on the matching column.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Finally.h"

#include <array>

namespace {

const QString kNieOkreslony = QStringLiteral("Nie określony dokument  w naglpk.");

} // namespace

void TQNAGLPK::CreateEditable(TvhTransaction* EditTransaction, bool, bool, bool WithRefresh)
{
    // The caller's first two flags are ignored: the base always gets true and false. The statement
    // set next has no condition, so SelectDoEdycji is what narrows it to one document.
    TvhQuery::CreateEditable(EditTransaction, true, false, WithRefresh);
    SqlSet(QStringLiteral("*"), QStringLiteral("NAGLPK"), QString());
}

int TQNAGLPK::KolumnaDokZew() const
{
    // The order here is a contract with the switches in IDDokZew and JakiDok, which use the bare
    // positions. Inserting or moving a column means renumbering both. It also sets precedence when
    // several columns are filled.
    const std::array<const TField*, 10> kolumny = {ID_DOKFK,       ID_NAGL,          ID_RAPORTKBI, ID_ROZNKURSOWA,
                                                   ID_NOTYODSETNAGL, ID_DOKPLACOWY, ID_DOKUMENT,  ID_KOREKTAKOSZTOW,
                                                   ID_KPIRDOK,     ID_MELDUNEK};
    // Zero counts as no link. With ID_DOKFK and ID_NAGL at 0 and ID_RAPORTKBI at 55 the result is
    // 2, which IDDokZew turns into 55 and JakiDok into jdRaportKBI.
    for (size_t i = 0; i < kolumny.size(); ++i)
        if (kolumny[i]->AsLargeInt() != 0)
            return static_cast<int>(i);
    return -1;
}

int64_t TQNAGLPK::IDDokZew()
{
    switch (KolumnaDokZew()) {
    case 0: return ID_DOKFK->AsInteger();
    case 1: return ID_NAGL->AsInteger();
    case 2: return ID_RAPORTKBI->AsInteger();
    case 3: return ID_ROZNKURSOWA->AsInteger();
    case 4: return ID_NOTYODSETNAGL->AsInteger();
    case 5: return ID_DOKPLACOWY->AsInteger();
    // The only id here read as 64 bits, which is why the method returns int64_t.
    case 6: return ID_DOKUMENT->AsLargeInt();
    case 7: return ID_KOREKTAKOSZTOW->AsInteger();
    case 8: return ID_KPIRDOK->AsInteger();
    case 9: return ID_MELDUNEK->AsInteger();
    // If no column is filled, the message is shown and, should control come back, 0 stands for no
    // document.
    default: Inf(kNieOkreslony, 100); return 0;
    }
}

TJakiDok TQNAGLPK::JakiDok()
{
    switch (KolumnaDokZew()) {
    // Both kinds share the column ID_DOKFK, so only the document kind from the definition tells
    // them apart; this costs a database read.
    case 0: return RodzajDok() == 30 ? jdAmortyzacja : jdDokFK;
    case 1: return jdNagl;
    case 2: return jdRaportKBI;
    case 3: return jdRoznKursowa;
    case 4: return jdNotaOdset;
    case 5: return jdDokPlacowy;
    case 6: return jdDokument;
    case 7: return jdKorektaKosztow;
    case 8: return jdKpirdok;
    case 9: return jdZlecenie;
    default: Inf(kNieOkreslony, 100); return jdDokFK;
    }
}

int TQNAGLPK::RodzajDok()
{
    // The helper query is created on first use, owned by this object and kept for later calls.
    if (!Qrodz)
        Qrodz = new TvhQuery(this);
    Qrodz->SqlSet(QStringLiteral("ID_RODZAJDOK"), QStringLiteral("DEFDOK"),
                  QStringLiteral("ID_DEFDOK = ") + QString::number(ID_DEFDOK->AsInteger()));
    // Closes the query on every way out, also when opening throws; the result is read before the
    // closing runs.
    const TFinally closeAfter([query = Qrodz] { query->vhClose(QString()); });
    Qrodz->vhOpen(QString());
    return Qrodz->Fields()[0]->AsInteger();
}

void TQNAGLPK::SelectDoEdycji(TJakiDok JakiDok, int64_t ID)
{
    QString kolumna;
    switch (JakiDok) {
    case jdDokFK:
    case jdAmortyzacja: kolumna = QStringLiteral("ID_DOKFK="); break;
    case jdNagl: kolumna = QStringLiteral("ID_NAGL="); break;
    case jdRaportKBI: kolumna = QStringLiteral("ID_RaportKBI="); break;
    case jdRoznKursowa: kolumna = QStringLiteral("ID_ROZNKURSOWA="); break;
    case jdNotaOdset: kolumna = QStringLiteral("ID_NOTYODSETNAGL="); break;
    case jdDokPlacowy: kolumna = QStringLiteral("ID_DOKPLACOWY="); break;
    case jdDokument: kolumna = QStringLiteral("ID_DOKUMENT="); break;
    case jdKorektaKosztow: kolumna = QStringLiteral("ID_KOREKTAKOSZTOW="); break;
    case jdKpirdok: kolumna = QStringLiteral("ID_KPIRDOK = "); break;
    case jdNaglPK: kolumna = QStringLiteral("ID_NAGLPK = "); break;
    case jdZlecenie: kolumna = QStringLiteral("ID_MELDUNEK = "); break;
    case jdRyczaltDok: kolumna = QStringLiteral("ID_RYCZALTDOK = "); break;
    // These kinds have no column here, so the method returns with the earlier condition unchanged.
    case jdKBIDok:
    case jdSAD: Inf(QStringLiteral("Nie znany rodzaj dokumentu w SelektDoEdycji dla NaglPK."), 100); return;
    }
    SetSqlWhereProg(kolumna + QString::number(ID));
}
