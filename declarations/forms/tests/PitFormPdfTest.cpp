/*
 * Prints a two-page form to a real PDF and checks the text that external tools read back from it.
 * The fixture's constructor fills the print parameters and builds both pages from areas, rows and
 * fields whose values are registered in one shared value list. Print() then gives the areas their
 * parameters, canvases and page number and stacks them down the page. It has qpdf check the file
 * and returns what pdftotext extracts. The two tests run the same form, once complete and once in
 * data-only mode, and compare the text with the Captions and Data lists.
 */
#include "declarations/forms/PitCheckFields.h"
#include "declarations/forms/PitFooterFields.h"
#include "declarations/forms/PitSquareFields.h"
#include "declarations/forms/tests/FormSupport.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "testing/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace formtest;

// A two-page form holding every kind of field, printed on the engine's PDF canvas.
class FormPdfTest : public ::testing::Test {
protected:
    FormPdfTest()
    {
        // The PDF goes to the fixture's own temporary directory, so runs do not meet each other's
        // files.
        Settings.Params.SetDirectoryName(Dir.Path());
        Settings.Params.SetFileName(QStringLiteral("Formularz"));
        Settings.Params.SetTitle(QStringLiteral("Formularz"));
        // The page count is set by hand and has to agree with the number of AddPage calls, because
        // nothing here derives it from Pages.
        Settings.Params.SetPageCount(2);
        BuildPage1();
        BuildPage2();
    }

    // Field widths are chosen to fill a row: the area is 180 mm wide and rows start 7.5 mm in,
    // which leaves 172.5 mm. The first row uses 60 + 40 + 72.5 and the second 60 + 40 + 40 + 32.5,
    // both exactly 172.5. Widening a field means narrowing a neighbour in the same row.
    void BuildPage1()
    {
        auto* area = new TPitArea(QStringLiteral("A."), Mm(6), Mm(180), QStringLiteral("DANE PODATNIKA"),
                                  asTopAndBottom, -1, 10);
        area->AddLine(Mm(10));
        Add(area, new TPitFieldText(Text(1, QStringLiteral("Kowalski")), QStringLiteral("1."),
                                    QStringLiteral("Nazwisko"), Mm(60), Mm(10)));
        Add(area, new TPitFieldTextPES(Text(2, QStringLiteral("Jan Maria")), QStringLiteral("2."),
                                       QStringLiteral("Imiona"), Mm(40), Mm(10)));
        // The text has eleven characters, matching the argument 11. Data does not list this value,
        // nor the other ones printed in squares.
        Add(area, new TPitFieldTextSquare(Text(3, QStringLiteral("85010112345")), QStringLiteral("3."), Mm(72.5),
                                          Mm(10), 11, Mm(5), Mm(6)));
        area->AddLine(Mm(10));
        Add(area,
            new TPitFieldTextAffix(Text(4, QStringLiteral("Lublin")), QStringLiteral("4."),
                                   QStringLiteral("Miejscowosc"), Mm(60), Mm(10), QStringLiteral("m."), Mm(6), afxPre));
        Add(area, new TPitFieldTextDoted(Text(5, QStringLiteral("Lipowa")), QStringLiteral("5."), Mm(40), Mm(10)));
        Add(area, new TZusFieldTextSquare(Text(6, QStringLiteral("20400")), QStringLiteral("6."), Mm(40), Mm(10), 5,
                                          Mm(5), Mm(6)));
        Add(area, new TPitFieldTextFrame(Text(7, QStringLiteral("12")), QStringLiteral("7."), Mm(32.5), Mm(10), 3,
                                         Mm(5), Mm(6)));
        area->AddLine(Mm(12));
        Add(area, new TPitFieldTextEdit(Text(8, QStringLiteral("Urzad Skarbowy")), QStringLiteral("8."),
                                        QStringLiteral("Urzad"), Mm(60), Mm(15), Mm(12)));
        auto* area2 = new TPitArea(QStringLiteral("B."), Mm(6), Mm(180), QStringLiteral("ZAZNACZENIA"), asNone, -1, 10);
        area2->AddLine(Mm(12));
        // Check indices count from one: a field with a single option takes 1 to select it, and 2
        // here selects "malzonek" from "wolny;malzonek". The combo box on the second page counts
        // from zero instead.
        TPitValueCheck* check = Values.AddCheck(10);
        check->SetIndex(2);
        // The semicolon lists run in parallel, one entry per option, so "5" goes with "wolny" and
        // "30" with "malzonek". A new option needs an entry in both lists.
        Add(area2, new TPitFieldCheck(check, QStringLiteral("10."), QStringLiteral("Stan"), QStringLiteral("5;30"),
                                      QStringLiteral("wolny;malzonek"), Mm(60), Mm(12), false));
        TPitValueCheck* left = Values.AddCheck(11);
        left->SetIndex(1);
        Add(area2,
            new TPitFieldChecBezNumerkNameAtLeft(left, QStringLiteral("11."), QStringLiteral("Rodzaj"),
                                                 QStringLiteral("5"), QStringLiteral("tak"), Mm(50), Mm(12), false));
        TPitValueCheck* multi = Values.AddCheck(12);
        multi->SetIndex(2);
        Add(area2,
            new TPitFieldCheckMultiLine(multi, QStringLiteral("12."), QStringLiteral("Wiele"), QStringLiteral("5;30"),
                                        QStringLiteral("4;4"), QStringLiteral("jeden;dwa"), Mm(62.5), Mm(12)));
        area2->AddLine(Mm(12));
        // Unlike the single-value check fields above, this one takes a separate value per option,
        // so two values match the two numbers "13;14" and the two labels. Value 14 gets no index,
        // which leaves one option set and one at its default.
        QList<TPitValueCheck*> squares{Values.AddCheck(13), Values.AddCheck(14)};
        squares[0]->SetIndex(1);
        Add(area2, new TPitFieldMultiCheck(squares, QStringLiteral("13;14"), QStringLiteral("Przychody"),
                                           QStringLiteral("10;40"), QStringLiteral("praca;renta"), Mm(80), Mm(12)));
        QList<TPitValueCheck*> big{Values.AddCheck(15)};
        big[0]->SetIndex(1);
        Add(area2, new TPitFieldMultiCheck1No(big, QStringLiteral("15."), QStringLiteral("Korekta"),
                                              QStringLiteral("10"), QStringLiteral("1"), Mm(40), Mm(12)));
        AddPage({area, area2, Footer()});
    }

