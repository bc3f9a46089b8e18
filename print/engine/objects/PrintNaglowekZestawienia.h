#pragma once

#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/objects/PrintObject.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TPrintBmpObject;
class TPrintGridObject;
class TvhQuery;

enum TNaglowekWydrukuGdzie : uint8_t { nwgLeft, nwgRight, nwgTop };
enum TNaglowekWydrukRodzDaneFirmy : uint8_t { nwrdSkrocone, nwrdPelne, nwrdPieczona };

// The texts a header asks its printout for, each in the print markup.
using TonGetDaneFirmy = std::function<QString(bool aDaneFirmyZMscWyst, TNaglowekWydrukRodzDaneFirmy aRodzaj,
                                              bool aNeedKonta, bool aOnlyFirstKonto, const QString& aPieczZNaglWydr)>;
using TonGetDaneMscWyst = std::function<QString(bool aDaneFirmyZMscWyst)>;
using TonGetDaneKontrah = std::function<QString(int32_t aId_TypAdres)>;

// The company header of a report: company, contractor, place and date of issue and the logo side by side,
// laid out by a definition row of NAGLOWEKWYDRUKU chosen by its id.
class TPrintNaglowekZestawieniaAdvance : public TPrintObject {
public:
    TPrintNaglowekZestawieniaAdvance();
    ~TPrintNaglowekZestawieniaAdvance() override;

    TonGetDaneFirmy onGetDaneFirmy;
    TonGetDaneMscWyst onGetDaneMscWyst;
    TonGetDaneKontrah onGetDaneKontrah;

    int32_t Id_Naglowek() const { return fId_Naglowek; }
    // A new id reads the definition and rebuilds the header; the same id does nothing.
    void SetId_Naglowek(int32_t aId);
    bool DrukujGodzWyst() const { return fDrukujGodzWyst; }
    void SetDrukujGodzWyst(bool value) { fDrukujGodzWyst = value; }

    TPrintBmpObject* Logo() const { return fPrintBmpObject.get(); }
    TPrintGridObject* Grid() const { return fPrintGridObject.get(); }
    TPrintHTML* DaneFirmy() const { return fDaneFirmy.get(); }
    TPrintHTML* DaneMscWyst() const { return fDaneMscWyst.get(); }
    TPrintHTML* DaneKontrah() const { return fDaneKontrah.get(); }
    // The letterhead's blank lines; nil outside letterhead mode.
    TPrintMultiTextObject* PusteWiersze() const { return fPusteWiersze.get(); }
    bool MscDataNadSiatka() const { return fMscDataNadSiatka; }
    int32_t Id_NaglowekWydruku() const { return fId_NaglowekWydruku; }
    int32_t Id_TypAdresKontrah() const { return fId_TypAdresKontrah; }

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    TPrintObject* GetCopy() override;

private:
    void ReadDefinition();
    void Rebuild();
    void LoadLogo();
    QString CompanyText() const;
    void FillGrid();
    bool LogoOnTop() const;
    // A grid cell showing one of the header's own objects, framed when asked.
    TPrintObject* Cell(TPrintObject* aObject, bool aFramed);

    std::unique_ptr<TPrintBmpObject> fPrintBmpObject;
    std::unique_ptr<TPrintGridObject> fPrintGridObject;
    std::unique_ptr<TPrintHTML> fDaneFirmy;
    std::unique_ptr<TPrintHTML> fDaneMscWyst;
    std::unique_ptr<TPrintHTML> fDaneKontrah;
    std::unique_ptr<TPrintMultiTextObject> fPusteWiersze;
    // The cells the grid shows but does not own.
    TPrintObjectList fCells;
    bool fDrukujLogo = false;
    TNaglowekWydrukuGdzie fGdzieLogo = nwgLeft;
    int32_t fId_Logo = 0;
    bool fDrukujDaneFirmy = false;
    TNaglowekWydrukuGdzie fGdzieDanefirmy = nwgLeft;
    TNaglowekWydrukRodzDaneFirmy fDaneFirmyRodz = nwrdSkrocone;
    int32_t fDaneFirmyPusteWiersze = 0;
    bool fDaneFirmyDrukujKonta = false;
    QString fDaneFirmyPieczatka;
    bool fDrukujMscData = false;
    bool fDrukujDaneKontrah = false;
    bool fDrukujLiniaPod = false;
    bool fNaglowekFirmowy = false;
    int32_t fId_NaglowekWydruku = 0;
    int32_t fId_TypAdresKontrah = 0;
    bool fDrukujDaneFirmyzmscWyst = false;
    bool fDrukujGodzWyst = false;
    bool fMscDataNadSiatka = false;
    int32_t fId_Naglowek = 0;
    std::unique_ptr<TvhQuery> fQLogo;
};

// The user's choice of the header definition; its value text adds "^Id_Naglowek:" and the id.
class TPrintNaglowekZestawieniaAdvanceParam : public TPrintObjectParam {
public:
    TPrintNaglowekZestawieniaAdvanceParam(int32_t aParamNo, const QString& aCaption);

    int32_t Id_Naglowek() const { return fId_Naglowek; }
    void SetId_Naglowek(int32_t value) { fId_Naglowek = value; }

    QString GetString() override;
    void SetString(const QString& aValue) override;
    void GetParamFromPrintObject(TPrintObject* aPrintObject) override;
    void SetParamToPrintObject(TPrintObject* aPrintObject) override;

private:
    int32_t fId_Naglowek = 0;
};
