#include "controls/dialogs/DatyPlikow.h"
#include "platform/rtl/Finally.h"
#include "testing/TimeBounds.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The text a view's cell shows, as its delegate prepares it for painting.
QString TekstKomorki(QTreeView& AWidok, const QModelIndex& AIndex)
{
    struct TDostep : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    auto* delegat = qobject_cast<QStyledItemDelegate*>(AWidok.itemDelegateForIndex(AIndex));
    if (delegat == nullptr)
        return QStringLiteral("<no delegate>");
    QStyleOptionViewItem opcje;
    (delegat->*(&TDostep::initStyleOption))(&opcje, AIndex);
    return opcje.text;
}

// The program speaks Polish on a machine whose locale is "C": Qt's file dialog lists a file's date and size in
// Polish, and the C library still reads numbers with a point.
TEST(DatyPlikowTest, TheFileDialogWritesDatesAndSizesInTheProgramsLanguage)
{
    const QLocale poprzedni;
    const TFinally przywroc([&poprzedni] { QLocale::setDefault(poprzedni); });
    const std::string liczby = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    ZainstalujDatyPlikowWDialogach();
    ZainstalujDatyPlikowWDialogach();

    const QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString sciezka = katalog.filePath(QStringLiteral("raport.txt"));
    const QDateTime zmiana(QDate(2024, 3, 15), QTime(10, 20));
    {
        QFile plik(sciezka);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(1536, 'x'));
    }
    {
        QFile plik(sciezka);
        ASSERT_TRUE(plik.open(QIODevice::ReadWrite));
        ASSERT_TRUE(plik.setFileTime(zmiana, QFileDevice::FileModificationTime));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Otwórz"), katalog.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(640, 420);
    auto* widok = dialog.findChild<QTreeView*>();
    ASSERT_NE(widok, nullptr);
    // Qt brings back the columns of the dialog last closed, sized for its English texts or narrowed by the user.
    widok->header()->resizeSection(1, 40);
    widok->header()->resizeSection(3, 60);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->size(model->index(sciezka)) > 0; }, vhtest::EventWaitMs));
    const QModelIndex plik = model->index(sciezka);
    ASSERT_EQ(widok->model(), model);

    const QLocale polski(QLocale::Polish, QLocale::Poland);
    const QString data = TekstKomorki(*widok, plik.siblingAtColumn(3));
    EXPECT_EQ(data.toStdString(), polski.toString(zmiana, QLocale::ShortFormat).toStdString());
    EXPECT_EQ(data.toStdString(), "15.03.2024 10:20");
    EXPECT_EQ(TekstKomorki(*widok, plik.siblingAtColumn(1)).toStdString(),
              polski.formattedDataSize(1536).toStdString());
    EXPECT_EQ(TekstKomorki(*widok, plik.siblingAtColumn(0)).toStdString(), "raport.txt");
    // The columns hold the longer Polish texts as the dialog opens, the date still in sight.
    for (const int kolumna : {1, 3}) {
        const QModelIndex komorka = plik.siblingAtColumn(kolumna);
        QStyleOptionViewItem opcje;
        opcje.initFrom(widok->viewport());
        const int potrzeba = widok->itemDelegateForIndex(komorka)->sizeHint(opcje, komorka).width();
        EXPECT_GE(widok->header()->sectionSize(kolumna), potrzeba) << kolumna;
    }
    EXPECT_LE(widok->header()->sectionPosition(3) + widok->header()->sectionSize(3), widok->viewport()->width());
    dialog.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/dialog-plikow.png"));

    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), liczby);
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
}

} // namespace
