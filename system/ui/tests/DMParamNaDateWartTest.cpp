#include "controls/edits/DBDateEdit.h"
#include "controls/edits/QEdit.h"
#include "system/documents/ui/DMParamNaDateWart.h"
#include "system/documents/ui/fParamNaDateWartEd.h"
#include "system/tests/ParamNaDateTestSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Parameter 1 is 1027 (global), 2 is 60 (per definition), 3 is 2281 and 4 is 2269 (global).
const QString Dane = QStringLiteral(R"(
INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);
INSERT INTO PARAMETRNADATE VALUES (2, 60, 1);
INSERT INTO PARAMETRNADATE VALUES (3, 2281, 0);
INSERT INTO PARAMETRNADATE VALUES (4, 2269, 0);
INSERT INTO PARAMNADATEWART VALUES (10011, 1, 1, '2014-01-01');
INSERT INTO PARAMNADATEWART VALUES (10020, 2, 2, '2015-01-01');
INSERT INTO PARAMNADATEWART VALUES (10021, 2, 4, '2016-01-01');
INSERT INTO PARAMNADATEWART VALUES (10030, 3, 1, '2015-01-01');
INSERT INTO PARAMNADATEWART VALUES (10040, 4, 1, '2015-01-01');
INSERT INTO PARAMNADATEDEFDOK VALUES (10050, 10020, 101);
INSERT INTO PARAMNADATEDEFDOK VALUES (10051, 10020, 102);
INSERT INTO PARAMNADATEDEFDOK VALUES (10052, 10021, 103);
)");

class DMParamNaDateWartTest : public ::testing::Test {
protected:
    DMParamNaDateWartTest() { Firma.Execute(Dane); }

    std::unique_ptr<TDMParamNaDateWart> Modul(int32_t idParametru, int32_t idDefDok = 0)
    {
        auto modul = TDmEdycjaV2::Create<TDMParamNaDateWart>();
        modul->SetID_PARAMETRNADATE(idParametru);
        modul->SetID_DEFDOK(idDefDok);
        modul->SetNoAbortInObsKl(true);
        return modul;
    }

    // Fills the edit window that opens next and saves it.
    static void Zapisz(const QDate& od, const std::function<void(TfParamNaDateWartEd&)>& wartosc)
    {
        wintest::WhenModal([od, wartosc](QWidget* w) {
            auto& okno = dynamic_cast<TfParamNaDateWartEd&>(*w);
            okno.DBDateEdit1->SetDate(TDateTime::FromQDate(od));
            wartosc(okno);
            QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
        });
    }

    QStringList Linki() const
    {
        return Firma.Rows(QStringLiteral("SELECT ID_PARAMNADATEWART, ID_DEFDOK FROM PARAMNADATEDEFDOK ORDER BY 1, 2"));
    }

    pndtest::TFirma Firma;
};

TEST_F(DMParamNaDateWartTest, AddingAValueThatExistsEditsTheExistingRow)
{
    auto modul = Modul(1);
    int32_t id = 0;
    Zapisz(QDate(2014, 1, 1), [](TfParamNaDateWartEd& okno) {
        ASSERT_FALSE(okno.CB_Wartosc->isHidden());
        EXPECT_TRUE(okno.DBE_Wartosc->isHidden());
        okno.CB_Wartosc->setCurrentIndex(1);
    });
    EXPECT_TRUE(modul->ObsKl(Global::F3, id)) << modul->LastExceptionMsg().toStdString();
    EXPECT_EQ(id, 10011);
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT COUNT(*) FROM PARAMNADATEWART WHERE ID_PARAMETRNADATE = 1")),
              QStringList{"1"});
    // Another value of the same day is a row of its own.
    Zapisz(QDate(2014, 1, 1), [](TfParamNaDateWartEd& okno) { okno.CB_Wartosc->setCurrentIndex(0); });
    EXPECT_TRUE(modul->ObsKl(Global::F3, id)) << modul->LastExceptionMsg().toStdString();
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT WARTOSC FROM PARAMNADATEWART WHERE ID_PARAMETRNADATE = 1 ORDER BY 1")),
              (QStringList{"0", "1"}));
}

