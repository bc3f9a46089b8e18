/*
 * Passes printer commands on to functions of the maker's library, bound when the object is built.
 * A command typically checks that the library is loaded, calls its entry and hands the code to
 * Wynik, which keeps it in FError and turns it into true or false. The commands do not look at
 * FPortIsOpen, so the caller opens the port with OpenCom first. Operations that have no entry
 * answer false without reaching the library. A counter shared by all instances decides which one
 * asks for the unload.
 */
#include "fiscal/port/RS232Posnet.h"

#include "platform/rtl/Exception.h"

#include <QDir>
#include <atomic>

namespace {

// The transports that hold the library: handles of one file share their load, so the last one unloads it.
std::atomic<int> Uzytkownicy{0};

} // namespace

// The instance is counted only once every entry is bound: when LoadLib raises, the destructor does
// not run, so an earlier count would never be taken back.
TRS232POSNET::TRS232POSNET(const QString& folder)
{
    LoadLib(folder);
    ++Uzytkownicy;
}

TRS232POSNET::~TRS232POSNET()
{
    // The port goes first, since closing it calls into the library that may be unloaded next.
    if (FPortIsOpen)
        CloseCom();
    if (--Uzytkownicy == 0 && FLibHandle.isLoaded())
        FLibHandle.unload();
}

QString TRS232POSNET::NazwaBiblioteki()
{
    return QStringLiteral("libThermalServiceLibrary.so");
}

void TRS232POSNET::LoadLib(const QString& folder)
{
    FLibHandle.setFileName(QDir(folder).filePath(NazwaBiblioteki()));
    if (!FLibHandle.load())
        throw Exception(QStringLiteral("Błąd ładowania bilioteki do obsługi drukarki fikalnej. Prawdopodobnie brak "
                                       "pliku \"%1\".\r\rWystąpił błąd: %2")
                            .arg(NazwaBiblioteki(), FLibHandle.errorString()));
    GetProc(F.Port_Open, "Port_Open");
    GetProc(F.Port_Close, "Port_Close");
    GetProc(F.LBSENDCK, "LBSENDCK");
    GetProc(F.LBFSTRQ, "LBFSTRQ");
    GetProc(F.O_LBFSTRQ, "O_LBFSTRQ");
    GetProc(F.LBDAYREP, "LBDAYREP");
    GetProc(F.LBDSP, "LBDSP");
    GetProc(F.LBFSKREP_D, "LBFSKREP_D");
    GetProc(F.LBTRSHDR, "LBTRSHDR");
    GetProc(F.LBTRSLN, "LBTRSLN");
    GetProc(F.O_LBTRSLN, "O_LBTRSLN");
    GetProc(F.LBTREXITCAN, "LBTREXITCAN");
    GetProc(F.O_LBTREXIT, "O_LBTREXIT");
    GetProc(F.LBTRXEND1, "LBTRXEND1");
    GetProc(F.O_LBTRXEND, "O_LBTRXEND");
    GetProc(F.LBSETCK, "LBSETCK");
    GetProc(F.LBSERM, "LBSERM");
}

template <typename Entry>
void TRS232POSNET::GetProc(Entry& entry, const char* name)
{
    // Entry is deduced from the field, so the untyped address takes exactly the signature declared
    // in TThermalEntries. A name the library does not export resolves to null.
    entry = reinterpret_cast<Entry>(FLibHandle.resolve(name));
    if (entry == nullptr) {
        // This instance is not counted yet, so 0 means that no finished transport relies on the
        // library; otherwise it has to stay loaded for the others.
        if (Uzytkownicy == 0)
            FLibHandle.unload();
        throw Exception(QStringLiteral("Błąd ładowania funkcji \"%1\" z bibiloteki obsługi drukarki fiskalnej \"%2\".")
                            .arg(QLatin1String(name), NazwaBiblioteki()));
    }
}

void TRS232POSNET::CheckLib() const
{
    if (!FLibHandle.isLoaded())
        throw Exception(QStringLiteral("Nie załadowano biblioteki obsługi drukarki fiskalnej \"%1\".")
                            .arg(NazwaBiblioteki()));
}

// FError is set first because ShowPosnetError reads the code from there. With 0 nothing is shown
// and the answer is true; with -20 the text for -20 is shown and the answer is false.
bool TRS232POSNET::Wynik(int32_t kod)
{
    FError = kod;
    if (FError != 0)
        ShowPosnetError("+k");
    return FError == 0;
}

QByteArray TRS232POSNET::DllVersion()
{
    return "1.02";
}

