/*
 * Prepares a declaration form's values, prints its pages and hands it to an electronic sender.
 * Defining the objects of a job without a parent leads to PrzygotujFormularz, which loads the
 * basic data, calculates the formulas and then locks or unlocks the values; a job with a parent
 * copies the parent's values instead. The approval flag is shared by these steps: it stops
 * recalculation, makes values read-only and decides whether CanPrint lets a form out. In printing,
 * either WDokumencie or DrukujStrone opens the document, depending on ZmienianoOrientacje, so
 * exactly one of them does it for a page.
 */
#include "declarations/job/PMPit.h"

#include "declarations/edeklaracje/ZalacznikORD_ZU.h"
#include "declarations/forms/PitCurrFields.h"
#include "declarations/forms/PitHintWindow.h"
#include "declarations/forms/PitObject.h"
#include "declarations/forms/PitValues.h"
#include "declarations/job/PitDanePodstawowe.h"
#include "declarations/job/PitLicz.h"
#include "declarations/job/PMPitList.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/SysUtils.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/PrintParamPredef.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <optional>

namespace {

constexpr int KomunikatRozmiar = 100;
// Upper limit of the physical bottom margin, applied in AfterSetCanvas.
const TPrintLength MaxMarginesDolny = Currency(5);

// The callers read the three answers differently: the odd and even order goes on only after kOK,
// while the page by page order takes kNie as "skip this page" and kAnuluj as "stop".
TKomButtonType Zapytaj(const QString& aText)
{
    return Komunikat(aText, {TKomButtonType::kOK, TKomButtonType::kNie, TKomButtonType::kAnuluj},
                     TKomButtonType::kOK, TKomRodzajOkna::kPytanie, QString(), QString(), -1, TArrayKDodIkony(),
                     KomunikatRozmiar);
}

void UstawBool(TPrintParamList* aParams, int32_t aNumber, bool aValue)
{
    // A parameter that is absent or of another type gives a null cast and is left alone.
    if (auto* param = dynamic_cast<TPrintParamBool*>(aParams->GetParam(aNumber)))
        param->SetValue(aValue);
}

} // namespace