    // The first row again fills 172.5 mm with 45 + 40 + 45 + 42.5; the later rows are shorter, for
    // instance 40 + 60 + 40 = 140 in the second.
    void BuildPage2()
    {
        auto* area =
            new TPitArea(QStringLiteral("C."), Mm(6), Mm(180), QStringLiteral("KWOTY"), asColorWithFrame, -1, 10);
        area->AddLine(Mm(10));
        TPitValueCurr* curr = Values.AddCurr(20);
        // The amount should come out as "1 234,56", with a grouping space and a decimal comma,
        // which is why the tests pin the Polish locale before printing.
        curr->SetValue(Currency::FromDouble(1234.56));
        Add(area, new TPitFieldCurr(curr, QStringLiteral("20."), QStringLiteral("Przychod"), Mm(45), Mm(10)));
        TPitValueCurr* affix = Values.AddCurr(21);
        affix->SetValue(Currency(321));
        Add(area, TPitFieldCurrAffix::CreateInt(affix, QStringLiteral("21."), QStringLiteral("Dni"), Mm(40), Mm(10),
                                                QStringLiteral("dni"), Mm(8), afxPost));
        TPitValueCurr* square = Values.AddCurr(22);
        square->SetValue(Currency(4321));
        Add(area, TPitFieldCurrSquare::CreateInt(square, QStringLiteral("22."), QStringLiteral("Skladka"), Mm(45),
                                                 Mm(10), 6));
        TPitValueDate* date = Values.AddDate(23);
        date->SetDate(TDateTime(45000));
        Add(area, new TPitFieldDate(date, QStringLiteral("23."), QStringLiteral("Data"), Mm(42.5), Mm(10), dfDate));
        area->AddLine(Mm(14));
        TPitValueDate* doted = Values.AddDate(24);
        doted->SetDate(TDateTime(45001));
        Add(area, new TPitFieldDateDoted(doted, QStringLiteral("24."), Mm(40), Mm(14), dfDate));
        TPitValueMultilineText* memo = Values.AddMultilineText(25);
        memo->SetText(QStringLiteral("Uzasadnienie"));
        Add(area, new TPitFieldTextArea(memo, QStringLiteral("25."), QStringLiteral("Uwagi"), Mm(60), Mm(14)));
        // The item index counts from zero, so 1 selects "Niemcy", the value the tests look for.
        TPitValueComboText* combo = Values.AddCombo(26, {QStringLiteral("Polska"), QStringLiteral("Niemcy")});
        combo->SetItemIndex(1);
        Add(area, new TPitFieldComboText(combo, QStringLiteral("26."), QStringLiteral("Kraj"), Mm(40), Mm(14)));
        area->AddLine(Mm(16));
        TPitValueCheck* size = Values.AddCheck(27);
        size->SetIndex(1);
        Add(area, new TPitFieldCheckSizeChange(size, QStringLiteral("27."), QStringLiteral("Wielkosc"),
                                               QStringLiteral("5;25"), QStringLiteral("duzy;maly"), Mm(45), Mm(16),
                                               false, Mm(5), Mm(5), 8));
        TPitValueCheck* left = Values.AddCheck(28);
        left->SetIndex(2);
        Add(area, new TPitFieldCheckMultiLineBezNumeruNameAtLeft(left, QStringLiteral("28."), QStringLiteral("Strona"),
                                                                 QStringLiteral("2;20"), QStringLiteral("8;8"),
                                                                 QStringLiteral("lewa;prawa"), Mm(40), Mm(16), Mm(9)));
        // Here the first value stays at its default and the second is set, the reverse of fields
        // 13 and 14.
        QList<TPitValueCheck*> lines{Values.AddCheck(29), Values.AddCheck(30)};
        lines[1]->SetIndex(1);
        // The carriage return splits the first option's label into two lines, while the semicolon
        // separates options. That makes two options and three lines of label, and Captions looks
        // for "najem" and "dzierzawa" as separate fragments.
        Add(area, new TPitFieldMultiCheckMultiLine(lines, QStringLiteral("29;30"), QStringLiteral("Zrodla"),
                                                   QStringLiteral("8;30"), QStringLiteral("5;5"),
                                                   QStringLiteral("najem\rdzierzawa;odsetki"), Mm(50), Mm(16)));
        QList<TPitValueCheck*> one{Values.AddCheck(31)};
        Add(area, new TPitFieldMultiCheckMultiLine1No(one, QStringLiteral("31."), QStringLiteral("Zgoda"),
                                                      QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("tak"),
                                                      Mm(20), Mm(16)));
        area->AddLine(Mm(16));
        QList<TPitValueCheck*> big{Values.AddCheck(32)};
        big[0]->SetIndex(1);
        Add(area, new TPitFieldMultiCheckMultiLineZmianaWielkosci(
                      big, QStringLiteral("32"), QStringLiteral("Duze"), QStringLiteral("8"), QStringLiteral("5"),
                      QStringLiteral("pole"), Mm(40), Mm(16), Mm(6), Mm(6), 8));
        auto* area2 = new TPitArea(asNone, Mm(0), Mm(180), -1);
        area2->AddLine(Mm(8));
        Add(area2, new TPitFieldOnlyText(QStringLiteral("Pouczenie"), Mm(90), Mm(8)));
        Add(area2, new TPitNaglowekNrStr(QStringLiteral("Strona"), Mm(30), Mm(8), QStringLiteral("2")));
        // The CEIDG footer sits at its fixed height whatever its row.
        area2->AddLine(Mm(8));
        area2->LastLine()->SetPrzesuniecie(Mm(0));
        Add(area2, new TPitFieldFooterCEIDG(QStringLiteral("CEIDG-1"), QStringLiteral("(5)"), Mm(8), Mm(0), Mm(0)));
        AddPage({area, area2, Footer()});
    }

