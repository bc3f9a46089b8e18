// Report definitions from outside (a RAPORTRB row, an imported file) through the whole reader: load, save,
// load again and lay out. The corpus folder holds valid definitions ("ok-..." render) and damaged or
// hostile ones (every other name is refused with the engine's error); the fuzzer starts from the same
// files. The large hostile definitions are made here rather than stored.
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbReport.h"
#include "platform/reportengine/RbXml.h"
#include "platform/reportengine/fuzz/RbDefinitionReplay.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>

namespace {

using RbReplay::TOutcome;

std::string OutcomeName(TOutcome outcome)
{
    switch (outcome) {
    case TOutcome::Rendered: return "rendered";
    case TOutcome::Refused: return "refused";
    case TOutcome::NotReloaded: return "not reloaded";
    }
    return {};
}

// A report whose title band shows one expression.
QByteArray WithExpression(const QString& expression)
{
    return QStringLiteral(R"(<report name="Wyrazenie"><page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
<bands><band kind="title" height="10"><expression left="0" top="0" width="190" height="8">%1</expression></band></bands></report>)")
        .arg(expression.toHtmlEscaped())
        .toUtf8();
}

QString Repeated(const char* text, int count) { return QString::fromUtf8(text).repeated(count); }

TEST(DefinitionReplayTest, EveryCorpusFileEndsInItsOutcome)
{
    const QDir corpus(QStringLiteral(RB_DEFINITION_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const RbReplay::TResult result = RbReplay::LoadAndRender(file.readAll());
        const TOutcome expected = name.startsWith(QStringLiteral("ok-")) ? TOutcome::Rendered : TOutcome::Refused;
        EXPECT_EQ(OutcomeName(result.Outcome), OutcomeName(expected)) << name.toStdString() << ": " << result.Error.toStdString();
        if (result.Outcome == TOutcome::Refused) {
            EXPECT_FALSE(result.Error.isEmpty()) << name.toStdString();
        }
    }
}

// The hostile expressions that once overflowed the stack: nesting is refused naming the expression; a
// long flat run of operators is no nesting and renders.
TEST(DefinitionReplayTest, DeepNestingIsRefusedAndLongRunsRender)
{
    const std::pair<QString, TOutcome> cases[] = {
        {Repeated("(", 10000) + u'1' + Repeated(")", 10000), TOutcome::Refused},
        {Repeated("Not ", 50000) + QStringLiteral("True"), TOutcome::Refused},
        {Repeated("-", 100000) + u'1', TOutcome::Refused},
        {Repeated("Upper(", 10000) + QStringLiteral("'a'") + Repeated(")", 10000), TOutcome::Refused},
        {u'1' + Repeated("+1", 49999), TOutcome::Rendered},
        {QStringLiteral("True") + Repeated(" and True", 50000), TOutcome::Rendered},
    };
    for (const auto& [expression, expected] : cases) {
        const RbReplay::TResult result = RbReplay::LoadAndRender(WithExpression(expression));
        EXPECT_EQ(OutcomeName(result.Outcome), OutcomeName(expected)) << expression.left(20).toStdString() << ": "
                                                                       << result.Error.toStdString();
        if (expected == TOutcome::Refused) {
            EXPECT_TRUE(result.Error.startsWith(QStringLiteral("Wyrażenie \"") + expression.left(20))) << result.Error.toStdString();
        }
    }
}

// A flat sum in a band's visibility and in a variable is laid out with its value.
TEST(DefinitionReplayTest, ALongSumShowsItsValue)
{
    TvhIntf<TRbReport> report(new TRbReport(nullptr));
    ASSERT_TRUE(report->LoadFromText(QString::fromUtf8(WithExpression(u'1' + Repeated(" + 1", 49999)))));
    const RbLayout::TDocument document = report->Render();
    ASSERT_EQ(document.Pages.size(), 1u);
    bool shown = false;
    for (const auto& item : document.Pages[0].Items)
        shown = shown || item.Text == u"50000";
    EXPECT_TRUE(shown);
}

// What the engine saves it loads again to the same numbers: a page that exceeds its margins only in the
// eleventh digit stays loadable, and numbers that were short stay short.
TEST(DefinitionReplayTest, SavedNumbersReadBackToTheSameValues)
{
    const QByteArray xml = R"(<report name="Liczby">
<page width="210.00000000001" height="297" left="105" top="10" right="105" bottom="10"/>
<bands><band kind="detail" height="6.35">
<label left="0.1" top="0.30000000000000004" width="33.333333333333336" height="1e-7" size="9">a</label>
<line left="1234.5678901234567" top="9999.999999999998" width="0.3" height="2.5e-300" pen="0.3"/>
</band></bands></report>)";
    TvhIntf<TRbReport> report(new TRbReport(nullptr));
    ASSERT_TRUE(report->LoadFromText(QString::fromUtf8(xml)));
    QString saved;
    report->SaveToText(saved);
    TvhIntf<TRbReport> again(new TRbReport(nullptr));
    ASSERT_NO_THROW(again->LoadFromText(saved)) << saved.toStdString();

    const Rb::TDefinition& first = report->Definition();
    const Rb::TDefinition& second = again->Definition();
    EXPECT_EQ(second.Page.Width, 210.00000000001);
    EXPECT_EQ(second.Page.Left, 105.0);
    const auto& a = first.Bands[0].Components;
    const auto& b = second.Bands[0].Components;
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].Left, a[i].Left) << i;
        EXPECT_EQ(b[i].Top, a[i].Top) << i;
        EXPECT_EQ(b[i].Width, a[i].Width) << i;
        EXPECT_EQ(b[i].Height, a[i].Height) << i;
    }
    EXPECT_EQ(second.Bands[0].Height, 6.35);
    QString savedAgain;
    again->SaveToText(savedAgain);
    EXPECT_EQ(savedAgain, saved);
    for (const char* written : {"width=\"210.00000000001\"", "height=\"297\"", "left=\"105\"", "height=\"6.35\"", "left=\"0.1\"",
                                "top=\"0.30000000000000004\"", "width=\"0.3\"", "height=\"1e-07\""})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(written))) << written << "\n" << saved.toStdString();
}

