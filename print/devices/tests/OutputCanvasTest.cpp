/*
 * Prints a small sample through the PDF, HTML and RTF canvases and checks the files by their
 * bytes, by outside tools or by the state of the writer behind the canvas. The fixture points
 * Params at a temporary folder, and Wydruk takes a canvas from SetParams through its pages to
 * EndDoc; the tests then find the file by Params.GeneratedFile() or rebuild its name from
 * PrintFileCounter. That counter is global and moves on as files are printed, so a test reads it
 * before printing and expects numbers relative to it. The failure tests send the same sample to a
 * full or read-only disk and expect an exception and an empty folder.
 */
#include "foundation/messages/uKomunikatyQOR.h"
#include "print/devices/canvas/PrintHtmlFile.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/writers/RtfWriter.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace outputcanvastest {

using pdftest::RunTool;

// Makes a length from millimetres with a fraction; the plain TPrintLength constructor is used here
// for whole millimetres.
TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

// A file that cannot be opened gives an empty array, so the caller's check of the content fails
// instead of the read reporting an error.
QByteArray CzytajWynik(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Red sits in the lowest byte (blue, green, red from the top), the reverse of HTML's order: the
// same colour is expected as #FF0000 in the HTML file and as Qt::red in the PDF writer.
constexpr int32_t Czerwony = 0x0000FF;

// Holds the print settings the canvases of a test share. A test changes Params before BeginDoc to
// shape the file and reads the resulting name back from it.
class OutputCanvasTest : public ::testing::Test {
protected:
    OutputCanvasTest() : Params(&Global)
    {
        Params.SetDirectoryName(Katalog.Path());
        Params.SetFileName(QStringLiteral("Raport"));
        Params.SetTitle(QStringLiteral("Raport testowy"));
    }

    // Two pages: a bold heading, Polish letters, a text with markup characters, a frame, a table line and
    // a rotated text.
    void Wydruk(IPrintCanvas& c)
    {
        // Must come before BeginDoc: the folder, the file name and the title are taken from these
        // settings, and the name of the made file is put back into them.
        c.SetParams(&Params);
        c.BeginDoc();
        for (int strona = 1; strona <= 2; ++strona) {
            c.NewPage();
            c.ZmienFont(QStringLiteral("Liberation Sans"), 12, 0, fsBold);
            c.TextOut(Mm(10), Mm(10), TPrintLength(), QStringLiteral("Strona %1").arg(strona));
            // In the HTML file this red also colours the frame and the line drawn below, so the
            // expected borders there are #FF0000 although no pen is set.
            c.ZmienFont(QStringLiteral("Liberation Sans"), 10, Czerwony, 0);
            c.TextOut(Mm(10), Mm(20), TPrintLength(), QStringLiteral("Zażółć gęślą jaźń"));
            // The arguments are two corners, not a corner and a size: left 5, top 30, right 100,
            // bottom 50, which makes a frame 95 mm wide and 20 mm high.
            c.Rectangle(Mm(5), Mm(30), Mm(100), Mm(50));
            c.TextOut(Mm(10), Mm(35), TPrintLength(), QStringLiteral("A & B < \"C\""));
            c.Line(Mm(5), Mm(60), Mm(100), Mm(60));
            // The text turned by 90 degrees is left out by the three file canvases; the tests look
            // for its absence.
            c.PrintTextAngle(Mm(10), Mm(80), QStringLiteral("Obrocony"), TPrintLength(90));
            c.EndPage();
        }
        c.EndDoc();
    }

    vhtest::TempDir Katalog;
    // Declared before Params, which is built with its address, so it is constructed earlier and
    // destroyed later.
    TGlobalParams Global;
    TPrintParamList Params;
};

// Joins three views of one file: its name and permissions on disk, its structure as qpdf sees it,
// and its text as pdftotext extracts it.
TEST_F(OutputCanvasTest, ThePdfFilePassesQpdfAndShowsItsTexts)
{
    // Read before the canvas is made, because the printout takes the counter's present value and
    // moves it on. With 7 here the file is Raport.7.pdf.
    const int32_t numer = PrintFileCounter;
    TPrintPDFCanvas pdf(nullptr);
    Wydruk(pdf);
    EXPECT_EQ(pdf.FileCount(), numer);
    const QString plik = QDir(Katalog.Path()).filePath(QStringLiteral("Raport.%1.pdf").arg(numer));
    EXPECT_EQ(Params.GeneratedFile(), plik);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
    // The mask can be read only by setting it, so a temporary value goes in and the old one is put
    // back at once.
    const mode_t maska = ::umask(022);
    ::umask(maska);
    // With a mask of 022 the file must have mode 0644. A file made privately with 0600 and then
    // renamed into place would fail here.
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~maska) << "a file the user names, in his own folder";
    const auto check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), plik});
    EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString() << check.Err.toStdString();
    const QString tekst = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")}).Out;
    for (const QString& fragment : {QStringLiteral("Strona 1"), QStringLiteral("Strona 2"),
                                    QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("A & B < \"C\"")})
        EXPECT_TRUE(tekst.contains(fragment)) << fragment.toStdString() << "\n" << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Obrocony"))) << "rotated text is not written";
    // pdftotext ends a page with a form feed, so two of them mean two pages.
    EXPECT_EQ(tekst.count(u'\f'), 2);
}

