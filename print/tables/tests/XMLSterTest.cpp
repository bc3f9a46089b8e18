/*
 * Pins down how TXMLSter addresses, formats, reads and writes XML, and how the streaming
 * TXMLSterWriter matches it. Lookups run on a small sample parsed from memory, with paths such as
 * B[2]/C resolved from the root. Documents built in memory are saved and then read back both by
 * xmllint, as an independent parser, and by TXMLSter itself. The writer tests send the same
 * content through the in-memory document and through the writer and compare the bytes. The writer
 * depends on call order: open an element, give its attributes, then its text or children, close
 * it, and call Finish() at the end.
 */
#include "print/tables/XMLSter.h"
#include "print/tables/tests/TableTestSupport.h"

#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <QBuffer>
#include <QFile>

#include <limits>

#include <gtest/gtest.h>

namespace {

using tabletest::RunTool;

// The second B holds two C elements, so an index on either step changes the answer. Both D
// elements have a kind, but the first alone has an id, and E has text without attributes.
const QByteArray Sample = "<?xml version=\"1.0\"?>\n"
                          "<A>\n"
                          " <B><C>pierwszy</C></B>\n"
                          " <B><C>drugi</C><C>trzeci</C></B>\n"
                          " <D id=\"7\" kind=\"x\">po atrybutach</D>\n"
                          " <D kind=\"y\">igrek</D>\n"
                          " <E>bez</E>\n"
                          "</A>\n";

// The buffer dies with this function, which is fine because the parsed document no longer needs
// it. A failed read is recorded, and the document is still returned.
TXMLSter Loaded()
{
    TXMLSter xml(QStringLiteral("UTF-8"));
    QBuffer buffer;
    buffer.setData(Sample);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(xml.CzytajZeStrumienia(&buffer));
    return xml;
}

TEST(XMLSter, QueriesAreBuiltFromNamesAndIndexes)
{
    // Index 0 means that the step gets no brackets, while other indexes are written as they stand:
    // {0, 2, 0} gives A/B[2]/C.
    EXPECT_EQ(TXMLSter::BudujZapytanie({"A", "B", "C"}, {0, 2, 0}), u"A/B[2]/C");
    try {
        TXMLSter::BudujZapytanie({"A", "B", "C"}, {0, 2});
        FAIL() << "no error";
    } catch (const ERangeError& e) {
        // The numbers in the message are the last positions of the two lists, so three names and
        // two indexes are reported as 2 and 1.
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Tablica elementów i indeksów mają różne długości 2, 1");
    }
}

TEST(XMLSter, NavigationAndGetters)
{
    TXMLSter xml = Loaded();
    const QDomElement root = xml.GetRoot();
    EXPECT_TRUE(xml.Parsed());
    EXPECT_EQ(xml.DajWartosc(root, QStringLiteral("B[2]/C[2]")), u"trzeci");
    // A step without an index takes the first match, so B/C reads the C of the first B.
    EXPECT_EQ(xml.DajWartosc(root, QStringLiteral("B/C")), u"pierwszy");
    // A branch that does not exist reads as empty text, not as an error.
    EXPECT_EQ(xml.DajWartosc(root, QStringLiteral("B[3]/C")), u"");
    EXPECT_EQ(xml.IleGalezi(root, QStringLiteral("B")), 2);
    // The count applies to the last step of the path: two C elements inside the second B, not the
    // three in the whole sample.
    EXPECT_EQ(xml.IleGalezi(root, QStringLiteral("B[2]/C")), 2);
    EXPECT_EQ(xml.IleGalezi(root, QStringLiteral("X")), 0);
    // Attributes come first: an element with attributes has no first text.
    EXPECT_EQ(xml.DajWartosc(root, QStringLiteral("D")), u"");
    // This lookup is given an attribute value without an attribute name. An empty value matches
    // neither D, while "x" finds the first and "y" the second.
    EXPECT_EQ(xml.DajWartoscByAtr(root, QStringLiteral("D"), QString()), u"");
    EXPECT_EQ(xml.DajWartoscByAtr(root, QStringLiteral("D"), QStringLiteral("x")), u"po atrybutach");
    EXPECT_EQ(xml.DajWartoscByAtr(root, QStringLiteral("D"), QStringLiteral("y")), u"igrek");
    EXPECT_EQ(xml.DajWartoscAtr(root, QStringLiteral("D"), QStringLiteral("id")), u"7");
    EXPECT_EQ(xml.DajWartoscAtr(root, QStringLiteral("D[2]"), QStringLiteral("id")), u"");
    EXPECT_EQ(xml.DajWartoscByAtrAndAtrValue(root, QStringLiteral("D"), QStringLiteral("kind"), QStringLiteral("y")),
              u"igrek");
    // "bez" is the text of E, not an attribute value, so the search finds nothing and returns a
    // null node.
    EXPECT_TRUE(xml.GetChildByNameAtr(QStringLiteral("E"), root, QStringLiteral("bez")).isNull());
    // Child indexes start at 1: index 1 is the first B, which is why another B still follows it.
    EXPECT_EQ(TXMLSter::ElementName(xml.GetNextChildByName(xml.GetChildByNameIndex(QStringLiteral("B"), root, 1))),
              u"B");
    EXPECT_EQ(TXMLSter::ElementName(QDomNode()), u"nil");
    // An index that is not a number raises an error, unlike an index that is merely too high.
    EXPECT_THROW(xml.DajWartosc(root, QStringLiteral("B[x]")), EConvertError);
}

TEST(XMLSter, ValueFormats)
{
    // FromRaw counts ten-thousandths, so 12345000 is 1234.5. Fewer decimals round the value
    // (1234.56 gives 1234.6, -1.5 gives -2) and more pad it with zeros (1.2345 gives 1.234500).
    // The largest and smallest 64-bit amounts keep all their digits, which a detour through double
    // would lose.
    struct TCase {
        Currency value;
        TXMLCurrencyFormat format;
        int decimals;
        const char* text;
    } amounts[] = {
        {Currency::FromRaw(12345000), txmlcf_coma, 2, "1234,50"},
        {Currency::FromRaw(12345600), txmlcf_point, 1, "1234.6"},
        {Currency(1234567), txmlcf_point, 2, "1234567.00"},
        {Currency::FromRaw(-15000), txmlcf_point, 0, "-2"},
        {Currency::FromRaw(12345), txmlcf_point, 6, "1.234500"},
        {Currency::FromRaw(std::numeric_limits<int64_t>::max()), txmlcf_coma, 4, "922337203685477,5807"},
        {Currency::FromRaw(std::numeric_limits<int64_t>::min()), txmlcf_point, 4, "-922337203685477.5808"},
        {Currency::FromRaw(std::numeric_limits<int64_t>::max()), txmlcf_point, 3, "922337203685477.581"},
        {Currency::FromRaw(-123456789012345675), txmlcf_point, 3, "-12345678901234.568"},
    };
    for (const TCase& c : amounts)
        EXPECT_EQ(TXMLSter::FormatCurrency(c.value, c.format, c.decimals).toStdString(), c.text) << c.text;
    EXPECT_THROW(TXMLSter::FormatCurrency(Currency(1), txmlcf_point, 128), ERangeError);
    const TDateTime midnight = TDateTime::EncodeDate(2024, 5, 7);
    const TDateTime afternoon = midnight + TDateTime::EncodeTime(14, 5, 9, 0);
    // A time of exactly midnight is left out even in a format that has hours and minutes, so the
    // result is a plain date.
    EXPECT_EQ(TXMLSter::FormatDateTime(midnight, txmldtfCCYY_MM_DD_HH_MM), u"2024-05-07");
    EXPECT_EQ(TXMLSter::FormatDateTime(afternoon, txmldtfCCYY_MM_DD_HH_MM), u"2024-05-07-14-05");
    EXPECT_EQ(TXMLSter::FormatDateTime(afternoon, txmldtfCCYY_MM_DD), u"2024-05-07");
    EXPECT_EQ(TXMLSter::FormatDateTime(afternoon, txmldtfHH_MM), u"14:05");
    EXPECT_EQ(TXMLSter::FormatDateTime(afternoon, txmldtfYYYY_MM_DD_T_HH_MM_SS), u"2024-05-07T14:05:09");
    // The zero date stands for no date and gives empty text.
    EXPECT_EQ(TXMLSter::FormatDateTime(TDateTime(), txmldtfCCYY_MM_DD), u"");
    // Characters outside the chosen set are dropped, not replaced. From "Ab-1.2Ż z" the first set
    // keeps just "A", since lower-case letters and the Polish capital are not in it.
    EXPECT_EQ(TXMLSter::FormatString(QStringLiteral("Ab-1.2Ż z"), txmlsfA_Z), u"A");
    EXPECT_EQ(TXMLSter::FormatString(QStringLiteral("Ab-1.2Ż z"), txmlsf_MINUS_POINT_0_9), u"-1.2");
    EXPECT_EQ(TXMLSter::FormatString(QStringLiteral("AB-12"), txmlsfA_Z_0_9), u"AB12");
}

TEST(XMLSter, DatesAreReadFromEightDigitsOnly)
{
    const struct {
        const char* Tekst;
        TDateTime Data;
    } przypadki[] = {
        {"20240517", TDateTime::EncodeDate(2024, 5, 17)},
        // An impossible day is the month's last day.
        {"20240231", TDateTime::EncodeDate(2024, 2, 29)},
        {"20230431", TDateTime::EncodeDate(2023, 4, 30)},
        // The reading ends at the part that cannot be set: the year is kept on the zero date's 30 December.
        {"2024-05-17", TDateTime::EncodeDate(2024, 12, 30)},
        {"20241317", TDateTime::EncodeDate(2024, 12, 30)},
        {"2024ab17", TDateTime::EncodeDate(2024, 12, 30)},
        {"00000517", TDateTime()},
        {"", TDateTime()},
    };
    // A year of 0000 cannot be set at all, so "00000517" ends as the zero date, whereas an
    // unusable month still leaves the year in place.
    for (const auto& p : przypadki)
        EXPECT_EQ(TXMLSter::DateFromXML(QString::fromLatin1(p.Tekst)), p.Data) << p.Tekst;
    EXPECT_EQ(TXMLSter::CurrFromXML(QStringLiteral("12,5")), Currency::FromRaw(125000));
    // Text that is not an amount gives zero, with no exception.
    EXPECT_EQ(TXMLSter::CurrFromXML(QStringLiteral("abc")), Currency());
}

TEST(XMLSter, WrittenDocumentsAreWellFormedWithTheirCDataSplit)
{
    vhtest::TempDir dir;
    TXMLSter xml(QStringLiteral("UTF-8"));
    // There is no parent to attach the root to yet, so it is appended to the document by hand on
    // the next line.
    QDomElement root = xml.AddElementToDocXML(QStringLiteral("R"), QDomElement());
    xml.docXML.appendChild(root);
    xml.SetChangeChar1310ToSpace(true);
    // With the option above switched on, the CR LF pair becomes one space, and the text is read
    // back as "Zażółć x".
    xml.ZapiszWartoscF(xml.AddElementToDocXML(QStringLiteral("Pl"), root), QStringLiteral("Zażółć\r\nx"), txmlsfX, 50);
    // The sequence "]]>" would end a CDATA section early, and character 2 is not allowed in XML
    // 1.0. The first is split over two sections and the second is dropped.
    xml.ZapiszWartoscF(xml.AddElementToDocXML(QStringLiteral("Cd"), root), QStringLiteral("a]]>b\x02<"), txmlsfX, 50);
    // The last argument limits the length in characters: 3 cuts "abcdef" to "abc".
    xml.ZapiszWartoscF(xml.AddElementToDocXML(QStringLiteral("Cut"), root), QStringLiteral("abcdef"), txmlsfX, 3);
    xml.ZapiszWartoscF(xml.AddElementToDocXML(QStringLiteral("N"), root), 42);
    QDomElement attr = xml.AddElementToDocXML(QStringLiteral("At"), root);
    xml.ZapiszAtr(attr, QStringLiteral("k"), QStringLiteral("1"));
    // Writing the same attribute again replaces its value, so "2" is what the file holds.
    xml.ZapiszAtr(attr, QStringLiteral("k"), QStringLiteral("2"));
    QDomElement gone = xml.AddElementToDocXML(QStringLiteral("Gone"), root);
    EXPECT_EQ(TXMLSter::ElementName(xml.RemoveElementToDocXML(gone, root)), u"Gone");
    // Adding an attribute that the element already has returns a null node and leaves the value
    // "2" alone.
    EXPECT_TRUE(xml.AddAtributeToDocXML(QStringLiteral("k"), attr).isNull());
    const QString file = dir.File(QStringLiteral("a.xml"));
    ASSERT_TRUE(xml.ZapiszDoPlik(file, QStringLiteral("UTF-8")));
    EXPECT_EQ(RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}).ExitCode, 0);
    struct TCase {
        const char* xpath;
        const char* value;
    } cases[] = {{"string(/R/Pl)", "Zażółć x"}, {"string(/R/Cd)", "a]]>b<"},
                 {"string(/R/Cut)", "abc"},     {"string(/R/N)", "42"},     {"string(/R/At/@k)", "2"},
                 {"count(/R/Gone)", "0"}};
    for (const TCase& c : cases)
        EXPECT_EQ(RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QString::fromUtf8(c.xpath), file})
                      .Out.trimmed()
                      .toStdString(),
                  c.value)
            << c.xpath;
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A parser joins adjacent CDATA sections, so the split can be seen in the raw bytes but not
    // through XPath. "]]" ends the first section and ">" starts the second.
    EXPECT_TRUE(written.readAll().contains("<Cd><![CDATA[a]]]]><![CDATA[>b<]]></Cd>"));
    TXMLSter back(QStringLiteral("UTF-8"));
    ASSERT_TRUE(back.CzytajPlik(file));
    EXPECT_EQ(back.DajWartosc(back.GetRoot(), QStringLiteral("N")), u"42");
}