    // Builds a new area on every call, because the page that receives it becomes its owner and two
    // pages cannot share one.
    TPitArea* Footer()
    {
        auto* area = new TPitArea(asWithOutRectAndLine, Mm(0), Mm(180), -1);
        area->AddLine(Mm(8));
        // The footer field is 180 mm wide, as wide as the whole area, so its row must not be
        // offset. The call has to follow AddLine, since an area without rows has no last line.
        area->LastLine()->SetPrzesuniecie(Mm(0));
        Add(area, new TPitFieldFooter(QStringLiteral("PIT-T"), 3, Mm(8), Mm(0), Mm(0), Mm(180)));
        return area;
    }

    // Registers the value under its number in Values and fills it before a field is built on it.
    // The returned pointer is for the field; the caller must not delete it.
    TPitValueText* Text(int32_t aNo, const QString& aText)
    {
        TPitValueText* value = Values.AddText(aNo);
        value->SetText(aText);
        return value;
    }
    // Puts the field in the most recently added row, so the order of AddLine and Add calls decides
    // the layout. An area needs at least one AddLine first, because LastLine() is null until then.
    void Add(TPitArea* aArea, TPrintObject* aField) { aArea->LastLine()->Add(aField); }

    // Prints the pages in order and returns the extracted text of the whole document. Settings are
    // handed to the areas here and not while they are built, so a test can still change them after
    // the fixture is constructed.
    QString Print()
    {
        TPrintPDFCanvas pdf(nullptr);
        TGraphicsBuforCanvas bufor(nullptr);
        TGraphicsBuforCanvas::SetDefaultPageGeometry(&Settings.Params);
        pdf.SetParams(&Settings.Params);
        pdf.BeginDoc();
        for (size_t page = 0; page < Pages.size(); ++page) {
            pdf.NewPage();
            // Every page starts again 10 mm from the top.
            double y = 10;
            for (auto& area : Pages[page]) {
                area->SetParams(&Settings.Params);
                area->SetCanvas(&pdf, &bufor);
                // Page numbers start at one while the loop index starts at zero. In data-only mode
                // the number also selects the shift: page 2 uses entry 1 of the shift table.
                area->SetPageNo(int32_t(page + 1), 1);
                area->AvailableWidth(Mm(190));
                area->Print(Mm(10), Mm(y));
                // Leaves 2 mm between areas. Area B is 6 + 12 + 12 = 30 mm high, so the footer
                // below it starts 32 mm further down.
                y += area->Height().ToDouble() + 2;
            }
            pdf.EndPage();
        }
        pdf.EndDoc();
        const QString file = Settings.Params.GeneratedFile();
        // A failed check is recorded without stopping, so the text is still extracted and the
        // caller can report what is missing.
        EXPECT_EQ(pdftest::RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).ExitCode, 0);
        // The final "-" sends the text to standard output, which is what gets returned. The layout
        // option keeps words printed side by side on the same line.
        return pdftest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
            .Out;
    }

    // The order of these members matters, since they are destroyed from last to first: the areas
    // in Pages go before the values their fields point to, before the settings handed to them, and
    // before the directory.
    vhtest::TempDir Dir;
    TFormSettings Settings;
    TPitList Values;
    std::vector<std::vector<std::unique_ptr<TPitArea>>> Pages;

