/*
 * Runs TPMPit, the print job of a declaration form, through a small subclass, TFormularz, that
 * logs pages and preparations and answers the job's hooks with fixed values. Canvases that record
 * calls, scripted answers to questions and a recording sender let a test set parameters, call an
 * entry point and read the logs back. One test goes further and sends signed documents to a
 * loopback gateway, then looks at the files left in a temporary folder. The canvas, print saver,
 * hint and print window hooks are global state, so the tests that set them directly clear them
 * again before they end.
 */
#include "declarations/forms/PitHintWindow.h"
#include "declarations/forms/PitObject.h"
#include "declarations/forms/PitValues.h"
#include "declarations/job/PitDanePodstawowe.h"
#include "declarations/job/PitLicz.h"
#include "declarations/job/PMPit.h"
#include "declarations/job/PMPitList.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Finally.h"
#include "print/devices/ui/PodpowiedzPodgladu.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/EDeklaracjeStub.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"
#include "testing/TestPki.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace printtest;

namespace {

// Compared literally with the first question of an odd-first run, so a change of wording in the
// job has to be made here as well.
const QString Nieparzyste = QStringLiteral("Wydrukowano nieparzyste strony. Kontynuować parzyste?");
// Printing, sending and generating XML are refused with this same text, which is why one test
// expects it three times.
const QString Niezatwierdzona = QStringLiteral("Wydruk niezatwierdzonej deklaracji jest niemożliwy.");

// A calculator whose every formula is worth its id times ten.
class TLiczDziesiec : public TPitLicz {
public:
    // True means the value was computed. Field 20 of the form has formula 3, so preparing the form
    // gives it 30.
    bool PodajWartoscWzoru(int32_t aId_Wzor, Currency& aValue) override
    {
        aValue = Currency(aId_Wzor * 10);
        return true;
    }
};

class TDane : public TPitDanePodstawowe {
public:
    // The counter belongs to the test and has to outlive this object, which is handed over to the
    // form.
    explicit TDane(int* aLicznik) : fLicznik(aLicznik) {}
    void UstawDane() override { ++*fLicznik; }

private:
    int* fLicznik;
};

// A sender that writes down what the job asked of it and writes the XML body through the job.
struct TZapisWysylki {
    // The form receives its sender as a unique_ptr, so the log is kept outside the sender, where
    // the test can still read it.
    QStringList Wywolania;
    QByteArray Xml;
    // Starts at -1 so that a 0 handed over by the job can be told from a sender that was never
    // called.
    int32_t IdPodmiotu = -1;
};

// The three ways of sending end in one method, Zapisz, and differ only in the tag that opens the
// log entry, so a test can see which way the job chose.
class TNagrywajacySender : public TEDeklarSenderWsp {
public:
    explicit TNagrywajacySender(TZapisWysylki* aZapis) : fZapis(aZapis) {}
    void SendToEDeklar(QString& aKatalog, const QString& aPitName, int aForm, int aMies, int aWersja,
                       const QString& aSufiks) override
    {
        Zapisz(QStringLiteral("send"), aKatalog, aPitName, aForm, aMies, aWersja, aSufiks);
    }
    void SendToEDeklarUBD(QString& aKatalog, const QString& aPitName, int aForm, int aMies, int aWersja,
                          const QString& aSufiks) override
    {
        Zapisz(QStringLiteral("ubd"), aKatalog, aPitName, aForm, aMies, aWersja, aSufiks);
    }
    void ZapiszXML(QString& aKatalog, const QString& aPitName, int aForm, int aMies, int aWersja,
                   const QString& aSufiks) override
    {
        Zapisz(QStringLiteral("xml"), aKatalog, aPitName, aForm, aMies, aWersja, aSufiks);
    }

private:
    // Uses the job the way a sender does: asks its callbacks for the correction flag and the
    // period, lets it write the body into memory, notes the printed entity and finally changes the
    // caller's folder.
    void Zapisz(const QString& aRodzaj, QString& aKatalog, const QString& aPitName, int aForm, int aMies,
                int aWersja, const QString& aSufiks)
    {
        // One entry reads "send /tmp/stary VAT-7 7/11/2 _A korekta=tak okres=2024-05", where
        // 7/11/2 is form, month and version as TFormularz answers them.
        fZapis->Wywolania << QStringLiteral("%1 %2 %3 %4/%5/%6 %7 korekta=%8 okres=%9")
                                 .arg(aRodzaj, aKatalog, aPitName)
                                 .arg(aForm)
                                 .arg(aMies)
                                 .arg(aWersja)
                                 .arg(aSufiks)
                                 .arg(OnGetCzyKorekta() ? "tak" : "nie")
                                 .arg(OnGetOkres());
        // The stream writes from the start of the array without shortening it, so after a longer
        // body the short <Zbiorcza/> would keep the old tail.
        fZapis->Xml.clear();
        QTextStream out(&fZapis->Xml);
        OnWpiszdoXML(out);
        out.flush();
        fZapis->IdPodmiotu = IdPodmiotWydruku;
        // The folder travels back by reference. A test sees it in KatalogXML, and the next sending
        // of the same form starts from it.
        aKatalog = QStringLiteral("/tmp/nowy");
    }
    TZapisWysylki* fZapis;
};

// A file that cannot be opened reads as empty, so comparing it with a non-empty expected text
// fails instead of throwing.
QByteArray Zawartosc(const QString& aPlik)
{
    QFile plik(aPlik);
    return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
}

// A form's own sender aimed at the loopback gateways: signs with the test signer, keeps what was stored and
// when the wizard would have been shown.
class TBramkowySender : public TEDeklarSenderWsp {
public:
    // Everything the sender would otherwise take from its surroundings is set here: both gateway
    // addresses and the CA file from the stub, a list with one certificate, and a wizard that only
    // leaves a note. The stub is read during construction only, but the list behind aZapisane has
    // to outlive the sender.
    TBramkowySender(const vhtest::EDeklaracjeStub& aStub, const QString& aKatalog, const TX509CertificateRef& aCert,
                    QStringList* aZapisane)
        : fKatalog(aKatalog), fZapisane(aZapisane)
    {
        Adresy.EDeklaracje = aStub.Address(QStringLiteral("/uslugi/dokumenty"));
        Adresy.EDeklaracjeUBD = aStub.Address(QStringLiteral("/ubd/uslugi/dokumenty"));
        Adresy.PlikCA = aStub.CaFile();
        DostepneCertyfikaty = [aCert] { return QList<TX509CertificateRef>{aCert}; };
        // value(0) gives a default-constructed reference for an empty list, where indexing would
        // be out of range.
        WybierzCertyfikat = [](const QList<TX509CertificateRef>& aLista) { return aLista.value(0); };
        // The note goes to the same list as the stored documents, so the order of storing and
        // showing can be checked.
        PokazKreator = [aZapisane](TfKreatorEksportuDoEDeklaracje&) {
            *aZapisane << QStringLiteral("kreator");
            return 0;
        };
    }
    // Keeps the bare file name, because the folder is temporary and differs between runs. An entry
    // looks like "VAT-7_K__A.xml|ABC123|300", and true reports the document as stored.
    bool WpiszDoBazy(const QString& NazwaPliku, const QString& RefId, int Status) override
    {
        *fZapisane << QStringLiteral("%1|%2|%3").arg(QFileInfo(NazwaPliku).fileName(), RefId).arg(Status);
        return true;
    }
    QString KatalogZapisu() override { return fKatalog; }

private:
    QString fKatalog;
    QStringList* fZapisane;
};

// A form of aPages pages, one block each; every printed page is written down with its orientation.
class TFormularz : public TPMPit {
public:
    // Sets up an A4 page in millimetres and one amount, field 20, which may have a formula and
    // points at formula 3. The tests change the remaining behaviour through the public fields
    // before they run the job.
    explicit TFormularz(int32_t aPages = 7) : TPMPit(nullptr, 5000, QStringLiteral("PIT-TEST"), QString())
    {
        SetNoProgress(true);
        PagesCount = aPages;
        Params()->SetPageWidth(Currency(210));
        Params()->SetPageHeight(Currency(297));
        Kwota = PitList->AddCurr(20);
        Kwota->SetAvaibleFormula(true);
        Kwota->Id_Wzor = 3;
    }
    // The base defines its own objects first, then the blocks follow in page order.
    void DefineObjects() override
    {
        TPMPit::DefineObjects();
        for (int i = 1; i <= PagesCount; ++i) {
            // A block of 281 on a page of 297 leaves 16, too little for a second one, so block n
            // lands on page n.
            auto* blok = new TBlock(QString::number(i), 281);
            // Blocks are numbered from 1, so the default Awaria of 0 matches none of them and
            // nothing fails.
            blok->Fail = i == Awaria;
            AddObjectTop(blok, false);
        }
    }
    // The base prints before the note is made, so a page whose printing throws is missing from
    // Strony. Landscape adds an L: page 2 is logged as "2" or "2L".
    void PrintPage(int32_t aPageNo, int32_t aColumnNo) override
    {
        TPMPit::PrintPage(aPageNo, aColumnNo);
        Strony << QStringLiteral("%1%2").arg(aPageNo).arg(Params()->Orientation() == poLandscape ? "L" : "");
    }
    // Counts preparations, which tells a reloaded form from one left as it was.
    void PrzedPrzygotowaniem() override { ++Przygotowania; }
    // Off unless a test turns it on; with it on, an unapproved form refuses to print or send.
    bool JestObslugaZatwierdzania() const override { return Zatwierdzanie; }
    bool MoznaZatwierdzic() override { return true; }
    bool MoznaOtworzyc() override { return true; }
    // Both directions give the same prepared answer, so a difference between next and previous can
    // come only from the job.
    TTrueFalseClose ZmienMiesiacNastepny() override { return Miesiac; }
    TTrueFalseClose ZmienMiesiacPoprzedni() override { return Miesiac; }
    QString PodajDopisekWzorow() override { return QStringLiteral(" (korekta)"); }
    // The letter ł lies outside ASCII, so a wrong encoding of the body would show when the bytes
    // are compared.
    void WpiszDoXML(QTextStream& aXmlFile) override { aXmlFile << QStringLiteral("<Deklaracja>Kwota zł</Deklaracja>"); }
    void WpiszDoXMLUBD(QTextStream& aXmlFile) override { aXmlFile << QStringLiteral("<Zbiorcza/>"); }
    QString PodajSufiksNazwyPliku() override { return QStringLiteral("_A"); }
    int32_t PodajWersje() override { return 2; }
    int32_t PodajIdMiesObr() override { return 11; }
    int32_t PodajIdFormWyst() override { return 7; }
    // Shows whether the job got as far as collecting data for sending: the field stays empty when
    // the form has no sender.
    void UzupelnijDaneDoEDeklar(TDaneDoEDeklar& aDane) override { aDane.PIT_Pesel = QStringLiteral("70030512345"); }
    bool czyKorekta() override { return true; }
    QString getOkresRozl() override { return QStringLiteral("2024-05"); }

