/*
 * Drives the window of printer control codes with key presses and clicks, and compares what its
 * edits show with the device's current type and with "KodyDruk.ini" in the shared folder. Choosing
 * a type in the list changes the device's type at once, while typed codes reach the file only
 * through the Ok button. Adding a type opens a modal question for its name, so the answer has to
 * be prepared before the click that opens it.
 */
#include "platform/rtl/IniFile.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/ui/oKodyDruk.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "testing/TimeBounds.h"
#include "windows/dialogs/CzytajCos.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/edits/QEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class KodyDrukOkno : public uitest::Instalacja {
protected:
    // The base class has written "KodyDruk.ini" by the time this body runs, so the EPSON section
    // is there to be chosen.
    KodyDrukOkno() { Urzadzenie.SetAktDruk(QStringLiteral("EPSON")); }

    QStringList Typy(const TfKodyDruk& okno) const
    {
        QStringList typy;
        for (int i = 0; i < okno.CBNameDruk->count(); ++i)
            typy << okno.CBNameDruk->itemText(i);
        return typy;
    }
    // Answers the name question with the typed name.
    void OdpowiedzNazwa(const TfKodyDruk& okno, const QString& nazwa)
    {
        // This only starts a timer and returns; the answer is typed later, from the event loop of
        // the question. The name is therefore captured by value, and okno is passed so that it is
        // not itself taken for the question. An empty name types nothing, and Return then confirms
        // an empty edit.
        GdyOtwarte(&okno, [nazwa](QWidget* w) {
            auto* pytanie = qobject_cast<TfCzytajCos*>(w);
            ASSERT_NE(pytanie, nullptr);
            EXPECT_EQ(pytanie->Label1->text(), QStringLiteral("Podaj nazwe drukarki"));
            QTest::keyClicks(pytanie->Edit, nazwa);
            QTest::keyClick(pytanie->Edit, Qt::Key_Return);
        });
    }

    TAllPrinter Urzadzenie;
};

TEST_F(KodyDrukOkno, ShowsTheTypesOfTheSharedFileAndTheCurrentCodes)
{
    TfKodyDruk okno(Urzadzenie, nullptr);
    okno.show();
    QApplication::setActiveWindow(&okno);
    // The edits need not be filled when show() returns, so the event loop runs until the caption
    // appears; a timeout ends the test before anything is compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno.BBzapisz->text() == QStringLiteral("&Ok"); }, vhtest::EventWaitMs));
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Kody sterujące drukarki"));
    // Sections are listed in the order of the file, and DBF counts as a type although it holds no
    // control codes.
    EXPECT_EQ(Typy(okno), (QStringList{QStringLiteral("EPSON"), QStringLiteral("OKI"), QStringLiteral("DBF")}));
    EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("EPSON"));
    EXPECT_EQ(okno.Einit->text(), QStringLiteral("27#64"));
    EXPECT_EQ(okno.Eclose->text(), QStringLiteral("12"));
    EXPECT_EQ(okno.Ecpi10->text(), QStringLiteral("18"));
    EXPECT_EQ(okno.Emaz->text(), QStringLiteral("27#116#3"));
    // The EPSON section has no key for this code, and a missing key shows as an empty edit.
    EXPECT_TRUE(okno.Ewytloff->text().isEmpty());
    Zdjecie(okno, QStringLiteral("KodyDruk"));
}

TEST_F(KodyDrukOkno, AChangeOfTypeDropsTheUnsavedEditsAndSavingWritesThem)
{
    TfKodyDruk okno(Urzadzenie, nullptr);
    okno.show();
    QApplication::setActiveWindow(&okno);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno.Einit->text() == QStringLiteral("27#64"); }, vhtest::EventWaitMs));
    // With the old text selected, typing replaces "27#64" instead of adding to it.
    okno.Einit->selectAll();
    QTest::keyClicks(okno.Einit, QStringLiteral("1#2"));
    okno.CBNameDruk->setFocus();
    // One step down from EPSON is OKI, the next section in the file.
    QTest::keyClick(okno.CBNameDruk, Qt::Key_Down);
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("OKI"));
    EXPECT_EQ(okno.Einit->text(), QStringLiteral("7"));
    // The edit now shows OKI's code and the file still has EPSON's old one, so the typed "1#2" was
    // written nowhere.
    EXPECT_EQ(TIniFile(PlikKodow()).ReadString(QStringLiteral("EPSON"), QStringLiteral("Init"), QString()),
              QStringLiteral("27#64"));

    okno.EwytlOn->setFocus();
    QTest::keyClicks(okno.EwytlOn, QStringLiteral("27#69"));
    QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_EQ(TIniFile(PlikKodow()).ReadString(QStringLiteral("OKI"), QStringLiteral("WytluscOn"), QString()),
              QStringLiteral("27#69"));
    // The file keeps the code as the typed text, while KodySter holds its decoded form; saving has
    // to bring both up to date.
    EXPECT_EQ(Urzadzenie.KodySter.WytluscOn, KodyDruk::Dekoduj(QStringLiteral("27#69")));
}

