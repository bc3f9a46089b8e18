/*
 * Runs print jobs through the preview window and checks its plain, text and tax-form states. A job
 * of three blocks is laid out as three pages, and ExecutePreview or ExecuteEdit then blocks in the
 * window's modal loop, so WOknie queues the checks on a zero timer before the job starts. The
 * bodies drive the window by its actions, keys and clicks, while the stub job and edit controls
 * record what the window asks of them. Results that outlast the window, such as the saved zoom,
 * are checked after the call returns.
 */
#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/preview/PodgladFormularza.h"
#include "print/devices/ui/PodpowiedzPodgladu.h"
#include "print/devices/ui/PreviewCanvas.h"
#include "print/devices/ui/EkranForm.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "platform/rtl/Exception.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFrame>
#include <QHelpEvent>
#include <QToolButton>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace podgladsilnikatest {

// A block as high as most of a page and two page columns wide; with edit controls (a tax form) it is one
// column wide and hands the canvas one edit control per page.
class TBlok : public TPrintObject {
public:
    // The list stays the caller's and is kept by pointer. Its presence also switches the block
    // from two columns to one.
    explicit TBlok(QList<IPrintEdit*>* aEdycje = nullptr) : fEdycje(aEdycje) {}
    // Two blocks of 200 mm do not fit on a 297 mm page, so each block takes a page of its own and
    // the page number can serve as the block's number.
    TPrintLength Height() override { return Currency(200); }
    TPrintLength AbsoluteWidth() override { return Currency(fEdycje ? 150 : 300); }
    int32_t ColumnCount() override { return fEdycje ? 1 : 2; }
    void Print(TPrintLength X, TPrintLength Y) override
    {
        TPrintObject::Print(X, Y);
        fPrintCanvas->ZmienFont(QStringLiteral("DejaVu Sans"), 14, 0, {});
        fPrintCanvas->TextOut(X + Currency(10), Y + Currency(10), Currency(80),
                              QStringLiteral("Strona %1, kolumna %2").arg(fActPageNo).arg(fActColumnNo));
        fPrintCanvas->Rectangle(X + Currency(5), Y + Currency(5), X + Currency(150), Y + Currency(150));
        // Page numbers start at 1 and list positions at 0, so page 1 hands over element 0. The
        // range check keeps a page without a control from reading past the list.
        if (fEdycje && fActPageNo >= 1 && fActPageNo <= fEdycje->size())
            fPrintCanvas->AddPrintEdit((*fEdycje)[fActPageNo - 1]);
    }

private:
    QList<IPrintEdit*>* fEdycje;
};

