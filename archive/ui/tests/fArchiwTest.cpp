/*
 * Tests the archiving dialog TfArchiw and the layout of the copy's progress window. The fixture
 * fills the dialog with two companies, shows it and turns the program's messages into a list of
 * texts, so no message box waits for an answer. The tests then use the mouse and keys and look at
 * the widgets, the recorded messages and the dialog's state. Layout is compared after events have
 * been processed, since positions are settled only then.
 */
#include "archive/ui/fArchiw.h"

#include "foundation/forms/oPostep.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/WindowLayoutCheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// The two companies cover both ends: one with a date, a lock, a computer and a user, the other
// with all of these empty.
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
        // The global now points into this fixture, so TearDown must reset it before the fixture is
        // destroyed.
        MessageRedirect = &Redirect;
        okno.UstawFirmy({Zablokowana, Nowa});
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        // Answers left unused would be taken by the questions of a later test.
        PresetAnswers.clear();
    }
    TMessageRedirect Redirect;
    QStringList Messages;
    // Declared last and so destroyed first, while the redirect and the list of messages still
    // exist.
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
    // Row 1 is the company "NOWA"; the space key toggles the tick of the current row.
    okno.CheckListBox->setCurrentRow(1);
    QTest::keyClick(okno.CheckListBox, Qt::Key_Space);
    EXPECT_EQ(okno.CheckListBox->item(1)->checkState(), Qt::Checked);
    QTest::keyClicks(okno.edArch, QStringLiteral("/kopie"));
    EXPECT_EQ(okno.edArch->text(), QStringLiteral("/kopie"));
    okno.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TfArchiw.png")));
}

// Where a row's text starts in the list's viewport, as the list lays the row out for its delegate.
int PoczatekTekstuWiersza(QListWidget& lista, int wiersz)
{
    // The derived types exist only to reach protected methods. A using-declaration names the
    // base's own member, so the pointer taken through TLista has the base's type and can be called
    // on a plain QListWidget; TDelegat works the same way.
    struct TLista : QListWidget {
        using QAbstractItemView::initViewItemOption;
    };
    struct TDelegat : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    QStyleOptionViewItem opt;
    (lista.*(&TLista::initViewItemOption))(&opt);
    const QModelIndex index = lista.model()->index(wiersz, 0);
    // visualRect is in the viewport's coordinates, so the position returned at the end is too.
    opt.rect = lista.visualRect(index);
    // Holds for QListWidget's default delegate and those derived from QStyledItemDelegate; a
    // delegate of another base would break this cast.
    auto* delegat = static_cast<QStyledItemDelegate*>(lista.itemDelegateForIndex(index));
    (delegat->*(&TDelegat::initStyleOption))(&opt, index);
    return lista.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &lista).left();
}

// The columns are as wide as their titles and texts, one after another; each title stands over its column.
TEST_F(ArchiwOknoTest, ColumnsFitTheirTitlesAndTexts)
{
    // Long texts in the name, computer and user columns make the columns grow beyond what the
    // first two companies need.
    const TArchiwFirma demo{QStringLiteral("FIRMA01"), QStringLiteral("Firma demonstracyjna z długą nazwą"),
                            QDateTime(QDate(2026, 12, 16), QTime(3, 7, 48)), true,
                            QStringLiteral("KOMPUTER-KSIEGOWOSC"), QStringLiteral("Administrator systemu")};
    // Replaces the fixture's two companies, so the new one stands in row 2, the row measured
    // below.
    okno.UstawFirmy({Zablokowana, Nowa, demo});
    okno.adjustSize();
    QApplication::processEvents();
    const QFontMetrics litery(okno.CheckListBox->font());
    for (const TArchiwFirma& firma : {Zablokowana, Nowa, demo}) {
        SCOPED_TRACE(firma.Skrot.toStdString());
        const QList<TKolumnaFirmy> kolumny = okno.KolumnyWiersza(firma);
        ASSERT_FALSE(kolumny.isEmpty());
        EXPECT_EQ(kolumny.first().Tekst, firma.Skrot);
        // Carries the end of the previous column: each next one must start there or later, and be
        // at least as wide as its own text in the list's font.
        int koniec = 0;
        for (const TKolumnaFirmy& kolumna : kolumny) {
            EXPECT_GE(kolumna.Od, koniec) << kolumna.Tekst.toStdString();
            EXPECT_GE(kolumna.Do - kolumna.Od, litery.horizontalAdvance(kolumna.Tekst)) << kolumna.Tekst.toStdString();
            koniec = kolumna.Do;
        }
    }
    const QList<TKolumnaFirmy> kolumny = okno.KolumnyWiersza(demo);
    // The columns are the short name, description, date, lock, computer and user, at indices 0 to
    // 5.
    ASSERT_EQ(kolumny.size(), 6);
    EXPECT_EQ(kolumny[2].Tekst, QStringLiteral("2026-12-16 03:07:48"));
    EXPECT_EQ(kolumny[3].Tekst, QStringLiteral("Tak"));

    // The titles, in the rows' order, over the texts of their columns.
    const int tekst = PoczatekTekstuWiersza(*okno.CheckListBox, 2);
    // The dialog places its titles by its own idea of where the text starts; it has to agree with
    // the place the style really gives it.
    EXPECT_EQ(tekst, okno.PoczatekTekstu());
    const QLabel* tytuly[] = {okno.Label2, okno.Label3, okno.Label4, okno.Label5, okno.Label6};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tytuly[i]->text().toStdString());
        // Column 0, the short name, has no title among these five, hence the shift by one: Label2
        // stands over column 1 and Label6 over column 5.
        const TKolumnaFirmy& kolumna = kolumny[i + 1];
        // The column's start counts from the row's text, inside the viewport; mapping it to the
        // dialog makes it comparable with the title's position.
        const QPoint lewy = okno.CheckListBox->viewport()->mapTo(&okno, QPoint(tekst + kolumna.Od, 0));
        EXPECT_EQ(tytuly[i]->mapTo(&okno, QPoint(0, 0)).x(), lewy.x());
        // Wide enough to show the whole title, yet no wider than the column, so it cannot run into
        // the next title.
        EXPECT_GE(tytuly[i]->width(), tytuly[i]->sizeHint().width());
        EXPECT_LE(tytuly[i]->width(), kolumna.Do - kolumna.Od);
        EXPECT_LE(tytuly[i]->geometry().bottom(), okno.Naglowki->height());
    }
    // Every row fits the list without scrolling sideways.
    EXPECT_GE(okno.CheckListBox->viewport()->width(), tekst + kolumny.last().Do);
    EXPECT_EQ(vhtest::LayoutFaults(okno), std::vector<std::string>{});
    okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/TfArchiw-kolumny.png"));

    // A larger font lays them out again.
    const vhtest::TScaledAppFont wieksza(1.4);
    QApplication::processEvents();
    okno.adjustSize();
    QApplication::processEvents();
    // Taken anew, because the earlier metrics still describe the smaller font.
    const QFontMetrics wieksze(okno.CheckListBox->font());
    for (const TKolumnaFirmy& kolumna : okno.KolumnyWiersza(demo))
        EXPECT_GE(kolumna.Do - kolumna.Od, wieksze.horizontalAdvance(kolumna.Tekst)) << kolumna.Tekst.toStdString();
    EXPECT_EQ(vhtest::LayoutFaults(okno), std::vector<std::string>{});
}

