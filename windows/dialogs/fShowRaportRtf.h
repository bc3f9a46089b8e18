#pragma once

#include "foundation/forms/XPForm.h"

#include <QStringList>

class TvhRichEdit;

// The report viewer: lines collected during an operation, each stamped with its time, error lines in
// red; shown when the operation is over.
class TfShowRaportRtf : public TXPForm {
    Q_OBJECT

public:
    explicit TfShowRaportRtf(QWidget* AOwner = nullptr);

    TvhRichEdit* RE_Raport = nullptr;

    // An empty APoz adds nothing.
    void AddPoz(const QString& APoz, bool AWithSepLine = false, bool AError = false);
    void ClearRaport();
    // Shows the collected text modally under the caption.
    void ShowRaport(const QString& ACaption);

    int ErrorCount() const { return FErrorCount; }
    // The lines as plain text, separators included.
    const QStringList& Lines() const { return FLines; }

private:
    void Render();

    QStringList FLines;
    QStringList FHtmlLines;
    int FErrorCount = 0;
};
