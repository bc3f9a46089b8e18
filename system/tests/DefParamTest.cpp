/*
 * Checks the life of a configuration parameter definition: its place in the branch tree, its help
 * topic, editing, saving, events, rights and display in a tree widget. The fixture builds a root
 * branch with one child, and the tests register definitions in that child under a scope such as
 * ktFirma or ktProgramu. Editing changes the value in memory, saving writes it to the database,
 * and the events can change or veto the steps between. Rights are asked through a global handler
 * that a test may replace.
 */
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Confirms every edit with a fixed text and remembers what it was prepared with.
class TStaleEditor : public TParamEditor {
public:
    bool EditParam(TParamValue& aValue) override
    {
        // The text differs from the default "stara" used in the saving test, so the save there has
        // a change to write.
        aValue.SetAsString(QStringLiteral("nowa"));
        return true;
    }
};

class DefParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The station and user are set before the configuration types are given their context;
        // keep this order.
        Konf.SetAktStanowisko(QStringLiteral("KASA"));
        Konf.SetAktUser(5);
        Konf.TypesRegister().UstawKontekstDlaTypowKonfiguracji();
        auto root = std::make_unique<TKonfigBranch>(QStringLiteral("Ogólne"), QImage());
        root->helptopic = QStringLiteral("1");
        auto child = std::make_unique<TKonfigBranch>(QStringLiteral("Wydruki"), QImage());
        child->helptopic = QStringLiteral("2");
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The root then owns the child and the manager owns the root, so Child stays valid as long
        // as that tree does.
        Child = child.get();
        root->AddBranch(std::move(child));
        Konf.KonfigManager().Root = std::move(root);
    }
    // The handler is global and outlives the test. The rights test installs a lambda that holds
    // references to its local variables, which would dangle in the next test without this reset.
    void TearDown() override { JestPrawoDoAkcjiHandler = nullptr; }

    TDefParam* Register(int32_t id, TKonfigType* type, const QString& def = QString())
    {
        return Konf.KonfigManager().RejestrujParametr(id, QStringLiteral("Parametr %1").arg(id), Child, type, 0, def);
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
    TKonfigBranch* Child = nullptr;
};

TEST_F(DefParamTest, HelpTopicsAndPathsJoinTheBranchesRootFirst)
{
    // The topic joins the branch topics "1" and "2", two digits that vary with the scope, and the
    // id padded to four digits: 12, 03, 0007. A longer id such as 12345 is kept whole.
    const struct {
        int32_t id;
        const char* topic;
    } cases[] = {{7, "12030007"}, {12345, "120312345"}};
    for (const auto& c : cases) {
        const TDefParam* def = Register(c.id, Konf.TypesRegister().ktStanowiska);
        EXPECT_EQ(def->GetFullHelpTopic(), QString::fromUtf8(c.topic));
        EXPECT_EQ(def->GetFullKonfigPatch(), QStringLiteral("Ogólne - Wydruki"));
    }
    // Neither a branch without a help topic nor a definition without a type may break the topic.
    // The constructor alone adds the definition to its branch, as the count of 1 for bare shows.
    TKonfigBranch bare(QStringLiteral("Pusta"), QImage());
    const TDefParam loose(3, QStringLiteral("Luźny"), &bare, nullptr, QString());
    EXPECT_EQ(loose.GetFullHelpTopic(), QStringLiteral("10200000003"));
    EXPECT_EQ(Konf.KonfigManager().GetBranchRoot()->ChildBranchsCount(), 1);
    EXPECT_EQ(Child->ChildBranchsCount(), 0);
    EXPECT_EQ(Child->GetChildBranch(0), nullptr);
    EXPECT_EQ(Child->DefParamsCount(), 2);
    EXPECT_EQ(bare.DefParamsCount(), 1);
}

TEST_F(DefParamTest, HelpTopicFileListsEveryDefinitionInTheAnsiCodePage)
{
    Register(7, Konf.TypesRegister().ktStanowiska);
    // The Polish letters in this name and in the branch path make the code page matter: the file
    // would not decode to the expected text if it were written as UTF-8.
    Konf.KonfigManager().RejestrujParametr(8, QStringLiteral("Łączenie"), Child, Konf.TypesRegister().ktFirma, 0, QString());
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("pomoc.txt"));
    Konf.KonfigManager().CreateHelpTopicFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(CodePage::Decode(file.readAll(), CodePage::Ansi),
              QStringLiteral("1.\r\n Ogólne - Wydruki -> Parametr 7\r\n12030007\r\n<A NAME=\"12030007\"></A>\r\n\r\n"
                             "2.\r\n Ogólne - Wydruki -> Łączenie\r\n12000008\r\n<A NAME=\"12000008\"></A>\r\n\r\n"));
    // A missing directory must raise an error, not leave the caller believing that the file was
    // written.
    EXPECT_ANY_THROW(Konf.KonfigManager().CreateHelpTopicFile(dir.File(QStringLiteral("brak/pomoc.txt"))));
}

