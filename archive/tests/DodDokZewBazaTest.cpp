/*
 * Runs the attached-document store against two temporary Firebird databases: one holds the
 * company's rows and the operations register, the other the document bytes. The fixture connects
 * both, puts recording handlers in place of the rights check and the file opener, and keeps one
 * company transaction open for the whole test. A typical test writes a source file, loads it into
 * the store, then compares both databases, the files written back, the opened paths and the
 * messages. Company rows are read inside the open transaction, document rows over a separate
 * connection, so the latter show what the store has committed. Two tests at the end work without
 * the fixture.
 */
#include "archive/store/DodDokZewBaza.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/register/RejestrOper.h"
#include "system/session/DM_system.h"
#include "system/session/FirmaHooks.h"
#include "tables/generated/Registry.h"
#include "testing/EnvGuard.h"
#include "testing/FirebirdFixture.h"
#include "testing/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The generator for KLU_ID_DODDOKUMZEW starts at 700, so a value above 700 in a company row shows
// that it was drawn from this generator and not left empty or copied from the document id.
const QString FirmaDdl = QStringLiteral(R"(
CREATE TABLE DODDOKUMZEW (ID_DODDOKUMZEW INTEGER NOT NULL PRIMARY KEY, NAZWAPLIKU VARCHAR(50), LINK VARCHAR(255),
  TYP INTEGER, NRWERSJI INTEGER, KLU_ID_DODDOKUMZEW INTEGER, JESTPODWERSJA INTEGER, ID_UZYTKOWNIK INTEGER);
CREATE GENERATOR GEN_DODDOKUMZEW;
CREATE GENERATOR GEN_KLU_DODDOKUMZEW;
SET GENERATOR GEN_KLU_DODDOKUMZEW TO 700;
CREATE TABLE WYSTDOKDODDOKUMZEW (ID_NAGL INTEGER NOT NULL, ID_DODDOKUMZEW INTEGER NOT NULL, NAZWA VARCHAR(50),
  PRIMARY KEY (ID_NAGL, ID_DODDOKUMZEW));
CREATE TABLE POZ (ID_POZ INTEGER NOT NULL PRIMARY KEY, ID_NAGL INTEGER);
CREATE TABLE WYSTPOZDODDOKUMZEW (ID_POZ INTEGER NOT NULL, ID_DODDOKUMZEW INTEGER NOT NULL, NAZWA VARCHAR(50),
  PRIMARY KEY (ID_POZ, ID_DODDOKUMZEW));
CREATE TABLE HISTORIA (ID_UZYTKOWNIK INTEGER, GDZIE SMALLINT, ID_GDZIE INTEGER, COROBIONO VARCHAR(1000),
  DATAGODZ TIMESTAMP DEFAULT CURRENT_TIMESTAMP, NRKOLWPIS INTEGER);
CREATE TABLE WERSJA (NRWERSJI INTEGER);
INSERT INTO WERSJA VALUES (336);
GRANT ALL ON DODDOKUMZEW TO PUBLIC;
GRANT ALL ON WYSTDOKDODDOKUMZEW TO PUBLIC;
GRANT ALL ON POZ TO PUBLIC;
GRANT ALL ON WYSTPOZDODDOKUMZEW TO PUBLIC;
GRANT ALL ON HISTORIA TO PUBLIC;
GRANT ALL ON WERSJA TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_DODDOKUMZEW TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_KLU_DODDOKUMZEW TO PUBLIC;
)");

// Puts the given number into WERSJA.NRWERSJI. The fixture uses 100, which the store accepts; 101
// is the case it refuses as too new.
QString DokZewDdl(int wersja)
{
    return QStringLiteral(R"(
CREATE TABLE DODDOKUMZEW (ID_DODDOKUMZEW INTEGER NOT NULL PRIMARY KEY, NAZWAPLIKU VARCHAR(50),
  DOKUMENT BLOB SUB_TYPE 0, COMPRESSION INTEGER);
CREATE TABLE WERSJA (NRWERSJI INTEGER, SUBWERSJA INTEGER, DATAOSTARCHIW DATE);
INSERT INTO WERSJA VALUES (%1, 0, NULL);
GRANT ALL ON DODDOKUMZEW TO PUBLIC;
GRANT ALL ON WERSJA TO PUBLIC;
)")
        .arg(wersja);
}

// Splits the path of the database file into folder and file name, because Connect takes the two
// separately.
TDatabaseLocation Lokalizacja(const vhtest::TempFirebirdDatabase& file)
{
    const QFileInfo info(file.FilePath());
    TDatabaseLocation location;
    location.DatabaseDir = info.absolutePath();
    location.DatabaseFileName = info.fileName();
    return location;
}

