/*
 * Drives the window with three dependent lists (parameters, their dated values, the document
 * definitions linked to a value) and its value editor against a seeded test database. The fixture
 * seeds rows, reads them into the parameter object and hands that object to the window. Tests that
 * use the fixture's window pass an action to its helper, which runs it inside the modal loop and
 * then closes the window by button. Since a modal call blocks, the handler for a window must be
 * registered before the call or action that opens it. Results are read back from list texts,
 * recorded messages and SQL rows.
 */
#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/documents/ui/fDefDokIParametryNaDate.h"
#include "system/documents/ui/fDefDokIParametryNaDateWartEd.h"
#include "system/documents/ui/OknaParamNaDate.h"
#include "system/tests/ParamNaDateTestSupport.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/PinnedScreen.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Values carry their own id, the parameter's id, the stored number and the date it applies from;
// links carry their id, the value's id and the definition's id. So value 20 belongs to parameter
// 2, holds 2 from 2015-01-01 and is linked to definitions 101 and 102, while value 11 has no
// links.
const QString Dane = QStringLiteral(R"(
INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);
INSERT INTO PARAMETRNADATE VALUES (2, 60, 1);
INSERT INTO PARAMNADATEWART VALUES (11, 1, 1, '2014-01-01');
INSERT INTO PARAMNADATEWART VALUES (20, 2, 2, '2015-01-01');
INSERT INTO PARAMNADATEDEFDOK VALUES (50, 20, 101);
INSERT INTO PARAMNADATEDEFDOK VALUES (51, 20, 102);
)");

// Keeps the list's row order and the raw text, including the tab between a value's date and its
// description, so expected strings must contain that tab too.
QStringList Teksty(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Members are built in declaration order and destroyed in reverse: the database outlives the
// parameter object, and that object outlives the window that is given its address.
class TfDefDokIParametryNaDateTest : public ::testing::Test {
protected:
    // The rows must be inserted before CreateParameters, which reads them into Params. A test that
    // later changes the tables by SQL calls CreateParameters again for the same reason.
    TfDefDokIParametryNaDateTest()
    {
        ZainstalujOknaParamNaDate();
        Firma.Execute(Dane);
        Params.CreateParameters();
        Okno.SetDefDokIParametryNaDate(&Params);
    }
    ~TfDefDokIParametryNaDateTest() override
    {
        // The hooks live outside the fixture, so they would stay set after it; clearing them gives
        // the next test a start without installed windows.
        ParamNaDateOkna::WybierzDefDok = nullptr;
        ParamNaDateOkna::PokazParametry = nullptr;
        ParamNaDateOkna::PodajWartosc = nullptr;
    }

    // Runs the three-list window with the action done on it, then closes it with the button.
    bool Uruchom(const std::function<void(TfDefDokIParametryNaDate&)>& akcja, bool zapisz = true)
    {
        // Registered before Run, which returns only when the window closes. The widget passed in
        // is ignored because the action works on Okno directly.
        wintest::WhenModal([this, akcja, zapisz](QWidget*) {
            akcja(Okno);
            // Saving makes Run return true and cancelling makes it return false; that is the value
            // the helper hands back.
            QTest::mouseClick(zapisz ? Okno.BBzapisz : Okno.BBanuluj, Qt::LeftButton);
        });
        return Okno.Run();
    }

    pndtest::TFirma Firma;
    TDefDokIParametryNaDate Params;
    TfDefDokIParametryNaDate Okno;
};

// The picture is written beside the test program before the layout is checked, so a failed check
// still leaves an image to look at. An empty list of faults means the layout passed.
void ZdjecieIUklad(QWidget& okno, const QString& zdjecie)
{
    okno.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(zdjecie + QStringLiteral(".png")));
    EXPECT_EQ(vhtest::LayoutFaults(okno), std::vector<std::string>()) << zdjecie.toStdString();
}

// The three lists and the value's editor, for each kind of value: every caption whole, nothing covered.
TEST_F(TfDefDokIParametryNaDateTest, EveryCaptionFitsAndNoControlCoversAnother)
{
    // A screen with room for the three lists' longest texts side by side.
    const wintest::TPinnedScreen ekran(1600, 900);
    Uruchom([](TfDefDokIParametryNaDate& okno) {
        ZdjecieIUklad(okno, QStringLiteral("Parametry"));
        // The longest texts show whole: no list scrolls sideways.
        for (QListWidget* lista : {okno.LB_Parametry, okno.LB_wart, okno.LB_DefDok})
            EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0) << lista->objectName().toStdString();
        // The kinds 0, 1 and 2 show the number edit, the combo box and the text edit in turn, so
        // the layout is checked once for each.
        for (int rodzaj = 0; rodzaj < 3; ++rodzaj) {
            TfDefDokIParametryNaDateWartEd ed(&okno);
            // The editor is built here without a parameter behind it, so the longer of the two
            // seeded captions is set by hand to test the width.
            ed.L_Wart->setText(QStringLiteral("Korekty sprzedaży - data sprzedaży domyślnie"));
            ed.SetVisibelWartKind(rodzaj);
            wintest::WhenModal(
                [rodzaj](QWidget* w) {
                    ZdjecieIUklad(*w, QStringLiteral("Parametry-wartosc-") + QString::number(rodzaj));
                    QTest::mouseClick(static_cast<TfDefDokIParametryNaDateWartEd*>(w)->BBanuluj, Qt::LeftButton);
                },
                &okno);
            ed.exec();
        }
    }, false);
}