// PitList is created here because the methods below use it without a null check; PitLicz and
// PitDanePodstawowe may stay empty and are checked.
TPMPit::TPMPit(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName)
    : TPrintManager(aOwner, aPrintId, aTitle, aFileName), PitList(std::make_unique<TPitList>())
{
    Params()->SetTxtIsPossible(false);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them forward, and deleting them there would not compile.
TPMPit::~TPMPit() = default;

void TPMPit::SetPitName(const QString& aValue)
{
    fPitName = aValue;
    // The name serves as the title only when there is none; a title given to the constructor
    // stays.
    if (GetTitle().isEmpty())
        SetTitle(aValue);
}

// Definition.

void TPMPit::DefinePrint()
{
    Params()->AddParam(new TPrintParamBool(PitParam::DrukujCieniowane, QStringLiteral("Drukuj pola cieniowane"), true));
    Params()->AddParam(new TPrintParamBool(PitParam::NieDrukujZer, QStringLiteral("Nie drukuj zer"), false));
}

void TPMPit::DefineObjects()
{
    TPrintManager::DefineObjects();
    // PagesCount is read at this point, so a form with more than one page has to set it before
    // this step runs.
    Params()->AddParam(new TPrintParamPityPrzesun(
        PitParam::TylkoDane, QStringLiteral("Drukuj dane na oryginalnym formularzu"), PagesCount, false));
    // A job with a parent skips the preparation, since AfterDefineFromParent brings it the
    // parent's values.
    if (!ParentPM())
        PrzygotujFormularz();
}

void TPMPit::AfterDefine()
{
    TPrintManager::AfterDefine();
    // Only in the edit state are the three parameters put back to their defaults, after the base
    // step, so that whatever it left in them is overridden.
    if (!Params()->EditState())
        return;
    UstawBool(Params(), PitParam::DrukujCieniowane, true);
    UstawBool(Params(), PitParam::TylkoDane, false);
    UstawBool(Params(), PitParam::NieDrukujZer, false);
}

void TPMPit::AfterSetCanvas()
{
    TPrintManager::AfterSetCanvas();
    // A margin of 7 becomes 5, one of 3 stays. ZmienOrientacieDrukarki calls this method again, so
    // the limit also holds after the canvases get new settings.
    if (Params()->MarginesDolnyFiz() > MaxMarginesDolny)
        Params()->SetMarginesDolnyFiz(MaxMarginesDolny);
}

// Left empty without calling the base, so the base class's footer step does not run for these
// forms.
void TPMPit::SetFooter() {}

void TPMPit::AfterDefineFromParent(TPrintManager* aParent)
{
    TPrintManager::AfterDefineFromParent(aParent);
    // The approval goes along with the values, so CanPrint in the child judges by the parent's
    // state. A parent of another class passes on neither.
    if (auto* parent = dynamic_cast<TPMPit*>(aParent)) {
        PitList->Copy(parent->PitList.get());
        fZatwierdzony = parent->fZatwierdzony;
    }
}

void TPMPit::AfterPrintAction(TPrAction aPrintAction)
{
    TPrintManager::AfterPrintAction(aPrintAction);
    // PoZapisaniu runs after an action only if the form was editable and has been marked as saved.
    if (Params()->EditState() && ZapisanoPit())
        PoZapisaniu();
}

void TPMPit::FillListaWydrukow(QMenu* aPopupMenu)
{
    TPrintManager::FillListaWydrukow(aPopupMenu);
    if (!jestORDZU)
        return;
    miOrdzu = aPopupMenu->addAction(QStringLiteral("Uzasadnienie korekty (ORD-ZU)"));
    // The text is read from the member when the entry is clicked, so a justification changed after
    // the menu was built is the one shown. With this as the context object, Qt drops the
    // connection when the job is destroyed.
    connect(miOrdzu, &QAction::triggered, this, [this] { PokazUzasadnienieORD_ZU(UzasadnienieORD); });
}

void TPMPit::DoPrintAction(TPrAction aPrintAction)
{
    // Done ahead of the base call, so that the hint window is in place while the preview action
    // runs.
    if (aPrintAction == paPreview)
        TPitHintWindow::ZainstalujDlaPodgladu();
    TPrintManager::DoPrintAction(aPrintAction);
}

bool TPMPit::CanPrint(TPrAction aPrintAction)
{
    // The preview is always allowed, and so is every action of a form without approval support.
    // Otherwise an unapproved form is refused with a message; sending and XML generation ask here
    // too, with paPrintWrite.
    if (aPrintAction != paPreview && JestObslugaZatwierdzania() && !fZatwierdzony) {
        Inf(QStringLiteral("Wydruk niezatwierdzonej deklaracji jest niemożliwy."), KomunikatRozmiar);
        return false;
    }
    return true;
}

// Preparing the form.

void TPMPit::PrzygotujFormularz()
{
    PrzedPrzygotowaniem();
    // An approved form keeps the values it has: reloading the data or recalculating could change
    // what was approved. For other forms the order matters, because the formulas work on the basic
    // data and PoWyliczeniuWzorow on their results.
    if (!(JestObslugaZatwierdzania() && fZatwierdzony)) {
        UstawDanePodstawowe();
        WyliczWzory();
        PoWyliczeniuWzorow();
    }
    // Outside the condition, so an approved form gets its formula descriptions as well.
    UstawOpisyWzorow();
    // Read-only wins over editable. A form without approval support that is not read-only matches
    // neither branch and its values keep their current state.
    if (fZatwierdzony || Params()->EditStateReadOnly())
        UstawTylkoDoOdczytu(true);
    else if (JestObslugaZatwierdzania())
        UstawEdytowalny();
}

void TPMPit::UstawTylkoDoOdczytu(bool aReadOnly)
{
    Params()->SetEditStateReadOnly(aReadOnly);
    // The flag is set on the values now in the list; one added later does not get it from here.
    for (int i = 0; i < PitList->Count(); ++i)
        PitList->Value(i)->SetIsReadOnly(aReadOnly);
}

void TPMPit::UstawDanePodstawowe()
{
    if (PitDanePodstawowe)
        PitDanePodstawowe->UstawDane();
}

void TPMPit::WyliczWzory()
{
    if (PitLicz)
        PitLicz->WyliczWzory(PitList.get());
}

void TPMPit::UstawOpisyWzorow()
{
    if (PitLicz)
        PitLicz->UstawOpisyWzorow(PitList.get());
}

// From here on come the defaults a concrete form overrides: empty steps, refusals, zeros and empty
// texts. A form that reports support for a feature therefore also has to override the step that
// carries it out.
void TPMPit::PoWyliczeniuWzorow() {}
void TPMPit::PrzedPrzygotowaniem() {}
void TPMPit::PoZapisaniu() {}
void TPMPit::UstawEdytowalny() { UstawTylkoDoOdczytu(false); }
bool TPMPit::MoznaZatwierdzic() { return false; }
bool TPMPit::MoznaOtworzyc() { return false; }
// tfcFalse makes NastepnyMiesiac leave the form as it is.
TTrueFalseClose TPMPit::ZmienMiesiacNastepny() { return tfcFalse; }
TTrueFalseClose TPMPit::ZmienMiesiacPoprzedni() { return tfcFalse; }
QString TPMPit::PodajDopisekWzorow() { return QString(); }
QString TPMPit::PodajTekstDodatkowy(int32_t) { return QString(); }
void TPMPit::AkcjaDodatkowa() {}
void TPMPit::WpiszDoXML(QTextStream&) {}
void TPMPit::WpiszDoXMLUBD(QTextStream&) {}
QString TPMPit::PodajSufiksNazwyPliku() { return QString(); }
int32_t TPMPit::PodajWersje() { return 0; }
int32_t TPMPit::PodajIdMiesObr() { return 0; }
int32_t TPMPit::PodajIdFormWyst() { return 0; }
void TPMPit::UzupelnijDaneDoEDeklar(TDaneDoEDeklar&) {}
void TPMPit::WystawPrzelew() {}
void TPMPit::Konwertuj() {}
void TPMPit::Zaokraglaj() {}
void TPMPit::ZamienPeselNip() {}
void TPMPit::ZamienPeselNipMalzonka() {}
void TPMPit::ZapiszDoKvirta() {}
void TPMPit::UzupelnijPracZBazy() {}
bool TPMPit::WpiszPracDoUBD(QString&) { return false; }

bool TPMPit::IfReadOnlyCustomActionEnabled() const { return true; }
bool TPMPit::JestMenu() const { return false; }
bool TPMPit::JestObslugaWrite() const { return false; }
bool TPMPit::JestObslugaZatwierdzania() const { return false; }
bool TPMPit::JestObslugaOtwierania() const { return false; }
bool TPMPit::JestObslugaZmianyMies() const { return false; }
bool TPMPit::AllowClickPoprzedniMies() const { return false; }
bool TPMPit::AllowClickNastepnyMies() const { return false; }
bool TPMPit::JestPrzelew() const { return false; }
bool TPMPit::JestObslugaEDeklar() const { return false; }
bool TPMPit::JestObslugaGenXML() const { return false; }
bool TPMPit::JestObslugaUBD() const { return false; }
bool TPMPit::JestKonwertowanie() const { return false; }
QString TPMPit::ZmienCaptionKonwertowanie() const { return QString(); }
bool TPMPit::JestObslugaZaokraglania() const { return false; }
bool TPMPit::JestObslPeselNip() const { return false; }
QString TPMPit::ZmienCaptionCzyNip() const { return QString(); }
bool TPMPit::JestObslPeselNipMalzonka() const { return false; }
QString TPMPit::ZmienCaptionCzyNipMalzonka() const { return QString(); }
bool TPMPit::JestObslugaKvirta() const { return false; }

// The preview's actions.

void TPMPit::ZatwierdzFormularz()
{
    // The form's own check decides; values are locked only after it agrees.
    fZatwierdzony = MoznaZatwierdzic();
    if (fZatwierdzony)
        UstawTylkoDoOdczytu(true);
}

void TPMPit::OtworzFormularz()
{
    const bool otwarty = MoznaOtworzyc();
    fZatwierdzony = !otwarty;
    if (otwarty)
        UstawEdytowalny();
}

int TPMPit::NastepnyMiesiac()
{
    // tfcTrue means the month has changed and the form must be prepared again. For tfcClose the
    // code 5 is stored, while PoprzedniMiesiac stores 4, so the direction can be told after
    // closing. The caller gets the enum as a number: 0, 1 or 2.
    const TTrueFalseClose r = ZmienMiesiacNastepny();
    if (r == tfcTrue)
        PrzygotujFormularz();
    else if (r == tfcClose)
        ModalResultPitClose = 5;
    return r;
}

int TPMPit::PoprzedniMiesiac()
{
    const TTrueFalseClose r = ZmienMiesiacPoprzedni();
    if (r == tfcTrue)
        PrzygotujFormularz();
    else if (r == tfcClose)
        ModalResultPitClose = 4;
    return r;
}

bool TPMPit::WydrukujWzoryAvaible() const
{
    // The first value with a formula settles the answer.
    for (int i = 0; i < PitList->Count(); ++i)
        if (PitList->Value(i)->AvaibleFormula())
            return true;
    return false;
}

void TPMPit::WydrukujWzory()
{
    // The formula printout is a separate job that lives only for this call; it receives a plain
    // pointer to the values, which stay owned by this form.
    TPMPitList wzory(nullptr, QString(), PitList.get(),
                     QStringLiteral("Wzory ") + GetTitle() + PodajDopisekWzorow(), WzoryPrintId);
    wzory.SetNoProgress(true);
    wzory.Execute(false);
}

QList<int> TPMPit::GetPageOrientations() const
{
    QList<int> orientacje;
    for (TPrinterOrientation o : PageOrientations)
        orientacje << int(o);
    return orientacje;
}

// Pages count from 1 and the list from 0. With shifts {0, 40} page 2 gives 40, and page 3, which
// has no entry, gives 0.
int TPMPit::PageViewShiftX(int aPageNo) const { return PageViewShiftXList.value(aPageNo - 1, 0); }

// Sending.

void TPMPit::WyslijDoEDeklar()
{
    if (CanPrint(paPrintWrite))
        Wyslij(TWysylka::EDeklar);
}

void TPMPit::WyslijDoEDeklarUBD() { Wyslij(TWysylka::UBD); }

void TPMPit::GenerujXML()
{
    if (CanPrint(paPrintWrite))
        Wyslij(TWysylka::XML);
}

void TPMPit::Wyslij(TWysylka aRodzaj)
{
    // A form without a sender class sends nothing, and its data is not collected either.
    if (!EDeklarSenderClass)
        return;
    std::unique_ptr<TEDeklarSenderWsp> sender = EDeklarSenderClass();
    // Filled before the run starts, so the form's current identification data is there when the
    // XML is written.
    UzupelnijDaneDoEDeklar(DaneDoEDeklar);
    const bool ubd = aRodzaj == TWysylka::UBD;
    // The events are connected before the switch below starts the run, which draws the XML and PDF
    // from them. They capture this job by pointer, while ubd is copied.
    sender->OnWpiszdoXML = [this, ubd](QTextStream& aXmlFile) {
        if (ubd)
            WpiszDoXMLUBD(aXmlFile);
        else
            WpiszDoXML(aXmlFile);
    };
    sender->OnWpiszdoPDF = [this](const QString& aDirectory, const QString& aFileName) {
        saveAsPdf(aDirectory, aFileName);
    };
    sender->OnGetCzyKorekta = [this] { return czyKorekta(); };
    sender->OnGetOkres = [this] { return getOkresRozl(); };
    if (!ubd)
        sender->IdPodmiotWydruku = GetID_PodmiotWydruku();
    const QString sufiks = PodajSufiksNazwyPliku();
    switch (aRodzaj) {
    case TWysylka::EDeklar:
        sender->SendToEDeklar(KatalogXML, fPitName, PodajIdFormWyst(), PodajIdMiesObr(), PodajWersje(), sufiks);
        break;
    case TWysylka::UBD:
        sender->SendToEDeklarUBD(KatalogXML, fPitName, PodajIdFormWyst(), PodajIdMiesObr(), PodajWersje(), sufiks);
        break;
    case TWysylka::XML:
        sender->ZapiszXML(KatalogXML, fPitName, PodajIdFormWyst(), PodajIdMiesObr(), PodajWersje(), sufiks);
        break;
    }
}

// Values set by the form builder.

void TPMPit::SetPitValueCheck(int32_t aNr, const QString& aValue)
{
    // Spaces around the number are dropped and a text that is no number counts as 0: " 2 " selects
    // 2, "abc" selects 0.
    if (TPitValueCheck* v = PitList->GetCheck(aNr))
        v->SetIndex(StrToIntDef(aValue.trimmed(), 0));
}

void TPMPit::SetPitValueCheckLst(int32_t aNr, const QString& aValue) { SetPitValueCheck(aNr, aValue); }

void TPMPit::SetPitValueCurr(int32_t aNr, const QString& aValue)
{
    if (TPitValueCurr* v = PitList->GetCurr(aNr))
        v->SetValue(Global::StrStToCurr(aValue));
}

void TPMPit::SetPitValueInt(int32_t aNr, const QString& aValue)
{
    TPitValueCurr* v = PitList->GetCurr(aNr);
    if (!v)
        return;
    // The whole number, of any size an amount holds; a text that is no number is 0.
    const QString tekst = aValue.trimmed();
    int32_t krotka = 0;
    // The common case: anything that fits 32 bits is done here. What fails is either no number or
    // a larger one, and the pattern below tells them apart.
    if (TryStrToInt(tekst, krotka)) {
        v->SetValue(Currency(krotka));
        return;
    }
    static const QRegularExpression cyfry(QStringLiteral("^[-+]?[0-9]+$"));
    // Without this test a plain text would reach the range check and raise an error instead of
    // giving 0.
    if (!cyfry.match(tekst).hasMatch()) {
        v->SetValue(Currency());
        return;
    }
    bool ok = false;
    const qlonglong liczba = tekst.toLongLong(&ok);
    // "3000000000" is too big for 32 bits but fits 64, and is scaled in 128 bits, since the
    // product with Scale can pass 64. A text of 20 digits fails the conversion, leaves kwota empty
    // and ends in the exception, as does an amount FromWide cannot hold.
    const std::optional<Currency> kwota =
        ok ? Currency::FromWide(__int128(liczba) * Currency::Scale) : std::optional<Currency>();
    if (!kwota)
        throw Exception(QStringLiteral("Liczba %1 w polu %2 przekracza zakres kwot.").arg(tekst).arg(aNr));
    v->SetValue(*kwota);
}

void TPMPit::SetPitValueDate(int32_t aNr, TDateTime aValue)
{
    if (TPitValueDate* v = PitList->GetDate(aNr))
        v->SetDate(aValue);
}

void TPMPit::SetPitValueStr(int32_t aNr, const QString& aValue)
{
    if (TPitValueText* v = PitList->GetText(aNr))
        v->SetText(aValue);
}

// Only the very last object counts; if it is not an area the result is nullptr, and LastLine and
// the two field getters pass that on.
TPitArea* TPMPit::LastArea() const { return dynamic_cast<TPitArea*>(LastObject()); }

TPitLine* TPMPit::LastLine() const
{
    TPitArea* area = LastArea();
    return area ? area->LastLine() : nullptr;
}

TPitFieldCurr* TPMPit::LastFieldCurr() const
{
    TPitLine* line = LastLine();
    // The cast gives nullptr when the line ends with another kind of field, so callers have to
    // check the result.
    return line ? dynamic_cast<TPitFieldCurr*>(line->LastObject()) : nullptr;
}

TPitFieldDate* TPMPit::LastFieldDate() const
{
    TPitLine* line = LastLine();
    return line ? dynamic_cast<TPitFieldDate*>(line->LastObject()) : nullptr;
}

// Printing.

void TPMPit::ZmienOrientacieDrukarki()
{
    // Either canvas may be absent at this moment.
    if (BuforCanvas())
        BuforCanvas()->SetParams(Params());
    if (PrintCanvas())
        PrintCanvas()->SetParams(Params());
    AfterSetCanvas();
}

void TPMPit::UstawOrientacjeStrony(int32_t aPageNo)
{
    // A page without an entry changes nothing and prints in the orientation then in force, for
    // example page 3 when the list has two entries.
    if (aPageNo < 1 || aPageNo > PageOrientations.size())
        return;
    Params()->SetOrientation(PageOrientations[aPageNo - 1]);
    ZmienOrientacieDrukarki();
}

void TPMPit::DrukujStrone(int32_t aPageNo, int32_t aColumnNo)
{
    const auto strona = [this, aPageNo, aColumnNo] {
        PrintCanvas()->NewPage();
        // Closes the page even when PrintPage throws.
        TFinally endPage([this] { PrintCanvas()->EndPage(); });
        PrintPage(aPageNo, aColumnNo);
    };
    // Here WDokumencie has already opened the document, so only the page is printed.
    if (!ZmienianoOrientacje) {
        strona();
        return;
    }
    // The orientation has to reach the canvases before BeginDoc, as the page gets a document of
    // its own.
    UstawOrientacjeStrony(aPageNo);
    PrintCanvas()->BeginDoc();
    // Held directly: a refused document raises its error (a noexcept holder such as std::optional would end
    // the program).
    TFinally endDoc([this] { PrintCanvas()->EndDoc(); });
    strona();
}

void TPMPit::WDokumencie(const std::function<void()>& aStrony)
{
    // DrukujStrone opens a document for each page in this case; opening one here too would nest
    // them.
    if (ZmienianoOrientacje) {
        aStrony();
        return;
    }
    PrintCanvas()->BeginDoc();
    TFinally endDoc([this] { PrintCanvas()->EndDoc(); });
    aStrony();
}

void TPMPit::PrintPagesToPrinter(int32_t aFromPage, int32_t aToPage)
{
    TPrintParamList* p = Params();
    const TPrinterOrientation orientacja = p->Orientation();
    // Runs on every way out, including the early returns after a refused question and exceptions.
    // The parameter is restored before the canvases, so it holds the old orientation even if the
    // printer refuses it.
    TFinally przywroc([this, p, orientacja] {
        if (!ZmienianoOrientacje)
            return;
        p->SetOrientation(orientacja);
        try {
            ZmienOrientacieDrukarki();
        } catch (const std::exception&) {
            // The pages are printed; a printer that refuses the old orientation back changes nothing of them.
        }
    });
    const int32_t columns = p->PageColumnCount();
    // A pass without a page opens no document: an empty print job still feeds a blank sheet.
    const auto coDrugaStrona = [this](int32_t aColumn, int32_t aFrom, int32_t aTo) {
        if (aFrom > aTo)
            return;
        WDokumencie([&] {
            // The step of 2 keeps the parity of the first page, so the caller chooses odd or even
            // through aFrom.
            for (int32_t page = aFrom; page <= aTo; page += 2)
                DrukujStrone(page, aColumn);
        });
    };
    // Copies are collated: the whole range is printed for one copy before the next begins.
    for (int32_t copy = 1; copy <= p->CopyCount(); ++copy) {
        p->SetCopyNo(copy);
        switch (p->PageOrderType()) {
        case potNormal:
            // One document per copy, column by column: all pages of column 1, then all of column
            // 2.
            WDokumencie([&] {
                for (int32_t column = 1; column <= columns; ++column)
                    for (int32_t page = aFromPage; page <= aToPage; ++page)
                        DrukujStrone(page, column);
            });
            break;
        case potDownto:
            // The exact reverse of the normal order: for pages 1 to 3 in two columns it prints 3,
            // 2, 1 of column 2, then 3, 2, 1 of column 1.
            WDokumencie([&] {
                for (int32_t column = columns; column >= 1; --column)
                    for (int32_t page = aToPage; page >= aFromPage; --page)
                        DrukujStrone(page, column);
            });
            break;
        case potFirstOdd:
            for (int32_t column = 1; column <= columns; ++column) {
                // The start is moved up to the nearest odd page: for pages 2 to 5 this pass prints
                // 3 and 5, and the later one 2 and 4.
                coDrugaStrona(column, aFromPage % 2 == 1 ? aFromPage : aFromPage + 1, aToPage);
                // Asked once per column, after the odd pages' document is closed. Any answer but
                // kOK ends the whole printing, with the remaining columns and copies.
                if (Zapytaj(QStringLiteral("Wydrukowano nieparzyste strony. Kontynuować parzyste?")) != TKomButtonType::kOK)
                    return;
                coDrugaStrona(column, aFromPage % 2 == 0 ? aFromPage : aFromPage + 1, aToPage);
            }
            break;
        case potAscEveryPage:
            for (int32_t column = 1; column <= columns; ++column)
                for (int32_t page = aFromPage; page <= aToPage; ++page) {
                    QString text = QStringLiteral("Drukuję %1 stronę z %2").arg(page).arg(p->PageCount());
                    if (columns > 1)
                        text += QStringLiteral(", %1 kolumnę z %2").arg(column).arg(columns);
                    text += QStringLiteral(" . Włóż nową kartkę.");
                    // Asked before each page, so the sheet can be changed first. kAnuluj ends all
                    // printing, kNie passes over this page only, and kOK prints it as a separate
                    // document.
                    const TKomButtonType answer = Zapytaj(text);
                    if (answer == TKomButtonType::kAnuluj)
                        return;
                    if (answer == TKomButtonType::kOK)
                        WDokumencie([&] { DrukujStrone(page, column); });
                }
            break;
        }
    }
}
