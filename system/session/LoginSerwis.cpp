/*
 * Keeps service logins in a shared file and renews them from signed codes. A code is a text
 * payload with an Ed25519 signature, and its fields are handed on only after the signature is
 * verified. Applying a code locks the file, searches it by password, then overwrites the matching
 * record or appends one; a plain login only searches. The search leaves the record, its offset and
 * its filler length in members, and overwriting relies on all three. Loading the found record sets
 * the expiry that the date check needs.
 */
#include "system/session/LoginSerwis.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"
#include "system/config/KonfigSekret.h"
#include "system/session/vhUserPaswd.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The URL alphabet has no dot, which leaves the dot free to separate payload and signature.
constexpr auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const QByteArray ZnacznikKodu = QByteArrayLiteral("VHS1");
// Limits in characters. The record fields are sized from them: 1 length byte + 10 * 4 UTF-8 bytes
// = 41, and 1 + 5 * 4 = 21.
constexpr int MaksSymbF = 10;
constexpr int MaksSymbU = 5;

// The record: random bytes, the password's hash, the symbols, status, expiry, more random bytes, the
// filler's length, and the MAC of everything before it. A filler of random length follows.
constexpr int OffHaslo = 21;
// The first byte holds the length, so at most 127 bytes of hash fit.
constexpr int SzerHaslo = 128;
constexpr int OffSymbF = OffHaslo + SzerHaslo;
constexpr int SzerSymbF = 41;
constexpr int OffSymbU = OffSymbF + SzerSymbF;
constexpr int SzerSymbU = 21;
constexpr int OffCzynne = OffSymbU + SzerSymbU;
constexpr int OffRk = OffCzynne + 1;
constexpr int OffMc = OffRk + 1;
constexpr int OffDodTabC = OffMc + 1;
constexpr int OffDodCzyt = OffDodTabC + 7;
constexpr int OffDodTab = OffDodCzyt + 1;
// The MAC covers bytes 0 to 271, which includes the filler's length but not the filler.
constexpr int OffMac = OffDodTab + 50;
constexpr int SzerMac = 32;
// The layout adds up to 272 + 32 = 304 bytes. Moving a field changes the file format, and records
// already written could no longer be read.
static_assert(OffMac + SzerMac == TLoginSerwis::RozmiarRekordu);
constexpr int MaksDod = 99;

using TPKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using TBio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using TMdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// OpenSSL wants unsigned bytes where QByteArray has char. The non-const overload goes through
// data(), which detaches a shared array before it is written to.
const unsigned char* U(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
unsigned char* U(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

QByteArray Losowe(int ASize)
{
    QByteArray out(ASize, '\0');
    // Size 0 is valid, since a filler may be empty. A failed generator throws, so the zero bytes
    // never pass for random ones.
    if (ASize > 0 && RAND_bytes(U(out), ASize) != 1)
        throw Exception(QStringLiteral("Nie można wylosować danych rejestracji serwisowej"));
    return out;
}

TMdCtx NewMdCtx()
{
    TMdCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx)
        throw Exception(QStringLiteral("Brak pamięci na podpis kodu serwisowego"));
    return ctx;
}

// Joins six lines in a fixed order; year 27 and month 3 become "2703". A field containing a line
// break would give more than six parts, which ZPayload refuses.
QByteArray Payload(const TKodSerwisowy& AKod)
{
    return QByteArrayList{ZnacznikKodu, QString(AKod.Oper).toUtf8(), AKod.HasloHash.toUtf8(), AKod.SymbF.toUtf8(),
                          AKod.SymbU.toUtf8(),
                          QStringLiteral("%1%2").arg(AKod.Rk, 2, 10, QChar(u'0')).arg(AKod.Mc, 2, 10, QChar(u'0')).toUtf8()}
        .join('\n');
}

std::optional<TKodSerwisowy> ZPayload(const QByteArray& APayload)
{
    const QByteArrayList parts = APayload.split('\n');
    if (parts.size() != 6 || parts[0] != ZnacznikKodu)
        return std::nullopt;
    TKodSerwisowy kod;
    const QString oper = QString::fromUtf8(parts[1]);
    kod.HasloHash = QString::fromUtf8(parts[2]);
    kod.SymbF = QString::fromUtf8(parts[3]);
    kod.SymbU = QString::fromUtf8(parts[4]);
    const QString data = QString::fromUtf8(parts[5]);
    bool okRk = false;
    bool okMc = false;
    kod.Rk = data.left(2).toInt(&okRk);
    kod.Mc = data.mid(2).toInt(&okMc);
    // The limits match the record's fields, so an accepted code is not cut when stored. Month 0 is
    // let through: for an existing record it means that the expiry stays as it is.
    if (oper.size() != 1 || kod.HasloHash.isEmpty() || kod.HasloHash.size() >= SzerHaslo
        || kod.SymbF.size() > MaksSymbF || kod.SymbU.size() > MaksSymbU || data.size() != 4 || !okRk || !okMc
        || kod.Rk < 0 || kod.Mc < 0 || kod.Mc > 12)
        return std::nullopt;
    kod.Oper = oper[0];
    return kod;
}

void ZapiszPole(QByteArray& ARekord, int AOffset, int ASzer, const QByteArray& AWartosc)
{
    // Cut by bytes to leave room for the length byte; the unused end of the field keeps what the
    // record already held.
    const QByteArray wartosc = AWartosc.left(ASzer - 1);
    ARekord[AOffset] = char(wartosc.size());
    ARekord.replace(AOffset + 1, int(wartosc.size()), wartosc);
}

std::optional<QString> CzytajPole(const QByteArray& ARekord, int AOffset, int ASzer)
{
    const int len = uint8_t(ARekord[AOffset]);
    // A longer length would read into the next field, so the whole record is rejected.
    if (len >= ASzer)
        return std::nullopt;
    return QString::fromUtf8(ARekord.mid(AOffset + 1, len));
}

QByteArray KodujRekord(const TRekordSerwisu& ARekord, int ADlugoscDod)
{
    // Starting from random bytes fills the gaps between fields and the unused ends of the texts.
    QByteArray r = Losowe(TLoginSerwis::RozmiarRekordu);
    ZapiszPole(r, OffHaslo, SzerHaslo, ARekord.HasloHash.toUtf8());
    ZapiszPole(r, OffSymbF, SzerSymbF, ARekord.SymbF.left(MaksSymbF).toUtf8());
    ZapiszPole(r, OffSymbU, SzerSymbU, ARekord.SymbU.left(MaksSymbU).toUtf8());
    r[OffCzynne] = ARekord.Czynne ? 'T' : 'N';
    r[OffRk] = char(ARekord.Rk);
    r[OffMc] = char(ARekord.Mc);
    // The length is stored shifted by 127, so 0 to 99 become 127 to 226; CzytajRekord shifts it
    // back.
    r[OffDodCzyt] = char(ADlugoscDod + 127);
    // Must come after every field is set, because the MAC is computed over all the bytes before
    // it.
    r.replace(OffMac, SzerMac, KonfigSekret::Mac(r.left(OffMac)));
    return r + Losowe(ADlugoscDod);
}

std::optional<TRekordSerwisu> DekodujRekord(const QByteArray& r)
{
    const QByteArray mac = KonfigSekret::Mac(r.left(OffMac));
    // The size is checked first, as the comparison reads 32 bytes from both sides; CRYPTO_memcmp
    // takes the same time wherever the bytes differ.
    if (mac.size() != SzerMac || CRYPTO_memcmp(mac.constData(), r.constData() + OffMac, SzerMac) != 0)
        return std::nullopt;
    const std::optional<QString> haslo = CzytajPole(r, OffHaslo, SzerHaslo);
    const std::optional<QString> symbF = CzytajPole(r, OffSymbF, SzerSymbF);
    const std::optional<QString> symbU = CzytajPole(r, OffSymbU, SzerSymbU);
    if (!haslo || !symbF || !symbU)
        return std::nullopt;
    // Anything other than 'T' reads as inactive. The casts keep bytes above 127 from turning
    // negative.
    return TRekordSerwisu{*haslo, *symbF, *symbU, r[OffCzynne] == 'T', uint8_t(r[OffRk]), uint8_t(r[OffMc])};
}

} // namespace

namespace KodSerwisowy {

QString PublicKeyPath()
{
    const QString fromEnv = qEnvironmentVariable("VH_SERVICE_KEY_FILE");
    // A variable set to an empty value counts as not set.
    return fromEnv.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("serwis.pub"))
                             : fromEnv;
}

