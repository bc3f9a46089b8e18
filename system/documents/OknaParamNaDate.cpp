/*
 * Fills two function slots of ParamNaDateOkna with the actual windows, so it has to run before
 * those slots are used.
 */
#include "system/documents/OknaParamNaDate.h"

#include "system/documents/DefDokIParametryNaDate.h"
#include "system/documents/fDefDok.h"
#include "system/documents/fParamNaDateWart.h"

void ZainstalujOknaParamNaDate()
{
    ParamNaDateOkna::WybierzDefDok = [](const QString& AWhereSql, int32_t& AIdWybrany, QList<int32_t>& AZaznaczone) {
        TfDefDok okno;
        okno.McreateDokMark(QStringLiteral("0"), true, true, QString(), TRodzModul::rmGM, QString(), QString(), true,
                            AWhereSql, false, false);
        // Zeroed so that the caller's earlier id does not reach the dialog.
        AIdWybrany = 0;
        const bool ok = okno.ShowStdDictionaryWnd(QStringLiteral("ID_DEFDOK"), AIdWybrany) == drOk;
        // Marks are taken only after drOk; any other result gives an empty list.
        AZaznaczone = ok ? okno.ZaznaczoneId() : QList<int32_t>();
        return ok;
    };
    ParamNaDateOkna::PokazParametry = [] { return PokazParamNaDateWart(nullptr, 0, 0, nullptr, 0); };
}
