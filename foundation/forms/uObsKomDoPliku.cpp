#include "foundation/forms/uObsKomDoPliku.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <cerrno>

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
    for (int numer = 2;; ++numer) {
        const int blad = TWholeFile::Reserve(nazwa);
        if (blad == 0)
            break;
        if (blad != EEXIST || numer > MaksNumerPliku)
            throw EInOutError(
                QStringLiteral("Nie można zapisać pliku \"%1\": %2.").arg(nazwa, TWholeFile::ErrorText(blad)));
        nazwa = NazwaKolejna(pierwsza, numer);
    }
    // Written whole or not at all: a full disk leaves no cut log under the reserved name. The folder is the
    // installation's, not the user's own: the log is made as any file there, for whoever looks after it.
    TWholeFile plik(nazwa, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    plik.Write(aTekst.toUtf8());
    plik.Commit();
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
