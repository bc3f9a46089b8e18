#include "foundation/forms/uObsKomDoPliku.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcObsKom, "vh.obskom")

// More writes than this in one second point at a fault rather than at a busy collector.
constexpr int MaksNumerPliku = 1000;

// "<date> <time> (2).txt" for the second file of a second.
QString NazwaKolejna(const QString& APierwsza, int ANumer)
{
    return APierwsza.chopped(4) + QStringLiteral(" (%1).txt").arg(ANumer);
}

} // namespace

TObsKomDoPliku::TObsKomDoPliku()
    : FSciezkaPliku(QCoreApplication::applicationDirPath() + QStringLiteral("/Log/")),
      FListaKomunikatow(std::make_unique<TStringList>())
{
}

TObsKomDoPliku::~TObsKomDoPliku()
{
    if (FListaKomunikatow->Count() > 0)
        ZapiszDoPliku();
}

void TObsKomDoPliku::SetListaKomunikatow(std::unique_ptr<TStringList> value)
{
    FListaKomunikatow = std::move(value);
    FListaKomunikatow->OnChange = FOnChangeListaKomunikatow;
}

void TObsKomDoPliku::SetOnChangeListaKomunikatow(const TNotifyEvent& value)
{
    FOnChangeListaKomunikatow = value;
    FListaKomunikatow->OnChange = value;
}

QString TObsKomDoPliku::NazwaPliku() const
{
    const TDateTime now = TDateTime::Now();
    return FSciezkaPliku + DateToStr(now) + u' ' + TimeToStr(now).replace(u':', u'-') + QStringLiteral(".txt");
}

void TObsKomDoPliku::Zapisz(const QString& aTekst) const
{
    // Another process may create the folder between the look and the creation.
    if (!QDir().mkdir(FSciezkaPliku) && !QDir(FSciezkaPliku).exists())
        throw EInOutError(QStringLiteral("Nie można utworzyć folderu %1").arg(FSciezkaPliku));
    // The name says only the second: a later write of the same second, of this collector or of another
    // process, gets the next free number instead of replacing what was written.
    const QString pierwsza = NazwaPliku();
    QString nazwa = pierwsza;
    QFile plik(nazwa);
    for (int numer = 2; !plik.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text); ++numer) {
        if (!plik.exists() || numer > MaksNumerPliku)
            throw EInOutError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(nazwa, plik.errorString()));
        nazwa = NazwaKolejna(pierwsza, numer);
        plik.setFileName(nazwa);
    }
    if (plik.write(aTekst.toUtf8()) < 0 || !plik.flush())
        throw EInOutError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(nazwa, plik.errorString()));
}

void TObsKomDoPliku::ZapiszDoPliku()
{
    if (FListaKomunikatow->Count() == 0)
        return;
    try {
        Zapisz(FListaKomunikatow->Text());
    } catch (const Exception& e) {
        qCWarning(lcObsKom).noquote() << e.Message();
    }
    FListaKomunikatow->Clear();
}

void TObsKomDoPliku::ZapiszDoPliku(const QString& ATresc)
{
    Zapisz(ATresc);
}
