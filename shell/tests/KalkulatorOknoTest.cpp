#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "platform/rtl/FormatSettings.h"
#include "shell/calculators/calcStringGrid.h"
#include "shell/calculators/notaOdsetkowa.h"
#include "shell/calculators/oKalk.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class TNotaTestowa : public TobNotaOdsetkowa {
public:
    bool DoLoadTableOdsetek() override
    {
        TabelaOdsetekClear();
        TabelaOdsetekAddEl(QStringLiteral("KWOTA*ILDNI*13%/365"), TDateTime::EncodeDate(2020, 1, 1));
        return true;
    }
    bool DoWyborTabeliOdsetek() override
    {
        NazwaSposobuOdsetek = QStringLiteral("Ustawowe");
        return true;
    }
};

class TKalkTestowy : public TFkalk {
public:
    explicit TKalkTestowy(bool ANota) : FNota(ANota) {}
    std::unique_ptr<TobNotaOdsetkowa> CreateObNotaOdsetkowa() override
    {
        if (!FNota)
            return nullptr;
        auto nota = std::make_unique<TNotaTestowa>();
        nota->MCreate(QString(), QStringLiteral("zł"));
        return nota;
    }

private:
    bool FNota;
};

class KalkulatorOknoTest : public ::testing::Test {
protected:
    void TearDown() override { Fkalk = nullptr; }

    // Runs the steps once the calculator is shown and active.
    void GdyPokazany(TFkalk& AOkno, std::function<void()> AKroki)
    {
        QTimer::singleShot(0, &AOkno, [&AOkno, AKroki] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&AOkno));
            AKroki();
            if (AOkno.isVisible())
                AOkno.reject();
        });
    }

    static void Wpisz(QWidget* ACel, const QString& ATekst)
    {
        for (const QChar c : ATekst)
            QTest::keyClick(ACel, c.toLatin1());
    }

    static void Zapisz(QWidget& AOkno, const char* ANazwa)
    {
        AOkno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/%1.png").arg(QString::fromLatin1(ANazwa)));
    }

    TFormatSettingsGuard FFormat;
};

} // namespace

TEST_F(KalkulatorOknoTest, TheTapeSumsSignedAmounts)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    GdyPokazany(okno, [&] {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Kalkulator"));
        EXPECT_EQ(okno.size(), QSize(344, 415));
        EXPECT_EQ(okno.TabSet1->count(), 3);
        EXPECT_EQ(okno.TabSet1->tabText(0), QStringLiteral("&Sumator"));
        EXPECT_FALSE(okno.AI_ZamknijPrzepisz->isEnabled());
        TcalcStringGrid* sg = okno.SG;
        sg->setFocus();
        QTest::keyClick(sg, '+');
        EXPECT_EQ(sg->Col(), 2);
        Wpisz(sg, QStringLiteral("10"));
        QTest::keyClick(sg, Qt::Key_Return);
        EXPECT_EQ(sg->Row(), 2);
        EXPECT_EQ(sg->Col(), 1);
        QTest::keyClick(sg, '-');
        QTest::keyClick(sg, '3');
        QTest::keyClick(sg, Qt::Key_Return);
        EXPECT_EQ(sg->Cells(1, 1), QStringLiteral("+"));
        EXPECT_EQ(sg->Cells(1, 2), QStringLiteral("-"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("7,00"));
        // A digit in the sign column only moves to the amount.
        QTest::keyClick(sg, '5');
        EXPECT_EQ(sg->Col(), 2);
        EXPECT_TRUE(sg->Cells(2, 3).isEmpty());
        // A row below an empty row cannot be entered.
        sg->SetCell(1, 3);
        QTest::keyClick(sg, Qt::Key_Down);
        EXPECT_EQ(sg->Row(), 3);
        QTest::keyClick(sg, Qt::Key_Up);
        EXPECT_EQ(sg->Row(), 2);
        Zapisz(okno, "kalkulator-sumator");
        QTest::keyClick(&okno, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("7"));
        EXPECT_EQ(okno.PREC, 0);
        QTest::keyClick(&okno, Qt::Key_2, Qt::ControlModifier);
        sg->SetCell(1, 1);
        QTest::keyClick(sg, Qt::Key_Delete);
        EXPECT_EQ(sg->Cells(1, 1), QStringLiteral("-"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("-3,00"));
    });
    PokazKalkulator();
}

TEST_F(KalkulatorOknoTest, TheSheetRefersToEarlierRows)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    GdyPokazany(okno, [&] {
        EXPECT_EQ(okno.Notebook1->currentIndex(), 1);
        TcalcStringGrid* sga = okno.SGA;
        sga->setFocus();
        Wpisz(sga, QStringLiteral("2*3"));
        QTest::keyClick(sga, Qt::Key_Return);
        EXPECT_EQ(sga->Cells(2, 1), QStringLiteral("6,00"));
        QTest::keyClick(sga, Qt::Key_Down);
        EXPECT_EQ(sga->Row(), 2);
        Wpisz(sga, QStringLiteral("[1]+1"));
        QTest::keyClick(sga, Qt::Key_Return);
        EXPECT_EQ(sga->Cells(2, 2), QStringLiteral("7,00"));
        EXPECT_EQ(okno.Status(), QStringLiteral(" Ok"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("13,00"));
        sga->SetCell(1, 1);
        sga->SetCells(1, 1, QStringLiteral("[2]"));
        QTest::keyClick(sga, Qt::Key_Return);
        EXPECT_EQ(okno.Status(), QStringLiteral("!!! Odwołanie do dalszej komórki !"));
        EXPECT_FALSE(okno.CanSelectA);
        sga->SetCells(1, 1, QStringLiteral("[1]"));
        QTest::keyClick(sga, Qt::Key_Return);
        EXPECT_EQ(okno.Status(), QStringLiteral("!!! Odwołanie do tej samej komórki !"));
        sga->SetCells(1, 1, QStringLiteral("2*-3"));
        QTest::keyClick(sga, Qt::Key_Return);
        EXPECT_EQ(okno.Status(), QStringLiteral("!!! Nieznany symbol"));
        ASSERT_NE(sga->InplaceEditor(), nullptr);
        EXPECT_EQ(sga->InplaceEditor()->cursorPosition(), 2);
        Zapisz(okno, "kalkulator-arkusz");
        sga->InplaceEditor()->setText(QStringLiteral("1,255"));
        QTest::keyClick(sga->InplaceEditor(), Qt::Key_Return);
        EXPECT_EQ(sga->InplaceEditor(), nullptr);
        // Rounded before it is stored, so the next row sees 1.26.
        EXPECT_EQ(sga->Cells(2, 1), QStringLiteral("1,26"));
        EXPECT_EQ(sga->Cells(2, 2), QStringLiteral("2,26"));
        EXPECT_TRUE(okno.CanSelectA);
    });
    okno.PrzygotujPokazanie(false, 0, 0, {}, rpArkusz);
    okno.ShowModal();
}

TEST_F(KalkulatorOknoTest, TheChangePageHandsBackThePaidAmountOrTheChange)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    const QList<Currency> wartosci = {Currency::FromDecimalText(QStringLiteral("12.30")), Currency(100)};
    GdyPokazany(okno, [&] {
        EXPECT_TRUE(okno.AI_ZamknijPrzepisz->isEnabled());
        EXPECT_EQ(okno.L_Razem->text(), QStringLiteral("Reszta ..."));
        EXPECT_EQ(QApplication::focusWidget(), okno.QE_KwWplacona);
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("87,70"));
        EXPECT_EQ(okno.SG_Reszta->RowCount(), 8);
        const QStringList banknoty = {"50", "20", "10", "5", "2", "50", "20"};
        const QStringList waluty = {" zł", " zł", " zł", " zł", " zł", " gr", " gr"};
        for (int i = 0; i < banknoty.size(); ++i) {
            EXPECT_EQ(okno.SG_Reszta->Cells(1, i + 1), banknoty[i]);
            EXPECT_EQ(okno.SG_Reszta->Cells(2, i + 1), waluty[i]);
            EXPECT_EQ(okno.SG_Reszta->Cells(3, i + 1), QStringLiteral("1"));
        }
        Zapisz(okno, "kalkulator-reszta");
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    long double wynik = 0;
    EXPECT_TRUE(PokazKalkulatorPrzepisz(10, 10, wynik, wartosci, rpReszta));
    EXPECT_EQ(double(wynik), 100.0);

    GdyPokazany(okno, [&] {
        okno.QE_KwDoZaplaty->setFocus();
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    EXPECT_TRUE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta));
    EXPECT_NEAR(double(wynik), 87.7, 1e-12);

    GdyPokazany(okno, [&] { QTest::keyClick(&okno, Qt::Key_Escape); });
    EXPECT_FALSE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta));
    EXPECT_EQ(wynik, 0);
    Fkalk = nullptr;
    EXPECT_FALSE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta));
}