// Prints three kinds of file one after another. If the counter starts at 7, the files are
// Raport.7.pdf, Raport.8.html and Raport.9.rtf and the counter ends at 10, while the earlier
// canvases still report their own numbers.
TEST_F(OutputCanvasTest, TheFileNumberIsSharedByEveryFileCanvas)
{
    const int32_t numer = PrintFileCounter;
    TPrintPDFCanvas pdf(nullptr);
    Wydruk(pdf);
    TPrintHtmlFile html;
    Wydruk(html);
    TPrintRTFCanvas rtf(nullptr);
    Wydruk(rtf);
    EXPECT_EQ(pdf.FileCount(), numer);
    EXPECT_EQ(html.FileCount(), numer + 1);
    EXPECT_EQ(rtf.FileCount(), numer + 2);
    EXPECT_EQ(PrintFileCounter, numer + 3);
    EXPECT_TRUE(QFile::exists(QDir(Katalog.Path()).filePath(QStringLiteral("Raport.%1.html").arg(numer + 1))));
    EXPECT_TRUE(QFile::exists(QDir(Katalog.Path()).filePath(QStringLiteral("Raport.%1.rtf").arg(numer + 2))));
}

TEST_F(OutputCanvasTest, AForcedFontSizeScalesTheWritersFontButNotZmienSize)
{
    // The canvases get these writers by pointer, so the font and pen that reach a writer can be
    // read directly, without starting a job. They are declared first and therefore outlive the
    // canvases.
    TExportToPdf writer(nullptr, Katalog.File(QStringLiteral("obcy.pdf")), 595, 842);
    TRtfWriter dokument(5, 5, false);
    TPrintPDFCanvasOld pdf(nullptr);
    TPrintRTFCanvasOld rtf(nullptr);
    pdf.SetExportPDF(&writer);
    rtf.SetExportRTF(&dokument);
    // The forced size works as a scale against 10: with 12, a requested font of 10 comes out as 12
    // and one of 20 as 24. The forced name simply replaces the requested one.
    Params.SetUseFontSize(true);
    Params.SetFontSize(12);
    Params.SetUseFontName(true);
    Params.SetFontName(QStringLiteral("DejaVu Sans"));
    pdf.SetParams(&Params);
    rtf.SetParams(&Params);
    pdf.ZmienFont(QStringLiteral("Arial"), 10, Czerwony, fsBold);
    rtf.ZmienFont(QStringLiteral("Arial"), 10, Czerwony, fsBold);
    EXPECT_EQ(writer.Font().Size, 12);
    EXPECT_EQ(writer.Font().Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(writer.Font().Color, QColor(Qt::red));
    EXPECT_TRUE(writer.Font().Bold);
    EXPECT_EQ(dokument.Font().Rozmiar, 12);
    EXPECT_EQ(dokument.Font().Nazwa, QStringLiteral("DejaVu Sans"));
    // ZmienSize hands its size over unscaled, so 10 stays 10 while the forced 12 is still in
    // effect.
    pdf.ZmienSize(10);
    rtf.ZmienSize(10);
    EXPECT_EQ(writer.Font().Size, 10);
    EXPECT_EQ(dokument.Font().Rozmiar, 10);

    // Pens keep the writer's default.
    pdf.SetPenWidth(TPrintLength(3));
    pdf.SetPenColor(Czerwony);
    pdf.SetPenStyle(Qt::DashLine);
    EXPECT_EQ(writer.Pen().Width, 1);
    EXPECT_EQ(writer.Pen().Color, QColor(Qt::black));
    // The canvas itself also reports a width of 1 after being asked for 3, so callers that read
    // the pen back see what is drawn.
    EXPECT_EQ(pdf.PenWidth(), TPrintLength(1));
    // Half of 2.0001 is 1.00005; the result keeps four decimals and must not go up to 1.0001.
    EXPECT_EQ(pdf.PrzesuniecieTabeli(Mm(2.0001)), Mm(1.0000));
    // 254 mm are ten inches of 72 points.
    EXPECT_EQ(TPrintCustomPDFCanvas::Punkty(TPrintLength(254)), 720.0);
}

// Compares the file line by line with literal expected output, so a change of spacing, attribute
// order or rounding in the HTML canvas shows up here.
TEST_F(OutputCanvasTest, TheHtmlFileHasItsFrameAndOneElementPerTextAndLine)
{
    const int32_t numer = PrintFileCounter;
    TPrintHtmlFile html;
    Wydruk(html);
    const QString plik = QDir(Katalog.Path()).filePath(QStringLiteral("Raport.%1.html").arg(numer));
    EXPECT_EQ(Params.GeneratedFile(), plik);
    const QByteArray bajty = CzytajWynik(plik);
    ASSERT_TRUE(bajty.endsWith("</html>\r\n"));
    // The file declares windows-1250, so its bytes are decoded with that code page; read as UTF-8
    // the Polish letters would be lost. The final line break leaves one empty string at the end of
    // the list.
    const QStringList linie = CodePage::Decode(bajty, CodePage::Ansi).split(QStringLiteral("\r\n"));
    const QStringList rama{
        QStringLiteral("<html>"), QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"),
        QStringLiteral("<style>"), QStringLiteral("<!--"),
        QStringLiteral("@media print { .strona { position: relative; width: 794px; height: 100%; } }"),
        QStringLiteral("@media screen { .strona { position: relative; width: 794px; height: 1123px; } }"),
        QStringLiteral("-->"), QStringLiteral("</style>"), QStringLiteral("</head>"), QStringLiteral("<body>"),
        QStringLiteral("<div align=\"center\" valign=\"center\">"), QStringLiteral("<div class=\"strona\">")};
    EXPECT_EQ(linie.mid(0, 13), rama);
    // Positions are millimetres times 96 / 25.4, rounded: 10 mm gives 37.8, so 38, and 100 mm
    // gives 377.95, so 378. Font sizes go from points to pixels: 12 becomes 16 and 10 becomes 13.
    // The frame is written as four thin elements in the order top, bottom, left, right, and spaces
    // become non-breaking.
    const QStringList strona{
        QStringLiteral("<div style=\"position: absolute; left: 38px; top: 38px; font-size: 16px; font-family: "
                       "Liberation Sans; color: #000000; margin: 0px;font-weight: bold; \">Strona&nbsp;1</div>"),
        QStringLiteral("<div style=\"position: absolute; left: 38px; top: 76px; font-size: 13px; font-family: "
                       "Liberation Sans; color: #FF0000; margin: 0px;\">Zażółć&nbsp;gęślą&nbsp;jaźń</div>"),
        QStringLiteral("<div style=\"position: absolute; left: 19px; top: 113px; width: 359px; height: 1px; "
                       "border-top: 1px #FF0000 solid;\"></div>"),
        QStringLiteral("<div style=\"position: absolute; left: 19px; top: 189px; width: 359px; height: 1px; "
                       "border-top: 1px #FF0000 solid;\"></div>"),
        QStringLiteral("<div style=\"position: absolute; left: 19px; top: 113px; height: 76px; width: 1px; "
                       "border-left: 1px #FF0000 solid;\"></div>"),
        QStringLiteral("<div style=\"position: absolute; left: 378px; top: 113px; height: 76px; width: 1px; "
                       "border-left: 1px #FF0000 solid;\"></div>"),
        QStringLiteral("<div style=\"position: absolute; left: 38px; top: 132px; font-size: 13px; font-family: "
                       "Liberation Sans; color: #FF0000; margin: 0px;\">A&nbsp;&amp;&nbsp;B&nbsp;&lt;&nbsp;&quot;C&quot;</div>"),
        QStringLiteral("<div style=\"position: absolute; left: 19px; top: 227px; width: 359px; height: 1px; "
                       "border-top: 1px #FF0000 solid;\"></div>"),
        QStringLiteral("</div>")};
    EXPECT_EQ(linie.mid(13, 9), strona);
    // Thirteen lines open the file and its first page, nine fill and close that page, one opens
    // the second page, nine fill and close it, three close the document, and the last is the empty
    // string after the final line break: 36.
    EXPECT_EQ(linie.size(), 13 + 9 + 1 + 9 + 3 + 1);
    EXPECT_EQ(linie.mid(linie.size() - 4), QStringList({QStringLiteral("</div>"), QStringLiteral("</body>"),
                                                        QStringLiteral("</html>"), QString()}));
    const auto lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), plik});
    EXPECT_EQ(lint.ExitCode, 0) << lint.Err.toStdString();
    // The exit code is not enough: the HTML parser recovers from many errors and merely prints
    // them, so the error stream must be empty as well.
    EXPECT_TRUE(lint.Err.isEmpty()) << lint.Err.toStdString();
}

