#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Shows lines of text in the report viewer under the title, modally; nothing when there are no lines. The
// viewer lives in the subsystem's ui part, which fills the hook when a program with windows starts.
extern std::function<void(const QString& tytul, const QStringList& linie)> PokazRaportDrukFisk;
