/*
 * Tests the preview in three layers: which canvas class the factory picks for a print kind, the
 * page geometry as plain arithmetic, and the window itself driven by keys, mouse and wheel. The
 * window tests supply a paint callback and a page count and then run their checks through Pokaz,
 * which queues them, enters the modal loop and closes the window afterwards. Page, column and zoom
 * are read back from the window, its panels and its settings object, and paint calls are counted
 * or listed by the callback.
 */
#include "print/devices/canvas/PrintHtmlFile.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/ui/PreviewCanvas.h"
#include "print/devices/preview/UstawieniaPodgladu.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/devices/text/PrintTekstUrzadzenia.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/PrintGIFCanvas.h"
#include "print/engine/PrintManager.h"
#include "print/engine/PrinterCanvas.h"
#include "platform/rtl/Exception.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/tests/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <typeinfo>

namespace podgladtest {

// Gives the factory a job to read settings from; it adds no objects, so nothing is printed.
class TPustyWydruk : public TPrintManager {
public:
    TPustyWydruk() : TPrintManager(nullptr, 7, QStringLiteral("Test"), QString()) { SetNoProgress(true); }
    void DefinePrint() override {}
};

// A pointer, so that a table row can hold null for a kind without a canvas. The type_info it
// points to lives as long as the program.
template <class T> const std::type_info* Typ() { return &typeid(T); }

// One row of the factory table. Pomiar is the class expected from CreateBuforCanvas and Wydruk the
// one from CreatePrintCanvas; null means that none may be created. Urzadzenie reaches only the
// second call.
struct TPrzypadek {
    TPrintType Typ;
    bool Urzadzenie;
    bool Edycja;
    const std::type_info* Pomiar;
    const std::type_info* Wydruk;
};

// The classes are compared by the dynamic type of the created object, so a derived class in place
// of the listed one fails too. The rows show that the edit state outranks both kind and device,
// and that ptPort without a device falls back to the text preview while ptCopyToPort gives one
// class either way.
TEST(FabrykaKanw, KazdyRodzajWydrukuDostajeSwojeKanwy)
{
    const TPrzypadek przypadki[] = {
        {ptGraphics, true, false, Typ<TGraphicsBuforCanvas>(), Typ<TPrinterCanvas>()},
        {ptGraphics, false, false, Typ<TGraphicsBuforCanvas>(), Typ<TPreviewCanvas>()},
        {ptText, true, false, Typ<TBuforTekstCanvas>(), Typ<TPrintTxtDriver>()},
        {ptText, false, false, Typ<TBuforTekstCanvas>(), Typ<TPreviewTxtCanvas>()},
        {ptPDFFile, true, false, Typ<TPrintPDFCanvas>(), Typ<TPrintPDFCanvas>()},
        {ptPDFBase, false, false, Typ<TPrintPDFCanvas>(), Typ<TPrintPDFCanvas>()},
        {ptTxtFile, true, false, Typ<TBuforTekstCanvas>(), Typ<TPrintTxtFile>()},
        {ptTxtFile, true, true, Typ<TBuforTekstCanvas>(), Typ<TEditCanvas>()},
        {ptHtmlFile, false, false, Typ<TGraphicsBuforCanvas>(), Typ<TPrintHtmlFile>()},
        {ptGifFile, true, false, Typ<TGraphicsBuforCanvas>(), Typ<TPrintGIFCanvas>()},
        {ptRTFFile, false, false, Typ<TPrintRTFCanvas>(), Typ<TPrintRTFCanvas>()},
        {ptTxtCPIFile, false, false, Typ<TBuforTekstCanvas>(), Typ<TPrintTxtCodeFile>()},
        {ptPort, true, false, Typ<TBuforTekstCanvas>(), Typ<TPrintLpt>()},
        {ptPort, false, false, Typ<TBuforTekstCanvas>(), Typ<TPreviewTxtCanvas>()},
        {ptTxtPrnFile, true, false, Typ<TBuforTekstCanvas>(), Typ<TPrintPrnFile>()},
        {ptCopyToPort, true, false, Typ<TBuforTekstCanvas>(), Typ<TPrintPrnFileCopyLPT>()},
        {ptCopyToPort, false, false, Typ<TBuforTekstCanvas>(), Typ<TPrintPrnFileCopyLPT>()},
        {ptGraphics, false, true, Typ<TGraphicsBuforCanvas>(), Typ<TEditCanvas>()},
        {ptDBFFile, true, false, nullptr, nullptr},
        {ptCalcFile, false, false, nullptr, nullptr},
        {ptXMLFile, true, false, nullptr, nullptr},
    };
    TCanvasFactory fabryka;
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(PrintCanvasFactory::PrintTypeName(p.Typ).toStdString() + (p.Urzadzenie ? " device" : " preview")
                     + (p.Edycja ? " edit" : ""));
        // A new job for each row, so the edit state of one row cannot reach the next.
        TPustyWydruk job;
        job.Params()->SetEditState(p.Edycja);
        auto pomiar = p.Edycja && !p.Pomiar ? nullptr : fabryka.CreateBuforCanvas(job, p.Typ);
        auto wydruk = fabryka.CreatePrintCanvas(job, p.Typ, p.Urzadzenie);
        if (!p.Pomiar)
            EXPECT_EQ(pomiar, nullptr);
        else
            EXPECT_EQ(typeid(*pomiar), *p.Pomiar);
        if (!p.Wydruk)
            EXPECT_EQ(wydruk, nullptr);
        else
            EXPECT_EQ(typeid(*wydruk), *p.Wydruk);
    }
}