// Gives an empty array when the file cannot be opened, so a comparison with non-empty content also
// fails for a missing file. An expected empty content would not tell the two apart.
QByteArray Czytaj(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so an existing file of that name is replaced. The bytes are
// flushed when the QFile goes out of scope, before the caller goes on. A failed ASSERT_TRUE leaves
// just this helper: the test is marked failed, but the calling code continues.
void Zapisz(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class DodDokZewBazaTest : public ::testing::Test {
protected:
    // The globals and the register must point at the connected company database before the store
    // is used, and the handlers are set before Connect. The company transaction begun here stays
    // open, and tests pass it to the store's calls.
    void SetUp() override
    {
        Redirect.Active = true;
        // Messages are collected as text, so tests can look for a phrase or show that none
        // appeared.
        Redirect.TextReceiver = [this](const QString& text) { Messages << text; };
        MessageRedirect = &Redirect;
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Firma, FirmaPlik);
        FirmaTrans.SetDefaultDatabase(&Firma);
        FirmaTrans.StartTransaction();
        GlobalFirmaDatabase = &Firma;
        GlobalFirmaTransaction = &FirmaTrans;
        GlobalIdUzytkownik = 5;
        Rejestr.SetDatabase(&Firma);
        Rejestr.SetId_Uzytkownik(5);
        // With true the store commits the bytes itself, so LiczDokZew sees a loaded document at
        // once. FrameworkCommitAndRollback builds its own store with false.
        Store = std::make_unique<TDodDokZewBaza>(true);
        // Notes which window number the store asks about and answers with Prawo, read at the time
        // of the call, so a test can withdraw the right halfway through.
        Store->JestPrawoHandler = [this](int32_t okno, bool) {
            Okna << okno;
            return Prawo;
        };
        Store->RejestrHandler = [this] { return &Rejestr; };
        // Records the path in place of opening it and reports success, so no viewer is started
        // during the tests.
        Store->OtworzHandler = [this](const QString& path) {
            Otwarte << path;
            return true;
        };
        Store->SetSilentQuestions(sqTak);
        Store->Connect(QStringLiteral("FIRMA"), Lokalizacja(DokZewPlik));
        ASSERT_TRUE(Store->Connected());
    }
    // The store goes first, while the register, the transaction and the globals it may reach
    // through its handlers still exist. The rollback then drops company rows that were not
    // committed, and the process-wide pointers are cleared because they lead into this fixture
    // object.
    void TearDown() override
    {
        Store.reset();
        if (FirmaTrans.InTransaction())
            FirmaTrans.Rollback();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        GlobalIdUzytkownik = 0;
        MessageRedirect = nullptr;
        // Answers queued but not used would otherwise be taken by a question in a later test.
        PresetAnswers.clear();
    }

    // The source file lies in the fixture's own folder. A second call with the same name
    // overwrites the first file, which is fine once the document has been loaded.
    QString Plik(const QString& name, const QByteArray& data)
    {
        const QString path = Dir.filePath(name);
        Zapisz(path, data);
        return path;
    }
    // Starting from id 0 asks for a new document, and the store returns the new id through the
    // reference; a non-zero id would replace an existing one. The path is copied because the name
    // is passed as a modifiable reference. A failed load does not stop the test here, so callers
    // check that the result is above 0. A typ of 1 stores a link, 0 the document itself.
    int32_t Dodaj(const QString& path, bool kompresuj, int32_t typ = 0)
    {
        int32_t id = 0;
        QString name = path;
        EXPECT_TRUE(Store->LoadDokumentFromFile(id, name, &FirmaTrans, 0, kompresuj, typ, 0, true));
        return id;
    }
    // Returns the first column of the first row, or -1 when there is no row, which keeps "no such
    // record" apart from a COUNT of 0.
    int32_t Licz(TvhTransaction& tr, TvhDatabase& db, const QString& sql)
    {
        TvhSQL query;
        query.SetDatabase(&db);
        query.SetTransaction(&tr);
        query.SQL() = {sql};
        // A transaction already in progress is used and left open, so queries on FirmaTrans see
        // its uncommitted rows and do not end it. One that is idle is started and committed here.
        const bool own = !tr.InTransaction();
        if (own)
            tr.StartTransaction();
        EXPECT_TRUE(query.vhExecQuery(QString())) << query.LastErrorStr().toStdString();
        const int32_t value = query.Eof() ? -1 : query.Fields()[0].AsInteger();
        query.vhClose(QString());
        if (own)
            tr.Commit();
        return value;
    }
    // Opens its own connection and transaction on the document database. Uncommitted work of the
    // store is invisible from here, which is what lets tests tell committed bytes from waiting
    // ones.
    int32_t LiczDokZew(const QString& sql)
    {
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, DokZewPlik);
        TvhTransaction tr;
        tr.SetDefaultDatabase(&db);
        return Licz(tr, db, sql);
    }
    // Reads the register inside the company transaction, so entries not yet committed are
    // included. Each row becomes "GDZIE|ID_GDZIE|COROBIONO"; adding document 1 gives
    // "428|1|F3:ID_DODDOKUMZEW:1 - dodano dokument".
    QStringList WpisyRejestru()
    {
        TvhSQL query;
        query.SetDatabase(&Firma);
        query.SetTransaction(&FirmaTrans);
        query.SQL() = {QStringLiteral("SELECT GDZIE, ID_GDZIE, COROBIONO FROM HISTORIA ORDER BY DATAGODZ, ID_GDZIE")};
        EXPECT_TRUE(query.vhExecQuery(QString()));
        QStringList rows;
        while (!query.Eof()) {
            // The free text is substituted last, so a percent sign followed by a digit inside it
            // is not taken for a placeholder.
            rows << QStringLiteral("%1|%2|%3").arg(query.Fields()[0].AsInteger()).arg(query.Fields()[1].AsInteger())
                        .arg(query.Fields()[2].AsString());
            query.Next();
        }
        query.vhClose(QString());
        return rows;
    }

    TMessageRedirect Redirect;
    QStringList Messages;
    // Must stay declared before Tmp, whose initialiser reads this path. Members are built in the
    // order of declaration.
    QTemporaryDir Dir;
    // The packed copy of a document goes to the temporary folder under a fixed name: tests running side by side
    // must not share it.
    vhtest::TEnvGuard Tmp{"TMPDIR", Dir.path().toLocal8Bit()};
    // Both database files are declared before the connection and the store, so they are destroyed
    // after them and no file disappears under an open connection.
    vhtest::TempFirebirdDatabase FirmaPlik{FirmaDdl};
    vhtest::TempFirebirdDatabase DokZewPlik{DokZewDdl(100)};
    TvhDatabase Firma;
    TvhTransaction FirmaTrans;
    TRejestrOper Rejestr;
    std::unique_ptr<TDodDokZewBaza> Store;
    // Window numbers passed to the rights check, in the order asked and with repeats.
    QList<int32_t> Okna;
    QStringList Otwarte;
    // The answer the rights check gives. RightAndGlobalLimit sets it to false to have a load
    // refused.
    bool Prawo = true;
};

