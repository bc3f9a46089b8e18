/*
 * Keeps strings, each with an optional object pointer, in one vector, and converts them to and
 * from lines of text, delimited text and files. Additions pass through AddObject, which on a
 * sorted list asks the binary search in Find for the place and applies the duplicate rule. Sorting
 * and lookup share CompareStrings, and Find depends on the items being in that order, so changes
 * that choose a position or replace a text are refused while the list is sorted. Changes end in
 * Changed, which calls OnChange unless an update is open; bulk operations open one to report once.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <numeric>

namespace {

// Collators of the default locale, rebuilt when the default locale changes. One set per thread,
// because a collator is not meant to be shared between threads.
class TLocaleCollators {
public:
    const QCollator& Get(bool caseSensitive)
    {
        const QLocale locale;
        // Both collators are built together, so testing one for presence covers both. The
        // references handed out last until the next rebuild.
        if (!FSensitive || FLocale != locale) {
            FLocale = locale;
            FSensitive.emplace(locale);
            FSensitive->setCaseSensitivity(Qt::CaseSensitive);
            FInsensitive.emplace(locale);
            FInsensitive->setCaseSensitivity(Qt::CaseInsensitive);
        }
        return caseSensitive ? *FSensitive : *FInsensitive;
    }

private:
    QLocale FLocale;
    std::optional<QCollator> FSensitive;
    std::optional<QCollator> FInsensitive;
};

QString ListIndexError(int index) { return QStringLiteral("List index out of bounds (%1)").arg(index); }

// Doubles the quotes inside, so that ExtractQuoted can tell them from the closing one: a"b becomes
// "a""b".
QString Quoted(const QString& s, QChar quote)
{
    QString result;
    result.reserve(s.size() + 2);
    result += quote;
    for (QChar ch : s) {
        if (ch == quote)
            result += quote;
        result += ch;
    }
    result += quote;
    return result;
}

// Character 0 is left out on purpose: SetDelimited uses it as the end of the text, and skipping
// blanks must stop there.
bool IsBlankOrControl(QChar ch) { return ch.unicode() >= 1 && ch.unicode() <= 32; }

// The field that starts at the quote at pos: inner quotes are doubled; an unterminated field runs to
// the end of the text. pos ends after the closing quote.
QString ExtractQuoted(const QString& text, qsizetype& pos, QChar quote)
{
    QString result;
    ++pos;
    while (pos < text.size() && text[pos].unicode() != 0) {
        // For "a""b",c with pos at the first quote the result is a"b, and pos ends at 6, on the
        // comma.
        if (text[pos] == quote) {
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                result += quote;
                pos += 2;
                continue;
            }
            ++pos;
            return result;
        }
        result += text[pos];
        ++pos;
    }
    return result;
}

// Runs body as one change of the list: OnChange runs once at the end, also after a failure.
template <typename Body>
void InUpdate(TStringList& list, Body body)
{
    list.BeginUpdate();
    // A failing OnChange after a failed body does not hide the body's error.
    const TFinally endUpdate([&list] { list.EndUpdate(); });
    body();
}

} // namespace

QString TTextEncoding::Decode(const QByteArray& bytes) const
{
    if (FCodePage)
        return CodePage::Decode(bytes, *FCodePage);
    // The byte order mark is dropped, otherwise it would become part of the first string. With a
    // code page set, the bytes are decoded as they come.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

QByteArray TTextEncoding::Encode(const QString& text) const
{
    return FCodePage ? CodePage::Encode(text, *FCodePage) : text.toUtf8();
}

TStringList::TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}

// Deletes the objects directly rather than through Clear, so OnChange is not called on a dying
// list. In an owning list an object may belong to one item only, or it would be deleted twice.
TStringList::~TStringList()
{
    if (FOwnsObjects) {
        for (const TStringItem& item : FItems)
            delete item.FObject;
    }
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(ListIndexError(index));
}

void TStringList::CheckNotSorted() const
{
    if (FSorted)
        throw EListError(QStringLiteral("Operation not allowed on sorted list"));
}

QString TStringList::Strings(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].FString;
}

// Replaces the text alone; the item's object stays. A sorted list refuses, since the new text
// might not fit its position.
void TStringList::SetStrings(int index, const QString& s)
{
    CheckNotSorted();
    CheckIndex(index);
    FItems[static_cast<size_t>(index)].FString = s;
    Changed();
}

TObject* TStringList::Objects(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].FObject;
}

// Allowed on a sorted list, because the order depends on the strings alone. The replaced object is
// not deleted, even by an owning list, so the caller has to deal with it.
void TStringList::SetObjects(int index, TObject* object)
{
    CheckIndex(index);
    FItems[static_cast<size_t>(index)].FObject = object;
    Changed();
}

int TStringList::Add(const QString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const QString& s, TObject* object)
{
    int index = Count();
    // Find sets index to the place for s even when it returns false: adding "b" to a sorted "a",
    // "c" gives 1. An unsorted list skips the search, so it appends at Count and takes duplicates
    // whatever FDuplicates says.
    if (FSorted && Find(s, index)) {
        // The object passed in is neither stored nor deleted here, so it remains the caller's.
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EListError(QStringLiteral("String list does not allow duplicates"));
    }
    InsertItem(index, s, object);
    return index;
}

// Copies the object pointers, not the objects, so the two lists must not both own them. A sorted
// target places each string by its own order and duplicate rule.
void TStringList::AddStrings(const TStringList& source)
{
    InUpdate(*this, [&] {
        for (const TStringItem& item : source.FItems)
            AddObject(item.FString, item.FObject);
    });
}

void TStringList::Assign(const TStringList& source)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&source == this)
        return;
    InUpdate(*this, [&] {
        Clear();
        FSorted = source.FSorted;
        FDuplicates = source.FDuplicates;
        FCaseSensitive = source.FCaseSensitive;
        FNameValueSeparator = source.FNameValueSeparator;
        FDelimiter = source.FDelimiter;
        FQuoteChar = source.FQuoteChar;
        FStrictDelimiter = source.FStrictDelimiter;
        FLineBreak = source.FLineBreak;
        // The items are taken over in their present order, which already fits the sorting settings
        // copied above. FOwnsObjects is not copied: this list keeps its own ownership rule.
        FItems = source.FItems;
    });
}

void TStringList::Insert(int index, const QString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const QString& s, TObject* object)
{
    CheckNotSorted();
    // An index equal to Count is valid and appends.
    if (index < 0 || index > Count())
        throw EListError(ListIndexError(index));
    InsertItem(index, s, object);
}

// Checks neither the index nor the sorted state; callers have settled both.
void TStringList::InsertItem(int index, const QString& s, TObject* object)
{
    FItems.insert(FItems.begin() + index, TStringItem{s, object});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    // The pointer is kept aside so that the item is gone from the list before the object's
    // destructor runs.
    TObject* owned = FOwnsObjects ? FItems[static_cast<size_t>(index)].FObject : nullptr;
    FItems.erase(FItems.begin() + index);
    delete owned;
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    // Moving the items out first means the list is already empty while the objects are being
    // deleted.
    std::vector<TStringItem> removed;
    removed.swap(FItems);
    if (FOwnsObjects) {
        for (const TStringItem& item : removed)
            delete item.FObject;
    }
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    // Equal indexes return before the checks, so they raise nothing even on a sorted list.
    if (curIndex == newIndex)
        return;
    CheckNotSorted();
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    const auto from = FItems.begin() + curIndex;
    const auto to = FItems.begin() + newIndex;
    // Rotating shifts the items in between by one place. From A B C D, Move(0, 2) gives B C A D,
    // and Move(2, 0) gives C A B D.
    if (curIndex < newIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    Changed();
}

int TStringList::IndexOf(const QString& s) const
{
    if (FSorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(FItems[static_cast<size_t>(i)].FString, s) == 0)
            return i;
    }
    return -1;
}

// Searches line by line even when sorted, because the order is that of whole lines, not of names.
// Lines without the separator are passed over, and the first match wins.
int TStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FItems[static_cast<size_t>(i)].FString;
        const qsizetype separator = s.indexOf(FNameValueSeparator);
        if (separator >= 0 && CompareStrings(s.left(separator), name) == 0)
            return i;
    }
    return -1;
}

int TStringList::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems[static_cast<size_t>(i)].FObject == object)
            return i;
    }
    return -1;
}

// Binary search that needs the items in CompareStrings order. On return index is the position of
// the match or, without one, the place where s would keep the order.
bool TStringList::Find(const QString& s, int& index) const
{
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = CompareStrings(FItems[static_cast<size_t>(middle)].FString, s);
        if (c < 0) {
            low = middle + 1;
        } else {
            // Going left on equality leads to the first equal string: in a, b, b, c a search for b
            // meets index 1, then 0, and ends at 1. Where duplicates are not accepted, setting low
            // to middle puts it above high and ends the loop on the match.
            high = middle - 1;
            if (c == 0) {
                found = true;
                // With duplicates allowed the search goes on to the first of the equal strings.
                if (FDuplicates != dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

// Strings are ordered by the rules of the locale, not by character codes, and equality follows
// FCaseSensitive.
int TStringList::CompareStrings(const QString& s1, const QString& s2) const
{
    thread_local TLocaleCollators collators;
    return collators.Get(FCaseSensitive).compare(s1, s2);
}

void TStringList::Sort()
{
    CustomSort([](const TStringList& list, int index1, int index2) {
        return list.CompareStrings(list.FItems[static_cast<size_t>(index1)].FString,
                                   list.FItems[static_cast<size_t>(index2)].FString);
    });
}

// A sorted list is already in order, so sorting it again does nothing.
void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    if (FSorted || Count() < 2)
        return;
    SortItems(compare);
    Changed();
}

// The comparison sees the list unchanged while the order is worked out; equal strings keep their order.
void TStringList::SortItems(const TStringListSortCompare& compare)
{
    // Sorts positions instead of items, so the indexes passed to compare stay valid throughout:
    // "c", "a", "b" gives the order 1, 2, 0. FItems is replaced at the very end, so an exception
    // from compare leaves the list as it was.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<TStringItem> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(FItems[static_cast<size_t>(i)]);
    FItems.swap(sorted);
}

void TStringList::SetSorted(bool value)
{
    if (value == FSorted)
        return;
    // Sorting has to come before the flag is set, because CustomSort returns at once on a sorted
    // list. Duplicates already present stay, and switching off merely clears the flag.
    if (value)
        Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == FCaseSensitive)
        return;
    FCaseSensitive = value;
    if (FSorted) {
        // The old order may be wrong under the new rule. The flag is dropped first, since
        // SetSorted(true) would otherwise see no change and skip the sort.
        FSorted = false;
        SetSorted(true);
    }
}

QString TStringList::Names(int index) const
{
    const QString s = Strings(index);
    const qsizetype separator = s.indexOf(FNameValueSeparator);
    return separator >= 0 ? s.left(separator) : QString();
}

QString TStringList::Values(const QString& name) const
{
    const int index = IndexOfName(name);
    return index >= 0 ? ValueFromIndex(index) : QString();
}

// An empty value removes the line, which a sorted list allows as well. Otherwise the line found is
// replaced whole, taking the spelling of name given here and keeping its object.
void TStringList::SetValues(const QString& name, const QString& value)
{
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    const QString line = name + FNameValueSeparator + value;
    if (index >= 0)
        SetStrings(index, line);
    else {
        // Add would accept the line on a sorted list; this check makes a new name fail just as
        // replacing an existing one does.
        CheckNotSorted();
        Add(line);
    }
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString s = Strings(index);
    const qsizetype separator = s.indexOf(FNameValueSeparator);
    // The first separator decides, as in Names: "a=b=c" has the name "a" and the value "b=c".
    return separator >= 0 ? s.mid(separator + 1) : QString();
}

QString TStringList::Text() const
{
    QString result;
    for (const TStringItem& item : FItems) {
        result += item.FString;
        // The last string gets a line break too; SetText does not read an empty string out of it.
        result += FLineBreak;
    }
    return result;
}

// Ends a line at CR, LF or CR LF, whatever FLineBreak is. "a\nb" and "a\nb\n" both give two
// strings, while an empty line in between gives an empty string. Lines go through Add, so a sorted
// list orders them and applies its duplicate rule.
void TStringList::SetText(const QString& text)
{
    InUpdate(*this, [&] {
        Clear();
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype start = pos;
            while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n')
                ++pos;
            Add(text.mid(start, pos - start));
            if (pos < text.size() && text[pos] == u'\r')
                ++pos;
            if (pos < text.size() && text[pos] == u'\n')
                ++pos;
        }
    });
}

QString TStringList::Delimited(const TStringList& list, QChar delimiter, QChar quote, bool strict)
{
    // A single empty string is written as a pair of quotes, since an empty text would read back as
    // an empty list.
    if (list.Count() == 1 && list.FItems.front().FString.isEmpty())
        return QString(2, quote);
    QString result;
    for (size_t i = 0; i < list.FItems.size(); ++i) {
        const QString& s = list.FItems[i].FString;
        bool needsQuotes = false;
        for (QChar ch : s) {
            // The scan stops at character 0, which is also where SetDelimited stops reading.
            if (ch.unicode() == 0)
                break;
            // Unless strict, blanks separate strings on reading, so they need quotes: "a b" and
            // "c" become "a b",c, but a b,c when strict.
            if (ch == quote || ch == delimiter || (!strict && IsBlankOrControl(ch))) {
                needsQuotes = true;
                break;
            }
        }
        if (i > 0)
            result += delimiter;
        result += needsQuotes ? Quoted(s, quote) : s;
    }
    return result;
}

void TStringList::SetDelimited(const QString& text, QChar delimiter, QChar quote, bool strict)
{
    // Reading past the end yields character 0, so the loops below need no bounds checks of their
    // own.
    const auto at = [&text](qsizetype i) { return i < text.size() ? text[i] : QChar(0); };
    const auto skipBlanks = [&](qsizetype& i) {
        if (!strict) {
            while (IsBlankOrControl(at(i)))
                ++i;
        }
    };
    InUpdate(*this, [&] {
        Clear();
        qsizetype pos = 0;
        skipBlanks(pos);
        while (at(pos).unicode() != 0) {
            if (at(pos) == quote) {
                Add(ExtractQuoted(text, pos, quote));
            } else {
                const qsizetype start = pos;
                // Unless strict, a blank ends a string just as the delimiter does: a b,c gives
                // three strings, but two when strict.
                while ((strict ? at(pos).unicode() != 0 : at(pos).unicode() > 32) && at(pos) != delimiter)
                    ++pos;
                Add(text.mid(start, pos - start));
            }
            skipBlanks(pos);
            if (at(pos) == delimiter) {
                // A delimiter as the last character stands for one more, empty string: "a," gives
                // "a" and "". The loop would end without adding it.
                if (at(pos + 1).unicode() == 0)
                    Add(QString());
                ++pos;
                skipBlanks(pos);
            }
        }
    });
}

QString TStringList::DelimitedText() const { return Delimited(*this, FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStringList::SetDelimitedText(const QString& text) { SetDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter); }

QString TStringList::CommaText() const { return Delimited(*this, u',', u'"', false); }

void TStringList::SetCommaText(const QString& text) { SetDelimited(text, u',', u'"', false); }

void TStringList::LoadFromFile(const QString& fileName, TTextEncoding encoding)
{
    QFile file(fileName);
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    // readAll does not return an error, so errno is cleared first to make sure that a value found
    // afterwards comes from this read.
    errno = 0;
    const QByteArray bytes = file.readAll();
    // errno is copied before file.error() is called; EIO stands in when the read failed without
    // setting it.
    if (const int readError = errno != 0 ? errno : EIO; file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    // The list is touched only now, so a file that cannot be opened or read leaves its strings as
    // they were.
    SetText(encoding.Decode(bytes));
}

void TStringList::SaveToFile(const QString& fileName, TTextEncoding encoding) const
{
    // A file the user names: not committed, the new bytes are dropped and the earlier file stays as it was.
    TWholeFile file(fileName, TWholeFile::TAccess::Usual);
    file.Write(encoding.Encode(Text()));
    file.Commit();
}

void TStringList::BeginUpdate() { ++FUpdateCount; }

// Only the outermost of nested updates reports, and it does so even if nothing was changed in
// between. A call without a matching BeginUpdate is ignored.
void TStringList::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

// Modifying methods call this last, so the handler sees the list with the change complete.
void TStringList::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(*this);
}