TEST(XMLSter, ReadingReportsMissingEmptyJunkAndBrokenFiles)
{
    vhtest::TempDir dir;
    TXMLSter xml(QStringLiteral("UTF-8"));
    const QString missing = dir.File(QStringLiteral("none.xml"));
    // Missing and empty files return false and explain themselves through LastError(); malformed
    // XML, further down, throws instead.
    EXPECT_FALSE(xml.CzytajPlik(missing));
    EXPECT_EQ(xml.LastError(), QStringLiteral("Nie znaleziono pliku: ") + missing);
    const QString empty = dir.Write(QStringLiteral("empty.xml"), QByteArray());
    EXPECT_FALSE(xml.CzytajPlik(empty));
    EXPECT_EQ(xml.LastError(), QStringLiteral("Pusty plik: ") + empty);
    const QByteArray junked = "junk\nmore junk <A><B>1</B></A>\n";
    const QString junk = dir.Write(QStringLiteral("junk.xml"), junked);
    // Text before the first tag is skipped and the read succeeds, but LastError() still carries a
    // warning. A true result therefore does not mean that LastError() is empty.
    EXPECT_TRUE(xml.CzytajPlik(junk));
    EXPECT_EQ(xml.DajWartosc(xml.GetRoot(), QStringLiteral("B")), u"1");
    EXPECT_TRUE(xml.LastError().startsWith(u"Plik zawiera znaki poza znacznikami XML; plik: "));
    QFile kept(junk);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Junk is skipped while reading, and the file on disk keeps its bytes.
    EXPECT_EQ(kept.readAll(), junked);
    const QString broken = dir.Write(QStringLiteral("broken.xml"), "<A>\n<B>\n</A>\n");
    EXPECT_THROW(xml.CzytajPlik(broken), Exception);
    EXPECT_TRUE(xml.LastError().startsWith(QStringLiteral("File : '") + broken + QStringLiteral("' Line : 3 - ")))
        << xml.LastError().toStdString();
    // The same object had parsed the junk file successfully, so a failed read also clears that
    // earlier state.
    EXPECT_FALSE(xml.Parsed());
}

