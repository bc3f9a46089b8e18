/*
 * Holds a fixed table of fiscal printers and translates between row index, printer kind and two
 * configuration numberings. The constructor fills the rows and no method changes them afterwards.
 * Lookups by number or kind scan for the first match and report a miss as -1; the conversions
 * built on them turn that into drfNone or 0, the values of the "Brak" row. The getters by index
 * share one range check, which throws.
 */
#include "system/config/RodzajDrukFisk.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

TRodzajeDrukarekFiskalnych SharedRodzajeDrukarek;

// The index of the first row that satisfies the test; -1 when none does.
template <typename Test>
int32_t PierwszyWiersz(const std::vector<std::unique_ptr<TTypDrukarki>>& rows, Test test)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (test(*rows[i]))
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

// The pointer is set by constant initialisation, but the rows are built only when the object's
// constructor runs. Static initialisers in other translation units therefore cannot count on
// finding the table filled.
TRodzajeDrukarekFiskalnych* const RodzajeDrukarekFiskalnych = &SharedRodzajeDrukarek;

TTypDrukarki::TTypDrukarki(QByteArray aNazwa, int32_t aNumerLMK, int32_t aNumerOxu, TrodzajDrukFisk aTyp)
    : FNazwa(std::move(aNazwa)), FNumerLumerakQOR(aNumerLMK), FNumerOxu(aNumerOxu), FTypDrukarki(aTyp)
{
}

TRodzajeDrukarekFiskalnych::TRodzajeDrukarekFiskalnych(QObject* aOwner) : QObject(aOwner)
{
    // The ERP's numbering skips 9; the invoicing product's skips 8 and numbers the library Posnet 9.
    const struct {
        const char16_t* nazwa;
        TrodzajDrukFisk typ;
        int32_t lmk;
        // The two numberings overlap with different meanings: 6 is "POSNET(DLL)" as lmk but
        // "POSNET - Sterownik zewn." as oxu. A number must therefore be looked up in the column it
        // was stored from.
        int32_t oxu;
    } rows[] = {
        {u"Brak", drfNone, 0, 0},
        {u"POSNET", drfPosnet, 1, 1},
        {u"ELZAB", drfElzab, 2, 2},
        {u"SPARK", drfSpark, 3, 3},
        {u"SPARK(1.08)", drfSpark108, 4, 4},
        {u"ELZAB(DLL)", drfElzabDLL, 5, 5},
        {u"POSNET(DLL)", drfPosnetDLL, 6, 9},
        {u"POSNET - Sterownik zewn.", drfSterowPOSNET, 7, 6},
        {u"ELZAB - Sterownik zewn.", drfSterowEPZAP, 8, 7},
        {u"POSNET 2001", drfPosnet2001, 10, 10},
        {u"INNOVA", drfInnova, 11, 11},
        {u"ELEMIS GIGA", drfGiga, 12, 12},
        {u"POSNET(Nowy protokół)", drfNewPosnet, 13, 13},
    };
    // The names are written as UTF-16 and kept as bytes in the ANSI code page, so a reader has to
    // decode them with that same page.
    for (const auto& row : rows)
        ListaDrukarek.push_back(std::make_unique<TTypDrukarki>(
            CodePage::Encode(QString::fromUtf16(row.nazwa), CodePage::Ansi), row.lmk, row.oxu, row.typ));
}

TRodzajeDrukarekFiskalnych::~TRodzajeDrukarekFiskalnych() = default;

const TTypDrukarki& TRodzajeDrukarekFiskalnych::Wiersz(int32_t Index) const
{
    // The -1 of a failed lookup ends here as an exception, so a caller tests a lookup's result
    // before using it as an index.
    if (Index < 0 || static_cast<size_t>(Index) >= ListaDrukarek.size())
        throw EListError(QStringLiteral("Indeks listy drukarek fiskalnych poza zakresem (%1)").arg(Index));
    return *ListaDrukarek[static_cast<size_t>(Index)];
}

int32_t TRodzajeDrukarekFiskalnych::GetLiczbaDrukarek() const
{
    return static_cast<int32_t>(ListaDrukarek.size());
}

QByteArray TRodzajeDrukarekFiskalnych::GetNazwaDrukarki(int32_t Index) const
{
    return Wiersz(Index).FNazwa;
}

TrodzajDrukFisk TRodzajeDrukarekFiskalnych::GetTypDrukarki(int32_t Index) const
{
    return Wiersz(Index).FTypDrukarki;
}

int32_t TRodzajeDrukarekFiskalnych::GetLMKQORKonfNumer(int32_t Index) const
{
    return Wiersz(Index).FNumerLumerakQOR;
}

int32_t TRodzajeDrukarekFiskalnych::GetOxuKonfNumer(int32_t Index) const
{
    return Wiersz(Index).FNumerOxu;
}

// A number is not a row index: 10 is found in row 9, and 9 gives -1.
int32_t TRodzajeDrukarekFiskalnych::KonfNumerNaIndexLMKQOR(int32_t aNumer) const
{
    return PierwszyWiersz(ListaDrukarek, [aNumer](const TTypDrukarki& d) { return d.FNumerLumerakQOR == aNumer; });
}

// Here 9 is found in row 6, "POSNET(DLL)", and 8 gives -1.
int32_t TRodzajeDrukarekFiskalnych::KonfNumerNaIndexOxu(int32_t aNumer) const
{
    return PierwszyWiersz(ListaDrukarek, [aNumer](const TTypDrukarki& d) { return d.FNumerOxu == aNumer; });
}

TrodzajDrukFisk TRodzajeDrukarekFiskalnych::KonfNumerNaTypLMKQOR(int32_t aNumer) const
{
    const int32_t index = KonfNumerNaIndexLMKQOR(aNumer);
    // The miss is caught before GetTypDrukarki, which would throw on -1. Number 0 also gives
    // drfNone, so the result does not tell an unknown number from "Brak".
    return index < 0 ? drfNone : GetTypDrukarki(index);
}

TrodzajDrukFisk TRodzajeDrukarekFiskalnych::KonfNumerNaTypOxu(int32_t aNumer) const
{
    const int32_t index = KonfNumerNaIndexOxu(aNumer);
    return index < 0 ? drfNone : GetTypDrukarki(index);
}

// The kinds drfSterowSPARK and drfProgZew have no row and give -1.
int32_t TRodzajeDrukarekFiskalnych::TypNaIndex(TrodzajDrukFisk aTyp) const
{
    return PierwszyWiersz(ListaDrukarek, [aTyp](const TTypDrukarki& d) { return d.FTypDrukarki == aTyp; });
}

int32_t TRodzajeDrukarekFiskalnych::TypNaKonfNumerLMKQOR(TrodzajDrukFisk aTyp) const
{
    const int32_t index = TypNaIndex(aTyp);
    // A kind without a row gets the number of "Brak", so turning it into a number and back yields
    // drfNone.
    return index < 0 ? 0 : GetLMKQORKonfNumer(index);
}

int32_t TRodzajeDrukarekFiskalnych::TypNaKonfNumerOxu(TrodzajDrukFisk aTyp) const
{
    const int32_t index = TypNaIndex(aTyp);
    return index < 0 ? 0 : GetOxuKonfNumer(index);
}
