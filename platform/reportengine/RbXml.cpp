/*
 * Turns a report definition from XML into Rb::TDefinition and back. Reading is one forward pass:
 * TReader walks the elements, hands the larger sections to their own methods and throws
 * EReportError with the line number at the first thing it does not accept. Writing goes section by
 * section and leaves out many values that the reader would assume anyway. The two halves therefore
 * have to change together: an attribute added to one side needs its counterpart on the other, with
 * the same default.
 */
#include "platform/reportengine/RbXml.h"

#include "platform/reportengine/RbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace RbXml {

namespace {

using namespace Rb;

// Reads one definition in one pass, with the position in FXml as the shared state. A section
// method is entered on a start element and leaves the reader on the matching end element, which
// the loops around readNextStartElement count on. Attributes are there just while the reader
// stands on the start element, so they have to be taken before any child or text is read.
class TReader {
public:
    explicit TReader(const QByteArray& xml) : FXml(xml) {}

    // Sections may come in any order and may be missing, in which case the initial values of
    // TDefinition stand. A repeated list section adds to the earlier one, and a repeated page
    // starts from the values already read.
    TDefinition Run()
    {
        TDefinition definition;
        // Answers false both for empty input and for text that breaks before the first element, so
        // both end with this message.
        if (!FXml.readNextStartElement())
            Fail(QStringLiteral("brak elementu <report>"));
        if (FXml.name() != u"report")
            Fail(QStringLiteral("oczekiwano elementu <report>, jest <%1>").arg(FXml.name()));
        // The attributes of the root have to be read here, before the loop moves on to its
        // children.
        definition.Name = Text(u"name");
        definition.Protected = Bool(u"protected", false);
        definition.PrintOneRecord = Bool(u"printOneRecord", false);
        while (FXml.readNextStartElement()) {
            // This is a view into the reader's own data, not a copy. The branches below compare it
            // first and move the reader afterwards, so it must not be used once a branch has read
            // on.
            const auto name = FXml.name();
            if (name == u"page")
                ReadPage(definition.Page);
            else if (name == u"printer") {
                definition.PrinterName = Text(u"name");
                // Moves to the end of this element. Without it the next readNextStartElement would
                // stop at this element's own end tag, answer false and end the loop before the
                // remaining sections.
                FXml.skipCurrentElement();
            } else if (name == u"textPage") {
                definition.TextWidth = Int(u"width", 0);
                definition.TextHeight = Int(u"height", 0);
                FXml.skipCurrentElement();
            } else if (name == u"sendCondition")
                definition.SendCondition = ElementText();
            else if (name == u"variables")
                ReadVariables(definition);
            else if (name == u"dataSets")
                ReadDataSets(definition);
            else if (name == u"autoSearch")
                ReadAutoSearch(definition);
            else if (name == u"bands")
                ReadBands(definition);
            else
                Fail(QStringLiteral("nieznany element <%1>").arg(name));
        }
        // The loop ends the same way at the closing tag and at a syntax error. Without this test a
        // file cut off in the middle would load as a shorter definition.
        if (FXml.hasError())
            Fail(FXml.errorString());
        return definition;
    }

private:
    // Being noreturn lets Bool end with a call to it without a return value, and lets callers go
    // on as if the checked condition held.
    [[noreturn]] void Fail(const QString& what) const
    {
        throw EReportError(QStringLiteral("Definicja raportu, wiersz %1: %2.").arg(FXml.lineNumber()).arg(what));
    }

    // The fallback is for a missing attribute alone. One that is present but empty answers the
    // empty text, so an emptied label or paper name stays empty after loading.
    QString Text(QStringView attribute, const QString& fallback = {}) const
    {
        const auto attributes = FXml.attributes();
        if (!attributes.hasAttribute(attribute.toString()))
            return fallback;
        return Checked(attributes.value(attribute.toString()).toString());
    }

    // A text the writer could not write back (a half of a surrogate pair, which an encoding such as UTF-7 can
    // carry) is refused here, so that what loads also saves.
    QString Checked(const QString& text) const
    {
        if (!QStringView(text).isValidUtf16())
            Fail(QStringLiteral("tekst zawiera niedozwolony znak"));
        return text;
    }

