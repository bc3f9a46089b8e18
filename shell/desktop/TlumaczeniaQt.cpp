#include "shell/desktop/TlumaczeniaQt.h"

#include "foundation/system/SystemFunctions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>

namespace {

// Qt's catalogue of catalogues: it brings the translations of every Qt module the system has.
const QString Katalog = QStringLiteral("qt_pl");

} // namespace

TTlumaczeniaQt::TTlumaczeniaQt(const QString& AKatalog)
{
    // The program's own wording of the standard buttons stays: Qt's translation goes under it.
    FZaladowane = FTlumacz.load(Katalog, AKatalog) && SystemFunctions::InstallTranslationUnderHooks(FTlumacz);
    if (!FZaladowane)
        qWarning().noquote() << QStringLiteral("Brak polskich tłumaczeń Qt (%1.qm) w %2: okna Qt pozostaną po angielsku.")
                                    .arg(Katalog, QDir::toNativeSeparators(AKatalog));
}

TTlumaczeniaQt::~TTlumaczeniaQt()
{
    if (FZaladowane)
        QCoreApplication::removeTranslator(&FTlumacz);
}

QString TTlumaczeniaQt::DomyslnyKatalog()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
