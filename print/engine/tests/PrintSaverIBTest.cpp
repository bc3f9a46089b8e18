/*
 * Runs the printout saver against a test database and compares the table rows and the objects
 * after each write and read. A printout is built in memory, Write stores its settings, kits, paper
 * sizes and code printers, and a second, freshly built printout is filled by Read to prove the
 * round trip. New objects start with temporary ids that Write replaces with row keys, so the tests
 * also check that references to them follow. The fixture shares one database and one saver between
 * the writes and reads of a test.
 */
#include "database/vhDbError.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintKonfig.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/settings/PrintSaverIB.h"
#include "print/engine/tests/PrintDatabaseSupport.h"
#include "print/engine/tests/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using printtest::TScriptedMessages;

// One printout as a job defines it, with a predefined kit besides the basic one.
class TPrintout {
public:
    TPrintout()
    {
        params.SetPrintID(42);
        params.SetPortToPrint(QStringLiteral("LPT1"));
        // This parameter gives the rows with ID_PARAM 12 and value 1 that the tests expect beside
        // the remark's number 20.
        params.AddParamRectangle(true);
        remark = new TPrintParamEditStr(20, QStringLiteral("Uwagi"), QStringLiteral("brak"));
        params.AddParam(remark);
        params.WriteProgramerDefinition();
        params.AddKitOfParams(2, QStringLiteral("Dla księgowości"));
        // Copies the current parameters into the kit just added, so it has to follow both AddParam
        // and AddKitOfParams.
        params.WriteToLastKitOfParams();
        params.SetBasicKits();
    }
    // Kits are found by name because a new kit's id changes when it is written. An unknown name
    // gives nullptr, which tests also use to prove a deletion.
    TKitOfParams* Kit(const QString& name) const
    {
        TSaveParamList* kits = params.ListKitOfParams();
        const int index = kits->IndexOfNameAlreadyExists(name, 0);
        return index < 0 ? nullptr : static_cast<TKitOfParams*>(kits->GetParamFromIndex(index));
    }

    // Declared before params, whose initializer takes its address; members are built in this order
    // and destroyed in reverse, so the list never outlives it.
    TGlobalParams global;
    TPrintParamList params{&global};
    TPrintParamEditStr* remark;
};

class PrintSaverIBTest : public ::testing::Test {
protected:
    QStringList Rows(const char* sql) const { return db.Rows(QString::fromUtf8(sql)); }
    QString Stan() const { return QString::number(db.StanowiskoId()); }

    // Declaration order matters here too: the saver is destroyed first, then the database, then
    // the messages object.
    TScriptedMessages messages;
    printtest::TPrintDatabase db;
    TPrintSaverIB saver{nullptr};
};