// Stored and packed documents come back byte for byte; the company row, the register entry and the right
// checked are those of an added document.
TEST_F(DodDokZewBazaTest, StoredAndPackedDocumentsRoundTrip)
{
    // Random bytes hardly shrink when packed, while the 40000 zeros of the other packed case
    // shrink to very little. Together they cover both extremes, and also zero bytes, at which text
    // handling would cut the data.
    QByteArray losowe(70000, '\0');
    for (auto& b : losowe)
        b = char(QRandomGenerator::global()->bounded(256));
    const struct {
        const char* Name;
        QByteArray Data;
        bool Pack;
    } cases[] = {{"umowa.pdf", QByteArray("%PDF-1.4 umowa"), false},
                 {"zera.bin", QByteArray(40000, '\0'), true},
                 {"losowe.dat", losowe, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t id = Dodaj(Plik(QString::fromLatin1(c.Name), c.Data), c.Pack);
        ASSERT_GT(id, 0);
        EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COMPRESSION FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(id)),
                  c.Pack ? 1 : 0);
        EXPECT_EQ(Licz(FirmaTrans, Firma, QStringLiteral("SELECT TYP FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(id)), 0);
        EXPECT_GT(Licz(FirmaTrans, Firma,
                       QStringLiteral("SELECT KLU_ID_DODDOKUMZEW FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(id)),
                  700);
        // A new folder for each case, so the check for a leftover packed file sees just this
        // document's output.
        QTemporaryDir out;
        QString written;
        ASSERT_TRUE(Store->SaveDokumentToFile(id, out.path(), written, &FirmaTrans));
        EXPECT_EQ(QFileInfo(written).fileName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(Czytaj(written), c.Data);
        // For "zera.bin" this looks for "zera.VHP": the packed form must not stay beside the
        // unpacked document.
        EXPECT_FALSE(QFileInfo::exists(QDir(out.path()).filePath(QFileInfo(written).completeBaseName() + QStringLiteral(".VHP"))));
        EXPECT_TRUE(WpisyRejestru().contains(QStringLiteral("428|%1|F3:ID_DODDOKUMZEW:%1 - dodano dokument").arg(id)));
    }
    // Checked after the loop, so these show that both window numbers were asked about during
    // adding and saving, not which operation asked for which.
    EXPECT_TRUE(Okna.contains(64410));
    EXPECT_TRUE(Okna.contains(64400));
    EXPECT_FALSE(Messages.join(u'|').contains(QStringLiteral("nieprawidłowo")));
}

// A link keeps only its company row; viewing offers to open the path and writes nothing.
TEST_F(DodDokZewBazaTest, LinkStoresOnlyTheCompanyRow)
{
    const QString path = Plik(QStringLiteral("rysunek.dwg"), QByteArray("dwg"));
    const int32_t id = Dodaj(path, false, 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW")), 0);
    // The answer has to be queued before the call, because the question is asked inside
    // SaveDokumentToFile.
    PresetAnswers << TKomButtonType::kTak;
    QTemporaryDir out;
    QString written;
    // False is the expected result even though the path was opened: no document was written, so
    // there is no file to report.
    EXPECT_FALSE(Store->SaveDokumentToFile(id, out.path(), written, &FirmaTrans));
    EXPECT_EQ(Otwarte, QStringList{path});
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// Copying makes a second record with the same bytes; a missing id copies and records nothing.
TEST_F(DodDokZewBazaTest, CopyAndDelete)
{
    const int32_t id = Dodaj(Plik(QStringLiteral("a.txt"), QByteArray("tekst")), false);
    const int32_t kopia = Store->CopyDokument(id, &FirmaTrans);
    ASSERT_GT(kopia, id);
    QTemporaryDir out;
    QString written;
    ASSERT_TRUE(Store->SaveDokumentToFile(kopia, out.path(), written, &FirmaTrans));
    EXPECT_EQ(Czytaj(written), QByteArray("tekst"));
    EXPECT_TRUE(WpisyRejestru().contains(
        QStringLiteral("428|%1|CtrlF3:ID_DODDOKUMZEW:%1 - skopiowano dokument na ID_DODDOKUMZEW:%2").arg(id).arg(kopia)));

    // Counted just before the call with the missing id, so an entry written by the failed copy
    // would change the number.
    const int entries = WpisyRejestru().size();
    EXPECT_EQ(Store->CopyDokument(9999, &FirmaTrans), 0);
    EXPECT_EQ(WpisyRejestru().size(), entries);

    EXPECT_TRUE(Store->DeleteDokument(id, &FirmaTrans, true));
    EXPECT_TRUE(Okna.contains(64430));
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(id)), 0);
    EXPECT_EQ(Licz(FirmaTrans, Firma, QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(id)), 0);
    // Deleting the original removes its row from both databases, but the copy has its own bytes
    // and stays.
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(kopia)), 1);
}

// Saving under a chosen name keeps the written extension when the name has none; showing writes a
// read-only copy named after the id and opens it.
TEST_F(DodDokZewBazaTest, SaveAsAndShow)
{
    const int32_t id = Dodaj(Plik(QStringLiteral("raport.pdf"), QByteArray("%PDF raport")), true);
    QTemporaryDir out;
    // The stored name is raport.pdf, so the chosen name "kopia" becomes "kopia.pdf".
    EXPECT_TRUE(Store->SaveAsDokumentToFile(id, out.path(), QStringLiteral("kopia"), &FirmaTrans));
    EXPECT_EQ(Czytaj(QDir(out.path()).filePath(QStringLiteral("kopia.pdf"))), QByteArray("%PDF raport"));
    EXPECT_TRUE(WpisyRejestru().contains(
        QStringLiteral("428|%1|F2:ID_DODDOKUMZEW:%1 - podgląd / zapis na dysk dokumentu").arg(id)));

    Store->ShowDokument(id, &FirmaTrans);
    ASSERT_EQ(Otwarte.size(), 1);
    const QFileInfo shown(Otwarte.first());
    EXPECT_EQ(shown.fileName(), QStringLiteral("%1_raport.pdf").arg(id));
    EXPECT_FALSE(shown.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(Czytaj(shown.filePath()), QByteArray("%PDF raport"));
    QFile::setPermissions(shown.filePath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(shown.filePath());
}

// Gives the permission bits without the file type, so a st_mode of 0100644 yields 0644. A path
// that cannot be examined gives 0, which matches none of the expected modes. Because of lstat, a
// symbolic link is judged itself and not followed.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// "Zapisz jako" writes the document under the chosen name and nothing else: files of the stored name and of its
// packed copy that the user keeps in that folder stay as they were, and a name the chosen one becomes with the
// stored extension is replaced only when the user agrees. The document is a file of the user's: made with the
// usual mode, or keeping the mode of the file it replaces.
TEST_F(DodDokZewBazaTest, SaveAsTouchesNoOtherFileOfTheUser)
{
    // With the mask fixed at 022 a new file gets 0666 less 022, that is 0644, whatever the
    // environment sets. The mask belongs to the whole process, so the guard puts it back even when
    // an ASSERT leaves the test early.
    const mode_t mask = ::umask(022);
    const TFinally restore([mask] { ::umask(mask); });
    for (const bool pack : {true, false}) {
        SCOPED_TRACE(pack ? "packed" : "stored as it is");
        const int32_t id = Dodaj(Plik(QStringLiteral("umowa.pdf"), QByteArray("%PDF umowa z bazy")), pack);
        QTemporaryDir out;
        const QDir folder(out.path());
        // Three files of the user that could be hit: the stored name, the name of its packed copy,
        // and the name that "kopia2" turns into with the stored extension. Their contents differ
        // from the document, so an overwrite shows.
        Zapisz(folder.filePath(QStringLiteral("umowa.pdf")), QByteArray("moja umowa"));
        Zapisz(folder.filePath(QStringLiteral("umowa.VHP")), QByteArray("moje archiwum"));
        Zapisz(folder.filePath(QStringLiteral("kopia2.pdf")), QByteArray("moja kopia"));

        EXPECT_TRUE(Store->SaveAsDokumentToFile(id, out.path(), QStringLiteral("kopia.pdf"), &FirmaTrans));
        EXPECT_EQ(Czytaj(folder.filePath(QStringLiteral("kopia.pdf"))), QByteArray("%PDF umowa z bazy"));
        EXPECT_EQ(Mode(folder.filePath(QStringLiteral("kopia.pdf"))), 0644u);
        EXPECT_EQ(Czytaj(folder.filePath(QStringLiteral("umowa.pdf"))), QByteArray("moja umowa"));
        EXPECT_EQ(Czytaj(folder.filePath(QStringLiteral("umowa.VHP"))), QByteArray("moje archiwum"));
        QString written;
        ASSERT_TRUE(Store->SaveDokumentToFile(id, out.path(), written, &FirmaTrans));
        EXPECT_EQ(Mode(written), 0644u);
        // Saving under the stored name has put the document in place of the user's umowa.pdf. It
        // is removed and the user's file written again, so the later folder listing holds the same
        // names as before.
        ASSERT_TRUE(QFile::remove(written));
        Zapisz(folder.filePath(QStringLiteral("umowa.pdf")), QByteArray("moja umowa"));
        // Mode 0660 differs from the 0644 a new file would get, so finding 0660 after the
        // replacement shows that the old mode was carried over.
        ASSERT_TRUE(QFile::setPermissions(folder.filePath(QStringLiteral("kopia.pdf")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        PresetAnswers << TKomButtonType::kTak;
        EXPECT_TRUE(Store->SaveAsDokumentToFile(id, out.path(), QStringLiteral("kopia.pdf"), &FirmaTrans));
        EXPECT_EQ(Mode(folder.filePath(QStringLiteral("kopia.pdf"))), 0660u);

        PresetAnswers << TKomButtonType::kNie;
        EXPECT_FALSE(Store->SaveAsDokumentToFile(id, out.path(), QStringLiteral("kopia2"), &FirmaTrans));
        EXPECT_EQ(Czytaj(folder.filePath(QStringLiteral("kopia2.pdf"))), QByteArray("moja kopia"));
        // Hidden entries are listed too, so a forgotten temporary file would show. QDir sorts by
        // name without regard to case by default, which puts umowa.pdf before umowa.VHP.
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("kopia.pdf"), QStringLiteral("kopia2.pdf"), QStringLiteral("umowa.pdf"),
                               QStringLiteral("umowa.VHP")}));
    }
    EXPECT_FALSE(Messages.join(u'|').contains(QStringLiteral("niepoprawną"))) << Messages.join(u'|').toStdString();
}

// "Zapisz jako" makes a file the user names: a new one gets the usual mode (0666 less the umask), one it replaces
// keeps its mode, owner and group.
TEST_F(DodDokZewBazaTest, SaveAsGivesTheChosenFileTheUsualAccess)
{
    // The local variable hides the function of the same name, so calls in this test need the
    // leading "::".
    const mode_t umask = ::umask(022);
    // Giving a file to another owner normally needs root, so the owner and group part runs just
    // for that account; the mode is checked for any account.
    const bool root = ::geteuid() == 0;
    for (const bool pack : {true, false}) {
        SCOPED_TRACE(pack ? "packed" : "stored as it is");
        const int32_t id = Dodaj(Plik(QStringLiteral("umowa.pdf"), QByteArray("%PDF umowa z bazy")), pack);
        QTemporaryDir out;
        const QDir folder(out.path());
        EXPECT_TRUE(Store->SaveAsDokumentToFile(id, out.path(), QStringLiteral("nowa.pdf"), &FirmaTrans));
        EXPECT_EQ(Mode(folder.filePath(QStringLiteral("nowa.pdf"))), 0644u);

        const QString shared = folder.filePath(QStringLiteral("wspolna.pdf"));
        Zapisz(shared, QByteArray("wspólna umowa"));
        // Set explicitly to 0640, because a file made under mask 022 would have 0644, the same as
        // a new document, and a lost mode would go unnoticed.
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
        if (root) {
            // The id 65534 is not root's 0, so a file made anew by the running process would have
            // a different owner and group.
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
        }
        PresetAnswers << TKomButtonType::kTak;
        EXPECT_TRUE(Store->SaveAsDokumentToFile(id, out.path(), QStringLiteral("wspolna.pdf"), &FirmaTrans));
        EXPECT_EQ(Czytaj(shared), QByteArray("%PDF umowa z bazy"));
        EXPECT_EQ(Mode(shared), 0640u);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
    }
    ::umask(umask);
}

// A document the disk cannot hold says so in Polish and leaves no cut copy under its name.
TEST_F(DodDokZewBazaTest, ADocumentOnAFullDiskLeavesNoCutFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    // The text is 11 bytes long, so 4000 repeats make 44000 bytes. It is stored unpacked because
    // such repetitive text would shrink. The load comes before the disk is filled, so the save is
    // the step that meets the lack of space.
    const int32_t id = Dodaj(Plik(QStringLiteral("umowa.pdf"), QByteArray("%PDF umowa ").repeated(4000)), false);
    disk.Fill();
    QString name;
    QString message;
    // If nothing is thrown, the message stays empty and the comparison below fails. An exception
    // of another type leaves the test and is reported by the test framework.
    try {
        Store->SaveDokumentToFile(id, disk.Path(), name, &FirmaTrans);
    } catch (const EInOutError& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.")
                           .arg(disk.File(QStringLiteral("umowa.pdf"))));
    EXPECT_TRUE(disk.Entries().isEmpty()) << disk.Entries().join(u' ').toStdString();
}

// "Pokaż" without a documents folder of the configuration writes into the user's own folder of the temporary folder,
// named for the user and for the user alone; the copy is read-only and the user's alone, and a file of the stored
// name that the user keeps there stays.
TEST_F(DodDokZewBazaTest, ShowWithoutADocumentsFolderUsesTheUsersOwnFolder)
{
    // QTemporaryDir makes its folder for the owner alone. Mode 01777 turns it into the usual
    // shared temporary folder, writable by everyone and with the sticky bit set.
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 01777), 0);
    const QString own = QDir(Dir.path()).filePath(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    // The folder exists before the first show and, under a usual umask, is open wider than 0700.
    // The check of its mode after the loop therefore also covers a folder the store did not make.
    ASSERT_TRUE(QDir().mkdir(own));
    Zapisz(QDir(own).filePath(QStringLiteral("raport.pdf")), QByteArray("mój raport"));
    const int32_t id = Dodaj(Plik(QStringLiteral("raport.pdf"), QByteArray("%PDF raport")), true);
    // The second pass finds the 0400 copy left by the first and must still succeed with the same
    // path, mode and contents.
    for (int pokaz = 0; pokaz < 2; ++pokaz) {
        Store->ShowDokument(id, &FirmaTrans);
        ASSERT_EQ(Otwarte.size(), pokaz + 1);
        const QString shown = Otwarte.last();
        EXPECT_EQ(shown, QDir(own).filePath(QStringLiteral("%1_raport.pdf").arg(id)));
        EXPECT_EQ(Mode(shown), 0400u);
        EXPECT_EQ(Czytaj(shown), QByteArray("%PDF raport"));
    }
    EXPECT_EQ(Mode(own), 0700u);
    EXPECT_EQ(Czytaj(QDir(own).filePath(QStringLiteral("raport.pdf"))), QByteArray("mój raport"));
    EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("%1_raport.pdf").arg(id), QStringLiteral("raport.pdf")}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
}

// The connection drops itself after 300 idle seconds with minimal buffers; loading into an existing id
// replaces its bytes and keeps its packing.
TEST_F(DodDokZewBazaTest, IdleConnectionAndReplacedBytes)
{
    ASSERT_NE(Store->Database(), nullptr);
    EXPECT_EQ(Store->Database()->TimeToAutoDsiconnect(), 300);
    EXPECT_TRUE(Store->Database()->UseMinBuffers());
    int32_t id = Dodaj(Plik(QStringLiteral("e.txt"), QByteArray("pierwsza")), true);
    QString name = Plik(QStringLiteral("e2.txt"), QByteArray("druga wersja"));
    const int32_t przed = id;
    // The non-zero id selects the existing document, and false asks for no packing. COMPRESSION is
    // still 1 afterwards and the bytes read back are the new ones, so they were packed as the row
    // says. The stored name changes to that of the new file.
    ASSERT_TRUE(Store->LoadDokumentFromFile(id, name, &FirmaTrans, 0, false, 0, 0, true));
    EXPECT_EQ(id, przed);
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COMPRESSION FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = %1").arg(id)), 1);
    QTemporaryDir out;
    QString written;
    ASSERT_TRUE(Store->SaveDokumentToFile(id, out.path(), written, &FirmaTrans));
    EXPECT_EQ(Czytaj(written), QByteArray("druga wersja"));
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("e2.txt"));
}

// Without the right nothing is done; the global limit refuses with its message.
TEST_F(DodDokZewBazaTest, RightAndGlobalLimit)
{
    Prawo = false;
    int32_t id = 0;
    QString name = Plik(QStringLiteral("b.txt"), QByteArray("b"));
    EXPECT_FALSE(Store->LoadDokumentFromFile(id, name, &FirmaTrans, 0, false, 0, 0, false));
    EXPECT_EQ(id, 0);
    Prawo = true;
    // Sizes are in bytes, limits in KB. The first file has 3072 bytes, 3 KB against a limit of 1.
    // The second has 4194304 + 10240 = 4204544 KB against 102400.
    const struct {
        uint32_t LimitKB;
        int64_t Size;
        const char* Shown;
    } cases[] = {{1, 3 * 1024, "= <B>3 KB</B>"},
                 // Beyond 4 GiB: the low 32 bits alone would be 10 MiB, under the limit of 100 MB.
                 {100 * 1024, (int64_t(4) << 30) + (int64_t(10) << 20), "= <B>4204544 KB</B>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        // Without this the refusal text of the previous case would satisfy the check for the
        // current one.
        Messages.clear();
        Store->SetFileSizeLimitGlobal(c.LimitKB);
        name = Dir.filePath(QStringLiteral("duzy.bin"));
        {
            // A sparse file: its size without its bytes.
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(file.resize(c.Size));
        }
        EXPECT_FALSE(Store->LoadDokumentFromFile(id, name, &FirmaTrans, 0, false, 0, 0, false));
        const QString shown = Messages.join(u'|');
        EXPECT_TRUE(shown.contains(QStringLiteral("Plik nie zostanie zapisany."))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.Shown))) << shown.toStdString();
        EXPECT_EQ(Licz(FirmaTrans, Firma, QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW")), 0);
    }
}

// Damaged rows: an unknown packing or a stored name leaving the folder fail and write nothing.
TEST_F(DodDokZewBazaTest, DamagedRowsFail)
{
    // Each row carries one fault: an unknown COMPRESSION under a good name, then a good
    // COMPRESSION under a name with a parent folder in it.
    const struct {
        const char* Name;
        int Compression;
    } cases[] = {{"c.txt", 7}, {"../c.txt", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t id = Dodaj(Plik(QStringLiteral("c.txt"), QByteArray("c")), false);
        {
            // The row is changed over a separate connection and committed, so the store reads it
            // as it would any row found in the database. The block closes that connection before
            // the save.
            TvhDatabase db;
            vhdbtest::ConnectEmbedded(db, DokZewPlik);
            TvhTransaction tr;
            tr.SetDefaultDatabase(&db);
            tr.StartTransaction();
            ASSERT_TRUE(tr.WykonajSQL(QStringLiteral("UPDATE DODDOKUMZEW SET NAZWAPLIKU = '%1', COMPRESSION = %2 WHERE ID_DODDOKUMZEW = %3")
                                          .arg(QString::fromLatin1(c.Name))
                                          .arg(c.Compression)
                                          .arg(id)));
            tr.Commit();
        }
        QTemporaryDir out;
        QString written;
        EXPECT_THROW(Store->SaveDokumentToFile(id, out.path(), written, &FirmaTrans), Exception);
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

// With the internal commit off the bytes wait for the framework's Commit; Rollback drops them.
TEST_F(DodDokZewBazaTest, FrameworkCommitAndRollback)
{
    // Replaces the store made in SetUp, so the handlers needed here and the connection must be set
    // up again.
    Store = std::make_unique<TDodDokZewBaza>(false);
    Store->JestPrawoHandler = [](int32_t, bool) { return true; };
    Store->RejestrHandler = [this] { return &Rejestr; };
    Store->Connect(QStringLiteral("FIRMA"), Lokalizacja(DokZewPlik));
    int32_t id = 0;
    QString name = Plik(QStringLiteral("d.txt"), QByteArray("d"));
    ASSERT_TRUE(Store->LoadDokumentFromFile(id, name, &FirmaTrans, 0, false, 0, 0, false));
    // The load succeeded, yet the other connection sees no row, so the bytes are still in the
    // store's open transaction.
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW")), 0);
    Store->Rollback();
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW")), 0);
    // The first load filled in an id. Keeping it would ask the store to replace a document that
    // the rollback has removed.
    id = 0;
    ASSERT_TRUE(Store->LoadDokumentFromFile(id, name, &FirmaTrans, 0, false, 0, 0, false));
    Store->Commit();
    // One row and not two: the document loaded before the rollback is really gone, which the zero
    // count right after it could not show by itself.
    EXPECT_EQ(LiczDokZew(QStringLiteral("SELECT COUNT(*) FROM DODDOKUMZEW")), 1);
}

// Header 10 has a document attached directly, while header 20 has one through its position 55.
// JestZalPoz is given the header's id, not the position's, and finds the attachment by way of POZ.
// Each question is also asked for the other header, so mixing up the two tables would fail.
// JestZalPoz must also work with a null transaction.
TEST_F(DodDokZewBazaTest, AttachmentsOfHeadersAndPositions)
{
    ASSERT_TRUE(FirmaTrans.WykonajSQL(QStringLiteral("INSERT INTO DODDOKUMZEW (ID_DODDOKUMZEW, TYP) VALUES (1, 0)")));
    ASSERT_TRUE(FirmaTrans.WykonajSQL(QStringLiteral("INSERT INTO WYSTDOKDODDOKUMZEW VALUES (10, 1, 'n')")));
    ASSERT_TRUE(FirmaTrans.WykonajSQL(QStringLiteral("INSERT INTO POZ VALUES (55, 20)")));
    ASSERT_TRUE(FirmaTrans.WykonajSQL(QStringLiteral("INSERT INTO WYSTPOZDODDOKUMZEW VALUES (55, 1, 'p')")));
    EXPECT_TRUE(Store->JestZalNagl(10, &FirmaTrans));
    EXPECT_FALSE(Store->JestZalNagl(20, &FirmaTrans));
    EXPECT_TRUE(Store->JestZalPoz(20, nullptr));
    EXPECT_FALSE(Store->JestZalPoz(10, nullptr));
}

// The file filter keeps the commas in the part shown to the user and turns them into semicolons in
// the pattern part. A document database of version 101 makes Connect throw, leaves the store
// unconnected and gives the reason in a message.
TEST(DodDokZewBaza, FilterAndNewerDatabaseRefused)
{
    EXPECT_EQ(DodDokZew::FiltrPlikow(QStringLiteral("*.pdf,*.doc")), QStringLiteral("Dokumenty(*.pdf,*.doc)|*.pdf;*.doc"));
    TMessageRedirect redirect;
    QStringList messages;
    redirect.Active = true;
    redirect.TextReceiver = [&](const QString& text) { messages << text; };
    // The global points at a local variable whose receiver captures another local, so it is
    // cleared before the test ends.
    MessageRedirect = &redirect;
    vhtest::TempFirebirdDatabase dokZew{DokZewDdl(101)};
    TDodDokZewBaza store(true);
    EXPECT_THROW(store.Connect(QStringLiteral("FIRMA"), Lokalizacja(dokZew)), Exception);
    EXPECT_FALSE(store.Connected());
    EXPECT_TRUE(messages.join(u'|').contains(QStringLiteral("jest wyższa niż wymagana"))) << messages.join(u'|').toStdString();
    MessageRedirect = nullptr;
}

} // namespace

namespace {

// The program's installation makes the one store with the first company and keeps it across companies.
TEST(DodDokZewBazaGlobal, TheSessionCreatesTheStoreWithTheFirstCompany)
{
    // The store and both handlers are process-wide, so the test starts by dropping any existing
    // store and clears all three at the end; later tests then do not run these handlers.
    DodDokZewBaza.reset();
    ZainstalujDodDokZewBaze();
    ASSERT_TRUE(PoUstawieniuFirmyHandler);
    ASSERT_TRUE(PrzedRozlaczeniemFirmyHandler);
    PoUstawieniuFirmyHandler(QStringLiteral("FIRMA"));
    ASSERT_NE(DodDokZewBaza, nullptr);
    // No configuration names an attached-documents database here: the store waits unconnected.
    EXPECT_FALSE(DodDokZewBaza->Connected());
    // The plain pointer serves to compare identity: after the disconnect and the second company
    // the same object must still be there, not a new one.
    const TDodDokZewBaza* first = DodDokZewBaza.get();
    PrzedRozlaczeniemFirmyHandler();
    PoUstawieniuFirmyHandler(QStringLiteral("FIRMA02"));
    EXPECT_EQ(DodDokZewBaza.get(), first);
    PoUstawieniuFirmyHandler = nullptr;
    PrzedRozlaczeniemFirmyHandler = nullptr;
    DodDokZewBaza.reset();
}

} // namespace
