/*
 * Relays a data set's events to the links attached to a data source, and edit requests from a link
 * back to the data set. The source and each link both cache the last state they saw, so a state
 * event goes on only when something changed; other events pass straight through while the source
 * is enabled. Attaching and detaching go through SetDataSet and SetDataSource, which keep the
 * pointer and the other side's list in step.
 */
#include "platform/data/DataSource.h"

#include "platform/data/DataSet.h"
#include "platform/rtl/Finally.h"

#include <algorithm>

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // Each call makes the link erase itself from FLinks through RemoveLink, so the loop walks a
    // copy.
    for (TDataLink* link : std::vector<TDataLink*>(FLinks))
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (FDataSet == dataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    DataEvent(deUpdateState, nullptr);
}

void TDataSource::DataSetDestroyed()
{
    // Only drops the pointer, without calling RemoveDataSource on the data set as SetDataSet
    // would.
    FDataSet = nullptr;
    DataEvent(deUpdateState, nullptr);
}

void TDataSource::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    DataEvent(deUpdateState, nullptr);
}

TDataSetState TDataSource::State() const
{
    if (!FEnabled || !FDataSet)
        return dsInactive;
    return FDataSet->State();
}

void TDataSource::Edit()
{
    if (FAutoEdit && FDataSet && FDataSet->State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::DataEvent(TDataEvent event, TField* field)
{
    // Handled before the FEnabled test: disabling makes State() answer dsInactive, and the links
    // must still hear of that.
    if (event == deUpdateState) {
        const TDataSetState state = State();
        if (state == FState)
            return;
        FState = state;
        NotifyLinks(event, field);
        if (OnStateChange)
            OnStateChange(this);
        return;
    }
    if (!FEnabled)
        return;
    NotifyLinks(event, field, event == deDataSetScroll && FDataSet ? FDataSet->FScrollDistance : 0);
    // A null field tells the handler that more than one field may have changed.
    if ((event == deFieldChange || event == deRecordChange || event == deDataSetChange || event == deDataSetScroll
         || event == deLayoutChange)
        && OnDataChange)
        OnDataChange(this, event == deFieldChange ? field : nullptr);
    if (event == deUpdateRecord && OnUpdateData)
        OnUpdateData(this);
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field, int distance)
{
    for (TDataLink* link : std::vector<TDataLink*>(FLinks))
        link->DataEvent(event, field, distance);
}

void TDataSource::AddLink(TDataLink* link)
{
    FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link)
{
    std::erase(FLinks, link);
}

TDataLink::~TDataLink()
{
    // Detaches without UpdateState, so neither ActiveChanged nor EditingChanged runs during
    // destruction.
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (FDataSource == source)
        return;
    if (FDataSource)
        FDataSource->RemoveLink(this);
    FDataSource = source;
    if (FDataSource)
        FDataSource->AddLink(this);
    // The source announces only changes of its own state, so a newly attached link has to read the
    // current one itself.
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    // FEditing is what UpdateState last worked out, so a read-only link answers false even while
    // the data set is in dsEdit.
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // While FUpdating is set, DataEvent holds back RecordChanged, so fields written by UpdateData
    // don't come back to this link as changes.
    const auto updating = ValueForScope(FUpdating, true, false);
    UpdateData();
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (FReadOnly == readOnly)
        return;
    FReadOnly = readOnly;
    UpdateState();
}

void TDataLink::DataSetScrolled(int)
{
    DataSetChanged();
}

void TDataLink::RecordChanged(TField*) {}

void TDataLink::UpdateState()
{
    const TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    // Going from dsBrowse to dsEdit leaves FActive true and calls EditingChanged alone; going from
    // dsEdit to dsInactive calls ActiveChanged first, while FEditing is still true.
    const bool editing = !FReadOnly && (state == dsEdit || state == dsInsert);
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField* field, int distance)
{
    switch (event) {
    case deUpdateState:
        UpdateState();
        break;
    case deFieldChange:
    case deRecordChange:
        if (!FUpdating)
            RecordChanged(field);
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(distance);
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    }
}
