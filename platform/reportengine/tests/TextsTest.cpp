/*
 * Checks the report engine's three text formats from both sides: what well-formed input parses
 * into, and which error malformed input raises. Filter text and editable-field text go through
 * RbTexts, and XML report definitions go through RbXml. The well-formed tests parse a sample,
 * check chosen values, then format or write the result and read it again, so parser and writer
 * must agree on escaping. The malformed tests run tables of input and expected Polish message,
 * each expecting an EReportError that names the line, counted from 1.
 */
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbTexts.h"
#include "platform/reportengine/RbXml.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterTextTest, LinesSetOperatorsAndValues)
{
    // After C++ unescaping, the list line holds Kraków\;Nowa Huta;a\\b, so a backslash keeps the
    // semicolon inside one value and a doubled backslash stands for one.
    const auto lines = RbTexts::ParseFilter(QStringLiteral(
        "# komentarz\n"
        "K.NAZWA = O'Brien\r\n"
        "\n"
        "KWOTA between 10;20\n"
        "MIASTO in Łódź;Kraków\\;Nowa Huta;a\\\\b\n"
        "UWAGI notblank\n"
        "K.TYP all\n"));
    // Seven lines give five entries, because the comment and the blank line are skipped. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].Name, QStringLiteral("K.NAZWA"));
    EXPECT_EQ(lines[0].Operator, soEqual);
    EXPECT_EQ(lines[0].Values, QStringList{QStringLiteral("O'Brien")});
    EXPECT_EQ(lines[0].Line, 2);
    EXPECT_EQ(lines[1].Operator, soBetween);
    EXPECT_EQ(lines[1].Values, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(lines[2].Values, (QStringList{QStringLiteral("Łódź"), QStringLiteral("Kraków;Nowa Huta"), QStringLiteral("a\\b")}));
    EXPECT_EQ(lines[3].Operator, soNotBlank);
    // The word all stands in the operator's place but sets a flag instead of naming an operator.
    EXPECT_TRUE(lines[4].ShowAll);

    // Formatting must escape both special characters, or a;b would come back as two values.
    const QString line = RbTexts::FormatFilterLine(QStringLiteral("M"), soInList, false,
                                                   {QStringLiteral("a;b"), QStringLiteral("c\\")});
    EXPECT_EQ(line, QStringLiteral("M in a\\;b;c\\\\"));
    EXPECT_EQ(RbTexts::ParseFilter(line).front().Values, (QStringList{QStringLiteral("a;b"), QStringLiteral("c\\")}));
}

TEST(FilterTextTest, MalformedLinesAreNamed)
{
    // The position in the last case counts within the value, not the line: in x\y the backslash is
    // the second character.
    const std::pair<const char*, const char*> cases[] = {
        {"A = 1\nSAMA_NAZWA", "Tekst filtra, wiersz 2: brak operatora po nazwie pola."},
        {"\n\nA ~ 1", "Tekst filtra, wiersz 3: nieznany operator \"~\"."},
        {"A between 1", "Tekst filtra, wiersz 1: operator \"between\" wymaga dwóch wartości."},
        {"A = 1;2", "Tekst filtra, wiersz 1: operator \"=\" wymaga jednej wartości."},
        {"A blank x", "Tekst filtra, wiersz 1: operator \"blank\" nie przyjmuje wartości."},
        {"A = x\\y", "Tekst filtra, wiersz 1: błędna sekwencja \\ na pozycji 2."},
    };
    for (const auto& [text, message] : cases) {
        try {
            RbTexts::ParseFilter(QString::fromUtf8(text));
            // Reached only when nothing was thrown; without it, accepted bad input would pass
            // unnoticed. The failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << text;
        } catch (const EReportError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
    }
}

TEST(EditableFieldsTextTest, SectionsHoldMultiLineTexts)
{
    // Covers a blank line before the first header, a CRLF ending, blank lines closing a section,
    // and \[ for a text line that begins with a bracket.
    const auto fields = RbTexts::ParseEditableFields(QStringLiteral(
        "\n[UWAGI]\nPierwszy wiersz\r\n\\[nie nagłówek]\n\n[PODPIS]\nJan Żółć\n\n"));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].first, QStringLiteral("UWAGI"));
    EXPECT_EQ(fields[0].second, QStringLiteral("Pierwszy wiersz\n[nie nagłówek]"));
    EXPECT_EQ(fields[1].second, QStringLiteral("Jan Żółć"));
    // Compares parsed fields, not text, since dropped blank lines need not return. The bracketed
    // line must be escaped again, or it would read as a header.
    EXPECT_EQ(RbTexts::ParseEditableFields(RbTexts::FormatEditableFields(fields)), fields);
}

