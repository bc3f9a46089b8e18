#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// How the size and name-length questions of the attached-documents store are answered.
enum TSilentQuestions : uint8_t { sqAsk, sqTak, sqNie };

// The rules of the attached-documents store that do not need its databases: rights, register texts, the
// size and name limits, the temporary archive and the digest of a loaded document.
namespace DodDokZew {

constexpr int32_t MaxNazwaPliku = 50;
constexpr int32_t KodOperacjiRejestru = 428;

// The rights window of an action: F2, F5, CtrlF2, CtrlF7 64400; F3 64410; F8 64430; others 0.
int32_t OknoPrawa(Global::Tklawisz key);
// The operations-register text of an action on a document; ANoweId only for a copy (CtrlF3).
QString TekstRejestru(Global::Tklawisz key, int32_t AId, int32_t ANoweId = 0);

// Whether a stored document of ASize bytes may be loaded: the global limit (KB, 0 none) refuses with a
// warning, the per-call limit (KB, 0 none) asks as AQuestions says.
bool SprawdzRozmiarPliku(const QString& APath, int64_t ASize, uint32_t AGlobalLimitKB, uint32_t AFileLimitKB,
                         TSilentQuestions AQuestions);
// Whether the file name part of APath fits 50 characters; a longer one is offered as its first
// 50 - (length of its extension) characters with the extension, and AUsedPath becomes that name in the
// same folder when accepted.
bool SkrocNazwePliku(const QString& APath, TSilentQuestions AQuestions, QString& AUsedPath);
// "Dok_Zew_Compress" in the folder with "1" appended while that name with ".VHP" exists, then ".VHP".
QString TempArchiwum(const QString& AFolder);
// RFC 1321 as lower-case hexadecimal text.
QString Md5(const QByteArray& AData);
// A stored file name must be a plain name: no folder, no "..", nothing that leaves the target folder.
bool ZwyklaNazwaPliku(const QString& ANazwa);

} // namespace DodDokZew