    // Unlike Text, this gives the fallback for an empty attribute as well as for a missing one.
    // The conversion follows the C locale, so the decimal sign is a point: 1.5 is read and 1,5 is
    // refused.
    double Number(QStringView attribute, double fallback) const
    {
        const QString text = Text(attribute);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        // Lengths are millimetres and sizes points: ten metres is beyond every page, and the drawing turns
        // them into whole device dots.
        constexpr double largest = 10000;
        if (!ok || !std::isfinite(value) || value < 0 || value > largest)
            Fail(QStringLiteral("błędna liczba %1=\"%2\"").arg(attribute).arg(text));
        return value;
    }

    // Whole numbers from zero up; a text that does not fit an int fails the conversion and is
    // refused, not cut down.
    int Int(QStringView attribute, int fallback) const
    {
        const QString text = Text(attribute);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 0)
            Fail(QStringLiteral("błędna liczba %1=\"%2\"").arg(attribute).arg(text));
        return value;
    }

    // The spelling is exact: "true", "1", "false" and "0" are taken, while "True" or "yes" raise
    // an error instead of counting as false.
    bool Bool(QStringView attribute, bool fallback) const
    {
        const QString text = Text(attribute);
        if (text.isEmpty())
            return fallback;
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        Fail(QStringLiteral("błędna wartość logiczna %1=\"%2\"").arg(attribute).arg(text));
    }

    // A name starts with a letter or an underscore, so 1A is refused and A1 is taken. A required
    // name that is missing fails as well, since the pattern needs at least one character.
    QString Identifier(QStringView attribute, bool required) const
    {
        static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
        const QString text = Text(attribute);
        if (text.isEmpty() && !required)
            return text;
        if (!pattern.match(text).hasMatch())
            Fail(QStringLiteral("błędna nazwa %1=\"%2\"").arg(attribute).arg(text));
        return text;
    }

    // Leaves the reader on the element's end tag, so callers do not skip the element afterwards. A
    // child element inside the text is an error and is not dropped silently.
    QString ElementText()
    {
        const QString text = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (FXml.hasError())
            Fail(FXml.errorString());
        return Checked(text);
    }

    // Values not given keep what the page already holds, which is why the current members serve as
    // fallbacks.
    void ReadPage(TPageSetup& page)
    {
        page.Width = Number(u"width", page.Width);
        page.Height = Number(u"height", page.Height);
        page.Left = Number(u"left", page.Left);
        page.Top = Number(u"top", page.Top);
        page.Right = Number(u"right", page.Right);
        page.Bottom = Number(u"bottom", page.Bottom);
        page.PaperName = Text(u"paper", page.PaperName);
        // The fallback is a plain zero here; WritePage leaves the attribute out for exactly that
        // value.
        page.Orientation = Int(u"orientation", 0);
        // Checked after everything is read, because given sizes may meet default margins. Some
        // room has to remain: a width of 100 with 50 on the left and 50 on the right is refused,
        // as 100 <= 100.
        if (page.Width <= page.Left + page.Right || page.Height <= page.Top + page.Bottom)
            Fail(QStringLiteral("marginesy większe niż strona"));
        FXml.skipCurrentElement();
    }

    // Variables keep the order of the file. Value and expression are both optional, and repeated
    // names are not checked here.
    void ReadVariables(TDefinition& definition)
    {
        while (FXml.readNextStartElement()) {
            if (FXml.name() != u"variable")
                Fail(QStringLiteral("oczekiwano <variable>"));
            TVariable variable;
            variable.Name = Identifier(u"name", true);
            variable.Value = Text(u"value");
            variable.Expression = Text(u"expression");
            definition.Variables.push_back(variable);
            FXml.skipCurrentElement();
        }
    }