// An edit control that records its page, parent and zoom.
class TEdycja : public IPrintEdit {
public:
    explicit TEdycja(int aStrona) : fStrona(aStrona) {}
    void SetScale(int32_t aScale) override { Skala = aScale; }
    void SetParentEdit(QWidget* aParent) override { Rodzic = aParent; }
    void SetBoundsMM(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void SetPageNo(int32_t, int32_t) override {}
    void SetSizes() override {}
    // Gives back whatever SetParentEdit stored last, which is how the test sees the control placed
    // on a page and later released.
    QWidget* GetParentEdit() override { return Rodzic; }
    int32_t GetPageNo() override { return fStrona; }
    int32_t GetColumnNo() override { return 1; }
    void SetPitValue(TPitValueABS*) override {}
    void ChangeState() override {}
    void SetReadOnly(bool) override {}
    // Menu turns true only when both menus arrive, so one missing menu is enough to fail the
    // check.
    void AddPopupMenu(TPrintEditPopupMenu* aMenu, TPrintEditPopupMenu* aMenuSB) override { Menu = aMenu && aMenuSB; }
    void OnPopupMenuClick(TPrintEditPopupClickType) override {}

    QWidget* Rodzic = nullptr;
    int Skala = 0;
    bool Menu = false;

private:
    int fStrona;
};

// A job of three equal blocks on an upright 210 by 297 mm page. Without a list of controls it is
// the plain two-column report; with one, every block shares the same list and picks its control by
// page number.
class TWydruk : public TPrintManager {
public:
    explicit TWydruk(QList<IPrintEdit*>* aEdycje = nullptr)
        : TPrintManager(nullptr, 7, QStringLiteral("Deklaracja"), QString()), fEdycje(aEdycje)
    {
        SetNoProgress(true);
        Params()->SetPageWidth(Currency(210));
        Params()->SetPageHeight(Currency(297));
    }
    void DefinePrint() override
    {
        for (int i = 0; i < 3; ++i)
            AddObjectTop(new TBlok(fEdycje), false);
    }
    // The window asks this before it closes; false makes it stay open.
    bool OnFormClose() override { return Zamknij; }
    bool Zamknij = true;

private:
    QList<IPrintEdit*>* fEdycje;
};

// The tax-form job of the tests: every capability on, the month change answers as told.
class TFormularz : public TWydruk, public IPodgladFormularza {
public:
    using TWydruk::TWydruk;
    QString SetOpisPrzyciskuNastMiesiac() override { return QStringLiteral("Następny kwartał"); }
    bool JuzTylkoWydruk() const override { return false; }
    bool Zatwierdzony() const override { return false; }
    bool JestObslugaWrite() const override { return true; }
    bool JestObslugaZatwierdzania() const override { return true; }
    bool JestObslugaOtwierania() const override { return false; }
    bool JestObslugaZmianyMies() const override { return true; }
    bool AllowClickPoprzedniMies() const override { return true; }
    bool AllowClickNastepnyMies() const override { return true; }
    bool JestObslugaEDeklar() const override { return true; }
    bool JestObslugaGenXML() const override { return false; }
    bool WydrukujWzoryAvaible() const override { return true; }
    bool JestPrzelew() const override { return false; }
    bool JestMenu() const override { return true; }
    bool JestObslugaKvirta() const override { return false; }
    bool IfReadOnlyCustomActionEnabled() const override { return true; }
    bool JestKonwertowanie() const override { return true; }
    QString ZmienCaptionKonwertowanie() const override { return QString(); }
    // Read by the window to set the CB_Konwertuj box, and written through SetCzyZL when the box
    // changes.
    int CzyZL() const override { return fCzyZL; }
    void SetCzyZL(int aValue) override { fCzyZL = aValue; }
    bool JestObslugaZaokraglania() const override { return false; }
    int CzyZaokraglac() const override { return 0; }
    void SetCzyZaokraglac(int) override {}
    bool JestObslPeselNipMalzonka() const override { return false; }
    QString ZmienCaptionCzyNipMalzonka() const override { return QString(); }
    bool CzyNipMalzonka() const override { return false; }
    void SetCzyNipMalzonka(bool) override {}
    // One entry per page from page 1 on: 0 leaves page 1 upright, 1 lays page 2 on its side. The
    // list is shorter than the three pages, so page 3 has no entry.
    QList<int> GetPageOrientations() const override { return {0, 1}; }
    int PageViewShiftX(int aPageNo) const override { return aPageNo == 3 ? 40 : 0; }
    void ZamienPeselNipMalzonka() override {}
    void Konwertuj() override { ++Konwersje; }
    void Zaokraglaj() override {}
    void ZapiszDoKvirta() override {}
    bool JestObslPeselNip() const override { return true; }
    QString ZmienCaptionCzyNip() const override { return QString(); }
    bool CzyNip() const override { return fCzyNip; }
    void SetCzyNip(bool aValue) override { fCzyNip = aValue; }
    void ZatwierdzFormularz() override {}
    void OtworzFormularz() override {}
    int PoprzedniMiesiac() override { return 0; }
    // The answer is not the window's own result: the test sets 2 here and the window finishes with
    // 1.
    int NastepnyMiesiac() override { return OdpowiedzMiesiaca; }
    void WystawPrzelew() override {}
    // Throws from inside a window action, so the test can see that the error is shown as a message
    // and does not end the window.
    void WydrukujWzory() override { throw Exception(QStringLiteral("Brak wzorów formularza")); }
    void WyslijDoEDeklar() override {}
    void GenerujXML() override {}
    void ZamienPeselNip() override { ++Zamiany; }
    void SetZapisanoPit(bool aValue) override { Zapisano = aValue; }
    // Adds to the menu without emptying it, as does the method below. Filling the same menu twice
    // would leave two entries unless the window clears it first.
    void FillListaWydrukow(QMenu* aMenu) override { aMenu->addAction(QStringLiteral("PIT-11 dla pracownika")); }
    void FillTematyPomocPrawna(QMenu* aMenu) override { aMenu->addAction(QStringLiteral("Ustawa o PIT")); }

