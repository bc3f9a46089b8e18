/*
 * Saves and loads a printout's settings through TPrintSaverINI and TPrintSaverINIEkspImp on real
 * files, then checks the file text, the file events or what a fresh printout reads back. The usual
 * path is TPrintout to a saver's Write, to the INI files, to Read into another TPrintout. Settings
 * are kept at two levels: the printout's current values and named kits, and WriteToKitOfParams has
 * to copy the current values into a kit before Write can store them there. Later tests add a held
 * lock, a full disk, another user and two processes saving at once.
 */
#include "platform/rtl/Exception.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/ChildProcess.h"
#include "testing/SmallDisk.h"
#include "testing/TimeBounds.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using printtest::TScriptedMessages;

QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// One printout as a job defines it: a frame switch, a remark with line breaks and a kit-page text.
class TPrintout {
public:
    // The id ends up in section and file names: 42 gives [PRINTID_42] in UstWydr, [42] in
    // UstOnlyWydr and the file 42_zestawy.
    explicit TPrintout(int32_t printId = 42)
    {
        params.SetPrintID(printId);
        params.SetPortToPrint(QStringLiteral("LPT1"));
        params.SetDirectoryName(QStringLiteral("/tmp/wydruki"));
        // The frame switch is stored under parameter number 12, seen in the golden text as
        // 12_PD_WARTOSC=1.
        params.AddParamRectangle(true);
        // The pointer is kept beside the list's own so that tests can change the remark directly;
        // TPrintout itself does not delete it.
        remark = new TPrintParamEditStr(20, QStringLiteral("Uwagi"), QStringLiteral("brak"));
        params.AddParam(remark);
        header = new TPrintParamTextHTML(30, QStringLiteral("Nagłówek"));
        header->SetText(QStringLiteral("<B>Firma</B>"));
        params.AddParam(header);
        params.WriteProgramerDefinition();
        // From here the list holds one predefined kit, "Podstawowy" with id 1, and it is the
        // active one. Kits added later are numbered from 10001.
        params.SetBasicKits();
    }
    // Looks a kit up by name and gives nullptr when the list has none, which tests use to prove
    // that a kit is gone. The kit stays the list's, so the pointer must not be used once the kit
    // has left it.
    TKitOfParams* Kit(const QString& name) const
    {
        TSaveParamList* kits = params.ListKitOfParams();
        const int index = kits->IndexOfNameAlreadyExists(name, 0);
        return index < 0 ? nullptr : static_cast<TKitOfParams*>(kits->GetParamFromIndex(index));
    }

    // Must stay declared before params, which takes its address while being built; members are
    // destroyed in reverse order, so params also goes first.
    TGlobalParams global;
    TPrintParamList params{&global};
    TPrintParamEditStr* remark;
    TPrintParamTextHTML* header;
};

// A user kit with its own copy count and remark, stored as the print window stores one.
TKitOfParams* StoreKit(TPrintout& printout, const QString& name, int32_t copies)
{
    // The new kit takes its values from the printout's current settings, so this helper overwrites
    // the printout's copy count and remark. After several calls the printout shows the values of
    // the last kit.
    TKitOfParams* kit = printout.params.AddNewKitOfParams(name);
    printout.params.SetCopyCount(copies);
    // With the flags of the other parameters cleared, the remark is the one parameter the kit
    // stores. Tests count on this when they expect ParamStringList() to hold exactly one string.
    for (int n = 0; n < printout.params.Count(); ++n)
        printout.params.ParamAt(n)->SetIsSaved(false);
    printout.remark->SetIsSaved(true);
    printout.remark->SetString(name + QStringLiteral(" uwaga"));
    // Has to come after the copy count, the flags and the remark are set, since it copies them as
    // they stand now.
    printout.params.WriteToKitOfParams(kit);
    return kit;
}

// gtest builds a new fixture for each test, so both folders start empty and no scripted answer is
// left from an earlier test.
class PrintSaverIniTest : public ::testing::Test {
protected:
    // Each call gives a new saver over the same two folders. A test that has to read and write
    // through one saver, as a running job does, keeps the returned pointer.
    std::unique_ptr<TPrintSaverINI> Saver() const
    {
        return std::make_unique<TPrintSaverINI>(nullptr, stan.Path(), common.Path());
    }
    // The workstation's folder, where UstWydr is kept: the values last used for a printout.
    vhtest::TempDir stan;
    // The common folder, where UstOnlyWydr and the kits file 42_zestawy are kept.
    vhtest::TempDir common;
    // Stands in for the user: Answers is filled before the call that asks, Shown keeps the texts
    // asked, and OnShow runs while a question is up.
    TScriptedMessages messages;
};

