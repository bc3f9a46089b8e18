#pragma once

#include "archive/store/DodDokZewZasady.h"
#include "foundation/toolbox/GlobalEnums.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TRejestrOper;
class TvhQuery;
class TvhTimeDisconectDatabase;
class TvhTransaction;
struct TDatabaseLocation;

// The attached-documents store: the bytes of each attached document live in the company's second
// database ("_DD"), its record in the company database. Loads, writes back, opens, copies and deletes
// documents, keeps both records in step and logs every action in the company's operations register.
class TDodDokZewBaza {
public:
    explicit TDodDokZewBaza(bool ADoInternalCommitRollbackTrans);
    ~TDodDokZewBaza();
    TDodDokZewBaza(const TDodDokZewBaza&) = delete;
    TDodDokZewBaza& operator=(const TDodDokZewBaza&) = delete;

    // The attached-documents database of the named company; nothing when connected already or when the
    // current company has none.
    void Connect(const QString& ANazwaBazyFirmy);
    // The attached-documents database at a place the caller found; the company name is for messages.
    void Connect(const QString& ANazwaBazyFirmy, const TDatabaseLocation& ALocation);
    void DisConnect();
    bool Connected() const { return FFirmaDatabaseDokZew != nullptr; }

    bool LoadDokumentFromFile(int32_t& AId_DodDokumZew, QString& AFileName, TvhTransaction* ATransaction,
                              uint32_t AFileLimit, bool aKompresuj, int32_t aTyp, int32_t aKlu_Id_DodDokumZew,
                              bool aPorownajMD5);
    bool SaveDokumentToFile(int32_t AId_DodDokumZew, const QString& ADirectory, QString& AFileName,
                            TvhTransaction* ATransaction);
    bool SaveAsDokumentToFile(int32_t AId_DodDokumZew, const QString& ADirectory, const QString& AFileName,
                              TvhTransaction* ATransaction);
    void ShowDokument(int32_t AId_DodDokumZew, TvhTransaction* ATransaction);
    // The new id; 0 when the source row does not exist.
    int32_t CopyDokument(int32_t AId_DodDokumZew, TvhTransaction* ATransaction);
    bool DeleteDokument(int32_t AId_DodDokumZew, TvhTransaction* ATransaction, bool aSprPrawo);
    // True for a link (aTyp 1), after offering to open it.
    bool isLink(int32_t aTyp, const QString& aLink);
    bool SetDestDokZewFileNameAndDir(const QString& AFileType, QString& AFileName, QString& ADirectory,
                                     bool aShowBrakPrawaWnd);
    bool JestZalNagl(int32_t aId_Nagl, TvhTransaction* aTransaction);
    bool JestZalPoz(int32_t aId_Nagl, TvhTransaction* aTransaction);
    void Commit();
    void Rollback();

    bool Silent() const { return fSilent; }
    void SetSilent(bool value) { fSilent = value; }
    TSilentQuestions SilentQuestions() const { return fSilentQuestions; }
    void SetSilentQuestions(TSilentQuestions value) { fSilentQuestions = value; }
    // KB; 0 means no limit. The company parameter (in MB) sets it when the store is created.
    uint32_t FileSizeLimitGlobal() const { return FFileSizeLimitGlobal; }
    void SetFileSizeLimitGlobal(uint32_t value) { FFileSizeLimitGlobal = value; }
    TvhTransaction* Transaction() const { return FFirmaTransDokZew.get(); }
    // The connection to the attached-documents database; null while not connected.
    TvhTimeDisconectDatabase* Database() const { return FFirmaDatabaseDokZew.get(); }

    // The rights check (window id, show the no-access window); the rights module's by default.
    std::function<bool(int32_t AOkno, bool AWithWindow)> JestPrawoHandler;
    // The company's operations register; the session's by default.
    std::function<TRejestrOper*()> RejestrHandler;
    // Opens a path with the desktop; false when it could not be opened.
    std::function<bool(const QString& APath)> OtworzHandler;

private:
    bool JestPrawoDoDokZew(Global::Tklawisz AKey, bool AShowWnd) const;
    void ZapiszDoRejestru(Global::Tklawisz AKey, int32_t AId, TvhTransaction* ATransaction, int32_t ANoweId = 0);
    void ConnectWith(const QString& ANazwaBazyFirmy, const std::function<bool(QString& AError)>& AConnect);
    void SprawdzWersjeBazyDokZew();
    bool Osiagalna();
    void StartTrans();
    void InternalCommit();
    int32_t NowyKluczRodziny();
    int32_t DodajRekordy(const QString& APath, TvhTransaction* ATransaction, int32_t AKlu, int32_t ATyp,
                         bool AKompresuj);
    // AArchiwum empty: the file itself is stored, else it is packed into that archive first.
    bool ZaladujBajty(int32_t AId, const QString& AZrodlo, const QString& AArchiwum);
    bool PorownajMD5(int32_t AId, const QString& APlik);
    TvhTransaction* FirmaTrans(TvhTransaction* ATransaction) const;
    bool CzytajTypILink(int32_t AId, TvhTransaction* ATransaction, int32_t& ATyp, QString& ALink);
    bool UsunPlik(const QString& APath);

    std::unique_ptr<TvhTimeDisconectDatabase> FFirmaDatabaseDokZew;
    std::unique_ptr<TvhTransaction> FFirmaTransDokZew;
    uint32_t FFileSizeLimitGlobal = 0;
    bool FDoInternalCommitRollbackTrans = false;
    bool fSilent = false;
    TSilentQuestions fSilentQuestions = sqAsk;
};

// The one store of the program; the window framework commits and rolls it back with its own edits.
extern std::unique_ptr<TDodDokZewBaza> DodDokZewBaza;
// Called by the program at start: the session's company hooks create the one store when the first company
// is set, connect it to every company set and disconnect it with the company; the store is freed when the
// application ends. It commits after each change, so that nothing waits for a commit nobody makes.
void ZainstalujDodDokZewBaze();

// Asks where to save a document: the proposed name and the dialog's filter; the chosen path, empty when
// cancelled. Filled where windows exist; empty, nobody can be asked.
extern std::function<QString(const QString& AFileName, const QString& AFilter)> WybierzPlikDokZewHandler;

namespace DodDokZew {
// "Dokumenty(" + AFileType + ")|" + AFileType with every "," of the second one turned into ";".
QString FiltrPlikow(const QString& AFileType);
} // namespace DodDokZew
