#pragma once

#include "fiscal/port/RS232PosnetAbst.h"

#include <QCoreApplication>
#include <QLibrary>

// The entry points of the Posnet maker's Thermal library, in the order they are bound.
struct TThermalEntries {
    int32_t (*Port_Open)(const char* PortName, uint32_t BoundRate) = nullptr;
    void (*Port_Close)() = nullptr;
    int32_t (*LBSENDCK)(TLBSENDCK_RESPONSE* Response) = nullptr;
    int32_t (*LBFSTRQ)(TLBFSTRS1_RESPONSE* Response) = nullptr;
    int32_t (*O_LBFSTRQ)(uint8_t* NrOfVatRates, TO_LBFSTRS_RESPONSE* Response) = nullptr;
    int32_t (*LBDAYREP)(TLBDAYREP_PARAMS* Parameters) = nullptr;
    int32_t (*LBDSP)(uint8_t Mode, const char* Disp) = nullptr;
    int32_t (*LBFSKREP_D)(TLBFSKREP_D_PARAMS* Parameters) = nullptr;
    int32_t (*LBTRSHDR)(uint8_t aNrOfLines) = nullptr;
    int32_t (*LBTRSLN)(TLBTRSLN_PARAMS* Parameters) = nullptr;
    int32_t (*O_LBTRSLN)(TLBTRSLN_PARAMS* Parameters) = nullptr;
    int32_t (*LBTREXITCAN)(const char* aCashRegNr, const char* aCashier) = nullptr;
    int32_t (*O_LBTREXIT)() = nullptr;
    int32_t (*LBTRXEND1)(TLBTRXEND1_PARAMS* Parameters) = nullptr;
    int32_t (*O_LBTRXEND)(TO_LBTRXEND_PARAMS* Parameters) = nullptr;
    int32_t (*LBSETCK)(TLBSETCK_PARAMS* Parameters) = nullptr;
    int32_t (*LBSERM)(uint8_t Mode) = nullptr;
};

// The Thermal interface carried out by the maker's library "ThermalServiceLibrary.dll", here
// libThermalServiceLibrary.so in the given folder (the executable's by default). The constructor raises
// when the library or one of its entries is missing. The invoice header and the two exits of the invoice
// have no entry in the library: they answer false with a message naming them, as the payment end does
// without one.
class TRS232POSNET : public TRS232POSNETABST {
public:
    explicit TRS232POSNET(const QString& folder = QCoreApplication::applicationDirPath());
    ~TRS232POSNET() override;

    static QString NazwaBiblioteki();

    QByteArray DllVersion() override;
    bool OpenCom(int32_t Port, bool UstawPoziomBledow, bool USB, const QByteArray& typ) override;
    void CloseCom() override;
    bool LBSENDCK(TLBSENDCK_RESPONSE& Response) override;
    bool LBSERM(uint8_t Mode) override;
    bool LBFSTRQ(TLBFSTRS1_RESPONSE& Response) override;
    bool O_LBFSTRQ(uint8_t& NrOfVatRates, TO_LBFSTRS_RESPONSE& Response) override;
    bool LBDAYREP(TLBDAYREP_PARAMS& Parameters) override;
    bool LBDSP(uint8_t Mode, const char* Disp) override;
    bool LBFSKREP(TLBFSKREP_D_PARAMS& Parameters) override;
    bool LBTRSHDR(uint8_t aNrOfLines, const QByteArray& aNrDok) override;
    bool LBFVHDR(TLBFVHDR_PARAMS& Parameters) override;
    bool LBTRSLN(TLBTRSLN_PARAMS& Parameters) override;
    bool O_LBTRSLN(TLBTRSLN_PARAMS& Parameters) override;
    bool LBTREXITCAN(const char* aCashRegNr, const char* aCashier) override;
    bool O_LBTREXIT() override;
    bool O_LBTREXIT_PAY(TO_LBTRXEND_PARAMS& Parameters) override;
    bool LBTRXEND1(TLBTRXEND1_PARAMS& Parameters) override;
    bool O_LBTRXEND(TO_LBTRXEND_PARAMS& Parameters) override;
    bool LBSETCK(TLBSETCK_PARAMS& Parameters) override;
    bool LBTREXIT(TLBTREXIT_PARAMS& Parameters) override;
    bool LBTREXIT_A(TLBTREXIT_A_PARAMS& Parameters) override;
    void StartWydrukFVSolvane() override;
    void StopWydrukFVSolvane() override;

    bool FPortIsOpen = false;

private:
    void LoadLib(const QString& folder);
    template <typename Entry>
    void GetProc(Entry& entry, const char* name);
    void CheckLib() const;
    // USB needs nothing more of the library.
    void PrepareUsb() {}
    // Keeps the library's answer and shows its text on failure.
    bool Wynik(int32_t kod);

    QLibrary FLibHandle;
    TThermalEntries F;
};
