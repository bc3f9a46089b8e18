#pragma once

#include <QScrollArea>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class TDataSource;
class TDBfieldsDataLink;
class TField;

// The current record of a data source as "label....... value" rows, in two columns when the panel is
// wider than 595 pixels. Values that look like web addresses become links.
class TDBfieldsInfo : public QScrollArea {
    Q_OBJECT

public:
    explicit TDBfieldsInfo(QWidget* parent = nullptr);
    ~TDBfieldsInfo() override;

    static constexpr int SzerokoscDwochKolumn = 595;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* ASource);
    const QString& VisibleFields() const { return FVisibleFields; }
    // The ";"-named fields to show, in order; rebuilt at once over an open data set.
    void SetVisibleFields(const QString& AValue);
    bool VisibleDataControls() const { return FVisibleDataControls; }
    // Shows or hides the values; shown values are checked for links again.
    void SetVisibleDataControls(bool AValue);
    bool Win10Look = false;
    std::function<void(const QString& FieldName, bool& Accept)> OnAcceptField;

    const QList<QLabel*>& Labels() const { return Flabels; }
    const QList<QLabel*>& Values() const { return FDBtext; }
    bool DwieKolumny() const { return dwieDoD; }

    // Called by the data link.
    void ActiveChanged(bool AActive);
    void RecordChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Przebuduj();
    void UlozEtykiety();
    static bool PoleDozwolone(const TField* AField);

    std::unique_ptr<TDBfieldsDataLink> FdataLink;
    QWidget* FTresc = nullptr;
    QString FVisibleFields;
    bool FActive = false;
    QList<QLabel*> Flabels;
    QList<QLabel*> FDBtext;
    QList<TField*> FPola;
    bool dwieDoD = false;
    bool FSetLabelPositionInProgress = false;
    bool FVisibleDataControls = true;
};