// Checks the conversion to pixels on round figures, then the page size and text of a landscape
// printout, and last the pen width written as text.
TEST_F(OutputCanvasTest, HtmlPositionsAndPageSizesAreWholePixels)
{
    TPrintHtmlFile html;
    html.SetParams(&Params);
    EXPECT_EQ(html.ToPkt(Mm(25.4)), 96);
    EXPECT_EQ(html.ToPkt(TPrintLength(10)), 38);
    // Set after SetParams but before BeginDoc, and still honoured: the canvas reads the shared
    // settings when the printout starts.
    Params.SetOrientation(poLandscape);
    html.BeginDoc();
    html.NewPage();
    html.ZmienFont(QStringLiteral("Arial"), 10, 0, fsBold);
    html.TextOut(Mm(25.4), TPrintLength(10), TPrintLength(), QStringLiteral("Ala  ma"));
    html.EndPage();
    html.EndDoc();
    EXPECT_EQ(Params.PageWidth(), TPrintLength(297));
    // The landscape page is 297 mm wide and its side margins take 10 mm together.
    EXPECT_EQ(Params.ClientPageWidthFiz(), TPrintLength(287));
    // 143.5 mm is half of the 287 mm between the margins.
    EXPECT_EQ(html.ToPercentWidth(Mm(143.5)), 50);
    const QString tekst = CodePage::Decode(CzytajWynik(Params.GeneratedFile()), CodePage::Ansi);
    // 297 mm are 1122.5 pixels and 210 mm are 793.7, so the landscape page is 1123 by 794.
    EXPECT_TRUE(tekst.contains(QStringLiteral("width: 1123px; height: 794px;")));
    EXPECT_TRUE(tekst.contains(QStringLiteral(
        "<div style=\"position: absolute; left: 96px; top: 38px; font-size: 13px; font-family: Arial; color: #000000; "
        "margin: 0px;font-weight: bold; \">Ala&nbsp;&nbsp;ma</div>")));

    html.SetPenWidth(Mm(0.5));
    const QLocale poprzedni;
    // Polish writes a decimal comma, which would break the number in the file; the text must keep
    // its point whatever the default locale is. The default holds for the whole process, so it is
    // put back below, and the checks between are EXPECT so that a failure does not skip that step.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(html.PenWidthString(), QStringLiteral("0.5"));
    EXPECT_EQ(html.PenWidth(), TPrintLength(1));
    QLocale::setDefault(poprzedni);
}