    QStringList Strony;
    TPitValueCurr* Kwota;
    int Przygotowania = 0;
    // Number of the block that fails while printing, 0 for none.
    int Awaria = 0;
    bool Zatwierdzanie = false;
    TTrueFalseClose Miesiac = tfcFalse;
};

// One row of the page order table. The answers are given to the questions in turn, printed holds
// the expected page numbers joined by spaces, and documents is the number of documents both begun
// and ended.
struct TKolejnosc {
    const char* name;
    TPageOrderType order;
    int32_t from, to, copies;
    std::vector<TKomButtonType> answers;
    const char* printed;
    int questions;
    int documents;
};

// Odd first over pages 2 to 7 prints 3 5 7, asks, and after OK prints 2 4 6 as a second document.
// The question comes even when one page leaves nothing for the other half. Sheet by sheet asks
// before a page: No skips that page, while Cancel ends the run. With two copies, a refusal in the
// first means the second is not started, hence a single question.
const TKolejnosc Kolejnosci[] = {
    {"normal", potNormal, 2, 4, 1, {}, "2 3 4", 0, 1},
    {"descending", potDownto, 2, 4, 1, {}, "4 3 2", 0, 1},
    {"odd first", potFirstOdd, 2, 7, 1, {TKomButtonType::kOK}, "3 5 7 2 4 6", 1, 2},
    {"odd first of one page", potFirstOdd, 1, 1, 1, {TKomButtonType::kOK}, "1", 1, 1},
    {"odd first of one even page", potFirstOdd, 2, 2, 1, {TKomButtonType::kOK}, "2", 1, 1},
    {"odd first, No ends every copy", potFirstOdd, 1, 3, 2, {TKomButtonType::kNie}, "1 3", 1, 1},
    {"sheet by sheet, Cancel ends every copy", potAscEveryPage, 1, 3, 2, {TKomButtonType::kAnuluj}, "", 1, 0},
    {"sheet by sheet, No skips the page", potAscEveryPage, 1, 2, 1, {TKomButtonType::kNie, TKomButtonType::kOK}, "2", 2, 1},
};

class PMPitKolejnosc : public ::testing::TestWithParam<TKolejnosc> {};

} // namespace

