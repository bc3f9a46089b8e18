#include "shell/program/WydrukiProgramu.h"

#include "print/devices/drukarz/Drukarz.h"

namespace {

constexpr int UstawieniaWydrukowProgramu = 1;

} // namespace

void UstawieniaWydrukuProgramu()
{
    TDrukarz drukarz(nullptr, UstawieniaWydrukowProgramu);
    drukarz.Ustawienia(false);
}

void UstawieniaPodpisuPdfProgramu()
{
    TDrukarz drukarz(nullptr, UstawieniaWydrukowProgramu);
    // A cancelled window leaves the settings as they are: saving them would ask the printer for its name.
    if (drukarz.UstawieniaPodpisPDF())
        drukarz.ZapiszUstawienia();
}
