#include "declarations/edeklaracje/CertChooser.h"
#include "declarations/edeklaracje/CertDetailsDialog.h"
#include "declarations/edeklaracje/SBCertSelector.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/TempDir.h"
#include "testing/TestPki.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class CertChooserTest : public vhtest::TestPkiSuite {
protected:
    void SetUp() override
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { FMessages << text; };
        MessageRedirect = &FRedirect;
    }
    void TearDown() override { MessageRedirect = nullptr; }

    static QStringList Names(const TCertStore& store)
    {
        QStringList names;
        for (const TX509CertificateRef& cert : store)
            names << cert->SubjectCommonName();
        return names;
    }

    static TCertStore All() { return TCertificateFolder(FPki->Store()).Certificates(); }

    TMessageRedirect FRedirect;
    QStringList FMessages;
};

TEST_F(CertChooserTest, OnlyValidCertificatesWithTheirKeyAndNonRepudiationAreOffered)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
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
    EXPECT_EQ(data.OdciskPalca, signer->PublicKeyHash());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(data.OdciskPalca).hasMatch());
    EXPECT_EQ(data.WystawionyDla, QStringLiteral("Signer signer"));
    EXPECT_EQ(data.WystawionyPrzez, QStringLiteral("Test CA ca"));
    EXPECT_EQ(data.PrzyjaznaNazwa, QStringLiteral("Entry signer"));
    EXPECT_EQ(data.UzycieKlucza, QStringLiteral("Podpis cyfrowy, Bez odrzucania"));
    EXPECT_EQ(data.DataWygasniecia.ToQDateTime().date(), signer->NotAfter().toLocalTime().date());
    const TCertData copy = data.clone();
    EXPECT_EQ(copy.OdciskPalca, data.OdciskPalca);
    EXPECT_EQ(TCertData(nullptr).OdciskPalca, QString());
    EXPECT_EQ(TCertData(store.at(2).get()).UzycieKlucza, QString());
    const auto ca = TX509Certificate::LoadFromFile(FPki->CaPem(), QString());
    EXPECT_EQ(TSBCertSelector::KeyUsageText(*ca), QStringLiteral("Podpisywanie certyfikatu, Podpisywanie listy CRL"));
}

TEST_F(CertChooserTest, SetSelectedCertTrimsAndComparesExactly)
{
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
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(chooser.LCertOkWaz->text().startsWith(QStringLiteral("od ") + today + QStringLiteral(" do ")))
        << chooser.LCertOkWaz->text().toStdString();
    chooser.show();
    chooser.FormActivate();
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));
    chooser.grab().save(QStringLiteral("cert-chooser.png"));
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
    EXPECT_EQ(chooser.SelectedCert(), store.at(0));
    chooser.certListView->clearSelection();
    QTest::mouseClick(chooser.BBzapisz, Qt::LeftButton);
    EXPECT_EQ(FMessages, QStringList({"Nie wybrano certyfikatu!"}));
    EXPECT_TRUE(chooser.isVisible());
    QTest::mouseClick(chooser.certListView->viewport(), Qt::LeftButton, {},
                      chooser.certListView->visualItemRect(chooser.certListView->item(4)).center());
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));
    QTest::mouseClick(chooser.BBzapisz, Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), mrOk);
    EXPECT_EQ(chooser.SelectedCert(), store.at(4));

    chooser.show();
    QTest::mouseClick(chooser.BBanuluj, Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.SelectedCert(), nullptr);
}

TEST_F(CertChooserTest, ShowCertificateOpensOurDetailsWindow)
{
    const TCertStore store = All();
    TCertChooser chooser;
    chooser.SetCertStore(&store);
    EXPECT_TRUE(chooser.SB_ShowCert->isEnabled());
    QTest::mouseClick(chooser.SB_ShowCert, Qt::LeftButton);
    EXPECT_EQ(FMessages, QStringList({"Nie wybrano certyfikatu!"}));
    chooser.SetSelectedCert(store.at(4)->PublicKeyHash());
    QString shownKeyHash;
    QString shownUsage;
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