TEST_F(DMParamNaDateWartTest, AValueAddedInABrowseOfOneDefinitionIsLinkedToIt)
{
    wintest::TMessages messages;
    auto modul = Modul(2, 103);
    int32_t id = 0;
    // Definition 103 is of group 20: "Pozostaw pusty" is not offered; the last item is value 4.
    Zapisz(QDate(2017, 1, 1), [](TfParamNaDateWartEd& okno) {
        ASSERT_EQ(okno.CB_Wartosc->count(), 3);
        okno.CB_Wartosc->setCurrentIndex(2);
    });
    ASSERT_TRUE(modul->ObsKl(Global::F3, id));
    const QString nowa = QStringLiteral("SELECT w.WARTOSC, l.ID_DEFDOK FROM PARAMNADATEWART w LEFT JOIN PARAMNADATEDEFDOK l "
                                        "ON l.ID_PARAMNADATEWART = w.ID_PARAMNADATEWART WHERE w.ID_PARAMETRNADATE = 2 AND "
                                        "w.DATAOBOWIAZYWANIA = '%1' ORDER BY 1, 2");
    EXPECT_EQ(Firma.Rows(nowa.arg(QStringLiteral("2017-01-01"))), QStringList{"4|103"});
    // Another value of a day on which the definition already has one is saved without the link.
    auto fv = Modul(2, 101);
    Zapisz(QDate(2015, 1, 1), [](TfParamNaDateWartEd& okno) { okno.CB_Wartosc->setCurrentIndex(0); });
    ASSERT_TRUE(fv->ObsKl(Global::F3, id));
    EXPECT_EQ(Firma.Rows(nowa.arg(QStringLiteral("2015-01-01"))), (QStringList{"0|<null>", "2|101", "2|102"}));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(
        QStringLiteral("Definicja dokumentu ID_DEFDOK = 101 znajduje się dla innej wartości obowiązującej od te daty")));
}

TEST_F(DMParamNaDateWartTest, DeletingALinkedValueRemovesOnlyTheLinkOfTheBrowsedDefinition)
{
    wintest::TMessages messages({TKomButtonType::kTak, TKomButtonType::kTak, TKomButtonType::kTak});
    int32_t id = 10020;
    EXPECT_TRUE(Modul(2, 101)->ObsKl(Global::F8, id));
    EXPECT_EQ(Linki(), (QStringList{"10020|102", "10021|103"}));
    // Without a definition nothing is deleted while links of the value exist.
    id = 10020;
    EXPECT_TRUE(Modul(2)->ObsKl(Global::F8, id));
    EXPECT_EQ(Linki(), (QStringList{"10020|102", "10021|103"}));
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT COUNT(*) FROM PARAMNADATEWART WHERE ID_PARAMNADATEWART = 10020")),
              QStringList{"1"});
    // The last definition's browse deletes the value itself.
    id = 10021;
    EXPECT_TRUE(Modul(2, 103)->ObsKl(Global::F8, id));
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT COUNT(*) FROM PARAMNADATEWART WHERE ID_PARAMNADATEWART = 10021")),
              QStringList{"0"});
}

TEST_F(DMParamNaDateWartTest, ThePickerLinksAndUnlinksDefinitionsOfAValue)
{
    auto modul = Modul(0);
    {
        // Tak takes every marked id; ids that are not positive are skipped.
        wintest::TMessages messages({TKomButtonType::kTak});
        pndtest::TPicker picker(true, 104, {101, 102, 0});
        EXPECT_TRUE(modul->AddDefDok(2, 10021));
        EXPECT_EQ(picker.Warunki, QStringList{QStringLiteral(
                                      "(d.Id_GrupaDok in (10)) and (d.id_rodzajdok not in (17, 30, 40, 41, 117, 118, "
                                      "130, 160))")});
    }
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102", "10021|101", "10021|102", "10021|103"}));
    EXPECT_EQ(modul->ID_DEFDOK(), 0);
    EXPECT_FALSE(modul->TransactionEdit()->Active());
    {
        // Nie takes the chosen one; the picker offers only the linked definitions.
        wintest::TMessages messages({TKomButtonType::kNie});
        pndtest::TPicker picker(true, 102, {101, 103});
        EXPECT_TRUE(modul->DeleteDefDok(2, 10021));
        ASSERT_EQ(picker.Warunki.size(), 1);
        QString ids = picker.Warunki[0];
        ASSERT_TRUE(ids.startsWith(QStringLiteral("(d.id_defdok in (")) && ids.endsWith(QStringLiteral("))")));
        ids = ids.mid(17, ids.size() - 19);
        QStringList lista = ids.split(u',');
        lista.sort();
        EXPECT_EQ(lista, (QStringList{"101", "102", "103"}));
    }
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102", "10021|101", "10021|103"}));
    {
        // A cancelled picker changes nothing; a global parameter's value does not open it.
        pndtest::TPicker picker(false, 101, {});
        EXPECT_FALSE(modul->DeleteDefDok(2, 10021));
        EXPECT_FALSE(modul->AddDefDok(1, 10011));
        EXPECT_FALSE(modul->AddDefDok(2, 0));
        EXPECT_EQ(picker.Warunki.size(), 1);
    }
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102", "10021|101", "10021|103"}));
    EXPECT_FALSE(modul->TransactionEdit()->Active());
}