// Checks the raw bytes for page breaks, frames and Polish letters, and the plain text through
// unrtf.
TEST_F(OutputCanvasTest, TheRtfFileHoldsTextsAndFramesOnRealPages)
{
    const int32_t numer = PrintFileCounter;
    TPrintRTFCanvas rtf(nullptr);
    Wydruk(rtf);
    const QString plik = QDir(Katalog.Path()).filePath(QStringLiteral("Raport.%1.rtf").arg(numer));
    EXPECT_EQ(Params.GeneratedFile(), plik);
    EXPECT_EQ(rtf.Pages(), 2);
    const QByteArray bajty = CzytajWynik(plik);
    // The break stands between pages, so two pages have one.
    EXPECT_EQ(bajty.count("\\page"), 1) << "two pages";
    EXPECT_EQ(bajty.count("{\\shp{"), 2) << "one frame per page; lines are not written";
    // unrtf reads every document as Windows-1252, so the Polish letters are checked in the file itself.
    EXPECT_EQ(bajty.count("Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9 ja\\'9f\\'f1"), 2);
    const auto unrtf = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), plik});
    for (const QString& fragment : {QStringLiteral("Strona 1"), QStringLiteral("Strona 2"), QStringLiteral("A & B < \"C\"")})
        EXPECT_TRUE(unrtf.Out.contains(fragment)) << fragment.toStdString() << "\n" << unrtf.Out.toStdString();
    EXPECT_FALSE(unrtf.Out.contains(QStringLiteral("Obrocony")));
}

