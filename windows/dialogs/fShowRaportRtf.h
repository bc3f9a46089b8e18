#pragma once

#include "foundation/forms/XPForm.h"

#include <QStringList>
#include <memory>

class TvhRichEdit;

// The report viewer: lines collected during an operation, each stamped with its time, error lines in
// red; shown when the operation is over.
class TfShowRaportRtf : public TXPForm {
    Q_OBJECT

public:
    explicit TfShowRaportRtf(QWidget* AOwner = nullptr);
    // A viewer with the caption and no lines; the caller fills it and frees it after showing.
    static std::unique_ptr<TfShowRaportRtf> CreateRaport(QWidget* AOwner, const QString& ATitle);

    TvhRichEdit* RE_Raport = nullptr;

    // An empty APoz adds nothing.
    void AddPoz(const QString& APoz, bool AWithSepLine = false, bool AError = false);
    void ClearRaport();
    // Lines shown as they stand, without time stamps, below the collected ones.
    void SetRichEditLines(const QStringList& ALines);
    const QStringList& RichEditLines() const { return FRichEditLines; }
    // Shows the text modally; a caption replaces the window's and heads the text. Nothing is shown when there
    // are no lines at all.
    void ShowRaport(const QString& ACaption);

    int ErrorCount() const { return FErrorCount; }
    // The lines as plain text, separators included.
    const QStringList& Lines() const { return FLines; }

private:
    void Render();

    QStringList FLines;
    QStringList FHtmlLines;
    QStringList FRichEditLines;
    QString FHeading;
    int FErrorCount = 0;
};