TEST_F(DMParamNaDateWartTest, ValuesThatIssuedDocumentsDependOnAreNotDeleted)
{
    Firma.Execute(QStringLiteral("INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, DATADOK) VALUES (1, 103, '2015-03-01');"));
    const struct {
        int32_t idParametru;
        int32_t idWartosci;
        bool usunieta;
    } cases[] = {{3, 10030, false}, {4, 10040, true}};
    for (const auto& c : cases) {
        // The refusal comes before the question, which only a deletable value is asked.
        wintest::TMessages messages(c.usunieta ? QList<TKomButtonType>{TKomButtonType::kTak} : QList<TKomButtonType>{});
        int32_t id = c.idWartosci;
        EXPECT_EQ(Modul(c.idParametru)->ObsKl(Global::F8, id), c.usunieta) << c.idParametru;
        EXPECT_EQ(messages.Texts.size(), c.usunieta ? 0 : 1);
        if (!c.usunieta) {
            EXPECT_TRUE(messages.Texts[0].contains(
                QStringLiteral("Nie można usunąć wartości ponieważ są już wystawione dokumenty.")));
        }
    }
    // A receipt (kind 50) dated after the value keeps the tax-book value as well.
    Firma.Execute(QStringLiteral("INSERT INTO PARAMNADATEWART VALUES (10041, 4, 0, '2016-01-01');"
                                 "INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, DATADOK) VALUES (2, 102, '2016-02-01');"));
    wintest::TMessages messages;
    int32_t id = 10041;
    EXPECT_FALSE(Modul(4)->ObsKl(Global::F8, id));
}

// A value added from a day on which documents are already issued, or a value changed that they follow, would
// change what they were issued under: refused with the reason, nothing stored.
TEST_F(DMParamNaDateWartTest, ValuesThatIssuedDocumentsDependOnAreNeitherAddedNorChanged)
{
    Firma.Execute(QStringLiteral("INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, DATADOK) VALUES (1, 103, '2015-03-01');"));
    const QString wartosci = QStringLiteral("SELECT WARTOSC, CAST(DATAOBOWIAZYWANIA AS DATE) FROM PARAMNADATEWART "
                                            "WHERE ID_PARAMETRNADATE = 3 ORDER BY 2");
    const struct {
        Global::Tklawisz klawisz;
        int32_t id;
        QDate od;
        const char* powod;
    } odmowy[] = {{Global::F3, 0, QDate(2015, 2, 1), "Nie można dodać wartości ponieważ są już wystawione dokumenty."},
                  {Global::F5, 10030, QDate(2016, 1, 1), "Nie można zmienić wartości ponieważ są już wystawione dokumenty."},
                  {Global::F5, 10030, QDate(2015, 1, 1), "Nie można zmienić wartości ponieważ są już wystawione dokumenty."}};
    for (const auto& c : odmowy) {
        SCOPED_TRACE(c.od.toString(Qt::ISODate).toStdString());
        wintest::TMessages messages;
        auto modul = Modul(3);
        // The refused save keeps the window open, to take another date or be cancelled.
        bool otwarte = false;
        wintest::WhenModal([&](QWidget* w) {
            auto& okno = dynamic_cast<TfParamNaDateWartEd&>(*w);
            okno.DBDateEdit1->SetDate(TDateTime::FromQDate(c.od));
            okno.CB_Wartosc->setCurrentIndex(0);
            QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
            otwarte = okno.isVisible();
            if (otwarte)
                QTest::mouseClick(okno.BBanuluj, Qt::LeftButton);
        });
        int32_t id = c.id;
        EXPECT_FALSE(modul->ObsKl(c.klawisz, id));
        EXPECT_TRUE(otwarte);
        EXPECT_TRUE(messages.Texts.join(u'\n').contains(QString::fromUtf8(c.powod))) << messages.Texts.join(u'\n').toStdString();
        EXPECT_EQ(Firma.Rows(wartosci), QStringList{"1|2015-01-01"});
    }
    // From a day after the last document the value is added.
    wintest::TMessages messages;
    auto modul = Modul(3);
    Zapisz(QDate(2015, 3, 2), [](TfParamNaDateWartEd& okno) { okno.CB_Wartosc->setCurrentIndex(0); });
    int32_t id = 0;
    EXPECT_TRUE(modul->ObsKl(Global::F3, id)) << modul->LastExceptionMsg().toStdString();
    EXPECT_EQ(Firma.Rows(wartosci), (QStringList{"1|2015-01-01", "0|2015-03-02"}));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'\n').toStdString();
}

