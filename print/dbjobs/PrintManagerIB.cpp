/*
 * Adds to print jobs the parts that come from the company database: header data, bank accounts,
 * the place of issue, the closing line and the footer. On creation the job reads the stamp and
 * town of the place of issue once and keeps them. The header object asks for its texts later
 * through callbacks into GetDaneFirmy and GetDaneMscWyst, which choose between those stored values
 * and the company's own data. Header objects belong to the job until the object list takes them.
 */
#include "print/dbjobs/PrintManagerIB.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/system/NazProg.h"
#include "platform/rtl/Finally.h"
#include "print/dbjobs/DbJobsKonfig.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "print/engine/objects/PrintTextObject.h"

#include <QStringList>

namespace {

// Separates the lines of the header texts. GetDaneFirmy looks for the same string to tell one
// account from several, so joining and testing must share it.
const QString LineBreak = QStringLiteral("\r");

} // namespace

TPrintManagerIB::TPrintManagerIB(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName)
    : TPrintManager(aOwner, aPrintId, aTitle, aFileName)
{
    // The base constructor runs only its own hook; this class's part of it runs here.
    ReadCreateState();
}

TPrintManagerIB::~TPrintManagerIB() = default;

void TPrintManagerIB::AfterCreate()
{
    TPrintManager::AfterCreate();
    ReadCreateState();
}

void TPrintManagerIB::ReadCreateState()
{
    // The company identifier goes into the parameters only when a configuration is present.
    if (DbJobsKonfig::Present())
        Params()->SetNazwaFirmaDoPlik(DbJobsKonfig::AktFirmaIdent());
    if (UsesPlaceOfIssue())
        ReadPlaceOfIssue();
}

// Checked both when the data is read and whenever it is used, so a connection lost in between
// switches the texts back to the company's data. The pointer tests come first because the later
// ones depend on them; an id of 0 means no place of issue.
bool TPrintManagerIB::UsesPlaceOfIssue()
{
    return GlobalFirmaDatabase && GlobalFirmaDatabase->Connected() && GlobalFirmaTransaction
        && DbJobsKonfig::BazaFkWgMiejsc() && DbJobsKonfig::Id_MscWyst() != 0;
}

// Call only when UsesPlaceOfIssue holds, as the transaction is used here without a test of its
// own.
void TPrintManagerIB::ReadPlaceOfIssue()
{
    TvhQuery query;
    query.SetTransaction(GlobalFirmaTransaction);
    query.SetDatabase(GlobalFirmaTransaction->DefaultDatabase());
    query.SqlSet(QStringLiteral("PIECZATKA, MIEJSCOWOSC"), QStringLiteral("MSCWYSTDOK"),
                 QStringLiteral("ID_MSCWYSTDOK=:ID_MSCWYSTDOK"));
    query.ParamByName(QStringLiteral("ID_MSCWYSTDOK")).SetAsInteger(DbJobsKonfig::Id_MscWyst());
    query.vhOpen(QString());
    const TFinally close([&query] { query.Close(); });
    // Without a matching row the stamp and town keep their former values, which are empty on a new
    // job.
    if (query.TDataSet::IsEmpty())
        return;
    // A null column is skipped for the same reason, and each of the two is handled separately.
    if (const TField* stamp = query.FieldByName(QStringLiteral("PIECZATKA")); !stamp->IsNull())
        fPieczonaMscWyst = stamp->AsString();
    if (const TField* town = query.FieldByName(QStringLiteral("MIEJSCOWOSC")); !town->IsNull())
        fMiejscowoscMscWyst = town->AsString();
}