TEST_P(PMPitKolejnosc, PrintsThePagesInTheOrderAndAsksAsSet)
{
    const TKolejnosc& c = GetParam();
    TFakeCanvases canvases;
    TScriptedMessages messages;
    // The answers have to be in place before ExecutePrint, which asks while it runs.
    messages.Answers.assign(c.answers.begin(), c.answers.end());
    TFormularz form;
    form.Params()->SetPageOrderType(c.order);
    form.Params()->SetPrintAllPage(false);
    form.Params()->SetPageRangeSince(c.from);
    form.Params()->SetPageRangeTo(c.to);
    form.Params()->SetCopyCount(c.copies);
    form.ExecutePrint();
    EXPECT_EQ(form.Strony.join(u' '), QString::fromLatin1(c.printed));
    EXPECT_EQ(messages.Shown.size(), c.questions);
    // value(0) gives an empty text when nothing was asked, so a missing question fails the
    // comparison without an out-of-range access.
    if (c.order == potFirstOdd) {
        EXPECT_EQ(messages.Shown.value(0), Nieparzyste);
    }
    // Equal counts of begindoc and enddoc show that a document once begun is also closed, even
    // when an answer ends the run.
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("begindoc")), c.documents);
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("enddoc")), c.documents);
}

// The cases are named by index because googletest allows only letters, digits and underscores in
// such names, while the names in the table contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(Cases, PMPitKolejnosc, ::testing::ValuesIn(Kolejnosci),
                         [](const ::testing::TestParamInfo<TKolejnosc>& info) { return "case" + std::to_string(info.index); });