TEST(XMLSter, WriterGivesTheBytesOfTheDocument)
{
    // Each text goes in both as an attribute and as element content. The fifth mixes lone
    // surrogates, noncharacters and control characters; its "]]", character 2 and ">" would join
    // into "]]>" if the control character were dropped after the search for that sequence. The
    // last text is null.
    const QStringList texts{QStringLiteral("Zażółć gęślą jaźń"),
                            QStringLiteral("<&> ]]> ]]]> ]>] > &amp; \"' \t tab"),
                            QStringLiteral("wiersz\r\nnastępny\rkoniec\n"),
                            QString::fromUtf8("€ 日本 😀"),
                            QString(QChar(0xD800)) + u'x' + QChar(0xDC00) + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0) +
                                QChar(0x01) + QChar(0x7F) + QStringLiteral("]]") + QChar(0x02) + u'>',
                            QString()};
    TXMLSter document(QStringLiteral("UTF-8"));
    QDomElement root = document.docXML.createElement(QStringLiteral("Korzeń"));
    document.docXML.appendChild(root);
    QBuffer streamed;
    streamed.open(QIODevice::WriteOnly);
    TXMLSterWriter writer(&streamed);
    writer.Open(QStringLiteral("Korzeń"));
    for (int i = 0; i < texts.size(); ++i) {
        QDomElement item = document.AddElementToDocXML(QStringLiteral("Pozycja"), root);
        document.ZapiszAtr(item, QStringLiteral("Opis"), texts.at(i));
        document.ZapiszWartosc(document.AddElementToDocXML(QStringLiteral("Tekst"), item), texts.at(i));
        document.AddElementToDocXML(QStringLiteral("Pusty"), item);
        QDomElement nested = document.AddElementToDocXML(QStringLiteral("Głębiej"),
                                                         document.AddElementToDocXML(QStringLiteral("Grupa"), item));
        // Six texts make i - 2 run from -2 to 3, so the writer's integer attribute is checked with
        // negative, zero and positive numbers.
        document.ZapiszAtr(nested, QStringLiteral("Nr"), QString::number(i - 2));
        writer.Open(QStringLiteral("Pozycja"));
        writer.Attribute(u"Opis", texts.at(i));
        writer.Open(QStringLiteral("Tekst"));
        writer.Text(texts.at(i));
        writer.Close();
        writer.Open(QStringLiteral("Pusty"));
        writer.Close();
        writer.Open(QStringLiteral("Grupa"));
        writer.Open(QStringLiteral("Głębiej"));
        writer.Attribute(u"Nr", i - 2);
        writer.Close();
        writer.Close();
        writer.Close();
    }
    // The writer may still hold bytes back until Finish(), so the streamed buffer is compared
    // after it.
    writer.Finish();
    QBuffer built;
    built.open(QIODevice::WriteOnly);
    document.ZapiszDoStream(&built, QStringLiteral("UTF-8"));
    EXPECT_EQ(streamed.data().toStdString(), built.data().toStdString());
}

TEST(XMLSter, WriterRefusesMixedContent)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TXMLSterWriter writer(&buffer);
    writer.Open(QStringLiteral("A"));
    writer.Text(u"tekst");
    // Once an element has text, it refuses a child, a second text and an attribute. The refused
    // calls leave the writer usable: A can still be closed, and one more Close() throws because
    // nothing is open.
    EXPECT_THROW(writer.Open(QStringLiteral("B")), Exception);
    EXPECT_THROW(writer.Text(u"drugi"), Exception);
    EXPECT_THROW(writer.Attribute(u"C", 1), Exception);
    writer.Close();
    EXPECT_THROW(writer.Close(), Exception);
}

TEST(XMLSter, WriterReportsADeviceThatRefusesBytes)
{
    // This buffer is not opened, so it accepts no bytes. Open() still passes, and the failure
    // surfaces in Finish().
    QBuffer closed;
    TXMLSterWriter writer(&closed);
    writer.Open(QStringLiteral("A"));
    EXPECT_THROW(writer.Finish(), EInOutError);
}

} // namespace