    void ReadDataSets(TDefinition& definition)
    {
        while (FXml.readNextStartElement()) {
            if (FXml.name() != u"dataSet")
                Fail(QStringLiteral("oczekiwano <dataSet>"));
            TDataSetDef dataSet;
            dataSet.Name = Identifier(u"name", true);
            dataSet.Connection = Text(u"connection", dataSet.Connection);
            // An empty connection attribute is refused too, because Text falls back to the initial
            // value just when the attribute is missing.
            if (dataSet.Connection != u"default" && dataSet.Connection != u"utf8")
                Fail(QStringLiteral("nieznane połączenie \"%1\"").arg(dataSet.Connection));
            // The children may be mixed in any order. Parameters are collected in file order, and
            // a later sql element replaces an earlier one.
            while (FXml.readNextStartElement()) {
                if (FXml.name() == u"sql")
                    dataSet.Sql = ElementText();
                else if (FXml.name() == u"param") {
                    TDataSetParam param;
                    param.Name = Identifier(u"name", true);
                    param.Expression = Text(u"expression");
                    dataSet.Params.push_back(param);
                    FXml.skipCurrentElement();
                } else
                    Fail(QStringLiteral("nieznany element <%1>").arg(FXml.name()));
            }
            definition.DataSets.push_back(dataSet);
        }
    }

    void ReadAutoSearch(TDefinition& definition)
    {
        while (FXml.readNextStartElement()) {
            if (FXml.name() != u"field")
                Fail(QStringLiteral("oczekiwano <field>"));
            TAutoSearchDef field;
            field.DataSet = Text(u"dataSet", field.DataSet);
            field.Table = Identifier(u"table", false);
            field.Field = Identifier(u"field", true);
            // The field's name is the fallback, so Field has to be read before this line.
            field.Label = Text(u"label", field.Field);
            const QString op = Text(u"operator", QStringLiteral("soEqual"));
            if (!SearchOperatorFromName(op, field.Operator))
                Fail(QStringLiteral("nieznany operator \"%1\"").arg(op));
            // The initial kind of TAutoSearchDef is turned into its name and back, so a missing
            // attribute takes the same path as a written one and the default is not repeated here.
            const QString kind = Text(u"dataType", DataKindName(field.Kind));
            if (!DataKindFromName(kind, field.Kind))
                Fail(QStringLiteral("nieznany rodzaj danych \"%1\"").arg(kind));
            field.ShowAll = Bool(u"showAll", false);
            field.Mandatory = Bool(u"mandatory", false);
            field.Hidden = Bool(u"hidden", false);
            // Runs up to the field's end tag and therefore comes after all the attributes. No
            // value elements leave the list as TAutoSearchDef starts it.
            while (FXml.readNextStartElement()) {
                if (FXml.name() != u"value")
                    Fail(QStringLiteral("oczekiwano <value>"));
                field.Values << ElementText();
            }
            definition.AutoSearch.push_back(field);
        }
    }

    void ReadBands(TDefinition& definition)
    {
        while (FXml.readNextStartElement()) {
            if (FXml.name() != u"band")
                Fail(QStringLiteral("oczekiwano <band>"));
            TBand band;
            const QString kind = Text(u"kind");
            if (!BandKindFromName(kind, band.Kind))
                Fail(QStringLiteral("nieznany rodzaj pasma \"%1\"").arg(kind));
            band.Height = Number(u"height", 0);
            band.GroupField = Text(u"field");
            band.DataSet = Text(u"dataSet", band.DataSet);
            band.Visible = Text(u"visible");
            band.NewPage = Bool(u"newPage", false);
            // Group bands take their group from this field, so it must be given for headers and
            // footers; for other kinds it may stay empty.
            if ((band.Kind == TBandKind::GroupHeader || band.Kind == TBandKind::GroupFooter) && band.GroupField.isEmpty())
                Fail(QStringLiteral("pasmo grupy bez pola"));
            // Any child of a band is taken as a component, its element name giving the kind. The
            // order of the file becomes the order in the band.
            while (FXml.readNextStartElement())
                band.Components.push_back(ReadComponent());
            definition.Bands.push_back(band);
        }
    }