private:
    // Takes ownership of the raw area pointers. Their order in the list is their printing order
    // from top to bottom.
    void AddPage(std::initializer_list<TPitArea*> aAreas)
    {
        std::vector<std::unique_ptr<TPitArea>> page;
        for (TPitArea* area : aAreas)
            page.emplace_back(area);
        Pages.push_back(std::move(page));
    }
};

// Fixed text of the form, which must be present in the full print and absent from the data-only
// one. A fragment therefore must not occur inside any printed value: the caption "Urzad" of field
// 8 is left out because its value is "Urzad Skarbowy".
const QStringList Captions{"DANE PODATNIKA", "Nazwisko",  "Imiona",    "ZAZNACZENIA",   "wolny",        "malzonek",
                           "praca",          "renta",     "KWOTY",     "Przychod",      "Skladka",      "Uwagi",
                           "Kraj",           "Pouczenie", "PIT-T",     "Druk Varnholt", "Wielkosc",     "duzy",
                           "prawa",          "najem",     "dzierzawa", "odsetki",       "Strona 2 z 2", "CEIDG-1",
                           "Miejscowosc"};
const QStringList Data{"Kowalski", "Jan Maria", "Lublin",       "Lipowa", "Urzad Skarbowy",
                       "1 234,56", "321",       "Uzasadnienie", "Niemcy"};

TEST_F(FormPdfTest, TheBlankPaperFormShowsCaptionsAndValues)
{
    PinLocale(printtest::PolishLocale);
    const QString text = Print();
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_EQ(text.count(u'\f'), 2);
    for (const QString& fragment : Captions + Data)
        EXPECT_TRUE(text.contains(fragment)) << fragment.toStdString() << "\n" << text.toStdString();
}

TEST_F(FormPdfTest, TheDataOnlyRunShowsOnlyTheValues)
{
    PinLocale(printtest::PolishLocale);
    Settings.TylkoDane->SetValue(true);
    // Entry 1 belongs to the second page, so its data moves 2 mm across and 1 mm down. The values
    // must still be found in the text after the move.
    Settings.TylkoDane->Przesuniecie[1] = {Mm(2), Mm(1)};
    const QString text = Print();
    for (const QString& fragment : Captions)
        EXPECT_FALSE(text.contains(fragment)) << fragment.toStdString() << "\n" << text.toStdString();
    for (const QString& fragment : Data) {
        // The combo box value is in Data for the full print, but this mode does not print it, so
        // it is skipped here and checked for absence below.
        if (fragment != QStringLiteral("Niemcy")) {
            EXPECT_TRUE(text.contains(fragment)) << fragment.toStdString() << "\n" << text.toStdString();
        }
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Niemcy"))) << "a choice field leaves the pre-printed form untouched";
}

} // namespace