QString TPrintManagerIB::GetDaneFirmy(bool aDaneFirmyZMscWyst,
                                      TNaglowekWydrukRodzDaneFirmy aNaglowekWydrukRodzDaneFirmy, bool aNeedKonta,
                                      bool aOnlyFirstKonto, const QString& aPieczZNaglWydr)
{
    QString text;
    // The first source that applies wins: the stamp of the place of issue, then the stamp given by
    // the header, then the company data in the requested form. The bank accounts are added after
    // any of them.
    if (aDaneFirmyZMscWyst && UsesPlaceOfIssue()) {
        text = fPieczonaMscWyst;
    } else if (!aPieczZNaglWydr.isEmpty()) {
        text = aPieczZNaglWydr;
    } else {
        const DbJobsKonfig::TDaneFirmy firma = DbJobsKonfig::DaneFirmy();
        switch (aNaglowekWydrukRodzDaneFirmy) {
        case nwrdSkrocone:
            text = firma.NazwaSkrocona + LineBreak + firma.AdresPoczta + QStringLiteral(", ") + firma.AdresUlica;
            break;
        case nwrdPelne: {
            text = QStringLiteral("<S12>") + firma.NazwaFirmy + LineBreak + QStringLiteral("<S10>");
            const QString street = firma.Ulica;
            // Places without street names print the town in the street's position: town Zalesie
            // and house 7 give "Zalesie 7". With street Polna and flat 3 the line becomes "ul.
            // Polna 7/3".
            text += street.isEmpty() ? firma.Miejscowosc + u' ' + firma.NrDomu
                                     : QStringLiteral("ul. ") + street + u' ' + firma.NrDomu;
            if (!firma.NrLokalu.isEmpty())
                text += u'/' + firma.NrLokalu;
            text += LineBreak + firma.KodPocztowy + u' ' + firma.Poczta;
            text += LineBreak + QStringLiteral("NIP: ") + firma.Nip;
            if (!firma.Regon.isEmpty())
                text += QStringLiteral(", REGON: ") + firma.Regon;
            if (!firma.Telefon.isEmpty())
                text += LineBreak + QStringLiteral("Tel: ") + firma.Telefon;
            break;
        }
        case nwrdPieczona:
            text = firma.Pieczec;
            break;
        }
    }
    if (aNeedKonta) {
        text += LineBreak + QStringLiteral("<S8>Konto: ");
        const QString konta = GetKontaBankowe(aOnlyFirstKonto);
        // A single account stays beside the label. With two or more the text contains a line
        // break, so the whole list starts on a line of its own.
        if (konta.contains(LineBreak))
            text += LineBreak;
        text += konta;
    }
    return text;
}

// Gives one line with two spaces between bank and number, or an empty string when either is
// missing. GetKontaBankowe drops the empty ones.
QString TPrintManagerIB::JoinBankLine(const QString& aBank, const QString& aKonto)
{
    if (aBank.isEmpty() || aKonto.isEmpty())
        return QString();
    return aBank + QStringLiteral("  ") + aKonto;
}

