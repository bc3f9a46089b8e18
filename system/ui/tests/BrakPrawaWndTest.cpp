#include "foundation/messages/uKomunikatyQOR.h"
#include "system/rights/ui/BrakPrawaWnd.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(BrakPrawaWndTest, StaircaseRedirectAndOtherOperator)
{
    TfBrakPrawaWnd wnd;
    QStringList received;
    TMessageRedirect redirect{true, [&](const QString& text) { received << text; }};
    MessageRedirect = &redirect;
    wnd.Run(bdOpcja, QString(), true);
    EXPECT_TRUE(wnd.BB_InnyOperator->isVisibleTo(&wnd));
    wnd.Run(bdFirma, QStringLiteral("A#B#C"), false);
    EXPECT_FALSE(wnd.BB_InnyOperator->isVisibleTo(&wnd));
    EXPECT_EQ(wnd.Memo1->toPlainText(), "-A\n  -B\n    -C");
    EXPECT_EQ(wnd.size(), QSize(336, 166));
    EXPECT_EQ(wnd.Notebook1->currentIndex(), 0);
    wnd.SB_Szczegoly->click();
    EXPECT_EQ(wnd.Notebook1->currentIndex(), 1);
    // A picture of the details page to look at.
    EXPECT_TRUE(wnd.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/BrakPrawaWnd.png")));
    wnd.SB_Szczegoly->click();
    EXPECT_EQ(wnd.Notebook1->currentIndex(), 0);
    EXPECT_EQ(received, QStringList({"Opis braku dostępu",
                                     "Brak dostępu do firmy Brak dostępu dla użytkownika na poziomie: A#B#C"}));
    // The button's handler alone decides; the window is not shown here.
    wnd.BB_InnyOperator->click();
    EXPECT_FALSE(wnd.PrawoOdInnyOperator());
    wnd.SetOnInnyOperatorEv([](TfBrakPrawaWnd*, bool&, int32_t) {});
    wnd.BB_InnyOperator->click();
    EXPECT_FALSE(wnd.PrawoOdInnyOperator());
    wnd.SetOnInnyOperatorEv([](TfBrakPrawaWnd*, bool& jest, int32_t) { jest = true; });
    wnd.BB_InnyOperator->click();
    EXPECT_TRUE(wnd.PrawoOdInnyOperator());
    PokazBrakPrawaDoFirmy(QStringLiteral("Firma : \"ALFA\""));
    EXPECT_EQ(received.last(), "Brak dostępu do firmy Brak dostępu dla użytkownika na poziomie: Firma : \"ALFA\"");
    MessageRedirect = nullptr;
}

// Installed, the shared window answers the rights module: the refusal of an option with its level, and
// no right from another operator.
TEST(BrakPrawaWndTest, TheInstalledWindowAnswersTheRightsModule)
{
    ZainstalujOknoBrakuPrawa();
    QStringList received;
    TMessageRedirect redirect{true, [&](const QString& text) { received << text; }};
    MessageRedirect = &redirect;
    const TPrawoOdInnego odInnego = PokazBrakPrawaHandler(bdOpcja, QStringLiteral("Program#Okno A"), true);
    MessageRedirect = nullptr;
    PokazBrakPrawaHandler = nullptr;
    EXPECT_FALSE(odInnego.Jest);
    EXPECT_EQ(odInnego.Id_Operator, 0);
    EXPECT_EQ(received, QStringList{"Brak dostępu Brak dostępu dla grupy użytkowników na poziomie: Program#Okno A"});
}

} // namespace
