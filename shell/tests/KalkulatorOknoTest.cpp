#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/data/Variants.h"
#include "platform/rtl/FormatSettings.h"
#include "shell/calculators/calcStringGrid.h"
#include "shell/calculators/notaOdsetkowa.h"
#include "shell/calculators/oKalk.h"
#include "shell/tests/KalkulatorTestowy.h"
#include "windows/forms/OknaHooks.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

using kalktest::TKalkTestowy;

class KalkulatorOknoTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Fkalk = nullptr;
        OknaHooks.PokazKalkulator = nullptr;
        OknaHooks.PokazKalkulatorPrzepisz = nullptr;
    }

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

    // Types into the widget with the focus, as a keyboard does.
    static void Wpisz(const QString& ATekst)
    {
        for (const QChar c : ATekst)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void Klawisz(Qt::Key AKey, Qt::KeyboardModifiers AModyfikatory = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), AKey, AModyfikatory);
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
        // A fixed size, at least the design's width; how much more is what the texts need.
        EXPECT_EQ(okno.minimumSize(), okno.maximumSize());
        EXPECT_GE(okno.width(), 344);
        EXPECT_EQ(okno.TabSet1->count(), 3);
        EXPECT_EQ(okno.TabSet1->tabText(0), QStringLiteral("&Sumator"));
        EXPECT_FALSE(okno.AI_ZamknijPrzepisz->isEnabled());
        TcalcStringGrid* sg = okno.SG;
        sg->setFocus();
        Wpisz(QStringLiteral("+"));
        EXPECT_EQ(sg->Col(), 2);
        Wpisz(QStringLiteral("10"));
        ASSERT_NE(sg->InplaceEditor(), nullptr);
        EXPECT_EQ(sg->InplaceEditor()->text(), QStringLiteral("10"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(sg->Row(), 2);
        EXPECT_EQ(sg->Col(), 1);
        EXPECT_EQ(sg->Cells(2, 1), QStringLiteral("10,00"));
        Wpisz(QStringLiteral("-3"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(sg->Cells(1, 1), QStringLiteral("+"));
        EXPECT_EQ(sg->Cells(1, 2), QStringLiteral("-"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("7,00"));
        // After Enter the sign column waits: a digit typed there starts the next amount, added.
        EXPECT_EQ(sg->Col(), 1);
        Wpisz(QStringLiteral("7,25"));
        EXPECT_EQ(sg->Col(), 2);
        ASSERT_NE(sg->InplaceEditor(), nullptr);
        EXPECT_EQ(sg->InplaceEditor()->text(), QStringLiteral("7,25"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(sg->Cells(1, 3), QStringLiteral("+"));
        EXPECT_EQ(sg->Cells(2, 3), QStringLiteral("7,25"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("14,25"));
        // A row below an empty row cannot be entered.
        sg->SetCell(1, 4);
        QTest::keyClick(sg, Qt::Key_Down);
        EXPECT_EQ(sg->Row(), 4);
        QTest::keyClick(sg, Qt::Key_Up);
        EXPECT_EQ(sg->Row(), 3);
        Zapisz(okno, "kalkulator-sumator");
        QTest::keyClick(&okno, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("14"));
        EXPECT_EQ(okno.PREC, 0);
        QTest::keyClick(&okno, Qt::Key_2, Qt::ControlModifier);
        sg->SetCell(1, 1);
        QTest::keyClick(sg, Qt::Key_Delete);
        EXPECT_EQ(sg->Cells(1, 1), QStringLiteral("-"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("4,25"));
        // The amount's editor takes keys at its caret, through the numeric filter.
        sg->SetCell(2, 2);
        sg->setFocus();
        Wpisz(QStringLiteral("5"));
        Klawisz(Qt::Key_Home);
        Wpisz(QStringLiteral("1x"));
        EXPECT_EQ(sg->InplaceEditor()->text(), QStringLiteral("15"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("12,00"));
        // Esc closes the window, also from the editor.
        Klawisz(Qt::Key_Escape);
        EXPECT_FALSE(okno.isVisible());
    });
    ZainstalujKalkulatorWOknach();
    Okna::PokazKalkulator();
    EXPECT_EQ(okno.result(), QDialog::Rejected);
}

// Amounts of fifteen whole digits add up to the cent and the total is handed on as it is; a digit that would
// take an amount, or the total, beyond the range of amounts is refused with a message.
TEST_F(KalkulatorOknoTest, TheTapeKeepsEveryDigitOfTheRange)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    const auto bezTysiecy = [](QString tekst) { return tekst.remove(FormatSettings().ThousandSeparator).toStdString(); };
    GdyPokazany(okno, [&] {
        TcalcStringGrid* sg = okno.SG;
        Wpisz(QStringLiteral("123456789012345,67"));
        Klawisz(Qt::Key_Return);
        Wpisz(QStringLiteral("0,01"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(bezTysiecy(sg->Cells(2, 1)), "123456789012345,67");
        EXPECT_EQ(bezTysiecy(okno.QE_suma->text()), "123456789012345,68");
        EXPECT_EQ(okno.Status().toStdString(), "");
        Wpisz(QStringLiteral("1234567890123456"));
        ASSERT_NE(sg->InplaceEditor(), nullptr);
        EXPECT_EQ(sg->InplaceEditor()->text().toStdString(), "123456789012345");
        EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres");
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(bezTysiecy(sg->Cells(2, 3)), "123456789012345,00");
        EXPECT_EQ(bezTysiecy(okno.QE_suma->text()), "246913578024690,68");
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    ZainstalujKalkulatorWOknach();
    Currency wynik;
    EXPECT_TRUE(Okna::PokazKalkulatorPrzepisz(wynik, rpSumator, {}));
    EXPECT_EQ(wynik, Currency::FromDecimalText(QStringLiteral("246913578024690.68")));

    GdyPokazany(okno, [&] {
        okno.SG->SetCell(1, 4);
        Wpisz(QStringLiteral("900000000000000"));
        Klawisz(Qt::Key_Return);
        // A total beyond the range is no figure: the message stands in its place, and nothing is handed on.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres") << i;
            EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres") << i;
            QTest::keyClick(&okno, Qt::Key_F10);
            EXPECT_TRUE(okno.isVisible()) << i;
            Wpisz(QStringLiteral("5"));
            Klawisz(Qt::Key_Return);
        }
        okno.QE_suma->setFocus();
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        // A sheet result no amount can hold stops the sheet as a formula error does.
        okno.TabSet1->setCurrentIndex(1);
        okno.SGA->setFocus();
        Wpisz(QStringLiteral("2*3"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(okno.Status().toStdString(), " Ok");
        okno.SGA->SetCells(1, 1, QStringLiteral("999999999999999*99"));
        QTest::keyClick(okno.SGA, Qt::Key_Return);
        EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres");
        EXPECT_FALSE(okno.CanSelectA);
    });
    Okna::PokazKalkulator();
}

// An amount at the end of the range keeps its digits when a lower precision is chosen: rounded, it would leave the
// range, so the tape shows its decimals and its total stays that amount.
TEST_F(KalkulatorOknoTest, TheTapeKeepsTheEndOfTheRangeAtAnyPrecision)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    const auto bezTysiecy = [](QString tekst) { return tekst.remove(FormatSettings().ThousandSeparator).toStdString(); };
    GdyPokazany(okno, [&] {
        okno.MI_Precyzje[4]->trigger();
        Wpisz(QStringLiteral("922337203685477,5807"));
        Klawisz(Qt::Key_Return);
        okno.MI_Precyzje[0]->trigger();
        QTest::keyClick(okno.SG, Qt::Key_Up);
        EXPECT_EQ(bezTysiecy(okno.SG->Cells(2, 1)), "922337203685477,5807");
        EXPECT_EQ(bezTysiecy(okno.QE_suma->text()), "922337203685477,5807");
        EXPECT_EQ(okno.Status().toStdString(), "");
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    ZainstalujKalkulatorWOknach();
    Currency wynik;
    EXPECT_TRUE(Okna::PokazKalkulatorPrzepisz(wynik, rpSumator, {}));
    EXPECT_EQ(wynik, Currency::FromDecimalText(QStringLiteral("922337203685477.5807")));
}

// The tape's total is exact whatever the order of its amounts: only the total has to fit. A total beyond the
// range shows the message in its place and F10 refuses it; the message goes once the total fits again.
TEST_F(KalkulatorOknoTest, TheTapeTotalIsExactWhateverTheOrderOfItsAmounts)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    const auto bezTysiecy = [](QString tekst) { return tekst.remove(FormatSettings().ThousandSeparator).toStdString(); };
    GdyPokazany(okno, [&] {
        Wpisz(QStringLiteral("900000000000000"));
        Klawisz(Qt::Key_Return);
        Wpisz(QStringLiteral("900000000000000"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres");
        QTest::keyClick(&okno, Qt::Key_F10);
        EXPECT_TRUE(okno.isVisible());
        Wpisz(QStringLiteral("-900000000000000"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(bezTysiecy(okno.QE_suma->text()), "900000000000000,00");
        EXPECT_EQ(okno.Status().toStdString(), "");
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    ZainstalujKalkulatorWOknach();
    Currency wynik;
    EXPECT_TRUE(Okna::PokazKalkulatorPrzepisz(wynik, rpSumator, {}));
    EXPECT_EQ(wynik, Currency(int64_t(900000000000000)));

    // Taking away the row that went beyond brings the total back, and takes the message away.
    GdyPokazany(okno, [&] {
        okno.SG->SetCell(1, 3);
        QTest::keyClick(okno.SG, Qt::Key_Delete);
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        okno.SG->SetCell(1, 2);
        QTest::keyClick(okno.SG, Qt::Key_Delete);
        EXPECT_EQ(bezTysiecy(okno.QE_suma->text()), "900000000000000,00");
        EXPECT_EQ(okno.Status().toStdString(), "");
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    EXPECT_TRUE(Okna::PokazKalkulatorPrzepisz(wynik, rpSumator, {}));
    EXPECT_EQ(wynik, Currency(int64_t(900000000000000)));
}

TEST_F(KalkulatorOknoTest, TheGridsHaveTheirColumns)
{
    TKalkTestowy okno(true);
    struct TKolumny {
        TcalcStringGrid* Siatka;
        QStringList Naglowki;
        QList<int> Szerokosci;
        int Wiersze;
    };
    // A negative width: the column takes what the grid has spare.
    for (const TKolumny& k : std::vector<TKolumny>{
             {okno.SG, {"Lp", "Znak", "Kwota"}, {24, -250, 216}, 17},
             {okno.SGA, {"Lp", "Wzór", "Kwota"}, {24, -110, 76}, 17},
             {okno.SG_Reszta, {"Lp", "Banknot / Bilon", "Waluta", "Ilość"}, {24, -187, 76, 76}, 14},
             {okno.SG_Nota,
              {"Lp", "Termin dok.", "Data zapłaty", "Spłata", "Odsetki"},
              {24, 71, 71, 76, -254},
              15}}) {
        SCOPED_TRACE(k.Siatka->objectName().toStdString());
        ASSERT_EQ(k.Siatka->columnCount(), k.Naglowki.size());
        QHeaderView* naglowek = k.Siatka->horizontalHeader();
        for (int c = 0; c < k.Naglowki.size(); ++c) {
            EXPECT_EQ(k.Siatka->Cells(c, 0), k.Naglowki[c]);
            if (k.Szerokosci[c] < 0) {
                EXPECT_EQ(naglowek->sectionResizeMode(c), QHeaderView::Stretch) << c;
                continue;
            }
            EXPECT_GE(k.Siatka->columnWidth(c), k.Szerokosci[c]) << c;
            EXPECT_GE(k.Siatka->columnWidth(c), naglowek->sectionSizeHint(c)) << c;
        }
        EXPECT_EQ(k.Siatka->RowCount(), k.Wiersze);
        EXPECT_GE(k.Siatka->verticalHeader()->defaultSectionSize(), 17);
    }
    EXPECT_EQ(okno.SGA->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(okno.SGA->selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(okno.SG_Reszta->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(okno.SG_Reszta->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(okno.SG_Nota->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(okno.AI_Zamknij->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(okno.AE_Wyczysc->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(okno.AI_ZamknijPrzepisz->shortcut(), QKeySequence(Qt::Key_F10));
}

TEST_F(KalkulatorOknoTest, TheSheetRefersToEarlierRows)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    GdyPokazany(okno, [&] {
        EXPECT_EQ(okno.Notebook1->currentIndex(), 1);
        TcalcStringGrid* sga = okno.SGA;
        sga->setFocus();
        Wpisz(QStringLiteral("2*3"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(sga->Cells(2, 1), QStringLiteral("6,00"));
        Klawisz(Qt::Key_Down);
        EXPECT_EQ(sga->Row(), 2);
        Wpisz(QStringLiteral("[1]+1"));
        Klawisz(Qt::Key_Return);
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
        // The evaluator's range error stops the handling with its text, as a formula error does.
        sga->SetCell(1, 1);
        sga->setFocus();
        Wpisz(QStringLiteral("1:200"));
        Klawisz(Qt::Key_Return);
        EXPECT_TRUE(okno.Status().startsWith(QStringLiteral("!!! "))) << okno.Status().toStdString();
        EXPECT_FALSE(okno.CanSelectA);
        // Clearing leaves an empty sheet that takes a formula in row 1 again.
        Klawisz(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(sga->InplaceEditor(), nullptr);
        EXPECT_TRUE(okno.CanSelectA);
        EXPECT_EQ(sga->Row(), 1);
        EXPECT_EQ(sga->Cells(0, 1), QStringLiteral("1"));
        EXPECT_TRUE(sga->Cells(1, 1).isEmpty());
        EXPECT_TRUE(sga->Cells(0, 2).isEmpty());
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("0,00"));
        sga->setFocus();
        Wpisz(QStringLiteral("4*5"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(sga->Cells(2, 1), QStringLiteral("20,00"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("20,00"));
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
        // The precision stays as it is on the change page, also by its shortcuts.
        QTest::keyClick(&okno, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(okno.PREC, 2);
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("87,70"));
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    ZainstalujKalkulatorWOknach();
    Currency przepisany;
    EXPECT_TRUE(Okna::PokazKalkulatorPrzepisz(przepisany, rpReszta, wartosci));
    EXPECT_EQ(przepisany, Currency(100));
    Currency wynik;

    GdyPokazany(okno, [&] {
        okno.QE_KwDoZaplaty->setFocus();
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    EXPECT_TRUE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta));
    EXPECT_EQ(wynik, Currency::FromDecimalText(QStringLiteral("87.70")));

    GdyPokazany(okno, [&] { QTest::keyClick(&okno, Qt::Key_Escape); });
    EXPECT_FALSE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta));
    EXPECT_EQ(wynik, Currency());
    Fkalk = nullptr;
    EXPECT_FALSE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta));
}

// A change beyond the range of amounts, or an amount paid beyond it, gives no change and no breakdown but the
// message of the range; the window opens and goes on computing.
TEST_F(KalkulatorOknoTest, AChangeBeyondTheRangeIsRefusedWithAMessage)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    const QList<Currency> wartosci = {Currency(int64_t(-900000000000000)), Currency(int64_t(900000000000000))};
    QStringList komunikaty;
    TMessageRedirect przekierowanie{true, [&komunikaty](const QString& ATekst) { komunikaty << ATekst; }};
    MessageRedirect = &przekierowanie;
    GdyPokazany(okno, [&] {
        EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres");
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        EXPECT_EQ(okno.SG_Reszta->Cells(1, 1).toStdString(), "");
        okno.QE_KwDoZaplaty->setFocus();
        QTest::keyClick(&okno, Qt::Key_F10);
        EXPECT_TRUE(okno.isVisible());
        okno.QE_KwWplacona->setFocus();
        okno.QE_KwDoZaplaty->SetValue(QVariant::fromValue(Currency::FromDecimalText(QStringLiteral("12.30"))));
        ASSERT_EQ(QApplication::focusWidget(), okno.QE_KwWplacona);
        okno.QE_KwWplacona->selectAll();
        Wpisz(QStringLiteral("1234567890123456"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        EXPECT_EQ(okno.SG_Reszta->Cells(1, 1).toStdString(), "");
        okno.QE_KwWplacona->selectAll();
        Wpisz(QStringLiteral("100"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "87,70");
        EXPECT_EQ(okno.SG_Reszta->Cells(1, 1).toStdString(), "50");
        EXPECT_EQ(okno.Status().toStdString(), "");
        // Leaving the field refuses it there, the focus stays, and the change of the amount before it goes at once.
        okno.QE_KwWplacona->selectAll();
        Wpisz(QStringLiteral("1234567890123456"));
        Klawisz(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), okno.QE_KwWplacona);
        EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Przekroczono zakres")});
        EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres");
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        EXPECT_EQ(okno.SG_Reszta->Cells(1, 1).toStdString(), "");
        EXPECT_EQ(okno.SG_Reszta->Cells(3, 1).toStdString(), "");
        okno.QE_KwWplacona->selectAll();
        Wpisz(QStringLiteral("100"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(okno.SG_Reszta->Cells(1, 1).toStdString(), "50");
        // F10 refuses a paid amount beyond the range, and the change of the amount before it goes too.
        okno.QE_KwWplacona->selectAll();
        Wpisz(QStringLiteral("1234567890123456"));
        QTest::keyClick(&okno, Qt::Key_F10);
        EXPECT_TRUE(okno.isVisible());
        EXPECT_EQ(okno.Status().toStdString(), "!!! Przekroczono zakres");
        EXPECT_EQ(okno.QE_suma->text().toStdString(), "Przekroczono zakres");
        EXPECT_EQ(okno.SG_Reszta->Cells(1, 1).toStdString(), "");
        okno.QE_KwWplacona->selectAll();
        Wpisz(QStringLiteral("100"));
        QTest::keyClick(&okno, Qt::Key_F10);
    });
    Currency wynik;
    EXPECT_NO_THROW(EXPECT_TRUE(PokazKalkulatorPrzepisz(0, 0, wynik, wartosci, rpReszta)));
    MessageRedirect = nullptr;
    EXPECT_EQ(wynik, Currency(100));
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
        // The date editors take digits into the locale's date mask.
        Wpisz(QStringLiteral("2024"));
        ASSERT_NE(nota->InplaceEditor(), nullptr);
        EXPECT_EQ(nota->InplaceEditor()->inputMask(), QStringLiteral("9999-99-99;_"));
        Wpisz(QStringLiteral("0101"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(nota->Cells(1, 1), QStringLiteral("2024-01-01"));
        EXPECT_EQ(nota->Col(), 2);
        Wpisz(QStringLiteral("20240131"));
        Klawisz(Qt::Key_Return);
        Wpisz(QStringLiteral("1000.00"));
        Klawisz(Qt::Key_Return);
        EXPECT_EQ(nota->Cells(3, 1), QStringLiteral("1000,00"));
        EXPECT_EQ(nota->Cells(4, 1), QStringLiteral("10,68"));
        EXPECT_EQ(okno.Status(), QStringLiteral(" OK"));
        EXPECT_EQ(okno.QE_suma->text(), QStringLiteral("10,68"));
        nota->SetCell(1, 1);
        nota->SetCells(1, 1, QStringLiteral("2024-13-01"));
        QTest::keyClick(nota, Qt::Key_Return);
        EXPECT_EQ(okno.Status(), QStringLiteral("!!! Błędny format daty w polu \"Tremin dok.\""));
        // A date editor left with its empty mask empties the cell and computes nothing.
        nota->SetCell(1, 2);
        nota->setFocus();
        Wpisz(QStringLiteral("1"));
        Klawisz(Qt::Key_Backspace);
        Klawisz(Qt::Key_Return);
        EXPECT_TRUE(nota->Cells(1, 2).isEmpty());
        EXPECT_EQ(okno.Status(), QStringLiteral("!!! Błędny format daty w polu \"Tremin dok.\""));
        Zapisz(okno, "kalkulator-odsetki");
    });
    okno.PrzygotujPokazanie(false, 0, 0, {}, rpNota);
    okno.ShowModal();
}

// Keys typed at once after the calculator opens go into its page: the tape opened from the menu, the sheet a
// data-entry window opens it on, the tape again, which takes the keys from the sheet's field, and the change page
// opened with its amounts, whose paid amount is typed over.
TEST_F(KalkulatorOknoTest, ItOpensReadyForTypingIntoItsPage)
{
    TKalkTestowy okno(false);
    Fkalk = &okno;
    ZainstalujKalkulatorWOknach();
    const struct {
        // The page asked for; none from the menu.
        std::optional<uint8_t> Strona;
        QList<Currency> Wartosci;
        const char* Wpis;
        const char* Suma;
    } przypadki[] = {
        {std::nullopt, {}, "12,5", "12,50"},
        {rpArkusz, {}, "2*3", "6,00"},
        {rpSumator, {}, "7,5", "20,00"},
        {rpReszta, {Currency::FromDecimalText(QStringLiteral("12.30")), Currency(100)}, "50", "37,70"},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.Wpis);
        GdyPokazany(okno, [&] {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            Wpisz(QLatin1String(przypadek.Wpis));
            Klawisz(Qt::Key_Return);
            EXPECT_EQ(okno.QE_suma->text(), QLatin1String(przypadek.Suma));
        });
        if (przypadek.Strona) {
            Currency wynik;
            Okna::PokazKalkulatorPrzepisz(wynik, *przypadek.Strona, przypadek.Wartosci);
        } else {
            Okna::PokazKalkulator();
        }
    }
}
