/*
 * Builds and runs the filter window of a report from the report's own auto-search fields. RUN
 * needs a report set beforehand: it collects the fields, lets the groups object arrange them, and
 * makes a tab per group with a frame per visible field, the frame's class following from the
 * operator and the kind of data. Saving asks the frames in turn to validate and commit, and one
 * refusal withdraws the OK. The frames share the dialog's single identifier lookup.
 */
#include "windows/dialogs/oSearchExpression.h"

#include "database/DefFields.h"
#include "controls/pages/vhPageControl.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/engine/ScriptDialogHooks.h"
#include "report-server/lookup/IDNumer.h"
#include "windows/dialogs/FiltrFrames.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Turns the interface's out-parameter getters into a return value, so that a text can be used
// inside an expression.
QString FieldText(iTvhAutoSearchField& field, void (iTvhAutoSearchField::*getter)(QString&))
{
    QString text;
    (field.*getter)(text);
    return text;
}

} // namespace

namespace SearchExpressionDialog {

void Zainstaluj()
{
    // Each call makes a fresh dialog, so no frames or groups carry over from one report to the
    // next.
    ScriptDialogHooks::SearchExpressionRun = [](iTvhReport& report) {
        TfSearchExpression dialog;
        dialog.SetReport(&report);
        return dialog.RUN();
    };
}

} // namespace SearchExpressionDialog

TfrMemo::TfrMemo(const QString& aText, QWidget* AOwner) : TreFrame(AOwner)
{
    setMinimumSize(300, 17);
    L_Nazwa->move(75, 11);
    B_Right->hide();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setPlainText(aText);
    Memo1->setEnabled(false);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    const int lines = Memo1->document()->blockCount();
    FMemoHeight = std::max(lines > 2 ? 17 * lines : 20 * lines, 17);
    setFixedHeight(FMemoHeight);
    L_Nazwa->hide();
}

TfSearchExpression::TfSearchExpression(QWidget* AOwner) : TformaEDYCJA(AOwner), FGIN(std::make_unique<TGetIDNumer>())
{
    setWindowTitle(QStringLiteral("Filtr"));
    setSizeGripEnabled(true);
    AnchorToEdges();
    setMinimumSize(400, 75);
    resize(540, 159);
    Pedycja->resize(540, 159 - OdstepPodPEdycja);
    auto* layout = new QVBoxLayout(Pedycja);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    PC_Notebook = new TvhPageControl(Pedycja);
    layout->addWidget(PC_Notebook);
    BBzapiszModalResult = mrOk;
    // Later code tests this object for null; without it no groups and no frames are made.
    RBMgr::GetAutoSearchGroups(nullptr, FAutoSearchGroups);
}

TfSearchExpression::~TfSearchExpression() = default;

// Tells whether at least one field is visible. Hidden fields are collected too and reach the
// groups object, even when the answer is false.
bool TfSearchExpression::CollectFields()
{
    FAutoSearchFields.clear();
    bool visible = false;
    for (int32_t i = 0; i < FReport->AutoSearchFieldCount(); ++i) {
        iTvhAutoSearchField* raw = nullptr;
        FReport->GetAutoSearchField(i, raw);
        const auto field = TvhIntf<iTvhAutoSearchField>::Attach(raw);
        if (!field)
            continue;
        FAutoSearchFields << field->EngineObject();
        if (!visible && !field->GetHidden())
            visible = true;
    }
    AssignAutosearchFields(FAutoSearchFields);
    return visible;
}

void TfSearchExpression::SetAutoSearchGroups(iTvhAutosearchGroups* value)
{
    if (FAutoSearchGroups)
        FAutoSearchGroups->Assign(value);
}

void TfSearchExpression::AssignAutosearchFields(const QList<void*>& aAutosearchFields)
{
    if (FAutoSearchGroups)
        FAutoSearchGroups->SetFields(aAutosearchFields);
}

QScrollArea* TfSearchExpression::CreateScrollBox(QWidget* parent)
{
    auto* box = new QScrollArea(parent);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The stretch stays the last item and takes up spare height, which keeps a few frames together
    // at the top.
    layout->addStretch();
    box->setWidget(content);
    return box;
}

