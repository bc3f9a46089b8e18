#pragma once

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

// The fiscal-printer kinds the drivers report. The ordinals are stored nowhere: configurations keep the
// printer numbers of the type table.
enum TrodzajDrukFisk : uint8_t {
    drfNone, drfPosnet, drfElzab, drfSpark, drfSpark108, drfElzabDLL, drfPosnetDLL, drfSterowPOSNET,
    drfSterowEPZAP, drfSterowSPARK, drfPosnet2001, drfInnova, drfGiga, drfProgZew, drfNewPosnet,
};

// The external driver program a driver of the external-program kind runs.
enum TRodzSterowDrukFisk : uint8_t { rsdfPosnet = 0, rsdfElzap = 1, rsdfSpark = 2 };

// One selectable printer: its name (Windows-1250) and its number in the ERP's and in the invoicing
// product's configuration.
class TTypDrukarki {
public:
    TTypDrukarki(QByteArray aNazwa, int32_t aNumerLMK, int32_t aNumerOxu, TrodzajDrukFisk aTyp);

    const QByteArray FNazwa;
    const int32_t FNumerLumerakQOR;
    const int32_t FNumerOxu;
    const TrodzajDrukFisk FTypDrukarki;
};

// The thirteen selectable printers and the translation between kinds, row indexes and both numberings.
// Lookups answer the first matching row; the index getters raise EListError outside the rows.
class TRodzajeDrukarekFiskalnych : public QObject {
    Q_OBJECT

public:
    explicit TRodzajeDrukarekFiskalnych(QObject* aOwner = nullptr);
    ~TRodzajeDrukarekFiskalnych() override;

    int32_t GetLiczbaDrukarek() const;
    QByteArray GetNazwaDrukarki(int32_t Index) const;
    TrodzajDrukFisk GetTypDrukarki(int32_t Index) const;
    int32_t GetLMKQORKonfNumer(int32_t Index) const;
    int32_t GetOxuKonfNumer(int32_t Index) const;

    // -1 when no row carries the number.
    int32_t KonfNumerNaIndexLMKQOR(int32_t aNumer) const;
    int32_t KonfNumerNaIndexOxu(int32_t aNumer) const;
    // drfNone when no row carries the number.
    TrodzajDrukFisk KonfNumerNaTypLMKQOR(int32_t aNumer) const;
    TrodzajDrukFisk KonfNumerNaTypOxu(int32_t aNumer) const;
    // -1 when no row has the kind.
    int32_t TypNaIndex(TrodzajDrukFisk aTyp) const;
    // 0 when no row has the kind.
    int32_t TypNaKonfNumerLMKQOR(TrodzajDrukFisk aTyp) const;
    int32_t TypNaKonfNumerOxu(TrodzajDrukFisk aTyp) const;

private:
    const TTypDrukarki& Wiersz(int32_t Index) const;

    std::vector<std::unique_ptr<TTypDrukarki>> ListaDrukarek;
};

// The one table of the process, made at start-up; the configuration translates stored numbers through it.
extern TRodzajeDrukarekFiskalnych* const RodzajeDrukarekFiskalnych;
