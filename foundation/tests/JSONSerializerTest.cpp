/*
 * Checks that QObjects survive the trip to JSON text and back. A sample with text, number, enum,
 * object and list properties is filled and written with TObjectHelper::Serialize, and the text is
 * either compared as a whole or read into a new object. Other tests hand the reader broken or
 * oversized text and look at what comes back: null for text that is no JSON, an exception with a
 * message for JSON that does not fit. The reader finds classes by the name in "type", so the
 * fixture registers both before a test runs.
 */
#include "foundation/coding/JSONSerializer.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The type name in the JSON is the JsonUnit class info, a dot and the class name, here
// "uTest.TJsonItem"; changing either breaks the texts the tests expect. QObject has to stay the
// first base, because moc demands it when a class has several.
class TJsonItem : public QObject, public TObject {
    Q_OBJECT
    Q_CLASSINFO("JsonUnit", "uTest")
    Q_PROPERTY(QString Nazwa MEMBER Nazwa)

public:
    // Q_INVOKABLE puts the constructor into the meta-object, so an instance can be made without
    // knowing the class at compile time.
    Q_INVOKABLE TJsonItem() = default;
    QString Nazwa;
};

// The order of the Q_PROPERTY lines matters: fields are written in that order, and the expected
// text of the layout test follows it.
class TJsonSample : public QObject {
    Q_OBJECT
    Q_CLASSINFO("JsonUnit", "uTest")
    Q_PROPERTY(QString Tekst MEMBER Tekst)
    Q_PROPERTY(int Liczba MEMBER Liczba)
    Q_PROPERTY(double Kwota MEMBER Kwota)
    Q_PROPERTY(bool Flaga MEMBER Flaga)
    Q_PROPERTY(TRodzaj Rodzaj MEMBER Rodzaj)
    Q_PROPERTY(TJsonItem* Element MEMBER Element)
    Q_PROPERTY(TStringList* Linie READ Linie)
    Q_PROPERTY(Global::TlistObject* Obiekty READ Obiekty)
    Q_PROPERTY(QObjectList Odwolania MEMBER Odwolania)

public:
    enum TRodzaj { rPierwszy, rDrugi };
    // Registers the names of the values with the meta-object; Rodzaj is written as "rDrugi" and
    // not as 1.
    Q_ENUM(TRodzaj)

    Q_INVOKABLE TJsonSample() { FLinie.SetOwnsObjects(false); }

    // Both lists are members handed out by pointer and their properties have no WRITE, so reading
    // has to fill the list that is already there instead of putting another in its place.
    TStringList* Linie() { return &FLinie; }
    Global::TlistObject* Obiekty() { return &FObiekty; }

    QString Tekst;
    int Liczba = 0;
    double Kwota = 0;
    bool Flaga = false;
    TRodzaj Rodzaj = rPierwszy;
    TJsonItem* Element = nullptr;
    QObjectList Odwolania;

private:
    // The objects put here are local variables of a test. The constructor therefore turns
    // ownership off, or the list would delete objects that live on the stack.
    TStringList FLinie;
    Global::TlistObject FObiekty;
};

class JSONSerializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so the same classes are registered repeatedly within one process.
        JSONSerializer::RegisterClass<TJsonItem>();
        JSONSerializer::RegisterClass<TJsonSample>();
    }
};

TEST_F(JSONSerializerTest, WritesTheMarshallerLayoutWithTheSlashEscapes)
{
    TJsonSample sample;
    // Holds the four characters that get escaped: quote, backslash, carriage return and line feed.
    sample.Tekst = QStringLiteral("a\"b\\c\r\nd");
    sample.Liczba = 7;
    sample.Kwota = 12.5;
    sample.Flaga = true;
    sample.Rodzaj = TJsonSample::rDrugi;
    // Ids count the written objects in field order: the sample is 1, the three lists are 2 to 4,
    // and the null Element takes no number. Empty lists are still written in full with their
    // settings.
    EXPECT_EQ(TObjectHelper::Serialize(sample).toStdString(),
              R"({"type":"uTest.TJsonSample","id":1,"fields":{"Tekst":"a/u0022b/u005Cc/u000D/u000Ad","Liczba":7,)"
              R"("Kwota":12.5,"Flaga":true,"Rodzaj":"rDrugi","Element":null,)"
              R"("Linie":{"type":"JSONSerializer.TVHStringList","id":2,"fields":{"Items":[],"Sorted":false,)"
              R"("Duplicates":"dupIgnore","CaseSensitive":false}},)"
              R"("Obiekty":{"type":"JSONSerializer.TVHObjectList","id":3,"fields":{"OwnsObject":true,"Items":[]}},)"
              R"("Odwolania":{"type":"JSONSerializer.TVHList","id":4,"fields":{"Items":[]}}}})");
}

