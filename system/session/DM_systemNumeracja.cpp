/*
 * Turns the long, flat argument lists of the data module's numbering calls into calls on a
 * TSerieNumeracji that is built for one statement and then gone. Calls that lock or look up a
 * series by document first pack their arguments into a TKluczNumeracji, and the narrower locking
 * variants reach it through ZablokujNumeracjeDef, with zeros and an empty string for the marks
 * they lack. The helper carries nothing over to the next call, but all calls share the queries
 * QNumeracja and FQPodajNumer, and the latter must point to a query before any of them runs.
 * Transaction and results pass straight through.
 */
#include "system/session/DM_system.h"
#include "system/session/Numeracja.h"

// The data module keeps the series queries; TSerieNumeracji does the work on them.

namespace {

// The key's document part, which every series lookup gives; each lookup adds its own marks.
TKluczNumeracji KluczDokumentu(int32_t Id_Tabeli1, int32_t Id_Tabeli2, int32_t Id_Tabeli3, int32_t Id_RokObr,
                               int32_t ID_MiesObr, int32_t ID_GrupaDok, int32_t Id_SpisDok, const QString& DodOznNr)
{
    // Starts from a fresh key, so a field that neither this function nor its caller fills keeps
    // what a new TKluczNumeracji holds. The seven ids are all int32_t and arrive by position: two
    // of them swapped would still compile and would describe another series.
    TKluczNumeracji klucz;
    klucz.Id_Tabeli1 = Id_Tabeli1;
    klucz.Id_Tabeli2 = Id_Tabeli2;
    klucz.Id_Tabeli3 = Id_Tabeli3;
    klucz.Id_RokObr = Id_RokObr;
    klucz.ID_MiesObr = ID_MiesObr;
    klucz.ID_GrupaDok = ID_GrupaDok;
    klucz.Id_SpisDok = Id_SpisDok;
    klucz.DodOznNr = DodOznNr;
    return klucz;
}

} // namespace

// The full form of the lock, which fills all seven marks beyond the document part. A mark added to
// the key has to be passed in here and given a neutral value in the four variants below that call
// this method. ID_Numeracja is the caller's own variable, neither cleared nor set at this level,
// so its content after a false result is decided by TSerieNumeracji.
bool TDMsystem::ZablokujNumeracjeDef(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                     int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok,
                                     int32_t Id_SpisDok, int32_t Id_Uzytkownik, const QString& DodOznNr,
                                     const QString& DodOznNr2, int32_t Id_Akwizytor, int32_t ID_RaportKBI,
                                     int32_t aId_MscWystDok, int32_t aRokKal, int32_t aNrEwi, int32_t& ID_Numeracja)
{
    TKluczNumeracji klucz =
        KluczDokumentu(Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok, Id_SpisDok, DodOznNr);
    klucz.Id_Uzytkownik = Id_Uzytkownik;
    klucz.DodOznNr2 = DodOznNr2;
    klucz.Id_Akwizytor = Id_Akwizytor;
    klucz.ID_RaportKBI = ID_RaportKBI;
    klucz.Id_MscWystDok = aId_MscWystDok;
    klucz.RokKal = aRokKal;
    klucz.NrEwi = aNrEwi;
    return TSerieNumeracji(QNumeracja, *FQPodajNumer).ZablokujNumeracjeDef(Transaction, klucz, ID_Numeracja);
}

bool TDMsystem::ZablokujNumeracje(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                  int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok,
                                  int32_t Id_SpisDok, const QString& DodOznNr, int32_t& ID_Numeracja)
{
    // Locks by the document part alone. The first 0 is Id_Uzytkownik and the empty string is
    // DodOznNr2; the five zeros after it are Id_Akwizytor, ID_RaportKBI, aId_MscWystDok, aRokKal
    // and aNrEwi, in that order. The variants below differ from this call in just one of those
    // five places.
    return ZablokujNumeracjeDef(Transaction, Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok,
                                Id_SpisDok, 0, DodOznNr, QString(), 0, 0, 0, 0, 0, ID_Numeracja);
}

bool TDMsystem::ZablokujNumeracjeWgEwiST(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                         int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr,
                                         int32_t ID_GrupaDok, int32_t Id_SpisDok, const QString& DodOznNr,
                                         int32_t NrEwi, int32_t& ID_Numeracja)
{
    // NrEwi takes the fifth place after the empty string. One place earlier it would be read as
    // aRokKal, and the compiler would not object.
    return ZablokujNumeracjeDef(Transaction, Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok,
                                Id_SpisDok, 0, DodOznNr, QString(), 0, 0, 0, 0, NrEwi, ID_Numeracja);
}

bool TDMsystem::ZablokujNumeracjeWgMscWyst(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                           int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr,
                                           int32_t ID_GrupaDok, int32_t Id_SpisDok, const QString& DodOznNr,
                                           int32_t aId_MscWystDok, int32_t& ID_Numeracja)
{
    // The third place after the empty string is aId_MscWystDok; year and NrEwi stay 0.
    return ZablokujNumeracjeDef(Transaction, Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok,
                                Id_SpisDok, 0, DodOznNr, QString(), 0, 0, aId_MscWystDok, 0, 0, ID_Numeracja);
}