TEST_F(KalkulatorOknoTest, TheInterestPageComesWithAModel)
{
    TKalkTestowy bez(false);
    bez.PrzygotujPokazanie(false, 0, 0, {}, rpNota);
    EXPECT_EQ(bez.TabSet1->count(), 3);
    EXPECT_EQ(bez.ActiveSG, 0);

    TKalkTestowy okno(true);
    Fkalk = &okno;
    okno.ObNotaOdsetkowa();
    GdyPokazany(okno, [&] {
        EXPECT_EQ(okno.TabSet1->count(), 4);
        EXPECT_EQ(okno.TabSet1->tabText(3), QStringLiteral("&Odsetki"));
        EXPECT_TRUE(okno.AE_PokazWzorNoty->isEnabled());
        okno.SlB_RodzajOdsetek->OnClick(nullptr);
        EXPECT_EQ(okno.E_RodzajOdsetek->text(), QStringLiteral("Ustawowe"));
        TcalcStringGrid* nota = okno.SG_Nota;
        nota->setFocus();
        nota->SetCell(1, 1);
        Wpisz(nota, QStringLiteral("2024-01-01"));
        QTest::keyClick(nota, Qt::Key_Return);
        EXPECT_EQ(nota->Col(), 2);
        Wpisz(nota, QStringLiteral("2024-01-31"));
        QTest::keyClick(nota, Qt::Key_Return);
        Wpisz(nota, QStringLiteral("1000.00"));
        QTest::keyClick(nota, Qt::Key_Return);
        EXPECT_EQ(nota->Cells(3, 1), QStringLiteral("1000,00"));
        EXPECT_EQ(nota->Cells(4, 1), QStringLiteral("10,68"));
        EXPECT_EQ(okno.Status(), QStringLiteral(" OK"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("10,68"));
        nota->SetCells(1, 1, QStringLiteral("2024-13-01"));
        QTest::keyClick(nota, Qt::Key_Return);
        EXPECT_EQ(okno.Status(), QStringLiteral("!!! Błędny format daty w polu \"Tremin dok.\""));
        Zapisz(okno, "kalkulator-odsetki");
    });
    okno.PrzygotujPokazanie(false, 0, 0, {}, rpNota);
    okno.ShowModal();
}