// The gap of 30 pixels between pages does not grow with the zoom, so an offset cannot just be
// multiplied. From 100 to 200 plain doubling would land 75 pixels too far: 2 * 30 for two gaps and
// 15 for the distance into the page.
TEST(UkladPodgladu, PowiekszenieZachowujeGoreStrony)
{
    TUstawieniaPodgladu u;
    u.Skala = 100;
    u.ObliczGeometrie(96);
    const int h100 = u.PageHeight;
    // Points 15 pixels below the top of the third page: two pages and two gaps above it.
    const int stara = 2 * (h100 + 30) + 15;
    u.PopSkala = 100;
    u.Skala = 200;
    u.ObliczGeometrie(96);
    // The new zoom comes before the old one. The page height is already the new one, so
    // ObliczGeometrie has to run first.
    const int nowa = TUstawieniaPodgladu::PrzeliczPrzesuniecie(stara, u.PageHeight, 200, 100);
    // The tolerance takes up rounding of the page heights to whole pixels.
    EXPECT_NEAR(nowa, 2 * (u.PageHeight + 30) + 15, 4);
}

// Panels are made for what the window can show, not for the whole report, so 2000 pages cost no
// more than a few.
TEST(UkladPodgladu, PaneliTylkoTyleIleWidac)
{
    TUstawieniaPodgladu u;
    u.iloscStr = 2000;
    u.ObliczGeometrie(96);
    u.Width = 900;
    u.Height = 700;
    u.RozmiescStrony(u.PageWidth, u.PageHeight, false);
    EXPECT_EQ(u.IleKartekDoObslugiNaEkranieX, 1);
    // One page fits across; the one row that fits and two spare rows give 1 * (1 + 2) = 3 panels.
    EXPECT_EQ(u.IleMaxStron, 3);
    EXPECT_EQ(u.IleWierszyStron, 2000);
    u.iloscStr = 10;
    u.IloscKol = 3;
    u.RozmiescStrony(u.PageWidth, u.PageHeight, false);
    // Three columns in the same three rows: 3 * 3 = 9, although the report has 30 page cells.
    EXPECT_EQ(u.IleMaxStron, 9);
    // With true every page and column gets a panel, whatever fits: 10 * 3 = 30.
    u.RozmiescStrony(u.PageWidth, u.PageHeight, true);
    EXPECT_EQ(u.IleMaxStron, 30);
}

// Runs aCialo inside the modal loop of the window and closes it afterwards.
void Pokaz(TEkranForm& aForm, const std::function<void()>& aCialo)
{
    // The window is the timer's context, so the call is dropped if the window is destroyed first.
    // An ASSERT that fails in aCialo leaves only aCialo, and the close below still ends the loop.
    QTimer::singleShot(0, &aForm, [&aForm, aCialo] {
        aForm.resize(900, 700);
        QCoreApplication::processEvents();
        aCialo();
        aForm.close();
    });
    aForm.PokaZEkran();
}

// A preview window whose pages are drawn by a simple callback that counts its calls. The callback
// keeps this object's address, so the object has to stay where it was built; the window member
// already rules out copying.
struct TOkno {
    TOkno(int aStrony, int aKolumny)
    {
        Okno.SetonPaintDruk([this](int aNrStr, int aNrKol, QPainter* aCanvas) {
            ++Rysowane;
            aCanvas->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
            aCanvas->drawText(40, 80, QStringLiteral("Strona %1/%2").arg(aNrStr).arg(aNrKol));
            aCanvas->drawRect(10, 10, 200, 100);
        });
        Okno.SetIloscStron(aStrony, aKolumny, 1, 1);
    }
    TEkranForm Okno;
    int Rysowane = 0;
};