namespace {

// Counts the openings of a file from its making on.
class TOpenings {
public:
    // The file must exist already, as inotify watches the file itself and not its name; for the
    // same reason openings of a file later renamed into its place are not counted. IN_NONBLOCK
    // lets Count() return when no event waits.
    explicit TOpenings(const QString& path) : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closings are watched too: two openings in a row would be told as one.
        ::inotify_add_watch(FFd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    ~TOpenings() { ::close(FFd); }
    // A copy would close the same descriptor a second time.
    TOpenings(const TOpenings&) = delete;
    TOpenings& operator=(const TOpenings&) = delete;

    // Drains the waiting events and returns the total since construction, not since the last call.
    int Count()
    {
        // The bytes are viewed as inotify_event records, so the buffer needs their alignment.
        alignas(inotify_event) char buffer[4096];
        // One read may bring several events. With the queue empty the non-blocking read returns
        // -1, which ends the loop.
        for (ssize_t n; (n = ::read(FFd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // A closing is read past but not counted; it is watched just to keep neighbouring
                // openings apart.
                FCount += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                // A record is the fixed header plus len bytes of name, so the step must include
                // len to land on the next header.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return FCount;
    }

private:
    int FFd;
    int FCount = 0;
};

} // namespace

namespace {

// Notes the files of a folder that take their place whole (renamed into it) or are removed, as "+name" and "-name".
class TReplacements {
public:
    // Watches the folder, not a file, so files that appear later are seen too. Writing a file in
    // place raises neither event and goes unnoticed here.
    explicit TReplacements(const QString& folder) : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(FFd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_DELETE);
    }
    ~TReplacements() { ::close(FFd); }
    TReplacements(const TReplacements&) = delete;
    TReplacements& operator=(const TReplacements&) = delete;

    // The list grows over the object's life, so a later expectation repeats the earlier events. An
    // unchanged list means that nothing was replaced or removed since the last call.
    QStringList Events()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(FFd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The kernel pads the name with zeros up to len, and with len 0 there is no name
                // to read.
                const QString name = QFile::decodeName(event->len > 0 ? event->name : "");
                // Hidden files and lock files come and go during a save without being settings, so
                // their events are dropped and the expected lists hold settings files only.
                if (!name.startsWith(u'.') && !name.endsWith(QStringLiteral(".lock"))
                    && !name.endsWith(QStringLiteral(".inilock")))
                    FEvents << ((event->mask & IN_DELETE) != 0 ? u'-' : u'+') + name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return FEvents;
    }

private:
    int FFd;
    QStringList FEvents;
};

} // namespace

// "Tak" writes each file whose settings changed once, and none that stays as it was.
TEST_F(PrintSaverIniTest, ASaveWritesEachChangedFileOnce)
{
    TPrintout printout;
    TKitOfParams* active = nullptr;
    // Makes K1, K2 and K3 with 2, 3 and 4 copies; active ends as K3.
    for (int k = 1; k <= 3; ++k)
        active = StoreKit(printout, QStringLiteral("K%1").arg(k), k + 1);
    printout.params.SetKitOfParams(active->ID());
    const std::unique_ptr<TPrintSaverINI> saver = Saver();
    saver->Write(&printout.params);

    // Watching starts after the first save, so the files it created do not show up in the lists
    // below.
    TReplacements stanFiles(stan.Path());
    TReplacements commonFiles(common.Path());
    printout.params.SetCopyCount(9);
    // The first Write left the kit settled as spsNorm, so it is marked changed by hand before its
    // new values are stored, as the print window does.
    active->SetState(spsChanged);
    printout.params.WriteToKitOfParams(active);
    saver->Write(&printout.params);
    // The copy count 9 is kept both in [PRINTID_42] and in K3, so one file in each folder is
    // replaced. UstOnlyWydr holds nothing that changed and must be missing from the second list.
    EXPECT_EQ(stanFiles.Events(), QStringList{QStringLiteral("+UstWydr")});
    EXPECT_EQ(commonFiles.Events(), QStringList{QStringLiteral("+42_zestawy")});

    // A second save of the same printout through the same saver: the lists must stay as they were.
    saver->Write(&printout.params);
    EXPECT_EQ(stanFiles.Events(), QStringList{QStringLiteral("+UstWydr")}) << "nothing changed, nothing written";
    EXPECT_EQ(commonFiles.Events(), QStringList{QStringLiteral("+42_zestawy")});

    // Delete takes an id, so each kit is first found by its name.
    for (int k = 1; k <= 3; ++k)
        printout.params.ListKitOfParams()->Delete(printout.Kit(QStringLiteral("K%1").arg(k))->ID());
    saver->Write(&printout.params);
    // The list still starts with the replacement from the earlier save; the removal is the one new
    // event, with no rewrite of an empty file before it.
    EXPECT_EQ(commonFiles.Events(), (QStringList{QStringLiteral("+42_zestawy"), QStringLiteral("-42_zestawy")}))
        << "the last kits go with their file";
}

// Reading a printout's settings reads the workstation's file once for each of its sections, not once for each key:
// the file holds every printout kept, and preparing a printout must not grow slower with each of them.
TEST_F(PrintSaverIniTest, ReadingAPrintoutReadsTheWorkstationsFileOncePerSection)
{
    // Adds 30 parameters, numbered 100 to 129. Both printouts need the same ones, since a stored
    // value is matched to its parameter by number.
    const auto define = [](TPrintout& printout) {
        for (int n = 100; n < 130; ++n)
            printout.params.AddParam(new TPrintParamEditStr(n, QStringLiteral("Pole %1").arg(n), QString()));
    };
    TPrintout saved;
    define(saved);
    saved.params.SetCopyCount(3);
    saved.remark->SetString(QStringLiteral("zapisana"));
    // The last parameter gets a value of its own, so the check below shows that reading reaches
    // the end of the section.
    static_cast<TPrintParamEditStr*>(saved.params.ParamAt(saved.params.Count() - 1))->SetString(QStringLiteral("ostatnie"));
    Saver()->Write(&saved.params);

    TPrintout read;
    define(read);
    // Made after the write, when the file exists, and before the read whose openings are to be
    // counted.
    TOpenings openings(stan.File(QStringLiteral("UstWydr")));
    Saver()->Read(&read.params);
    // A bound and not an exact count, so fewer openings pass as well. One opening for each key
    // would give over thirty with the added parameters alone.
    EXPECT_LE(openings.Count(), 4) << "STAN, the printout's values, its parameters and its kit";
    EXPECT_EQ(read.params.CopyCount(), 3);
    EXPECT_EQ(read.remark->GetString(), QStringLiteral("zapisana"));
    EXPECT_EQ(read.params.ParamAt(read.params.Count() - 1)->GetString(), QStringLiteral("ostatnie"));
}

TEST_F(PrintSaverIniTest, TheFirstWriteCreatesTheFilesAsGolden)
{
    TPrintout printout;
    // A line break cannot stand inside an INI value, so it is stored as #11: the text below has
    // "wiersz 1#11wiersz 2".
    printout.remark->SetString(QStringLiteral("wiersz 1\r\nwiersz 2"));
    Saver()->Write(&printout.params);

    // The whole text is compared, so the order of sections and keys, the four decimals of margins
    // and the empty PRINTER value are all fixed by this test. The kit-page text, parameter 30, is
    // not among the values stored here.
    EXPECT_EQ(FileText(stan.File(QStringLiteral("UstWydr"))),
              QStringLiteral("[STAN]\n"
                             "PORTTOPRINT=LPT1\n"
                             "POLISHLETTERS=0\n"
                             "TXTCODEPRINTER=1\n"
                             "JOINFONTTOPDF=0\n"
                             "CALCFILEEXTENSION=0\n"
                             "CALCFILESEPARATOR=3\n"
                             "PRINTTYPETOEMAIL=2\n"
                             "DIRECTORYNAME=/tmp/wydruki\n"
                             "VERSIONDBF=0\n"
                             "GREYCOLOR=15461355\n"
                             "\n"
                             "[PRINTID_42]\n"
                             "MARG_LEWY=5.0000\n"
                             "MARG_PRAWY=5.0000\n"
                             "MARG_GORNY=5.0000\n"
                             "MARG_DOLNY=5.0000\n"
                             "FOOTERONTOP=0\n"
                             "DATEANDTIMEONFOOTER=0\n"
                             "LPI=8\n"
                             "PRINTER=\n"
                             "SKALAWYDRUK=100\n"
                             "SKALACZCIONKA=100\n"
                             "USERFONTNAME=Times New Roman\n"
                             "USERFONTNAMEUSE=0\n"
                             "USERFONTSIZE=10\n"
                             "USERFONTSIZEUSE=0\n"
                             "DRUKUJBEZPODZIALSTR=0\n"
                             "TXTPAPERSIZE=1\n"
                             "PRINTTYPE=0\n"
                             "ORIENTATION=0\n"
                             "PAGEORDERTYPE=0\n"
                             "COPYCOUNT=1\n"
                             "PREVIEWSCALE=125\n"
                             "PRINTORIGINALCOPY=0\n"
                             "12_PD_WARTOSC=1\n"
                             "20_PD_WARTOSC=wiersz 1#11wiersz 2\n"
                             "ID_KITOFPARAMS=1\n"));
    EXPECT_EQ(FileText(common.File(QStringLiteral("UstOnlyWydr"))),
              QStringLiteral("[GLOBAL]\nDONAZWAPLIKDODAJNAZWAFIRMA=0\n\n[42]\nRODZAJZAPISDOBAZY=0\n"));
    // The predefined kit is unchanged, and a kit in that state is not stored.
    EXPECT_FALSE(QFile::exists(common.File(QStringLiteral("42_zestawy")))) << "no kit to store";
    EXPECT_FALSE(QFile::exists(common.File(QStringLiteral("UstWydr.lock")))) << "the lock goes with the bracket";

    TPrintout again;
    Saver()->Read(&again.params);
    // Closes the circle: #11 is turned back into the same carriage return and line feed.
    EXPECT_EQ(again.remark->GetString(), QStringLiteral("wiersz 1\r\nwiersz 2"));
}

TEST_F(PrintSaverIniTest, StoredValuesComeBackAndWinOverTheKit)
{
    TPrintout first;
    // The raw value counts ten-thousandths, so 123456 is 12.3456. All four decimals have to
    // survive the text form.
    first.params.SetMarginesLewyUzyt(Currency::FromRaw(123456));
    first.params.SetPrintType(ptPDFFile);
    first.params.SetCopyCount(3);
    first.params.SetDoNazwaPlikDodajNazwaFirma(true);
    first.params.SetSaveToRegisterKind(psNo);
    first.params.SetCalcFileSeparator(cfsTab);
    first.params.SetRectangleType(false);
    Saver()->Write(&first.params);

    TPrintout second;
    Saver()->Read(&second.params);
    EXPECT_EQ(second.params.MarginesLewyUzyt(), Currency::FromRaw(123456));
    // A margin the test did not touch comes back as the default 5, so the left margin's value has
    // not spilled into its neighbour.
    EXPECT_EQ(second.params.MarginesPrawyUzyt(), Currency(5));
    EXPECT_EQ(second.params.PrintType(), ptPDFFile);
    EXPECT_EQ(second.params.CopyCount(), 3);
    EXPECT_TRUE(second.params.DoNazwaPlikDodajNazwaFirma());
    EXPECT_EQ(second.params.SaveToRegisterKind(), psNo);
    EXPECT_EQ(second.params.CalcFileSeparator(), cfsTab);
    EXPECT_FALSE(second.params.RectangleType());
    EXPECT_EQ(second.header->Text(), QStringLiteral("<B>Firma</B>")) << "kit-page values stay under a predefined kit";
}

TEST_F(PrintSaverIniTest, DamagedValuesKeepTheCurrentSettings)
{
    // Both folders of the saver are this one, so workstation and common files lie side by side.
    vhtest::TempDir files;
    // Damaged and good values are mixed within one section: COPYCOUNT=2 follows a PRINTTYPE out of
    // range and must still be taken. One bad key costs that key alone, not the section.
    files.Write(QStringLiteral("UstWydr"), "[STAN]\nPOLISHLETTERS=7\nTXTCODEPRINTER=abc\nDIRECTORYNAME=!?*#\n"
                                           "[PRINTID_42]\nPRINTTYPE=15\nCOPYCOUNT=2\nMARG_LEWY=7,5\nLPI=\n"
                                           "ID_KITOFPARAMS=99\n");
    files.Write(QStringLiteral("UstOnlyWydr"), "[42]\nRODZAJZAPISDOBAZY=3\n");
    // KODYCPI is a list of number:code pairs parted by semicolons. The pair with "abc" for a
    // number must not spoil the entry for 10.
    files.Write(QStringLiteral("TxtKody"), "[Epson]\nNAME=Zła\n[10001]\nNAME=Moja\nKODYCPI=10:#18;abc:#1;41:#2\n"
                                           "BOLDON=#27#69\n");
    files.Write(QStringLiteral("TxtRozmiary"), "[10001]\nNAME=Rolka\nWIDTH=80.0000\nHEIGHT=3000.5000\n");
    TPrintout printout;
    TPrintSaverINI(nullptr, files.Path(), files.Path()).Read(&printout.params);
    // From here to the kit check, a value that cannot be used leaves what the printout held
    // before: 7 for the letters, "abc" for the codes and the unusable directory name are all
    // passed over.
    EXPECT_EQ(printout.params.PolishLetters(), Latin);
    EXPECT_EQ(printout.params.TxtCodePrinter(), 1);
    EXPECT_EQ(printout.params.DirectoryName(), QStringLiteral("/tmp/wydruki"));
    EXPECT_EQ(printout.params.PrintType(), ptGraphics);
    EXPECT_EQ(printout.params.CopyCount(), 2);
    // A decimal comma is accepted: 7,5 is read as 7.5, which is 75000 in ten-thousandths.
    EXPECT_EQ(printout.params.MarginesLewyUzyt(), Currency::FromRaw(75000));
    // An empty value counts as no value, so LPI stays 8 and does not become 0.
    EXPECT_EQ(printout.params.LPI(), 8);
    EXPECT_EQ(printout.params.KitOfParams(), 1) << "a kit that no longer exists";
    EXPECT_EQ(printout.params.SaveToRegisterKind(), psConfiguration);
    // The file adds just the section [10001]; the other three entries were in the list already.
    // ASSERT stops here, as the lookup below relies on that entry.
    ASSERT_EQ(printout.params.TxtListCodePrinter()->Count(), 4) << "a section named by a non-number is skipped";
    auto* codes = static_cast<TTxtCodePrinter*>(printout.params.TxtListCodePrinter()->GetParam(10001));
    EXPECT_EQ(codes->Name(), QStringLiteral("Moja"));
    EXPECT_EQ(codes->CPI(10), QStringLiteral("#18"));
    EXPECT_EQ(codes->BoldOn(), QStringLiteral("#27#69"));
    // An entry just read equals its file, so it must not look changed to the next save.
    EXPECT_EQ(codes->State(), spsNorm);
    auto* paper = static_cast<TTxtPaperSize*>(printout.params.TxtListPaperSize()->GetParam(10001));
    ASSERT_NE(paper, nullptr);
    // 3000.5000 in ten-thousandths is 30005000.
    EXPECT_EQ(paper->Height(), Currency::FromRaw(30005000));
}

TEST_F(PrintSaverIniTest, KitsRoundTripAndLeaveWithTheirSections)
{
    {
        TPrintout printout;
        // Added first and filled later: the settings below reach the kit through
        // WriteToKitOfParams.
        TKitOfParams* kit = printout.params.AddNewKitOfParams(QStringLiteral("Mój wzorzec"));
        printout.params.SetLPI(6);
        // Two kinds of line break on purpose. Both are stored as #11, so the plain line feed comes
        // back as a carriage return and line feed.
        printout.remark->SetString(QStringLiteral("a\r\nb\nc"));
        printout.remark->SetIsSaved(true);
        printout.header->SetIsSaved(true);
        printout.header->SetText(QStringLiteral("<I>Oddział</I>"));
        printout.params.WriteToKitOfParams(kit);
        printout.params.SetKitOfParams(kit->ID());
        Saver()->Write(&printout.params);
    }
    const QString kits = FileText(common.File(QStringLiteral("42_zestawy")));
    // The section is named by the kit itself, and NRPREDEFINIOWANY=0 marks a user's kit. The check
    // is on the start of the file, so nothing may stand before this section.
    EXPECT_TRUE(kits.startsWith(QStringLiteral("[Mój wzorzec]\nUSERENABLED=1\nNRPREDEFINIOWANY=0\nMARG_LEWY=5.0000\n")))
        << kits.toStdString();
    // Keys of a kit's parameter begin with @ and its number, here 20 for the remark.
    EXPECT_TRUE(kits.contains(QStringLiteral("@20_CANCHANGE=1\n@20_PRINTPARAMONWINDOW=0\n@20_WARTOSC=a#11b#11c\n")))
        << kits.toStdString();

    TPrintout read;
    // Kept for the Write after the rename, so that reading and saving go through one saver.
    const std::unique_ptr<TPrintSaverINI> jobSaver = Saver();
    jobSaver->Read(&read.params);
    TKitOfParams* kit = read.Kit(QStringLiteral("Mój wzorzec"));
    ASSERT_NE(kit, nullptr);
    // The first user kit read gets id 10001. The number comes from its place in the file, so it
    // may differ from the id the kit had when it was stored.
    EXPECT_EQ(kit->ID(), 10001);
    EXPECT_EQ(read.params.KitOfParams(), 10001);
    EXPECT_EQ(kit->Params()->LPI(), 6);
    EXPECT_EQ(read.remark->GetString(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(read.header->Text(), QStringLiteral("<I>Oddział</I>"));

    // No state is set after this: the rename alone has to make the next save store the new section
    // and drop the old one.
    kit->SetName(QStringLiteral("Wzorzec działu"));
    jobSaver->Write(&read.params);
    EXPECT_FALSE(FileText(common.File(QStringLiteral("42_zestawy"))).contains(QStringLiteral("[Mój wzorzec]")))
        << "the former section of a renamed kit";

    TPrintout again;
    Saver()->Read(&again.params);
    // Guards the Delete below, which needs the kit's id.
    ASSERT_NE(again.Kit(QStringLiteral("Wzorzec działu")), nullptr);
    again.params.ListKitOfParams()->Delete(again.Kit(QStringLiteral("Wzorzec działu"))->ID());
    Saver()->Write(&again.params);
    EXPECT_FALSE(QFile::exists(common.File(QStringLiteral("42_zestawy")))) << "the last kit's file goes with it";
}

TEST_F(PrintSaverIniTest, TheActiveKitIsTheSameKitAfterAnEarlierOneIsDeleted)
{
    {
        TPrintout printout;
        // The kits get ids 10001, 10002 and 10003 in this order.
        for (const auto& [name, copies] : {std::pair{"K1", 2}, std::pair{"K2", 3}, std::pair{"K3", 4}})
            StoreKit(printout, QString::fromUtf8(name), copies);
        Saver()->Write(&printout.params);
    }
    {
        TPrintout printout;
        Saver()->Read(&printout.params);
        // In this printout K2 keeps id 10002 after K1 goes. In the next reading the kits are
        // numbered anew: K2 becomes 10001 and K3 becomes 10002. A save that kept the id alone
        // would then make K3 the active kit.
        printout.params.ListKitOfParams()->Delete(printout.Kit(QStringLiteral("K1"))->ID());
        printout.params.SetKitOfParams(printout.Kit(QStringLiteral("K2"))->ID());
        Saver()->Write(&printout.params);
    }
    TPrintout read;
    const std::unique_ptr<TPrintSaverINI> jobSaver = Saver();
    jobSaver->Read(&read.params);
    TKitOfParams* active = read.params.GetActKitOfParams();
    ASSERT_NE(active, nullptr);
    // Checked by name, since the id of the same kit has changed between the two readings.
    EXPECT_EQ(active->Name(), QStringLiteral("K2"));

    // The print window stores its settings into the active kit.
    read.params.SetCopyCount(7);
    // From here the test shows the cost of a wrong active kit: the window's settings would be
    // written over another kit.
    active->SetState(spsChanged);
    read.params.WriteToKitOfParams(active);
    jobSaver->Write(&read.params);
    TPrintout again;
    Saver()->Read(&again.params);
    ASSERT_NE(again.Kit(QStringLiteral("K3")), nullptr);
    // K2 takes the 7 copies, while K3 keeps the 4 it was made with.
    EXPECT_EQ(again.Kit(QStringLiteral("K2"))->Params()->CopyCount(), 7);
    EXPECT_EQ(again.Kit(QStringLiteral("K3"))->Params()->CopyCount(), 4) << "the other kit keeps its settings";
    EXPECT_EQ(again.params.GetActKitOfParams()->Name(), QStringLiteral("K2"));
}

TEST_F(PrintSaverIniTest, TheStoredActiveKitIsFoundByItsSectionOrInOlderFilesByItsId)
{
    // The id counts the sections from 10001, so 10002 is "Drugi". Where a name is stored it wins
    // over the id and is matched without regard to case. A name that is gone leads to the basic
    // kit, even though the id beside it would fit "Drugi".
    const struct {
        const char* lines;
        const char* active;
    } cases[] = {
        {"ID_KITOFPARAMS=10002\n", "Drugi"},
        {"ID_KITOFPARAMS=10002\nNAZWA_KITOFPARAMS=pierwszy\n", "Pierwszy"},
        {"ID_KITOFPARAMS=10002\nNAZWA_KITOFPARAMS=Usunięty\n", "Podstawowy"},
        {"ID_KITOFPARAMS=1\n", "Podstawowy"},
    };
    for (const auto& each : cases) {
        vhtest::TempDir files;
        // The two sections carry no id of their own; their order alone decides which kit is 10001
        // and which is 10002.
        files.Write(QStringLiteral("42_zestawy"), "[Pierwszy]\nUSERENABLED=1\nCOPYCOUNT=2\n"
                                                  "[Drugi]\nUSERENABLED=1\nCOPYCOUNT=3\n");
        files.Write(QStringLiteral("UstWydr"), QByteArray("[PRINTID_42]\n") + each.lines);
        TPrintout printout;
        TPrintSaverINI(nullptr, files.Path(), files.Path()).Read(&printout.params);
        // A printout must have an active kit whatever the file says; the case's lines are printed
        // to tell which one failed.
        ASSERT_NE(printout.params.GetActKitOfParams(), nullptr) << each.lines;
        EXPECT_EQ(printout.params.GetActKitOfParams()->Name(), QString::fromUtf8(each.active)) << each.lines;
    }
}

TEST_F(PrintSaverIniTest, KitNamesWithSeparatorsKeepTheirValues)
{
    // The names hold characters that have a meaning in INI text: a semicolon or # that may open a
    // comment, = between key and value, and [ that opens a section.
    const QStringList names{QStringLiteral("Biuro; kopia"), QStringLiteral("Szef=dział"),
                            QStringLiteral("[Archiwum"), QStringLiteral(";Druk #2")};
    {
        TPrintout printout;
        for (int i = 0; i < names.size(); ++i)
            StoreKit(printout, names[i], i + 2);
        // The active kit's name is stored as a value too, so the one with = in it is tested in
        // both places.
        printout.params.SetKitOfParams(printout.Kit(names[1])->ID());
        Saver()->Write(&printout.params);
    }
    const std::unique_ptr<TPrintSaverINI> jobSaver = Saver();
    TPrintout read;
    jobSaver->Read(&read.params);
    EXPECT_EQ(read.params.GetActKitOfParams()->Name(), names[1]);
    for (int i = 0; i < names.size(); ++i) {
        TKitOfParams* kit = read.Kit(names[i]);
        ASSERT_NE(kit, nullptr) << names[i].toStdString();
        EXPECT_EQ(kit->Params()->CopyCount(), i + 2) << names[i].toStdString();
        // A name cut short at a separator would part the kit from its values; the count shows that
        // its remark was found.
        ASSERT_EQ(kit->ParamStringList()->Count(), 1) << names[i].toStdString();
        // Chosen and stored again, as the print window does.
        read.params.SetKitOfParams(kit->ID());
        // Choosing a kit loads its values into the printout, so the remark now shows this kit's
        // text.
        EXPECT_EQ(read.remark->GetString(), names[i] + QStringLiteral(" uwaga"));
        kit->SetState(spsChanged);
        read.params.WriteToKitOfParams(kit);
    }
    // Rewrites all four kits under the names as they were read. If a name were changed on the way
    // in or out, the second reading below would miss it.
    jobSaver->Write(&read.params);

    TPrintout again;
    Saver()->Read(&again.params);
    for (const QString& name : names) {
        ASSERT_NE(again.Kit(name), nullptr) << name.toStdString();
        ASSERT_EQ(again.Kit(name)->ParamStringList()->Count(), 1) << name.toStdString() << " written again";
        EXPECT_EQ(again.Kit(name)->ParamStringList()->Strings(0), name + QStringLiteral(" uwaga"));
    }
}

TEST_F(PrintSaverIniTest, ASwitchedOffPredefinedKitIsWrittenWithItsNumber)
{
    {
        TPrintout printout;
        // On a fresh printout the active kit is the predefined one.
        TKitOfParams* basic = printout.params.GetActKitOfParams();
        basic->SetUserEnabled(false);
        // A predefined kit is left out of the file while it stands as defined, so it has to be
        // marked changed to be stored.
        basic->SetState(spsChanged);
        Saver()->Write(&printout.params);
    }
    // The number ties the section to the predefined kit with id 1; a user's kit has 0 here.
    EXPECT_TRUE(FileText(common.File(QStringLiteral("42_zestawy"))).contains(QStringLiteral("NRPREDEFINIOWANY=1")));
    TPrintout read;
    Saver()->Read(&read.params);
    EXPECT_FALSE(read.params.GetActKitOfParams()->UserEnabled());
    // The stored section is laid over the predefined kit and does not become a second kit beside
    // it.
    EXPECT_EQ(read.params.ListKitOfParams()->Count(), 1);

    read.params.GetActKitOfParams()->SetUserEnabled(true);
    read.params.GetActKitOfParams()->SetState(spsChanged);
    Saver()->Write(&read.params);
    // Switched on again the kit is as defined, so nothing is left to store and the file goes.
    EXPECT_FALSE(QFile::exists(common.File(QStringLiteral("42_zestawy"))));
}

TEST_F(PrintSaverIniTest, ExportThenImportBetweenTwoFoldersKeepsTheKits)
{
    vhtest::TempDir exported;
    TPrintout source;
    for (const char* name : {"Pierwszy", "Drugi"}) {
        TKitOfParams* kit = source.params.AddNewKitOfParams(QString::fromUtf8(name));
        // Ids start at 10001, so the two kits get 10001 - 9999 = 2 and 10002 - 9999 = 3 copies,
        // the numbers expected after the import.
        source.params.SetCopyCount(kit->ID() - 9999);
        for (int i = 0; i < source.params.Count(); ++i)
            source.params.ParamAt(i)->SetIsSaved(false);
        source.remark->SetIsSaved(true);
        source.remark->SetString(QString::fromUtf8(name) + QStringLiteral(" uwaga"));
        source.params.WriteToKitOfParams(kit);
    }
    // The workstation folder is empty here, as an export deals with the kits file in one folder.
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path())
        .EksportKits(&source.params, source.params.ListKitOfParams());
    // The folder held no kits file yet, so there was nothing to ask about.
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_FALSE(FileText(exported.File(QStringLiteral("42_zestawy"))).contains(QStringLiteral("Podstawowy")))
        << "predefined kits are not exported";

    TPrintout target;
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path()).ImportKits(&target.params);
    // The target's own basic kit and the two imported ones.
    ASSERT_EQ(target.params.ListKitOfParams()->Count(), 3);
    for (const auto& [name, copies] : {std::pair{"Pierwszy", 2}, std::pair{"Drugi", 3}}) {
        TKitOfParams* kit = target.Kit(QString::fromUtf8(name));
        ASSERT_NE(kit, nullptr) << name;
        // Read from the export folder, the kits are not yet in the printout's own files. The state
        // spsNew is what makes its saver store them later.
        EXPECT_EQ(kit->State(), spsNew) << "stored by the printout's own saver at its next write";
        EXPECT_EQ(kit->Params()->CopyCount(), copies);
        ASSERT_EQ(kit->ParamStringList()->Count(), 1);
        EXPECT_EQ(kit->ParamStringList()->Strings(0), QString::fromUtf8(name) + QStringLiteral(" uwaga"));
    }

    // Both names are now taken in the target, so this import asks; the queued answer is the one
    // that adds under a new name.
    messages.Answers.push_back(TKomButtonType::kDod2);
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path()).ImportKits(&target.params);
    // The new name is the old one with a number at its end.
    ASSERT_NE(target.Kit(QStringLiteral("Pierwszy1")), nullptr) << "a name taken: added with a new name";
    EXPECT_EQ(target.Kit(QStringLiteral("Pierwszy1"))->ParamStringList()->Count(), 1)
        << "its values still come from the section it was read from";

    // Taken before the cancelled export, to compare the file's whole text with it.
    const QString before = FileText(exported.File(QStringLiteral("42_zestawy")));
    messages.Answers.push_back(TKomButtonType::kAnuluj);
    TPrintout other;
    other.params.AddNewKitOfParams(QStringLiteral("Inny"));
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path())
        .EksportKits(&other.params, other.params.ListKitOfParams());
    EXPECT_EQ(messages.Shown.last(), QStringLiteral("We wskazanym katalogu istnieje już plik z ustawienieniami "
                                                    "zestawów z tego wydruku.^Jaką operację wykonać?"));
    EXPECT_EQ(FileText(exported.File(QStringLiteral("42_zestawy"))), before) << "Cancel writes nothing";