    // Reads the attributes first and the text last, since reading the text moves the reader past
    // the start tag. On return the reader stands on the component's end tag, ready for the loop in
    // ReadBands.
    TComponent ReadComponent()
    {
        TComponent component;
        const QString kind = FXml.name().toString();
        if (!ComponentKindFromName(kind, component.Kind))
            Fail(QStringLiteral("nieznany składnik <%1>").arg(kind));
        component.Name = Text(u"name");
        component.Tag = Text(u"tag");
        component.Left = Number(u"left", 0);
        component.Top = Number(u"top", 0);
        component.Width = Number(u"width", 0);
        component.Height = Number(u"height", 0);
        component.DataSet = Text(u"dataSet");
        component.Field = Text(u"field");
        component.File = Text(u"file");
        component.Format = Text(u"format");
        // Family, size and pen width fall back to the initial values of TComponent, the same ones
        // that WriteComponent compares with before leaving them out.
        component.Font.Family = Text(u"font", component.Font.Family);
        component.Font.Size = Number(u"size", component.Font.Size);
        component.Font.Bold = Bool(u"bold", false);
        component.Font.Italic = Bool(u"italic", false);
        const QString align = Text(u"align", QStringLiteral("left"));
        if (align == u"left")
            component.Align = TAlign::Left;
        else if (align == u"center")
            component.Align = TAlign::Center;
        else if (align == u"right")
            component.Align = TAlign::Right;
        else
            Fail(QStringLiteral("nieznane wyrównanie \"%1\"").arg(align));
        component.Border = Bool(u"border", false);
        component.Editable = Bool(u"editable", false);
        component.PenWidth = Number(u"pen", component.PenWidth);
        if (component.Kind == TComponentKind::Field && component.Field.isEmpty())
            Fail(QStringLiteral("składnik <field> bez atrybutu field"));
        // This also finishes the element. A component without text still needs the call, or the
        // band's loop would stop at the component's end tag.
        component.Text = ElementText();
        return component;
    }

    QXmlStreamReader FXml;
};

// A text's carriage returns as references: written raw, a reader takes them for line ends and the text
// would load changed.
void WriteText(QXmlStreamWriter& xml, const QString& text)
{
    // For "a", a carriage return, a line feed and "b" the parts are "a" and a line feed with "b";
    // the reference goes between them. An empty part at either end means the text starts or ends
    // with a carriage return, which is still written.
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
}

void WriteTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeStartElement(name);
    WriteText(xml, text);
    xml.writeEndElement();
}

// Ten digits as long as they read back as the same number, else the shortest text that does: a saved
// definition loads again exactly as it was.
QString Number(double value)
{
    // 12.5 is written as 12.5 because it reads back equal. One third gives 0.3333333333 with ten
    // digits, which reads back as another number, so the longer 0.3333333333333333 is written.
    const QString text = QString::number(value, 'g', 10);
    return text.toDouble() == value ? text : QString::number(value, 'g', QLocale::FloatingPointShortest);
}
// Uses two of the spellings that TReader::Bool accepts.
QString Bool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Attributes have to be written before the text: the stream writer closes the start tag when the
// first characters go out.
void WriteComponent(QXmlStreamWriter& xml, const TComponent& component)
{
    // A freshly made component supplies the defaults to compare with. Changing an initial value in
    // TComponent changes the meaning of files already saved, because they do not name a value that
    // was the default when they were written.
    static const TComponent defaults;
    xml.writeStartElement(ComponentKindName(component.Kind));
    const auto optional = [&xml](const QString& name, const QString& value) {
        if (!value.isEmpty())
            xml.writeAttribute(name, value);
    };
    optional(QStringLiteral("name"), component.Name);
    optional(QStringLiteral("tag"), component.Tag);
    xml.writeAttribute(QStringLiteral("left"), Number(component.Left));
    xml.writeAttribute(QStringLiteral("top"), Number(component.Top));
    xml.writeAttribute(QStringLiteral("width"), Number(component.Width));
    xml.writeAttribute(QStringLiteral("height"), Number(component.Height));
    optional(QStringLiteral("dataSet"), component.DataSet);
    optional(QStringLiteral("field"), component.Field);
    optional(QStringLiteral("file"), component.File);
    optional(QStringLiteral("format"), component.Format);
    if (component.Font.Family != defaults.Font.Family)
        xml.writeAttribute(QStringLiteral("font"), component.Font.Family);
    if (component.Font.Size != defaults.Font.Size)
        xml.writeAttribute(QStringLiteral("size"), Number(component.Font.Size));
    if (component.Font.Bold)
        xml.writeAttribute(QStringLiteral("bold"), Bool(true));
    if (component.Font.Italic)
        xml.writeAttribute(QStringLiteral("italic"), Bool(true));
    // Left is what the reader assumes without the attribute, so it is not written.
    if (component.Align == TAlign::Center)
        xml.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
    else if (component.Align == TAlign::Right)
        xml.writeAttribute(QStringLiteral("align"), QStringLiteral("right"));
    if (component.Border)
        xml.writeAttribute(QStringLiteral("border"), Bool(true));
    if (component.Editable)
        xml.writeAttribute(QStringLiteral("editable"), Bool(true));
    if (component.PenWidth != defaults.PenWidth)
        xml.writeAttribute(QStringLiteral("pen"), Number(component.PenWidth));
    if (!component.Text.isEmpty())
        WriteText(xml, component.Text);
    xml.writeEndElement();
}

