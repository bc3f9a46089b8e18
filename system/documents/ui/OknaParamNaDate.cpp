/*
 * Fills the ParamNaDateOkna hooks with functions that open the real windows, so that code using
 * the hooks need not know the window classes. It has to run before the hooks are needed:
 * TDMParamNaDateWart treats a missing picker as a cancelled choice.
 */
#include "system/documents/ui/OknaParamNaDate.h"

#include "controls/edits/DateEdit.h"
#include "foundation/forms/ModalResult.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/documents/ui/fDefDok.h"
#include "system/documents/ui/fDefDokIParametryNaDateWartEd.h"
#include "system/documents/ui/fParamNaDateWart.h"

#include <QComboBox>
#include <QLabel>

void ZainstalujOknaParamNaDate()
{
    ParamNaDateOkna::WybierzDefDok = [](const QString& AWhereSql, int32_t& AIdWybrany, QList<int32_t>& AZaznaczone) {
        TfDefDok okno;
        okno.McreateDokMark(QStringLiteral("0"), true, true, QString(), TRodzModul::rmGM, QString(), QString(), true,
                            AWhereSql, false, false);
        AIdWybrany = 0;
        const bool ok = okno.ShowStdDictionaryWnd(QStringLiteral("ID_DEFDOK"), AIdWybrany) == drOk;
        // Marked rows are read while the window still exists; a cancelled choice gives an empty
        // list.
        AZaznaczone = ok ? okno.ZaznaczoneId() : QList<int32_t>();
        return ok;
    };
    ParamNaDateOkna::PokazParametry = [] { return PokazParamNaDateWart(nullptr, 0, 0, nullptr, 0); };
    ParamNaDateOkna::PodajWartosc = [](const QString& AOpis, const QStringList& AWartosci, int32_t& AWartosc,
                                       TDateTime& AOd) {
        TfDefDokIParametryNaDateWartEd okno;
        okno.L_Wart->setText(AOpis);
        okno.SetVisibelWartKind(AWartosci.isEmpty() ? 0 : 1);
        okno.CB_Wart->addItems(AWartosci);
        okno.SetWartInt(AWartosc);
        okno.DE_Od->SetDate(AOd);
        // The caller's value and date are overwritten only after OK, so cancelling leaves both as
        // they were.
        if (okno.exec() != mrOk)
            return false;
        AWartosc = okno.GetWartInt();
        AOd = okno.DE_Od->Date();
        return true;
    };
}