    // No answer is queued this time, so the question is settled by its default button.
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path())
        .EksportKits(&other.params, other.params.ListKitOfParams());
    // Each section opens with one bracket, so a count of 1 means that just "Inny" is there and the
    // two kits exported before are gone.
    EXPECT_EQ(FileText(exported.File(QStringLiteral("42_zestawy"))).count(u'['), 1) << "\"Utwórz nowy\" is the default";
}

TEST_F(PrintSaverIniTest, AKitDeletedAfterItsFirstWriteLeavesTheFile)
{
    TPrintout printout;
    // One saver for both saves: the kit is new at the first and deleted at the second.
    const std::unique_ptr<TPrintSaverINI> jobSaver = Saver();
    TKitOfParams* kit = printout.params.AddNewKitOfParams(QStringLiteral("Chwilowy"));
    printout.params.WriteToKitOfParams(kit);
    jobSaver->Write(&printout.params);
    EXPECT_EQ(kit->State(), spsNorm) << "a written kit is settled";
    // Shows that the section was really there; otherwise its absence later would prove nothing.
    ASSERT_TRUE(FileText(common.File(QStringLiteral("42_zestawy"))).contains(QStringLiteral("[Chwilowy]")));

    // The kit has to be remembered as deleted until Write has taken its section out of the file.
    // After that Write the pointer kit must not be used.
    printout.params.ListKitOfParams()->Delete(kit->ID());
    jobSaver->Write(&printout.params);
    EXPECT_FALSE(QFile::exists(common.File(QStringLiteral("42_zestawy"))));
    EXPECT_EQ(printout.Kit(QStringLiteral("Chwilowy")), nullptr) << "the deleted kit leaves the list once written";
}