// The window opens on the first parameter, whose value has no links, so the definitions start
// empty. A mouse click and an arrow key are both tried, as either must refill the two dependent
// lists.
TEST_F(TfDefDokIParametryNaDateTest, ListsParametersValuesAndDefinitions)
{
    EXPECT_TRUE(Uruchom([](TfDefDokIParametryNaDate& okno) {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Parametry"));
        EXPECT_EQ(Teksty(*okno.LB_Parametry), (QStringList{"Korekty sprzedaży - data sprzedaży domyślnie",
                                                            "Miesiąc zapisania do VAT"}));
        EXPECT_EQ(okno.LB_Parametry->currentRow(), 0);
        EXPECT_EQ(Teksty(*okno.LB_wart),
                  QStringList{"2014-01-01  \tJako data sprzedaży dok. źródłowego (korygowanego)"});
        EXPECT_EQ(okno.LB_DefDok->count(), 0);
        // The click goes to the viewport because visualItemRect gives its rectangle in viewport
        // coordinates.
        QTest::mouseClick(okno.LB_Parametry->viewport(), Qt::LeftButton, {},
                          okno.LB_Parametry->visualItemRect(okno.LB_Parametry->item(1)).center());
        EXPECT_EQ(Teksty(*okno.LB_wart), QStringList{"2015-01-01  \tWpisuj zgodnie z terminem płatności"});
        EXPECT_EQ(Teksty(*okno.LB_DefDok), (QStringList{"FV Faktura VAT", "PAR Paragon"}));
        QTest::keyClick(okno.LB_Parametry, Qt::Key_Up);
        EXPECT_EQ(Teksty(*okno.LB_wart),
                  QStringList{"2014-01-01  \tJako data sprzedaży dok. źródłowego (korygowanego)"});
        EXPECT_EQ(okno.LB_DefDok->count(), 0);
    }));
    EXPECT_FALSE(Uruchom([](TfDefDokIParametryNaDate&) {}, false));
}

// Opened from a menu with no dated parameters of the caller's, the window reads the company's own.
TEST_F(TfDefDokIParametryNaDateTest, WithoutTheCallersParametersTheWindowReadsTheCompanys)
{
    // A separate window is used because the fixture's own one has already been given Params. Both
    // seeded parameters must still appear.
    TfDefDokIParametryNaDate okno;
    wintest::WhenModal([&okno](QWidget*) {
        EXPECT_EQ(Teksty(*okno.LB_Parametry), (QStringList{"Korekty sprzedaży - data sprzedaży domyślnie",
                                                            "Miesiąc zapisania do VAT"}));
        QTest::mouseClick(okno.BBanuluj, Qt::LeftButton);
    });
    EXPECT_FALSE(okno.Run());
}

