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
    const QString nazwa = NazwaPliku();
    QFile plik(nazwa);
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        plik.write(aTekst.toUtf8()) < 0 || !plik.flush())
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
