#pragma once

#include "testing/TempDir.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

// The real program started offscreen with its windows answered from a file, every user file kept in the test's
// folder.
namespace programtest {

using TZmienne = QList<std::pair<QString, QString>>;

// The answers written into the folder, offscreen, a locale whose formats the program corrects (its question comes
// at the first start), the user's folders (the copy made at exit among them) in the test's folder, and the
// variables given.
void Przygotuj(QProcess& AProgram, const vhtest::TempDir& ADir, const QStringList& AOdpowiedzi,
               const TZmienne& AZmienne = {});

// Waits for the started program; ends it when the time is up, or when it has not ended itself shortly after
// a window was left without an answer. Returns its exit code (3 for such a window; -1 when it was ended or did
// not start) with its stderr in ALog, and expects that every answer was used and every button, action and list
// item it named was there.
int CzekajNaKoniec(QProcess& AProgram, QString& ALog, int ALimitMs);

} // namespace programtest
