/*
 * Works out the character grid and page size of text-mode printing. A font size becomes a CPI,
 * Krok turns a count per inch into a cell size, and Obciete and Zaokraglone divide raw integer
 * lengths into whole cells, both through DoInt32, which throws rather than wrap. UstawStrone
 * builds on Obciete and writes the finished page into the settings.
 */
#include "print/devices/text/TekstGeometria.h"

#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"
#include "platform/rtl/Exception.h"

#include <limits>

namespace TekstGeometria {

namespace {

int32_t DoInt32(int64_t wartosc)
{
    if (wartosc < std::numeric_limits<int32_t>::min() || wartosc > std::numeric_limits<int32_t>::max())
        throw ERangeError(QStringLiteral("Pozycja tekstu poza zakresem: %1").arg(wartosc));
    return int32_t(wartosc);
}

} // namespace

int32_t CpiDlaRozmiaru(TPrintParamList* aParamList, int32_t aSize)
{
    const int32_t cpi = TTxtCodePrinter::GetCPIForSize(aSize);
    if (!aParamList || !aParamList->TxtCodeAreNeeded())
        return cpi;
    auto* kody = static_cast<TTxtCodePrinter*>(aParamList->TxtListCodePrinter()->GetParam(aParamList->TxtCodePrinter()));
    if (!kody) {
        // Plain 10 CPI is returned even without a code set; another width cannot be set without
        // one, so it throws.
        if (cpi == CpiZwykly)
            return cpi;
        throw Exception(QStringLiteral("Nie ma zestawu kodów drukarki nr %1").arg(aParamList->TxtCodePrinter()));
    }
    return kody->GetNearestCPI(cpi);
}

TPrintLength Krok(int32_t aNaCal) { return Currency::FromRaw(254000) / TPrintLength(aNaCal); }

int32_t Obciete(TPrintLength a, TPrintLength b) { return DoInt32(a.Raw() / b.Raw()); }

// Integer division truncates toward zero and the remainder then decides. Raw 25 / 10 gives 2 with
// remainder 5, an exact half on an even quotient, and stays 2; 35 / 10 gives an odd 3 and becomes
// 4.
int32_t Zaokraglone(TPrintLength a, TPrintLength b)
{
    int64_t iloraz = a.Raw() / b.Raw();
    const int64_t reszta = a.Raw() % b.Raw();
    const int64_t podwojona = 2 * (reszta < 0 ? -reszta : reszta);
    const int64_t dzielnik = b.Raw() < 0 ? -b.Raw() : b.Raw();
    // The sign comes from the operands because a quotient of 0 has lost it: raw -7 / 10 must round
    // to -1.
    const int64_t znak = (a.Raw() < 0) != (b.Raw() < 0) ? -1 : 1;
    if (podwojona > dzielnik || (podwojona == dzielnik && iloraz % 2 != 0))
        iloraz += znak;
    return DoInt32(iloraz);
}

void UstawStrone(TPrintParamList* aParamList, TPrintLength aWysokoscLinii)
{
    const TPrintLength margines(5);
    auto* papier = static_cast<TTxtPaperSize*>(aParamList->TxtListPaperSize()->GetParam(aParamList->TxtPaperSize()));
    const TPrintLength wysokosc = papier ? papier->Height() : TPrintLength(280);
    const TPrintLength szerokosc = papier ? papier->Width() : Currency::FromRaw(2032000);
    // The client height holds whole lines: 280 at a line height of 3.175 gives 88 lines, so 279.4.
    const TPrintLength klient = TPrintLength(Obciete(wysokosc, aWysokoscLinii)) * aWysokoscLinii;
    aParamList->SetClientPageHeightFiz(klient);
    aParamList->SetClientPageWidthFiz(szerokosc);
    aParamList->SetPageHeight(klient + margines + margines);
    aParamList->SetPageWidth(szerokosc + margines + margines);
    aParamList->SetMarginesLewyFiz(margines);
    aParamList->SetMarginesPrawyFiz(margines);
    aParamList->SetMarginesGornyFiz(margines);
    aParamList->SetMarginesDolnyFiz(margines);
}

} // namespace TekstGeometria