// The help-topic file written over an earlier one on a full disk says so in Polish and leaves it byte for byte.
TEST_F(DefParamTest, HelpTopicFileOnAFullDiskKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    Register(7, Konf.TypesRegister().ktStanowiska);
    // The old content is 200 lines, far longer than the single entry to be written, so truncating
    // or partly overwriting the file in place would be noticed.
    const QByteArray earlier = QByteArray("wcześniejsza pomoc\r\n").repeated(200);
    const QString path = disk.Write(QStringLiteral("pomoc.txt"), earlier);
    disk.Fill();
    QString message;
    try {
        Konf.KonfigManager().CreateHelpTopicFile(path);
    } catch (const EInOutError& error) {
        message = error.Message();
    }
    // The message stays empty if nothing is thrown, so a silent failure to write is caught here
    // too.
    EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    // The failed write must not leave a temporary file beside the old one.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("pomoc.txt")});
}

TEST_F(DefParamTest, StandardEditAndSaveWriteOnlyAChangedValue)
{
    TDefParam* def = Register(40, Konf.TypesRegister().ktProgramu, QStringLiteral("stara"));
    // Without an editor EditParam returns false and there is nothing to confirm.
    def->SetEditor(nullptr);
    EXPECT_FALSE(def->EditParam());
    def->SetEditor(SharedParamObjects::Instance<TStaleEditor>());
    EXPECT_TRUE(SharedParamObjects::Contains(def->Editor()));
    QStringList calls;
    // Both events write to one list, so the test checks their order as well: the definition's own
    // event comes before the one of the definition that tracks it.
    def->OnAfterEdit = [&calls](TDefParam&) { calls << QStringLiteral("po edycji"); };
    TDefParam* follower = Register(41, Konf.TypesRegister().ktProgramu);
    follower->OnTrackParamChange = [&calls](TDefParam& self, int32_t id, TKonfigType*) {
        calls << QStringLiteral("%1 śledzi %2").arg(self.IdValue()).arg(id);
    };
    // The tracking definition registers itself with the tracked one, so a change to 40 is reported
    // to 41 and not the other way round.
    follower->AddTrackParam(*def);

    ASSERT_TRUE(def->EditParam());
    EXPECT_EQ(def->Editor()->EditParamName, QStringLiteral("Parametr 40"));
    // The context number is the branch part of the help topic, "1" and "2" joined, without scope
    // or id.
    EXPECT_EQ(def->Editor()->HelpContext, 12);
    EXPECT_EQ(def->Value()->OldValue, QStringLiteral("stara"));
    EXPECT_TRUE(def->CanSaveParam());
    def->SaveParam();
    def->AfterEdit();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("po edycji"), QStringLiteral("41 śledzi 40")}));
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFPROGR")),
              QStringList{QStringLiteral("40|nowa")});
    // Saved again unchanged: nothing more in the register.
    def->SaveParam();
    // The first save left one entry in the register; a second one would mean that an unchanged
    // value was written again.
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT COUNT(*) FROM REJESTROPER")),
              QStringList{QStringLiteral("1")});
    def->OnBeforeSaveParam = [](TDefParam&, bool& can) { can = false; };
    EXPECT_FALSE(def->CanSaveParam());
}

TEST_F(DefParamTest, EventsShapeDefaultEnableAndFormattedText)
{
    TDefParam* def = Register(50, Konf.TypesRegister().ktFirma, QStringLiteral("5"));
    // The handler receives the default given at registration and may alter it: "5" becomes "50".
    // GetParamInt then returns 50 instead of its own fallback 0, so readers of the configuration
    // see the altered default too.
    def->OnGetDefaultValue = [](TDefParam&, QString& value) { value += QStringLiteral("0"); };
    EXPECT_EQ(def->DefaultValue(), QStringLiteral("50"));
    EXPECT_EQ(Konf.KonfFirma->GetParamInt(50, 0), 50);
    EXPECT_TRUE(def->Enable());
    def->OnCheckParamEnable = [](TDefParam&, int32_t id, TKonfigType*, bool& enable) { enable = id != 50; };
    EXPECT_FALSE(def->Enable());
    TParamValue formatted(50);
    formatted.SetAsString(QStringLiteral("pięćdziesiąt"));
    QString seen;
    def->OnAfterFormatParam = [&seen](TDefParam&, const TParamValue& v) { seen = v.Value(); };
    // The formatted value is passed to the event and also kept in FormatValue.
    def->AfterFormat(formatted);
    EXPECT_EQ(seen, QStringLiteral("pięćdziesiąt"));
    EXPECT_EQ(def->FormatValue, QStringLiteral("pięćdziesiąt"));
    def->SetClearValue(QStringLiteral("0"));
    EXPECT_TRUE(def->IsClearEnable);
}

