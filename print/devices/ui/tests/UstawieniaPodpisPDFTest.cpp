/*
 * Drives the PDF signature settings window against a test certificate store and checks what a user
 * would meet. Most tests fill the controls through SetStartData, act on a button or list, and then
 * read widget states, GetEndData or the dialog result. The window builds its certificate list from
 * the store folder given to its constructor, so the indexes expected here follow the store's
 * order: the CA at 0, the signer at 1. Messages raised by the window are read through the
 * fixture's FMessages.
 */
#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"
#include "print/devices/pdf/PodpisPDF.h"
#include "print/devices/tests/TestCertificates.h"
#include "print/devices/ui/fUstawieniaPodpisPDF.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class UstawieniaPodpisPDFTest : public pdftest::TCertificatesSuite {
protected:
    // Shown() hands out the list itself, so a test that clicks several times clears it before each
    // click to see only the new message.
    pdftest::TMessages FMessages;
};

// True only when all four fields and both group boxes are enabled. A false result therefore means
// that at least one of them is disabled, not that every one is.
bool BoxEnabled(const TfUstawieniaPodpisPDF& window)
{
    return window.QE_X->isEnabled() && window.QE_Y->isEnabled() && window.QE_S->isEnabled() && window.QE_W->isEnabled()
           && window.GB_Przesuniecie->isEnabled() && window.GB_Rozmiar->isEnabled();
}

} // namespace

TEST_F(UstawieniaPodpisPDFTest, ShowsItsControlsAndThePicture)
{
    TfUstawieniaPodpisPDF window(Certs->Store());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Konfiguracja podpisu PDF"));
    ASSERT_EQ(window.CB_Rodzaj->Items().Count(), 3);
    EXPECT_EQ(window.CB_Rodzaj->Items().Strings(0), QStringLiteral("Niewidoczny"));
    EXPECT_EQ(window.CB_Rodzaj->Items().Strings(1), QStringLiteral("Widoczny"));
    EXPECT_EQ(window.CB_Rodzaj->Items().Strings(2), QStringLiteral("MDP"));
    EXPECT_EQ(window.CB_Rodzaj->ItemIndex(), 0);
    EXPECT_TRUE(window.RB_Cert_Plik->isChecked());
    EXPECT_EQ(window.E_Haslo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.QE_X->typdanych(), TINTEGER);
    ASSERT_EQ(window.CB_Cert->Items().Count(), 2);
    EXPECT_EQ(window.CB_Cert->Items().Strings(0), QStringLiteral("Właściciel: Test CA, Emitent: Test CA"));
    EXPECT_EQ(window.CB_Cert->Items().Strings(1), QStringLiteral("Właściciel: Jan Kowalski, Emitent: Test CA"));
    EXPECT_EQ(TfUstawieniaPodpisPDF::FiltrDialogu(TfUstawieniaPodpisPDF::FiltrCertyfikatow()),
              QStringLiteral("Certyfikat PKCS#12 (*.pfx *.p12);;Wszystkie (*.*)"));

    window.SetStartData(QStringLiteral("Jan Kowalski"), QStringLiteral("Zatwierdzam"), 1, true,
                        Certs->File("signer.pfx"), QStringLiteral("tajne"), false, QString());
    // SetStartData has no arguments for the position and size, so they go straight into the
    // fields; kind 1 was chosen above because it is the kind that enables them.
    window.QE_X->SetValue(150);
    window.QE_Y->SetValue(250);
    window.QE_S->SetValue(60);
    window.QE_W->SetValue(20);
    window.show();
    window.FormActivate();
    QApplication::processEvents();
    // A platform may refuse to activate the window, and then no widget can hold the focus; the
    // check counts only when the window is active.
    EXPECT_TRUE(window.E_Autor->hasFocus() || !window.isActiveWindow());
    // The buttons sit under the panel, clear of its settings and inside the window.
    for (const QWidget* button : {window.BBzapisz, window.BBanuluj, window.BBpomoc}) {
        // QRect::bottom() is y + height - 1: a panel at y 0 with height 100 gives 99, so a button
        // passes from y 99 on.
        EXPECT_GE(button->y(), window.Pedycja->geometry().bottom()) << button->objectName().toStdString();
        EXPECT_LE(button->geometry().bottom(), window.height()) << button->objectName().toStdString();
    }
    // The picture is left in the build folder to be looked at; the test checks only that it could
    // be written, not what it shows.
    const QString png = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("UstawieniaPodpisPDF.png"));
    EXPECT_TRUE(window.grab().save(png));
}

