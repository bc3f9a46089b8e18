#pragma once

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Object.h"

#include <QChar>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What a sorted list does with a string it already holds. Unsorted lists accept every string.
enum TDuplicates {
    dupIgnore,
    dupAccept,
    dupError,
};

// The encoding of a text file: UTF-8 (the default) or one of the 8-bit code pages.
class TTextEncoding {
public:
    TTextEncoding() = default;
    // Implicit, so that a code page can be passed wherever an encoding is asked for.
    TTextEncoding(TCodePage codePage) : FCodePage(codePage) {}

    // A UTF-8 byte order mark at the start is dropped.
    QString Decode(const QByteArray& bytes) const;
    QByteArray Encode(const QString& text) const;

private:
    std::optional<TCodePage> FCodePage;
};

// The runtime's string list: strings, each with an associated object, optionally kept sorted,
// with the "name=value" view and the delimited and line forms the system stores lists in.
// Comparisons follow the default locale's collation, without regard to case unless CaseSensitive.
// Indexes are 0-based; a bad index raises EListError "List index out of bounds (<index>)".
class TStringList : public TObject {
public:
    explicit TStringList(bool ownsObjects = false);
    ~TStringList() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    QString Strings(int index) const;
    void SetStrings(int index, const QString& s);
    TObject* Objects(int index) const;
    // Replacing an object does not free the previous one, also when the list owns its objects:
    // setting it to nullptr is how an object is taken out of an owning list.
    void SetObjects(int index, TObject* object);

    // On a sorted list the string goes to its sorted place; an ignored duplicate returns the index
    // of the string already there and the list does not take the object.
    int Add(const QString& s);
    int AddObject(const QString& s, TObject* object);
    void AddStrings(const TStringList& source);
    // Copies the strings, the objects (not their ownership) and the list's settings.
    void Assign(const TStringList& source);
    void Insert(int index, const QString& s);
    void InsertObject(int index, const QString& s, TObject* object);
    virtual void Delete(int index);
    virtual void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);

    int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    int IndexOfObject(const TObject* object) const;
    // Binary search of a sorted list: true when found; index is the match or the insertion place.
    bool Find(const QString& s, int& index) const;

    // Compare returns <0, 0, >0 for the strings at the two indexes of the list.
    using TStringListSortCompare = std::function<int(const TStringList& list, int index1, int index2)>;
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);
    // Compares two strings as this list does.
    int CompareStrings(const QString& s1, const QString& s2) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar value) { FNameValueSeparator = value; }
    // The part before the first separator; empty for a line without one.
    QString Names(int index) const;
    QString Values(const QString& name) const;
    // An empty value deletes the entry; a new name is added at the end.
    void SetValues(const QString& name, const QString& value);
    // The part after the first separator; empty for a line without one.
    QString ValueFromIndex(int index) const;

    // Every line followed by LineBreak. Setting splits at CR, LF and CR LF; a final break adds no line.
    QString Text() const;
    void SetText(const QString& text);
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& value) { FLineBreak = value; }

    // Fields divided by Delimiter; a field is quoted with QuoteChar (inner quotes doubled) when it
    // holds a delimiter, a quote or, unless StrictDelimiter, a blank or a control character. Reading
    // without StrictDelimiter also splits at blanks and control characters.
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar value) { FDelimiter = value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar value) { FQuoteChar = value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }
    // The delimited form with ",", '"' and StrictDelimiter off, whatever the list's own settings.
    QString CommaText() const;
    void SetCommaText(const QString& text);

    // Errors raise EInOutError naming the file.
    virtual void LoadFromFile(const QString& fileName, TTextEncoding encoding = {});
    virtual void SaveToFile(const QString& fileName, TTextEncoding encoding = {}) const;

    // OnChange runs after every change, except between BeginUpdate and the matching EndUpdate,
    // which runs it once.
    void BeginUpdate();
    void EndUpdate();
    std::function<void(TStringList& sender)> OnChange;

protected:
    void Changed();

private:
    struct TStringItem {
        QString FString;
        TObject* FObject;
    };

    void CheckIndex(int index) const;
    void CheckNotSorted() const;
    void InsertItem(int index, const QString& s, TObject* object);
    void SortItems(const TStringListSortCompare& compare);
    static QString Delimited(const TStringList& list, QChar delimiter, QChar quote, bool strict);
    void SetDelimited(const QString& text, QChar delimiter, QChar quote, bool strict);

    std::vector<TStringItem> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects;
    QChar FNameValueSeparator = u'=';
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    bool FStrictDelimiter = false;
    QString FLineBreak = QStringLiteral("\n");
    int FUpdateCount = 0;
};
