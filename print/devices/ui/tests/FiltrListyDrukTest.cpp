/*
 * Checks how the conditions of a browse list's filter are printed. Both tests start from the same
 * list with its filter switched on. One sends the conditions through a report into a text file in
 * a temporary folder and reads the file back; the other takes the object meant for the space above
 * the table, looks into its pieces and draws it on a recording canvas.
 */
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/tests/FakeCanvas.h"
#include "testing/TempDir.h"

#include "database/vhQuery.h"
#include "platform/data/StdFields.h"
#include "windows/browse/BrowseFilter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A list of clients whose query has its fields, with a user filter on two of them switched on.
class TKlienciList : public TfRE_formaBazyProsta {
public:
    TKlienciList()
    {
        FNotOpenQuery = true;
        SetWindowId(7771);
    }
    void Mcreate(bool Dictionary) override
    {
        TfRE_formaBazyProsta::Mcreate(Dictionary);
        TvhQuery& query = *QueryMain();
        // The origin ties the field to the filter text, which names "K.NAZWA" and "K.ILOSC"; the
        // label is what the printed condition shows instead, as in "Nazwa = Now*".
        const auto field = [](TField* field, const QString& label) {
            field->SetOrigin(QStringLiteral("K.") + field->FieldName());
            field->SetDisplayLabel(label);
        };
        field(query.CreateField<TStringField>(QStringLiteral("NAZWA"), 40), QStringLiteral("Nazwa"));
        field(query.CreateField<TIntegerField>(QStringLiteral("ILOSC")), QStringLiteral("Ilość"));
    }
};

class FiltrListyDrukTest : public uitest::Instalacja {
protected:
    FiltrListyDrukTest()
    {
        // Called on the finished list, so the override runs and the fields exist before the filter
        // that names them is set.
        Lista.Mcreate(false);
        Lista.pUstawienia = QStringLiteral("K.NAZWA;=;Now*;;0;0;1{ or }K.ILOSC;>;8;;0;0;3{");
        Lista.AS_FiltrAktywny->setChecked(true);
    }
    ~FiltrListyDrukTest() override
    {
        BrowseFilterHooks::DrukujLinie = nullptr;
        BrowseFilterHooks::UtworzTekst = nullptr;
    }

    TKlienciList Lista;
};

TEST_F(FiltrListyDrukTest, TheFilterLinesArePrintedIndentedByFivePercentOfTheLine)
{
    vhtest::TempDir katalog;
    TAllPrinter urzadzenie;
    TDrukarz drukarz{&urzadzenie};
    urzadzenie.KatalogPlikow = katalog.Path();
    drukarz.Ustaw.KatalogPlikow = katalog.Path();
    urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    // 203.2 mm is 8 inches, at 10 characters per inch a line of 80 cells.
    urzadzenie.SzerTekst = TPrintLength::FromDouble(203.2);
    urzadzenie.WysTekst = TPrintLength(280);
    urzadzenie.UstawPapier();
    urzadzenie.ZagStandart = true;
    urzadzenie.Z1On();
    urzadzenie.SetNiePokazujInfoPowstalePliki(true);
    Lista.DrukujFiltr(&drukarz.Poz, false);
    drukarz.Drukuj();
    const QStringList pliki = QDir(katalog.Path()).entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    QFile plik(katalog.File(pliki.first()));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    // The text printer's control codes stand around the lines.
    const QString tekst = QString::fromLatin1(plik.readAll())
                              .remove(QRegularExpression(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f]")));
    // 5 % of 80 cells.
    EXPECT_TRUE(tekst.contains(QRegularExpression(QStringLiteral("(^|[^ ])    Nazwa = Now\\* lub"))))
        << tekst.toStdString();
    // Latin-1 has no "ś", so the label is compared only up to "Ilo". The newline is still there
    // because \x0a is left out of the removed ranges.
    EXPECT_TRUE(tekst.contains(QStringLiteral("\n    Ilo")));
}

TEST_F(FiltrListyDrukTest, TheObjectAboveTheTableHoldsTheLinesAndIsSeenOnlyWhileTheFilterIsOn)
{
    std::unique_ptr<TPrintObject> obiekt(Lista.GetPrintFiltrObject());
    auto* html = dynamic_cast<TPrintHTML*>(obiekt.get());
    ASSERT_NE(html, nullptr);
    QStringList kawalki;
    for (int i = 0; i < html->Lista()->Count(); ++i)
        kawalki << html->Lista()->Piece(i)->Text();
    // No "|" is expected, so both conditions stand in a single piece: each opens with a tab and
    // ends with \r, and the first carries the joining word "lub".
    EXPECT_EQ(kawalki.join(u'|'), QStringLiteral("\tNazwa = Now* lub \r\tIlość > 8\r"));
    EXPECT_EQ(html->Lista()->Piece(0)->Size(), 8);
    printtest::TFixedBuforCanvas bufor;
    printtest::TRecordingPrintCanvas wyjscie;
    html->SetCanvas(&wyjscie, &bufor);
    html->SetAvailableWidth(TPrintLength::FromDouble(100));
    EXPECT_GT(html->Height(), TPrintLength());
    html->Print(TPrintLength(), TPrintLength());
    EXPECT_EQ(wyjscie.Texts.size(), 2u);
    Lista.AS_FiltrAktywny->setChecked(false);
    EXPECT_EQ(Lista.GetPrintFiltrObject(), nullptr);
}

} // namespace
