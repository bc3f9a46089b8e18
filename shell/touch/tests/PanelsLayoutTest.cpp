/*
 * Opens touch windows one after another under an application font scaled by the test parameter,
 * and expects the layout check to report no faults. The test walks a table that pairs a name with
 * a factory, so a further window needs just another row. The font is set before a window is built,
 * and the window is saved as a picture after its check.
 */
#include "shell/touch/KalkulatorPanel.h"
#include "shell/touch/Klawiatura.h"
#include "shell/touch/KlawiaturaNumerPanel.h"
#include "shell/touch/RE_FormaPanelPodstawa.h"
#include "testing/WindowLayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TOkno {
    const char* Nazwa;
    // A factory, not a ready widget: the table is set up at namespace scope, while a QWidget needs
    // an existing QApplication.
    std::function<std::unique_ptr<QWidget>()> Utworz;
};

// Kept at namespace scope so that the address given to SetDodInfo stays valid as long as the
// window lives.
const QMap<QString, QString> DodatkoweInformacje = {
    {QStringLiteral("Kontrahent"), QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe „Źródło” spółka z o.o.")},
    {QStringLiteral("Magazyn główny"), QStringLiteral("Żółta hala, regał 12")}};

// A touch panel as the program's panels make it: captions on its buttons and the calculator shown.
std::unique_ptr<QWidget> PanelZPrzyciskami()
{
    auto panel = std::make_unique<TfRE_FormaPanelPodstawa>();
    panel->SB_Left->setText(QStringLiteral("Wyjście z programu"));
    panel->SB_Cent->setText(QStringLiteral("Zatwierdź dokument"));
    panel->SB_Right->setText(QStringLiteral("Następny krok"));
    for (QPushButton* b : {panel->SB_Left, panel->SB_Cent, panel->SB_Right, panel->SB_Kalkulator})
        b->show();
    panel->resize(1024, 768);
    return panel;
}

const TOkno Okna[] = {
    {"KalkulatorPanel",
     [] {
         auto okno = std::make_unique<TfKalkulatorPanel>();
         okno->SB_Zapisz->show();
         okno->SB_Zamknij->setText(QStringLiteral("Anuluj"));
         return std::unique_ptr<QWidget>(std::move(okno));
     }},
    {"PanelKlawiatura", [] { return std::unique_ptr<QWidget>(std::make_unique<TPanelKlawiatura>()); }},
    {"KlawiaturaNumerPanel",
     [] {
         auto okno = std::make_unique<TfKlawiaturaNumerPanel>();
         okno->SetTopLabel(QStringLiteral("Ilość wydawanego towaru"));
         okno->SetDodInfo(&DodatkoweInformacje);
         return std::unique_ptr<QWidget>(std::move(okno));
     }},
    {"FormaPanelPodstawa", PanelZPrzyciskami},
};

class PanelsLayoutTest : public ::testing::TestWithParam<double> {};

// Every touch window shows each caption whole, nothing over anything else, at the usual font and a larger one.
TEST_P(PanelsLayoutTest, NoCaptionIsCutOrCovered)
{
    const vhtest::TScaledAppFont czcionka(GetParam());
    for (const TOkno& opis : Okna) {
        SCOPED_TRACE(opis.Nazwa);
        std::unique_ptr<QWidget> okno = opis.Utworz();
        okno->show();
        // A window that is not exposed ends the run for this factor, the later windows included; a
        // layout fault is only recorded, so the picture is still saved.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        EXPECT_EQ(vhtest::LayoutFaults(*okno), std::vector<std::string>());
        // At factor 1.6 the first window gives KalkulatorPanel-160.png; factors equal to two
        // decimals would overwrite each other's pictures.
        okno->grab().save(
            QStringLiteral(QT_TESTCASE_BUILDDIR "/%1-%2.png").arg(QLatin1String(opis.Nazwa)).arg(int(GetParam() * 100)));
    }
}

INSTANTIATE_TEST_SUITE_P(Czcionki, PanelsLayoutTest, ::testing::Values(1.0, 1.6));

} // namespace