TEST_F(PrintSaverIniTest, ExportingLeavesThePrintoutsKitsUnsettled)
{
    vhtest::TempDir exported;
    TPrintout printout;
    TKitOfParams* kit = printout.params.AddNewKitOfParams(QStringLiteral("Do przeniesienia"));
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path())
        .EksportKits(&printout.params, printout.params.ListKitOfParams());
    // Were the kit settled by the export as by a normal save, the printout's next Write would pass
    // it over and it would be missing from the common folder.
    EXPECT_EQ(kit->State(), spsNew) << "the printout's own store still has to get it";
}

TEST_F(PrintSaverIniTest, EachFolderIsLockedBesideItsOwnFiles)
{
    // One row for each folder: common picks which folder the test locks, and message is the part
    // of the error text that names it.
    struct TLockCase {
        const char* what;
        bool common;
        const char* message;
    };
    const TLockCase cases[] = {
        {"common folder", true, "wspólny katalog \""},
        {"workstation folder", false, "katalog stanowiska \""},
    };
    for (const TLockCase& lockCase : cases) {
        const vhtest::TempDir& folder = lockCase.common ? common : stan;
        // The lock file has a different name in each folder. The test holds it as another program
        // would.
        QLockFile other(folder.File(lockCase.common ? QStringLiteral("UstOnlyWydr.lock") : QStringLiteral("UstWydr.lock")));
        ASSERT_TRUE(other.tryLock(0)) << lockCase.what;
        TPrintout printout;
        const std::unique_ptr<TPrintSaverINI> saver = Saver();
        // Short, so that the refused save gives up after a tenth of a second.
        saver->SetLockTimeoutMs(100);
        try {
            saver->Write(&printout.params);
            ADD_FAILURE() << lockCase.what << ": written under another holder's lock";
        } catch (const Exception& error) {
            // The printout has no title here, so the message names it by number. The full text is
            // compared, the folder's path included.
            EXPECT_EQ(error.Message(), QStringLiteral("Ustawienia wydruku nr 42 nie zostały zapisane: ")
                                           + QString::fromUtf8(lockCase.message) + folder.Path()
                                           + QStringLiteral("\" jest teraz zajęty przez inny program."))
                << lockCase.what;
        }
        // Holds in both cases: a lock refused in the common folder must also keep the
        // workstation's file from being written.
        EXPECT_FALSE(QFile::exists(stan.File(QStringLiteral("UstWydr")))) << lockCase.what;

        // Well above the 200 ms the holder keeps the lock, so the same saver can now wait for it.
        saver->SetLockTimeoutMs(10000);
        // The thread uses other by reference and is joined before other goes out of scope.
        // EXPECT_NO_THROW catches what Write throws, so the join is reached even then.
        std::thread release([&other] {
            QThread::msleep(200);
            other.unlock();
        });
        QElapsedTimer waited;
        waited.start();
        EXPECT_NO_THROW(saver->Write(&printout.params)) << lockCase.what;
        release.join();
        // 150 and not 200, because the thread may start its sleep a little before the timer does.
        EXPECT_GE(waited.elapsed(), 150) << lockCase.what << ": the write waits for the holder";
        EXPECT_TRUE(QFile::exists(stan.File(QStringLiteral("UstWydr")))) << lockCase.what;
        // The next case begins by expecting that this file does not exist.
        QFile::remove(stan.File(QStringLiteral("UstWydr")));
    }
}