// A typed zoom is brought into 25 to 500, and the field then shows the value in force, not the
// typed one. One step multiplies or divides by 1.5: 75 gives 112.5, taken as 112, and 100 gives
// 66.67, taken as 67.
TEST(OknoPodgladu, SkalaZPolaKlawiszyIKroków)
{
    TOkno t(10, 3);
    Pokaz(t.Okno, [&] {
        TEkranForm& f = t.Okno;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Podgląd wydruku - powiększenie 100 %"));
        f.vhSkala()->setFocus();
        for (auto [tekst, skala] : {std::pair{"600", 500}, std::pair{"10", 25}}) {
            // Selecting the old text first makes the typed digits replace it instead of being
            // added to it.
            f.vhSkala()->lineEdit()->selectAll();
            QTest::keyClicks(f.vhSkala()->lineEdit(), QLatin1String(tekst));
            QTest::keyClick(f.vhSkala()->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(f.Skala(), skala);
            EXPECT_EQ(f.vhSkala()->currentText(), QString::number(skala));
        }
        f.UstawSkale(75, false);
        f.Powieksz();
        EXPECT_EQ(f.Skala(), 112);
        f.UstawSkale(100, false);
        f.Pomniejsz();
        EXPECT_EQ(f.Skala(), 67);
        f.UstawSkale(100, false);
        f.setFocus();
        // Plus is sent as a keypad key and minus as an ordinary one. The steps cancel out: 100 *
        // 1.5 = 150, and 150 / 1.5 = 100.
        QTest::keyClick(&f, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(f.Skala(), 150);
        QTest::keyClick(&f, Qt::Key_Minus);
        EXPECT_EQ(f.Skala(), 100);
    });
}

TEST(OknoPodgladu, WydrukBezStronNiePokazujeStron)
{
    TOkno t(0, 1);
    Pokaz(t.Okno, [&] {
        // A panel that stands for no page carries the number -100.
        for (const TPanelKartka* panel : t.Okno.Panele())
            EXPECT_EQ(panel->NrStrony(), -100);
        EXPECT_FALSE(t.Okno.ScrollPionowy()->isVisible());
        EXPECT_FALSE(t.Okno.ScrollPoziomy()->isVisible());
    });
    // Read after the window has closed, so it covers every paint call of its life.
    EXPECT_EQ(t.Rysowane, 0);
}

TEST(OknoPodgladu, StronyKolumnyIPasek)
{
    TOkno t(10, 3);
    Pokaz(t.Okno, [&] {
        TEkranForm& f = t.Okno;
        // At this zoom all three columns fit side by side, so panels run along the row first:
        // index 3 is the first column of page 2.
        f.UstawSkale(25, false);
        ASSERT_GE(f.Panele().size(), 4u);
        EXPECT_EQ(f.Panele()[3]->NrStrony(), 2);
        EXPECT_EQ(f.Panele()[3]->NrKolumny(), 1);
        QTest::mouseClick(f.Panele()[3]->PaintBox(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(f.LNrStrony()->text(), QStringLiteral("Strona 2 z 10, kolumna 1 z 3"));
        f.UstawSkale(100, false);
        EXPECT_TRUE(f.ScrollPoziomy()->isVisible());
        // The rows that fit plus two spare ones, times three columns; the spare rows keep
        // scrolling from showing an empty space.
        EXPECT_EQ(f.Ustawienia().IleMaxStron, 3 * (f.Ustawienia().IleKartekMozliwychNaEkranieY + 2));
        f.setFocus();
        const int przed = f.ScrollPionowy()->value();
        QTest::keyClick(&f, Qt::Key_PageDown);
        // Page down moves by one page and the 30 pixel gap, so the next page stands at the same
        // height in the window.
        EXPECT_EQ(f.ScrollPionowy()->value(), przed + f.Ustawienia().PageHeight + 30);
        QTest::keyClick(&f, Qt::Key_Home);
        EXPECT_EQ(f.ScrollPionowy()->value(), 0);
        // An angle of -120 is one notch of an ordinary wheel towards the user. From the top it
        // moves the bar by exactly one single step.
        QWheelEvent kolko(QPointF(100, 200), f.mapToGlobal(QPointF(100, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f, &kolko);
        EXPECT_EQ(f.ScrollPionowy()->value(), f.ScrollPionowy()->singleStep());
    });
}

// The keys reach the window from where its focus rests when it opens: End goes to the last page, Home to the first.
TEST(OknoPodgladu, HomeIEndZMiejscaOgniskaPrzyOtwarciu)
{
    TOkno t(10, 1);
    Pokaz(t.Okno, [&] {
        TEkranForm& f = t.Okno;
        // Until the window is active there is no focus widget, and the keys below would have
        // nowhere to go.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        ASSERT_TRUE(f.ScrollPionowy()->isVisible());
        ASSERT_EQ(f.ScrollPionowy()->value(), 0);
        // Sent to the native window, so Qt delivers the key to the widget that has the focus. A
        // key sent to the form itself would miss the case where a child takes it.
        QTest::keyClick(f.windowHandle(), Qt::Key_End);
        EXPECT_EQ(f.ScrollPionowy()->value(), f.ScrollPionowy()->maximum());
        EXPECT_EQ(f.AktStr(), 10);
        QTest::keyClick(f.windowHandle(), Qt::Key_Home);
        EXPECT_EQ(f.ScrollPionowy()->value(), 0);
        EXPECT_EQ(f.AktStr(), 1);
    });
}

// The offset is brought to a new zoom once: a later resolution change keeps it where it is.
TEST(OknoPodgladu, PrzesuniecieDoSkaliTylkoRaz)
{
    TOkno t(10, 1);
    Pokaz(t.Okno, [&] {
        TEkranForm& f = t.Okno;
        // The top of the third page at the current zoom.
        f.ScrollPionowy()->setValue(2 * (f.Ustawienia().PageHeight + 30));
        f.UstawSkale(200, false);
        const int poZmianie = f.ScrollPionowy()->value();
        // PageHeight is now that of zoom 200, so the same page must still be at the top.
        EXPECT_NEAR(poZmianie, 2 * (f.Ustawienia().PageHeight + 30), 4);
        f.SetDPI(72);
        // If the old zoom were still remembered here, the offset would be converted a second time
        // and the view would jump.
        EXPECT_EQ(f.ScrollPionowy()->value(), poZmianie);
        EXPECT_EQ(f.Ustawienia().PrzesuniecieY, poZmianie);
        f.SetDPI(96);
        EXPECT_EQ(f.ScrollPionowy()->value(), poZmianie);
    });
}

// A drag towards the upper left zooms out, and a drag that is too narrow does nothing. The test
// also finds the zoom above which a page is no longer kept as a bitmap.
TEST(OknoPodgladu, ZoomPrzeciaganiemIPamiecStron)
{
    TOkno t(5, 1);
    Pokaz(t.Okno, [&] {
        TEkranForm& f = t.Okno;
        QWidget* strona = f.Panele()[0]->PaintBox();
        const auto przeciagnij = [&](QPoint od, QPoint doPunktu) {
            QTest::mousePress(strona, Qt::LeftButton, {}, od);
            QTest::mouseMove(strona, doPunktu);
            QTest::mouseRelease(strona, Qt::LeftButton, {}, doPunktu);
        };
        // Zoom 80 drops to 40 and 150 to 100, so zooming out by a drag is not one fixed factor.
        for (auto [przed, po] : {std::pair{80, 40}, std::pair{150, 100}}) {
            f.UstawSkale(przed, false);
            // The panel is fetched again after the zoom, so the drag goes to the current layout.
            strona = f.Panele()[0]->PaintBox();
            przeciagnij(QPoint(100, 100), QPoint(60, 60));
            EXPECT_EQ(f.Skala(), po);
        }
        // This drag is 70 pixels high but only 9 wide, so the zoom stays at the 100 left by the
        // last pair.
        przeciagnij(QPoint(50, 50), QPoint(59, 120));
        EXPECT_EQ(f.Skala(), 100);
        // Zoom 150 is the last one with a kept bitmap. The repaint is done at once, so the answer
        // belongs to this zoom.
        for (auto [skala, pamiec] : {std::pair{150, true}, std::pair{151, false}}) {
            f.UstawSkale(skala, false);
            f.Panele()[0]->PaintBox()->repaint();
            EXPECT_EQ(f.Panele()[0]->MaBitmape(), pamiec) << skala;
        }
        for (int skala : {50, 100, 200}) {
            f.UstawSkale(skala, false);
            QCoreApplication::processEvents();
            EXPECT_TRUE(f.grab().save(QDir::current().filePath(QStringLiteral("podglad_%1.png").arg(skala))));
        }
    });
    EXPECT_GT(t.Rysowane, 0);
}

// The device's font scale enlarges the window's font resolution at every zoom; closing gives back its own.
TEST(OknoPodgladu, CzcionkaWedlugSkaliDrukarki)
{
    TOkno t(2, 1);
    t.Okno.fonSkalaCzcionki = [] { return 1.5; };
    Pokaz(t.Okno, [&] {
        // Own resolution times zoom times font scale: 96 * 1.5 = 144 at 100, twice that at 200,
        // and 96 * 0.75 * 1.5 = 108 at 75.
        for (auto [skala, dpi] : {std::pair{100, 144}, std::pair{200, 288}, std::pair{75, 108}}) {
            t.Okno.UstawSkale(skala, false);
            EXPECT_EQ(t.Okno.FontPixelsPerInch(), dpi) << skala;
            EXPECT_EQ(t.Okno.PaintBox().logicalDpiX(), dpi) << skala;
        }
    });
    EXPECT_EQ(t.Okno.FontPixelsPerInch(), t.Okno.PixelsPerInch());
}

// The print actions follow their handlers and the print flag; the settings item runs its handler.
TEST(OknoPodgladu, AkcjeDrukowaniaWedlugObslugi)
{
    // The first three tell which handlers the window is given; wlaczony is the print flag.
    struct TPrzypadek {
        bool strona, wszystko, ustawienia, wlaczony;
    };
    for (const TPrzypadek p : {TPrzypadek{false, false, false, true}, TPrzypadek{true, true, true, true},
                               TPrzypadek{true, false, true, false}}) {
        TOkno t(2, 1);
        int ustawienia = 0;
        if (p.strona)
            t.Okno.SetonPrintDruk([](int, int, QPainter*) {});
        if (p.wszystko)
            t.Okno.fonPrintAll = [] {};
        if (p.ustawienia)
            t.Okno.fonPrintSettings = [&ustawienia](QObject*) { ++ustawienia; };
        // Handlers and flag are set before the window opens, as the actions are checked right
        // after that.
        t.Okno.SetEnablePrint(p.wlaczony);
        Pokaz(t.Okno, [&] {
            QAction* strona = t.Okno.Akcja(QStringLiteral("A_PrintPage"));
            QAction* wszystko = t.Okno.Akcja(QStringLiteral("A_PrintAll"));
            QAction* menu = t.Okno.Akcja(QStringLiteral("MI_UstawieniaWydruku"));
            EXPECT_EQ(strona->isVisible(), p.strona);
            EXPECT_EQ(strona->isEnabled(), p.strona && p.wlaczony);
            EXPECT_EQ(wszystko->isVisible(), p.wszystko);
            EXPECT_EQ(wszystko->isEnabled(), p.wszystko && p.wlaczony);
            // The settings item differs from the two print actions: without the print flag they
            // stay visible but disabled, while this item disappears.
            EXPECT_EQ(menu->isVisible(), p.ustawienia && p.wlaczony);
            EXPECT_EQ(menu->text(), QStringLiteral("Ustawienia wydruku"));
            if (menu->isEnabled())
                menu->trigger();
        });
        // Only the second row has both the handler and the flag, so the handler runs once there
        // and not at all in the others.
        EXPECT_EQ(ustawienia, p.ustawienia && p.wlaczony ? 1 : 0);
    }
}

// An unattended host that suppresses the preview gets its preset result without a window.
TEST(OknoPodgladu, WstrzymanyPodgladNieOtwieraOkna)
{
    TOkno t(3, 1);
    t.Okno.SetIgnoreShow(true);
    t.Okno.SetIgnoreShowModalResult(1);
    // Called without a queued body: the call must come back by itself with the preset 1.
    const int wynik = t.Okno.PokaZEkran();
    t.Okno.SetIgnoreShow(false);
    EXPECT_EQ(wynik, 1);
    EXPECT_FALSE(t.Okno.isVisible());
    EXPECT_EQ(t.Rysowane, 0);
}

// A page that fails to draw stays white, and the same error is shown once however often the page
// is painted. The exception has to be caught inside painting, because Qt's event handling does not
// let exceptions pass through.
TEST(OknoPodgladu, BladRysowaniaZglaszanyRazStronaPusta)
{
    // Declared before the window, so it is still there for any message the window gives while
    // closing.
    printtest::TScriptedMessages komunikaty;
    TEkranForm okno;
    okno.SetonPaintDruk([](int, int, QPainter*) { throw Exception(QStringLiteral("Brak danych strony")); });
    okno.SetIloscStron(3, 1, 1, 1);
    Pokaz(okno, [&] {
        for (int i = 0; i < 3; ++i) {
            // Above 150 no bitmap of the page is kept, so each of the zooms 160, 161 and 162 calls
            // the failing callback again.
            okno.UstawSkale(160 + i, false);
            okno.Panele()[0]->PaintBox()->repaint();
            QCoreApplication::processEvents();
        }
        const QImage strona = okno.Panele()[0]->PaintBox()->grab().toImage();
        // The middle of the page is white, so neither part of a drawing nor an error text was left
        // there.
        EXPECT_EQ(strona.pixelColor(strona.width() / 2, strona.height() / 2), QColor(Qt::white));
        EXPECT_TRUE(okno.updatesEnabled());
    });
    EXPECT_EQ(komunikaty.Shown, QStringList{QStringLiteral("Brak danych strony")});
}

// A line report of 150 lines shown as pages of 60 lines, six lines to the inch in Courier, at the zoom.
TEST(OknoPodgladu, WydrukWierszowyStronaPoStronie)
{
    QStringList linie;
    // Each line carries two marks, a character 1 followed by a letter, one before the text and one
    // after it.
    for (int i = 1; i <= 150; ++i)
        linie << QChar(1) + QStringLiteral("BPozycja %1 raportu").arg(i) + QChar(1) + u'C';
    constexpr int WierszyNaStronie = 60;
    TEkranForm okno;
    QList<int> rysowane;
    okno.SetonPaintDruk([&](int aNrStr, int, QPainter* aCanvas) {
        rysowane << aNrStr;
        // Pixels per mm are read at every paint call, so font and line spacing follow the zoom in
        // force.
        const double naMM = okno.Ustawienia().PktPerMM.ToDouble();
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        // Qt needs a pixel size above zero, which a very small zoom could otherwise miss.
        font.setPixelSize(std::max(1, int(3.5 * naMM)));
        aCanvas->setFont(font);
        for (int w = 0; w < WierszyNaStronie; ++w) {
            const int indeks = (aNrStr - 1) * WierszyNaStronie + w;
            if (indeks >= linie.size())
                break;
            const QString linia = QString(linie[indeks]).remove(QRegularExpression(QChar(1) + u'.'));
            // The lines are 25.4 / 6 = 4.23 mm apart below a 5 mm margin: the first baseline is at
            // 9.23 mm and the sixtieth at 259 mm, still on a 297 mm page.
            aCanvas->drawText(QPointF(5 * naMM, (5 + (w + 1) * 25.4 / 6) * naMM), linia);
        }
    });
    // Rounds up so that a last, partly filled page counts: (150 + 59) / 60 = 3.
    okno.SetIloscStron((int(linie.size()) + WierszyNaStronie - 1) / WierszyNaStronie, 1, 1, 1);
    Pokaz(okno, [&] {
        okno.setFocus();
        QTest::keyClick(&okno, Qt::Key_End);
        QCoreApplication::processEvents();
        EXPECT_EQ(okno.ScrollPionowy()->value(), okno.ScrollPionowy()->maximum());
        EXPECT_EQ(okno.AktStr(), 3);
        QTest::keyClick(&okno, Qt::Key_Home);
        QWheelEvent kolko(QPointF(100, 200), okno.mapToGlobal(QPointF(100, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&okno, &kolko);
        EXPECT_GT(okno.ScrollPionowy()->value(), 0);
        QWidget* strona = okno.GetStr(1, 1)->PaintBox();
        // A drag to the lower right, 200 by 100 pixels, zooms in, the opposite of a drag to the
        // upper left.
        QTest::mousePress(strona, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(strona, QPoint(240, 140));
        QTest::mouseRelease(strona, Qt::LeftButton, {}, QPoint(240, 140));
        EXPECT_GT(okno.Skala(), 100);
        for (int skala : {50, 100, 200}) {
            okno.UstawSkale(skala, false);
            QCoreApplication::processEvents();
            EXPECT_TRUE(okno.grab().save(QDir::current().filePath(QStringLiteral("podglad_raportu_%1.png").arg(skala))));
        }
    });
    // Page 3 is drawn after End and page 1 at the top; page 2 is not required, since it may not
    // come into view.
    EXPECT_TRUE(rysowane.contains(1));
    EXPECT_TRUE(rysowane.contains(3));
}

} // namespace podgladtest