// A PDF, HTML or RTF printout the disk cannot hold fails naming the file and the full disk, and leaves nothing.
TEST_F(OutputCanvasTest, AFileOnAFullDiskFailsAndLeavesNothing)
{
    // The cases hold functions, not canvases, so that a canvas is made after the disk is prepared
    // and Params points at it.
    const std::pair<const char*, std::function<std::unique_ptr<IPrintCanvas>()>> cases[] = {
        {"pdf", [] { return std::make_unique<TPrintPDFCanvas>(nullptr); }},
        {"html", [] { return std::make_unique<TPrintHtmlFile>(); }},
        {"rtf", [] { return std::make_unique<TPrintRTFCanvas>(nullptr); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        // Made anew for each case, so the empty listing at the end speaks for this kind of file
        // alone.
        vhtest::SmallDisk dysk(64);
        VH_REQUIRE_SMALL_DISK(dysk);
        Params.SetDirectoryName(dysk.Path());
        dysk.Fill();
        const auto canvas = make();
        // Caught by hand instead of with EXPECT_THROW, because the message is compared with the
        // file name the printout left in Params. An exception of another type leaves the test and
        // fails it.
        try {
            Wydruk(*canvas);
            ADD_FAILURE() << "the printout reported success";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(Params.GeneratedFile()));
        }
        // The canvas is still alive here, so the partial file must be gone once the error has been
        // thrown, not when the canvas is destroyed.
        EXPECT_EQ(dysk.Entries(), QStringList());
    }
}

// A printout into a folder on a read-only disk says which file in which folder it could not make, and why; nothing
// is made there.
TEST_F(OutputCanvasTest, AFileThatCannotBeMadeNamesItsFolderAndTheCause)
{
    const std::tuple<const char*, const char*, std::function<std::unique_ptr<IPrintCanvas>()>> cases[] = {
        {"pdf", "pdf", [] { return std::make_unique<TPrintPDFCanvas>(nullptr); }},
        {"html", "html", [] { return std::make_unique<TPrintHtmlFile>(); }},
        {"rtf", "rtf", [] { return std::make_unique<TPrintRTFCanvas>(nullptr); }},
    };
    vhtest::SmallDisk dysk(64);
    VH_REQUIRE_SMALL_DISK(dysk);
    dysk.ReadOnly();
    Params.SetDirectoryName(dysk.Path());
    Params.SetFileName(QStringLiteral("Wydruki definiowane"));
    for (const auto& [kind, extension, make] : cases) {
        SCOPED_TRACE(kind);
        // Lives for one case: its constructor empties the shared list, so the messages of the
        // previous kind do not count.
        const pdftest::TMessages messages;
        // Read again for each case, so the expected name holds whether or not a failed printout
        // uses up a number.
        const int32_t numer = PrintFileCounter;
        const auto canvas = make();
        // The cause is shown to the user first and EAbort then ends the printout, so the text is
        // checked in the recorded messages and not in the exception.
        EXPECT_THROW(Wydruk(*canvas), EAbort);
        EXPECT_EQ(messages.Shown(),
                  QStringList{QStringLiteral("Nie można utworzyć pliku: ^%1/Wydruki definiowane.%2.%3: dysk jest tylko do "
                                             "odczytu.")
                                  .arg(dysk.Path())
                                  .arg(numer)
                                  .arg(QString::fromLatin1(extension))});
        EXPECT_EQ(dysk.Entries(), QStringList());
    }
}

// A PDF or HTML printout stopped between its pages (an error, the user's stop) leaves nothing under its name.
TEST_F(OutputCanvasTest, APrintoutStoppedMidWayLeavesNothing)
{
    const std::pair<const char*, std::function<std::unique_ptr<IPrintCanvas>()>> cases[] = {
        {"pdf", [] { return std::make_unique<TPrintPDFCanvas>(nullptr); }},
        {"html", [] { return std::make_unique<TPrintHtmlFile>(); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        {
            // The canvas goes out of scope without EndDoc, as it does when an error unwinds a
            // printout; its destruction has to remove what was begun.
            const auto canvas = make();
            canvas->SetParams(&Params);
            canvas->BeginDoc();
            canvas->NewPage();
            canvas->TextOut(Mm(10), Mm(10), TPrintLength(), QString(40000, u'x'));
            canvas->EndPage();
        }
        // Hidden files are listed too, so a temporary file whose name begins with a dot would also
        // be found.
        EXPECT_EQ(QDir(Katalog.Path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Gives the four margins different values, so that swapped sides would show in the file.
TEST_F(OutputCanvasTest, TheRtfPageTakesThePrintoutsFourMargins)
{
    TPrintRTFCanvas rtf(nullptr);
    rtf.SetParams(&Params);
    Params.SetMarginesLewyFiz(Mm(4));
    Params.SetMarginesGornyFiz(Mm(6));
    Params.SetMarginesPrawyFiz(Mm(8));
    Params.SetMarginesDolnyFiz(Mm(10));
    rtf.BeginDoc();
    rtf.NewPage();
    rtf.TextOut(Mm(10), Mm(10), TPrintLength(), QStringLiteral("Marginesy"));
    rtf.EndPage();
    rtf.EndDoc();
    // RTF counts in twentieths of a point, 1440 to the inch: 4 mm are 226.8, so 227, 8 mm give
    // 454, 6 mm 340 and 10 mm 567. The paper of 210 by 297 mm becomes 11906 by 16838.
    EXPECT_TRUE(CzytajWynik(Params.GeneratedFile()).contains("\\paperw11906\\paperh16838\\margl227\\margr454\\margt340\\margb567\n"));
}

TEST_F(OutputCanvasTest, ThePdfTextTakesTheMeasuredWidthOnlyInWysiwyg)
{
    Params.SetJoinFontToPDF(true);
    // Prints one short word in a box 100 mm wide and returns the span in points from its leftmost
    // to its rightmost edge in the finished file.
    const auto szerokosc = [this](bool wysiwyg) {
        TPrintPDFCanvas pdf(nullptr);
        EXPECT_EQ(pdf.GetDpi(), 96);
        // 96 / 25.4 is 3.77953, kept to four decimals.
        EXPECT_EQ(pdf.PktNaMM(), Mm(3.7795));
        pdf.SetParams(&Params);
        pdf.BeginDoc();
        pdf.NewPage();
        pdf.WYSWIGOn(wysiwyg);
        pdf.ZmienFont(QStringLiteral("Liberation Sans"), 10, 0, 0);
        pdf.TextOut(Mm(10), Mm(10), TPrintLength(100), QStringLiteral("Ala"));
        pdf.EndPage();
        pdf.EndDoc();
        const QString bbox = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), Params.GeneratedFile(), QStringLiteral("-")}).Out;
        // Stretched text may come apart into letters: the span of everything on the page counts.
        const QRegularExpression slowo(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\""));
        // Starting values that the first match replaces. Without a match the left edge stays at
        // 1e9 and the comparison after the loop fails, instead of a meaningless width being
        // returned.
        double lewa = 1e9;
        double prawa = 0;
        for (auto it = slowo.globalMatch(bbox.mid(bbox.indexOf(QStringLiteral("<page")))); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            lewa = std::min(lewa, m.captured(1).toDouble());
            prawa = std::max(prawa, m.captured(2).toDouble());
        }
        EXPECT_LT(lewa, prawa) << bbox.toStdString();
        return prawa - lewa;
    };
    const double zwykla = szerokosc(false);
    const double wysiwyg = szerokosc(true);
    // Three letters of a 10 point font, each narrower than the font size, stay below 30 points.
    EXPECT_LT(zwykla, 30);
    // The box is 283 points wide; the letters spread over it.
    EXPECT_GT(wysiwyg, 150);
    // 100 mm are 283.5 points; three more are allowed for rounding.
    EXPECT_LT(wysiwyg, 100 * 72 / 25.4 + 3);
}

} // namespace outputcanvastest