// Stores the field's search expression in RE_Filtr, outside this dialog, when the field names an
// attribute kind. If several fields match, the last one read wins. Both names are upper-cased
// first, so the comparison here does not depend on their case.
void TfSearchExpression::NoteAttributeKind(iTvhAutoSearchField* field)
{
    const QString table = FieldText(*field, &iTvhAutoSearchField::GetTableName).toUpper();
    const QString name = FieldText(*field, &iTvhAutoSearchField::GetFieldName).toUpper();
    if (RE_Filtr::IsAttributeKindField(table, name) || name == u"ID_SWARTCECHDOKK")
        RE_Filtr::WartoscDotyczy = FieldText(*field, &iTvhAutoSearchField::GetSearchExpression);
}

bool TfSearchExpression::IsDictionaryField(const QString& name) const
{
    // The size test demands at least one character after the prefix, so a bare "ID_" fails. The
    // prefix is case-sensitive, and the lookup runs only for names that pass both tests.
    return name.size() >= 4 && name.startsWith(QStringLiteral("ID_"))
           && !FGIN->GetName(BiblRF::TabelaZPolaID(name)).isEmpty();
}

TreFiltr* TfSearchExpression::CreateFilterFrame(QWidget* parent, iTvhAutoSearchField* field)
{
    // The mask drops bit 0x80 and keeps the operator's code: 0x88 and 0x08 both give 8.
    const int code = int(field->GetSearchOperator()) & 0x7F;
    const bool date = field->GetDataKind() == dkDate;
    const QString name = FieldText(*field, &iTvhAutoSearchField::GetFieldName);
    // A date field is never treated as a dictionary field, whatever its name, so the date frames
    // take precedence in the branches below.
    const bool dictionary = !date && IsDictionaryField(name);
    TreFiltr* frame = nullptr;
    // Codes 8 and 9 take two bounds. They differ only for dates, where 9 gets the day variant.
    if (code == 8 || code == 9) {
        if (date)
            frame = code == 8 ? static_cast<TreFiltr*>(new TfrBetweenDate(parent)) : new TfrBetweenDateDay(parent);
        else
            frame = dictionary ? static_cast<TreFiltr*>(new TfrBetweenID(parent)) : new TfrBetween(parent);
    } else if (code == 10 || code == 11) {
        frame = date ? static_cast<TreFiltr*>(new TfrListaDate(parent))
                     : dictionary ? static_cast<TreFiltr*>(new TfrListaID(parent)) : new TfrLista(parent);
    } else if (code == 12 || code == 13) {
        // These two codes get the bare base frame, whatever the kind of data.
        frame = new TreFiltr(parent);
    } else if (date) {
        frame = new TfrSimpleDate(parent);
    } else if (dictionary) {
        frame = new TfrSimpleID(parent);
    } else {
        // The definition may be null for a field it does not know; such a field gets the simple
        // frame.
        const TdefPola* pole = RE_Filtr::FieldDefinition(FieldText(*field, &iTvhAutoSearchField::GetTableName), name);
        frame = pole != nullptr && pole->rodzajPola == rpDataSet ? static_cast<TreFiltr*>(new TfrCombo(parent))
                                                                 : new TfrSimple(parent);
    }
    // A frame is named after its class without the leading T: frSimple, frBetweenDate.
    frame->setObjectName(QString::fromLatin1(frame->metaObject()->className()).mid(1));
    // The frames only borrow the lookup, which the dialog owns. It is set before SetField so that
    // it is in place when the frame takes its field.
    frame->GetIDNumer = FGIN.get();
    // The current height becomes the minimum, so a crowded tab scrolls instead of squeezing its
    // frames.
    frame->setMinimumHeight(frame->height());
    frame->SetField(field);
    return frame;
}