// Pages 1 and 3 are both portrait and printed one after the other, yet they make two documents. It
// is the setting that splits the pages, not a change of orientation between neighbours.
TEST(PMPit, PagesWithTheirOwnOrientationsAreDocumentsOfTheirOwnAndTheOrientationComesBack)
{
    TFakeCanvases canvases;
    TScriptedMessages messages;
    TFormularz form(3);
    form.ZmienianoOrientacje = true;
    form.PageOrientations = {poPortrait, poLandscape, poPortrait};
    form.Params()->SetOrientation(poLandscape);
    form.Params()->SetPageOrderType(potFirstOdd);
    form.ExecutePrint();
    EXPECT_EQ(form.Strony.join(u' '), QStringLiteral("1 3 2L"));
    EXPECT_EQ(canvases.Factory.LastCanvas->Count(QStringLiteral("begindoc")), 3);
    EXPECT_EQ(form.Params()->Orientation(), poLandscape);
    // The orientations read back as plain numbers, 0 for portrait and 1 for landscape.
    EXPECT_EQ(form.GetPageOrientations(), (QList<int>{0, 1, 0}));

    // Strony grows over the runs of one form, so it is emptied before the second one.
    form.Strony.clear();
    form.Params()->SetOrientation(poPortrait);
    messages.Answers = {TKomButtonType::kAnuluj};
    form.Params()->SetPageOrderType(potAscEveryPage);
    form.ExecutePrint();
    EXPECT_TRUE(form.Strony.isEmpty());
    EXPECT_EQ(form.Params()->Orientation(), poPortrait) << "also a run ended by a question gives it back";
}

TEST(PMPit, AFailingPageEndsThePageAndTheDocumentFirst)
{
    TFakeCanvases canvases;
    TFormularz form(3);
    form.Awaria = 2;
    EXPECT_THROW(form.ExecutePrint(), Exception);
    // Keeps the calls whose name contains doc or page and drops the drawing between them.
    const QStringList calls = canvases.Factory.LastCanvas->Calls.filter(QRegularExpression(QStringLiteral("doc|page")));
    // Page 1 opens and closes normally. Page 2 fails after newpage but still gets its endpage,
    // then enddoc closes the document, and page 3 is never begun.
    EXPECT_EQ(calls.join(u' '), QStringLiteral("begindoc newpage endpage newpage endpage enddoc"));
}

namespace {

// A printer that refuses every document at its end.
class TOdmowaDrukarki : public IPrintCanvasFactory {
public:
    class TCanvas : public TPageRecordingCanvas {
    public:
        // Pages print as usual and the refusal comes only when the document is closed, so the
        // error has to pass through the job's own closing step.
        void EndDoc() override { throw Exception(QStringLiteral("Drukarka nie przyjęła wydruku.")); }
    };
    std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager&, TPrintType) override
    {
        return std::make_unique<TFixedBuforCanvas>();
    }
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager&, TPrintType, bool) override
    {
        return std::make_unique<TCanvas>();
    }
};

} // namespace

// With its own orientation a page is a document of its own, so the refusal comes right after page
// 1 and page 2 is not printed.
TEST(PMPit, APrinterRefusingAPageOfItsOwnOrientationIsAnError)
{
    TOdmowaDrukarki drukarka;
    PrintCanvasFactoryHook = &drukarka;
    // Declared after drukarka and therefore destroyed before it, so the global hook never points
    // at a dead factory, also when an assertion or an exception leaves the test early.
    TFinally odlacz([] { PrintCanvasFactoryHook = nullptr; });
    TFormularz form(2);
    form.ZmienianoOrientacje = true;
    form.PageOrientations = {poPortrait, poLandscape};
    EXPECT_THROW(form.ExecutePrint(), Exception);
    EXPECT_EQ(form.Strony.join(u' '), QStringLiteral("1"));
}

namespace {

// Settings stored with shading off and zeros blank, printed onto the pre-printed form.
class TZapisaneUstawienia : public IPrintSaver {
public:
    using IPrintSaver::IPrintSaver;
    // Plays the part of loading: parameter 8 is set off, 10 and 11 on. The casts rely on the list
    // being a TPrintParamList and on these three numbers being boolean parameters.
    void Read(Global::TlistObject* aParams) override
    {
        auto* params = static_cast<TPrintParamList*>(aParams);
        for (const auto& [nr, wartosc] : {std::pair{8, false}, {10, true}, {11, true}})
            static_cast<TPrintParamBool*>(params->GetParam(nr))->SetValue(wartosc);
    }
    void Write(Global::TlistObject*) override {}
};

} // namespace

