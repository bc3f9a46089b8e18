/*
 * Opens and closes the SYMEWIDCP symbols together with the object's own rows and uses them to show
 * POLE as readable text. The symbols open first and close last, so they are ready whenever the
 * rows are.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Finally.h"

std::unique_ptr<TQSYMEWIDCP> TQOGRANICZENIAECP::UtworzQSymbol()
{
    auto symbol = std::make_unique<TQSYMEWIDCP>(nullptr);
    symbol->SqlSet(QStringLiteral("*"), QStringLiteral("SYMEWIDCP"), QString());
    return symbol;
}

TQOGRANICZENIAECP::~TQOGRANICZENIAECP()
{
    qSymbol->vhClose(QString());
    qSymbol.reset();
}

bool TQOGRANICZENIAECP::vhOpen(const QString& param)
{
    qSymbol->vhOpen(QString());
    bool otwarty = false;
    // A failure, raised or reported, leaves the symbols closed as well; a raised one is the error the caller gets,
    // not the closing's.
    const TFinally zamknij([this, &otwarty] {
        if (!otwarty)
            qSymbol->vhClose(QString());
    });
    otwarty = TvhQuery::vhOpen(param);
    return otwarty;
}

bool TQOGRANICZENIAECP::vhClose(const QString& param)
{
    const bool zamkniety = TvhQuery::vhClose(param);
    // If the rows did not close, the symbols stay open for their display text.
    if (zamkniety)
        qSymbol->vhClose(QString());
    return zamkniety;
}

void TQOGRANICZENIAECP::PoleGetText(TField*, QString& Text, bool)
{
    const int32_t rodzaj = RODZAJ->AsInteger();
    if (rodzaj == 1 || rodzaj == 2) {
        Text = POLE->AsString();
        return;
    }
    // Kind 3 holds symbol numbers joined by plus signs: "1+4" shows the texts of symbols 1 and 4
    // with a plus between them. An unknown number adds no text but keeps its plus. Other kinds, or
    // closed symbols, show nothing.
    Text.clear();
    if (!qSymbol->Active() || rodzaj != 3)
        return;
    const QString pole = POLE->AsString();
    const int32_t ile = Global::GetIloscPol(pole, u'+');
    for (int32_t i = 1; i <= ile; ++i) {
        if (i > 1)
            Text += u'+';
        const int32_t numer = Global::StrToInt0(Global::GetNazwaPola(pole, i, u'+'));
        if (qSymbol->vhLocate(QStringLiteral("RODZAJ"), QVariant(numer), {}, QString()))
            Text += qSymbol->Rodzaj->asGridString();
    }
}
