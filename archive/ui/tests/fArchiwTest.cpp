#include "archive/ui/fArchiw.h"

#include "foundation/messages/uKomunikatyQOR.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const TArchiwFirma Zablokowana{QStringLiteral("FIRMA"), QStringLiteral("Firma handlowa"),
                               QDateTime(QDate(2024, 1, 5), QTime(9, 7)), true, QStringLiteral("KASA1"),
                               QStringLiteral("Kowalski")};
const TArchiwFirma Nowa{QStringLiteral("NOWA"), QStringLiteral("Nowa firma"), QDateTime(), false, QString(), QString()};

class ArchiwOknoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Redirect.Active = true;
        Redirect.TextReceiver = [this](const QString& text) { Messages << text; };
        MessageRedirect = &Redirect;
        okno.UstawFirmy({Zablokowana, Nowa});
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        PresetAnswers.clear();
    }
    TMessageRedirect Redirect;
    QStringList Messages;
    TfArchiw okno;
};

TEST_F(ArchiwOknoTest, TheDialogShowsItsTextsAndTheCompanies)
{
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Archiwizacja"));
    const QStringList labels = {okno.Label2->text(), okno.Label3->text(), okno.Label4->text(),
                                okno.Label5->text(), okno.Label6->text(), okno.Label7->text()};
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Opis firmy"), QStringLiteral("Data ost. archiwizacji"), QStringLiteral("Blokada"),
                                   QStringLiteral("Komputer"), QStringLiteral("Użytkownik"), QStringLiteral("Katalog archiwizacji")}));
    EXPECT_EQ(okno.BitBtn1->text(), QStringLiteral("&Wyjście"));
    EXPECT_EQ(okno.BitBtn2->text(), QStringLiteral("Archiwizuj"));
    EXPECT_EQ(okno.BitBtn3->text(), QStringLiteral("&Pomoc"));
    EXPECT_EQ(okno.CBSystem->text(), QStringLiteral("Archiwizuj dane systemowe"));
    EXPECT_TRUE(okno.CBSystem->isChecked());
    EXPECT_EQ(okno.CBWszys->text(), QStringLiteral("Archiwizuj wszystko"));
    EXPECT_FALSE(okno.CBWszys->isChecked());
    ASSERT_EQ(okno.CheckListBox->count(), 2);

    // Keys tick a company and type the folder.
    okno.CheckListBox->setFocus();
    okno.CheckListBox->setCurrentRow(1);
    QTest::keyClick(okno.CheckListBox, Qt::Key_Space);
    EXPECT_EQ(okno.CheckListBox->item(1)->checkState(), Qt::Checked);
    QTest::keyClicks(okno.edArch, QStringLiteral("/kopie"));
    EXPECT_EQ(okno.edArch->text(), QStringLiteral("/kopie"));
    okno.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TfArchiw.png")));
}

TEST(ArchiwOkno, RowsAreDrawnInTheirColumns)
{
    struct Kolumny {
        TArchiwFirma firma;
        QList<TKolumnaFirmy> kolumny;
    };
    const QList<Kolumny> cases = {
        {Zablokowana,
         {{5, 85, QStringLiteral("FIRMA")}, {85, 205, QStringLiteral("Firma handlowa")}, {215, 345, QStringLiteral("2024-01-05 09:07:00")},
          {345, 395, QStringLiteral("Tak")}, {395, 485, QStringLiteral("KASA1")}, {485, 585, QStringLiteral("Kowalski")}}},
        {Nowa, {{5, 85, QStringLiteral("NOWA")}, {85, 205, QStringLiteral("Nowa firma")}, {395, 485, QString()}, {485, 585, QString()}}},
    };
    for (const Kolumny& c : cases) {
        const QList<TKolumnaFirmy> kolumny = TfArchiw::KolumnyWiersza(c.firma);
        ASSERT_EQ(kolumny.size(), c.kolumny.size());
        for (qsizetype i = 0; i < kolumny.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(kolumny[i].Od, c.kolumny[i].Od);
            EXPECT_EQ(kolumny[i].Do, c.kolumny[i].Do);
            EXPECT_EQ(kolumny[i].Tekst, c.kolumny[i].Tekst);
        }
    }
}

TEST_F(ArchiwOknoTest, LeavingWithoutArchivingIsConfirmed)
{
    PresetAnswers = {TKomButtonType::kNie};
    QTest::mouseClick(okno.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.ListaFirm->size(), 2);

    // "Archiwizuj" without a ticked company, or without a folder, asks for them and copies nothing;
    // "Archiwizuj wszystko" ticks every company.
    QTest::mouseClick(okno.BitBtn2, Qt::LeftButton);
    okno.CBWszys->click();
    EXPECT_EQ(okno.CheckListBox->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(okno.CheckListBox->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(okno.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_FALSE(okno.ZArchiwizowano);
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("Zaznacz firmy do archiwizacji."), QStringLiteral("Podaj katalog archiwizacji.")}));
    Messages.clear();

    QTest::mouseClick(okno.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Czy na pewno chcesz wyjść bez archiwizacji?")});
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), int(QDialog::Rejected));
    EXPECT_EQ(okno.ListaFirm, nullptr);
}

TEST_F(ArchiwOknoTest, AfterArchivingTheDialogClosesWithoutAQuestion)
{
    okno.ZArchiwizowano = true;
    QTest::mouseClick(okno.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(okno.ListaFirm, nullptr);
}

} // namespace
