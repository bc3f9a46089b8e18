/*
 * Builds the folder name for one station and login, and registers a factory that creates an INI
 * saver from the common and local folders. Zainstaluj sets both folders on TPrintManager before it
 * registers the factory.
 */
#include "print/engine/settings/UstawieniaWydrukowINI.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "print/engine/PrintManager.h"
#include "print/engine/settings/PrintSaverINI.h"

namespace UstawieniaWydrukowINI {

namespace {

// A station name given on the command line may hold a path's delimiters: they do not lead out of the folder.
QString CzescNazwy(QString ATekst)
{
    // Both separators are replaced, whatever the platform: "a/b\c" becomes "a_b_c", a single
    // folder name.
    ATekst.replace(u'/', u'_');
    ATekst.replace(u'\\', u'_');
    return ATekst;
}

} // namespace

QString KatalogStanowiska(const QString& AKatalogUstawien)
{
    return Global::JoinPath(AKatalogUstawien, QStringLiteral("Wydruki_") + CzescNazwy(Global::GetComputerNameStr())
                                                  + u'_' + CzescNazwy(KatalogUzytkownika::Login()));
}

void Zainstaluj(const QString& AKatalogWspolny, const QString& AKatalogUstawien)
{
    TPrintManager::SetCommonDirectory(AKatalogWspolny);
    TPrintManager::SetLocalDirectory(KatalogStanowiska(AKatalogUstawien));
    TPrintManager::SetPrintSaver({[](QObject* AOwner, const QString& ALocal, const QString& ACommon) -> IPrintSaver* {
                                      // The local folder comes before the common one here, the
                                      // reverse of Zainstaluj; both are QString, so the compiler
                                      // would not notice a swap.
                                      return new TPrintSaverINI(AOwner, ALocal, ACommon);
                                  },
                                  true});
}

} // namespace UstawieniaWydrukowINI
