#pragma once

#include "platform/reportengine/RbCounted.h"

// The data pipeline: the name under which the program's data set feeds the report, and whether it does.
class TRbPipeline final : public TRbCounted<iTppDBPipeline> {
public:
    TRbPipeline() : TRbCounted(IID_iTppDBPipeline) {}

    void SetUserName(const QString& userName) override { FUserName = userName; }
    void SetName(const QString& name) override { FName = name; }
    void SetVisible(bool value) override { FVisible = value; }
    void SetReportHandle(void* handle) override { FReportHandle = handle; }

    const QString& UserName() const { return FUserName; }
    const QString& Name() const { return FName; }
    bool Visible() const { return FVisible; }
    void* ReportHandle() const { return FReportHandle; }

private:
    QString FUserName = QStringLiteral("Dane");
    QString FName;
    bool FVisible = false;
    void* FReportHandle = nullptr;
};
