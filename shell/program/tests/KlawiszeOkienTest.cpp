#include "shell/program/tests/ProgramNaDemo.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The keys of the program's windows pressed as a person presses them: a list's keys act in the active list among
// many, and Escape closes the windows that ask.
namespace {

class KlawiszeOkienTest : public programtest::TProgramNaDemo {};

// Ten lists open and tiled (4 "Definicje dokumentów", 3 "Banki firmy", 2 "Użytkownicy", 1 "Parametr na datę"),
// each made active in turn after the main window's "Okno" menu was shown over another one, which merges that one's
// items there: Ctrl+L counts the active list (its grouping offers that list's own column), F5 on "Parametr na
// datę" asks about its edit, and no key is ambiguous.
TEST_F(KlawiszeOkienTest, EveryListsKeysActInTheActiveListOnly)
{
    const QString menuOkno = QStringLiteral("menu=MIG_Okno; czekaj=50");
    const QString nastepne = QStringLiteral("klik=AO_WNext");
    const QString zlicz = QStringLiteral("klawisz=Ctrl+L; czekaj=50");
    QStringList kroki = {QStringLiteral("klik=AN_DefDok")};
    for (const char* lista : {"AN_DefDok", "AN_DefDok", "AN_DefDok", "AN_BankiFirmy", "AN_BankiFirmy",
                              "AN_BankiFirmy", "AN_Uzytkownicy", "AN_Uzytkownicy", "AN_ParamNaDate"})
        kroki << QStringLiteral("klik=%1; czekaj=100").arg(QLatin1String(lista));
    kroki << QStringLiteral("klik=AO_WTitle") << menuOkno;
    // Creation order: the first "Definicje dokumentów" follows "Parametr na datę", then the other lists.
    for (const int krokow : {1, 4, 3, 2}) {
        for (int i = 0; i < krokow; ++i)
            kroki << nastepne;
        kroki << zlicz << menuOkno;
    }
    kroki << QStringLiteral("klawisz=F5; czekaj=50; klik=AO_Exit");

    QStringList odpowiedzi = {QStringLiteral("TfProgramMNU: %1").arg(kroki.join(QStringLiteral("; ")))};
    for (const char* lista : {"AN_DefDok", "AN_DefDok", "AN_DefDok", "AN_BankiFirmy", "AN_BankiFirmy", "AN_Uzytkownicy"})
        odpowiedzi << QStringLiteral("QMenu: tekst=[Nowe okno]; klik=%1_NoweOkno; klawisz=Esc").arg(QLatin1String(lista));
    for (int i = 0; i < 5; ++i)
        odpowiedzi << QStringLiteral("QMenu: tekst=Sąsiadująco; klawisz=Esc");
    for (const char* kolumna : {"Skrót", "Nazwa banku", "Login", "Obowiązuje od"})
        odpowiedzi << QStringLiteral("TfRE_Zlicz: klik=RB_Grup; wybierz=CB_KolGrup:%1; klik=Anuluj")
                          .arg(QString::fromUtf8(kolumna));
    odpowiedzi << QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić; klik=Nie") << Wyjscie;
    ASSERT_EQ(Uruchom(odpowiedzi), 0) << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("Ambiguous shortcut overload"))) << Log.toStdString();
}

// Escape closes "Ustawienia wyglądu" without OK, the open-transaction check's question without a check, and an
// edit's "Czy na pewno poprawić ?" as its "Nie" does: no edit window follows.
TEST_F(KlawiszeOkienTest, EscapeClosesTheLookSettingsTheTransactionQuestionAndTheEditQuestion)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AS_WygladProgramu; klik=AN_MonitorTransakcji; "
                                      "klik=AN_ParamNaDate; czekaj=300; klik=AO_Exit"),
                       QStringLiteral("TfKonfigWygl: klawisz=Esc"),
                       QStringLiteral("TfKomunikat: tekst=Sprawdzenie aktywnych transakcji; klawisz=Esc"),
                       QStringLiteral("TfParamNaDateWart: klik=AD_Popraw"),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić ?; klawisz=Esc"), Wyjscie}),
              0)
        << Log.toStdString();
}

} // namespace