TEST_F(PrintSaverIniTest, EmptyFoldersTakeNoLockInTheCurrentDirectory)
{
    vhtest::TempDir current;
    // The current directory belongs to the whole process, so it is remembered here and put back
    // before the temporary folder goes.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.Path()));
    {
        TPrintout printout;
        // A relative name, so this lock lies in the current directory. If the saver tried to lock
        // there for its empty folder, it would give up after 100 ms and throw.
        QLockFile other(QStringLiteral("UstWydr.lock"));
        ASSERT_TRUE(other.tryLock(0));
        TPrintSaverINI saver(nullptr, QString(), common.Path());
        saver.SetLockTimeoutMs(100);
        EXPECT_NO_THROW(saver.Write(&printout.params));
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(current.File(QStringLiteral("UstWydr")))) << "an empty folder means the current one";
}

TEST_F(PrintSaverIniTest, TheExportQuestionIsAskedWithoutTheLock)
{
    vhtest::TempDir exported;
    TPrintout printout;
    printout.params.AddNewKitOfParams(QStringLiteral("Pierwszy"));
    // The first export makes the file, so that the second one has something to ask about.
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path())
        .EksportKits(&printout.params, printout.params.ListKitOfParams());

    bool freeDuringQuestion = false;
    // Runs while the question is up. tryLock(0) does not wait, so it succeeds just when the export
    // holds no lock. The probe lets go at the end of the lambda, which leaves the export free to
    // lock the folder afterwards.
    messages.OnShow = [&] {
        QLockFile probe(exported.File(QStringLiteral("UstOnlyWydr.lock")));
        freeDuringQuestion = probe.tryLock(0);
    };
    messages.Answers.push_back(TKomButtonType::kDod2);
    TPrintSaverINIEkspImp(nullptr, QString(), exported.Path())
        .EksportKits(&printout.params, printout.params.ListKitOfParams());
    // The lambda refers to local variables of this test, so it is taken off before they go.
    messages.OnShow = nullptr;
    // Without a question shown the lambda would not have run and the flag would say nothing.
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(freeDuringQuestion);
    EXPECT_TRUE(FileText(exported.File(QStringLiteral("42_zestawy"))).contains(QStringLiteral("[Pierwszy]")));
}