TEST_F(UstawieniaPodpisPDFTest, KindAndSourceDecideWhatCanBeEdited)
{
    TfUstawieniaPodpisPDF window(Certs->Store());
    // Kind 1 comes twice, the second time after kind 2, to show that the box is enabled again on
    // the same window and not just disabled once.
    const QList<std::pair<int, bool>> kinds{{0, false}, {1, true}, {2, false}, {1, true}};
    for (const auto& [kind, box] : kinds) {
        window.SetStartData({}, {}, kind, true, {}, {}, false, {});
        EXPECT_EQ(BoxEnabled(window), box) << kind;
    }
    // The loop left the file as the source, so this click is a real change; the click back below
    // must undo every effect on the password, the file button and the list.
    window.RB_Cert_klucz->click();
    EXPECT_FALSE(window.RB_Cert_Plik->isChecked());
    EXPECT_FALSE(window.E_Haslo->isEnabled());
    EXPECT_FALSE(window.SB_Plik_Cert->Enabled());
    EXPECT_TRUE(window.CB_Cert->isEnabled());
    // The path field stays enabled with either source, unlike the password and the file button.
    EXPECT_TRUE(window.E_PlikCert->isEnabled());
    window.RB_Cert_Plik->click();
    EXPECT_FALSE(window.RB_Cert_klucz->isChecked());
    EXPECT_TRUE(window.E_Haslo->isEnabled());
    EXPECT_TRUE(window.SB_Plik_Cert->Enabled());
    EXPECT_FALSE(window.CB_Cert->isEnabled());

}

// A store file that needs its password gives no certificate: the window names it, says why and what serves instead.
TEST_F(UstawieniaPodpisPDFTest, AStoreFileThatNeedsItsPasswordIsNamedWithTheReason)
{
    // The window is not shown yet, so isVisible() would be false for every child; isHidden() tells
    // whether the note itself was hidden.
    TfUstawieniaPodpisPDF plain(Certs->Store());
    EXPECT_TRUE(plain.L_Pominiete->isHidden());

    const vhtest::TempDir store;
    for (const QString& name : {QStringLiteral("ca.p12"), QStringLiteral("signer.p12")})
        ASSERT_TRUE(QFile::copy(QDir(Certs->Store()).filePath(name), store.File(name)));
    // The protected file gets a name of its own, so that the note can be matched to it. Three
    // files go into the folder, but only the two that open without a password reach the list.
    ASSERT_TRUE(QFile::copy(Certs->File("signer.pfx"), store.File(QStringLiteral("zamkniety.pfx"))));
    TfUstawieniaPodpisPDF window(store.Path());
    EXPECT_EQ(window.CB_Cert->Items().Count(), 2);
    window.show();
    window.FormActivate();
    // A radio button reacts only on its indicator and label. The default click at the widget's
    // centre could miss them when the button is wider than its text, so the click goes near the
    // left edge.
    QTest::mouseClick(window.RB_Cert_klucz, Qt::LeftButton, {}, QPoint(5, window.RB_Cert_klucz->height() / 2));
    EXPECT_TRUE(window.CB_Cert->isEnabled());
    ASSERT_TRUE(window.L_Pominiete->isVisible());
    const QString tekst = window.L_Pominiete->text();
    EXPECT_TRUE(tekst.contains(QStringLiteral("zamkniety.pfx: Plik PKCS#12 jest chroniony hasłem"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("certyfikat z pliku, z jego hasłem"))) << tekst.toStdString();
    // The note stands under the store's list, over the buttons, inside the window.
    EXPECT_GE(window.L_Pominiete->y(), window.CB_Cert->geometry().bottom());
    EXPECT_LE(window.L_Pominiete->geometry().bottom(), window.Pedycja->height());
    for (const QWidget* button : {window.BBzapisz, window.BBanuluj}) {
        EXPECT_GE(button->y(), window.Pedycja->geometry().bottom());
        EXPECT_LE(button->geometry().bottom(), window.height());
    }
    EXPECT_TRUE(window.grab().save(
        QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("UstawieniaPodpisPDF-pominiete.png"))));
}