TEST_F(DefParamTest, VisibilityAndEditRightsFollowTheRightsModule)
{
    TKonfigType& firma = *Konf.TypesRegister().ktFirma;
    TDefParam* def = Register(60, &firma);
    QList<int32_t> asked;
    bool answer = false;
    // Each question adds three numbers to the list, so {77, 0, 0} is one call: window 77, action
    // 0, no message about missing access.
    JestPrawoDoAkcjiHandler = [&](int32_t window, int32_t action, bool showNoAccess) {
        asked << window << action << int32_t(showNoAccess);
        return answer;
    };
    // Right 0 needs no permission. With right 77 the definition is hidden before the rights are
    // read, and also after reading them while the answer is a refusal.
    const struct {
        int32_t scopeRight;
        bool read;
        bool visible;
    } cases[] = {{0, false, true}, {77, false, false}, {77, true, false}};
    for (const auto& c : cases) {
        firma.UstawNumerPrawaDoEdycji(c.scopeRight);
        if (c.read)
            firma.ReadEditRights();
        EXPECT_EQ(def->Visible(), c.visible) << c.scopeRight << c.read;
    }
    // Three calls of Visible led to one question, because Visible uses the result kept by
    // ReadEditRights. A changed answer therefore takes effect only after the rights are read
    // again.
    EXPECT_EQ(asked, (QList<int32_t>{77, 0, 0}));
    answer = true;
    firma.ReadEditRights();
    EXPECT_TRUE(def->Visible());
    def->OnCheckParamVisible = [](TDefParam&, bool& visible) { visible = false; };
    EXPECT_FALSE(def->Visible());

    // An own right is asked with the no-access window; a refusal skips the veto event.
    asked.clear();
    bool vetoAsked = false;
    // The handler leaves its bool alone and only records the call, so it shows whether CanEdit got
    // as far as the event.
    def->OnBeforeParamEdit = [&vetoAsked](TDefParam&, int32_t, TKonfigType*, bool&) { vetoAsked = true; };
    EXPECT_TRUE(def->CanEdit());
    def->SetAccessRight(901);
    answer = false;
    vetoAsked = false;
    EXPECT_FALSE(def->CanEdit());
    EXPECT_FALSE(vetoAsked);
    EXPECT_EQ(asked, (QList<int32_t>{901, 0, 1}));
    answer = true;
    // With the right granted the event is reached again, but ReadOnly still forbids editing.
    def->ReadOnly = true;
    EXPECT_FALSE(def->CanEdit());
    EXPECT_TRUE(vetoAsked);
}

TEST_F(DefParamTest, TreeNodesCarryTheirBranchAndCountVisibleDefinitionsOfTheScope)
{
    Register(70, Konf.TypesRegister().ktFirma);
    Register(71, Konf.TypesRegister().ktProgramu);
    Register(72, Konf.TypesRegister().ktFirma)->FVisible = false;
    // The scopes have edit rights of their own; without a rights module they are granted.
    Konf.TypesRegister().ktFirma->ReadEditRights();
    Konf.TypesRegister().ktProgramu->ReadEditRights();
    TKonfigBranch& root = *Konf.KonfigManager().Root;
    // The scope given here decides what nodes attached afterwards count, so it must come before
    // SetNode. For ktFirma only 70 counts: 71 belongs to another scope and 72 is hidden.
    root.ClearAllNodeConections(Konf.TypesRegister().ktFirma);
    QTreeWidget tree;
    auto* item = new QTreeWidgetItem(&tree);
    Child->BitmapIndex = 4;
    Child->SetNode(item);
    EXPECT_EQ(Child->Node(), item);
    EXPECT_EQ(item->data(0, BranchImageIndexRole).toInt(), 4);
    // The item stores an untyped pointer, so the cast must name exactly the type that SetNode put
    // there.
    const auto* bind = static_cast<const TBindBranchNode*>(item->data(0, BindBranchNodeRole).value<void*>());
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->Branch, Child);
    EXPECT_EQ(bind->GetVisibleDefParamsCount(), 1);
    // A null scope drops the filter, so the node attached next counts both 70 and 71. Clearing
    // also detaches the branch from its item, which is why SetNode is called again and the binding
    // is fetched anew.
    root.ClearAllNodeConections(nullptr);
    EXPECT_EQ(Child->Node(), nullptr);
    Child->SetNode(item);
    EXPECT_EQ(static_cast<const TBindBranchNode*>(item->data(0, BindBranchNodeRole).value<void*>())
                  ->GetVisibleDefParamsCount(), 2);
}

} // namespace
