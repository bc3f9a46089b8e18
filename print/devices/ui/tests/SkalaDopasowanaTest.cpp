#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "testing/TimeBounds.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The fitted zooms of the preview, pressed on its buttons the moment the window shows, as a person would: the
// window settles at its screen's size and the page's width, the whole page or two pages lie in the view.
namespace skaladopasowanatest {

// A block most of a page high: every block takes a page of its own.
class TBlok : public TPrintObject {
public:
    TPrintLength Height() override { return Currency(200); }
    TPrintLength AbsoluteWidth() override { return Currency(150); }
    void Print(TPrintLength X, TPrintLength Y) override
    {
        TPrintObject::Print(X, Y);
        fPrintCanvas->Rectangle(X + Currency(5), Y + Currency(5), X + Currency(150), Y + Currency(190));
    }
};

class TLista : public TPrintManager {
public:
    TLista() : TPrintManager(nullptr, 7, QStringLiteral("Lista"), QString()) { SetNoProgress(true); }
    void DefinePrint() override
    {
        for (int i = 0; i < 3; ++i)
            AddObjectTop(new TBlok, false);
    }
};

// The part of the page area that the scroll bars leave, in the page area's coordinates.
QRect Widok(const TEkranForm& f)
{
    const QWidget* obszar = f.findChild<QWidget*>(QStringLiteral("PanelClient"));
    QRect widok(QPoint(0, 0), obszar->size());
    if (f.ScrollPionowy()->isVisible())
        widok.setRight(f.ScrollPionowy()->x() - 1);
    if (f.ScrollPoziomy()->isVisible())
        widok.setBottom(f.ScrollPoziomy()->y() - 1);
    return widok;
}

void Nacisnij(TEkranForm& f, const char* aPrzycisk)
{
    auto* przycisk = f.findChild<QToolButton*>(QLatin1String(aPrzycisk));
    ASSERT_NE(przycisk, nullptr) << aPrzycisk;
    QTest::mouseClick(przycisk, Qt::LeftButton);
}

// Waits until the maximised window fills its screen.
void Ustalone(TEkranForm& f)
{
    ASSERT_TRUE(QTest::qWaitFor([&f] { return f.frameGeometry() == f.screen()->availableGeometry(); }, vhtest::EventWaitMs))
        << f.frameGeometry().width() << "x" << f.frameGeometry().height();
    QCoreApplication::processEvents();
}

// The page lies wholly in the view, or across it when only its width is to fit.
void StronaWWidoku(const TEkranForm& f, int aNrStr, bool aTylkoSzerokosc = false)
{
    const TPanelKartka* strona = f.GetStr(aNrStr, 1);
    ASSERT_NE(strona, nullptr) << aNrStr;
    QRect widok = Widok(f);
    if (aTylkoSzerokosc)
        widok.setBottom(strona->geometry().bottom());
    EXPECT_TRUE(widok.contains(strona->geometry())) << "page " << aNrStr << " at zoom " << f.Skala();
}

// Presses the fitted zooms in turn; the first press comes as soon as the window shows. Home and End still
// reach the first and the last page.
void SprawdzDopasowania(TEkranForm& f)
{
    Nacisnij(f, "SB_A_ZoomPageWidth");
    Ustalone(f);
    ASSERT_EQ(f.Ustawienia().CalSzerMM, Currency(210));
    ASSERT_EQ(f.Ustawienia().CalWysMM, Currency(297));
    ASSERT_GE(f.IloscStron(), 3);
    StronaWWidoku(f, 1, true);
    EXPECT_GE(f.Ustawienia().PageWidth, Widok(f).width() - 60) << "the page's width fills the view";

    f.setFocus();
    QTest::keyClick(f.windowHandle(), Qt::Key_End);
    EXPECT_EQ(f.ScrollPionowy()->value(), f.ScrollPionowy()->maximum());
    EXPECT_EQ(f.AktStr(), f.IloscStron());
    QTest::keyClick(f.windowHandle(), Qt::Key_Home);
    EXPECT_EQ(f.ScrollPionowy()->value(), 0);
    EXPECT_EQ(f.AktStr(), 1);

    Nacisnij(f, "SB_A_ZoomPageHeight");
    StronaWWidoku(f, 1);
    EXPECT_TRUE(f.Ustawienia().PageHeight >= Widok(f).height() - 60 || f.Ustawienia().PageWidth >= Widok(f).width() - 60)
        << "the whole page fills the view at zoom " << f.Skala();

    Nacisnij(f, "SB_A_ZoomTwoPage");
    StronaWWidoku(f, 1);
    StronaWWidoku(f, 2);
    EXPECT_EQ(f.GetStr(2, 1)->y(), f.GetStr(1, 1)->y()) << "side by side";
    EXPECT_TRUE(f.Ustawienia().PageHeight >= Widok(f).height() - 60
                || 2 * f.Ustawienia().PageWidth + 45 >= Widok(f).width() - 60)
        << "two pages fill the view at zoom " << f.Skala();
}

class SkalaDopasowana : public uitest::Instalacja {
protected:
    SkalaDopasowana() { TCanvasFactory::Zainstaluj(); }
    ~SkalaDopasowana() override { PrintCanvasFactoryHook = nullptr; }

    // The preview, once open, goes through every fit and closes; sprawdzono says it was reached.
    static void SprawdzGdyOtwarte(bool& sprawdzono)
    {
        GdyOtwarte(nullptr, [&sprawdzono](QWidget* okno) {
            auto* f = qobject_cast<TEkranForm*>(okno);
            ASSERT_NE(f, nullptr);
            SprawdzDopasowania(*f);
            sprawdzono = true;
            f->close();
        });
    }
};

TEST_F(SkalaDopasowana, WydrukSilnika)
{
    TLista job;
    job.Params()->SetPreviewScale(100);
    bool sprawdzono = false;
    SprawdzGdyOtwarte(sprawdzono);
    job.ExecutePreview();
    EXPECT_TRUE(sprawdzono);
}

TEST_F(SkalaDopasowana, RaportWierszowy)
{
    using KodyOpisu::SOH;
    TAllPrinter urzadzenie;
    TDrukarz drukarz(&urzadzenie);
    urzadzenie.SetRodzajDrukowania(rdGraficzny);
    int rekord = 0;
    drukarz.FonZdarzenieNorm = [&rekord](const QString&, QString& tekst, TParamDruk&) {
        tekst = ++rekord == 200 ? QString(SOH) + u'.' : QString();
    };
    drukarz.Poz.AddZdarzenieNorm(QStringLiteral("dalej"));
    drukarz.Poz.AddTekst(QStringLiteral("Pozycja listy"), QString());
    drukarz.Poz.NastepnaLinia();
    bool sprawdzono = false;
    SprawdzGdyOtwarte(sprawdzono);
    drukarz.Podglad();
    EXPECT_TRUE(sprawdzono);
}

} // namespace skaladopasowanatest
