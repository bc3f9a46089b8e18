/*
 * Keeps the account templates of one accounting year, optionally narrowed to one template list,
 * and serves them as a tree and as lookups by account number. UstawRok or UstawRokSpis sets the
 * selection, and the year it stores is also written into inserted rows, so one of them must run
 * first. The tree is built on first request and marked stale on close, while a data change also
 * closes the shared template cache.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/cache/YearCaches.h"

TmyTreeList* TQWZORPlanuKont::GetTreeList(int, int)
{
    if (!fTreeList) {
        if (!Active())
            vhOpen(QString());
        fTreeList = std::make_unique<TmyTreeList>(this);
    }
    return fTreeList.get();
}

void TQWZORPlanuKont::RefreshTreeList()
{
    // Marking the tree stale instead of freeing it keeps pointers handed out by GetTreeList valid.
    if (fTreeList)
        fTreeList->SetNeedRefresh(true);
}

bool TQWZORPlanuKont::vhClose(const QString& param)
{
    const bool closed = TvhQuery::vhClose(param);
    RefreshTreeList();
    return closed;
}

void TQWZORPlanuKont::DoAfterClose()
{
    TvhQuery::DoAfterClose();
    RefreshTreeList();
}

void TQWZORPlanuKont::UstawRok(int aId_RokObr, const QString& typ)
{
    fId_RokObr = aId_RokObr;
    // With "-s" in typ just the year is remembered and the current SQL stays as it is.
    if (typ.contains(QStringLiteral("-s")))
        return;
    SqlSet(QStringLiteral("*"), PrimaryTableName() + QStringLiteral(" WPK"),
           QStringLiteral("WPK.ID_ROKOBR=") + QString::number(aId_RokObr), QString(), QString(),
           QStringLiteral("WPK.Nr"));
}

void TQWZORPlanuKont::UstawRokSpis(int aId_RokObr, int aID_SpisWzoruKont, const QString& typ)
{
    fId_RokObr = aId_RokObr;
    fID_SpisWzoruKont = aID_SpisWzoruKont;
    if (typ.contains(QStringLiteral("-s")))
        return;
    SqlSet(QStringLiteral("*"), PrimaryTableName() + QStringLiteral(" WPK"),
           QStringLiteral("WPK.ID_ROKOBR=") + QString::number(aId_RokObr) +
               QStringLiteral(" and WPK.ID_SPiSWZOROWKONT=") + QString::number(aID_SpisWzoruKont),
           QString(), QString(), QStringLiteral("WPK.Nr"));
}

// Looks for the longest leading part of aKonto that is a template number, cutting one character
// from the end after each miss. With templates 20 and 201, account 201-5 is tried as 201-5, 201-
// and then 201, which matches. If nothing matches, aID_WzorPlanuKont keeps its old value; a hit
// leaves the query on the found row.
bool TQWZORPlanuKont::ZnajdzWzorDoKonta(QString aKonto, int& aID_WzorPlanuKont)
{
    bool found = false;
    while (!aKonto.isEmpty() && !found) {
        found = vhLocate(QStringLiteral("NR"), aKonto, {}, QString());
        if (found)
            aID_WzorPlanuKont = ID_WZORPLANUKONT->AsInteger();
        aKonto.chop(1);
    }
    return found;
}

int TQWZORPlanuKont::DlugoscAnalityki(const TmyIF* analityka, const QString& kolumna) const
{
    const int id = analityka->AsInteger();
    // Id 0 stands for no analytic level, so its length is 0 without a dictionary lookup.
    if (id == 0)
        return 0;
    return GetQANALITYKA(0)->vhLookup(id, kolumna)->AsInteger();
}

int TQWZORPlanuKont::DLAnal1() const { return DlugoscAnalityki(ID_ANALITYKA1, QStringLiteral("NAILUZNAKACH")); }
int TQWZORPlanuKont::DLAnal2() const { return DlugoscAnalityki(ID_ANALITYKA2, QStringLiteral("NAILUZNAKACH")); }
int TQWZORPlanuKont::DLAnal3() const { return DlugoscAnalityki(ID_ANALITYKA3, QStringLiteral("NAILUZNAKACH")); }
int TQWZORPlanuKont::DLAnal4() const { return DlugoscAnalityki(ID_ANALITYKA4, QStringLiteral("NAILUZNAKACH")); }
int TQWZORPlanuKont::DLAnal5() const { return DlugoscAnalityki(ID_ANALITYKA5, QStringLiteral("NAILUZNAKACH")); }
int TQWZORPlanuKont::DLANALPO1() const { return DlugoscAnalityki(ID_ANALITYKA1, QStringLiteral("NAILUPONIP")); }
int TQWZORPlanuKont::DLANALPO2() const { return DlugoscAnalityki(ID_ANALITYKA2, QStringLiteral("NAILUPONIP")); }
int TQWZORPlanuKont::DLANALPO3() const { return DlugoscAnalityki(ID_ANALITYKA3, QStringLiteral("NAILUPONIP")); }
int TQWZORPlanuKont::DLANALPO4() const { return DlugoscAnalityki(ID_ANALITYKA4, QStringLiteral("NAILUPONIP")); }
int TQWZORPlanuKont::DLANALPO5() const { return DlugoscAnalityki(ID_ANALITYKA5, QStringLiteral("NAILUPONIP")); }

void TQWZORPlanuKont::DoAfterInsert()
{
    TvhQuery::DoAfterInsert();
    ID_ROKOBR->SetAsInteger(fId_RokObr);
}

// Every cached account query of every year and chart reads the changed template again on next use.
void TQWZORPlanuKont::NotifyDataChanged()
{
    TvhQuery::NotifyDataChanged();
    GetCacheWzorPlanuKont()->vhClose();
}
