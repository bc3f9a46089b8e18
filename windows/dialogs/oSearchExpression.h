#pragma once

#include "controls/pages/vhPageControl.h"
#include "platform/reportengine/vhRBInterfaces.h"
#include "windows/dialogs/RE_Frame.h"
#include "windows/edit/formaEDYCJA.h"

#include <QList>

#include <memory>
#include <vector>

class QPlainTextEdit;
class QScrollArea;

class TGetIDNumer;
class TreFiltr;

// The notes of a report above its filter frames.
class TfrMemo : public TreFrame {
    Q_OBJECT

public:
    TfrMemo(const QString& aText, QWidget* AOwner);

    QPlainTextEdit* Memo1 = nullptr;
    int MemoHeight() const { return FMemoHeight; }

private:
    int FMemoHeight = 0;
};

// "Filtr": one filter frame per visible auto-search field of a report, in tabs by group when there are
// several groups; saving writes the conditions into the report's fields.
class TfSearchExpression : public TformaEDYCJA {
    Q_OBJECT

public:
    static constexpr int MaxFramesHeight = 500;

    explicit TfSearchExpression(QWidget* AOwner = nullptr);
    ~TfSearchExpression() override;

    TvhPageControl* PC_Notebook = nullptr;
    iTvhReport* Report() const { return FReport.Get(); }
    void SetReport(iTvhReport* value) { FReport = TvhIntf<iTvhReport>(value); }
    iTvhAutosearchGroups* AutoSearchGroups() const { return FAutoSearchGroups.Get(); }
    // Assigns the given groups into the dialog's own groups object.
    void SetAutoSearchGroups(iTvhAutosearchGroups* value);
    // Hands the report's field objects to the groups object, which arranges them in groups.
    void AssignAutosearchFields(const QList<void*>& aAutosearchFields);
    const QList<TreFiltr*>& FiltrLista() const { return FFiltrLista; }
    TfrMemo* Notes() const { return FNotes; }

    // True at once when no field is visible; false in server mode; else whether the user saved.
    bool RUN();
    void BBzapiszClick(QObject* Sender) override;
    // Builds the frames; false when no field is visible.
    bool BuildFrames();
    bool CommitFrames();

private:
    bool CollectFields();
    TreFiltr* CreateFilterFrame(QWidget* parent, iTvhAutoSearchField* field);
    static QScrollArea* CreateScrollBox(QWidget* parent);
    bool IsDictionaryField(const QString& name) const;
    static void NoteAttributeKind(iTvhAutoSearchField* field);

    TvhIntf<iTvhReport> FReport;
    TvhIntf<iTvhAutosearchGroups> FAutoSearchGroups;
    QList<void*> FAutoSearchFields;
    QList<TreFiltr*> FFiltrLista;
    std::unique_ptr<TGetIDNumer> FGIN;
    TfrMemo* FNotes = nullptr;
};

namespace SearchExpressionDialog {
// Lets report scripts open the filter dialog.
void Zainstaluj();
} // namespace SearchExpressionDialog
