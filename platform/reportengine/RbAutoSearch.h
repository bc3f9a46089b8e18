/*
 * Holds the auto-search fields of a report, grouped by table, behind the engine's
 * reference-counted interfaces. A caller sets a field's operator first and its expression after,
 * because the expression is parsed into values by that operator. The setters for the definition
 * write straight into it, so a change is seen at once through Definition(). Groups and the list of
 * groups hold references to what they contain.
 */
#pragma once

#include "platform/reportengine/RbCounted.h"
#include "platform/reportengine/RbDefinition.h"

#include <vector>

// An auto-search field of a loaded report: its definition and the values given for this output.
class TRbAutoSearchField final : public TRbCounted<iTvhAutoSearchField> {
public:
    explicit TRbAutoSearchField(Rb::TAutoSearchDef definition);

    const Rb::TAutoSearchDef& Definition() const { return FDefinition; }
    // Writing Values through this goes past the expression text; GetSearchExpression notices the
    // difference and formats the new values.
    Rb::TAutoSearchDef& Definition() { return FDefinition; }
    // "TABLE.FIELD", or "FIELD" without a table.
    QString QualifiedName() const;

    void SetFieldName(const QString& name) override { FDefinition.Field = name; }
    void SetTableName(const QString& name) override { FDefinition.Table = name; }
    void SetTag(int32_t tag) override { FTag = tag; }
    void SetSearchOperator(TppSearchOperatorType op) override { FDefinition.Operator = op; }
    void SetDisplayLabel(const QString& label) override { FDefinition.Label = label; }
    // The dialog's expression (RbSearchExpression); it reads back as written while the values it gave stay.
    void SetSearchExpression(const QString& text) override;
    void SetMandatory(bool value) override { FDefinition.Mandatory = value; }
    void SetShowAllValues(bool value) override { FDefinition.ShowAll = value; }
    void SetHidden(bool value) override { FDefinition.Hidden = value; }
    TvhAutoSearchDataKind GetDataKind() override { return FDefinition.Kind; }
    void GetDescription(QString& description) override;
    int32_t GetTag() override { return FTag; }
    void GetFieldName(QString& name) override { name = FDefinition.Field; }
    bool GetHidden() override { return FDefinition.Hidden; }
    void GetSearchExpression(QString& text) override;
    TppSearchOperatorType GetSearchOperator() override { return FDefinition.Operator; }
    bool GetShowAllValues() override { return FDefinition.ShowAll; }
    void GetTableName(QString& name) override { name = FDefinition.Table; }
    int32_t ValueCount() override { return int32_t(FDefinition.Values.size()); }
    void GetValue(int32_t index, QVariant& value) override;
    // The void* holds the address of this very class, which TRbAutosearchGroups::SetFields casts
    // back to.
    void* EngineObject() override { return this; }

private:
    Rb::TAutoSearchDef FDefinition;
    int32_t FTag = 0;
    QString FExpression;
    // Copy of the values the last expression gave. With 1, 2 here and 1, 3 in the definition, the
    // stored text is out of date and a new one is formatted.
    QStringList FExpressionValues;
};

// Fields gathered under one name, in the order they were added. Adding null is ignored; a field
// added twice is listed twice.
class TRbAutoSearchGroup final : public TRbCounted<iTvhAutoSearchGroup> {
public:
    TRbAutoSearchGroup();

    void GetName(QString& name) override { name = FName; }
    void SetName(const QString& name) override { FName = name; }
    void GetField(int32_t index, iTvhAutoSearchField*& field) override;
    void AddField(iTvhAutoSearchField* field) override;
    int32_t FieldCount() override { return int32_t(FFields.size()); }

private:
    QString FName;
    // Each entry keeps its field alive, since a field is freed by its last Release.
    std::vector<TvhIntf<iTvhAutoSearchField>> FFields;
};

// Groups of auto-search fields, one per table, in the order the tables first occur.
class TRbAutosearchGroups final : public TRbCounted<iTvhAutosearchGroups> {
public:
    TRbAutosearchGroups();

    void GetGroup(int32_t index, iTvhAutoSearchGroup*& group) override;
    void Assign(iTvhAutosearchGroups* source) override;
    void SetFields(const QList<void*>& fields) override;
    int32_t GroupCount() override { return int32_t(FGroups.size()); }

private:
    std::vector<TvhIntf<iTvhAutoSearchGroup>> FGroups;
};