// The page: its size, margins, paper and orientation.
void WritePage(QXmlStreamWriter& xml, const TPageSetup& page)
{
    xml.writeStartElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("width"), Number(page.Width));
    xml.writeAttribute(QStringLiteral("height"), Number(page.Height));
    xml.writeAttribute(QStringLiteral("left"), Number(page.Left));
    xml.writeAttribute(QStringLiteral("top"), Number(page.Top));
    xml.writeAttribute(QStringLiteral("right"), Number(page.Right));
    xml.writeAttribute(QStringLiteral("bottom"), Number(page.Bottom));
    // Written even when empty: a missing attribute would load as the initial paper name, not as an
    // empty one.
    xml.writeAttribute(QStringLiteral("paper"), page.PaperName);
    if (page.Orientation != 0)
        xml.writeAttribute(QStringLiteral("orientation"), QString::number(page.Orientation));
    xml.writeEndElement();
}

// Where and when the report goes out: its printer, its text page and its sending condition.
void WriteOutput(QXmlStreamWriter& xml, const TDefinition& definition)
{
    if (!definition.PrinterName.isEmpty()) {
        xml.writeStartElement(QStringLiteral("printer"));
        xml.writeAttribute(QStringLiteral("name"), definition.PrinterName);
        xml.writeEndElement();
    }
    // Both sizes have to be positive. With 80 by 0 the element is left out, and both load as they
    // do for a definition without a text page.
    if (definition.TextWidth > 0 && definition.TextHeight > 0) {
        xml.writeStartElement(QStringLiteral("textPage"));
        xml.writeAttribute(QStringLiteral("width"), QString::number(definition.TextWidth));
        xml.writeAttribute(QStringLiteral("height"), QString::number(definition.TextHeight));
        xml.writeEndElement();
    }
    if (!definition.SendCondition.isEmpty())
        WriteTextElement(xml, QStringLiteral("sendCondition"), definition.SendCondition);
}

