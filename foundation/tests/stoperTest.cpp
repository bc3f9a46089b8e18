/*
 * Checks the stopwatch Tstoper, the window that lists its results and its log file. Start raises a
 * nesting level, Stop and StopS add a measurement, and Show or AppendToLog lowers the level,
 * giving output only when the outermost one is reached. The tests therefore pair these calls with
 * care: one Show or AppendToLog for each Start. Apart from the limit on measurements, they check
 * texts and levels, not real durations.
 */
#include "foundation/forms/stoper.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Builds a time span as a fraction of a day, the unit of TDateTime: 1 minute 5.5 seconds is 65500
// ms divided by the milliseconds in a day.
TDateTime Span(int hours, int minutes, int seconds, int ms)
{
    return TDateTime((((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + ms) / double(TDateTime::MsPerDay));
}

TEST(stoperTest, TimeTextShowsOnlyTheNeededParts)
{
    // Leading units that are zero are left out, but once a larger unit shows, the smaller ones
    // stay and seconds get two digits. Minutes are padded only after hours: "1 m" but "01 g 02 m".
    struct {
        TDateTime span;
        const char* text;
    } const cases[] = {
        {Span(0, 0, 5, 123), "5,123 s."},
        {Span(0, 0, 12, 0), "12,000 s."},
        {Span(0, 1, 5, 500), "1 m 05,500 s."},
        {Span(0, 12, 0, 7), "12 m 00,007 s."},
        {Span(1, 2, 3, 4), "01 g 02 m 03,004 s."},
        {Span(2, 0, 0, 0), "02 g 00 m 00,000 s."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tstoper::czasToStr(c.span).toStdString(), c.text);
}

TEST(stoperTest, OnlyTheOutermostStartClearsTheMeasurements)
{
    Tstoper stoper;
    stoper.Start();
    stoper.StopS(QStringLiteral("krok 1"));
    // This Start is nested, so it keeps "krok 1"; the plain Stop after it is stored with "-" as
    // its description.
    stoper.Start();
    stoper.Stop();
    ASSERT_EQ(stoper.Pomiary().size(), 2u);
    EXPECT_EQ(stoper.Pomiary()[0].Opis, QStringLiteral("krok 1"));
    EXPECT_EQ(stoper.Pomiary()[1].Opis, QStringLiteral("-"));
    // Passing true clears the list even though earlier levels are still open.
    stoper.Start(true);
    EXPECT_TRUE(stoper.Pomiary().empty());
}

TEST(stoperTest, StopsBeyondTenThousandMeasurementsStoreNothing)
{
    Tstoper stoper;
    stoper.Start();
    for (int i = 0; i < Tstoper::MaxPomiarow; ++i)
        stoper.Stop();
    // Past the limit the elapsed time is still returned, only not stored.
    EXPECT_GE(double(stoper.Stop()), 0.0);
    EXPECT_EQ(stoper.Pomiary().size(), size_t(Tstoper::MaxPomiarow));
}

TEST(stoperTest, NothingHappensWhileRecordingIsOff)
{
    Tstoper stoper;
    stoper.fRejestruj = false;
    stoper.Start();
    EXPECT_EQ(double(stoper.Stop()), 0.0);
    stoper.Show();
    // With recording off, Start does not raise the level either, so the unmatched calls leave
    // nothing behind.
    EXPECT_EQ(stoper.fCallCount, 0);
    EXPECT_TRUE(stoper.Pomiary().empty());
}

TEST(stoperTest, ShowWaitsForTheOutermostLevel)
{
    Tstoper stoper;
    stoper.Start();
    stoper.Start();
    stoper.StopS(QStringLiteral("pomiar"));
    // Lowers the level from 2 to 1 and opens nothing. A window opened here would wait for input,
    // as the timer that accepts it is not set yet.
    stoper.Show();
    EXPECT_EQ(stoper.fCallCount, 1);
    QStringList shown;
    // Must be set before Show, which blocks in a modal loop; the timer fires inside that loop,
    // reads the window and closes it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfStoperWyniki*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // Row 0 of the grid is the header, row 1 the first measurement with its description in
        // column 2; the last memo line is the total.
        shown << window->windowTitle() << window->StringGrid1->item(0, 0)->text()
              << window->StringGrid1->item(1, 2)->text() << window->Memo1->toPlainText().split(u'\n').last();
        window->accept();
    });
    stoper.Show();
    EXPECT_EQ(stoper.fCallCount, 0);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("Rezultaty pomiarów"));
    EXPECT_EQ(shown[1], QStringLiteral("Lp"));
    EXPECT_EQ(shown[2], QStringLiteral("pomiar"));
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("Razem ")));
}

