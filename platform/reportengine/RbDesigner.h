/*
 * Holds the settings of the report designer and the report it works on, behind the iTppDesigner
 * interface. The setters store their value and nothing more. ShowDesigner reads the report, the
 * caption, the ini file name and the close handler, so these have to be set before it is called.
 */
#pragma once

#include "platform/reportengine/RbCounted.h"

// The designer object: its settings and the window it opens over one report.
class TRbDesigner final : public TRbCounted<iTppDesigner> {
public:
    explicit TRbDesigner(QObject* owner);

    bool GetAllowSaveToDatabase() override { return FAllowSaveToDatabase; }
    void SetAllowSaveToDatabase(bool value) override { FAllowSaveToDatabase = value; }
    void GetReport(iTvhReport*& report) override;
    void SetReport(iTvhReport* report) override { FReport = TvhIntf<iTvhReport>(report); }
    void GetCaption(QString& caption) override { caption = FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    void GetOnClose(TvhNotifyEvent& handler) override { handler = FOnClose; }
    void SetOnClose(const TvhNotifyEvent& handler) override { FOnClose = handler; }
    void GetIniFileName(QString& fileName) override { fileName = FIniFileName; }
    void SetIniFileName(const QString& fileName) override { FIniFileName = fileName; }
    void SetAllowSaveToFile(bool value) override { FAllowSaveToFile = value; }
    void SetAllowLoadFromFile(bool value) override { FAllowLoadFromFile = value; }
    void SetPreviewZoomMode(int32_t mode) override { FPreviewZoomMode = mode; }
    void SetDataSessionName(const QString& name) override { FDataSessionName = name; }
    void SetDataDictionary(IVhUnknown* dictionary) override { FDataDictionary = TvhIntf<IVhUnknown>(dictionary); }
    void GetDataBaseName(QString& name) override { name = FDataBaseName; }
    void SetDataBaseName(const QString& name) override { FDataBaseName = name; }
    bool ShowDesigner() override;

private:
    // Consulted only for the dialog's parent: a widget is taken directly, otherwise
    // RbEngine::DialogParent decides.
    QObject* FOwner;
    // ShowDesigner answers false while this is null, and otherwise casts it to TRbReport, so it
    // must hold no other implementation of the interface.
    TvhIntf<iTvhReport> FReport;
    QString FCaption;
    TvhNotifyEvent FOnClose;
    // When empty, the dialog neither restores nor stores its geometry.
    QString FIniFileName;
    QString FDataSessionName;
    QString FDataBaseName;
    TvhIntf<IVhUnknown> FDataDictionary;
    int32_t FPreviewZoomMode = 0;
    bool FAllowSaveToDatabase = true;
    bool FAllowSaveToFile = true;
    bool FAllowLoadFromFile = true;
};
