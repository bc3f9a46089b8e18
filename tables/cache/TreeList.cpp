/*
 * Builds the chart of accounts as a flat list sorted by account number, in which sub-accounts come
 * right after their account, and looks accounts up in it. AktDrzewo sorts the row ids of the
 * account query and walks them with the shared cursor fKursor; DodajKonto makes the items, and
 * DodajPodkonta recurses into the rows whose number begins with the parent's. The lookups first
 * rebuild a tree marked for refresh, which frees the items handed out before.
 */
#include "tables/cache/TreeList.h"

#include "foundation/toolbox/GlobalCollation.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Finally.h"
#include "tables/generated/trade-stock-bookkeeping.h"

#include <QStringList>
#include <memory>

std::function<int()> DlugoscSyntetykiHook;

int GetDlugoscSyntetyki()
{
    const int length = DlugoscSyntetykiHook ? DlugoscSyntetykiHook() : 3;
    return length == 2 || length == 3 ? length : 3;
}

// With a synthetic length of 3, "2-01-5" loses its first dash and becomes "201-5", "2015" gets a
// dash inserted, and "201" stays as it is because nothing follows the synthetic part.
QString UstawKreskePoSyntetyce(const QString& nr, int dlugoscSyntetyki)
{
    QString result = nr;
    for (qsizetype dash = result.indexOf(u'-'); dash >= 0 && dash < dlugoscSyntetyki; dash = result.indexOf(u'-'))
        result.remove(dash, 1);
    if (result.size() > dlugoscSyntetyki && result.at(dlugoscSyntetyki) != u'-')
        result.insert(dlugoscSyntetyki, u'-');
    return result;
}

// The text is cut by the length of Nr alone, without checking that it begins with Nr. With Nr and
// NrKreski "201" and DlAnal 4, 2, 0, the text "201000112" gives "201-0001-12".
QString TmyKonto::GetNrKreskiAnalityka(const QString& tekst) const
{
    QString result = NrKreski;
    QString rest = tekst.mid(Nr.size());
    for (int n = 0; n < 5; ++n) {
        // A length of 0 ends the analytics; whatever text is left becomes one last segment.
        if (DlAnal[n] == 0) {
            if (!rest.isEmpty())
                result += u'-' + rest;
            break;
        }
        if (DlAnal[n] > 0 && !rest.isEmpty()) {
            result += u'-' + rest.left(DlAnal[n]);
            rest.remove(0, DlAnal[n]);
            if (DlAnalPo[n] > 0 && !rest.isEmpty()) {
                result += u'-' + rest.left(DlAnalPo[n]);
                rest.remove(0, DlAnalPo[n]);
            }
        }
    }
    return result;
}

TmyTreeList::TmyTreeList(TQWZORPlanuKont* aQWzorPlanuKont, int dlugoscSyntetyki)
    : fTempQWzorPlanuKont(aQWzorPlanuKont), fDlugoscSyntetyki(dlugoscSyntetyki)
{
    AktDrzewo();
}

TmyTreeList::~TmyTreeList()
{
    FreeItems();
}

void TmyTreeList::FreeItems()
{
    for (int i = 0; i < Count(); ++i) {
        delete Objects(i);
        SetObjects(i, nullptr);
    }
}

void TmyTreeList::Clear()
{
    FreeItems();
    TStringList::Clear();
}

TmyKonto* TmyTreeList::GetKonto(int Index) const
{
    return static_cast<TmyKonto*>(Objects(Index));
}

void TmyTreeList::WczytajAnalityki()
{
    // The whole dictionary is read once per rebuild, so that DodajKonto needs no query for each
    // account.
    fAnalityki.clear();
    TQANALITYKA analityki;
    QStringList kolumny;
    for (const auto& field : analityki.Fields())
        kolumny << field->FieldName();
    analityki.SqlSet(kolumny.join(QStringLiteral(", ")), QStringLiteral("ANALITYKA"), QString());
    analityki.vhOpen(QString());
    while (!analityki.Eof()) {
        fAnalityki.insert(analityki.FieldByName(QStringLiteral("ID_ANALITYKA"))->AsInteger(),
                          {analityki.FieldByName(QStringLiteral("NAZWA"))->AsString(),
                           analityki.FieldByName(QStringLiteral("NAILUZNAKACH"))->AsInteger(),
                           analityki.FieldByName(QStringLiteral("NAILUPONIP"))->AsInteger()});
        analityki.Next();
    }
}

void TmyTreeList::PrzejdzDo(int kursor)
{
    fTempQWzorPlanuKont->vhLocate(QStringLiteral("ID_WZORPLANUKONT"), fIds[static_cast<size_t>(kursor)], {},
                                  QString());
}

void TmyTreeList::AktDrzewo()
{
    BeginUpdate();
    const TFinally updateEnd([this] { EndUpdate(); });
    Clear();
    TQWZORPlanuKont& q = *fTempQWzorPlanuKont;
    // An empty query leaves the tree empty and the refresh mark as it was.
    if (q.IsEmpty())
        return;
    WczytajAnalityki();
    const std::unique_ptr<Global::TIntList> ids = q.GetListAll();
    q.SortujListePoPolach(QStringLiteral("NR"), *ids);
    fIds.clear();
    for (int i = 0; i < ids->Count(); ++i)
        fIds.push_back(ids->GetValue(i));
    for (fKursor = 0; fKursor < static_cast<int>(fIds.size()); ++fKursor) {
        PrzejdzDo(fKursor);
        const QString nr = q.FieldByName(QStringLiteral("NR"))->AsString();
        DodajPodkonta(DodajKonto(UstawKreskePoSyntetyce(nr, fDlugoscSyntetyki)));
    }
    fNeedRefresh = false;
}

