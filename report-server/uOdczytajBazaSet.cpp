/*
 * Moves the server's settings between an INI file and typed fields. Load fills the fields through
 * ReadKeys, which replaces unusable time-outs and file kinds by defaults but raises for an
 * impossible time of day, and then calls Save when the file does not exist yet. ReadKeys and Save
 * must keep the same key names and spellings of values, or a saved choice is lost at the next
 * reading. The log has to be set before Load, which reports a failed reading there.
 */
#include "report-server/uOdczytajBazaSet.h"

#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/uLogRaport.h"
#include "report-server/uServerFiles.h"

#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("MAIN");

// Anything but TAK or 1, in any letter case, counts as no: "true" gives false even for a key whose
// default is TAK.
bool TakNie(const QString& value)
{
    const QString upper = value.toUpper();
    return upper == QLatin1String("TAK") || upper == QLatin1String("1");
}

QString TakNieText(bool value) { return value ? QStringLiteral("TAK") : QStringLiteral("NIE"); }

TExportType ExportTypeOf(const QString& value)
{
    const QString upper = value.toUpper();
    if (upper == QLatin1String("GIF"))
        return etGIF;
    if (upper == QLatin1String("XLS"))
        return etExcel;
    // An unknown or empty kind falls back to PDF instead of raising.
    return etPDF;
}

// Hours and minutes in any of the separators people type; raises for a time of day that cannot be.
QString NormalizedIntervalTime(const QString& value)
{
    QString text = value;
    text.remove(u' ');
    for (const QChar separator : {u'-', u',', u';', u'.'})
        text.replace(separator, u':');
    // " 7.30" has become "7:30" here, giving 7 and 30. A missing or non-numeric field counts as 0,
    // so an empty setting passes. A minus sign was turned into a colon above, which is why only
    // the upper limits are tested.
    const QStringList fields = text.split(u':');
    const int32_t hours = StrToIntDef(fields.value(0), 0);
    const int32_t minutes = StrToIntDef(fields.value(1), 0);
    if (hours > 23 || minutes > 59)
        throw EConvertError(QStringLiteral("Nieprawidłowa wartość INTERVAL_TIME: %1").arg(value));
    // The cleaned text is returned, not rebuilt from the numbers: "7.5" becomes "7:5", without
    // padding.
    return text;
}

// A time-out in seconds; a value that is not positive would mean waiting for ever.
int32_t Seconds(int32_t value, int32_t defaultValue) { return value > 0 ? value : defaultValue; }

} // namespace