TEST_F(DMParamNaDateWartTest, EarliestDatesOfTheTaxBookAndLumpSumParameters)
{
    auto modul = Modul(4);
    EXPECT_EQ(modul->MinDataDlaParamKpir().ToQDate(), QDate(1899, 12, 31));
    EXPECT_EQ(modul->MinDataDlaParamRyczalt().ToQDate(), QDate(1899, 12, 31));
    Firma.Execute(QStringLiteral(R"(
INSERT INTO NAGLPK (ID_NAGLPK, ID_DEFDOK, DATADOK) VALUES (1, 102, '2020-05-05');
INSERT INTO KPIR (ID_KPIR, ID_NAGLPK, DATADOK) VALUES (1, 1, '2020-05-06');
INSERT INTO KPIR (ID_KPIR, ID_NAGLPK, DATADOK) VALUES (2, 1, '2020-04-01');
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL) VALUES (1, 2020);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (7, 2020, 0, 1, 12);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR) VALUES (75, 1, 7, 5, 5);
INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, DATADOK) VALUES (1, 103, '2020-05-10');
)"));
    EXPECT_EQ(modul->MinDataDlaParamKpir().ToQDate(), QDate(2020, 5, 7));
    EXPECT_EQ(modul->MinDataDlaParamRyczalt().ToQDate(), QDate(2021, 1, 1));
}

TEST_F(DMParamNaDateWartTest, TheParameterAndTheEditWindowOfItsKind)
{
    auto modul = Modul(3);
    EXPECT_EQ(modul->NrParam(), 2281);
    EXPECT_EQ(modul->RodzajPola(), 0);
    modul->SetID_PARAMETRNADATE(99);
    EXPECT_EQ(modul->NrParam(), 0);
    Firma.Execute(QStringLiteral("INSERT INTO PARAMETRNADATE VALUES (5, 664, 0);"));
    modul->SetID_PARAMETRNADATE(5);
    int32_t id = 0;
    wintest::WhenModal([](QWidget* w) {
        auto& okno = dynamic_cast<TfParamNaDateWartEd&>(*w);
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zaliczenie do kosztów"));
        EXPECT_TRUE(okno.CB_Wartosc->isHidden());
        EXPECT_FALSE(okno.DBE_Wartosc->isHidden());
        okno.DBDateEdit1->SetDate(TDateTime::EncodeDate(2021, 3, 1));
        okno.DBE_Wartosc->SetValue(30);
        QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    });
    ASSERT_TRUE(modul->ObsKl(Global::F3, id));
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT WARTOSC, CAST(DATAOBOWIAZYWANIA AS DATE) FROM PARAMNADATEWART "
                                        "WHERE ID_PARAMETRNADATE = 5")),
              QStringList{"30|2021-03-01"});
}

} // namespace
