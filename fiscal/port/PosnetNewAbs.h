/*
 * Defines the command interface of a fiscal printer and the records its status queries return.
 * Callers work through the abstract class, while an implementation sends the commands and fills
 * the records. The base class holds only the connection flag, which its Connect and Disconnect set
 * and clear without touching a device.
 */
#pragma once

#include "fiscal/port/PosnetNewRequest.h"


// The numbers are the printer's own: sdev casts the received value straight to this type, so
// renumbering would change the meaning of its answers.
enum TStatusUrzadzenia : uint8_t { suGotowy = 0, suWMenu = 1, suOczekNaKlaw = 2, suOczekNaRekcje = 3 };

// Also cast directly from the printer's number, in sprn; a received 3 becomes smPodPokrywa.
enum TStatusMechanizmu : uint8_t {
    smBrakBledu = 0, smPodDzwignia = 1, smBrakDostepu = 2, smPodPokrywa = 3, smBrakPapKopia = 4, smBrakPapOrg = 5,
    smZlaTempLubZas = 6, smZanikZas = 7, smBladObcinacz = 8, smBladZasilacza = 9, smPodPokrywaPrzyObs = 10,
};

// The status records of a new-protocol Posnet printer; the seven amounts of a kind run over the VAT rates A
// to G.
struct T_SCOMM_RESPONSE {
    bool trybFiskalny = false;
    bool totalizeryZerowe = false;
    uint8_t typRozpTranskacji = 0;
    bool zaprogramowanyNagl = false;
    QByteArray numer;
};

struct T_STRNS_RESPONSE {
    bool transOtwarta = false;
    uint8_t trybTranskacji = 0;
    Currency totalA, totalB, totalC, totalD, totalE, totalF, totalG;
    Currency opakDodatnia;
    Currency opakUjemna;
    Currency reszty;
    Currency wplaty;
};

struct T_SFSK_RESPONSE {
    bool trybFiskalny = false;
    int32_t ileZerowanRam = 0;
    int32_t ileRaportowDobowych = 0;
    int32_t ileZmianStawVat = 0;
    Currency warProcStawA, warProcStawB, warProcStawC, warProcStawD, warProcStawE, warProcStawF, warProcStawG;
    TDateTime dataOstRaprotu;
    QByteArray numer;
};

struct T_STOT_RESPONSE {
    // Kept as Currency like the other numbers of documents and reports, while plain counts are cut
    // to int32_t.
    Currency numNastRapDobowego;
    Currency totalFaA, totalFaB, totalFaC, totalFaD, totalFaE, totalFaF, totalFaG;
    int32_t ileFaktur = 0;
    Currency totalParA, totalParB, totalParC, totalParD, totalParE, totalParF, totalParG;
    int32_t ileParagonow = 0;
    Currency totalAnulPar;
    int32_t ileAnulPar = 0;
    int32_t ileZmianBazyTow = 0;
    Currency warStA, warStB, warStC, warStD, warStE, warStF, warStG;
};

struct T_SCNT_RESPONSE {
    int32_t ileRaportowDobowych = 0;
    Currency numOstNaglowka;
    Currency numOstPargonu;
    Currency numOstFakt;
    QByteArray numer;
};

struct T_SDEV_RESPONSE {
    TStatusUrzadzenia statusUrzadzenia = suGotowy;
    bool podlLadowarka = false;
    bool kolejkaRozkPusta = false;
};

// What a new-protocol Posnet printer offers. Failures are exceptions of the implementation.
class TPosnetNewAbs {
public:
    TPosnetNewAbs() = default;
    // A connected printer is disconnected by the implementation's destructor.
    virtual ~TPosnetNewAbs() = default;
    // Copying is blocked because an implementation may own device handles, which two objects would
    // then both release.
    TPosnetNewAbs(const TPosnetNewAbs&) = delete;
    TPosnetNewAbs& operator=(const TPosnetNewAbs&) = delete;

    virtual void rtcset(TDateTime ACzas) = 0;
    virtual TDateTime rtcget() = 0;
    virtual void opendrwr() = 0;
    virtual T_SCOMM_RESPONSE scomm() = 0;
    virtual T_STRNS_RESPONSE strns() = 0;
    virtual T_SFSK_RESPONSE sfsk() = 0;
    virtual T_STOT_RESPONSE stot() = 0;
    virtual T_SCNT_RESPONSE scnt() = 0;
    virtual TStatusMechanizmu sprn() = 0;
    virtual T_SDEV_RESPONSE sdev() = 0;
    // A zero AAktData means that no date is sent with the command.
    virtual void dailyrep(TDateTime AAktData) = 0;
    virtual void periodicrepbydates(TDateTime ADataPocz, TDateTime ADataKonc, bool ATylkoPodsumowanie) = 0;
    virtual void trinit(bool ATrybOnline) = 0;
    virtual void trline(const TRequest& ARequest) = 0;
    virtual void trpayment(const TRequest& ARequest) = 0;
    virtual void trend(const TRequest& ARequest) = 0;
    virtual void prncancel() = 0;
    virtual void ftrcfg(const TRequest& ARequest) = 0;
    virtual void trnipset(const TRequest& aRequest) = 0;
    virtual void ftrinfoset(const TRequest& aRequest) = 0;
    virtual void trfvinit(const TRequest& aRequest) = 0;
    // An override calls this last, once the device has answered, since it is what makes
    // Connected() true.
    virtual void Connect() { fConnected = true; }
    virtual void Disconnect() { fConnected = false; }

    bool Connected() const { return fConnected; }

protected:
    // Tells the implementation's destructor whether there is a connection to close.
    bool fConnected = false;
};
