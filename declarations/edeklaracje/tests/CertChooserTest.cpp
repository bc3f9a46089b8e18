/*
 * Checks which certificates of a test store are offered for signing, what is told about them, and
 * how the chooser window lets the user pick one. The certificates come from the PKI shared by the
 * suite; the tests filter them, hand them to a chooser by address and drive it with real mouse
 * clicks. Messages are redirected into a list, so a refusal can be compared as text and no message
 * box waits for an answer. Several tests rely on the order of the store, where index 4 is the
 * signer.
 */
#include "declarations/edeklaracje/CertChooser.h"
#include "declarations/edeklaracje/CertDetailsDialog.h"
#include "declarations/edeklaracje/SBCertSelector.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/TempDir.h"
#include "testing/TestPki.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Collects the texts of the messages shown during one test.
class CertChooserTest : public vhtest::TestPkiSuite {
protected:
    void SetUp() override
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { FMessages << text; };
        MessageRedirect = &FRedirect;
    }
    // The redirect pointer is global while FRedirect dies with the fixture, so it has to be
    // cleared before the next test starts.
    void TearDown() override { MessageRedirect = nullptr; }

    static QStringList Names(const TCertStore& store)
    {
        QStringList names;
        for (const TX509CertificateRef& cert : store)
            names << cert->SubjectCommonName();
        return names;
    }

    // Reads the whole store without a filter. The tests address its certificates by position:
    // index 4 is the signer with both usages, index 2 one that has no key usage.
    static TCertStore All() { return TCertificateFolder(FPki->Store()).Certificates(); }

    TMessageRedirect FRedirect;
    QStringList FMessages;
};

TEST_F(CertChooserTest, OnlyValidCertificatesWithTheirKeyAndNonRepudiationAreOffered)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The time is a parameter, so validity can be tested without waiting. The full filter keeps
    // the signer alone; the minimal one also lets through certificates without the non-repudiation
    // usage, here nousage and plain.
    EXPECT_EQ(Names(TSBCertSelector::GetAvailCertificates(FPki->Store(), FPki->CaFolder(), now)),
              QStringList({"Signer signer"}));
    EXPECT_EQ(Names(TSBCertSelector::GetAvailCertificatesMinFilter(FPki->Store(), FPki->CaFolder(), now)),
              QStringList({"Signer nousage", "Signer plain", "Signer signer"}));
    // Past its end the signer is no longer offered either.
    EXPECT_TRUE(TSBCertSelector::GetAvailCertificates(FPki->Store(), FPki->CaFolder(), now.addDays(40)).isEmpty());
}

TEST_F(CertChooserTest, CertDataTellsTheKeyHashNamesAndUsage)
{
    const TCertStore store = All();
    const TX509CertificateRef signer = store.at(4);
    const TCertData data(signer.get());
    // The fingerprint shown to the user is the hash of the public key, not of the certificate: 40
    // lower-case hex digits.
    EXPECT_EQ(data.OdciskPalca, signer->PublicKeyHash());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(data.OdciskPalca).hasMatch());
    EXPECT_EQ(data.WystawionyDla, QStringLiteral("Signer signer"));
    EXPECT_EQ(data.WystawionyPrzez, QStringLiteral("Test CA ca"));
    EXPECT_EQ(data.PrzyjaznaNazwa, QStringLiteral("Entry signer"));
    EXPECT_EQ(data.UzycieKlucza, QStringLiteral("Podpis cyfrowy, Bez odrzucania"));
    // The expiry is a local date, so NotAfter has to be converted before its date is taken: an end
    // at 23:30 UTC falls on the next day in Warsaw.
    EXPECT_EQ(data.DataWygasniecia.ToQDateTime().date(), signer->NotAfter().toLocalTime().date());
    const TCertData copy = data.clone();
    EXPECT_EQ(copy.OdciskPalca, data.OdciskPalca);
    // A null certificate is accepted and gives empty data instead of a crash. A certificate
    // without key usage likewise gives an empty text.
    EXPECT_EQ(TCertData(nullptr).OdciskPalca, QString());
    EXPECT_EQ(TCertData(store.at(2).get()).UzycieKlucza, QString());
    const auto ca = TX509Certificate::LoadFromFile(FPki->CaPem(), QString());
    EXPECT_EQ(TSBCertSelector::KeyUsageText(*ca), QStringLiteral("Podpisywanie certyfikatu, Podpisywanie listy CRL"));
}

