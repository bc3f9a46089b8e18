#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The parameter and answer records of the Posnet Thermal interface, in the maker's library's calling format:
// packed, texts as pointers to zero-terminated 8-bit texts, amounts as TEXTERNAL_NUMERIC. The offsets follow
// the library's 32-bit layout with every pointer in the width of this platform.
extern "C" {
using TTYPE_TRANSL_FUNC = int32_t (*)(char* x, char* y);
}

#pragma pack(push, 1)

struct TLBSENDCK_RESPONSE {
    uint8_t Pyy, Pmm, Pdd, Ph, Pm, Ps;
};

struct TLBFSTRS1_RESPONSE {
    uint8_t Pe, Pm, Pt, Px, Pf, Pz, Pyy, Pmm, Pdd;
    char *VatA, *VatB, *VatC, *VatD, *VatE, *VatF, *VatG;
    uint32_t NrOfReceipts;
    char *TotA, *TotB, *TotC, *TotD, *TotE, *TotF, *TotG;
    char* Cash;
    char* SerialNr;
};

// The answer for N rates: Vat holds VatA onward, Tot holds TotA onward.
template <int N>
struct TO_LBFSTRS_RESPONSEN {
    uint8_t Pe, Pm, Pt, Px, Pf, Pz, Pyy, Pmm, Pdd;
    char* Vat[N];
    uint32_t NrOfReceipts;
    char* Tot[N];
    char* TotZ;
    char* Cash;
    char* SerialNr;
};

using TO_LBFSTRS_RESPONSE1 = TO_LBFSTRS_RESPONSEN<1>;
using TO_LBFSTRS_RESPONSE2 = TO_LBFSTRS_RESPONSEN<2>;
using TO_LBFSTRS_RESPONSE3 = TO_LBFSTRS_RESPONSEN<3>;
using TO_LBFSTRS_RESPONSE4 = TO_LBFSTRS_RESPONSEN<4>;
using TO_LBFSTRS_RESPONSE5 = TO_LBFSTRS_RESPONSEN<5>;
using TO_LBFSTRS_RESPONSE6 = TO_LBFSTRS_RESPONSEN<6>;

union TO_LBFSTRS_RESPONSE {
    TO_LBFSTRS_RESPONSE1 NrOfRatesEq1;
    TO_LBFSTRS_RESPONSE2 NrOfRatesEq2;
    TO_LBFSTRS_RESPONSE3 NrOfRatesEq3;
    TO_LBFSTRS_RESPONSE4 NrOfRatesEq4;
    TO_LBFSTRS_RESPONSE5 NrOfRatesEq5;
    TO_LBFSTRS_RESPONSE6 NrOfRatesEq6;
};

struct TLBDAYREP_PARAMS {
    uint8_t _Date, Py, Pm, Pd;
    char* CashRegNr;
    char* Cashier;
};

struct TLBFSKREP_D_PARAMS {
    uint8_t Py1, Pm1, Pd1, Py2, Pm2, Pd2, Pt;
    char* CashRegNr;
    char* Cashier;
};

// An amount or quantity: the text it is, and the routine that turns it into the text the printer gets.
struct TEXTERNAL_NUMERIC {
    TTYPE_TRANSL_FUNC TypeTranslFuncPtr;
    char* ParamValuePtr;
};

struct TLBTRSLN_PARAMS {
    uint8_t Pi, Pr;
    char* Name;
    TEXTERNAL_NUMERIC Quantity;
    char Vat;
    TEXTERNAL_NUMERIC Price, Gross, Discount;
};

struct TLBTRXEND1_PARAMS {
    uint8_t Pn, Pc, Py, Pdsp, Px, Pkb, Pkz, Pns, Pfn, Pr, Pg;
    uint8_t* Pfx;
    char* CashRegNr;
    char* Cashier;
    char* SystemNr;
    char** Line;
    char** FormOfPaymentName;
    char** DepositTakenNr;
    TEXTERNAL_NUMERIC* DepositTakenQuantity;
    char** DepositReturnedNr;
    TEXTERNAL_NUMERIC* DepositReturnedQuantity;
    TEXTERNAL_NUMERIC Total, Dsp, Discount, Cash;
    TEXTERNAL_NUMERIC* FormOfPaymentAmount;
    TEXTERNAL_NUMERIC Rest;
    TEXTERNAL_NUMERIC* DepositTakenAmount;
    TEXTERNAL_NUMERIC* DepositReturnedAmount;
};

struct TO_LBTRXEND_PARAMS {
    uint8_t Pn, Pc, Py, Px, Pg, Pk, Pz, Pb, Po1, Po2, Pr;
    char* Code;
    char** Line;
    char* CardName;
    char* ChequeName;
    char* CouponName;
    TEXTERNAL_NUMERIC Total, Discount, Cash, Card, Cheque, Coupon, DepositTaken, DepositReturned, Rest;
};

struct TLBSETCK_PARAMS {
    uint8_t Py, Pm, Pd, Ph, Pmn, Ps;
    char* CashRegNr;
    char* Cashier;
};

struct TLBFVHDR_PARAMS {
    uint8_t Pl, P_opis, P_marg, P_form_type, Pk, P_paper, P_pl, P_sig;
    char *FVNum, *Line1, *Line2, *Line3, *NIP, *PayDue, *PayForm, *Recipient, *Seller, *SystemNum;
};

struct TLBTREXIT_PARAMS {
    uint8_t Ps, Pr, Pn, Pc, Px, Py;
    char *Code, *Line1, *Line2, *Line3;
    TEXTERNAL_NUMERIC PaymentIn, Total, Discount;
};