// Without the edit state the stored values stand: 8 off, 10 and 11 on. With it they are turned
// round, which is why 8 is compared with edycja and the other two with its negation.
TEST(PMPit, TheEditStateForcesShadingOnAndTheOtherTwoOff)
{
    TFakeCanvases canvases;
    TPrintManager::SetPrintSaver({[](QObject* aOwner, const QString&, const QString&) -> IPrintSaver* {
                                      return new TZapisaneUstawienia(aOwner);
                                  },
                                  false});
    for (const bool edycja : {false, true}) {
        TFormularz form;
        // Set before Execute, so that the stored settings meet an edit state that is already known
        // and have to give way to it.
        form.Params()->SetEditState(edycja);
        form.Execute(true);
        const auto wartosc = [&form](int nr) { return static_cast<TPrintParamBool*>(form.Params()->GetParam(nr))->Value(); };
        EXPECT_EQ(wartosc(8), edycja);
        EXPECT_EQ(wartosc(10), !edycja);
        EXPECT_EQ(wartosc(11), !edycja);
        // Parameter 11 is read as a plain boolean above, but it is also the shift parameter of the
        // form and has to know the form's 7 pages.
        auto* przesun = dynamic_cast<TPrintParamPityPrzesun*>(form.Params()->GetParam(11));
        ASSERT_NE(przesun, nullptr);
        EXPECT_EQ(przesun->IloscStron(), 7);
        EXPECT_EQ(przesun->Caption(), QStringLiteral("Drukuj dane na oryginalnym formularzu"));
        EXPECT_FALSE(form.Params()->TxtIsPossible());
    }
    // The saver is shared by all print jobs, so an empty one is put back for the tests that
    // follow.
    TPrintManager::SetPrintSaver({});
}

TEST(PMPit, ItsPreviewShowsHintsInTheFormsHintWindow)
{
    TFakeCanvases canvases;
    // Drops a hint window set by an earlier test, so one found later must come from
    // ExecutePreview.
    PodpowiedzPodgladu::Ustaw(nullptr);
    TFormularz form;
    form.ExecutePreview();
    QWidget strona;
    EXPECT_TRUE(PodpowiedzPodgladu::Pokaz(&strona, QPoint(10, 10), QStringLiteral("Pole 20")));
    PodpowiedzPodgladu::Ustaw(nullptr);
    // The window is a child of the widget it was shown for, so it can still be counted after the
    // hint hook is cleared.
    EXPECT_EQ(strona.findChildren<TPitHintWindow*>().size(), 1);
}

TEST(PMPit, TheBottomMarginIsAtMostFiveMillimetres)
{
    TFormularz form;
    // The cap only lowers: 8 becomes 5, while 3 is already below the limit and stays.
    for (const auto& [ustawiony, wynik] : {std::pair{8, 5}, {3, 3}}) {
        form.Params()->SetMarginesDolnyFiz(Currency(ustawiony));
        // The cap is applied here, so it is called by hand, as no printing takes place.
        form.AfterSetCanvas();
        EXPECT_EQ(form.Params()->MarginesDolnyFiz(), Currency(wynik));
    }
}

TEST(PMPit, AnUnapprovedFormIsNeitherPrintedNorSentButShown)
{
    TFakeCanvases canvases;
    TScriptedMessages messages;
    TZapisWysylki zapis;
    TFormularz form(2);
    form.Zatwierdzanie = true;
    // Without a sender of its own the form would send nothing anyway, and an empty log would prove
    // nothing about approval.
    form.EDeklarSenderClass = [&zapis] { return std::make_unique<TNagrywajacySender>(&zapis); };
    form.ExecutePrint();
    form.WyslijDoEDeklar();
    form.GenerujXML();
    EXPECT_TRUE(form.Strony.isEmpty());
    EXPECT_TRUE(zapis.Wywolania.isEmpty());
    // One message for each of the three refused actions, in the order they were called.
    EXPECT_EQ(messages.Shown, QStringList(3, Niezatwierdzona));
    // The preview stays open to an unapproved form; only output that leaves the program is held
    // back.
    EXPECT_TRUE(form.CanPrint(paPreview));
    EXPECT_FALSE(form.Kwota->IsReadOnly()) << "an unapproved form is editable";

    // Approval locks the amounts and the edit state together and opens printing, so the same form
    // now prints both pages.
    form.ZatwierdzFormularz();
    EXPECT_TRUE(form.Zatwierdzony());
    EXPECT_TRUE(form.Kwota->IsReadOnly());
    EXPECT_TRUE(form.Params()->EditStateReadOnly());
    form.DoPrintAction(paPrintWrite);
    EXPECT_EQ(form.Strony.join(u' '), QStringLiteral("1 2"));

    // Opening the form again undoes the approval and makes the amount editable.
    form.OtworzFormularz();
    EXPECT_FALSE(form.Zatwierdzony());
    EXPECT_FALSE(form.Kwota->IsReadOnly());
}

TEST(PMPit, PreparingComputesAnUnapprovedFormAndKeepsAnApprovedOne)
{
    int dane = 0;
    TFormularz form;
    form.PitLicz = std::make_unique<TLiczDziesiec>();
    form.PitDanePodstawowe = std::make_unique<TDane>(&dane);
    form.Zatwierdzanie = true;
    form.PrzygotujFormularz();
    // Formula 3 times ten.
    EXPECT_EQ(form.Kwota->Value(), Currency(30));
    EXPECT_EQ(dane, 1);

    form.ZatwierdzFormularz();
    // Read-only concerns editing: a value set from code still goes in. The 1 differs from the 30 a
    // new calculation would give, so it shows whether the formulas ran.
    form.Kwota->SetValue(Currency(1));
    form.PrzygotujFormularz();
    EXPECT_EQ(form.Kwota->Value(), Currency(1)) << "an approved form keeps its stored values";
    EXPECT_EQ(dane, 1);
    EXPECT_TRUE(form.Kwota->IsReadOnly());
}