QString TPrintManagerIB::GetKontaBankowe(bool aOnlyFirst)
{
    // The query is made on first use and kept for later calls, so it has to be closed before it
    // gets new SQL.
    if (!fQKonta)
        fQKonta = new TvhQuery(this);
    fQKonta->Close();
    // FIRST 1 is Firebird's row limit and stands before the column list. Only accounts that are
    // active and marked for printing on documents are read.
    fQKonta->SqlSet((aOnlyFirst ? QStringLiteral("FIRST 1 ") : QString()) + QStringLiteral("B.NAZWA, D.KONTOBANKOWE"),
                    QStringLiteral("BANK B JOIN DEFKBI D ON D.ID_BANK = B.ID_BANK"),
                    QStringLiteral("D.AKTYWNY = 1 AND D.NAWYDRUKDOK = 1"));
    // Set up before opening, so the query is closed even if vhOpen throws.
    const TFinally close([this] { fQKonta->Close(); });
    fQKonta->vhOpen(QString());
    // Each account is paired with the bank of its own row: a row without a name or number prints nothing
    // and moves no other account to a wrong bank.
    QStringList lines;
    for (fQKonta->First(); !fQKonta->Eof(); fQKonta->Next()) {
        const QString line = JoinBankLine(fQKonta->Fields()[0]->AsString(), fQKonta->Fields()[1]->AsString());
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(LineBreak);
}

QString TPrintManagerIB::GetDaneMscWyst(bool aDaneFirmyZMscWyst)
{
    const QString town =
        aDaneFirmyZMscWyst && UsesPlaceOfIssue() ? fMiejscowoscMscWyst : DbJobsKonfig::DaneFirmy().Miejscowosc;
    // Gives the town and today's date, as in "Zalesie, " followed by the date in the current
    // format.
    return town + QStringLiteral(", ") + DateToStr(TDateTime::Today());
}

// The job owns the new header until AddNaglowekObject lists it. Both callbacks capture this, so
// the header must not ask for its texts after the job is gone.
void TPrintManagerIB::CreateNaglowek()
{
    fNaglowekNotAdded = std::make_unique<TPrintNaglowekZestawieniaAdvance>();
    fPrintNaglowekZestawienia = fNaglowekNotAdded.get();
    fPrintNaglowekZestawienia->onGetDaneFirmy = [this](bool aZMscWyst, TNaglowekWydrukRodzDaneFirmy aRodzaj,
                                                       bool aNeedKonta, bool aOnlyFirst, const QString& aPieczatka) {
        return GetDaneFirmy(aZMscWyst, aRodzaj, aNeedKonta, aOnlyFirst, aPieczatka);
    };
    fPrintNaglowekZestawienia->onGetDaneMscWyst = [this](bool aZMscWyst) { return GetDaneMscWyst(aZMscWyst); };
}

void TPrintManagerIB::CreateNaglowekParam()
{
    fPrintNaglowekZestawieniaAdvanceParam = new TPrintNaglowekZestawieniaAdvanceParam(13, QStringLiteral("Nagłówek"));
    Params()->AddParam(fPrintNaglowekZestawieniaAdvanceParam);
    fPrintNaglowekZestawieniaAdvanceParam->SetId_Naglowek(1);
}

// The two functions take their flags in opposite order: separator first here, every page first in
// AddNaglowekObject. Both are bool, so the compiler does not notice a swap. The parameter is made
// first because AddNaglowekObject attaches it only if it exists.
void TPrintManagerIB::AddNaglowek(bool aSeparator, bool aEveryPage)
{
    CreateNaglowekParam();
    AddNaglowekObject(aEveryPage, aSeparator);
}

void TPrintManagerIB::AddNaglowekObject(bool aEveryPage, bool aSeparator)
{
    CreateNaglowek();
    // A descendant's CreateNaglowek may make a header of its own; the list takes whichever is current.
    TPrintNaglowekZestawieniaAdvance* header = fPrintNaglowekZestawienia;
    // Ownership is given up only when the current header is the one held here. If a descendant set
    // another, the held one stays with the job and is freed with it.
    if (fNaglowekNotAdded.get() == header)
        header = fNaglowekNotAdded.release();
    // Listed before its definition is read: a definition that cannot be read ends the printout, and the header
    // stays the job's.
    AddObjectTop(header, aEveryPage);
    if (header && fPrintNaglowekZestawieniaAdvanceParam)
        header->AddPrintParam(fPrintNaglowekZestawieniaAdvanceParam);
    // The separator follows the header with the same every-page flag, so the two repeat together.
    if (aSeparator)
        AddObjectTop(new TPrintObjectSepare(1, 7), aEveryPage);
}

void TPrintManagerIB::AddKoniecWydruku()
{
    // The time and user name are fixed when this object is made, that is while the print is being
    // defined.
    auto* closing = new TPrintTextObject(QStringLiteral("* * * * *  Koniec wydruku wykonano ")
                                             + FormatDateTime(QStringLiteral("c"), TDateTime::Now())
                                             + QStringLiteral(", przez ") + DbJobsKonfig::AktUserName()
                                             + QStringLiteral(" * * * * *"),
                                         10, false, paCenter);
    AddObjectTop(closing, false);
    // Gives the closing line a parameter of its own, which is then placed on the options page of
    // the parameter window.
    closing->DefaultPrintParam(4, QStringLiteral("Koniec wydruku"), Params());
    closing->PrintParam()->SetPrintParamOnWindow(ppwOptions);
}

QString TPrintManagerIB::MakerLine()
{
    // The distributor's program name is used when its data is present, otherwise a fixed name. The
    // pointer is tested first, as there may be no such object.
    if (zg_NazProg && zg_NazProg->JestDysData())
        return zg_NazProg->DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU);
    return QStringLiteral("Varnholt");
}

QString TPrintManagerIB::GetFooterText()
{
    return QStringLiteral("Druk ") + MakerLine() + QStringLiteral(" v. ")
        + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")) + u' ';
}