TEST_F(JSONSerializerTest, DecimalsUseAPointWhateverTheInstallationSays)
{
    TFormatSettingsGuard guard;
    // With this comma in the output, 1234.75 would become 1234,75, which JSON reads as a value
    // followed by a separator. The last expectation checks that writing leaves the setting as it
    // was.
    FormatSettings().DecimalSeparator = u',';
    TJsonSample sample;
    sample.Kwota = 1234.75;
    EXPECT_TRUE(TObjectHelper::Serialize(sample).contains(QStringLiteral("\"Kwota\":1234.75")));
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
}

TEST_F(JSONSerializerTest, StringsReadBackWithQuotesBackslashesAndLineBreaks)
{
    TJsonSample sample;
    sample.Tekst = QStringLiteral("Rachunek \"A\\B\"\r\nżółć");
    sample.Rodzaj = TJsonSample::rDrugi;
    const std::unique_ptr<TJsonSample> copy =
        TObjectHelper::UnserializeCreate<TJsonSample>(TObjectHelper::Serialize(sample));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Tekst, sample.Tekst);
    EXPECT_EQ(copy->Rodzaj, TJsonSample::rDrugi);
}

TEST_F(JSONSerializerTest, ListsComeBackWithTheirObjectsAndSettings)
{
    TJsonSample sample;
    TJsonItem first;
    first.Nazwa = QStringLiteral("pierwszy");
    TJsonItem second;
    second.Nazwa = QStringLiteral("drugi");
    // Set before the strings go in: "b" and "B" differ by case alone and both have to stay in a
    // sorted list that ignores duplicates.
    sample.Linie()->SetCaseSensitive(true);
    sample.Linie()->SetSorted(true);
    sample.Linie()->AddObject(QStringLiteral("b"), &second);
    sample.Linie()->AddObject(QStringLiteral("B"), &first);
    // The item is a local variable, so this list must not delete it either.
    sample.Obiekty()->fOwnsObjects = false;
    sample.Obiekty()->Add(&first);
    sample.Odwolania = {&second};
    // The item named "pierwszy" is now held in three places. The checks below compare names, so
    // they do not settle whether the copy holds one object or several.
    sample.Element = &first;

    const std::unique_ptr<TJsonSample> copy =
        TObjectHelper::UnserializeCreate<TJsonSample>(TObjectHelper::Serialize(sample));
    ASSERT_TRUE(copy);
    TStringList& linie = *copy->Linie();
    EXPECT_TRUE(linie.Sorted());
    EXPECT_TRUE(linie.CaseSensitive());
    ASSERT_EQ(linie.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // Compared with the source list and not with fixed strings, so the test does not depend on
        // how "b" and "B" sort.
        EXPECT_EQ(linie.Strings(i), sample.Linie()->Strings(i));
        const auto* item = dynamic_cast<TJsonItem*>(linie.Objects(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Nazwa, dynamic_cast<TJsonItem*>(sample.Linie()->Objects(i))->Nazwa);
        // The object has to be a newly made one, not a pointer to the original.
        EXPECT_NE(item, sample.Linie()->Objects(i));
    }
    EXPECT_FALSE(copy->Obiekty()->fOwnsObjects);
    ASSERT_EQ(copy->Obiekty()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TJsonItem*>(copy->Obiekty()->Items(0))->Nazwa, QStringLiteral("pierwszy"));
    ASSERT_EQ(copy->Odwolania.size(), 1);
    EXPECT_EQ(qobject_cast<TJsonItem*>(copy->Odwolania[0])->Nazwa, QStringLiteral("drugi"));
    ASSERT_NE(copy->Element, nullptr);
    // As a QObject child, the element read back is deleted together with the copy.
    EXPECT_EQ(copy->Element->parent(), copy.get());
}

TEST_F(JSONSerializerTest, TextThatIsNotJsonGivesNothing)
{
    // Unreadable and empty text give null without an exception, unlike the well-formed but
    // unfitting JSON of the next test.
    EXPECT_EQ(TObjectHelper::UnSerialize(QStringLiteral("{nie json")), nullptr);
    EXPECT_EQ(TObjectHelper::UnSerialize(QString()), nullptr);
}

TEST_F(JSONSerializerTest, ReaderErrorsNameWhatFailed)
{
    try {
        TObjectHelper::UnSerialize(QStringLiteral(R"({"type":"uTest.TNieMa","id":1,"fields":{}})"));
        FAIL() << "an unknown class must raise";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("uTest.TNieMa")));
    }
    // An enum name that the class does not declare is an error, not a silent fall back to the
    // first value.
    EXPECT_THROW(
        TObjectHelper::UnSerialize(QStringLiteral(R"({"type":"uTest.TJsonSample","id":1,"fields":{"Rodzaj":"rZly"}})")),
        EConvertError);
    // 5 lies outside the two values of the enum, so this does not tell how a number within the
    // range would be treated.
    EXPECT_THROW(
        TObjectHelper::UnSerialize(QStringLiteral(R"({"type":"uTest.TJsonSample","id":1,"fields":{"Rodzaj":5}})")),
        EConvertError);
}