TEST(stoperTest, ResultsWindowSwitchesBetweenGridAndMemo)
{
    const std::vector<TPomiar> measurements{{Span(0, 0, 1, 0), QStringLiteral("a")}, {Span(0, 0, 2, 500), QStringLiteral("b")}};
    TfStoperWyniki window(measurements);
    // The total of both measurements: 1,000 + 2,500 = 3,500 seconds.
    EXPECT_EQ(window.Label1->text(), QStringLiteral("3,500 s."));
    EXPECT_EQ(window.StringGrid1->item(2, 1)->text(), QStringLiteral("2,500 s."));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("1   -   1,000 s.    -    a\n2   -   2,500 s.    -    b\nRazem 3,500 s."));
    EXPECT_TRUE(window.Memo1->isHidden());
    window.Button1->click();
    EXPECT_FALSE(window.Memo1->isHidden());
    EXPECT_TRUE(window.StringGrid1->isHidden());
}

TEST(stoperTest, AppendToLogWritesEachMeasurementAtTheOuterLevel)
{
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("stoper.log"));
    Tstoper stoper;
    stoper.Start();
    stoper.StopS(QStringLiteral("odczyt"));
    stoper.Start();
    // Two Starts are open, so this call only lowers the level and the file is not created until
    // the next one.
    stoper.AppendToLog(path);
    EXPECT_FALSE(QFile::exists(path));
    stoper.AppendToLog(path);
    stoper.Start();
    stoper.StopS(QStringLiteral("zapis"));
    stoper.AppendToLog(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // Each entry begins with a line break, so two entries split into three parts, the first of
    // them empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString());
    const QStringList fields = lines[1].split(u'\t');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], QStringLiteral("1-odczyt"));
    EXPECT_EQ(fields[1], QString(23, u' '));
    // Only the start is compared, since the milliseconds differ from run to run.
    EXPECT_TRUE(fields[2].startsWith(QStringLiteral("-00:00:00:")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2-zapis\t")));
    EXPECT_EQ(stoper.NrLog, 2);
}

// The log without a name is the program's own: the user's alone in his own folder, nothing in the shared one.
TEST(stoperTest, TheLogWithoutANameGoesToTheUsersOwnFolderForHimAlone)
{
    vhtest::TempDir shared;
    // Opens the shared folder to everyone, like a common temporary folder, so the strict modes
    // below must come from the code under test.
    ASSERT_TRUE(QFile::setPermissions(shared.Path(), QFileDevice::Permissions(0x7777)));
    const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(shared.Path()));
    Tstoper stoper;
    stoper.Start();
    stoper.StopS(QStringLiteral("odczyt"));
    stoper.AppendToLog();
    const QString own = KatalogUzytkownika::Sciezka();
    ASSERT_TRUE(own.startsWith(shared.Path() + u'/'));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QDir(own).filePath(QStringLiteral("StoperLog.txt"))).constData(), &st), 0);
    // The mask keeps the special bits as well, so the mode must be exactly read and write for the
    // owner.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // Hidden entries are listed too, so nothing but the user's folder can have been left here.
    EXPECT_EQ(QDir(shared.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(own).fileName()});
}

} // namespace