bool TDMsystem::ZablokujNumeracjeBankKal(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                         int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr,
                                         int32_t ID_GrupaDok, int32_t Id_SpisDok, const QString& DodOznNr,
                                         int32_t RokKal, int32_t& ID_Numeracja)
{
    // RokKal goes in the fourth place after the empty string. It is separate from Id_RokObr, which
    // is still passed in the document part, so both take part in the key.
    return ZablokujNumeracjeDef(Transaction, Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok,
                                Id_SpisDok, 0, DodOznNr, QString(), 0, 0, 0, RokKal, 0, ID_Numeracja);
}

bool TDMsystem::ZablokujNumeracjeBORozrach(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                           int32_t Id_Tabeli3, int32_t& ID_Numeracja)
{
    // No key is built here: the three table ids are the whole description of the series, without
    // period, document group or marks.
    return TSerieNumeracji(QNumeracja, *FQPodajNumer)
        .ZablokujNumeracjeBORozrach(Transaction, Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, ID_Numeracja);
}

bool TDMsystem::JestNumeracja(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2, int32_t Id_Tabeli3,
                              int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok, int32_t Id_SpisDok,
                              const QString& DodOznNr, int32_t RokKal, int32_t aNrEwi, int32_t& ID_Numeracja)
{
    // This lookup adds only RokKal and NrEwi to the document part. User, DodOznNr2, Id_Akwizytor,
    // ID_RaportKBI and Id_MscWystDok cannot be given by the caller and stay as in a fresh key.
    TKluczNumeracji klucz =
        KluczDokumentu(Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok, Id_SpisDok, DodOznNr);
    klucz.RokKal = RokKal;
    klucz.NrEwi = aNrEwi;
    return TSerieNumeracji(QNumeracja, *FQPodajNumer).JestNumeracja(Transaction, klucz, ID_Numeracja);
}

bool TDMsystem::PobierzNumeracje(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                 int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok,
                                 int32_t Id_SpisDok, const QString& DodOznNr, const QString& DodOznNr2,
                                 int32_t aId_MscWystDok, int32_t& ID_Numeracja)
{
    // The marks differ from those of JestNumeracja: DodOznNr2 and Id_MscWystDok are set, while
    // RokKal and NrEwi are left alone. A series told apart by its calendar year therefore cannot
    // be asked for through this method.
    TKluczNumeracji klucz =
        KluczDokumentu(Id_Tabeli1, Id_Tabeli2, Id_Tabeli3, Id_RokObr, ID_MiesObr, ID_GrupaDok, Id_SpisDok, DodOznNr);
    klucz.DodOznNr2 = DodOznNr2;
    klucz.Id_MscWystDok = aId_MscWystDok;
    return TSerieNumeracji(QNumeracja, *FQPodajNumer).PobierzNumeracje(Transaction, klucz, ID_Numeracja);
}

bool TDMsystem::BlokadaNumeracjiF8(TvhTransaction* aTransaction, int32_t aID_Numeracja)
{
    // Works on a series whose ID_Numeracja is already known, so no key is needed and the id goes
    // in by value.
    return TSerieNumeracji(QNumeracja, *FQPodajNumer).BlokadaNumeracjiF8(aTransaction, aID_Numeracja);
}

void TDMsystem::SetGetNrQuery(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                              int32_t id_muneracja, const QString& aNumeracjaFieldName)
{
    // Returns nothing, and the temporary helper dies at the end of this statement, so whatever is
    // prepared for later use has to be left outside it.
    TSerieNumeracji(QNumeracja, *FQPodajNumer)
        .SetGetNrQuery(Transaction, TableName, FieldName, id_muneracja, aNumeracjaFieldName);
}

int32_t TDMsystem::GetMaxNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                            int32_t id_muneracja, const QString& aNumeracjaFieldName)
{
    return TSerieNumeracji(QNumeracja, *FQPodajNumer)
        .GetMaxNr(Transaction, TableName, FieldName, id_muneracja, aNumeracjaFieldName);
}

int32_t TDMsystem::GetNextNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                             const QString& opisNumeracji, int32_t id_muneracja, bool withFirstAsk,
                             const QString& aNumeracjaFieldName)
{
    // opisNumeracji stands between the field name and the id here, unlike in GetMaxNr, so the two
    // argument lists can't be copied from one to the other.
    return TSerieNumeracji(QNumeracja, *FQPodajNumer)
        .GetNextNr(Transaction, TableName, FieldName, opisNumeracji, id_muneracja, withFirstAsk, aNumeracjaFieldName);
}

int32_t TDMsystem::GetNextNrExtraField(TvhTransaction* aTransaction, const QString& aTableName,
                                       const QString& aFieldName, const QString& aOpisNumeracji,
                                       const QString& aExtraFieldName, int32_t aID_NUMERACJA, int32_t aID_ExtraField,
                                       bool aWithFirstAsk)
{
    // Both names come before both ids: aExtraFieldName belongs to aID_ExtraField, not to the
    // aID_NUMERACJA that directly follows it. There is no aNumeracjaFieldName to pass, unlike in
    // GetNextNr.
    return TSerieNumeracji(QNumeracja, *FQPodajNumer)
        .GetNextNrExtraField(aTransaction, aTableName, aFieldName, aOpisNumeracji, aExtraFieldName, aID_NUMERACJA,
                             aID_ExtraField, aWithFirstAsk);
}