QString Wystaw(const TKodSerwisowy& AKod, const QByteArray& APrivateKeyPem)
{
    const TBio bio(BIO_new_mem_buf(APrivateKeyPem.constData(), int(APrivateKeyPem.size())), &BIO_free);
    const TPKey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw Exception(QStringLiteral("Klucz prywatny kodów serwisowych nie jest kluczem Ed25519"));
    const QByteArray payload = Payload(AKod);
    // A code the program would refuse is not issued.
    if (!ZPayload(payload))
        throw Exception(QStringLiteral("Niepoprawne dane kodu serwisowego"));
    const TMdCtx ctx = NewMdCtx();
    size_t len = 0;
    // Ed25519 does its own hashing, hence no digest is named. The first EVP_DigestSign has no
    // buffer and only reports the signature's length; the second one signs.
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &len, U(payload), size_t(payload.size())) != 1)
        throw Exception(QStringLiteral("Nie można podpisać kodu serwisowego"));
    QByteArray signature(qsizetype(len), '\0');
    if (EVP_DigestSign(ctx.get(), U(signature), &len, U(payload), size_t(payload.size())) != 1)
        throw Exception(QStringLiteral("Nie można podpisać kodu serwisowego"));
    signature.truncate(qsizetype(len));
    return QString::fromLatin1(payload.toBase64(Base64Options) + '.' + signature.toBase64(Base64Options));
}

// A bad code gives nullopt, while a missing or wrong key file throws, so the caller can tell a
// mistyped code from a faulty installation.
std::optional<TKodSerwisowy> Odczytaj(const QString& AKod)
{
    const QString path = PublicKeyPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać klucza publicznego kodów serwisowych %1").arg(path));
    const QByteArray pem = file.readAll();
    const TBio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    const TPKey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw Exception(QStringLiteral("Plik %1 nie zawiera klucza publicznego Ed25519").arg(path));
    const QStringList parts = AKod.split(u'.');
    if (parts.size() != 2)
        return std::nullopt;
    // Without the abort option, characters outside the alphabet would be skipped and an altered
    // text could still decode.
    const auto payload = QByteArray::fromBase64Encoding(parts[0].toLatin1(), Base64Options | QByteArray::AbortOnBase64DecodingErrors);
    const auto signature = QByteArray::fromBase64Encoding(parts[1].toLatin1(), Base64Options | QByteArray::AbortOnBase64DecodingErrors);
    if (!payload || !signature)
        return std::nullopt;
    const QByteArray& tresc = payload.decoded;
    const QByteArray& podpis = signature.decoded;
    const TMdCtx ctx = NewMdCtx();
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestVerify(ctx.get(), U(podpis), size_t(podpis.size()), U(tresc), size_t(tresc.size()))
               != 1)
        return std::nullopt;
    // Parsed only now, so that no field of an unverified payload is ever used.
    return ZPayload(tresc);
}

} // namespace KodSerwisowy

TDateTime DataWaznosciSerwisu(int32_t ARk, int32_t AMc)
{
    // Gives the last day of the month: 27 and 2 start at 2027-02-01 and end at 2027-02-28. The
    // clamp keeps the date valid; month 0 counts as January.
    const QDate first(2000 + ARk, std::clamp(AMc, 1, 12), 1);
    return TDateTime::FromQDate(first.addDays(first.daysInMonth() - 1));
}

TLoginSerwis::TLoginSerwis() = default;

TLoginSerwis::~TLoginSerwis() = default;

QString TLoginSerwis::NazwaPliku() { return Global::JoinPath(biblStr::GlobalSharedFolder, QStringLiteral("spserv.dat")); }