// Variables that use each other: a cycle is named as such, a chain deeper than the engine follows is
// refused as too deep (not as a cycle), variables that each use the next several times stop at a bound of
// work instead of taking 4^17 steps, and a chain within the bounds shows its value.
TEST(DefinitionReplayTest, VariableCyclesAndDeepChainsAreToldApart)
{
    // Each variable uses the next one `uses` times; the last uses the first (a cycle) or nothing.
    const auto chain = [](int length, bool cycle, int uses = 1) {
        QString variables;
        for (int i = 1; i <= length; ++i) {
            const QString next = i < length ? QStringList(uses, QStringLiteral("V%1").arg(i + 1)).join(u'+')
                                 : cycle    ? QStringLiteral("V1")
                                            : QStringLiteral("1");
            variables += QStringLiteral(R"(<variable name="V%1" expression="%2"/>)").arg(i).arg(next);
        }
        return QStringLiteral(R"(<report name="Zmienne"><page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
<variables>%1</variables>
<bands><band kind="title" height="10"><expression left="0" top="0" width="190" height="8">V1</expression></band></bands></report>)")
            .arg(variables)
            .toUtf8();
    };
    const struct {
        QByteArray Definition;
        QString Error;
    } cases[] = {
        {chain(1, true), QStringLiteral("Zmienna \"V1\" odwołuje się sama do siebie.")},
        {chain(3, true), QStringLiteral("Zmienne odwołują się do siebie w koło: V1 → V2 → V3 → V1.")},
        {chain(17, false, 4), QStringLiteral(": zmienne odwołują się do siebie zbyt wiele razy (ponad 100000 obliczeń w "
                                             "jednym wierszu).")},
        {chain(20, false), QStringLiteral("Zmienna \"V18\" odwołuje się do innych zmiennych zbyt głęboko (więcej niż 17 "
                                          "poziomów).")},
        {chain(17, false), QString()},
    };
    for (const auto& c : cases) {
        const RbReplay::TResult result = RbReplay::LoadAndRender(c.Definition);
        EXPECT_TRUE(c.Error.isEmpty() ? result.Error.isEmpty() : result.Error.contains(c.Error)) << result.Error.toStdString();
        EXPECT_EQ(OutcomeName(result.Outcome), OutcomeName(c.Error.isEmpty() ? TOutcome::Rendered : TOutcome::Refused));
    }
}

// A total over values that are no numbers fails with the engine's error naming its expression.
TEST(DefinitionReplayTest, ATotalOfTextsNamesItsExpression)
{
    for (const char* expression : {"Sum(KLIENT)", "Sum(KWOTA) + Sum(IIf(ID = 2, 'x', 1))"}) {
        const QByteArray definition = QStringLiteral(R"(<report name="Suma"><page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
<bands><band kind="detail" height="6"><field left="0" top="0" width="80" height="6" field="KLIENT"/></band>
<band kind="summary" height="6"><expression left="0" top="0" width="80" height="6">%1</expression></band></bands></report>)")
                                          .arg(QString::fromUtf8(expression).toHtmlEscaped())
                                          .toUtf8();
        const RbReplay::TResult result = RbReplay::LoadAndRender(definition);
        EXPECT_EQ(OutcomeName(result.Outcome), OutcomeName(TOutcome::Refused)) << expression;
        EXPECT_TRUE(result.Error.startsWith(QStringLiteral("Wyrażenie \"%1\": \"").arg(QString::fromUtf8(expression))))
            << result.Error.toStdString();
        EXPECT_TRUE(result.Error.endsWith(QStringLiteral("nie jest liczbą."))) << result.Error.toStdString();
    }
}

// Half of a surrogate pair cannot be written as XML: a definition holding one (built in memory, since the
// reader refuses it) is not saved rather than saved as text that no longer loads.
TEST(DefinitionReplayTest, ATextTheWriterCannotWriteIsNotSaved)
{
    Rb::TDefinition definition;
    definition.Name = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    EXPECT_THROW(RbXml::Write(definition), EReportError);
}

} // namespace