TEST_F(ArchiwOknoTest, LeavingWithoutArchivingIsConfirmed)
{
    // The first question about leaving is answered "no", so the dialog stays open with its list
    // intact.
    PresetAnswers = {TKomButtonType::kNie};
    QTest::mouseClick(okno.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.ListaFirm->size(), 2);

    // "Archiwizuj" without a ticked company, or without a folder, asks for them and copies nothing;
    // "Archiwizuj wszystko" ticks every company.
    QTest::mouseClick(okno.BitBtn2, Qt::LeftButton);
    // Clicked after the first attempt, so the first attempt lacks a company and the second lacks
    // only the folder; this gives the two messages in the order expected below.
    okno.CBWszys->click();
    EXPECT_EQ(okno.CheckListBox->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(okno.CheckListBox->item(1)->checkState(), Qt::Checked);
    QTest::mouseClick(okno.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_FALSE(okno.ZArchiwizowano);
    // The question answered from PresetAnswers is not in this list: a preset answer is used up
    // without the text reaching the receiver.
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("Zaznacz firmy do archiwizacji."), QStringLiteral("Podaj katalog archiwizacji.")}));
    Messages.clear();

    // No preset answer is left now. The question's text is recorded, and the redirected question
    // lets the dialog close.
    QTest::mouseClick(okno.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Czy na pewno chcesz wyjść bez archiwizacji?")});
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), int(QDialog::Rejected));
    EXPECT_EQ(okno.ListaFirm, nullptr);
}

TEST_F(ArchiwOknoTest, AfterArchivingTheDialogClosesWithoutAQuestion)
{
    // Set by hand in place of a real copy; this flag alone decides whether leaving asks a
    // question.
    okno.ZArchiwizowano = true;
    QTest::mouseClick(okno.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(okno.ListaFirm, nullptr);
}

} // namespace

namespace {

// The copy's progress window: the heading's icon and text stand in line with the task's.
TEST(ArchiwPostep, TheHeadingAndTheTaskStandInOneColumn)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    OtworzPostepKopii(QStringLiteral("Archiwizacja bazy systemowej"), [postep] {
        QWidget& okno = *postep->Okno();
        // A failed ASSERT leaves only the lambda, so EndStepIt below still closes the task.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        const QFrame* naglowek = okno.findChild<QFrame*>(QStringLiteral("naglowek"));
        ASSERT_NE(naglowek, nullptr);
        const QLabel* tytul = nullptr;
        const QWidget* ikona = nullptr;
        // The heading is expected to have two visible direct children. The label whose text equals
        // the manager's heading is the title, and the other one is taken for the icon.
        for (QWidget* w : naglowek->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->text() == postep->OpisNagl())
                tytul = label;
            else
                ikona = w;
        }
        ASSERT_NE(tytul, nullptr);
        ASSERT_NE(ikona, nullptr);
        const TPanelElem& zadanie = *postep->AktProgress();
        // A hidden widget takes no part in the layout, so its position would say nothing.
        ASSERT_FALSE(zadanie.FAnimateNaPanel->isHidden());
        // The compared widgets have different parents, so their positions are measured from the
        // window's left edge.
        const auto x = [&okno](const QWidget* w) { return w->mapTo(&okno, QPoint(0, 0)).x(); };
        EXPECT_EQ(x(ikona), x(zadanie.FAnimateNaPanel));
        EXPECT_EQ(ikona->width(), zadanie.FAnimateNaPanel->width());
        EXPECT_EQ(x(tytul), x(zadanie.FLabel));
        EXPECT_EQ(vhtest::LayoutFaults(okno), std::vector<std::string>{});
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/ArchiwPostep.png"));
    });
    postep->EndStepIt();
}

} // namespace