// The INI object is built from the path, so FFilePath must stay declared before FIniFile in the
// class. Dir uses no member and can therefore run this early.
TOdczytajBazaSet::TOdczytajBazaSet(const QString& AIniFile)
    : TDatabaseLocationKeys(false),
      FFilePath(Global::JoinPath(Dir(), AIniFile)),
      FIniFile(std::make_unique<TIniFile>(FFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
{
}

// Defined here, where TIniFile is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TOdczytajBazaSet::~TOdczytajBazaSet() = default;

QString TOdczytajBazaSet::Dir() const
{
    const QString folder = ServerFiles::ExecutableDir();
    Global::ForceDirectory(folder);
    return folder;
}

QString TOdczytajBazaSet::FileName() const { return QFileInfo(FFilePath).fileName(); }

void TOdczytajBazaSet::ReadKeys()
{
    ReadLocation(*FIniFile);
    FDatabaseFileName = FIniFile->ReadString(Section, QStringLiteral("DATABASE_FILENAME"), QString());
    FMailHost = FIniFile->ReadString(Section, QStringLiteral("MAIL_HOST"), QString());
    FMailLogin = FIniFile->ReadString(Section, QStringLiteral("MAIL_LOGIN"), QString());
    FMailPassword = FIniFile->ReadString(Section, QStringLiteral("MAIL_PASSWORD"), QString());
    FMailFromAdres = FIniFile->ReadString(Section, QStringLiteral("MAIL_FROMADRES"), QString());
    FIntervalTime = FIniFile->ReadString(Section, QStringLiteral("INTERVAL_TIME"), QString());
    FTypEksportu = FIniFile->ReadString(Section, QStringLiteral("TYP_EKSPORTU"), QStringLiteral("0"));
    // Kept as text because the two mail ways treat a bad number differently: SMTP raises, the
    // library gets 25.
    FMailPort = FIniFile->ReadString(Section, QStringLiteral("MAIL_PORT"), QStringLiteral("25"));
    FUseDllSendEMail = !FIniFile->ReadBool(Section, QStringLiteral("MAIL_NOT_USE_SEND_DLL"), false);
    FRodzajPliku = ExportTypeOf(FIniFile->ReadString(Section, QStringLiteral("RODZAJ_PLIKU"), QStringLiteral("PDF")));
    FAutoryzacja = TakNie(FIniFile->ReadString(Section, QStringLiteral("AUTORYZACJA_SERWERA"), QStringLiteral("TAK")));
    FUseSSL = TakNie(FIniFile->ReadString(Section, QStringLiteral("UZYWAJ_SSL"), QStringLiteral("NIE")));
    FDebugLevel = FIniFile->ReadInteger(Section, QStringLiteral("DEBUG_LEVEL"), 0);
    // The default serves twice: for a missing key, and through Seconds for 0 or less. So -5 gives
    // 30, and 45 stays 45.
    FMailConnectTimeout = Seconds(FIniFile->ReadInteger(Section, QStringLiteral("MAIL_CONNECT_TIMEOUT"), DefaultMailConnectTimeout),
                                  DefaultMailConnectTimeout);
    FMailResponseTimeout = Seconds(FIniFile->ReadInteger(Section, QStringLiteral("MAIL_RESPONSE_TIMEOUT"), DefaultMailResponseTimeout),
                                   DefaultMailResponseTimeout);
    FIntervalTime = NormalizedIntervalTime(FIntervalTime);
}

void TOdczytajBazaSet::Load()
{
    try {
        ReadKeys();
    } catch (const std::exception& e) {
        if (FLogRaport)
            FLogRaport->Write(QStringLiteral("Błąd czytania pliku ustawień."), QStringLiteral("\r"), ExceptionMessage(e));
        Abort();
    }
    // Reached only after a successful reading, so the new file gets the values just read. Save
    // stands outside the try: what it raises goes to the caller and is not logged here.
    if (!FIniFile->FileExists())
        Save();
}

void TOdczytajBazaSet::Save()
{
    WriteLocation(*FIniFile);
    FIniFile->WriteString(Section, QStringLiteral("DATABASE_FILENAME"), FDatabaseFileName);
    FIniFile->WriteString(Section, QStringLiteral("MAIL_HOST"), FMailHost);
    FIniFile->WriteString(Section, QStringLiteral("MAIL_LOGIN"), FMailLogin);
    FIniFile->WriteString(Section, QStringLiteral("MAIL_PASSWORD"), FMailPassword);
    FIniFile->WriteString(Section, QStringLiteral("MAIL_FROMADRES"), FMailFromAdres);
    FIniFile->WriteString(Section, QStringLiteral("INTERVAL_TIME"), FIntervalTime);
    FIniFile->WriteString(Section, QStringLiteral("TYP_EKSPORTU"), FTypEksportu);
    FIniFile->WriteString(Section, QStringLiteral("MAIL_PORT"), FMailPort);
    // Stored negated, so that reading it back gives the same choice.
    FIniFile->WriteBool(Section, QStringLiteral("MAIL_NOT_USE_SEND_DLL"), !FUseDllSendEMail);
    FIniFile->WriteInteger(Section, QStringLiteral("MAIL_CONNECT_TIMEOUT"), FMailConnectTimeout);
    FIniFile->WriteInteger(Section, QStringLiteral("MAIL_RESPONSE_TIMEOUT"), FMailResponseTimeout);
    FIniFile->WriteInteger(Section, QStringLiteral("DEBUG_LEVEL"), FDebugLevel);
    // The spellings must be those ExportTypeOf knows. Another export type writes nothing, leaving
    // the key as it was.
    switch (FRodzajPliku) {
    case etPDF:
        FIniFile->WriteString(Section, QStringLiteral("RODZAJ_PLIKU"), QStringLiteral("PDF"));
        break;
    case etExcel:
        FIniFile->WriteString(Section, QStringLiteral("RODZAJ_PLIKU"), QStringLiteral("XLS"));
        break;
    case etGIF:
        FIniFile->WriteString(Section, QStringLiteral("RODZAJ_PLIKU"), QStringLiteral("GIF"));
        break;
    default:
        break;
    }
    FIniFile->WriteString(Section, QStringLiteral("AUTORYZACJA_SERWERA"), TakNieText(FAutoryzacja));
    FIniFile->WriteString(Section, QStringLiteral("UZYWAJ_SSL"), TakNieText(FUseSSL));

    RecordLocationInRegistry();
}
