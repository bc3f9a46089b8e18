/*
 * Holds the stateless rules for attached documents: which rights window a key needs, what the
 * operations register is told, whether a file's size and name are acceptable, and how temporary
 * archives and checksums are formed. No function here touches the database or changes a file; each
 * works from its arguments, and some look at the disk or ask the user. The size and name checks
 * return false when the document must not go on, and take the silent-question setting so that they
 * can answer without a window.
 */
#include "archive/store/DodDokZewZasady.h"

#include "foundation/messages/komunikaty.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace DodDokZew {

// Keys that view or edit share one window id, while adding and deleting have their own. A key
// without a case, CtrlF3 among them, gives 0.
int32_t OknoPrawa(Global::Tklawisz key)
{
    switch (key) {
    case Global::F2:
    case Global::F5:
    case Global::CtrlF2:
    case Global::CtrlF7:
        return 64400;
    case Global::F3:
        return 64410;
    case Global::F8:
        return 64430;
    default:
        return 0;
    }
}

// ANoweId is used only for CtrlF3, where the text names both the source and the new record. Keys
// without a text, such as CtrlF2, give an empty string.
QString TekstRejestru(Global::Tklawisz key, int32_t AId, int32_t ANoweId)
{
    const QString id = QString::number(AId);
    switch (key) {
    case Global::F2:
        return QStringLiteral("F2:ID_DODDOKUMZEW:") + id + QStringLiteral(" - podgląd / zapis na dysk dokumentu");
    case Global::F3:
        return QStringLiteral("F3:ID_DODDOKUMZEW:") + id + QStringLiteral(" - dodano dokument");
    case Global::F5:
        return QStringLiteral("F5:ID_DODDOKUMZEW:") + id + QStringLiteral(" - poprawa dokumentu");
    case Global::F8:
        return QStringLiteral("F8:ID_DODDOKUMZEW:") + id + QStringLiteral(" - usunięcie dokumentu");
    case Global::CtrlF3:
        return QStringLiteral("CtrlF3:ID_DODDOKUMZEW:") + id + QStringLiteral(" - skopiowano dokument na ID_DODDOKUMZEW:")
            + QString::number(ANoweId);
    default:
        return QString();
    }
}

bool SprawdzRozmiarPliku(const QString& APath, int64_t ASize, uint32_t AGlobalLimitKB, uint32_t AFileLimitKB,
                         TSilentQuestions AQuestions)
{
    // The shift drops the partial kilobyte, so with a limit of 100 a file of 103423 bytes counts
    // as 100 KB and passes, while 103424 bytes count as 101 and do not. A negative size counts as
    // 0.
    const uint64_t sizeKB = uint64_t(std::max<int64_t>(ASize, 0)) >> 10;
    // The global limit comes first and cannot be overridden: AQuestions is not consulted. A limit
    // of 0 switches the check off.
    if (AGlobalLimitKB > 0 && sizeKB > AGlobalLimitKB) {
        Uwaga(QStringLiteral("Plik:^^") + u'"' + APath + u'"' + QStringLiteral("^^ma rozmiar większy od maksymalnego ")
              + QStringLiteral("limitu dla pliku zapisywanego do bazy.^^") + QStringLiteral("Limit") + QStringLiteral("\t\t")
              + QStringLiteral("= <B>") + QString::number(AGlobalLimitKB) + QStringLiteral(" KB (")
              + QString::number(AGlobalLimitKB / 1024) + QStringLiteral(" MB)</B>^") + QStringLiteral("Rozmiar pliku")
              + QStringLiteral("\t") + QStringLiteral("= <B>") + QString::number(sizeKB) + QStringLiteral(" KB</B>^^")
              + QStringLiteral("Plik nie zostanie zapisany."));
        return false;
    }
    if (AFileLimitKB > 0 && sizeKB > AFileLimitKB) {
        if (AQuestions == sqTak)
            return true;
        if (AQuestions == sqNie)
            return false;
        return Pytanie(QStringLiteral("Plik^^<B>") + APath + QStringLiteral("</B>^^ma rozmiar większy od ")
                       + QStringLiteral("limitu określonego w konfiguracji lub typie zdarzenia CRM.^^") + QStringLiteral("Limit = ")
                       + QStringLiteral("\t\t") + QStringLiteral("<B>") + QString::number(AFileLimitKB) + QStringLiteral(" KB</B>^")
                       + QStringLiteral("Rozmiar pliku = ") + QStringLiteral("\t") + QStringLiteral("<B>") + QString::number(sizeKB)
                       + QStringLiteral(" KB</B>^^") + QStringLiteral("Czy na pewno zapisać plik?"));
    }
    return true;
}

// AUsedPath is always set, and stays the original path when the name fits or the shorter one is
// refused. The file itself is not renamed here.
bool SkrocNazwePliku(const QString& APath, TSilentQuestions AQuestions, QString& AUsedPath)
{
    AUsedPath = APath;
    const QFileInfo info(APath);
    const QString name = info.fileName();
    if (name.size() <= MaxNazwaPliku)
        return true;
    // Only the part from the last dot is kept as the extension, so "x.tar.gz" keeps ".gz" and the
    // cut falls on the text before it.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? name.mid(dot) : QString();
    const QString proposed = name.left(MaxNazwaPliku - ext.size()) + ext;
    // With sqNie nothing is asked and the long name is refused.
    bool accepted = AQuestions == sqTak;
    if (AQuestions == sqAsk)
        accepted = PytanieDomTak(QStringLiteral("Nie można wczytać pliku o nazwie dłuższej niż ") + QString::number(MaxNazwaPliku)
                                     + QStringLiteral(" znaków.") + QStringLiteral("\\r\\r") + QStringLiteral("Czy zapisać plik pod nazwą:")
                                     + QStringLiteral("\\r") + proposed + u'?',
                                 100);
    if (accepted)
        AUsedPath = info.dir().filePath(proposed);
    return accepted;
}

QString TempArchiwum(const QString& AFolder)
{
    QString base = QDir(AFolder).filePath(QStringLiteral("Dok_Zew_Compress"));
    // Each taken name gets one more "1": Dok_Zew_Compress.VHP, then Dok_Zew_Compress1.VHP, then
    // Dok_Zew_Compress11.VHP. The file is not created here.
    while (QFileInfo::exists(base + QStringLiteral(".VHP")))
        base += u'1';
    return base + QStringLiteral(".VHP");
}

// Gives 32 lowercase hex digits, so a comparison with stored text depends on letter case.
QString Md5(const QByteArray& AData)
{
    return QString::fromLatin1(QCryptographicHash::hash(AData, QCryptographicHash::Md5).toHex());
}

// Both slashes are refused on every platform, so an accepted name holds no directory part.
bool ZwyklaNazwaPliku(const QString& ANazwa)
{
    return !ANazwa.isEmpty() && ANazwa != QStringLiteral(".") && ANazwa != QStringLiteral("..") && !ANazwa.contains(u'/')
        && !ANazwa.contains(u'\\') && !ANazwa.contains(u'\0');
}

} // namespace DodDokZew
