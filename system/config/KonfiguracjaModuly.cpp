/*
 * Translates module numbers to bits and back, remembers the active module and answers questions
 * about module rights. The active module is stored as a bit in KonfStan parameter 30 and cached as
 * a number in FAktywnyModul. UstawPrawaStanowiskaAndModulyFirm fills the rights table that
 * JestPrawoDoJakiegosModulu reads, and the session reaches both through the hooks installed at the
 * end.
 */
#include "system/config/Konfiguracja.h"

#include "foundation/system/biblStr.h"
#include "system/session/DM_system.h"

#include <algorithm>

namespace {

// Bit of each module, by number from 1; 0 where the module has none.
constexpr std::array<int32_t, TKonfig::IloscModulow> BityModulow = {
    1, 2, 4, 8, 0, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 0, 131072, 262144};

// The bit of module 17 has no number but still counts for the quick-action bar.
constexpr uint32_t BitModulu17 = 65536;

// Under any other program identifier the active module reads as 0 and setting it does nothing.
constexpr int32_t ProgramGlowny = -2;

} // namespace

// Module 6 gives 32. Modules 5 and 17 and numbers outside the table give 0.
int32_t TKonfig::NrModToBt(int32_t NrMod)
{
    return NrMod >= 1 && NrMod <= IloscModulow ? BityModulow[size_t(NrMod - 1)] : 0;
}

// The lowest set bit that belongs to a module wins. For 48 (16 + 32), bit 16 is not in the table,
// so the search goes on to 32 and returns 6. A value without a known bit returns 0.
int32_t TKonfig::BtToNrMod(int32_t bt)
{
    for (int32_t bit = 1; bit <= BityModulow.back(); bit <<= 1) {
        if ((bt & bit) == 0)
            continue;
        const auto found = std::find(BityModulow.begin(), BityModulow.end(), bit);
        if (found != BityModulow.end())
            return int32_t(found - BityModulow.begin()) + 1;
    }
    return 0;
}

QString TKonfig::NazwaModulu()
{
    switch (AktywnyModul()) {
    case 1: return QStringLiteral("Handlowo-Magazynowy");
    case 2: return QStringLiteral("Finanse i księgowość");
    case 3: return QStringLiteral("Rozrachunki");
    case 4: return QStringLiteral("Środki trwałe");
    case 6: return QStringLiteral("Kadry i Płace");
    case 7: return QStringLiteral("Raporty i formularze");
    case 8: return QStringLiteral("Produkty");
    case 9: return QStringLiteral("Serwis");
    case 10: return QStringLiteral("Wyposażenie");
    case 11: return QStringLiteral("CRM");
    case 12: return QStringLiteral("Licencje");
    case 13: return AktywnaNowaProdukcja() ? QStringLiteral("Zarządzanie produkcją") : QStringLiteral("Produkcja");
    case 14: return QStringLiteral("Kasy fiskalne");
    case 15: return QStringLiteral("Karty pracy");
    case 16: return QStringLiteral("Księga podatkowa");
    case 18: return QStringLiteral("Logistyka");
    case 19: return QStringLiteral("DMS");
    default: return QString();
    }
}

int32_t TKonfig::AktywnyModul()
{
    if (biblStr::IdentyfikatorProgramu != ProgramGlowny)
        return 0;
    // 0 means not read yet. The default bit 1 makes module 1 active when nothing is stored.
    if (FAktywnyModul == 0)
        FAktywnyModul = BtToNrMod(KonfStan->GetParamInt(30, 1));
    return FAktywnyModul;
}

void TKonfig::SetAktywnyModul(int32_t value)
{
    if (biblStr::IdentyfikatorProgramu != ProgramGlowny)
        return;
    // The parameter takes the bit and the field the number, so module 6 is stored as 32.
    KonfStan->SetParamInt(30, NrModToBt(value));
    FAktywnyModul = value;
}

bool TKonfig::UstawPrawaStanowiskaAndModulyFirm()
{
    // Every workstation right is granted, so JestPrawoDoJakiegosModulu returns true after this
    // call.
    FPrawaStanowiska.fill(true);
    return true;
}

bool TKonfig::JestPrawoDoJakiegosModulu() const
{
    return std::any_of(FPrawaStanowiska.begin(), FPrawaStanowiska.end(), [](bool flag) { return flag; });
}

bool TKonfig::JestPrawoStanowiskaDlaJakiegosZBitow(uint32_t bity)
{
    // An empty mask means no restriction. Bit 65536 is absent from the table and has to be
    // accepted here, or the search below would reject it; a mask of just 16 does return false.
    if (bity == 0 || (bity & BitModulu17) != 0)
        return true;
    return std::any_of(BityModulow.begin(), BityModulow.end(), [bity](int32_t bit) { return (bity & uint32_t(bit)) != 0; });
}

void ZainstalujKonfiguracjeWSesji()
{
    // Without a configuration module the company opens as before.
    HakiSesji.UstawPrawaStanowiskaAndModulyFirm = [](TDMsystem&) {
        // Konfig is looked up when the hook is called, so the hooks can be installed before it
        // exists.
        return !Konfig || Konfig->UstawPrawaStanowiskaAndModulyFirm();
    };
    HakiSesji.JestPrawoDoJakiegosModulu = [](TDMsystem&) { return !Konfig || Konfig->JestPrawoDoJakiegosModulu(); };
}
