#pragma once

#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintNaglowekZestawienia.h"

#include <QString>

#include <cstdint>
#include <memory>

class TvhQuery;

// A company printout: the report header with the company's data, its bank accounts and the place and
// date of issue, the closing line with the time and the user, and the maker's footer.
class TPrintManagerIB : public TPrintManager {
    Q_OBJECT
public:
    TPrintManagerIB(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName);
    ~TPrintManagerIB() override;

    virtual QString GetDaneFirmy(bool aDaneFirmyZMscWyst, TNaglowekWydrukRodzDaneFirmy aNaglowekWydrukRodzDaneFirmy,
                                 bool aNeedKonta, bool aOnlyFirstKonto, const QString& aPieczZNaglWydr);
    virtual QString GetKontaBankowe(bool aOnlyFirst);
    virtual QString GetDaneMscWyst(bool aDaneFirmyZMscWyst);
    virtual void CreateNaglowek();
    virtual void CreateNaglowekParam();
    QString GetFooterText() override;
    void AfterCreate() override;

    void AddNaglowek(bool aSeparator, bool aEveryPage);
    void AddNaglowekObject(bool aEveryPage, bool aSeparator);
    void AddKoniecWydruku();

    // The company database is connected, the company keeps its books by places and the user works at one.
    static bool UsesPlaceOfIssue();
    // "Varnholt", or the distributor's program name when distributor data is present.
    static QString MakerLine();
    // The bank name, two blanks and the account; empty when either is empty.
    static QString JoinBankLine(const QString& aBank, const QString& aKonto);

    TPrintNaglowekZestawieniaAdvance* Naglowek() const { return fPrintNaglowekZestawienia; }
    TPrintNaglowekZestawieniaAdvanceParam* NaglowekParam() const { return fPrintNaglowekZestawieniaAdvanceParam; }
    const QString& PieczonaMscWyst() const { return fPieczonaMscWyst; }
    const QString& MiejscowoscMscWyst() const { return fMiejscowoscMscWyst; }

protected:
    TvhQuery* fQKonta = nullptr;
    TPrintNaglowekZestawieniaAdvance* fPrintNaglowekZestawienia = nullptr;
    TPrintNaglowekZestawieniaAdvanceParam* fPrintNaglowekZestawieniaAdvanceParam = nullptr;
    QString fPieczonaMscWyst;
    QString fMiejscowoscMscWyst;

private:
    // The company's identifier for file names and the user's place of issue.
    void ReadCreateState();
    void ReadPlaceOfIssue();

    // The header made by this class's CreateNaglowek until the job's object list takes it.
    std::unique_ptr<TPrintNaglowekZestawieniaAdvance> fNaglowekNotAdded;
};
