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
    const QString menuOkno = QStringLiteral("menu=MIG_Okno; czekajNa=QMenu");
    const QString nastepne = QStringLiteral("klik=AO_WNext");
    const QString zlicz = QStringLiteral("klawisz=Ctrl+L; czekajNa=TfRE_Zlicz");
    // Each list's command, its window class and how many of its windows open; from the second on, the command
    // offers "[Nowe okno]".
    const struct {
        const char* Akcja;
        const char* Klasa;
        int Ile;
    } listy[] = {{"AN_DefDok", "TfDefDok", 4},
                 {"AN_BankiFirmy", "TfBankiFirmy", 3},
                 {"AN_Uzytkownicy", "TfUzytkownicy", 2},
                 {"AN_ParamNaDate", "TfParamNaDateWart", 1}};
    QStringList kroki;
    QStringList okna;
    for (const auto& lista : listy)
        for (int i = 0; i < lista.Ile; ++i) {
            kroki << QStringLiteral("klik=%1; czekajNa=%2").arg(QLatin1String(lista.Akcja), QLatin1String(lista.Klasa));
            okna << QStringLiteral("%1:").arg(QLatin1String(lista.Klasa));
            if (i > 0)
                okna << QStringLiteral("QMenu: tekst=[Nowe okno]; klik=%1_NoweOkno; klawisz=Esc")
                            .arg(QLatin1String(lista.Akcja));
        }
    kroki << QStringLiteral("klik=AO_WTitle") << menuOkno;
    // Creation order: the first "Definicje dokumentów" follows "Parametr na datę", then the other lists.
    for (const int krokow : {1, 4, 3, 2}) {
        for (int i = 0; i < krokow; ++i)
            kroki << nastepne;
        kroki << zlicz << menuOkno;
    }
    kroki << QStringLiteral("klawisz=F5; czekajNa=TfKomunikat; klik=AO_Exit");

    QStringList odpowiedzi = QStringList{QStringLiteral("TfProgramMNU: %1").arg(kroki.join(QStringLiteral("; ")))} + okna;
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
                                      "klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfKonfigWygl: klawisz=Esc"),
                       QStringLiteral("TfKomunikat: tekst=Sprawdzenie aktywnych transakcji; klawisz=Esc"),
                       QStringLiteral("TfParamNaDateWart: klik=AD_Popraw"),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić ?; klawisz=Esc"), Wyjscie}),
              0)
        << Log.toStdString();
}

} // namespace
