/*
 * Checks how EDIFACT segments turn field values into text and back, from the escaping helpers up
 * to every class of the VH_EDIFACT_SEGMENT_CLASSES table. A value is addressed by one number,
 * element times 100 plus component, so 102 is the second component of the first element. Setting a
 * value does not touch the text: StringFromFieldValues builds it, and FieldValuesFromString fills
 * the values from a stored text, so the tests call these between setting and checking. The table
 * tests reach each property through member pointers, which lets one loop serve all classes.
 */
#include "exchange/edi/EdifactSegments.h"
#include "exchange/edi/biblEdi.h"

#include "platform/rtl/Exception.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(EdifactReleaseTest, ValuesAreReleasedAndReadBackPlain)
{
    const struct {
        const char* plain;
        const char* released;
    } cases[] = {
        {"A+B:C'D", "A?+B?:C?'D"}, {"X\r\nY", "X Y"}, {"A?", "A??"}, {"?+", "???+"}, {"12:", "12?:"}, {"", ""},
        {"a\rb\nc", "a b c"}, {"a\n\nb\r", "a  b "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(biblEdi::EdiEscape(QString::fromUtf8(c.plain)), QString::fromUtf8(c.released));
        // Escaping replaces line breaks by blanks for good, so those rows cannot be read back to
        // the plain text.
        if (!QString::fromUtf8(c.plain).contains(u'\r') && !QString::fromUtf8(c.plain).contains(u'\n')) {
            EXPECT_EQ(biblEdi::EdiUnescape(QString::fromUtf8(c.released)), QString::fromUtf8(c.plain));
        }
    }
    // A "?" before an ordinary character or at the end releases nothing and stays in the value.
    EXPECT_EQ(biblEdi::EdiUnescape(QStringLiteral("a?b")), QStringLiteral("a?b"));
    EXPECT_EQ(biblEdi::EdiUnescape(QStringLiteral("a?")), QStringLiteral("a?"));

    const struct {
        const char* text;
        const char* trimmed;
    } trims[] = {{"FTX+++'", "FTX"}, {"A?:", "A?:"}, {"A??:", "A??"}, {"A???+:", "A???+"}, {"", ""}, {"+:'", ""}};
    for (const auto& t : trims)
        EXPECT_EQ(Edifact::EdiTrimSeparators(QString::fromUtf8(t.text)), QString::fromUtf8(t.trimmed)) << t.text;
}

TEST(EdifactSegmentTest, BuildsTextsFromValues)
{
    // The numbers passed to SegCreate are the layout. 103 belongs to it but gets no value, so its
    // separator is dropped from the end of the text.
    const int32_t qty[] = {101, 102, 103};
    auto segment = TEdifactSegment::SegCreate(QStringLiteral("QTY"), qty);
    segment->SetFieldValue(QStringLiteral("21"), 101);
    segment->SetFieldValue(QStringLiteral("5"), 102);
    segment->StringFromFieldValues();
    EXPECT_EQ(segment->StringSegment(), QStringLiteral("QTY+21:5'"));

    const int32_t ftx[] = {101, 201};
    auto tekst = TEdifactSegment::SegCreate(QStringLiteral("FTX"), ftx);
    EXPECT_TRUE(tekst->EmptyFields());
    tekst->StringFromFieldValues();
    // With no values at all, the tag and the terminator still remain.
    EXPECT_EQ(tekst->StringSegment(), QStringLiteral("FTX'"));
    tekst->SetFieldValue(QStringLiteral("12:"), 101);
    EXPECT_FALSE(tekst->EmptyFields());
    tekst->StringFromFieldValues();
    EXPECT_EQ(tekst->StringSegment(), QStringLiteral("FTX+12?:'"));
    tekst->SetFieldValue(QStringLiteral("A+B:C'D"), 101);
    // The value is kept plain; release characters appear only in the built text.
    EXPECT_EQ(tekst->FieldByNr(101), QStringLiteral("A+B:C'D"));
    tekst->StringFromFieldValues();
    EXPECT_EQ(tekst->StringSegment(), QStringLiteral("FTX+A?+B?:C?'D'"));
    tekst->SetFieldValue(QStringLiteral("X\r\nY"), 101);
    tekst->StringFromFieldValues();
    EXPECT_EQ(tekst->StringSegment(), QStringLiteral("FTX+X Y'"));
    // The memo editors end their lines with LF alone: a line break all the same.
    tekst->SetFieldValue(QStringLiteral("X\nY\rZ"), 101);
    tekst->StringFromFieldValues();
    EXPECT_EQ(tekst->StringSegment(), QStringLiteral("FTX+X Y Z'"));

    // A release character in a value is released itself, so the element keeps its end.
    tekst->SetFieldValue(QStringLiteral("A?"), 101);
    tekst->SetFieldValue(QStringLiteral("B"), 201);
    tekst->StringFromFieldValues();
    EXPECT_EQ(tekst->StringSegment(), QStringLiteral("FTX+A??+B'"));
    auto odebrany = TEdifactSegment::StrCreate(tekst->StringSegment());
    odebrany->FieldValuesFromString(false);
    EXPECT_EQ(odebrany->ColsLength(), 2);
    EXPECT_EQ(odebrany->FieldByNr(101), QStringLiteral("A?"));
    EXPECT_EQ(odebrany->FieldByNr(201), QStringLiteral("B"));

    tekst->ClearFieldsValues();
    EXPECT_TRUE(tekst->EmptyFields());
    // 301 is inside the grid but not in the layout of 101 and 201. The value is stored and can be
    // read, yet EmptyFields does not count it.
    tekst->SetFieldValue(QStringLiteral("poza"), 301);
    EXPECT_TRUE(tekst->EmptyFields());
    EXPECT_EQ(tekst->FieldByNr(301), QStringLiteral("poza"));
}

TEST(EdifactSegmentTest, ParsesReceivedTexts)
{
    auto ftx = TEdifactSegment::StrCreate(QStringLiteral("FTX+AAI+++Tekst?: z dwukropkiem'"));
    ftx->FieldValuesFromString(true);
    EXPECT_EQ(ftx->SegmentKod(), QStringLiteral("FTX"));
    // The elements are "AAI", two empty ones and the text. The "?:" inside the text is data and
    // opens no second component.
    EXPECT_EQ(ftx->ColsLength(), 4);
    EXPECT_EQ(ftx->FieldByNr(101), QStringLiteral("AAI"));
    // An empty element still counts as having one component.
    EXPECT_EQ(ftx->RowsLength(2), 1);
    EXPECT_EQ(ftx->RowsLength(3), 1);
    EXPECT_EQ(ftx->RowsLength(4), 1);
    EXPECT_EQ(ftx->FieldByNr(401), QStringLiteral("Tekst: z dwukropkiem"));

    auto uns = TEdifactSegment::StrCreate(QStringLiteral("UNS+S'"));
    uns->FieldValuesFromString(false);
    EXPECT_EQ(uns->ColsLength(), 1);
    EXPECT_EQ(uns->RowsLength(1), 1);
    EXPECT_EQ(uns->FieldByNr(101), QStringLiteral("S"));

    auto dtm = TEdifactSegment::StrCreate(QStringLiteral("DTM+137:241:101'"));
    EXPECT_EQ(dtm->SegmentKod(), QStringLiteral("DTM"));
    // The tag can be read from the text at once, but the values stay empty until
    // FieldValuesFromString has run.
    EXPECT_EQ(dtm->FieldByNr(102), QString());
    dtm->FieldValuesFromString(false);
    EXPECT_EQ(dtm->FieldByNr(102), QStringLiteral("241"));
    EXPECT_EQ(dtm->RowsLength(1), 3);

    // A shorter text leaves the later values readable but no longer built.
    dtm->SetStringSegment(QStringLiteral("DTM+1+2:3+4'"));
    dtm->FieldValuesFromString(false);
    dtm->SetStringSegment(QStringLiteral("DTM+9'"));
    dtm->FieldValuesFromString(false);
    EXPECT_EQ(dtm->FieldByNr(201), QStringLiteral("2"));
    // Building follows the layout of the last text read, which has one element, so the older 201
    // is left out.
    dtm->StringFromFieldValues();
    EXPECT_EQ(dtm->StringSegment(), QStringLiteral("DTM+9'"));

    TEdifactSegment kopia;
    // Brings over both the tag and the values, unlike AssignFieldValues below.
    kopia.AssignFromStr(*ftx);
    EXPECT_EQ(kopia.SegmentKod(), QStringLiteral("FTX"));
    EXPECT_EQ(kopia.FieldByNr(401), QStringLiteral("Tekst: z dwukropkiem"));
    TEdifactSegment wartosci;
    // Copies values only, including the 201 left from the earlier text. The tag stays empty, and
    // the element count is the grid's 12, not the single element of the last text.
    wartosci.AssignFieldValues(*dtm);
    EXPECT_EQ(wartosci.FieldByNr(201), QStringLiteral("2"));
    EXPECT_EQ(wartosci.SegmentKod(), QString());
    EXPECT_EQ(wartosci.ColsLength(), 12);
}

TEST(EdifactSegmentTest, IndexesOutsideTheGridAreRangeErrors)
{
    TEdifactSegment segment;
    EXPECT_TRUE(segment.EmptyFields());
    EXPECT_EQ(segment.SegmentKod(), QString());
    // Elements and components both run from 1 to 12. The cases are element 13, component 13,
    // component 0, zero, a negative number and element 0.
    for (const int32_t nr : {1301, 113, 100, 0, -101, 1})
        EXPECT_THROW(segment.SetFieldValue(QStringLiteral("x"), nr), ERangeError) << nr;
    EXPECT_THROW(segment.FieldByNr(1301), ERangeError);
    // The last cell of the grid is still valid.
    EXPECT_NO_THROW(segment.FieldByNr(1212));

    // Too high an element number is refused at creation, whereas component 13 below passes
    // creation and EmptyFields and raises only when the text is built.
    const int32_t tooFar[] = {101, 1301};
    EXPECT_THROW(TEdifactSegment::SegCreate(QStringLiteral("BAD"), tooFar), ERangeError);
    const int32_t tooWide[] = {113};
    auto wide = TEdifactSegment::SegCreate(QStringLiteral("BAD"), tooWide);
    EXPECT_TRUE(wide->EmptyFields());
    EXPECT_THROW(wide->StringFromFieldValues(), ERangeError);

    QString manyElements = QStringLiteral("FTX");
    for (int i = 1; i <= 13; ++i)
        manyElements += QStringLiteral("+%1").arg(i);
    auto many = TEdifactSegment::StrCreate(manyElements + u'\'');
    EXPECT_THROW(many->FieldValuesFromString(false), ERangeError);
    // The error comes at the thirteenth element, after the first twelve have been stored, so a
    // failed read leaves a partly filled segment.
    EXPECT_EQ(many->ColsLength(), 12);
    EXPECT_EQ(many->FieldByNr(1201), QStringLiteral("12"));
    auto wideText = TEdifactSegment::StrCreate(QStringLiteral("FTX+a+1:2:3:4:5:6:7:8:9:10:11:12:13'"));
    EXPECT_THROW(wideText->FieldValuesFromString(false), ERangeError);
    // Only the element before the one that is too wide has been counted.
    EXPECT_EQ(wideText->ColsLength(), 1);
}

TEST(EdifactSegmentClassesTest, ExamplesBuildTheirTexts)
{
    TEdifactUNH_M unh;
    unh.SetnrKom(QStringLiteral("1"));
    unh.SetidRodzKom(QStringLiteral("ORDERS"));
    unh.SetnrWerKom(QStringLiteral("D"));
    unh.SetnrWydani(QStringLiteral("96A"));
    unh.SetorgWiodaca(QStringLiteral("UN"));
    unh.SetkodPrzydzielony(QStringLiteral("EAN008"));
    unh.StringFromFieldValues();
    EXPECT_EQ(unh.StringSegment(), QStringLiteral("UNH+1+ORDERS:D:96A:UN:EAN008'"));

    TEdifactNAD_M nad;
    nad.SetkwalifPartnera(QStringLiteral("BY"));
    nad.SetidentyfikacjaPartnera(QStringLiteral("123"));
    nad.SetkodAgencjiOdpowiedzZaSpis(QStringLiteral("9"));
    nad.StringFromFieldValues();
    // The empty second component keeps its colon, because the "9" must stay in third place.
    EXPECT_EQ(nad.StringSegment(), QStringLiteral("NAD+BY+123::9'"));

    TEdifactQTY_C qty;
    qty.SetkwalifIlosci(QStringLiteral("21"));
    qty.Setilosc(QStringLiteral("5"));
    qty.StringFromFieldValues();
    EXPECT_EQ(qty.StringSegment(), QStringLiteral("QTY+21:5'"));

    TEdifactFTX_M ftx;
    ftx.SetkwalifTypuWartosci(QStringLiteral("AAI"));
    ftx.Settext5(QStringLiteral("E"));
    ftx.StringFromFieldValues();
    // Elements 2 and 3 are empty, and the five colons put the fifth text into component 6 of
    // element 4.
    EXPECT_EQ(ftx.StringSegment(), QStringLiteral("FTX+AAI+++:::::E'"));

    TEdifactMOA_C moaC;
    TEdifactMOA_M moaM;
    // Both classes get the same four values under the same numbers. The text differs only by
    // layout: one has two components and leaves 103 and 104 out, the other has four.
    for (TEdifactSegment* moa : {static_cast<TEdifactSegment*>(&moaC), static_cast<TEdifactSegment*>(&moaM)}) {
        for (const int32_t nr : {101, 102, 103, 104})
            moa->SetFieldValue(QString::number(nr), nr);
        moa->StringFromFieldValues();
    }
    EXPECT_EQ(moaC.StringSegment(), QStringLiteral("MOA+101:102'"));
    EXPECT_EQ(moaM.StringSegment(), QStringLiteral("MOA+101:102:103:104'"));

    // MCreate is called on a filled segment and must give a new one of the same class, with the
    // tag but without the values.
    const std::unique_ptr<TEdifactSegment> nowy = unh.MCreate();
    ASSERT_NE(dynamic_cast<TEdifactUNH_M*>(nowy.get()), nullptr);
    EXPECT_TRUE(nowy->EmptyFields());
    EXPECT_EQ(nowy->SegmentKod(), QStringLiteral("UNH"));
}

// One class of the table with its properties reached through member pointers.
struct TPropertyCase {
    // Element times 100 plus component, as FieldByNr takes it.
    int32_t number;
    const char* name;
    // Takes the base class, so properties of different classes fit into one vector; Property adds
    // the cast back.
    std::function<QString(const TEdifactSegment&)> get;
    std::function<void(TEdifactSegment&, const QString&)> set;
};

struct TClassCase {
    const char* name;
    const char* tag;
    // Makes a fresh segment on each call, owned by the caller.
    std::function<std::unique_ptr<TEdifactSegment>()> make;
    std::vector<TPropertyCase> properties;
};

template <class T>
TPropertyCase Property(int32_t number, const char* name, QString (T::*get)() const, void (T::*set)(const QString&))
{
    // A cast to a reference throws std::bad_cast when the segment is of another class, so a wrong
    // pairing fails the test instead of reading foreign memory.
    return {number, name, [get](const TEdifactSegment& s) { return (dynamic_cast<const T&>(s).*get)(); },
            [set](TEdifactSegment& s, const QString& v) { (dynamic_cast<T&>(s).*set)(v); }};
}

// The comma at the end lets the expansions stand side by side in a braced list. T is the alias set
// in TEST_CLASS, so this works only inside that macro.
#define TEST_PROPERTY(number, name) Property<T>(number, #name, &T::name, &T::Set##name),
// The second lambda is called on the spot. It gives each class its own scope for the alias T, so
// the expansions do not clash.
#define TEST_CLASS(cls, tag, fields)                                                      \
    cases.push_back(TClassCase{#cls, tag, [] { return std::unique_ptr<TEdifactSegment>(new cls); }, [] { \
                                   using T = cls;                                          \
                                   return std::vector<TPropertyCase>{fields(TEST_PROPERTY)}; \
                               }()});