bool TRS232POSNET::OpenCom(int32_t Port, bool UstawPoziomBledow, bool USB, const QByteArray& typ)
{
    CheckLib();
    // Opening again while a port is open closes the old one first, so one instance serves one port
    // at a time.
    if (FPortIsOpen)
        CloseCom();
    FPortIsOpen = false;
    // Port 2 gives the name "com2"; the speed is fixed at 9600. The code is stored directly
    // instead of through Wynik, so that typ decides whether an error is shown.
    FError = F.Port_Open(("com" + QByteArray::number(Port)).constData(), 9600);
    if (FError != 0) {
        ShowPosnetError(typ);
        return false;
    }
    if (USB)
        PrepareUsb();
    // Without UstawPoziomBledow no further command is sent, and the opened port alone counts as
    // success.
    bool wynik = true;
    if (UstawPoziomBledow) {
        wynik = LBSERM(3);
        if (!wynik)
            ShowPosnetError(typ);
    }
    FPortIsOpen = wynik;
    return wynik;
}

void TRS232POSNET::CloseCom()
{
    CheckLib();
    F.Port_Close();
    FPortIsOpen = false;
}

bool TRS232POSNET::LBSENDCK(TLBSENDCK_RESPONSE& Response)
{
    CheckLib();
    return Wynik(F.LBSENDCK(&Response));
}

bool TRS232POSNET::LBSERM(uint8_t Mode)
{
    CheckLib();
    return Wynik(F.LBSERM(Mode));
}

bool TRS232POSNET::LBFSTRQ(TLBFSTRS1_RESPONSE& Response)
{
    CheckLib();
    return Wynik(F.LBFSTRQ(&Response));
}

bool TRS232POSNET::O_LBFSTRQ(uint8_t& NrOfVatRates, TO_LBFSTRS_RESPONSE& Response)
{
    CheckLib();
    return Wynik(F.O_LBFSTRQ(&NrOfVatRates, &Response));
}

bool TRS232POSNET::LBDAYREP(TLBDAYREP_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.LBDAYREP(&Parameters));
}

bool TRS232POSNET::LBDSP(uint8_t Mode, const char* Disp)
{
    CheckLib();
    return Wynik(F.LBDSP(Mode, Disp));
}

bool TRS232POSNET::LBFSKREP(TLBFSKREP_D_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.LBFSKREP_D(&Parameters));
}

// The document number is ignored here, as the library's entry takes only the number of lines.
bool TRS232POSNET::LBTRSHDR(uint8_t aNrOfLines, const QByteArray&)
{
    CheckLib();
    return Wynik(F.LBTRSHDR(aNrOfLines));
}

bool TRS232POSNET::LBFVHDR(TLBFVHDR_PARAMS&)
{
    return Niedostepna("LBFVHDR");
}

bool TRS232POSNET::LBTRSLN(TLBTRSLN_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.LBTRSLN(&Parameters));
}

bool TRS232POSNET::O_LBTRSLN(TLBTRSLN_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.O_LBTRSLN(&Parameters));
}

bool TRS232POSNET::LBTREXITCAN(const char* aCashRegNr, const char* aCashier)
{
    CheckLib();
    return Wynik(F.LBTREXITCAN(aCashRegNr, aCashier));
}

bool TRS232POSNET::O_LBTREXIT()
{
    CheckLib();
    return Wynik(F.O_LBTREXIT());
}

// FError keeps the code of the preceding command and no message appears, so only the return value
// tells the caller that nothing was done.
bool TRS232POSNET::O_LBTREXIT_PAY(TO_LBTRXEND_PARAMS&)
{
    return false;
}

bool TRS232POSNET::LBTRXEND1(TLBTRXEND1_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.LBTRXEND1(&Parameters));
}

bool TRS232POSNET::O_LBTRXEND(TO_LBTRXEND_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.O_LBTRXEND(&Parameters));
}

bool TRS232POSNET::LBSETCK(TLBSETCK_PARAMS& Parameters)
{
    CheckLib();
    return Wynik(F.LBSETCK(&Parameters));
}

bool TRS232POSNET::LBTREXIT(TLBTREXIT_PARAMS&)
{
    return Niedostepna("LBTREXIT");
}

bool TRS232POSNET::LBTREXIT_A(TLBTREXIT_A_PARAMS&)
{
    return Niedostepna("LBTREXIT_A");
}

// The interface demands both invoice hooks, but this transport has nothing to do in them; FError
// stays as it was.
void TRS232POSNET::StartWydrukFVSolvane()
{
}

void TRS232POSNET::StopWydrukFVSolvane()
{
}
