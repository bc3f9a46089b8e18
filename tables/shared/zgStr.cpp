/*
 * Provides shared constants for statements and rounding, and short database reads that need no
 * query object. The reads with separate clauses go through FirmaTransaction, which throws without
 * a company connection. PodajzQueryVarSQL takes a complete statement and can also use the system
 * transaction; it is installed as a hook, so lower-level code can read values without depending on
 * this module.
 */
#include "tables/shared/zgStr.h"

#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"

namespace {

// Foundation code reads database values through its hook from the start of the program.
const bool QueryHookInstalled = [] {
    // Runs while static objects are initialised; the constant exists only to trigger this
    // assignment.
    biblStr::GlobalQueryHook = &PodajzQueryVarSQL;
    return true;
}();

TFiltrKKH FiltrFor(TZESTKKHOMR omr)
{
    TFiltrKKH filtr;
    filtr.OMR = omr;
    filtr.RodzajUjecia = ruBilansowe;
    return filtr;
}

TvhTransaction& FirmaTransaction()
{
    // Turns a missing connection into a readable error instead of a null dereference in the reads
    // below.
    if (!GlobalFirmaTransaction)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
    return *GlobalFirmaTransaction;
}

} // namespace

const QVariantList& ListaDokladnosci()
{
    // Paired by index with ListaDokladnosciTekst: index 2 is 2 decimals and "0,01", index 5 is -1
    // and "10", rounding to tens. Change both lists together.
    static const QVariantList list{4, 3, 2, 1, 0, -1};
    return list;
}

const QVariantList& ListaDokladnosciTekst()
{
    static const QVariantList list{QStringLiteral("0,0001"), QStringLiteral("0,001"), QStringLiteral("0,01"),
                                   QStringLiteral("0,1"),    QStringLiteral("1"),     QStringLiteral("10")};
    return list;
}

const TFiltrKKH& FiltrKKHOkresowy()
{
    // Built on the first call and then shared by all callers, so it is handed out as const; copy
    // it to adjust a filter.
    static const TFiltrKKH filtr = FiltrFor(Okresowe);
    return filtr;
}

const TFiltrKKH& FiltrKKHMiesieczny()
{
    static const TFiltrKKH filtr = FiltrFor(Miesieczne);
    return filtr;
}

const TFiltrKKH& FiltrKKHRoczny()
{
    static const TFiltrKKH filtr = FiltrFor(Roczne);
    return filtr;
}

TFbSQLVar& PodajzQueryFirmy(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                            const QString& aWhereUser, const QString& aWhereFilter, const QString& aOrderBy,
                            const QString& aOrderType, const QString& aGroupBy, const QString& aPlan)
{
    // The result is a reference into the transaction, not a copy, so take the value before the
    // next read.
    return FirmaTransaction().PodajzQuery(aSelect, aFrom, aWhere, aWhereUser, aWhereFilter, aOrderBy, aOrderType,
                                          aGroupBy, aPlan);
}

QVariantList PodajzQueryVarFirmy(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                 const QString& aWhereUser, const QString& aWhereFilter, const QString& aOrderBy,
                                 const QString& aOrderType, const QString& aGroupBy, const QString& aPlan)
{
    return FirmaTransaction().PodajzQueryVar(aSelect, aFrom, aWhere, aWhereUser, aWhereFilter, aOrderBy, aOrderType,
                                             aGroupBy, aPlan);
}

void PodajzQueryVarSQL(const QString& aSQL, bool aSystem, QVariant& aResult)
{
    // Cleared first, so the caller never keeps a value from an earlier call when there is no
    // transaction.
    aResult = QVariant();
    TvhTransaction* transaction = aSystem ? GlobalSystemTransaction : GlobalFirmaTransaction;
    // Unlike the two reads above, a missing transaction is not an error here, since the hook may
    // be called before a connection exists.
    if (transaction)
        aResult = transaction->GetFromQueryVar(aSQL);
}

void NazwaProgramuWgIdentyfikatora(int32_t aIdentyfikator, QString& aName)
{
    switch (aIdentyfikator) {
    case -13: aName = QStringLiteral("Panel menedżera"); break;
    case -12: aName = QStringLiteral("Sprzedaż detaliczna"); break;
    case -11: aName = QStringLiteral("Produkcja"); break;
    // Two identifiers share one display name, so the name cannot be mapped back to an identifier.
    case -8:
    case -5: aName = QStringLiteral("Serwer aplikacji"); break;
    case -6: aName = QStringLiteral("Kadry i płace"); break;
    case -2: aName = QStringLiteral("System ERP"); break;
    case -1: aName = QStringLiteral("Administrator systemu"); break;
    // Clears whatever the caller's string held, so an unknown identifier does not show an earlier
    // name.
    default: aName.clear(); break;
    }
}