TEST_F(JSONSerializerTest, HostileValuesAreRefusedQuotingOnlyTheirStart)
{
    // Both markers are filled in a single arg call, so a percent sign inside the value is not
    // mistaken for a marker.
    const auto sample = [](const char* field, const QString& value) {
        return QStringLiteral(R"({"type":"uTest.TJsonSample","id":1,"fields":{"%1":%2}})").arg(QLatin1String(field), value);
    };
    // The root object and its "fields" object are two levels already: 254 arrays inside a field
    // reach level 256, and 255 go one too deep.
    const auto nested = [](int levels) { return QString(levels, u'[') + QString(levels, u']'); };
    // Flat but about 150,000 characters long, so it passes the depth limit and tests the
    // shortening of the message instead.
    const QString wide = u'[' + QStringList(50000, QStringLiteral("12")).join(u',') + u']';
    const QString longWord = QString(100000, u'x');
    const QString tooDeep = QStringLiteral("JSON: wartości zagnieżdżone głębiej niż 256 poziomów");
    const QString items = QStringLiteral(R"({"type":"JSONSerializer.TVHStringList","id":2,"fields":{"Items":[%1],)"
                                         R"("Sorted":false,"Duplicates":"dupIgnore","CaseSensitive":false}})");
    const struct {
        QString Text;
        QString Message;
    } cases[] = {
        // The innermost array is the 256th level, the last one the reader takes.
        {sample("Tekst", nested(254)), QStringLiteral("JSON: wartość %1… nie pasuje do pola Tekst klasy TJsonSample").arg(QString(100, u'['))},
        {sample("Tekst", nested(255)), tooDeep},
        {sample("Tekst", nested(100000)), tooDeep},
        {nested(100000), tooDeep},
        {sample("Tekst", wide), QStringLiteral("JSON: wartość %1… nie pasuje do pola Tekst klasy TJsonSample").arg(wide.left(100))},
        {sample("Rodzaj", u'"' + longWord + u'"'), QStringLiteral("JSON: nieznana wartość %1… pola Rodzaj").arg(longWord.left(100))},
        {sample("Linie", items.arg(wide)), QStringLiteral("JSON: zły element listy %1…").arg(wide.left(100))},
        {QStringLiteral(R"({"type":"%1","id":1,"fields":{}})").arg(longWord), QStringLiteral("JSON: nieznana klasa %1…").arg(longWord.left(100))},
    };
    // Messages are compared whole: 100 characters of the value and an ellipsis, so a huge input
    // cannot produce a huge message. ADD_FAILURE lets the remaining cases run.
    for (const auto& c : cases) {
        try {
            TObjectHelper::UnSerialize(c.Text);
            ADD_FAILURE() << "must be refused: " << c.Message.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message().toStdString(), c.Message.toStdString());
        }
    }
    // Short values are quoted whole.
    try {
        TObjectHelper::UnSerialize(sample("Tekst", QStringLiteral(R"({"a":[1,"ż"]})")));
        ADD_FAILURE() << "an object is no text";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message().toStdString(), R"(JSON: wartość {"a":[1,"ż"]} nie pasuje do pola Tekst klasy TJsonSample)");
    }
}

TEST_F(JSONSerializerTest, EscapesFollowTheWritersOrder)
{
    // No escape contains any of the four characters itself, so escaped text is not escaped a
    // second time by a later replacement.
    EXPECT_EQ(JSONSerializer::EscapeString(QStringLiteral("\\\"\n\r")), QStringLiteral("/u005C/u0022/u000A/u000D"));
    EXPECT_EQ(JSONSerializer::UnescapeString(QStringLiteral("/u005C/u0022/u000A/u000D")), QStringLiteral("\\\"\n\r"));
}

TEST_F(JSONSerializerTest, UnserializeCreateRefusesAnotherClass)
{
    // TJsonItem is registered and its text is valid, yet it is no TJsonSample: the answer is null,
    // not an exception.
    TJsonItem item;
    EXPECT_EQ(TObjectHelper::UnserializeCreate<TJsonSample>(TObjectHelper::Serialize(item)), nullptr);
}

} // namespace

#include "JSONSerializerTest.moc"