bool TfSearchExpression::BuildFrames()
{
    const Global::TKlepsydraScope wait;
    if (!CollectFields())
        return false;
    int tallest = 0;
    // Height reserved above the tabs: 5 without notes, otherwise the memo's height plus 2, so 53
    // for three lines.
    int notes = 5;
    // The list owns its frames.
    qDeleteAll(FFiltrLista);
    FFiltrLista.clear();
    if (FReport->IsVarOnReport(QStringLiteral("TekstMemoUwagi"))) {
        QString text;
        FReport->GetVariableText(QStringLiteral("TekstMemoUwagi"), text);
        FNotes = new TfrMemo(text, Pedycja);
        static_cast<QVBoxLayout*>(Pedycja->layout())->insertWidget(0, FNotes);
        notes = FNotes->MemoHeight() + 2;
    }
    const auto addFrame = [this](QScrollArea* box, iTvhAutoSearchField* field, const QString& suffix) {
        auto* layout = static_cast<QVBoxLayout*>(box->widget()->layout());
        TreFiltr* frame = CreateFilterFrame(box->widget(), field);
        frame->setObjectName(frame->objectName() + suffix);
        // Inserting before the last item keeps the frames in field order and the stretch below
        // them.
        layout->insertWidget(layout->count() - 1, frame);
        FFiltrLista << frame;
        // The extra pixel is the layout's spacing between frames.
        return frame->height() + 1;
    };
    const int32_t groups = FAutoSearchGroups ? FAutoSearchGroups->GroupCount() : 0;
    for (int32_t g = 0; g < groups; ++g) {
        iTvhAutoSearchGroup* rawGroup = nullptr;
        FAutoSearchGroups->GetGroup(g, rawGroup);
        const auto group = TvhIntf<iTvhAutoSearchGroup>::Attach(rawGroup);
        QScrollArea* box = CreateScrollBox(PC_Notebook);
        QString caption;
        group->GetName(caption);
        const int index = PC_Notebook->addTab(box, caption.toLower());
        int total = 0;
        for (int32_t i = 0; i < group->FieldCount(); ++i) {
            iTvhAutoSearchField* rawField = nullptr;
            group->GetField(i, rawField);
            const auto field = TvhIntf<iTvhAutoSearchField>::Attach(rawField);
            // This comes before the hidden test because a hidden field can carry the attribute
            // kind as well.
            NoteAttributeKind(field.Get());
            if (field->GetHidden())
                continue;
            // The suffix keeps names apart between groups: field 2 of group 1 gives frSimple2_1,
            // with a single group frSimple2. The index counts hidden fields too, so numbers can be
            // missing.
            total += addFrame(box, field.Get(), groups == 1 ? QString::number(i) : QStringLiteral("%1_%2").arg(i).arg(g));
        }
        // A group with hidden fields only keeps its page but loses its tab.
        PC_Notebook->setTabVisible(index, total > 0);
        tallest = std::max(tallest, total);
    }
    // One group shows its frames without a tab.
    PC_Notebook->tabBar()->setVisible(groups > 1);
    tallest = std::min(tallest, MaxFramesHeight);
    // The tallest group sets the height for all tabs. One group with two frames of 30 and no notes
    // gives 5 + 62 + 100 = 167; above MaxFramesHeight the scroll areas take over.
    resize(width(), notes + tallest + (groups == 1 ? 100 : 120));
    Pedycja->resize(width(), height() - OdstepPodPEdycja);
    return true;
}

bool TfSearchExpression::CommitFrames()
{
    // Stops at the first refusal: frames before it have already committed, those after it have not
    // been asked. An empty list succeeds.
    for (TreFiltr* frame : FFiltrLista) {
        if (!frame->CommitValidate())
            return false;
    }
    return true;
}

void TfSearchExpression::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    // The result is reset after the base handler has run, so a refused commit does not leave mrOk
    // as the answer RUN tests for.
    if (!CommitFrames())
        setResult(mrNone);
}

bool TfSearchExpression::RUN()
{
    // With nothing to ask, the report may go on. This is decided before the server test, so a
    // report whose fields are all hidden also passes on a server.
    if (!BuildFrames())
        return true;
    if (ServerHelper != nullptr && ServerHelper->Server() && !OnIgnoreShow()) {
        Inf(QStringLiteral("Wywołano źle zdefiniowany raport! W trybie serwerowym raport nie może wyświetlać okna filtrów!"), 100);
        return false;
    }
    return ShowModal() == mrOk;
}
