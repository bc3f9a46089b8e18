#pragma once

#include <QScrollArea>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class TDataSource;
class TDBfieldsDataLink;
class TField;
class TvhSpeedButton;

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
    bool Win10Look() const { return fWin10Look; }
    void SetWin10Look(bool AValue) { fWin10Look = AValue; }
    // The height of memo boxes; a memo field is shown in a box only when it is greater than 1.
    int WysokoscMema() const { return FWysokoscMema; }
    void SetWysokoscMema(int AValue) { FWysokoscMema = AValue; }
    bool DisplayQueryFieldsBtn() const { return FDisplayQueryFieldsBtn; }
    // The corner button that lets the user choose the fields.
    void SetDisplayQueryFieldsBtn(bool AValue);
    TvhSpeedButton* QueryFieldsBtn() const { return FqueryFieldsBtn; }
    // Told of the corner button's click; the field chooser answers through SetVisibleFields.
    std::function<void()> OnQueryFields;
    std::function<void(const QString& FieldName, bool& Accept)> OnAcceptField;
    std::function<void()> OnDblClick;
    // The rows are rebuilt when a field acceptance handler decides which of them are shown.
    void CheckFieldAccept();

    const QList<QLabel*>& Labels() const { return Flabels; }
    // A text value is a label, a memo value a read-only text box.
    const QList<QWidget*>& Values() const { return FDBtext; }
    QString ValueText(int AIndex) const;
    bool DwieKolumny() const { return dwieDoD; }
    // The lowest bottom and the rightmost edge of the rows' controls.
    int ContentBottom() const;
    int ContentRight() const;

    // Called by the data link.
    void ActiveChanged(bool AActive);
    void RecordChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Przebuduj();
    void UlozEtykiety();
    void UlozPrzycisk();
    QFont CzcionkaEtykiet() const;
    QFont CzcionkaWartosci() const;
    QColor KolorEtykiet() const;
    static bool PoleDozwolone(const TField* AField);

    std::unique_ptr<TDBfieldsDataLink> FdataLink;
    QWidget* FTresc = nullptr;
    QString FVisibleFields;
    bool FActive = false;
    QList<QLabel*> Flabels;
    QList<QWidget*> FDBtext;
    QList<TField*> FPola;
    bool dwieDoD = false;
    bool FSetLabelPositionInProgress = false;
    TvhSpeedButton* FqueryFieldsBtn = nullptr;
    bool FDisplayQueryFieldsBtn = false;
    bool FVisibleDataControls = true;
    int FWysokoscMema = 0;
    bool fWin10Look = false;
};
