/*
 * Checks TStringList from its text forms through sorting, object ownership and change notification
 * to files on disk. Lines go in through Add or one of the text setters, and ListLines reads them
 * back through Count and Strings, so a parsing result is not judged by the list's own formatting.
 * Tests that depend on collation first set the default QLocale through a guard, because comparison
 * follows that process-wide setting. The file tests work in temporary folders, and the last one
 * needs root.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList ListLines(const TStringList& list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.Strings(i);
    return result;
}

void AddAll(TStringList& list, const QStringList& lines)
{
    for (const QString& s : lines)
        list.Add(s);
}

// Counts its own destruction, so that a test sees which objects a list freed.
class TTracked : public TObject {
public:
    explicit TTracked(int& destroyed) : FDestroyed(destroyed) {}
    ~TTracked() override { ++FDestroyed; }

private:
    // Held by reference, so the counter has to be declared before the objects and lists that
    // report to it, and thus outlive them.
    int& FDestroyed;
};

// Swaps the default locale for one scope. FSaved is default-constructed before the constructor
// body runs, so it captures the locale in force before setDefault replaces it.
class TLocaleGuard {
public:
    explicit TLocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~TLocaleGuard() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

} // namespace

TEST(TStringList, CommaTextQuotesFieldsWithBlanksQuotesAndDelimiters)
{
    struct Case {
        QStringList lines;
        QString text;
    };
    // A single empty line is written as a pair of quotes, since an empty text already means an
    // empty list. An empty line among others needs no quotes: the delimiter beside it shows that
    // it is there. A quote inside a field is doubled.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b c", "d\"e", "", "f,g"}, "a,\"b c\",\"d\"\"e\",,\"f,g\""},
        {{"tab\there", "zażółć"}, "\"tab\there\",zażółć"},
        {{"", "a"}, ",a"},
    };
    for (const Case& c : cases) {
        TStringList list;
        AddAll(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text) << c.text.toStdString();
        // The same text is read back into a fresh list, so writing and reading must agree on every
        // case in the table.
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(ListLines(back), c.lines) << c.text.toStdString();
    }
}

TEST(TStringList, CommaTextReadingSplitsAtBlanksAndKeepsQuotedFields)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // Blanks around a field are dropped, and a blank between two fields separates them like a
    // comma. A trailing comma adds an empty last line. A quoted field without its closing quote
    // runs to the end of the text, and characters right after a closing quote start a new field,
    // so "a"b,c gives three lines.
    const Case cases[] = {
        {"  a, \"b c\" ,d", {"a", "b c", "d"}},
        {"a b", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"abc", {"abc"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"IgnoreShow=1,\"T Form=0\"", {"IgnoreShow=1", "T Form=0"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(ListLines(list), c.lines) << c.text.toStdString();
    }
}

TEST(TStringList, DelimitedTextUsesTheListsDelimiterQuoteAndStrictness)
{
    TStringList list;
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    // The delimiter is a semicolon, yet the blank between a and b still splits while strictness is
    // off. The quoted semicolon stays inside its field.
    list.SetDelimitedText("a b;'c;d';e");
    EXPECT_EQ(ListLines(list), (QStringList{"a", "b", "c;d", "e"}));
    EXPECT_EQ(list.DelimitedText(), "a;b;'c;d';e");

    // With strictness on, blanks are content: they no longer split, are not trimmed, and need no
    // quotes when written. The final semicolon yields an empty last line.
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(" a b ;c,d;");
    EXPECT_EQ(ListLines(list), (QStringList{" a b ", "c,d", ""}));
    EXPECT_EQ(list.DelimitedText(), " a b ;c,d;");
    // The comma form ignores the list's own settings.
    EXPECT_EQ(list.CommaText(), "\" a b \",\"c,d\",");
}

TEST(TStringList, TextSplitsAtAnyLineBreakAndEndsEveryLine)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // A carriage return followed by a line feed counts as one break, but the reverse order counts
    // as two, which puts an empty line between a and b. A break ends a line and does not open
    // another, so "a\n\n" is two lines, not three.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(ListLines(list), c.lines) << c.text.toStdString();
    }
    TStringList list;
    AddAll(list, {"a", "", "b"});
    EXPECT_EQ(list.Text(), "a\n\nb\n");
    // The break is applied when Text is built, so lines already in the list come out with the new
    // one.
    list.SetLineBreak("\r\n");
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
}

TEST(TStringList, NameValueView)
{
    TStringList list;
    AddAll(list, {"a=1", "B=2", "c", "x=y=z", " d =4"});
    EXPECT_EQ(list.Values("b"), "2");
    // The line is split at its first separator; later ones belong to the value.
    EXPECT_EQ(list.Values("x"), "y=z");
    EXPECT_EQ(list.Values("c"), "");
    // Blanks are part of the name: " d " is found, "d" is not.
    EXPECT_EQ(list.Values("d"), "");
    EXPECT_EQ(list.Values(" d "), "4");
    // A line without a separator has an empty name and an empty value, though Strings would still
    // return it.
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Names(3), "x");
    EXPECT_EQ(list.IndexOfName("X"), 3);

    // The whole line is rewritten, so the name takes the caller's spelling: "B=2" becomes "b=5".
    list.SetValues("b", "5");
    EXPECT_EQ(list.Strings(1), "b=5");
    // Setting an empty value removes the line.
    list.SetValues("a", "");
    EXPECT_EQ(list.IndexOfName("a"), -1);
    list.SetValues("e", "6");
    EXPECT_EQ(list.Strings(list.Count() - 1), "e=6");
    list.SetValues("missing", "");
    // Five lines at first, less "a", plus "e", makes five. An empty value for an unknown name adds
    // nothing.
    EXPECT_EQ(list.Count(), 5);

    list.SetNameValueSeparator(u':');
    list.Add("k:v");
    EXPECT_EQ(list.Values("K"), "v");
}

TEST(TStringList, SortedListKeepsOrderAndAppliesDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    // Each line goes straight to its sorted place. Case is ignored, so "C" lands after "b" rather
    // than before "a".
    for (const char* s : {"b", "a", "C"})
        list.Add(s);
    EXPECT_EQ(ListLines(list), (QStringList{"a", "b", "C"}));

    // The default for duplicates in a sorted list is to skip them: "A" equals "a", so Add returns
    // that line's index and the count stays at 3.
    EXPECT_EQ(list.Add("A"), 0);
    EXPECT_EQ(list.Count(), 3);

    list.SetDuplicates(dupError);
    try {
        list.Add("c");
        FAIL() << "duplicate accepted";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }

    list.SetDuplicates(dupAccept);
    list.Add("B");
    list.Add("b");
    int index = -1;
    // The list now holds a, three lines equal to b at 1 to 3, and C at 4. Find gives the first of
    // the equal lines. For a missing one it returns false and sets the index where the line would
    // be inserted, here 4 for "bb".
    EXPECT_TRUE(list.Find("b", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("bb", index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.IndexOf("c"), 4);
    EXPECT_EQ(list.IndexOf("d"), -1);

    // The unary plus turns each lambda into a plain function pointer; the braced list needs a
    // single element type, and each lambda has its own.
    for (auto change : {+[](TStringList& l) { l.Insert(0, "x"); }, +[](TStringList& l) { l.SetStrings(0, "x"); },
                        +[](TStringList& l) { l.SetValues("new", "1"); }, +[](TStringList& l) { l.Move(0, 1); }}) {
        try {
            change(list);
            FAIL() << "changed a sorted list in place";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
        }
    }
    EXPECT_EQ(list.Count(), 5);

    TStringList unsorted;
    // The duplicates setting has no effect while the list is unsorted, so the second "a" is
    // accepted.
    unsorted.SetDuplicates(dupError);
    unsorted.Add("a");
    unsorted.Add("a");
    EXPECT_EQ(unsorted.Count(), 2);
}

TEST(TStringList, ComparisonFollowsTheLocaleAndCaseSensitivity)
{
    const TLocaleGuard polish(QLocale(QLocale::Polish, QLocale::Poland));
    TStringList list;
    AddAll(list, {"b", "ą", "Ć", "a", "c", "Z", "ż"});
    // Polish order places an accented letter right after its base letter, ignoring case: Ć follows
    // c and ż follows Z. Plain code point order would put ą, Ć and ż behind all the unaccented
    // letters.
    list.Sort();
    EXPECT_EQ(ListLines(list), (QStringList{"a", "ą", "b", "c", "Ć", "Z", "ż"}));
    EXPECT_EQ(list.IndexOf("ć"), 4);

    list.SetSorted(true);
    // Case now decides between otherwise equal letters: "ć" no longer matches "Ć", and "B" goes
    // directly after "b", at index 3.
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ć"), -1);
    list.Add("B");
    EXPECT_EQ(list.IndexOf("B"), 3);
    EXPECT_EQ(list.Strings(2), "b");
}

TEST(TStringList, CustomSortExchangeAndMove)
{
    TStringList list;
    AddAll(list, {"ccc", "a", "bb", "dd"});
    // The callback receives two indexes and fetches the lines itself. It compares lengths; bb and
    // dd tie and are expected in their earlier order.
    list.CustomSort([](const TStringList& l, int i1, int i2) {
        return static_cast<int>(l.Strings(i1).size() - l.Strings(i2).size());
    });
    EXPECT_EQ(ListLines(list), (QStringList{"a", "bb", "dd", "ccc"}));
    list.Exchange(0, 3);
    EXPECT_EQ(ListLines(list), (QStringList{"ccc", "bb", "dd", "a"}));
    // The target is the index the line has afterwards: ccc leaves 0, the two lines behind it shift
    // down, and it ends at 2.
    list.Move(0, 2);
    EXPECT_EQ(ListLines(list), (QStringList{"bb", "dd", "ccc", "a"}));
    list.Move(3, 0);
    EXPECT_EQ(ListLines(list), (QStringList{"a", "bb", "dd", "ccc"}));
    EXPECT_THROW(list.Move(0, 4), EListError);
    EXPECT_THROW(list.Exchange(-1, 0), EListError);
}

TEST(TStringList, BadIndexNamesTheIndex)
{
    TStringList list;
    AddAll(list, {"a", "b"});
    try {
        list.Strings(5);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Objects(-1), EListError);
    EXPECT_THROW(list.Delete(2), EListError);
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    // Insert accepts an index equal to Count and appends there, whereas Delete above refuses that
    // same index.
    list.Insert(2, "c");
    EXPECT_EQ(ListLines(list), (QStringList{"a", "b", "c"}));
}

TEST(TStringList, OwningListFreesObjectsOnDeleteClearAndDestruction)
{
    int destroyed = 0;
    {
        // The argument true makes the list own the objects attached to its lines.
        TStringList list(true);
        TObject* kept = new TTracked(destroyed);
        list.AddObject("a", new TTracked(destroyed));
        list.AddObject("b", kept);
        list.AddObject("c", new TTracked(destroyed));
        list.AddObject("d", new TTracked(destroyed));
        list.AddObject("e", nullptr);
        EXPECT_EQ(list.IndexOfObject(kept), 1);

        list.Delete(0);
        EXPECT_EQ(destroyed, 1);
        // Replacing the pointer does not free the old object, and deleting the line afterwards
        // finds nothing to free. That takes kept out of the list's ownership, so the test deletes
        // it itself.
        list.SetObjects(0, nullptr);
        list.Delete(0);
        EXPECT_EQ(destroyed, 1);
        delete kept;
        // Replacing the text clears the list first: kept was the second object destroyed, and
        // those of c and d bring the count to 4. The null object of e adds nothing. The object of
        // z is left for the destructor, the fifth.
        list.SetText("x\ny");
        EXPECT_EQ(destroyed, 4);
        list.AddObject("z", new TTracked(destroyed));
    }
    EXPECT_EQ(destroyed, 5);

    TStringList notOwning;
    TTracked item(destroyed);
    // This object is on the stack, so a list that freed it on Clear would delete memory that never
    // came from new.
    notOwning.AddObject("a", &item);
    notOwning.Clear();
    EXPECT_EQ(destroyed, 5);
}

TEST(TStringList, DescendantClearRunsForEveryReplacement)
{
    class TCountingList : public TStringList {
    public:
        // Overrides the virtual Clear to count how often the setters go through it. The first
        // SetText counts too, although the list is still empty then.
        void Clear() override
        {
            ++Clears;
            TStringList::Clear();
        }
        int Clears = 0;
    };
    TCountingList list;
    list.SetText("a");
    list.SetCommaText("b,c");
    EXPECT_EQ(list.Clears, 2);
    EXPECT_EQ(ListLines(list), (QStringList{"b", "c"}));
}

TEST(TStringList, OnChangeRunsOncePerUpdate)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TStringList& sender) {
        EXPECT_EQ(&sender, &list);
        ++changes;
    };
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(changes, 2);
    // Clearing and adding three lines are reported as a single change.
    list.SetText("x\ny\nz");
    EXPECT_EQ(changes, 3);
    list.BeginUpdate();
    list.Delete(0);
    list.Exchange(0, 1);
    // Updates nest: the inner EndUpdate reports nothing, and the outer one sends a single
    // notification for all three edits.
    list.BeginUpdate();
    list.SetStrings(0, "q");
    list.EndUpdate();
    EXPECT_EQ(changes, 3);
    list.EndUpdate();
    EXPECT_EQ(changes, 4);
}

TEST(TStringList, AssignCopiesLinesObjectsAndSettings)
{
    const TLocaleGuard polish(QLocale(QLocale::Polish, QLocale::Poland));
    TObject marker;
    TStringList source;
    source.SetCaseSensitive(true);
    source.SetSorted(true);
    source.SetDuplicates(dupAccept);
    source.AddObject("b", &marker);
    source.Add("a");
    TStringList copy;
    copy.Add("old");
    copy.Assign(source);
    EXPECT_EQ(ListLines(copy), (QStringList{"a", "b"}));
    // The pointer itself is copied, so both lists refer to marker, a stack object that neither of
    // them may own.
    EXPECT_EQ(copy.Objects(1), &marker);
    EXPECT_TRUE(copy.Sorted());
    EXPECT_TRUE(copy.CaseSensitive());
    EXPECT_EQ(copy.Duplicates(), dupAccept);
    TStringList more;
    AddAll(more, {"B", "a"});
    // The copied settings now govern the insertion: the second "a" is accepted as a duplicate, and
    // "B" sorts after "b" as a different line.
    copy.AddStrings(more);
    EXPECT_EQ(ListLines(copy), (QStringList{"a", "a", "b", "B"}));
}

TEST(TStringList, FilesInUtf8AndCodePages)
{
    const vhtest::TempDir dir;
    TStringList list;
    AddAll(list, {"Zażółć", "gęślą"});
    // Without a code page the file is written as UTF-8, with no byte order mark in front, as the
    // byte comparison below shows.
    list.SaveToFile(dir.File("utf8.txt"));
    list.SaveToFile(dir.File("cp852.txt"), TCodePage::Cp852);
    QFile utf8(dir.File("utf8.txt"));
    ASSERT_TRUE(utf8.open(QIODevice::ReadOnly));
    EXPECT_EQ(utf8.readAll(), QStringLiteral("Zażółć\ngęślą\n").toUtf8());
    QFile cp852(dir.File("cp852.txt"));
    ASSERT_TRUE(cp852.open(QIODevice::ReadOnly));
    EXPECT_EQ(cp852.readAll(), CodePage::Encode(QStringLiteral("Zażółć\ngęślą\n"), TCodePage::Cp852));

    TStringList back;
    back.LoadFromFile(dir.File("cp852.txt"), TCodePage::Cp852);
    EXPECT_EQ(ListLines(back), ListLines(list));
    // The byte order mark is dropped on reading, and the last line needs no break after it.
    back.LoadFromFile(dir.Write("bom.txt", "\xEF\xBB\xBFjeden\r\ndwa"));
    EXPECT_EQ(ListLines(back), (QStringList{"jeden", "dwa"}));

    try {
        back.LoadFromFile(dir.File("missing.txt"));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + dir.File("missing.txt") + "\"."));
    }
    try {
        // Saving does not create missing folders; it throws with a message of its own for this
        // cause.
        list.SaveToFile(dir.File("no/such/folder.txt"));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(),
                  "Nie można utworzyć pliku \"" + dir.File("no/such/folder.txt") + "\": folder nie istnieje.");
    }
}

// A file that cannot be read says why in Polish, whether its opening or its reading fails.
TEST(TStringList, ReadingThatFailsGivesItsCauseInPolish)
{
    const vhtest::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.File("folder")));
    // The process's own memory opens, but its first page is not mapped: the reading fails with an input-output error.
    const struct {
        QString Path;
        QString Message;
    } cases[] = {
        {dir.File("missing.txt"), "Cannot open file \"" + dir.File("missing.txt") + "\". plik nie istnieje"},
        {dir.File("folder"), "Cannot open file \"" + dir.File("folder") + "\". to jest folder"},
        {"/proc/self/mem", "Cannot read file \"/proc/self/mem\". błąd wejścia-wyjścia urządzenia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        TStringList list;
        try {
            list.LoadFromFile(c.Path);
            // ADD_FAILURE records the failure and goes on, where FAIL would return from the test
            // and skip the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

// A saved file is the user's: one made again keeps the earlier file's mode, owner and group.
TEST(TStringList, SavingOverAFileKeepsItsModeAndOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another owner is given by root only";
    const vhtest::TempDir dir;
    const QString path = dir.Write("lista.txt", "stara");
    // The encoded name is kept in a variable because the pointers from constData are valid only
    // while the array lives.
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    TStringList list;
    AddAll(list, {"nowa"});
    list.SaveToFile(path);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    // The mask removes the file type bits from st_mode, leaving the permission, set-id and sticky
    // bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "nowa\n");
}