namespace {

// Every file of the folders by its path, but the locks of a bracket and a disk's filler.
QMap<QString, QByteArray> FilesIn(const QStringList& folders)
{
    // Keyed by path, so two snapshots compare with == whatever order the folder lists its files
    // in.
    QMap<QString, QByteArray> files;
    for (const QString& folder : folders) {
        // Hidden files are included so that temporary files left behind by a failed save show up
        // as a difference. Folders below are not entered.
        QDirIterator each(folder, QDir::Files | QDir::Hidden);
        while (each.hasNext()) {
            const QString path = each.next();
            if (!path.endsWith(QStringLiteral(".lock")) && !vhtest::SmallDisk::IsFiller(path))
                files.insert(path, FileText(path).toUtf8());
        }
    }
    return files;
}

} // namespace

// "Tak" on a disk that fills during the save: no file takes part of the new settings, the user learns which
// printout's settings were not kept, and with room again the same save is made whole.
TEST_F(PrintSaverIniTest, ASaveTheDiskCannotHoldLeavesEveryFileAsItWasAndNamesThePrintout)
{
    const vhtest::SmallDisk disk(1024);
    VH_REQUIRE_SMALL_DISK(disk);
    const QStringList folders{disk.File(QStringLiteral("stanowisko")), disk.File(QStringLiteral("wspolny"))};
    TPrintSaverINI saver(nullptr, folders[0], folders[1]);
    TPrintout printout;
    printout.params.SetTitle(QStringLiteral("Faktura VAT"));
    TKitOfParams* active = nullptr;
    // Gives copy counts from 1 to 5, and K20 gets 1; active ends as K20.
    for (int k = 1; k <= 20; ++k)
        active = StoreKit(printout, QStringLiteral("K%1").arg(k), k % 5 + 1);
    printout.params.SetKitOfParams(active->ID());
    saver.Write(&printout.params);
    const QMap<QString, QByteArray> before = FilesIn(folders);
    // UstWydr, UstOnlyWydr and 42_zestawy. The check makes sure that the snapshot has something to
    // protect.
    ASSERT_EQ(before.size(), 3) << QStringList(before.keys()).join(u' ').toStdString();

    // The print window keeps a long remark and another copy count in the active kit.
    const QString remark(12000, u'u');
    printout.params.SetCopyCount(9);
    printout.remark->SetString(remark);
    active->SetState(spsChanged);
    printout.params.WriteToKitOfParams(active);
    // Room for the bracket's locks and for the kits file a page longer than it was, not for all it becomes.
    const qint64 page = 4096;
    const qint64 kits = before.value(QDir(folders[1]).filePath(QStringLiteral("42_zestawy"))).size();
    // Rounds the old size up to whole pages and adds three. With 5000 bytes it is 2 + 3 = 5 pages,
    // or 20480 bytes; the new content of about 17000 bytes needs five by itself, and the two locks
    // need room as well.
    disk.Fill(((kits + page - 1) / page + 3) * page);
    try {
        saver.Write(&printout.params);
        ADD_FAILURE() << "saved on a full disk";
    } catch (const EInOutError& error) {
        // With a title set, the message names the printout by it and not by its number.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Ustawienia wydruku \"Faktura VAT\" nie zostały zapisane: ")))
            << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("brak miejsca na dysku"))) << error.Message().toStdString();
    }
    EXPECT_EQ(FilesIn(folders), before) << "every file as it was";

    disk.Unfill();
    // Same saver, same printout and no new marking: the failed save must have left the kit
    // changed, or this one would pass it over.
    saver.Write(&printout.params);
    TPrintout read;
    TPrintSaverINI(nullptr, folders[0], folders[1]).Read(&read.params);
    EXPECT_EQ(read.params.GetActKitOfParams()->Name(), QStringLiteral("K20"));
    EXPECT_EQ(read.params.CopyCount(), 9);
    // The long remark comes back whole, so the file was not cut at the earlier limit.
    EXPECT_EQ(read.remark->GetString(), remark);
}