TEST(PMPit, MonthChangeReloadsOrAsksToClose)
{
    // Yes prepares the form once for the new month and No changes nothing. Close prepares nothing
    // either but leaves a modal result for the window, 5 when going forward and 4 when going back.
    const struct {
        TTrueFalseClose answer;
        bool next;
        int prepared;
        int close;
    } cases[] = {{tfcTrue, true, 1, 0}, {tfcFalse, true, 0, 0}, {tfcClose, true, 0, 5}, {tfcClose, false, 0, 4}};
    for (const auto& c : cases) {
        TFormularz form;
        form.Miesiac = c.answer;
        const int r = c.next ? form.NastepnyMiesiac() : form.PoprzedniMiesiac();
        // The answer itself comes back as a number, whatever the job did about it.
        EXPECT_EQ(r, int(c.answer));
        EXPECT_EQ(form.Przygotowania, c.prepared);
        EXPECT_EQ(form.ModalResultPitClose, c.close);
    }
}

TEST(PMPit, SendingWiresTheSenderToTheForm)
{
    TZapisWysylki zapis;
    TFormularz form;
    form.SetPitName(QStringLiteral("VAT-7"));
    form.KatalogXML = QStringLiteral("/tmp/stary");
    form.WyslijDoEDeklar();
    // The sender factory is what makes sending possible. Without it the job stops before it even
    // collects the data, so the PESEL field stays empty too.
    EXPECT_TRUE(zapis.Wywolania.isEmpty()) << "a form without its own sender sends nothing";
    EXPECT_TRUE(form.DaneDoEDeklar.PIT_Pesel.isEmpty());

    form.EDeklarSenderClass = [&zapis] { return std::make_unique<TNagrywajacySender>(&zapis); };
    form.WyslijDoEDeklar();
    EXPECT_EQ(zapis.Wywolania.value(0), QStringLiteral("send /tmp/stary VAT-7 7/11/2 _A korekta=tak okres=2024-05"));
    EXPECT_EQ(zapis.Xml, QByteArray("<Deklaracja>Kwota zł</Deklaracja>"));
    EXPECT_EQ(zapis.IdPodmiotu, form.GetID_PodmiotWydruku());
    // The folder chosen by the sender replaces the one the form started with.
    EXPECT_EQ(form.KatalogXML, QStringLiteral("/tmp/nowy"));
    EXPECT_EQ(form.DaneDoEDeklar.PIT_Pesel, QStringLiteral("70030512345"));
    EXPECT_EQ(form.GetTitle(), QStringLiteral("PIT-TEST")) << "the name sets only an empty title";

    zapis.IdPodmiotu = -1;
    form.WyslijDoEDeklarUBD();
    form.GenerujXML();
    // The collective sending starts from /tmp/nowy, the folder the first sending left behind.
    EXPECT_TRUE(zapis.Wywolania.value(1).startsWith(QStringLiteral("ubd /tmp/nowy VAT-7")));
    EXPECT_TRUE(zapis.Wywolania.value(2).startsWith(QStringLiteral("xml ")));
    // The last call was plain XML, so the ordinary body is back in place of the collective one.
    EXPECT_EQ(zapis.Xml, QByteArray("<Deklaracja>Kwota zł</Deklaracja>"));
}

TEST(PMPit, TheCollectiveDeclarationWritesItsOwnBodyAndNoPrintedEntity)
{
    TZapisWysylki zapis;
    TFormularz form;
    form.EDeklarSenderClass = [&zapis] { return std::make_unique<TNagrywajacySender>(&zapis); };
    form.WyslijDoEDeklarUBD();
    EXPECT_EQ(zapis.Xml, QByteArray("<Zbiorcza/>"));
    // The log starts at -1, so this 0 was really read from the sender: a collective declaration
    // carries no single printed entity.
    EXPECT_EQ(zapis.IdPodmiotu, 0);
}