void WriteVariables(QXmlStreamWriter& xml, const TDefinition& definition)
{
    // An empty list gets no element at all; the reader then leaves the list as TDefinition starts
    // it. Data sets and search fields are treated the same way.
    if (definition.Variables.empty())
        return;
    xml.writeStartElement(QStringLiteral("variables"));
    for (const auto& variable : definition.Variables) {
        xml.writeStartElement(QStringLiteral("variable"));
        xml.writeAttribute(QStringLiteral("name"), variable.Name);
        if (!variable.Value.isEmpty())
            xml.writeAttribute(QStringLiteral("value"), variable.Value);
        if (!variable.Expression.isEmpty())
            xml.writeAttribute(QStringLiteral("expression"), variable.Expression);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void WriteDataSets(QXmlStreamWriter& xml, const TDefinition& definition)
{
    if (definition.DataSets.empty())
        return;
    xml.writeStartElement(QStringLiteral("dataSets"));
    for (const auto& dataSet : definition.DataSets) {
        xml.writeStartElement(QStringLiteral("dataSet"));
        xml.writeAttribute(QStringLiteral("name"), dataSet.Name);
        // Relies on TDataSetDef starting with "default", the value the reader keeps when the
        // attribute is missing.
        if (dataSet.Connection != u"default")
            xml.writeAttribute(QStringLiteral("connection"), dataSet.Connection);
        // The query goes out as element text, so its line breaks stay, with carriage returns
        // handled by WriteText.
        WriteTextElement(xml, QStringLiteral("sql"), dataSet.Sql);
        for (const auto& param : dataSet.Params) {
            xml.writeStartElement(QStringLiteral("param"));
            xml.writeAttribute(QStringLiteral("name"), param.Name);
            xml.writeAttribute(QStringLiteral("expression"), param.Expression);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void WriteAutoSearch(QXmlStreamWriter& xml, const TDefinition& definition)
{
    if (definition.AutoSearch.empty())
        return;
    xml.writeStartElement(QStringLiteral("autoSearch"));
    for (const auto& field : definition.AutoSearch) {
        xml.writeStartElement(QStringLiteral("field"));
        xml.writeAttribute(QStringLiteral("dataSet"), field.DataSet);
        if (!field.Table.isEmpty())
            xml.writeAttribute(QStringLiteral("table"), field.Table);
        xml.writeAttribute(QStringLiteral("field"), field.Field);
        // Written even when empty or equal to the field's name, because the reader puts the
        // field's name in place of a missing label.
        xml.writeAttribute(QStringLiteral("label"), field.Label);
        xml.writeAttribute(QStringLiteral("operator"), SearchOperatorName(field.Operator));
        // Leaving out dkText is right as long as TAutoSearchDef starts with that kind; the reader
        // takes its default from there.
        if (field.Kind != dkText)
            xml.writeAttribute(QStringLiteral("dataType"), DataKindName(field.Kind));
        if (field.ShowAll)
            xml.writeAttribute(QStringLiteral("showAll"), Bool(true));
        if (field.Mandatory)
            xml.writeAttribute(QStringLiteral("mandatory"), Bool(true));
        if (field.Hidden)
            xml.writeAttribute(QStringLiteral("hidden"), Bool(true));
        // One element for each value, so a value may hold commas, quotes or line breaks without
        // any escaping of its own. An empty value is written as an empty element and counts again
        // when read.
        for (const auto& value : field.Values)
            WriteTextElement(xml, QStringLiteral("value"), value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void WriteBands(QXmlStreamWriter& xml, const TDefinition& definition)
{
    // Unlike the lists above, this element is written even when there are no bands; the reader's
    // loop then finds nothing to add.
    xml.writeStartElement(QStringLiteral("bands"));
    for (const auto& band : definition.Bands) {
        xml.writeStartElement(QStringLiteral("band"));
        xml.writeAttribute(QStringLiteral("kind"), BandKindName(band.Kind));
        xml.writeAttribute(QStringLiteral("height"), Number(band.Height));
        if (!band.GroupField.isEmpty())
            xml.writeAttribute(QStringLiteral("field"), band.GroupField);
        // Other kinds of band go out without a data set and get TBand's initial value when read.
        if (band.Kind == TBandKind::Detail)
            xml.writeAttribute(QStringLiteral("dataSet"), band.DataSet);
        if (!band.Visible.isEmpty())
            xml.writeAttribute(QStringLiteral("visible"), band.Visible);
        if (band.NewPage)
            xml.writeAttribute(QStringLiteral("newPage"), Bool(true));
        for (const auto& component : band.Components)
            WriteComponent(xml, component);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

// A reader serves for one run: its position cannot go back, so a fresh one is made for each call.
Rb::TDefinition Read(const QByteArray& xml) { return TReader(xml).Run(); }

QByteArray Write(const Rb::TDefinition& definition)
{
    // The writer appends to this array through the pointer, so the array is declared first and has
    // to outlive the writer.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("name"), definition.Name);
    if (definition.Protected)
        xml.writeAttribute(QStringLiteral("protected"), Bool(true));
    if (definition.PrintOneRecord)
        xml.writeAttribute(QStringLiteral("printOneRecord"), Bool(true));
    // The reader accepts the sections in any order; this fixed order makes equal definitions give
    // equal text.
    WritePage(xml, definition.Page);
    WriteOutput(xml, definition);
    WriteVariables(xml, definition);
    WriteDataSets(xml, definition);
    WriteAutoSearch(xml, definition);
    WriteBands(xml, definition);
    xml.writeEndElement();
    xml.writeEndDocument();
    // What could not be written would be saved over a definition that loads.
    if (xml.hasError())
        throw EReportError(QStringLiteral("Nie można zapisać definicji raportu \"%1\": zawiera znaki, których nie można "
                                          "zapisać.").arg(definition.Name));
    return bytes;
}

} // namespace RbXml
