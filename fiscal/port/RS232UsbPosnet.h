#pragma once

#include "fiscal/port/EXRS232.h"
#include "fiscal/port/RS232PosnetAbst.h"

#include <array>
#include <functional>
#include <memory>

// What to do when the printer does not answer in time: 7 sends the frame again, 2 gives up, anything else
// waits on.
using TZapytanie = std::function<int32_t()>;

// The parameters of the invoice header frame.
class MY_LBFVHDR_PARAMS {
public:
    int32_t Pl = 0;
    int32_t P_opis = 0;
    int32_t P_marg = 0;
    int32_t P_form_type = 0;
    int32_t Pk = 0;
    int32_t P_paper = 0;
    int32_t P_sig = 0;
    QByteArray NUMER;
    QByteArray line1;
    QByteArray line2;
    QByteArray line3;
    QByteArray NIP;
    QByteArray termin_plat;
    QByteArray forma_plat;
    QByteArray ODBIORCA;
    QByteArray WYSTAWIAJACY;
    QByteArray nr_sys;
};

// The Thermal interface spoken by the system itself over the extended serial port: ESC "P", the body, the
// checksum in two upper-case hex digits, ESC "\". Every command is answered by a status frame ("#Z", its code
// between the first "P" and "#Z"), preceded by a data frame when the command returns data. Failures: −4 the
// port did not open, −20 no answer in time (also a frame broken off, or data without its status), −22 the
// user asked to send again, −25 the printer refused the command; the clock query answers the printer's own
// code. The operations the own protocol has no frame for answer false with a message naming them.
class TRS232USBPOSNET : public TRS232POSNETABST {
public:
    TRS232USBPOSNET();
    ~TRS232USBPOSNET() override;

    // The start of the exchange's time-outs in milliseconds.
    static constexpr uint32_t CzasZwykly = 7000;
    static constexpr uint32_t CzasRaportuDobowego = 100000;
    static constexpr uint32_t CzasTrybuBledow = 3000;
    static constexpr uint32_t CzasZakonczeniaFaktury = 14000;

    // The frame of a body, with or without its checksum.
    static QByteArray BuildFrame(const QByteArray& body, bool zSuma = true);
    // 0xFF combined by exclusive or with every byte of the body, in two upper-case hex digits.
    static QByteArray SumaKontrolna(const QByteArray& body);
    // The question box "Zapytanie" through the message API; nobody to answer means giving up.
    static int32_t ZapytanieWbudowane();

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
    // Without a header provider the frame cannot be made: −29.
    bool LBTRSHDR(uint8_t aNrOfLines, const QByteArray& aNrDok) override;
    bool LBFVHDR(TLBFVHDR_PARAMS& Parameters) override;
    bool LBTRSLN(TLBTRSLN_PARAMS& Parameters) override;
    bool O_LBTRSLN(TLBTRSLN_PARAMS& Parameters) override;
    bool LBTREXITCAN(const char* aCashRegNr, const char* aCashier) override;
    bool O_LBTREXIT() override;
    bool O_LBTREXIT_PAY(TO_LBTRXEND_PARAMS& Parameters) override;
    bool LBTRXEND1(TLBTRXEND1_PARAMS& Parameters) override;
    // More than five lines raise ERangeError before anything is sent.
    bool O_LBTRXEND(TO_LBTRXEND_PARAMS& Parameters) override;
    bool LBSETCK(TLBSETCK_PARAMS& Parameters) override;
    bool LBTREXIT(TLBTREXIT_PARAMS& Parameters) override;
    bool LBTREXIT_A(TLBTREXIT_A_PARAMS& Parameters) override;
    void StartWydrukFVSolvane() override;
    void StopWydrukFVSolvane() override;

    bool MY_LBFVHDR(const MY_LBFVHDR_PARAMS& Parameters);
    // Not owned.
    void SetHeaderProvider(TPosnetHeaderProvider* aHeaderProvider) { FHeaderProvider = aHeaderProvider; }
    TEXRS232& Com() { return *FCom; }
    // The fields of the last parsed data frame.
    const std::array<QByteArray, 100>& Parametry() const { return FParametry; }

    TZapytanie FCoDalej;

protected:
    // The wait for each byte of an answer to a command of the given time-out.
    virtual uint32_t CzasOdczytu(uint32_t aCzas) { return aCzas; }

private:
    void ConfigurePort();
    void SetUsbMode();
    void SendFrame(const QByteArray& frame);
    bool ReadFrame(uint32_t aCzas, QByteArray& frame, bool& zerwana);
    bool ReadReply(uint32_t aCzas);
    int32_t ReplyStatus() const;
    int ParseReply(const QByteArray& frame);
    int32_t Wymiana(const QByteArray& frame, uint32_t aCzas);
    // The exchange with its checksum, the dialog on failure and the answer.
    bool Polecenie(const QByteArray& body, uint32_t aCzas);
    uint8_t PoleBajtu(int pole) const;
    uint32_t PoleLiczby(int pole) const;
    char* PoleTekstu(int pole);
    template <int N>
    void WypelnijStawki(TO_LBFSTRS_RESPONSEN<N>& r);

    std::array<QByteArray, 100> FParametry;
    std::unique_ptr<TEXRS232> FCom;
    bool fDrukFVZSolvane = false;
    TPosnetHeaderProvider* FHeaderProvider = nullptr;
    QByteArray FRamkaDanych;
    QByteArray FRamkaStatusu;
};
