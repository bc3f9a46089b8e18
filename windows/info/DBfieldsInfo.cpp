#include "windows/info/DBfieldsInfo.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "windows/info/URLLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>

class TDBfieldsDataLink : public TDataLink {
public:
    explicit TDBfieldsDataLink(TDBfieldsInfo* APanel) : FDBfieldsInfo(APanel) {}

protected:
    void ActiveChanged() override { FDBfieldsInfo->ActiveChanged(Active()); }
    void RecordChanged(TField*) override { FDBfieldsInfo->RecordChanged(); }
    void DataSetScrolled(int) override { FDBfieldsInfo->RecordChanged(); }

private:
    TDBfieldsInfo* FDBfieldsInfo;
};

TDBfieldsInfo::TDBfieldsInfo(QWidget* parent)
    : QScrollArea(parent), FdataLink(std::make_unique<TDBfieldsDataLink>(this))
{
    setFrameShape(QFrame::NoFrame);
    FTresc = new QWidget;
    setWidget(FTresc);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

TDBfieldsInfo::~TDBfieldsInfo() { FdataLink->SetDataSource(nullptr); }

TDataSource* TDBfieldsInfo::DataSource() const { return FdataLink->DataSource(); }

void TDBfieldsInfo::SetDataSource(TDataSource* ASource)
{
    FdataLink->SetDataSource(ASource);
    ActiveChanged(FdataLink->Active());
}

void TDBfieldsInfo::SetVisibleFields(const QString& AValue)
{
    FVisibleFields = AValue;
    if (FActive)
        Przebuduj();
}

void TDBfieldsInfo::ActiveChanged(bool AActive)
{
    const bool zmiana = AActive != FActive;
    FActive = AActive;
    if (AActive && zmiana)
        Przebuduj();
    else
        RecordChanged();
}

bool TDBfieldsInfo::PoleDozwolone(const TField* AField)
{
    switch (AField->DataType()) {
    case ftString:
    case ftSmallint:
    case ftInteger:
    case ftCurrency:
    case ftBCD:
    case ftDateTime:
    case ftMemo:
        return true;
    default:
        return false;
    }
}

void TDBfieldsInfo::Przebuduj()
{
    qDeleteAll(Flabels);
    qDeleteAll(FDBtext);
    Flabels.clear();
    FDBtext.clear();
    FPola.clear();
    const TDataSet* dataSet = FdataLink->DataSet();
    if (dataSet == nullptr)
        return;
    const int32_t count = Global::GetIloscPol(FVisibleFields);
    for (int32_t i = 1; i <= count; ++i) {
        TField* field = dataSet->FindField(Global::GetNazwaPola(FVisibleFields, i));
        if (field == nullptr || !PoleDozwolone(field))
            continue;
        bool accept = true;
        if (OnAcceptField)
            OnAcceptField(field->FieldName(), accept);
        if (!accept)
            continue;
        auto* label = new QLabel(Win10Look ? field->DisplayLabel() + u':' : field->DisplayLabel() + QString(30, u'.'),
                                 FTresc);
        auto* value = new QLabel(FTresc);
        value->setVisible(FVisibleDataControls);
        QFont font = value->font();
        font.setUnderline(!Win10Look);
        value->setFont(font);
        Flabels << label;
        FDBtext << value;
        FPola << field;
    }
    RecordChanged();
    UlozEtykiety();
}

void TDBfieldsInfo::RecordChanged()
{
    for (int i = 0; i < FDBtext.size(); ++i) {
        FDBtext[i]->setText(FActive ? FPola[i]->DisplayText() : QString());
        FDBtext[i]->adjustSize();
        if (FVisibleDataControls)
            TURLLabel::CheckWWW(FDBtext[i]);
    }
}

void TDBfieldsInfo::SetVisibleDataControls(bool AValue)
{
    if (AValue == FVisibleDataControls)
        return;
    FVisibleDataControls = AValue;
    for (QLabel* value : FDBtext) {
        value->setVisible(AValue);
        TURLLabel::CheckWWW(value);
    }
}

void TDBfieldsInfo::UlozEtykiety()
{
    const int n = int(Flabels.size());
    if (n == 0 || n != FDBtext.size() || FSetLabelPositionInProgress)
        return;
    FSetLabelPositionInProgress = true;
    dwieDoD = false;
    const QFontMetrics metrics(font());
    const int wiersz = metrics.height() + 5;
    const bool szeroki = width() > SzerokoscDwochKolumn;
    const int polowa = (n - 1) / 2;
    // The caption is measured up to the label text and three dots, not the whole row of dots.
    const auto szerokosc = [&](int from, int to) {
        int widest = 0;
        for (int i = from; i <= to; ++i) {
            const QString text = Win10Look ? Flabels[i]->text() + QStringLiteral("    ")
                                           : Flabels[i]->text().left(Flabels[i]->text().indexOf(QStringLiteral("..")) + 3);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        return widest;
    };
    int labelWidth = szerokosc(0, szeroki ? polowa : n - 1);
    int x = 0;
    int y = 0;
    for (int i = 0; i < n; ++i) {
        if (szeroki && i == polowa + 1) {
            x = labelWidth + 265;
            labelWidth = szerokosc(polowa + 1, n - 1);
            y = 0;
            dwieDoD = true;
        }
        Flabels[i]->setGeometry(x + 5, y + 5 - (Win10Look ? 1 : 0), labelWidth, wiersz);
        Flabels[i]->show();
        QLabel* value = FDBtext[i];
        value->move(x + labelWidth + 10, y + 5);
        if ((szeroki && !dwieDoD) || value->text().contains(u'\n'))
            value->setFixedWidth(250);
        y += wiersz;
    }
    const int rows = dwieDoD ? polowa + 1 : n;
    FTresc->resize(std::max(width() - 2, (dwieDoD ? 2 * (labelWidth + 265) : labelWidth + 260)), rows * wiersz + 10);
    FSetLabelPositionInProgress = false;
}

void TDBfieldsInfo::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if ((width() > SzerokoscDwochKolumn) != dwieDoD)
        UlozEtykiety();
}
