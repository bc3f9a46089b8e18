#include "system/shared/zgRRUtil.h"

#include <memory>

TRRUtil* GlobalRRUtil = nullptr;

namespace {

// Frees the installed module at program end.
struct TZwolnienieRRUtil {
    TZwolnienieRRUtil() = default;
    TZwolnienieRRUtil(const TZwolnienieRRUtil&) = delete;
    TZwolnienieRRUtil& operator=(const TZwolnienieRRUtil&) = delete;
    ~TZwolnienieRRUtil()
    {
        delete GlobalRRUtil;
        GlobalRRUtil = nullptr;
    }
} gZwolnienieRRUtil;

} // namespace
