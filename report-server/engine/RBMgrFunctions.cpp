/*
 * Keeps the list of script keys and looks names up in it. The list is filled from
 * ScriptFunctions::ProgramFunctions at first use, later registrations go to its end, and the
 * resolver hands a found routine's address to the engine as a number. Every search walks from the
 * front, so an earlier key hides a later equal one.
 */
#include "report-server/engine/RBMgrFunctions.h"

#include "report-server/engine/ScriptFunctions.h"

#include <utility>
#include <vector>

namespace RBMgr {

namespace {

std::vector<std::pair<QString, TvhScriptFunction>>& KeyTable()
{
    // Built on the first call, so even an early registration lands behind the program's own keys.
    static std::vector<std::pair<QString, TvhScriptFunction>> table = [] {
        std::vector<std::pair<QString, TvhScriptFunction>> keys;
        for (const auto& [key, routine] : ScriptFunctions::ProgramFunctions())
            keys.emplace_back(QString::fromUtf16(key), routine);
        return keys;
    }();
    return table;
}

// Letters outside a to z keep their case: "ą" and "Ą" stay different.
char16_t UpperAsciiLetter(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool SameKey(const QString& key, const QString& name)
{
    if (key.size() != name.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (UpperAsciiLetter(key[i].unicode()) != UpperAsciiLetter(name[i].unicode()))
            return false;
    return true;
}

} // namespace

void RegisterScriptFunction(const QString& key, TvhScriptFunction routine) { KeyTable().emplace_back(key, routine); }

TvhScriptFunction FindScriptFunction(const QString& name)
{
    for (const auto& [key, routine] : KeyTable())
        if (SameKey(key, name))
            return routine;
    return nullptr;
}

QVariant ScriptFunctionResolver(const char16_t* name)
{
    const TvhScriptFunction routine = FindScriptFunction(name ? QString::fromUtf16(name) : QString());
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(routine)));
}

} // namespace RBMgr
