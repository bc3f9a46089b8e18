#pragma once

#include "exchange/generated/external-device.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

enum class TUrzZewFileMode { uzfmUndefined, uzfmRead, uzfmWrite };

// A line of a device file that gave no record: a required value is missing or does not convert.
class EUrzZewLinia : public EImpExpPole {
public:
    EUrzZewLinia(const QString& AMessage, const QString& APole, int32_t ALinia)
        : EImpExpPole(AMessage, APole), FLinia(ALinia)
    {
    }
    // 1-based.
    int32_t Linia() const { return FLinia; }

private:
    int32_t FLinia;
};

// The vocabulary of the device exchange that its owner works with.
enum class TOperNaURZZEWNAGL { opAktIdNagl, opCzyZrealiz, opAnulow, opUzup };
enum class TZamWalOdbRodzCalc { rcWalNaPln, rcPlnNaWal };
enum class TUrzZewFunkcjaProt { uzfUndefined, uzfWysyl, uzfWysylInit, uzfOdbior, uzfEditParam };
enum class TUrzZewSposSynch { uzsNone, uzsRealizacja, uzsWeryfikacja };
enum class TUrzZewKontrahIdenty { uzkNr, uzkIdentyfikator, uzkNIP };
enum class TUrzZewKartIdenty { uzkiIndeks, uzkiNrKat };
enum class TUrzZewNaglStatus {
    uznsOther,
    uznsInserting,
    uznsIncorrect,
    uznsReady,
    uznsTransforming,
    uznsDoneOk,
    uznsDoneWithErrors,
    uznsReadyAgainForAuto,
    uznsReadyAgainByUser,
    uznsCanceled,
};

// A text file exchanged with an external device: one record of its definition per line, Windows-1250
// text with CR LF line ends. The descendant names the file and owns the definition; the owner fills or
// reads the definition's members between the calls.
class TplUrzZew : public TObject {
public:
    ~TplUrzZew() override;

    const QString& FileName() const { return FFileName; }
    TUrzZewFileMode FileMode() const { return FFileMode; }
    // The lines read since the file was opened for reading; 0 in any other mode.
    int32_t CurrentLineNumber() const { return FFileMode == TUrzZewFileMode::uzfmRead ? FCurrentLineNumber : 0; }

    // Reading: a missing file is told to the user and ends in a silent abort. Writing: the folder is made
    // when missing; the file is appended to when asked and present, else replaced. Written lines reach the
    // file whole at CloseFile; a failure (a full disk) leaves the earlier file as it was and names the cause.
    bool OpenFile(bool AWriteAppend);
    void CloseFile();
    void WriteDane();
    // False at the end of the file, or when the line gave no data field. A line whose required value is
    // missing (the line ends before its column) or does not convert raises EUrzZewLinia; it still counts
    // as read, so the next line can be read.
    bool LoadDane();
    bool FileExists() const;
    void DeleteFile();
    // The records read from the start until the end or the first line that gives none.
    int32_t RecordCount();

    void UtworzKatalogPliku();
    void SprawdzPlik();

protected:
    TplUrzZew(const QString& ADirectory, TUrzZewFileMode AFileMode);

    QString FFileName;
    QString FDirectory;
    // Owned by the descendant.
    TImpExpOb* FDane = nullptr;

private:
    [[noreturn]] void BladWejsciaWyjscia(int blad) const;

    TUrzZewFileMode FFileMode;
    QFile FFile;
    std::unique_ptr<TWholeFile> FZapis;
    int32_t FCurrentLineNumber = 0;
};

// The device's files, each with its definition.
class TplUrzZewKontrah : public TplUrzZew {
public:
    TplUrzZewKontrah(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewKontrah& DaneKontrah() const { return *FDaneKontrah; }

private:
    std::unique_ptr<TDaneUrzZewKontrah> FDaneKontrah;
};

class TplUrzZewNieroz : public TplUrzZew {
public:
    TplUrzZewNieroz(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewNieroz& DaneNieroz() const { return *FDaneNieroz; }

private:
    std::unique_ptr<TDaneUrzZewNieroz> FDaneNieroz;
};

class TplUrzZewKart : public TplUrzZew {
public:
    TplUrzZewKart(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewKart& DaneKart() const { return *FDaneKart; }

private:
    std::unique_ptr<TDaneUrzZewKart> FDaneKart;
};

class TplUrzZewKonfig : public TplUrzZew {
public:
    TplUrzZewKonfig(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewKonfig& DaneKonfig() const { return *FDaneKonfig; }

private:
    std::unique_ptr<TDaneUrzZewKonfig> FDaneKonfig;
};

class TplUrzZewBank : public TplUrzZew {
public:
    TplUrzZewBank(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewBank& DaneBank() const { return *FDaneBank; }

private:
    std::unique_ptr<TDaneUrzZewBank> FDaneBank;
};

// The goods groups of one file number: "grkart<AFileNo>.txt".
class TplUrzZewGrupaKart : public TplUrzZew {
public:
    TplUrzZewGrupaKart(const QString& ADirectory, TUrzZewFileMode AFileMode, int32_t AFileNo);
    TDaneUrzZewGrupaKart& DaneGrupaKart() const { return *FDaneGrupaKart; }

private:
    std::unique_ptr<TDaneUrzZewGrupaKart> FDaneGrupaKart;
};

class TplUrzZewImportDokum : public TplUrzZew {
public:
    TplUrzZewImportDokum(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewImportDok& DaneDok() const { return *FDaneDok; }

private:
    std::unique_ptr<TDaneUrzZewImportDok> FDaneDok;
};

class TplUrzZewImportPoz : public TplUrzZew {
public:
    TplUrzZewImportPoz(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewImportPoz& DanePoz() const { return *FDanePoz; }

private:
    std::unique_ptr<TDaneUrzZewImportPoz> FDanePoz;
};

// Reads "kontrahentImp.txt" when the folder holds it at creation, else "kontrahent.txt".
class TplUrzZewImportKontrahent : public TplUrzZew {
public:
    TplUrzZewImportKontrahent(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewImportKontrahent& DaneKon() const { return *FDaneKon; }

private:
    std::unique_ptr<TDaneUrzZewImportKontrahent> FDaneKon;
};

class TplUrzZewImportZlec : public TplUrzZew {
public:
    TplUrzZewImportZlec(const QString& ADirectory, TUrzZewFileMode AFileMode);
    TDaneUrzZewImportZlec& DaneZlec() const { return *FDaneZlec; }

private:
    std::unique_ptr<TDaneUrzZewImportZlec> FDaneZlec;
};