// "Tak" where the workstation's file cannot take its place after the kits' file took its own: the workstation's file
// is another user's, written in place, on a disk that holds its new content aside but not its growth. The kits' file
// is put back as it was, and the user learns which printout's settings were not saved and why.
TEST_F(PrintSaverIniTest, ASaveWhoseLaterFileCannotTakeItsPlacePutsBackTheEarlierOnes)
{
    const vhtest::SmallDisk disk(1024);
    VH_REQUIRE_SMALL_DISK(disk);
    // The saves run as another user, who must be able to create files in both places.
    ASSERT_EQ(::chmod(QFile::encodeName(disk.Path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(common.Path()).constData(), 0777), 0);
    const QStringList folders{disk.File(QStringLiteral("stanowisko")), common.Path()};
    ASSERT_TRUE(QDir().mkpath(folders[0]));
    // Giving a folder away needs root's rights, so the test stops here without them.
    ASSERT_EQ(::chown(QFile::encodeName(folders[0]).constData(), 65534, 65534), 0);
    TPrintout printout;
    printout.params.SetTitle(QStringLiteral("Faktura VAT"));
    TKitOfParams* active = nullptr;
    for (int k = 1; k <= 5; ++k)
        active = StoreKit(printout, QStringLiteral("K%1").arg(k), k);
    printout.params.SetKitOfParams(active->ID());
    // Gives the outcome as text, "zapisano" or the error's message, so one comparison covers both
    // success and the reason for a failure.
    const auto save = [&folders, &printout] {
        return vhtest::AsOtherUser([&] {
            try {
                TPrintSaverINI(nullptr, folders[0], folders[1]).Write(&printout.params);
            } catch (const Exception& e) {
                return e.Message();
            }
            return QStringLiteral("zapisano");
        });
    };
    ASSERT_EQ(save(), QStringLiteral("zapisano"));
    const QString workstation = QDir(folders[0]).filePath(QStringLiteral("UstWydr"));
    ASSERT_EQ(::chown(QFile::encodeName(workstation).constData(), 0, 0), 0);
    // The other user no longer owns the file but may still write its content.
    ASSERT_EQ(::chmod(QFile::encodeName(workstation).constData(), 0666), 0);
    const QMap<QString, QByteArray> before = FilesIn(folders);
    // Without a kits file stored before, there would be nothing to put back.
    ASSERT_TRUE(before.contains(QDir(folders[1]).filePath(QStringLiteral("42_zestawy"))));

    // A long remark and another copy count in the active kit, kept by both files.
    const QString remark(40000, u'u');
    printout.params.SetCopyCount(9);
    printout.remark->SetString(remark);
    active->SetState(spsChanged);
    printout.params.WriteToKitOfParams(active);
    // Room for the new content aside and the bracket's lock, some pages short of the growth in place.
    const qint64 page = 4096;
    // An estimate of the new file: the old content, the remark at one byte for each character, and
    // 512 bytes to spare for the rest.
    const qint64 staged = before.value(workstation).size() + remark.size() + 512;
    // With 1000 bytes of old content staged is 41512, which is 11 pages, and 2 more make 13. The
    // copy aside takes 11 of them, and growing the file in place would need about 10 more.
    disk.Fill(((staged + page - 1) / page + 2) * page);
    // The common folder is not on the small disk, so the kits file finds room and takes its place
    // before the workstation's file fails.
    const QString said = save();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Ustawienia wydruku \"Faktura VAT\" nie zostały zapisane: nie można zapisać "
                                               "pliku \"%1\": brak miejsca na dysku")
                                    .arg(workstation)))
        << said.toStdString();
    // Covers both folders: the kits file is back to its old content and no temporary file remains
    // in either.
    EXPECT_EQ(FilesIn(folders), before) << "every file as it was";
}

// "Utwórz nowy" over an exported file the disk cannot hold anew leaves the earlier export whole; with room it holds
// just the kits exported now.
TEST_F(PrintSaverIniTest, AnExportAsANewFileThatDoesNotFitKeepsTheEarlierExport)
{
    const vhtest::SmallDisk disk(1024);
    VH_REQUIRE_SMALL_DISK(disk);
    const QString folder = disk.File(QStringLiteral("eksport"));
    const QString file = QDir(folder).filePath(QStringLiteral("42_zestawy"));
    TPrintout first;
    for (int k = 1; k <= 3; ++k)
        StoreKit(first, QStringLiteral("K%1").arg(k), k);
    // The folder has no kits file yet, so no answer has to be queued.
    TPrintSaverINIEkspImp(nullptr, QString(), folder).EksportKits(&first.params, first.params.ListKitOfParams());
    const QString before = FileText(file);
    ASSERT_TRUE(before.contains(QStringLiteral("[K3]")));

    TPrintout second;
    TKitOfParams* kit = second.params.AddNewKitOfParams(QStringLiteral("Nowy"));
    second.remark->SetIsSaved(true);
    // Far more than the three pages left free below, so the new export cannot fit.
    second.remark->SetString(QString(40000, u'u'));
    second.params.WriteToKitOfParams(kit);
    disk.Fill(3 * 4096);
    // The file exists, so the export will ask; this answer is "Utwórz nowy".
    messages.Answers.push_back(TKomButtonType::kDod1);
    EXPECT_THROW(TPrintSaverINIEkspImp(nullptr, QString(), folder)
                     .EksportKits(&second.params, second.params.ListKitOfParams()),
                 EInOutError);
    EXPECT_EQ(FileText(file), before) << "the earlier export as it was";

    disk.Unfill();
    // The first answer was used up by the failed export, and this one asks again.
    messages.Answers.push_back(TKomButtonType::kDod1);
    TPrintSaverINIEkspImp(nullptr, QString(), folder).EksportKits(&second.params, second.params.ListKitOfParams());
    const QString after = FileText(file);
    EXPECT_TRUE(after.contains(QStringLiteral("[Nowy]")));
    EXPECT_FALSE(after.contains(QStringLiteral("[K1]"))) << "a new file holds only the kits exported now";
}