// Adds the rows below rodzic and leaves fKursor on the last row used, because the caller's loop
// steps forward itself. With 100, 1001, 10011, 200, the call for 10011 meets 200 and steps back to
// 10011; the outer calls do the same, and AktDrzewo then moves on to 200.
void TmyTreeList::DodajPodkonta(const TmyKonto& rodzic)
{
    TQWZORPlanuKont& q = *fTempQWzorPlanuKont;
    const int count = static_cast<int>(fIds.size());
    ++fKursor;
    if (fKursor >= count)
        return;
    PrzejdzDo(fKursor);
    const auto nr = [&q] { return q.FieldByName(QStringLiteral("NR"))->AsString(); };
    while (nr().startsWith(rodzic.Nr) && fKursor < count) {
        const QString rest = nr().mid(rodzic.Nr.size());
        // A parent shorter than the synthetic part is joined up again: "20" and "1" make "20-1",
        // which becomes "201" for a length of 3.
        DodajPodkonta(DodajKonto(UstawKreskePoSyntetyce(rodzic.NrKreski + u'-' + rest, fDlugoscSyntetyki)));
        ++fKursor;
        if (fKursor < count)
            PrzejdzDo(fKursor);
    }
    --fKursor;
    if (fKursor < count)
        PrzejdzDo(fKursor);
}

// The item of the current row under its number; a number already in the tree adds nothing, and the
// item made for it is freed at once.
const TmyKonto& TmyTreeList::DodajKonto(const QString& nrKreski)
{
    TQWZORPlanuKont& q = *fTempQWzorPlanuKont;
    auto konto = std::make_unique<TmyKonto>();
    konto->NrKreski = nrKreski;
    konto->Nr = q.FieldByName(QStringLiteral("NR"))->AsString();
    konto->NrNazwa = nrKreski;
    for (int n = 0; n < 5; ++n) {
        const int id = q.FieldByName(QStringLiteral("ID_ANALITYKA%1").arg(n + 1))->AsInteger();
        konto->ID_Analityka[static_cast<size_t>(n)] = id;
        if (id != 0) {
            const TAnalityka analityka = fAnalityki.value(id);
            // A dictionary length of 0 is stored as 25, since GetNrKreskiAnalityka takes 0 as the
            // end of the analytics.
            konto->DlAnal[static_cast<size_t>(n)] = analityka.NaIluZnakach == 0 ? 25 : analityka.NaIluZnakach;
            konto->DlAnalPo[static_cast<size_t>(n)] = analityka.NaIluPoNip;
        }
    }
    // Analytics A and B on account "201" give "201- A - B"; the names stop at the first id of 0.
    for (int n = 0; n < 5 && konto->ID_Analityka[static_cast<size_t>(n)] != 0; ++n)
        konto->NrNazwa += (n == 0 ? QStringLiteral("- ") : QStringLiteral(" - ")) +
                          fAnalityki.value(konto->ID_Analityka[static_cast<size_t>(n)]).Nazwa;
    konto->NrNazwaKonta = konto->NrNazwa;
    const QString nazwaKonta = q.FieldByName(QStringLiteral("NAZWAKONTA"))->AsString();
    if (!nazwaKonta.isEmpty())
        konto->NrNazwaKonta += QStringLiteral("      ") + nazwaKonta;
    int index = 0;
    if (Znajdz(konto->Nr, index)) {
        // The duplicate's item is dropped; its sub-accounts hang under the number already in the tree.
        return *GetKonto(index);
    }
    // The item is released only after the insertion, so an exception there still frees it.
    InsertObject(index, konto->Nr, konto.get());
    return *konto.release();
}

// Bisection in the order the rows were sorted in: the Polish collation without regard to case.
bool TmyTreeList::Znajdz(const QString& nr, int& index) const
{
    int low = 0;
    int high = Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (Global::vhAnsiCompareTxt(Strings(middle), nr, true) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // Everything before low sorts below nr. Among 100, 201, 300 a search for 250 ends at 2, the
    // place to insert it; low may also equal Count, hence the test before the item is read.
    index = low;
    return low < Count() && Global::vhAnsiCompareTxt(Strings(low), nr, true) == 0;
}

void TmyTreeList::OdswiezJesliTrzeba()
{
    if (!fNeedRefresh)
        return;
    if (!fTempQWzorPlanuKont->Active())
        fTempQWzorPlanuKont->vhOpen(QString());
    AktDrzewo();
}

TmyKonto* TmyTreeList::ZnajdzKonto(const QString& co)
{
    OdswiezJesliTrzeba();
    int index = 0;
    if (!Znajdz(Global::RemoveDashes(co), index))
        return nullptr;
    TmyKonto* konto = GetKonto(index);
    konto->Index = index;
    return konto;
}

// Shortens the number from its end until an account matches: with 201 and 2015 in the tree,
// "2015001" is tried, then "201500" and "20150", and 2015 is returned. An empty number gives
// nullptr.
TmyKonto* TmyTreeList::ZnajdzKontoNajblizsze(const QString& co)
{
    OdswiezJesliTrzeba();
    QString nr = Global::RemoveDashes(co);
    while (!nr.isEmpty()) {
        int index = 0;
        if (Znajdz(nr, index)) {
            TmyKonto* konto = GetKonto(index);
            konto->Index = index;
            return konto;
        }
        nr.chop(1);
    }
    return nullptr;
}

bool TmyTreeList::KontoJestNadrzedne(const QString& Konto)
{
    OdswiezJesliTrzeba();
    const QString nr = Global::RemoveDashes(Konto);
    int index = 0;
    // The sort order puts a sub-account directly after its parent, so the next item decides; an
    // unknown number or the last item has none.
    if (!Znajdz(nr, index) || index + 1 >= Count())
        return false;
    return Strings(index + 1).startsWith(nr);
}