std::vector<TClassCase> AllClasses()
{
    std::vector<TClassCase> cases;
    // Expands to one push_back for each class of the table, onto the local vector that must be
    // called cases.
    VH_EDIFACT_SEGMENT_CLASSES(TEST_CLASS)
    return cases;
}

TEST(EdifactSegmentClassesTest, EveryPropertyOfEveryClassRoundTrips)
{
    const std::vector<TClassCase> classes = AllClasses();
    // A class added to or taken from the table fails here until the count is adjusted.
    ASSERT_EQ(classes.size(), 30u);
    for (const TClassCase& c : classes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TEdifactSegment> segment = c.make();
        EXPECT_EQ(segment->SegmentKod(), QString::fromUtf8(c.tag));
        EXPECT_TRUE(segment->EmptyFields());

        // The layout follows the listed numbers.
        int32_t highest = 0;
        for (const TPropertyCase& p : c.properties)
            highest = std::max(highest, p.number);
        // Numbers 101, 104 and 203, for example, would mean two elements, the first with four
        // components. The loop below checks the components in the same way, so an extra or missing
        // number in the layout shows up.
        EXPECT_EQ(segment->ColsLength(), highest / 100);
        for (const TPropertyCase& p : c.properties) {
            int32_t lastComponent = 0;
            for (const TPropertyCase& q : c.properties)
                if (q.number / 100 == p.number / 100)
                    lastComponent = std::max(lastComponent, q.number % 100);
            EXPECT_EQ(segment->RowsLength(p.number / 100), lastComponent) << p.name;
        }

        for (const TPropertyCase& p : c.properties) {
            // Name and number make each value different, so two properties sharing a cell would be
            // noticed later. The characters at the end all need releasing and so test the escaping
            // too.
            const QString value = QStringLiteral("%1 %2+:'?").arg(QString::fromUtf8(p.name)).arg(p.number);
            p.set(*segment, value);
            EXPECT_EQ(p.get(*segment), value) << p.name;
            // Reading by number as well proves that the property uses the cell listed in the
            // table, not merely that its getter and setter agree.
            EXPECT_EQ(segment->FieldByNr(p.number), value) << p.name;
        }
        segment->StringFromFieldValues();
        EXPECT_TRUE(segment->StringSegment().startsWith(QString::fromUtf8(c.tag) + u'+'));

        std::unique_ptr<TEdifactSegment> received = segment->MCreate();
        // Goes by way of the text, so the values are escaped and parsed before they are compared;
        // building again must then give the identical text.
        received->AssignFromStr(*segment);
        for (const TPropertyCase& p : c.properties)
            EXPECT_EQ(p.get(*received), p.get(*segment)) << p.name;
        received->StringFromFieldValues();
        EXPECT_EQ(received->StringSegment(), segment->StringSegment());
    }
}

TEST(EdifactSegmentClassesTest, FreeTextLeavesItsHoleEmpty)
{
    // The layout skips 404: the third text is in 403 and the fourth in 405. That leaves an empty
    // component between "c" and "d", which must stay in the text, or "d" would move to 404.
    TEdifactFTX_M ftx;
    EXPECT_EQ(ftx.RowsLength(4), 6);
    ftx.Settext3(QStringLiteral("c"));
    ftx.Settext4(QStringLiteral("d"));
    ftx.StringFromFieldValues();
    EXPECT_EQ(ftx.StringSegment(), QStringLiteral("FTX++++::c::d'"));
    EXPECT_EQ(ftx.FieldByNr(404), QString());
    EXPECT_EQ(ftx.FieldByNr(405), QStringLiteral("d"));
}

} // namespace
