/*
 * Checks the rules applied when a document file is stored: rights codes, register texts, size
 * limits, name shortening, temporary archive names, digests and plain file names. The fixture
 * hooks itself into the global message redirect, so texts meant for the user collect in Messages
 * and a test can queue a reply in PresetAnswers. gtest builds a new fixture for each test, so the
 * collected texts start empty.
 */
#include "archive/store/DodDokZewZasady.h"

#include "foundation/messages/uKomunikatyQOR.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class DodDokZewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Redirect.Active = true;
        Redirect.TextReceiver = [this](const QString& text) { Messages << text; };
        MessageRedirect = &Redirect;
    }
    void TearDown() override
    {
        // Redirect is a fixture member, so the global pointer must be dropped before the fixture
        // is destroyed. PresetAnswers outlives the test too, and a leftover reply could reach the
        // next one.
        MessageRedirect = nullptr;
        PresetAnswers.clear();
    }
    TMessageRedirect Redirect;
    QStringList Messages;
};

TEST_F(DodDokZewTest, RightsAndRegisterTexts)
{
    EXPECT_EQ(DodDokZew::OknoPrawa(Global::F2), 64400);
    EXPECT_EQ(DodDokZew::OknoPrawa(Global::CtrlF7), 64400);
    EXPECT_EQ(DodDokZew::OknoPrawa(Global::F3), 64410);
    EXPECT_EQ(DodDokZew::OknoPrawa(Global::F8), 64430);
    EXPECT_EQ(DodDokZew::OknoPrawa(Global::F9), 0);
    EXPECT_EQ(DodDokZew::TekstRejestru(Global::F3, 17), QStringLiteral("F3:ID_DODDOKUMZEW:17 - dodano dokument"));
    EXPECT_EQ(DodDokZew::TekstRejestru(Global::CtrlF3, 17, 18),
              QStringLiteral("CtrlF3:ID_DODDOKUMZEW:17 - skopiowano dokument na ID_DODDOKUMZEW:18"));
    EXPECT_EQ(DodDokZew::KodOperacjiRejestru, 428);
}

TEST_F(DodDokZewTest, SizeLimits)
{
    // 100 MB plus 1 KB against the company parameter 100 (MB).
    const int64_t size = int64_t(100) * 1024 * 1024 + 1024;
    // Sizes come in bytes, limits in KB. The third argument is a hard limit: 102401 KB against
    // 102400 KB is refused with a message, even under sqAsk.
    EXPECT_FALSE(DodDokZew::SprawdzRozmiarPliku(QStringLiteral("/d/a.pdf"), size, 100 * 1024, 0, sqAsk));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("= <B>102400 KB (100 MB)</B>^")));
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Rozmiar pliku\t= <B>102401 KB</B>^^Plik nie zostanie zapisany.")));
    EXPECT_TRUE(DodDokZew::SprawdzRozmiarPliku(QStringLiteral("/d/0.pdf"), 0, 1, 1, sqNie));
    // A limit of 0 means no limit, so the same large file passes even with sqNie.
    EXPECT_TRUE(DodDokZew::SprawdzRozmiarPliku(QStringLiteral("/d/a.pdf"), size, 0, 0, sqNie));
    // The fourth argument is a soft limit: 5000 bytes exceed 2 KB, and the reply then decides,
    // fixed by sqTak or sqNie or asked for under sqAsk.
    EXPECT_TRUE(DodDokZew::SprawdzRozmiarPliku(QStringLiteral("/d/a.pdf"), 5000, 0, 2, sqTak));
    EXPECT_FALSE(DodDokZew::SprawdzRozmiarPliku(QStringLiteral("/d/a.pdf"), 5000, 0, 2, sqNie));
    PresetAnswers = {TKomButtonType::kTak};
    EXPECT_TRUE(DodDokZew::SprawdzRozmiarPliku(QStringLiteral("/d/a.pdf"), 5000, 0, 2, sqAsk));
}

TEST_F(DodDokZewTest, LongNamesAreShortenedTo50)
{
    const QString path = QStringLiteral("/d/sprawozdanie_finansowe_za_rok_obrotowy_2023_korekta_nr_2.pdf");
    QString used;
    ASSERT_TRUE(DodDokZew::SkrocNazwePliku(path, sqAsk, used));
    // The extension counts towards the 50 characters, so the stem is cut to 46 and .pdf stays.
    EXPECT_EQ(used, QStringLiteral("/d/sprawozdanie_finansowe_za_rok_obrotowy_2023_ko.pdf"));
    EXPECT_EQ(used.mid(3).size(), 50);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], QStringLiteral("Nie można wczytać pliku o nazwie dłuższej niż 50 znaków.\\r\\rCzy zapisać plik pod nazwą:\\r"
                                          "sprawozdanie_finansowe_za_rok_obrotowy_2023_ko.pdf?"));
    EXPECT_FALSE(DodDokZew::SkrocNazwePliku(path, sqNie, used));
    // On refusal the output argument is set back to the full original path.
    EXPECT_EQ(used, path);
    EXPECT_TRUE(DodDokZew::SkrocNazwePliku(QStringLiteral("/d/krotka.pdf"), sqNie, used));
}

TEST_F(DodDokZewTest, TemporaryArchiveDigestAndPlainNames)
{
    QTemporaryDir dir;
    EXPECT_EQ(DodDokZew::TempArchiwum(dir.path()), dir.filePath(QStringLiteral("Dok_Zew_Compress.VHP")));
    QFile(dir.filePath(QStringLiteral("Dok_Zew_Compress.VHP"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("Dok_Zew_Compress1.VHP"))).open(QIODevice::WriteOnly);
    // Each taken name gets one more 1 appended, so Compress1 is followed by Compress11, not
    // Compress2.
    EXPECT_EQ(DodDokZew::TempArchiwum(dir.path()), dir.filePath(QStringLiteral("Dok_Zew_Compress11.VHP")));
    EXPECT_EQ(DodDokZew::Md5("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(DodDokZew::ZwyklaNazwaPliku(QStringLiteral("faktura.pdf")));
    for (const char* bad : {"", "..", "../x.pdf", "a/b.pdf", "a\\b.pdf", "/etc/passwd"})
        EXPECT_FALSE(DodDokZew::ZwyklaNazwaPliku(QString::fromLatin1(bad))) << bad;
}

} // namespace