TEST_F(CertChooserTest, SetSelectedCertTrimsAndComparesExactly)
{
    // The chooser is given the address of the store, so the store is declared first and is
    // destroyed after the window.
    const TCertStore store = All();
    TCertChooser chooser;
    chooser.SetCertStore(&store);
    ASSERT_EQ(chooser.certListView->count(), store.size());
    EXPECT_EQ(chooser.certListView->item(4)->text(), store.at(4)->PublicKeyHash());
    EXPECT_EQ(chooser.SelectedCert(), nullptr);
    EXPECT_EQ(chooser.LCertNazwa->text(), QStringLiteral("Brak"));
    QStringList captions;
    for (const QLabel* label : chooser.findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Nazwa", "Odcisk palca", "Wystawiony przez", "Wystawiony dla", "Okres ważności",
                                "Użycie klucza"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    // The comparison is exact in letter case, so the upper-case hash selects nothing, while the
    // same hash with blanks and a tab around it is found after trimming.
    const QString hash = store.at(4)->PublicKeyHash();
    chooser.SetSelectedCert(hash.toUpper());
    EXPECT_EQ(chooser.SelectedCert(), nullptr);
    chooser.SetSelectedCert(QStringLiteral("  ") + hash + QStringLiteral(" \t"));
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));
    EXPECT_EQ(chooser.LCertNazwa->text(), QStringLiteral("Entry signer"));
    EXPECT_TRUE(chooser.LCertNazwa->font().bold());
    EXPECT_EQ(chooser.LCertOdPalca->text(), hash);
    EXPECT_EQ(chooser.LCertWystDla->text(), QStringLiteral("Signer signer"));
    EXPECT_EQ(chooser.LCertWystPrzez->text(), QStringLiteral("Test CA ca"));
    EXPECT_EQ(chooser.LCertUzKlucza->text(), QStringLiteral("Podpis cyfrowy, Bez odrzucania"));
    // The start of the validity period is expected to be today's date; the end is left open by
    // comparing the beginning of the text alone.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(chooser.LCertOkWaz->text().startsWith(QStringLiteral("od ") + today + QStringLiteral(" do ")))
        << chooser.LCertOkWaz->text().toStdString();
    chooser.show();
    // Activation keeps a choice made beforehand. Without one it takes the first certificate, as
    // the next test shows.
    chooser.FormActivate();
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));
    chooser.grab().save(QStringLiteral("cert-chooser.png"));
    // An unknown hash leaves the earlier choice in place and does not clear it.
    chooser.SetSelectedCert(QStringLiteral("no such hash"));
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));
}

TEST_F(CertChooserTest, SaveNeedsAChoiceAndCancelDropsIt)
{
    const TCertStore store = All();
    TCertChooser chooser;
    chooser.SetCertStore(&store);
    chooser.show();
    chooser.FormActivate();
    // Activation has chosen the first certificate by itself, so the selection must be cleared to
    // reach the refusal below.
    EXPECT_EQ(chooser.SelectedCert(), store.at(0));
    chooser.certListView->clearSelection();
    QTest::mouseClick(chooser.BBzapisz, Qt::LeftButton);
    EXPECT_EQ(FMessages, QStringList({"Nie wybrano certyfikatu!"}));
    EXPECT_TRUE(chooser.isVisible());
    // The click goes to the viewport, because visualItemRect gives its rectangle in viewport
    // coordinates and the viewport is what receives the mouse in a Qt item view.
    QTest::mouseClick(chooser.certListView->viewport(), Qt::LeftButton, {},
                      chooser.certListView->visualItemRect(chooser.certListView->item(4)).center());
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));
    QTest::mouseClick(chooser.BBzapisz, Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), mrOk);
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));

    // The window is shown again with the saved choice still in it. Cancelling must drop that
    // choice too, or a caller reading SelectedCert would take a certificate the user had just
    // declined.
    chooser.show();
    QTest::mouseClick(chooser.BBanuluj, Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.SelectedCert(), nullptr);
}