namespace {

// The child prints these two lines and the parent looks for them in its output, so both sides must
// use the same text.
constexpr char WorkstationReady[] = "STANOWISKO GOTOWE";
constexpr char WorkstationSaved[] = "USTAWIENIA ZAPISANE";
// Enough kits for a station to damage others besides its own; the parent checks the whole set at
// the end.
constexpr int StoredKits = 59;

// Gives 1 to 5, so the stations' 11 and 12 cannot be mistaken for a stored count: K7 starts with 3
// and K40 with 1.
int KitCopies(int kit) { return kit % 5 + 1; }

} // namespace

// One workstation of the test below, in a process of its own: it reads the printout's settings, keeps other
// settings in one kit as the print window does, and once told to go saves them ("Tak"), printing how it went.
TEST(PrintSaverIniWorkstation, DISABLED_SavesItsKit)
{
    // The settings come from the parent through the environment. Without them the test was started
    // by itself and has nothing to work on.
    const QString common = qEnvironmentVariable("VH_PRINT_COMMON");
    if (common.isEmpty())
        GTEST_SKIP() << "started only by TwoWorkstationsSavingKitsOfOnePrintoutAtOnceBothKeepTheirChanges";
    TScriptedMessages messages;
    TPrintSaverINI saver(nullptr, qEnvironmentVariable("VH_PRINT_STAN"), common);
    TPrintout printout;
    saver.Read(&printout.params);
    TKitOfParams* kit = printout.Kit(qEnvironmentVariable("VH_PRINT_KIT"));
    ASSERT_NE(kit, nullptr);
    // Choosing the kit loads its values, so it has to come before the new copy count. The kit's
    // remark is kept this way and the count is the one change.
    printout.params.SetKitOfParams(kit->ID());
    printout.params.SetCopyCount(qEnvironmentVariableIntValue("VH_PRINT_COPIES"));
    kit->SetState(spsChanged);
    printout.params.WriteToKitOfParams(kit);
    // Printed after Read, so once both stations are ready each holds the state from before the
    // other's save. A save that wrote back its own picture of all kits would undo the other's
    // change.
    std::puts(WorkstationReady);
    // Output to a pipe is buffered, so without the flush the parent would wait for a line still
    // held here.
    std::fflush(stdout);
    std::string go;
    // Blocks until the parent sends a line; the end of the input releases it too.
    std::getline(std::cin, go);
    QElapsedTimer took;
    took.start();
    try {
        saver.Write(&printout.params);
        std::printf("%s %lld\n", WorkstationSaved, took.elapsed());
    } catch (const Exception& error) {
        // A failed save prints its message instead of the expected line, and the parent shows that
        // text in its own failure.
        std::puts(error.what());
    }
    std::fflush(stdout);
}

// Two workstations save kits of one printout at the same moment: both saves succeed, and each kit keeps the
// changes of the workstation that saved it, every other kit as it was.
TEST_F(PrintSaverIniTest, TwoWorkstationsSavingKitsOfOnePrintoutAtOnceBothKeepTheirChanges)
{
    {
        TPrintout printout;
        for (int k = 1; k <= StoredKits; ++k)
            StoreKit(printout, QStringLiteral("K%1").arg(k), KitCopies(k));
        Saver()->Write(&printout.params);
    }
    const vhtest::TempDir secondStan;
    // Each station has its own workstation folder and its own kit; what they share is the common
    // folder and its kits file.
    const struct {
        QString stan;
        int kit;
        int copies;
    } stations[] = {{stan.Path(), 7, 11}, {secondStan.Path(), 40, 12}};
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const auto& station : stations) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VH_PRINT_COMMON"), common.Path());
        env.insert(QStringLiteral("VH_PRINT_STAN"), station.stan);
        env.insert(QStringLiteral("VH_PRINT_KIT"), QStringLiteral("K%1").arg(station.kit));
        env.insert(QStringLiteral("VH_PRINT_COPIES"), QString::number(station.copies));
        process->setProcessEnvironment(env);
        // Starts this same test program again. The filter picks the single child test, which needs
        // the other switch because its name is marked as disabled.
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=PrintSaverIniWorkstation.DISABLED_SavesItsKit")});
        ASSERT_TRUE(process->waitForStarted(vhtest::EventWaitMs));
        processes.push_back(std::move(process));
    }
    std::vector<QByteArray> outputs(processes.size());
    for (size_t i = 0; i < processes.size(); ++i) {
        // Output may arrive in pieces, so it is gathered until the line is complete or a wait
        // brings nothing more.
        while (!outputs[i].contains(WorkstationReady) && processes[i]->waitForReadyRead(vhtest::EventWaitMs))
            outputs[i] += processes[i]->readAllStandardOutput();
        ASSERT_TRUE(outputs[i].contains(WorkstationReady)) << outputs[i].toStdString();
    }
    // Made when both stations have finished reading and before either is told to save, so the list
    // holds just their two saves.
    TReplacements replacements(common.Path());
    // Both are released before either is waited for, so that the two saves meet.
    for (const auto& process : processes) {
        process->write("go\n");
        ASSERT_TRUE(process->waitForBytesWritten(vhtest::EventWaitMs));
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        // Longer than the other waits, since one station may have to wait for the other's lock
        // before its own save starts.
        ASSERT_TRUE(processes[i]->waitForFinished(2 * vhtest::EventWaitMs + 10000));
        outputs[i] += processes[i]->readAllStandardOutput();
        EXPECT_TRUE(outputs[i].contains(WorkstationSaved)) << outputs[i].toStdString();
    }

    // More events would mean that a station wrote the file twice; fewer, that a save did not reach
    // it.
    EXPECT_EQ(replacements.Events(), QStringList(2, QStringLiteral("+42_zestawy"))) << "one write of each workstation";

    TPrintout read;
    Saver()->Read(&read.params);
    // 59 stored kits and the predefined one make 60.
    EXPECT_EQ(read.params.ListKitOfParams()->Count(), StoredKits + 1) << "the basic kit and every stored one";
    for (int k = 1; k <= StoredKits; ++k) {
        TKitOfParams* kit = read.Kit(QStringLiteral("K%1").arg(k));
        ASSERT_NE(kit, nullptr) << k;
        // K7 must have 11 and K40 must have 12, with the rest as KitCopies gave them. If the later
        // save had overwritten the earlier, one of the two would be back at its old count.
        const int expected = k == stations[0].kit ? stations[0].copies
                             : k == stations[1].kit ? stations[1].copies
                                                    : KitCopies(k);
        EXPECT_EQ(kit->Params()->CopyCount(), expected) << "K" << k;
        // The remark is checked too, so a kit that kept its count but lost its parameters is
        // noticed.
        ASSERT_EQ(kit->ParamStringList()->Count(), 1) << "K" << k;
        EXPECT_EQ(kit->ParamStringList()->Strings(0), QStringLiteral("K%1 uwaga").arg(k));
    }
}

} // namespace