TEST_F(KodyDrukOkno, ANewTypeGetsEmptyCodesAndAnExistingNameKeepsItsCodes)
{
    TfKodyDruk okno(Urzadzenie, nullptr);
    okno.show();
    QApplication::setActiveWindow(&okno);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno.Einit->text() == QStringLiteral("27#64"); }, vhtest::EventWaitMs));

    // Must come before the click: the question is answered by the timer started here.
    OdpowiedzNazwa(okno, QStringLiteral("Nowa"));
    QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("Nowa"));
    EXPECT_TRUE(Typy(okno).contains(QStringLiteral("Nowa")));
    EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("Nowa"));
    EXPECT_TRUE(okno.Einit->text().isEmpty());
    const TIniFile ini(PlikKodow());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nowa"), QStringLiteral("WysStr"), QString()), QStringLiteral("10"));
    for (const char* klucz : {"Init", "Close", "z1on", "Mazovia", "PochylOff", "KodyTextClose"}) {
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Nowa"), QString::fromLatin1(klucz))) << klucz;
        // The default "x" would come back for a missing key, so an empty result means that the key
        // is stored with an empty value.
        EXPECT_TRUE(ini.ReadString(QStringLiteral("Nowa"), QString::fromLatin1(klucz), QStringLiteral("x")).isEmpty())
            << klucz;
    }

    // Naming a type that already exists selects it; its codes must not be overwritten with the
    // empty ones of a new type.
    OdpowiedzNazwa(okno, QStringLiteral("EPSON"));
    QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("EPSON"));
    EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("EPSON"));
    EXPECT_EQ(okno.Einit->text(), QStringLiteral("27#64"));
    EXPECT_EQ(TIniFile(PlikKodow()).ReadString(QStringLiteral("EPSON"), QStringLiteral("Init"), QString()),
              QStringLiteral("27#64"));

    // Sections ignore case: another spelling is the same type, selected as it is listed.
    OdpowiedzNazwa(okno, QStringLiteral("oki"));
    QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("OKI"));
    EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("OKI"));
    EXPECT_EQ(okno.Einit->text(), QStringLiteral("7"));
    EXPECT_EQ(TIniFile(PlikKodow()).ReadString(QStringLiteral("OKI"), QStringLiteral("Init"), QString()),
              QStringLiteral("7"));
}

TEST_F(KodyDrukOkno, ATypeInUseInAnotherSpellingIsSelectedAndSavingKeepsIt)
{
    // The device is given the lower-case spelling before the window opens; the window has to find
    // the section "OKI" and hand that spelling back on saving.
    Urzadzenie.SetAktDruk(QStringLiteral("oki"));
    TfKodyDruk okno(Urzadzenie, nullptr);
    okno.show();
    QApplication::setActiveWindow(&okno);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno.Einit->text() == QStringLiteral("7"); }, vhtest::EventWaitMs));
    EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("OKI"));
    QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("OKI"));
    EXPECT_EQ(Urzadzenie.KodySterIni.Init, QStringLiteral("7"));
}

TEST_F(KodyDrukOkno, ACancelledOrEmptyNameChangesNothing)
{
    TfKodyDruk okno(Urzadzenie, nullptr);
    okno.show();
    QApplication::setActiveWindow(&okno);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okno.Einit->text() == QStringLiteral("27#64"); }, vhtest::EventWaitMs));
    // The raw bytes are kept, so a rewrite of the file that changed only its layout would be
    // noticed too.
    const QByteArray przed = Kody();
    okno.Einit->setFocus();
    okno.Einit->selectAll();
    QTest::keyClicks(okno.Einit, QStringLiteral("1#2"));
    OdpowiedzNazwa(okno, QString());
    QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
    // The second refusal closes the question with Escape, where the first confirmed an empty name.
    GdyOtwarte(&okno, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
    // Back in the window (after the question, or from another program) the typed codes are still there.
    okno.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&okno));
    EXPECT_EQ(Kody(), przed);
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("EPSON"));
    EXPECT_EQ(okno.Einit->text(), QStringLiteral("1#2"));
}

} // namespace