TEST(PMPit, AFormGoesThroughItsSenderToTheGateways)
{
    // Declared first, so the folder outlives the keys, the TMPDIR setting and the documents placed
    // in it.
    vhtest::TempDir katalog;
    // The user's own folder the form falls back to is made in the temporary folder: this test's own.
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(katalog.Path()));
    vhtest::TestPki pki(katalog.File(QStringLiteral("pki")));
    vhtest::EDeklaracjeStub stub(vhtest::EDeklaracjeStub::TMode::Good);
    // Everything below needs a live gateway, so the test stops here and gives the stub's reason if
    // it did not start.
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const TX509CertificateRef podpisujacy =
        TX509Certificate::LoadFromFile(pki.Store() + QStringLiteral("/signer.p12"), QString());
    TScriptedMessages messages;
    QStringList zapisane;
    TFormularz form;
    // The slash cannot stay in a file name, and the expected names below show what becomes of it.
    form.SetPitName(QStringLiteral("VAT-7/K"));
    form.EDeklarSenderClass = [&] {
        return std::make_unique<TBramkowySender>(stub, katalog.Path(), podpisujacy, &zapisane);
    };

    form.WyslijDoEDeklar();
    form.WyslijDoEDeklarUBD();

    EXPECT_EQ(messages.Shown, QStringList());
    // "VAT-7/K" turns into "VAT-7_K", followed by an underscore and the suffix "_A". The
    // collective name replaces the hyphen as well, giving "VAT_7_K__A". In both sendings the
    // document is stored before the wizard is shown.
    EXPECT_EQ(zapisane, (QStringList{QStringLiteral("VAT-7_K__A.xml|ABC123|300"), QStringLiteral("kreator"),
                                     QStringLiteral("VAT_7_K__A.xml|ABC123|300"), QStringLiteral("kreator")}));
    EXPECT_EQ(form.KatalogXML, QDir(QDir::tempPath()).filePath(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)))
        << "an empty folder came back as the user's own folder of the temporary one";
    const QList<QJsonObject> requests = stub.Requests();
    // The requests are indexed below, so a wrong count has to end the test.
    ASSERT_EQ(requests.size(), 2);
    const QString xades = katalog.File(QStringLiteral("VAT-7_K__A.XAdES"));
    EXPECT_EQ(requests[0].value(QStringLiteral("action")).toString(), QStringLiteral("urn:sendDocument"));
    // The gateway received exactly the signed file that stays on disk, wrapped in base64.
    EXPECT_EQ(QByteArray::fromBase64(requests[0].value(QStringLiteral("document")).toString().toLatin1()),
              Zawartosc(xades));
    QByteArray out;
    // Checked with xmlsec rather than with the code that signed it, so a mistake shared by signing
    // and verifying cannot hide.
    EXPECT_TRUE(pki.XmlsecVerifies(xades, &out)) << out.toStdString();
    // The sender puts the XML declaration and a CRLF before the body written by the form.
    EXPECT_EQ(Zawartosc(katalog.File(QStringLiteral("VAT-7_K__A.xml"))), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Deklaracja>Kwota zł</Deklaracja>"));
    EXPECT_EQ(requests[1].value(QStringLiteral("action")).toString(), QStringLiteral("urn:WyslijDokumentZbiorczy"));
    // The collective document travels packed. unzip -p writes the member to standard output, so
    // its content can be compared without unpacking to disk.
    ASSERT_EQ(vhtest::TestPki::Run(QStringLiteral("unzip"),
                                   {QStringLiteral("-p"), katalog.File(QStringLiteral("VAT_7_K__A.zip")),
                                    QStringLiteral("VAT_7_K__A.xml")},
                                   &out),
              0);
    EXPECT_TRUE(out.endsWith("\r\n<Zbiorcza/>")) << out.toStdString();
}

TEST(PMPit, TheFormulaPrintoutIsOfferedForFormulasAndRunsTheFormulaList)
{
    TFormularz form;
    EXPECT_TRUE(form.WydrukujWzoryAvaible());
    QString tytul;
    int32_t id = 0;
    // Replaces the print window, which would wait for a user. The job is only within reach inside
    // the hook, so the title and the print id are copied out of it.
    ShowPrintWindowHook = [&](TPrintManager& aJob, bool) {
        EXPECT_NE(dynamic_cast<TPMPitList*>(&aJob), nullptr);
        tytul = aJob.GetTitle();
        id = aJob.Params()->PrintID();
        return 0;
    };
    form.WydrukujWzory();
    ShowPrintWindowHook = nullptr;
    // "Wzory ", the form's own title and the addition from PodajDopisekWzorow.
    EXPECT_EQ(tytul, QStringLiteral("Wzory PIT-TEST (korekta)"));
    EXPECT_EQ(id, 4090);

    // The form's only amount loses its formula, so there is nothing left to list.
    form.Kwota->SetAvaibleFormula(false);
    EXPECT_FALSE(form.WydrukujWzoryAvaible());
}