// Takes its mode from FOperacja, which must be set before the call: 'S' opens for reading only,
// anything else opens for writing and creates the file. Afterwards pl owns the descriptor, and
// closing it also releases the lock.
void TLoginSerwis::OtworzPlik()
{
    // Every workstation reads and writes the file under its lock, a registration's shared, so that none writes
    // over a record another one changed meanwhile and none reads a record half written.
    const bool rejestracja = FOperacja != u'S';
    const QByteArray nazwa = QFile::encodeName(NazwaPliku());
    const int fd = rejestracja ? ::open(nazwa.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)
                               : ::open(nazwa.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int blad = errno;
        throw Exception(QStringLiteral("Błąd otwarcia pliku %1: %2.")
                            .arg(QDir::toNativeSeparators(NazwaPliku()),
                                 !rejestracja && blad == ENOENT ? QStringLiteral("plik nie istnieje")
                                                                : TWholeFile::ErrorText(blad)));
    }
    int zablokowany = 0;
    // The call blocks until the lock is granted; a signal can interrupt it, and then it is simply
    // repeated.
    while ((zablokowany = ::flock(fd, rejestracja ? LOCK_EX : LOCK_SH)) != 0 && errno == EINTR) {
    }
    if (zablokowany != 0) {
        const int blad = errno;
        ::close(fd);
        throw Exception(QStringLiteral("Nie można zablokować pliku %1: %2.")
                            .arg(QDir::toNativeSeparators(NazwaPliku()), TWholeFile::ErrorText(blad)));
    }
    pl = std::make_unique<QFile>();
    if (!pl->open(fd, rejestracja ? QIODevice::ReadWrite : QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        pl.reset();
        throw Exception(QStringLiteral("Błąd otwarcia pliku %1").arg(QDir::toNativeSeparators(NazwaPliku())));
    }
}

void TLoginSerwis::ZamknijPlik() { pl.reset(); }

// Reads forward from the current position to the next record with a valid MAC, leaving it in
// rServ. A record that fails the MAC is stepped over, not treated as the end.
bool TLoginSerwis::CzytajRekord()
{
    for (;;) {
        // Remembered so that ZapiszRekord can overwrite this very record.
        nrRec = pl->pos();
        const QByteArray r = pl->read(RozmiarRekordu);
        // Fewer bytes mean the end of the file or a cut last record.
        if (r.size() < RozmiarRekordu)
            return false;
        // A stored 132 gives 5. The value is needed before the MAC is checked, because even a
        // rejected record has to be stepped over; it also stays for a later overwrite.
        FDlugoscDod = int(uint8_t(r[OffDodCzyt])) - 127;
        // Without a sound filler length the next record cannot be found.
        if (FDlugoscDod < 0 || FDlugoscDod > MaksDod || !pl->seek(pl->pos() + FDlugoscDod))
            return false;
        if (const std::optional<TRekordSerwisu> rekord = DekodujRekord(r)) {
            rServ = *rekord;
            return true;
        }
    }
}

// The password alone identifies the record: the first active one that matches wins, and inactive
// ones are passed over. On true, rServ, nrRec and FDlugoscDod all describe that record.
bool TLoginSerwis::Szukaj(const QString& AHaslo)
{
    pl->seek(0);
    while (CzytajRekord()) {
        if (rServ.Czynne && SprawdzHasloWgReguly(AHaslo, rServ.HasloHash, false))
            return true;
    }
    return false;
}

// An overwrite reuses the filler length of the record just found, so the new bytes cover the old
// ones exactly and the records behind stay in place. It therefore has to follow a successful
// Szukaj under the same lock.
void TLoginSerwis::ZapiszRekord(qint64 APozycja, bool ANowy)
{
    if (ANowy) {
        uint8_t los = 0;
        if (RAND_bytes(&los, 1) != 1)
            throw Exception(QStringLiteral("Nie można wylosować danych rejestracji serwisowej"));
        // Gives 0 to 99; a random byte of 230 becomes 30.
        FDlugoscDod = los % (MaksDod + 1);
    }
    const QByteArray data = KodujRekord(rServ, FDlugoscDod);
    // A new record the file cannot take whole is cut back: a cut one would shift every record after it.
    const int fd = pl->handle();
    const char* zrodlo = data.constData();
    qint64 pozycja = APozycja;
    qint64 reszta = data.size();
    int blad = 0;
    while (reszta > 0 && blad == 0) {
        // May take fewer bytes than asked, so the loop goes on from where it stopped. The offset
        // is explicit, which leaves the file position alone.
        const ssize_t zapisane = ::pwrite(fd, zrodlo, size_t(reszta), off_t(pozycja));
        if (zapisane < 0 && errno == EINTR)
            continue;
        if (zapisane <= 0) {
            // Zero bytes written sets no errno, so EIO stands in for it; otherwise the loop would
            // not end.
            blad = zapisane < 0 ? errno : EIO;
            break;
        }
        zrodlo += zapisane;
        pozycja += zapisane;
        reszta -= zapisane;
    }
    // Success is reported only after the system has been told to put the data on the storage
    // device.
    if (blad == 0 && ::fsync(fd) != 0)
        blad = errno;
    if (blad != 0) {
        if (ANowy)
            static_cast<void>(::ftruncate(fd, off_t(APozycja)));
        throw Exception(QStringLiteral("Błąd zapisu pliku %1: %2.")
                            .arg(QDir::toNativeSeparators(NazwaPliku()), TWholeFile::ErrorText(blad)));
    }
}

void TLoginSerwis::Zaladuj()
{
    FInicjaly = rServ.SymbF + QStringLiteral(" - ") + rServ.SymbU;
    FDataWaznosci = DataWaznosciSerwisu(rServ.Rk, rServ.Mc);
}

// Checks the code, then that the password matches the hash inside it, and only then opens the
// file. Returns true only when a record was written.
bool TLoginSerwis::OperacjaZKodu(const QString& Kod, const QString& AHaslo)
{
    QString tekst = Kod;
    // Spaces are dropped, so a code typed in groups reads the same.
    tekst.remove(u' ');
    const std::optional<TKodSerwisowy> kod = KodSerwisowy::Odczytaj(tekst.trimmed());
    if (!kod) {
        Inf(QStringLiteral("Błąd podczas przetwarzania kodu."), 100);
        return false;
    }
    oper = kod->Oper;
    HasWe = kod->HasloHash;
    SymbFWe = kod->SymbF;
    SymbUWe = kod->SymbU;
    Rkwe = kod->Rk;
    Mcwe = kod->Mc;
    if (!SprawdzHasloWgReguly(AHaslo, HasWe, false)) {
        Inf(QStringLiteral("Niezgodność hasła."), 100);
        return false;
    }
    // Any other operation letter ends here, before the file is touched.
    if (oper != u'U')
        return false;
    FOperacja = u'U';
    OtworzPlik();
    {
        // One exclusive lock covers both search and write, and it is released on the early return
        // and on exceptions too. The block ends before the closing message, so other stations do
        // not wait for the user to dismiss it.
        const TFinally zamknij([this] { ZamknijPlik(); });
        if (Szukaj(AHaslo)) {
            rServ.HasloHash = ZakodujHaslo(AHaslo, 0);
            // Empty symbols leave the stored ones; likewise month 0 below leaves both year and
            // month.
            if (!SymbUWe.isEmpty()) {
                rServ.SymbF = SymbFWe;
                rServ.SymbU = SymbUWe;
            }
            rServ.Czynne = true;
            if (Mcwe > 0) {
                rServ.Rk = Rkwe;
                rServ.Mc = Mcwe;
            }
            ZapiszRekord(nrRec, false);
        } else {
            // A new record needs its symbols, so a code without them can only renew an existing
            // one.
            if (SymbUWe.isEmpty())
                return false;
            rServ = TRekordSerwisu{ZakodujHaslo(AHaslo, 0), SymbFWe, SymbUWe, true, Rkwe, Mcwe};
            // Appended at the current end of the file, which the exclusive lock keeps from moving.
            ZapiszRekord(pl->size(), true);
        }
    }
    Zaladuj();
    Inf(QStringLiteral("Operacja wykonana poprawnie. Uprawnienia serwisowe do: ") + Global::DateToStrISO(FDataWaznosci), 100);
    return true;
}

bool TLoginSerwis::OperacjaZPliku(const QString& NazwaPliku, const QString& AHaslo)
{
    QFile file(NazwaPliku);
    if (!file.exists()) {
        Inf(QStringLiteral("Nie znaleziono pliku."), 100);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Nie można odczytać pliku %1").arg(NazwaPliku));
    // Only the first line counts; anything below it is ignored.
    const QString kod = QString::fromUtf8(file.readLine()).trimmed();
    file.close();
    // Kept until the end, because the reminder about the medium appears whether or not the code
    // was accepted.
    const bool result = OperacjaZKodu(kod, AHaslo);
    // A removable device the code was just read from is mounted: its medium is still in.
    if (Global::IsRemovableDrive(NazwaPliku))
        InfOk2(QStringLiteral("Uwaga: pozostawiono nośnik zawierający kod serwisanta!"));
    return result;
}

bool TLoginSerwis::ZnajdzHaslo(const QString& AHaslo)
{
    // Selects the read-only open with a shared lock, so several stations can log in at once.
    FOperacja = u'S';
    OtworzPlik();
    bool found = false;
    {
        const TFinally zamknij([this] { ZamknijPlik(); });
        found = Szukaj(AHaslo);
    }
    if (!found) {
        Inf(QStringLiteral("Nie znaleziono użytkownika o podanym haśle."), 100);
        return false;
    }
    Zaladuj();
    return true;
}

// Judges the expiry against the latest of the four dates, so a date lying behind the others cannot
// prolong the login. FDataWaznosci must have been set by Zaladuj first.
bool TLoginSerwis::SprawdzDate(TDateTime ADate1, TDateTime ADate2, TDateTime ADate3, TDateTime ADate4) const
{
    TDateTime najpozniej = ADate1;
    for (const TDateTime data : {ADate2, ADate3, ADate4})
        if (TDateTime::Compare(data, najpozniej) > 0)
            najpozniej = data;
    // The time of day is dropped, so the last day counts in full: with expiry 2027-02-28, a latest
    // date of 2027-02-28 14:30 passes and 2027-03-01 does not.
    if (TDateTime::Compare(FDataWaznosci, najpozniej.DatePart()) >= 0)
        return true;
    Inf(QStringLiteral("Przekroczono termin ważności hasła serwisowego. Należy uaktualnić hasło serwisowe."), 100);
    return false;
}
