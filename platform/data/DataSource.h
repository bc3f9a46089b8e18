#pragma once

#include "platform/data/DataTypes.h"

#include <QObject>

#include <functional>
#include <vector>

class TDataSet;
class TDataLink;
class TField;

// Connects data-aware controls (through their data links) to a data set.
class TDataSource : public QObject {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TDataSource* sender)>;
    using TDataChangeEvent = std::function<void(TDataSource* sender, TField* field)>;

    explicit TDataSource(QObject* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // A disabled source tells its links that the data set is inactive.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Whether a control's edit starts the data set's Edit.
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool autoEdit) { FAutoEdit = autoEdit; }
    // dsInactive without an enabled, active data set.
    TDataSetState State() const;
    // Puts the data set into edit mode when AutoEdit allows it.
    void Edit();
    bool IsLinkedTo(const TDataSet* dataSet) const { return FDataSet == dataSet; }

    TNotifyEvent OnStateChange;
    TDataChangeEvent OnDataChange;
    TNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, TField* field);
    void NotifyLinks(TDataEvent event, TField* field, int distance = 0);
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void DataSetDestroyed();

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FState = dsInactive;
    std::vector<TDataLink*> FLinks;
};

// The observer a data-aware control keeps: it hears of state, data, scroll and record changes of the
// data source's data set.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The source is enabled and its data set open.
    bool Active() const { return FActive; }
    // The data set is in edit or insert mode.
    bool Editing() const { return FEditing; }
    // Starts editing through the data source; true when the data set is then editing.
    bool Edit();
    // Asks the control to write its pending value.
    void UpdateRecord();
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance);
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    // field is nullptr when the whole record changed.
    virtual void RecordChanged(TField* field);
    virtual void UpdateData() {}

private:
    friend class TDataSource;

    void DataEvent(TDataEvent event, TField* field, int distance);
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};