TEST_F(UstawieniaPodpisPDFTest, OneClickOnTheFileButtonAsksForTheFileOnce)
{
    TfUstawieniaPodpisPDF window(Certs->Store());
    window.show();
    int asked = 0;
    // This callback stands in for the file dialog, so the test never blocks on a modal window; it
    // also checks the filter it is handed.
    window.WybierzPlik = [&asked](QWidget*, const QString& filter) {
        ++asked;
        EXPECT_EQ(filter, QStringLiteral("Certyfikat PKCS#12 (*.pfx *.p12);;Wszystkie (*.*)"));
        return QStringLiteral("/certyfikaty/jan.pfx");
    };
    QTest::mouseClick(window.SB_Plik_Cert->Arrow(), Qt::LeftButton);
    // The count would be 2 if a single click reached the handler by two routes.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.E_PlikCert->text(), QStringLiteral("/certyfikaty/jan.pfx"));

    window.WybierzPlik = [&asked](QWidget*, const QString&) {
        ++asked;
        // An empty name means the choice was cancelled: the window must ask again but keep the
        // path it already had.
        return QString();
    };
    QTest::mouseClick(window.SB_Plik_Cert->Arrow(), Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(window.E_PlikCert->text(), QStringLiteral("/certyfikaty/jan.pfx"));
}

TEST_F(UstawieniaPodpisPDFTest, StartAndEndDataGoRoundTheControls)
{
    TfUstawieniaPodpisPDF window(Certs->Store());
    TPodpisPDF store(Certs->Store());
    const QString signer = store.Certyfikaty().at(1)->PublicKeyHash();
    const QString ca = store.Certyfikaty().at(0)->PublicKeyHash();
    struct Case {
        QString Hash;
        int Selected;
    };
    // The cases share one window, so their order counts: the unknown hash "0123" comes right after
    // the signer's, when index 1 is already selected, and must end at 1 too.
    for (const Case& c : {Case{ca, 0}, Case{signer, 1}, Case{QStringLiteral("0123"), 1}, Case{signer.toUpper(), 1}}) {
        window.SetStartData(QStringLiteral("Autor"), QStringLiteral("Powód"), 2, false, QStringLiteral("/a.pfx"),
                            QStringLiteral("hasło"), true, c.Hash);
        EXPECT_EQ(window.CB_Cert->ItemIndex(), c.Selected) << c.Hash.toStdString();
        QString autor, powod, path, haslo, hash;
        // The three start values differ from the expected 2, false and true, so an argument that
        // GetEndData left untouched would fail the checks.
        int rodzaj = -1;
        bool plik = true;
        bool klucz = false;
        window.GetEndData(autor, powod, rodzaj, plik, path, haslo, klucz, hash);
        EXPECT_EQ(autor, QStringLiteral("Autor"));
        EXPECT_EQ(powod, QStringLiteral("Powód"));
        EXPECT_EQ(rodzaj, 2);
        EXPECT_FALSE(plik);
        EXPECT_TRUE(klucz);
        EXPECT_EQ(path, QStringLiteral("/a.pfx"));
        EXPECT_EQ(haslo, QStringLiteral("hasło"));
        // The hash comes from the selected certificate, not from the text passed in: for "0123"
        // the signer's hash is returned, and the upper-case hash returns in the store's own form.
        EXPECT_EQ(hash, c.Selected == 0 ? ca : signer);
    }
    // With nothing selected the hash must be emptied, which is why it starts as "x".
    window.CB_Cert->SetItemIndex(-1);
    QString a, p, f, h, hash = QStringLiteral("x");
    int r = 0;
    bool b1 = false, b2 = false;
    window.GetEndData(a, p, r, b1, f, h, b2, hash);
    EXPECT_TRUE(hash.isEmpty());
}

TEST_F(UstawieniaPodpisPDFTest, SaveRefusesWithoutACertificate)
{
    TfUstawieniaPodpisPDF window(Certs->Store());
    // The window has to be shown first, otherwise isVisible() could not tell a refused save from
    // one that closed it.
    window.show();
    struct Case {
        bool File;
        QString Path;
        int Item;
        QString Message;
    };
    const QList<Case> cases{
        {true, QString(), 0, QStringLiteral("Nie odnaleziono pliku certyfikatu!")},
        {true, Certs->File("brak.pfx"), 0, QStringLiteral("Nie odnaleziono pliku certyfikatu!")},
        {false, QString(), -1, QStringLiteral("Proszę wybrać urządzenie zawierające podpis!")},
    };
    for (const Case& c : cases) {
        FMessages.Shown().clear();
        window.SetStartData({}, {}, 0, c.File, c.Path, {}, !c.File, {});
        // SetStartData works on the list's selection as well, so the case's index is set after it;
        // -1 leaves no certificate chosen.
        window.CB_Cert->SetItemIndex(c.Item);
        window.BBzapisz->click();
        EXPECT_EQ(FMessages.Shown(), QStringList{c.Message});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.result(), int(mrNone));
    }
    FMessages.Shown().clear();
    // The same window now accepts: an existing file is enough to save, even with an empty
    // password.
    window.SetStartData({}, {}, 0, true, Certs->File("signer.pfx"), {}, false, {});
    window.BBzapisz->click();
    EXPECT_TRUE(FMessages.Shown().isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(mrOk));
}
