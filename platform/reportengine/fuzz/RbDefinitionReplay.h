#pragma once

#include "platform/data/MemDataSet.h"
#include "platform/reportengine/RbReport.h"
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>

// The report definition reader's whole path over outside bytes, shared by the fuzzer and the corpus
// test: load the bytes as a definition, save it and load the saved text again, then lay it out over three
// rows of program data. Needs a Qt GUI application (the layout measures texts).
namespace RbReplay {

enum class TOutcome {
    Rendered,
    // The engine refused the definition or its output with an error of its own.
    Refused,
    // The definition loaded, but what the engine saved of it does not load to the same definition.
    NotReloaded,
};

struct TResult {
    TOutcome Outcome = TOutcome::Rendered;
    QString Error;
};

inline QString Saved(const TvhIntf<TRbReport>& report)
{
    QString text;
    report->SaveToText(text);
    return text;
}

inline TResult LoadAndRender(const QByteArray& bytes)
{
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    data.FieldDefs().Add(QStringLiteral("KLIENT"), ftString, 40);
    data.FieldDefs().Add(QStringLiteral("KWOTA"), ftFloat);
    data.CreateDataSet();
    for (int id = 1; id <= 3; ++id) {
        data.Append();
        data.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        data.FieldByName(QStringLiteral("KLIENT"))->SetAsString(QStringLiteral("Klient %1").arg(id % 2));
        data.FieldByName(QStringLiteral("KWOTA"))->SetAsFloat(id * 10.5);
        data.Post();
    }

    TvhIntf<TRbReport> report(new TRbReport(nullptr));
    try {
        report->LoadFromText(QString::fromUtf8(bytes));
    } catch (const Exception& e) {
        return {TOutcome::Refused, e.Message()};
    }
    const QString saved = Saved(report);
    TvhIntf<TRbReport> again(new TRbReport(nullptr));
    try {
        again->LoadFromText(saved);
    } catch (const Exception& e) {
        return {TOutcome::NotReloaded, e.Message()};
    }
    if (Saved(again) != saved)
        return {TOutcome::NotReloaded, QStringLiteral("the saved definition reads back otherwise")};

    report->SetDataSetDane(&data);
    try {
        report->Render();
    } catch (const Exception& e) {
        return {TOutcome::Refused, e.Message()};
    }
    return {};
}

} // namespace RbReplay