// Position 3 in the combo box must be stored as 4 for this parameter. For the lump-sum parameter
// tested below, position 0 is stored as 0, so no fixed offset can replace the lookup.
TEST_F(TfDefDokIParametryNaDateTest, AValueWithNamedValuesStoresTheChosenValueNotItsPosition)
{
    wintest::TMessages messages;
    Uruchom([](TfDefDokIParametryNaDate& okno) {
        okno.LB_Parametry->setCurrentRow(1);
        wintest::WhenModal(
            [](QWidget* w) {
                auto& ed = dynamic_cast<TfDefDokIParametryNaDateWartEd&>(*w);
                EXPECT_EQ(ed.windowTitle(), QStringLiteral("Edycja parametru"));
                EXPECT_EQ(ed.L_Wart->text(), QStringLiteral("Miesiąc zapisania do VAT"));
                EXPECT_EQ(ed.VisibelWartKind(), 1);
                // A new value starts from the first choice and today's date; both are then
                // changed, so the stored row can't come from the defaults.
                EXPECT_EQ(ed.CB_Wart->currentIndex(), 0);
                EXPECT_EQ(ed.DE_Od->Date().ToQDate(), QDate::currentDate());
                ed.CB_Wart->setCurrentIndex(3);
                ed.DE_Od->SetDate(TDateTime::EncodeDate(2018, 1, 1));
                QTest::mouseClick(ed.BBzapisz, Qt::LeftButton);
            },
            &okno);
        okno.AD_AddWart->trigger();
        // Adding reloads the lists and returns to the first parameter, so a later action on
        // another parameter has to select it again.
        EXPECT_EQ(okno.LB_Parametry->currentRow(), 0);
    });
    // A row reads as parameter number, slash, its flag, then the value and the date:
    // 60/1|4|2018-01-01 is the one just added.
    EXPECT_EQ(pndtest::Wartosci(Firma),
              (QStringList{"60/1|2|2015-01-01", "60/1|4|2018-01-01", "1027/0|1|2014-01-01"}));
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST_F(TfDefDokIParametryNaDateTest, DeletingAsksAndDeletesTheChosenRow)
{
    // The first question is answered by its default, No.
    wintest::TMessages messages;
    Uruchom([](TfDefDokIParametryNaDate& okno) {
        okno.LB_Parametry->setCurrentRow(1);
        // setCurrentRow does not emit itemClicked, so the signal is raised by hand to run whatever
        // the window does on a click.
        okno.LB_Parametry->itemClicked(okno.LB_Parametry->item(1));
        okno.LB_DefDok->setCurrentRow(1);
        okno.AD_DeleteDef->trigger();
        // One answer serves each of the two deletions that follow. Questions answered this way are
        // not recorded, which is why just the declined one is counted at the end.
        PresetAnswers = {TKomButtonType::kTak, TKomButtonType::kTak};
        okno.LB_Parametry->setCurrentRow(1);
        okno.LB_Parametry->itemClicked(okno.LB_Parametry->item(1));
        okno.LB_DefDok->setCurrentRow(1);
        okno.AD_DeleteDef->trigger();
        okno.AD_DeleteWart->trigger();
    });
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], QStringLiteral("Czy skasować definicję : \r\nMiesiąc zapisania do VAT\r\n2015-01-01  "
                                                "\tWpisuj zgodnie z terminem płatności\r\nPAR Paragon"));
    // Row 1 of the definitions is PAR, definition 102, held by link 51; link 50 to definition 101
    // stays.
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT ID_PARAMNADATEDEFDOK FROM PARAMNADATEDEFDOK")), QStringList{"50"});
    // The list starts again from the first parameter: its only value goes.
    EXPECT_EQ(pndtest::Wartosci(Firma), QStringList{"60/1|2|2015-01-01"});
}

TEST_F(TfDefDokIParametryNaDateTest, DeletingWithNothingChosenDoesNothing)
{
    // Without value 11 the first parameter, current when the window opens, has an empty value
    // list. That leaves the three actions with neither a value nor a definition to work on.
    Firma.Execute(QStringLiteral("DELETE FROM PARAMNADATEWART WHERE ID_PARAMNADATEWART = 11;"));
    Params.CreateParameters();
    wintest::TMessages messages;
    Uruchom([](TfDefDokIParametryNaDate& okno) {
        EXPECT_EQ(okno.LB_wart->count(), 0);
        okno.AD_DeleteWart->trigger();
        okno.AD_DeleteDef->trigger();
        // No handler waits for a nested window here, so adding a definition must return without
        // opening one.
        okno.AD_AddDef->trigger();
    });
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(pndtest::Wartosci(Firma).size(), 1);
}