TEST(PMPit, AFormWithAJustificationOffersIt)
{
    TFormularz form;
    QMenu menu;
    form.FillListaWydrukow(&menu);
    // Without a justification the menu gets no entry at all, not a disabled one.
    EXPECT_TRUE(menu.actions().isEmpty());
    form.jestORDZU = true;
    form.UzasadnienieORD = QStringLiteral("Błąd w kwocie");
    form.FillListaWydrukow(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Uzasadnienie korekty (ORD-ZU)"));
    EXPECT_EQ(form.miOrdzu, menu.actions()[0]);

    // The item opens the justification window modally, as a read-only view.
    bool widziane = false;
    // Has to be queued before the item is triggered: the modal window blocks this function, and
    // the timer then fires inside the window's own event loop.
    QTimer::singleShot(0, [&widziane] {
        QWidget* okno = QApplication::activeModalWidget();
        // Leaves widziane false, so a window that did not open fails the test at its end.
        if (!okno)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno));
        auto* memo = okno->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        auto* zapisz = okno->findChild<QWidget*>(QStringLiteral("BBzapisz"));
        // findChild gives null for a missing name, so both pointers are checked here before the
        // block below uses them.
        widziane = okno->windowTitle() == QStringLiteral("Załącznik ORD-ZU") && memo && zapisz;
        if (widziane) {
            EXPECT_EQ(memo->toPlainText(), QStringLiteral("Błąd w kwocie"));
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_FALSE(zapisz->isVisible());
        }
        // Closed whatever was found, because trigger does not return while the window is open.
        okno->close();
    });
    menu.actions()[0]->trigger();
    EXPECT_TRUE(widziane);
}

TEST(PMPit, ACopyForPrintingTakesTheValuesAndApprovalOfItsParent)
{
    TFormularz rodzic;
    rodzic.Zatwierdzanie = true;
    rodzic.Kwota->SetValue(Currency(77));
    rodzic.ZatwierdzFormularz();
    TFormularz kopia;
    // The parent has to be known before PrepareDefinition, which then takes over the amount of 77
    // and the approval instead of preparing the copy afresh.
    kopia.SetParentPM(&rodzic);
    kopia.PrepareDefinition();
    EXPECT_EQ(kopia.Przygotowania, 0) << "a copy is not prepared again";
    EXPECT_EQ(kopia.Kwota->Value(), Currency(77));
    EXPECT_TRUE(kopia.Zatwierdzony());
}

TEST(PMPit, TheBuildersSettersReadTheirTextsAndSkipUnknownNumbers)
{
    TFormularz form;
    form.PitList->AddCheck(1);
    form.PitList->AddText(2);
    form.PitList->AddDate(3);
    form.SetPitValueCurr(20, QStringLiteral("1 234,5"));
    // A space parts the thousands and a comma the decimals. Currency keeps four decimal places, so
    // 1234.5 is 12345000 in raw units.
    EXPECT_EQ(form.Kwota->Value(), Currency::FromRaw(12345000));
    form.SetPitValueInt(20, QStringLiteral("42"));
    EXPECT_EQ(form.Kwota->Value(), Currency(42));
    // A text that is not a number sets zero; it does not keep the earlier 42.
    form.SetPitValueInt(20, QStringLiteral("x"));
    EXPECT_EQ(form.Kwota->Value(), Currency(0));
    form.SetPitValueCheck(1, QStringLiteral("3"));
    EXPECT_EQ(form.PitList->GetCheck(1)->Index(), 3);
    // A blank text means nothing chosen, index 0, and replaces the 3 set before.
    form.SetPitValueCheckLst(1, QStringLiteral(" "));
    EXPECT_EQ(form.PitList->GetCheck(1)->Index(), 0);
    form.SetPitValueStr(2, QStringLiteral("tekst"));
    EXPECT_EQ(form.PitList->GetText(2)->Text(), QStringLiteral("tekst"));
    form.SetPitValueDate(3, TDateTime(45000));
    EXPECT_EQ(form.PitList->GetDate(3)->Date(), TDateTime(45000));
    // Fields 99 and 98 are not on the list. The check is that neither call throws.
    form.SetPitValueCurr(99, QStringLiteral("5"));
    form.SetPitValueStr(98, QStringLiteral("nic"));
}

// The amounts go past 32 bits and up to the largest whole one Currency can hold:
// 9223372036854775807 raw units divided by 10000 leave 922337203685477.
TEST(PMPit, TheWholeNumberSetterReadsEveryWholeAmountAndRefusesOneBeyond)
{
    TFormularz form;
    for (const auto& [tekst, kwota] : {std::pair{"3000000000", int64_t(3000000000)},
                                       {"-5000000000", int64_t(-5000000000)},
                                       {" 123456789012 ", int64_t(123456789012)},
                                       {"922337203685477", int64_t(922337203685477)}}) {
        form.SetPitValueInt(20, QString::fromLatin1(tekst));
        EXPECT_EQ(form.Kwota->Value(), Currency(kwota)) << tekst;
    }
    // The first text is one above the limit, the second does not fit even into 64 bits. Both have
    // to give the same message.
    for (const char* tekst : {"922337203685478", "-99999999999999999999"}) {
        QString komunikat;
        // Caught by hand because the text of the message matters; if nothing is thrown it stays
        // empty and the comparison fails.
        try {
            form.SetPitValueInt(20, QString::fromLatin1(tekst));
        } catch (const Exception& e) {
            komunikat = e.Message();
        }
        EXPECT_EQ(komunikat, QStringLiteral("Liczba %1 w polu 20 przekracza zakres kwot.").arg(QLatin1String(tekst)));
        // A refused text leaves the last accepted amount from the loop above.
        EXPECT_EQ(form.Kwota->Value(), Currency(int64_t(922337203685477)));
    }
}
