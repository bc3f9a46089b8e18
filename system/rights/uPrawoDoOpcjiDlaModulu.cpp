#include "system/rights/uPrawoDoOpcjiDlaModulu.h"

#include "foundation/system/biblStr.h"
#include "system/rights/DM_prawa.h"

#include <array>

namespace {

// Module, operations on data, defined statements, procedural statements; 0: the module has no option.
struct TOpcjeModulu {
    int32_t Modul;
    int32_t OpNaDanych;
    int32_t ZestDef;
    int32_t ZestProc;
};

constexpr std::array<TOpcjeModulu, 14> OpcjeModulow{{
    {1, 21540, 21240, 21140},
    {2, 21560, 21260, 21160},
    {3, 21570, 21270, 21170},
    {4, 21590, 21290, 21190},
    {6, 21580, 21280, 21180},
    {8, 21610, 21310, 21210},
    {9, 21620, 21320, 21220},
    {10, 21600, 21300, 21200},
    {11, 21550, 21250, 21150},
    {13, 21630, 21330, 21230},
    {14, 0, 21340, 0},
    {15, 21640, 21280, 21180},
    {16, 21650, 21350, 21240},
    {18, 21760, 21750, 21740},
}};

const TOpcjeModulu* Opcje(int32_t AModul)
{
    for (const TOpcjeModulu& opcje : OpcjeModulow)
        if (opcje.Modul == AModul)
            return &opcje;
    return nullptr;
}

bool Prawo(int32_t AOpcja) { return JestPrawoDoAkcji(AOpcja, 0, false, -1, QString()); }

} // namespace

bool TPrawoDoOpcjiDlaModulu::JestPrawoDoOpNaDanychDlaModulu(int32_t AModul)
{
    const TOpcjeModulu* opcje = Opcje(AModul);
    return opcje && opcje->OpNaDanych != 0 && Prawo(opcje->OpNaDanych);
}

bool TPrawoDoOpcjiDlaModulu::JestPrawoDoZestDefDlaModulu(int32_t AModul)
{
    const TOpcjeModulu* opcje = Opcje(AModul);
    if (!opcje)
        return biblStr::IdentyfikatorProgramu == -11;
    return Prawo(opcje->ZestDef);
}

bool TPrawoDoOpcjiDlaModulu::JestPrawoDoZestProcDlaModulu(int32_t AModul)
{
    const TOpcjeModulu* opcje = Opcje(AModul);
    return opcje && opcje->ZestProc != 0 && Prawo(opcje->ZestProc);
}