TEST(EditableFieldsTextTest, MalformedTextsNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tekst bez nagłówka", "Tekst pól edytowalnych, wiersz 1: tekst przed nagłówkiem [nazwa]."},
        {"[A]\nx\n[B", "Tekst pól edytowalnych, wiersz 3: błędny nagłówek \"[B\"."},
    };
    for (const auto& [text, message] : cases) {
        try {
            RbTexts::ParseEditableFields(QString::fromUtf8(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (const EReportError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
    }
}

TEST(DefinitionXmlTest, WrittenDefinitionReadsBackTheSame)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Próba" protected="true">
  <page width="200" height="100" left="5" top="6" right="7" bottom="8" paper="Custom"/>
  <printer name="HP LaserJet"/>
  <textPage width="80" height="40"/>
  <sendCondition>RecordCount &gt; 0</sendCondition>
  <variables><variable name="DRUK_DO_PLIK_TEKSTOWY" value="1"/><variable name="X" expression="Page * 2"/></variables>
  <dataSets>
    <dataSet name="Dane" connection="utf8"><sql>SELECT * FROM T WHERE A = :A /*AUTOSEARCH*/</sql><param name="A" expression="1"/></dataSet>
  </dataSets>
  <autoSearch>
    <field dataSet="Dane" table="T" field="B" label="Be" operator="soInList" mandatory="true"><value>x</value><value>y</value></field>
  </autoSearch>
  <bands>
    <band kind="groupHeader" field="B" height="10" newPage="true"><label left="0" top="0" width="50" height="5" bold="true">Grupa</label></band>
    <band kind="detail" height="5" visible="A &gt; 0">
      <field left="0" top="0" width="30" height="5" field="A" format="0.00" align="right"/>
      <memo name="UWAGI" left="30" top="0" width="30" height="5" editable="true">a
b</memo>
      <image left="60" top="0" width="5" height="5" file="/tmp/logo.png" border="true"/>
    </band>
  </bands>
</report>)";
    const Rb::TDefinition definition = RbXml::Read(xml);
    EXPECT_EQ(definition.Name, QStringLiteral("Próba"));
    EXPECT_TRUE(definition.Protected);
    EXPECT_EQ(definition.Page.Bottom, 8);
    EXPECT_EQ(definition.TextWidth, 80);
    EXPECT_EQ(definition.SendCondition, QStringLiteral("RecordCount > 0"));
    ASSERT_EQ(definition.AutoSearch.size(), 1u);
    EXPECT_EQ(definition.AutoSearch[0].Operator, soInList);
    EXPECT_EQ(definition.AutoSearch[0].Values, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    ASSERT_EQ(definition.Bands.size(), 2u);
    // Components keep document order across element kinds, so index 1 is the memo, whose line
    // break must survive.
    EXPECT_EQ(definition.Bands[1].Components[1].Text, QStringLiteral("a\nb"));
    EXPECT_EQ(definition.Bands[1].Components[0].Align, Rb::TAlign::Right);

    const QByteArray written = RbXml::Write(definition);
    // Compares two outputs of Write, as the layout of the sample need not be repeated. A value
    // lost in the first Read would be missing from both, hence the direct checks above.
    EXPECT_EQ(RbXml::Write(RbXml::Read(written)), written);
}

TEST(DefinitionXmlTest, FaultsNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<report>\n<bands>\n<band kind=\"sideways\"/></bands></report>", "wiersz 3: nieznany rodzaj pasma \"sideways\""},
        {"<report>\n<autoSearch><field field=\"A; DROP\"/></autoSearch></report>", "wiersz 2: błędna nazwa field=\"A; DROP\""},
        {"<report>\n\n<page width=\"x\"/></report>", "wiersz 3: błędna liczba width=\"x\""},
        {"<raport/>", "wiersz 1: oczekiwano elementu <report>"},
    };
    for (const auto& [xml, fragment] : cases) {
        try {
            RbXml::Read(QByteArray(xml));
            ADD_FAILURE() << "no error for " << xml;
        } catch (const EReportError& error) {
            // Looks for a fragment only, so the message may carry other text around it.
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(fragment))) << error.what();
        }
    }
}

} // namespace