struct TLBTREXIT_A_PARAMS {
    uint8_t Ps, Pr;
    char* Code;
    TEXTERNAL_NUMERIC PaymentIn, Total;
};

struct TCASH_REGISTER_STATUS {
    bool FSK, CMD, PAR, TRF;
};

#pragma pack(pop)

namespace PosnetRekordy {

// The sizes of the library's 32-bit layout with pointers of P bytes.
constexpr size_t P = sizeof(void*);
static_assert(sizeof(TLBSENDCK_RESPONSE) == 6);
static_assert(sizeof(TLBFSTRS1_RESPONSE) == 13 + 16 * P);
static_assert(sizeof(TO_LBFSTRS_RESPONSE6) == 13 + 15 * P);
static_assert(sizeof(TO_LBFSTRS_RESPONSE) == sizeof(TO_LBFSTRS_RESPONSE6));
static_assert(sizeof(TLBDAYREP_PARAMS) == 4 + 2 * P);
static_assert(sizeof(TLBFSKREP_D_PARAMS) == 7 + 2 * P);
static_assert(sizeof(TEXTERNAL_NUMERIC) == 2 * P);
static_assert(sizeof(TLBTRSLN_PARAMS) == 3 + 9 * P);
static_assert(sizeof(TLBTRXEND1_PARAMS) == 11 + 23 * P);
static_assert(sizeof(TO_LBTRXEND_PARAMS) == 11 + 23 * P);
static_assert(sizeof(TLBSETCK_PARAMS) == 6 + 2 * P);
static_assert(sizeof(TLBFVHDR_PARAMS) == 8 + 10 * P);
static_assert(sizeof(TLBTREXIT_PARAMS) == 6 + 10 * P);
static_assert(sizeof(TLBTREXIT_A_PARAMS) == 2 + 5 * P);

} // namespace PosnetRekordy

// The amount translation the drivers hand to the library: x up to its first space, zero-terminated, into y.
extern "C" int32_t CopyToSpace(char* x, char* y);

// The one interface through which the Posnet and Innova drivers reach a Thermal printer: every operation
// answers true for success and keeps the outcome in FError (0, or a code of the error table, whose text a
// failing operation shows).
class TRS232POSNETABST {
public:
    TRS232POSNETABST();
    virtual ~TRS232POSNETABST();
    TRS232POSNETABST(const TRS232POSNETABST&) = delete;
    TRS232POSNETABST& operator=(const TRS232POSNETABST&) = delete;

    virtual QByteArray DllVersion() = 0;
    virtual bool OpenCom(int32_t Port, bool UstawPoziomBledow, bool USB, const QByteArray& typ) = 0;
    virtual void CloseCom() = 0;
    virtual bool LBSENDCK(TLBSENDCK_RESPONSE& Response) = 0;
    virtual bool LBSERM(uint8_t Mode) = 0;
    virtual bool LBFSTRQ(TLBFSTRS1_RESPONSE& Response) = 0;
    virtual bool O_LBFSTRQ(uint8_t& NrOfVatRates, TO_LBFSTRS_RESPONSE& Response) = 0;
    virtual bool LBDAYREP(TLBDAYREP_PARAMS& Parameters) = 0;
    virtual bool LBDSP(uint8_t Mode, const char* Disp) = 0;
    virtual bool LBFSKREP(TLBFSKREP_D_PARAMS& Parameters) = 0;
    virtual bool LBTRSHDR(uint8_t aNrOfLines, const QByteArray& aNrDok) = 0;
    virtual bool LBFVHDR(TLBFVHDR_PARAMS& Parameters) = 0;
    virtual bool LBTRSLN(TLBTRSLN_PARAMS& Parameters) = 0;
    virtual bool O_LBTRSLN(TLBTRSLN_PARAMS& Parameters) = 0;
    virtual bool LBTREXITCAN(const char* aCashRegNr, const char* aCashier) = 0;
    virtual bool O_LBTREXIT() = 0;
    virtual bool O_LBTREXIT_PAY(TO_LBTRXEND_PARAMS& Parameters) = 0;
    virtual bool LBTRXEND1(TLBTRXEND1_PARAMS& Parameters) = 0;
    virtual bool O_LBTRXEND(TO_LBTRXEND_PARAMS& Parameters) = 0;
    virtual bool LBSETCK(TLBSETCK_PARAMS& Parameters) = 0;
    virtual bool LBTREXIT(TLBTREXIT_PARAMS& Parameters) = 0;
    virtual bool LBTREXIT_A(TLBTREXIT_A_PARAMS& Parameters) = 0;
    virtual void StartWydrukFVSolvane() = 0;
    virtual void StopWydrukFVSolvane() = 0;

    int32_t Error() const { return FError; }
    // The text of the error table for a code.
    static QString TekstBledu(int32_t kod);
    // With "+k" in typ and a failure in FError, the error's text is shown.
    void ShowPosnetError(const QByteArray& typ) const;

protected:
    // An operation the transport has no way to carry out: false, and a message naming it.
    bool Niedostepna(const char* operacja);

    int32_t FError = 0;
};

// Builds the body of the receipt-header frame for the own Thermal transport.
class TPosnetHeaderProvider {
public:
    virtual ~TPosnetHeaderProvider() = default;
    virtual QByteArray getHeader(uint8_t aNrOfLines, const QByteArray& aNrDok) = 0;
};
