#pragma once

#include <cstdint>

// The rights options of a module's operations on data, defined statements and procedural statements.
class TPrawoDoOpcjiDlaModulu {
public:
    static bool JestPrawoDoOpNaDanychDlaModulu(int32_t AModul);
    static bool JestPrawoDoZestDefDlaModulu(int32_t AModul);
    static bool JestPrawoDoZestProcDlaModulu(int32_t AModul);
};