    bool fCzyNip = false;
    // Starts at 7, which is neither state of the check box, so the 0 found once the window is open
    // can only have been written by the window.
    int fCzyZL = 7;
    int Konwersje = 0;
    int OdpowiedzMiesiaca = 0;
    int Zamiany = 0;
    bool Zapisano = false;
};

class PodgladSilnika : public ::testing::Test {
protected:
    // Jobs reach their canvases through a global hook. The destructor sets it to null instead of
    // restoring an earlier value, so a later test that needs a factory has to install one itself.
    PodgladSilnika() { TCanvasFactory::Zainstaluj(); }
    ~PodgladSilnika() override { PrintCanvasFactoryHook = nullptr; }

    // Runs aCialo on the preview window once it is shown; the body closes it or it is closed after.
    static void WOknie(const std::function<void(TEkranForm&)>& aCialo)
    {
        // The body is copied into the timer because WOknie returns before it runs. What the body
        // itself captures by reference must live until the job's blocking call returns.
        QTimer::singleShot(0, [aCialo] {
            auto* okno = qobject_cast<TEkranForm*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            okno->resize(900, 700);
            // Lets the resize and the layout that follows take effect before the body measures or
            // clicks anything.
            QCoreApplication::processEvents();
            aCialo(*okno);
            // A failed ASSERT in the body leaves only the body, so this still ends the modal loop.
            // A window the body has already closed is left alone.
            if (okno->isVisible())
                okno->reject();
        });
    }
};

// The zoom in force at closing goes back into the job's parameters and is the one the next preview
// opens with.
TEST_F(PodgladSilnika, ZamknieciePrzy150ZapamietujeSkale)
{
    TWydruk job;
    // Starts from a different zoom, so the 150 found afterwards must come from the window.
    job.Params()->SetPreviewScale(100);
    WOknie([](TEkranForm& f) {
        // Three blocks of 200 mm give three pages, and a block 300 mm wide on a 210 mm page takes
        // two columns.
        EXPECT_EQ(f.Ustawienia().iloscStr, 3);
        EXPECT_EQ(f.Ustawienia().IloscKol, 2);
        EXPECT_TRUE(f.Akcja(QStringLiteral("A_PrintAll"))->isVisible());
        EXPECT_TRUE(f.Akcja(QStringLiteral("A_PrintPage"))->isEnabled());
        for (int skala : {50, 100, 200}) {
            f.UstawSkale(skala, false);
            QCoreApplication::processEvents();
            // Only the saving is checked; the pictures are left in the working folder and compared
            // with nothing.
            EXPECT_TRUE(f.grab().save(QDir::current().filePath(QStringLiteral("podglad_wydruku_%1.png").arg(skala))));
        }
        f.UstawSkale(150, false);
    });
    job.ExecutePreview();
    EXPECT_EQ(job.Params()->PreviewScale(), 150);
    // Zero is no zoom the window can have, so a body that did not run fails the comparison below.
    int otwarta = 0;
    WOknie([&otwarta](TEkranForm& f) { otwarta = f.Skala(); });
    job.ExecutePreview();
    EXPECT_EQ(otwarta, 150);
}

// A tooltip event on a page goes to the hook set by PodpowiedzPodgladu::Ustaw, with the page and
// the hint text. The same event is sent without a hook and then with one, so the difference comes
// from the hook alone.
TEST_F(PodgladSilnika, PodpowiedzStronyIdzieDoHakaGdyGoWypelniono)
{
    TWydruk job;
    QStringList pokazane;
    bool sprawdzono = false;
    WOknie([&](TEkranForm& f) {
        const QList<TPanelKartka*> strony = f.findChildren<TPanelKartka*>();
        ASSERT_FALSE(strony.isEmpty());
        TPanelKartka* strona = strony.first();
        // The order of the found children is not relied on: the expected hint names page 1, column
        // 1, so that panel is searched for by number.
        for (TPanelKartka* s : strony)
            if (s->NrStrony() == 1 && s->NrKolumny() == 1)
                strona = s;
        QHelpEvent pomoc(QEvent::ToolTip, QPoint(5, 5), strona->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(strona, &pomoc);
        EXPECT_TRUE(pokazane.isEmpty());
        PodpowiedzPodgladu::Ustaw([&pokazane, strona](QWidget* aStrona, const QPoint&, const QString& aHint) {
            EXPECT_EQ(aStrona, strona);
            pokazane.append(aHint);
        });
        QApplication::sendEvent(strona, &pomoc);
        // The hook is global and refers to the local list, so it has to go before the list does.
        PodpowiedzPodgladu::Ustaw(nullptr);
        EXPECT_EQ(pokazane, QStringList{QStringLiteral("Strona 1 z 3, kolumna 1 z 2")});
        // Set last, so the check after the call fails both when the body did not run and when an
        // ASSERT left it early.
        sprawdzono = true;
    });
    job.ExecutePreview();
    EXPECT_TRUE(sprawdzono);
}

// In the text kind both print actions are hidden, while the drawn kind shows A_PrintAll. The kind
// has to be set before the preview is opened.
TEST_F(PodgladSilnika, PodgladTekstowyNieDrukuje)
{
    TWydruk job;
    job.Params()->SetPrintType(ptText);
    bool sprawdzono = false;
    WOknie([&sprawdzono](TEkranForm& f) {
        EXPECT_FALSE(f.Akcja(QStringLiteral("A_PrintAll"))->isVisible());
        EXPECT_FALSE(f.Akcja(QStringLiteral("A_PrintPage"))->isVisible());
        EXPECT_TRUE(f.grab().save(QDir::current().filePath(QStringLiteral("podglad_tekstowy_100.png"))));
        sprawdzono = true;
    });
    job.ExecutePreview();
    EXPECT_TRUE(sprawdzono);
}

// The same key is sent twice and only the job's answer changes, so the answer alone decides
// whether the window closes.
TEST_F(PodgladSilnika, OdmowaZamknieciaZostawiaOkno)
{
    TWydruk job;
    WOknie([&job](TEkranForm& f) {
        job.Zamknij = false;
        f.setFocus();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        // Without this the second Escape would be refused like the first.
        job.Zamknij = true;
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    job.ExecutePreview();
}

// Opens a tax form in the edit state and follows it from the placing of the edit controls, through
// captions, menus, a failing action and the keys, to the month change that closes the window. The
// steps build on each other: the zoom of 150 set halfway is what the later checks expect to find.
TEST_F(PodgladSilnika, StanEdycjiTrzyPaneleZKontrolkami)
{
    // Controls and list stand before the job, which holds them by pointer, so they outlive it.
    TEdycja e1(1), e2(2), e3(3);
    QList<IPrintEdit*> edycje{&e1, &e2, &e3};
    TFormularz job(&edycje);
    job.OdpowiedzMiesiaca = 2;
    // Collects the messages in Shown. It must exist before the failing action is triggered.
    printtest::TScriptedMessages komunikaty;
    int wynik = -1;
    WOknie([&](TEkranForm& f) {
        ASSERT_EQ(f.Panele().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Control i belongs to page i + 1 and is placed on that page's paint box: e1 on the
            // first panel, e3 on the third.
            EXPECT_EQ(edycje[i]->GetParentEdit(), f.Panele()[i]->PaintBox()) << i;
            EXPECT_TRUE(static_cast<TEdycja*>(edycje[i])->Menu);
        }
        // Page 2 lies the other way; the other pages stand.
        EXPECT_GT(f.Panele()[1]->width(), f.Panele()[1]->height());
        EXPECT_LT(f.Panele()[0]->width(), f.Panele()[0]->height());
        auto* konwertuj = f.findChild<QCheckBox*>(QStringLiteral("CB_Konwertuj"));
        ASSERT_NE(konwertuj, nullptr);
        EXPECT_TRUE(konwertuj->isVisible());
        EXPECT_EQ(konwertuj->text(), QStringLiteral("w tys. zł"));
        EXPECT_FALSE(konwertuj->isChecked());
        EXPECT_EQ(job.fCzyZL, 0);
        // A check box reacts only over its mark and label, so the click aims near the left edge,
        // at half height, and not at the middle of the widget.
        QTest::mouseClick(konwertuj, Qt::LeftButton, {}, QPoint(6, konwertuj->height() / 2));
        EXPECT_EQ(job.fCzyZL, 1);
        EXPECT_EQ(job.Konwersje, 1);
        EXPECT_FALSE(f.findChild<QCheckBox*>(QStringLiteral("CB_Zaokraglaj"))->isVisible());
        // The edit state has a narrower zoom range than the plain preview window, which goes from
        // 25 to 500.
        EXPECT_EQ(f.MinSkala(), 75);
        EXPECT_EQ(f.MaxSkala(), 200);
        f.UstawSkale(150, false);
        // The window passes its zoom on to the controls through SetScale; otherwise they would
        // keep their size while the page grew.
        EXPECT_EQ(e2.Skala, 150);
        EXPECT_FALSE(f.Akcja(QStringLiteral("A_PrintAll"))->isVisible());
        EXPECT_TRUE(f.Akcja(QStringLiteral("A_PrintEdit"))->isVisible());
        // The edit-state print button stands where the print-all one would; the tax-form group has its separator.
        auto* drukujEdycje = f.findChild<QToolButton*>(QStringLiteral("SB_PrintEdit"));
        ASSERT_NE(drukujEdycje, nullptr);
        EXPECT_TRUE(drukujEdycje->isVisible());
        EXPECT_EQ(drukujEdycje->geometry(), f.findChild<QToolButton*>(QStringLiteral("SBPrintPreview"))->geometry());
        EXPECT_TRUE(f.findChild<QToolButton*>(QStringLiteral("SB_EDeklar"))->isVisible());
        EXPECT_TRUE(f.findChild<QFrame*>(QStringLiteral("BV_Edycja"))->isVisible());
        // SB_GenerujXML is hidden because the job answers false to JestObslugaGenXML.
        for (const char* ukryty : {"SB_FilePDF", "SBEmail", "SBPrintPreview", "SB_GenerujXML"})
            EXPECT_FALSE(f.findChild<QToolButton*>(QLatin1String(ukryty))->isVisible()) << ukryty;
        EXPECT_TRUE(f.Akcja(QStringLiteral("AE_Zapisz"))->isEnabled());
        EXPECT_TRUE(f.Akcja(QStringLiteral("AE_WydrukiDodatkowe"))->isVisible());
        // The job's own caption replaces the action's; an empty one keeps it.
        EXPECT_EQ(f.Akcja(QStringLiteral("AE_NastepnyMies"))->text(), QStringLiteral("Następny kwartał"));
        EXPECT_EQ(f.Akcja(QStringLiteral("AE_NastepnyMies"))->toolTip(), QStringLiteral("Następny kwartał"));
        EXPECT_EQ(f.Akcja(QStringLiteral("AE_PoprzedniMies"))->text(), QStringLiteral("Poprzedni miesiąc"));
        EXPECT_TRUE(f.findChild<QMenu*>(QStringLiteral("MI_PomocPrawna"))->menuAction()->isVisible());
        EXPECT_EQ(f.findChild<QMenu*>(QStringLiteral("PM_WydrukiDodatkowe"))->actions().size(), 1);
        // Setting its controls up again, the window fills the job's menus afresh.
        f.UstawKontrolkiWydruku();
        EXPECT_EQ(f.findChild<QMenu*>(QStringLiteral("MI_PomocPrawna"))->actions().size(), 1);
        EXPECT_EQ(f.findChild<QMenu*>(QStringLiteral("PM_WydrukiDodatkowe"))->actions().size(), 1);
        // A failing action is reported and leaves the window as it was.
        f.Akcja(QStringLiteral("AE_Wzory"))->trigger();
        EXPECT_EQ(komunikaty.Shown, QStringList{QStringLiteral("Brak wzorów formularza")});
        // If the error had left painting switched off, the window would stay open but no longer
        // redraw.
        EXPECT_TRUE(f.updatesEnabled());
        // The action flips the flag and calls ZamienPeselNip once; the zoom must survive it.
        f.Akcja(QStringLiteral("AE_CzyNip"))->trigger();
        EXPECT_EQ(f.Skala(), 150);
        EXPECT_TRUE(job.fCzyNip);
        EXPECT_EQ(job.Zamiany, 1);
        f.setFocus();
        // Plus, minus, down and End move or zoom the plain preview but must do nothing here. Page
        // down still scrolls, so the position is kept for both comparisons.
        const int pozycja = f.ScrollPionowy()->value();
        for (Qt::Key k : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Down, Qt::Key_End})
            QTest::keyClick(&f, k);
        EXPECT_EQ(f.Skala(), 150);
        EXPECT_EQ(f.ScrollPionowy()->value(), pozycja);
        QTest::keyClick(&f, Qt::Key_PageDown);
        EXPECT_GT(f.ScrollPionowy()->value(), pozycja);
        // Connected before the trigger, because the action closes the window and the signal comes
        // during that call.
        QObject::connect(&f, &QDialog::finished, [&wynik](int r) { wynik = r; });
        f.Akcja(QStringLiteral("AE_NastepnyMies"))->trigger();
    });
    // The edit state has to be set before ExecuteEdit, which builds the window and blocks until it
    // closes.
    job.Params()->SetEditState(true);
    job.ExecuteEdit(false);
    EXPECT_EQ(wynik, 1);
    // The controls belong to the test and outlive the window, so each must have been taken off its
    // page; a parent left behind would point to a destroyed widget.
    for (IPrintEdit* e : edycje)
        EXPECT_EQ(e->GetParentEdit(), nullptr);
}

} // namespace podgladsilnikatest