// A PKCS#12 file of the store that needs its password gives no certificate; the chooser names it with the reason.
TEST_F(CertChooserTest, AStoreFileThatNeedsItsPasswordIsNamedWithTheReason)
{
    const vhtest::TempDir store;
    // The store gets one file that opens without a password and one locked with a password, so the
    // list and the skipped files can be told apart.
    ASSERT_TRUE(QFile::copy(FPki->Store() + QStringLiteral("/signer.p12"), store.File(QStringLiteral("signer.p12"))));
    ASSERT_EQ(vhtest::TestPki::Run(QStringLiteral("openssl"),
                                   {"pkcs12", "-export", "-inkey", FPki->File(QStringLiteral("plain.key")), "-in",
                                    FPki->File(QStringLiteral("plain.pem")), "-out",
                                    store.File(QStringLiteral("zamkniety.p12")), "-passout", "pass:tajne"}),
              0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The locked file is left out of the list without an error; SkippedFiles is the separate way
    // to learn that it was there and why it was passed over.
    EXPECT_EQ(Names(TSBCertSelector::GetAvailCertificatesMinFilter(store.Path(), FPki->CaFolder(), now)),
              QStringList({"Signer signer"}));
    const QList<TCertificateFolder::TSkipped> skipped = TSBCertSelector::SkippedFiles(store.Path());
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped[0].FileName, QStringLiteral("zamkniety.p12"));
    EXPECT_EQ(skipped[0].Reason, QStringLiteral("Plik PKCS#12 jest chroniony hasłem"));
    EXPECT_TRUE(skipped[0].Password);
    // Its password opens it; a wrong one is told apart from a file of no known format.
    EXPECT_EQ(TX509Certificate::LoadFromFile(store.File(QStringLiteral("zamkniety.p12")), QStringLiteral("tajne"))
                  ->SubjectCommonName(),
              QStringLiteral("Signer plain"));
    // The wrong password has its own exception type, so a caller can ask for the password again
    // instead of reporting a damaged file.
    try {
        TX509Certificate::LoadFromFile(store.File(QStringLiteral("zamkniety.p12")), QStringLiteral("zle"));
        ADD_FAILURE() << "a wrong password opened the file";
    } catch (const ECertificatePassword& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Hasło nie otwiera pliku PKCS#12"));
    }
    EXPECT_TRUE(TSBCertSelector::SkippedFiles(FPki->Store()).isEmpty());

    const TCertStore available = TSBCertSelector::GetAvailCertificates(store.Path(), FPki->CaFolder(), now);
    TCertChooser chooser;
    // isHidden is asked here because a child of a window not yet shown is never visible; isVisible
    // would be false even for a note that is going to appear.
    EXPECT_TRUE(chooser.LPominiete->isHidden());
    chooser.SetCertStore(&available);
    chooser.SetSkipped(skipped);
    chooser.show();
    chooser.FormActivate();
    ASSERT_TRUE(chooser.LPominiete->isVisible());
    EXPECT_TRUE(chooser.LPominiete->text().contains(QStringLiteral("zamkniety.p12: Plik PKCS#12 jest chroniony hasłem")))
        << chooser.LPominiete->text().toStdString();
    // The note stands under the details, over the buttons, inside the window.
    const QRect note(chooser.LPominiete->mapTo(&chooser, QPoint(0, 0)), chooser.LPominiete->size());
    EXPECT_GE(note.top(), chooser.SB_ShowCert->mapTo(&chooser, QPoint(0, chooser.SB_ShowCert->height())).y());
    EXPECT_LT(note.bottom(), chooser.BBzapisz->y());
    EXPECT_LE(chooser.BBzapisz->geometry().bottom(), chooser.height());
    chooser.grab().save(QStringLiteral("cert-chooser-skipped.png"));
    // Saving succeeds at once: activation has chosen the first available certificate, and a
    // skipped file does not stand in the way.
    QTest::mouseClick(chooser.BBzapisz, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), mrOk);
    EXPECT_EQ(chooser.SelectedCert(), available.at(0));
}

TEST_F(CertChooserTest, ShowCertificateOpensOurDetailsWindow)
{
    const TCertStore store = All();
    TCertChooser chooser;
    chooser.SetCertStore(&store);
    EXPECT_TRUE(chooser.SB_ShowCert->isEnabled());
    // The button stays enabled without a choice and answers with a message, the same one that
    // saving gives.
    QTest::mouseClick(chooser.SB_ShowCert, Qt::LeftButton);
    EXPECT_EQ(FMessages, QStringList({"Nie wybrano certyfikatu!"}));
    chooser.SetSelectedCert(store.at(4)->PublicKeyHash());
    QString shownKeyHash;
    QString shownUsage;
    // The click below blocks in the modal window, so the inspection is queued beforehand and runs
    // inside that window's event loop. It copies the values out and closes the window, which lets
    // the click return.
    QTimer::singleShot(0, [&] {
        auto* details = qobject_cast<TCertDetailsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(details, nullptr);
        shownKeyHash = details->Value(QStringLiteral("Odcisk palca"));
        shownUsage = details->Value(QStringLiteral("Użycie klucza"));
        details->grab().save(QStringLiteral("cert-details.png"));
        details->reject();
    });
    QTest::mouseClick(chooser.SB_ShowCert, Qt::LeftButton);
    EXPECT_EQ(shownKeyHash, store.at(4)->PublicKeyHash());
    EXPECT_EQ(shownUsage, QStringLiteral("Podpis cyfrowy, Bez odrzucania"));
}

} // namespace