// A value of the lump-sum parameter that a document issued after it depends on is neither deleted nor
// outdated by a value added before that document: refused with the reason, before any question.
TEST_F(TfDefDokIParametryNaDateTest, ValuesThatIssuedDocumentsDependOnAreKept)
{
    // Parameter 3 has a value from 2015-01-01 and a document dated 2015-03-01 follows it. Deleting
    // that value, or adding one from 2015-02-01, would change what applied on the document's date.
    Firma.Execute(QStringLiteral("INSERT INTO PARAMETRNADATE VALUES (3, 2281, 0);"
                                 "INSERT INTO PARAMNADATEWART VALUES (30, 3, 1, '2015-01-01');"
                                 "INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, DATADOK) VALUES (1, 103, '2015-03-01');"));
    Params.CreateParameters();
    // The cast drops any time part, and ordering by the date makes the expected rows stable.
    const QString ryczalt = QStringLiteral("SELECT WARTOSC, CAST(DATAOBOWIAZYWANIA AS DATE) FROM PARAMNADATEWART "
                                           "WHERE ID_PARAMETRNADATE = 3 ORDER BY 2");
    const auto dodaj = [](TfDefDokIParametryNaDate& okno, const QDate& od) {
        okno.LB_Parametry->setCurrentRow(1);
        okno.LB_Parametry->itemClicked(okno.LB_Parametry->item(1));
        wintest::WhenModal(
            [od](QWidget* w) {
                auto& ed = dynamic_cast<TfDefDokIParametryNaDateWartEd&>(*w);
                ed.CB_Wart->setCurrentIndex(0);
                ed.DE_Od->SetDate(TDateTime::FromQDate(od));
                QTest::mouseClick(ed.BBzapisz, Qt::LeftButton);
            },
            &okno);
        okno.AD_AddWart->trigger();
    };
    // Questions keep their default answer, No, so that every message is seen.
    wintest::TMessages messages;
    Uruchom([&](TfDefDokIParametryNaDate& okno) {
        okno.LB_Parametry->setCurrentRow(1);
        okno.LB_Parametry->itemClicked(okno.LB_Parametry->item(1));
        // The new parameter takes row 1, where the seeded parameter 60 stands in the other tests.
        // Stopping here on a mismatch keeps the following steps from acting on the wrong
        // parameter.
        ASSERT_EQ(okno.LB_Parametry->currentItem()->text(), QStringLiteral("Firma prowadzona jest na Ryczałcie"));
        okno.LB_wart->setCurrentRow(0);
        okno.AD_DeleteWart->trigger();
        dodaj(okno, QDate(2015, 2, 1));
    });
    EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("Nie można usunąć wartości ponieważ są już wystawione dokumenty."),
                                           QStringLiteral("Nie można dodać wartości ponieważ są już wystawione dokumenty.")}));
    EXPECT_EQ(Firma.Rows(ryczalt), QStringList{"1|2015-01-01"});

    // The logic refuses the same where no window asks first.
    messages.Texts.clear();
    // The value's id is passed straight to the parameter object, so the refusal is shown to come
    // from there and not just from the window's action.
    Params.DeleteWartParamWithWindow(30);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Nie można usunąć wartości ponieważ są już wystawione dokumenty.")});
    EXPECT_EQ(Firma.Rows(ryczalt), QStringList{"1|2015-01-01"});

    // After the last document a value is added, and a value no document follows yet is deleted.
    messages.Texts.clear();
    // 2015-03-02 is one day after the document, so no issued document falls under the new value
    // and it is accepted.
    Uruchom([&](TfDefDokIParametryNaDate& okno) { dodaj(okno, QDate(2015, 3, 2)); });
    EXPECT_EQ(Firma.Rows(ryczalt), (QStringList{"1|2015-01-01", "0|2015-03-02"}));
    Firma.Execute(QStringLiteral("DELETE FROM NAGL;"));
    // The document was removed by SQL, so the parameters are read again before the deletion is
    // tried.
    Params.CreateParameters();
    PresetAnswers = {TKomButtonType::kTak};
    Uruchom([](TfDefDokIParametryNaDate& okno) {
        okno.LB_Parametry->setCurrentRow(1);
        okno.LB_Parametry->itemClicked(okno.LB_Parametry->item(1));
        okno.LB_wart->setCurrentRow(0);
        okno.AD_DeleteWart->trigger();
    });
    EXPECT_EQ(Firma.Rows(ryczalt), QStringList{"0|2015-03-02"});
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'\n').toStdString();
}

TEST(TfDefDokIParametryNaDateWartEdTest, TheValueByKindOfEdit)
{
    TfDefDokIParametryNaDateWartEd okno;
    okno.CB_Wart->addItems({QStringLiteral("a"), QStringLiteral("b")});
    // The combo box has two items, so 1 reads back as 1, while 5 and -1 are out of range and read
    // back as 0. A text edit takes the number as text but reads back as 0.
    const struct {
        int32_t kind;
        int32_t set;
        int32_t get;
    } cases[] = {{0, 17, 17}, {1, 1, 1}, {1, 5, 0}, {1, -1, 0}, {2, 9, 0}};
    for (const auto& c : cases) {
        okno.SetVisibelWartKind(c.kind);
        // isHidden is used because the window is never shown: isVisible would be false for all
        // three edits, whichever was chosen.
        EXPECT_EQ(okno.QE_Wart->isHidden(), c.kind != 0);
        EXPECT_EQ(okno.CB_Wart->isHidden(), c.kind != 1);
        EXPECT_EQ(okno.E_Wart->isHidden(), c.kind != 2);
        okno.SetWartInt(c.set);
        EXPECT_EQ(okno.GetWartInt(), c.get) << c.kind << " " << c.set;
    }
    // The last case set 9 on the text edit, and its text must hold it even though GetWartInt
    // returned 0.
    EXPECT_EQ(okno.E_Wart->text(), QStringLiteral("9"));
    okno.CB_Wart->clear();
    okno.SetVisibelWartKind(1);
    // With no items there is nothing to choose, not even the first, so the index stays at -1.
    okno.SetWartInt(0);
    EXPECT_EQ(okno.CB_Wart->currentIndex(), -1);
}

} // namespace