TEST_F(PrintSaverIBTest, TheFirstWriteCreatesTheRowsAndTheSecondUpdatesThem)
{
    db.SetFirma(3);
    TPrintout printout;
    printout.params.SetMarginesLewyUzyt(Currency::FromRaw(125000));
    printout.params.SetCopyCount(2);
    printout.params.SetSaveToRegisterKind(psNo);
    printout.remark->SetString(QStringLiteral("pierwsza"));
    saver.Write(&printout.params);

    // Currency keeps four decimals, so raw 125000 is 12.5, which the row text shows as 12,5.
    // PREVIEWSCALE was not set above, so 125 is a preset value being stored.
    EXPECT_EQ(Rows("SELECT ID_PRINT_STANPARAMS, ID_WYDRUK, MARG_LEWY, COPYCOUNT, PREVIEWSCALE FROM PRINT_STANPARAMS"),
              QStringList{QStringLiteral("10001|42|12,5|2|125")});
    // The chosen kit is kept by workstation, company and printout. No kit was selected here, and
    // the row holds 1.
    EXPECT_EQ(Rows("SELECT ID_STANOW, ID_FIRMA, ID_WYDRUK, ID_KITOFPARAMS FROM PRINT_FIRMAPARAMS"),
              QStringList{Stan() + QStringLiteral("|3|42|1")});
    // The register kind is stored as a number: psNo gives 2 here and psYes gives 1 after the
    // second write.
    EXPECT_EQ(Rows("SELECT ID_WYDRUK, RODZAJZAPISDOBAZY FROM PRINT_PARAMS"), QStringList{QStringLiteral("42|2")});
    EXPECT_EQ(Rows("SELECT ID_PRINT_STANPARAMS, ID_PARAM, WARTOSC FROM PRINT_STANPARAMSDEF ORDER BY ID_PARAM"),
              (QStringList{QStringLiteral("10001|12|1"), QStringLiteral("10001|20|pierwsza")}));
    EXPECT_EQ(db.StationParam(173), QStringLiteral("LPT1"));

    printout.params.SetCopyCount(4);
    printout.params.SetSaveToRegisterKind(psYes);
    printout.remark->SetString(QStringLiteral("druga"));
    saver.Write(&printout.params);
    EXPECT_EQ(Rows("SELECT ID_PRINT_STANPARAMS, COPYCOUNT FROM PRINT_STANPARAMS"), QStringList{QStringLiteral("10001|4")});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRINT_FIRMAPARAMS"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Rows("SELECT RODZAJZAPISDOBAZY FROM PRINT_PARAMS"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Rows("SELECT WARTOSC FROM PRINT_STANPARAMSDEF WHERE ID_PARAM = 20"), QStringList{QStringLiteral("druga")});

    TPrintout read;
    // A port other than the stored one, so that finding LPT1 afterwards proves that Read replaced
    // it.
    read.params.SetPortToPrint(QStringLiteral("COM1"));
    saver.Read(&read.params);
    EXPECT_EQ(read.params.MarginesLewyUzyt(), Currency::FromRaw(125000));
    EXPECT_EQ(read.params.CopyCount(), 4);
    EXPECT_EQ(read.params.SaveToRegisterKind(), psYes);
    EXPECT_EQ(read.remark->GetString(), QStringLiteral("druga"));
    EXPECT_EQ(read.params.PortToPrint(), QStringLiteral("LPT1"));

    // Changing the company adds a second company row with the kit choice, while the margins and
    // copy count stay in the single workstation row.
    db.SetFirma(4);
    saver.Write(&read.params);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRINT_STANPARAMS"), QStringList{QStringLiteral("1")})
        << "the printout's settings belong to the workstation";
    EXPECT_EQ(Rows("SELECT ID_FIRMA FROM PRINT_FIRMAPARAMS ORDER BY ID_FIRMA"),
              (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

TEST_F(PrintSaverIBTest, NewKitsAndPaperSizesTakeTheirKeysAndApostrophesRoundTrip)
{
    // Moves the generator away from the temporary ids: the kit is 10001 in memory and its row gets
    // 10041. If both were equal, a reference left on the old id would go unnoticed.
    db.Execute(QStringLiteral("SET GENERATOR GEN_PRINT_KIT_NAGL TO 10040;"));
    TPrintout printout;
    auto* paper = new TTxtPaperSize(0, QStringLiteral("Rolka 'wąska'"), Currency(80), Currency(300));
    printout.params.TxtListPaperSize()->AddNew(paper);
    printout.params.SetTxtPaperSize(paper->ID());
    TKitOfParams* kit = printout.params.AddNewKitOfParams(QStringLiteral("Szef's"));
    // The saved flag decides whether a parameter's value enters a kit. It and the text must be set
    // before WriteToKitOfParams, which copies the values as they are at that moment.
    printout.remark->SetIsSaved(true);
    printout.remark->SetString(QStringLiteral("it's ok"));
    printout.params.WriteToKitOfParams(kit);
    printout.params.SetKitOfParams(kit->ID());
    ASSERT_EQ(kit->ID(), 10001);
    saver.Write(&printout.params);

    EXPECT_EQ(kit->ID(), 10041) << "the kit follows its row";
    EXPECT_EQ(printout.params.KitOfParams(), 10041);
    EXPECT_EQ(paper->ID(), 10001);
    EXPECT_EQ(kit->State(), spsNorm);
    EXPECT_EQ(Rows("SELECT ID_PRINT_KIT_NAGL, NAZWA, NRPREDEFINIOWANY, USERENABLED, TXTPAPERSIZE FROM PRINT_KIT_NAGL"),
              QStringList{QStringLiteral("10041|Szef's|0|1|10001")});
    EXPECT_EQ(Rows("SELECT ID_PRINT_KIT_NAGL, ID_PARAM, CANCHANGE, WARTOSC FROM PRINT_KIT_POZ ORDER BY ID_PARAM"),
              (QStringList{QStringLiteral("10041|12|1|1"), QStringLiteral("10041|20|1|it's ok")}));
    EXPECT_EQ(Rows("SELECT ID_KITOFPARAMS FROM PRINT_FIRMAPARAMS"), QStringList{QStringLiteral("10041")});
    EXPECT_EQ(Rows("SELECT TXTPAPERSIZE FROM PRINT_STANPARAMS"), QStringList{QStringLiteral("10001")});
    EXPECT_EQ(Rows("SELECT ID_PRINT_TXTPAPERSIZE, NAZWA, WIDTH, HEIGHT FROM PRINT_TXTPAPERSIZE"),
              QStringList{QStringLiteral("10001|Rolka 'wąska'|80|300")});

    // After the first write the kit's state is spsNorm, so writing again must not insert a second
    // row for it or for the paper size.
    saver.Write(&printout.params);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRINT_KIT_NAGL"), QStringList{QStringLiteral("1")}) << "written once";
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PRINT_TXTPAPERSIZE"), QStringList{QStringLiteral("1")});

    TPrintout read;
    saver.Read(&read.params);
    TKitOfParams* readKit = read.Kit(QStringLiteral("Szef's"));
    ASSERT_NE(readKit, nullptr);
    EXPECT_EQ(readKit->ID(), 10041);
    EXPECT_EQ(read.params.KitOfParams(), 10041);
    EXPECT_EQ(read.remark->GetString(), QStringLiteral("it's ok"));
    EXPECT_EQ(read.params.GetActTxtListPaperSize()->Name(), QStringLiteral("Rolka 'wąska'"));

    readKit->SetName(QStringLiteral("Szef"));
    // With the flag cleared, the kit's next copy lacks the remark. The write keeps row 10041 under
    // the new name and removes the stored value 20, leaving 12 alone.
    read.remark->SetIsSaved(false);
    read.params.WriteToKitOfParams(readKit);
    saver.Write(&read.params);
    EXPECT_EQ(Rows("SELECT ID_PRINT_KIT_NAGL, NAZWA FROM PRINT_KIT_NAGL"), QStringList{QStringLiteral("10041|Szef")});
    EXPECT_EQ(Rows("SELECT ID_PARAM FROM PRINT_KIT_POZ"), QStringList{QStringLiteral("12")})
        << "exactly the kit's current values";

    read.params.ListKitOfParams()->Delete(10041);
    saver.Write(&read.params);
    EXPECT_TRUE(Rows("SELECT * FROM PRINT_KIT_NAGL").isEmpty());
    EXPECT_TRUE(Rows("SELECT * FROM PRINT_KIT_POZ").isEmpty()) << "a deleted kit's values go with it";
    EXPECT_EQ(read.Kit(QStringLiteral("Szef")), nullptr);
}

TEST_F(PrintSaverIBTest, TheActiveKitAndKitsWithSeparatorsInTheirNamesComeBack)
{
    // The second and third names contain semicolons, equals signs and brackets, which must come
    // back as plain characters of the name.
    const QStringList names{QStringLiteral("K1"), QStringLiteral("Biuro; kopia"), QStringLiteral("Szef=[dział]")};
    {
        TPrintout printout;
        for (int i = 0; i < names.size(); ++i) {
            TKitOfParams* kit = printout.params.AddNewKitOfParams(names[i]);
            printout.params.SetCopyCount(i + 2);
            // Flags are cleared for the whole list first, so the remark is the one value in each
            // kit and the later count of 1 holds.
            for (int n = 0; n < printout.params.Count(); ++n)
                printout.params.ParamAt(n)->SetIsSaved(false);
            printout.remark->SetIsSaved(true);
            printout.remark->SetString(names[i] + QStringLiteral(" uwaga"));
            printout.params.WriteToKitOfParams(kit);
        }
        saver.Write(&printout.params);
    }
    {
        TPrintout printout;
        saver.Read(&printout.params);
        // Removing K1 moves the remaining kits one place forward, so a choice remembered by
        // position would select the wrong one after the next read.
        printout.params.ListKitOfParams()->Delete(printout.Kit(names[0])->ID());
        printout.params.SetKitOfParams(printout.Kit(names[1])->ID());
        saver.Write(&printout.params);
    }
    TPrintout read;
    saver.Read(&read.params);
    ASSERT_NE(read.params.GetActKitOfParams(), nullptr);
    EXPECT_EQ(read.params.GetActKitOfParams()->Name(), names[1]);
    // Starts at 1 because K1 was deleted. Copy counts were set as index plus 2, so these two kits
    // must return 3 and 4.
    for (int i = 1; i < names.size(); ++i) {
        TKitOfParams* kit = read.Kit(names[i]);
        ASSERT_NE(kit, nullptr) << names[i].toStdString();
        EXPECT_EQ(kit->Params()->CopyCount(), i + 2);
        ASSERT_EQ(kit->ParamStringList()->Count(), 1) << names[i].toStdString();
        EXPECT_EQ(kit->ParamStringList()->Strings(0), names[i] + QStringLiteral(" uwaga"));
    }
}

TEST_F(PrintSaverIBTest, APredefinedKitSwitchedOffAndOnLeavesNoRow)
{
    TPrintout printout;
    TKitOfParams* predefined = printout.Kit(QStringLiteral("Dla księgowości"));
    predefined->SetUserEnabled(false);
    // The state is set by hand so that the write picks up the switch. Just a header row results,
    // with the predefined number 2 and USERENABLED 0; the kit's values are not stored.
    predefined->SetState(spsChanged);
    saver.Write(&printout.params);
    EXPECT_EQ(Rows("SELECT ID_WYDRUK, NRPREDEFINIOWANY, USERENABLED FROM PRINT_KIT_NAGL"),
              QStringList{QStringLiteral("42|2|0")});
    EXPECT_TRUE(Rows("SELECT * FROM PRINT_KIT_POZ").isEmpty());

    TPrintout read;
    saver.Read(&read.params);
    EXPECT_FALSE(read.Kit(QStringLiteral("Dla księgowości"))->UserEnabled());
    // Still the basic and the predefined kit: the row is applied to the kit the program defined
    // instead of adding a third.
    EXPECT_EQ(read.params.ListKitOfParams()->Count(), 2);

    TKitOfParams* again = read.Kit(QStringLiteral("Dla księgowości"));
    // Enabled is the predefined kit's normal condition, so the write deletes the row instead of
    // storing 1 in it.
    again->SetUserEnabled(true);
    again->SetState(spsChanged);
    saver.Write(&read.params);
    EXPECT_TRUE(Rows("SELECT * FROM PRINT_KIT_NAGL").isEmpty());
}

TEST_F(PrintSaverIBTest, NullKitColumnsReadAsFreshSettings)
{
    // Margins and LPI are left out of the insert and stay null, so they read as the presets 5 and
    // 8, while the given copy count 3 is used. USERENABLED 2 tests a value that is neither 0 nor
    // 1.
    db.Execute(QStringLiteral("INSERT INTO PRINT_KIT_NAGL (ID_PRINT_KIT_NAGL, ID_WYDRUK, NAZWA, NRPREDEFINIOWANY, "
                              "USERENABLED, COPYCOUNT) VALUES (10007, 42, 'Z ręki', 0, 2, 3);"));
    TPrintout read;
    saver.Read(&read.params);
    TKitOfParams* kit = read.Kit(QStringLiteral("Z ręki"));
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->ID(), 10007);
    EXPECT_FALSE(kit->UserEnabled()) << "only 1 switches a kit on";
    EXPECT_EQ(kit->Params()->MarginesGornyUzyt(), Currency(5));
    EXPECT_EQ(kit->Params()->LPI(), 8);
    EXPECT_EQ(kit->Params()->CopyCount(), 3);
}

TEST_F(PrintSaverIBTest, AFailingWriteStoresNothing)
{
    // The check admits parameter 12 and refuses 20, so the write fails on the kit's values. The
    // other tables must then be empty as well, which shows that the write is one transaction.
    db.Execute(QStringLiteral("ALTER TABLE PRINT_KIT_POZ ADD CONSTRAINT CHK_PRINT_KIT_POZ_TEST CHECK (ID_PARAM < 15);"));
    TPrintout printout;
    TKitOfParams* kit = printout.params.AddNewKitOfParams(QStringLiteral("Błędny"));
    printout.remark->SetIsSaved(true);
    printout.params.WriteToKitOfParams(kit);
    // A named object, because the error handling mode lasts only while it lives and must cover the
    // write below.
    const TDbErrorHandlingTypeScope withoutWindows(htBezOkna);
    EXPECT_ANY_THROW(saver.Write(&printout.params));
    for (const char* table : {"PRINT_STANPARAMS", "PRINT_STANPARAMSDEF", "PRINT_FIRMAPARAMS", "PRINT_PARAMS",
                              "PRINT_KIT_NAGL", "PRINT_KIT_POZ"})
        EXPECT_EQ(db.Rows(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)),
                  QStringList{QStringLiteral("0")})
            << table;
    // The kit keeps its temporary id and its new state, so in memory it still counts as unwritten,
    // in agreement with the empty tables.
    EXPECT_EQ(kit->ID(), 10001) << "nothing follows a write that was not committed";
    EXPECT_EQ(kit->State(), spsNew);
}

TEST_F(PrintSaverIBTest, TheChosenCodePrinterFollowsItsNewRow)
{
    db.Execute(QStringLiteral("SET GENERATOR GEN_PRINT_TXTCODEPRINTER TO 10070;"));
    TPrintout printout;
    auto* code = new TTxtCodePrinter(0, QStringLiteral("Igłowa"));
    printout.params.TxtListCodePrinter()->AddNew(code);
    // Remembered now, because Write replaces the id inside the object. The printout is given this
    // temporary number and must end up with 10071, the generator's next value after 10070.
    const int32_t formerId = code->ID();
    printout.params.SetTxtCodePrinter(formerId);
    saver.Write(&printout.params);

    EXPECT_EQ(code->ID(), 10071);
    EXPECT_NE(formerId, 10071);
    EXPECT_EQ(code->State(), spsNorm);
    EXPECT_EQ(printout.params.TxtCodePrinter(), 10071) << "the printout names the new row";
    EXPECT_EQ(PrintKonfig::ReadStan().TxtCodePrinter, std::optional<int32_t>(10071))
        << "the workstation's setting names the new row";
    EXPECT_EQ(Rows("SELECT ID_PRINT_TXTCODEPRINTER, NAZWA FROM PRINT_TXTCODEPRINTER"),
              QStringList{QStringLiteral("10071|Igłowa")});
}

TEST_F(PrintSaverIBTest, ParametersAreReadOnlyForTheirOwnNumbers)
{
    TPrintout printout;
    printout.remark->SetString(QStringLiteral("zapisana"));
    saver.Write(&printout.params);
    // Adds a stored value for number 99, which the reading printout does not define, under 10001,
    // the key the first write gave the settings row.
    db.Execute(QStringLiteral("INSERT INTO PRINT_STANPARAMSDEF (ID_PRINT_STANPARAMS, ID_PARAM, WARTOSC) "
                              "VALUES (10001, 99, 'obca');"));

    TPrintout read;
    // The opposite case: number 21 is defined but has no stored row, so it must keep its default
    // and not take the value of 99.
    auto* other = new TPrintParamEditStr(21, QStringLiteral("Inna"), QStringLiteral("domyślna"));
    read.params.AddParam(other);
    saver.Read(&read.params);
    EXPECT_EQ(read.remark->GetString(), QStringLiteral("zapisana"));
    EXPECT_EQ(other->GetString(), QStringLiteral("domyślna"));
}

} // namespace
