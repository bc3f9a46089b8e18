/*
 * Shows chosen fields of the current record as rows of caption and value controls, fed by a data
 * link. Opening the data set or changing the field list runs Przebuduj, which creates the
 * controls, fills them through RecordChanged and places them with UlozEtykiety. Moving to another
 * record only refreshes the texts. Flabels, FDBtext and FPola are parallel lists, so index i means
 * the same row in all three and they must be filled and cleared together.
 */
#include "windows/info/DBfieldsInfo.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/buttons/vhStyle.h"
#include "database/DefFields.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "windows/forms/fRE_formaPODSTAWA.h"
#include "windows/info/URLLabel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

// Forwards data set notifications to the panel. Scrolling and field changes both refresh every
// value, whichever field changed.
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
    : QScrollArea(parent), FdataLink(std::make_unique<TDBfieldsDataLink>(this)), fWin10Look(StyleIsWin10Look())
{
    setFrameShape(QFrame::NoFrame);
    // The scroll area owns this content widget but does not resize it, as widgetResizable is off
    // by default; UlozEtykiety sets its size from the rows.
    FTresc = new QWidget;
    setWidget(FTresc);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // A child of the panel rather than of the scrolled content, so it stays in its corner while
    // the rows scroll.
    FqueryFieldsBtn = new TvhSpeedButton(this);
    FqueryFieldsBtn->setObjectName(QStringLiteral("FIELDS"));
    FqueryFieldsBtn->setFixedSize(16, 16);
    FqueryFieldsBtn->setAutoRaise(true);
    FqueryFieldsBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    FqueryFieldsBtn->setToolTip(QStringLiteral("Ustaw kolumny do wyświetlania"));
    FqueryFieldsBtn->hide();
    connect(FqueryFieldsBtn, &QToolButton::clicked, this, [this] {
        if (FActive && OnQueryFields)
            OnQueryFields();
    });
}

// Detaches the link while the panel's members still exist, because its callbacks run into this
// object.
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
    // While the data set is closed the list is only stored; ActiveChanged builds the rows on
    // opening.
    if (FActive)
        Przebuduj();
}

void TDBfieldsInfo::SetDisplayQueryFieldsBtn(bool AValue)
{
    FDisplayQueryFieldsBtn = AValue;
    FqueryFieldsBtn->setVisible(AValue);
    UlozPrzycisk();
}

void TDBfieldsInfo::CheckFieldAccept()
{
    // Without a handler every allowed field is accepted, so there is nothing to decide again.
    if (OnAcceptField && FActive)
        Przebuduj();
}

void TDBfieldsInfo::ActiveChanged(bool AActive)
{
    const bool zmiana = AActive != FActive;
    FActive = AActive;
    // Only the step from closed to open builds rows. Closing keeps the controls and goes to
    // RecordChanged, which blanks their texts.
    if (AActive && zmiana)
        Przebuduj();
    else
        RecordChanged();
}

// Fields of types not listed here get no row, even when FVisibleFields names them.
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

QFont TDBfieldsInfo::CzcionkaEtykiet() const { return zg_InterfaceProp ? zg_InterfaceProp->GridTitleFont : font(); }

QFont TDBfieldsInfo::CzcionkaWartosci() const { return zg_InterfaceProp ? zg_InterfaceProp->GridFont : font(); }

QColor TDBfieldsInfo::KolorEtykiet() const
{
    const QColor color = palette().color(QPalette::WindowText);
    return fWin10Look ? Global::LightenColor(color, 34) : color;
}

void TDBfieldsInfo::Przebuduj()
{
    qDeleteAll(Flabels);
    qDeleteAll(FDBtext);
    Flabels.clear();
    FDBtext.clear();
    FPola.clear();
    const TDataSet* dataSet = FdataLink->DataSet();
    // The old rows are already gone at this point, so a panel without a data set ends up empty.
    if (dataSet == nullptr)
        return;
    const int32_t count = Global::GetIloscPol(FVisibleFields);
    for (int32_t i = 1; i <= count; ++i) {
        TField* field = dataSet->FindField(Global::GetNazwaPola(FVisibleFields, i));
        if (field == nullptr || !PoleDozwolone(field))
            continue;
        // The handler gets this by reference and vetoes a row by setting it to false; leaving it
        // alone accepts the field.
        bool accept = true;
        if (OnAcceptField)
            OnAcceptField(field->FieldName(), accept);
        if (!accept)
            continue;
        // Thirty dots follow the caption in the classic look. The label is later made narrower
        // than its text, so the dots are cut off where the value starts.
        auto* label = new QLabel(fWin10Look ? field->DisplayLabel() + u':' : field->DisplayLabel() + QString(30, u'.'),
                                 FTresc);
        label->setFont(CzcionkaEtykiet());
        label->setToolTip(GetFieldOpisPola(field));
        QWidget* value = nullptr;
        if (field->DataType() == ftMemo && FWysokoscMema > 1) {
            auto* memo = new QPlainTextEdit(FTresc);
            memo->setReadOnly(true);
            memo->setFrameShape(QFrame::NoFrame);
            memo->resize(200, FWysokoscMema);
            value = memo;
        } else {
            auto* text = new QLabel(FTresc);
            text->resize(200, text->height());
            value = text;
        }
        value->setFont(CzcionkaWartosci());
        value->setVisible(FVisibleDataControls);
        Flabels << label;
        FDBtext << value;
        FPola << field;
    }
    // Texts must be filled before the layout, which sizes value labels by their content and checks
    // them for line breaks.
    RecordChanged();
    UlozEtykiety();
}

QString TDBfieldsInfo::ValueText(int AIndex) const
{
    QWidget* value = FDBtext.at(AIndex);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(value))
        return memo->toPlainText();
    // The cast relies on Przebuduj creating only text boxes and labels as values. AIndex must be a
    // valid row index.
    return static_cast<QLabel*>(value)->text();
}

void TDBfieldsInfo::RecordChanged()
{
    for (int i = 0; i < FDBtext.size(); ++i) {
        // FPola is read only while the data set is active; a closed one gives empty texts without
        // touching the field pointers.
        const QString text = FActive ? FPola[i]->DisplayText() : QString();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(FDBtext[i])) {
            memo->setPlainText(text);
            continue;
        }
        auto* label = static_cast<QLabel*>(FDBtext[i]);
        label->setText(text);
        // UlozEtykiety gives some labels a fixed width of 250, which makes their minimum nonzero.
        // Those keep their width here, and the others grow or shrink with the new text.
        if (label->minimumWidth() == 0)
            label->adjustSize();
        if (FVisibleDataControls)
            TURLLabel::CheckWWW(label);
    }
}

void TDBfieldsInfo::SetVisibleDataControls(bool AValue)
{
    if (AValue == FVisibleDataControls)
        return;
    FVisibleDataControls = AValue;
    for (QWidget* value : FDBtext) {
        value->setVisible(AValue);
        if (auto* label = qobject_cast<QLabel*>(value))
            TURLLabel::CheckWWW(label);
    }
}

// Places all rows from the top, in one column or two, then sizes the content widget to fit them.
// It needs the value texts to be set already.
void TDBfieldsInfo::UlozEtykiety()
{
    const int n = int(Flabels.size());
    // Resizing the content can show or hide scroll bars and so reach resizeEvent; the flag stops a
    // second layout from starting inside this one.
    if (n == 0 || n != FDBtext.size() || FSetLabelPositionInProgress)
        return;
    FSetLabelPositionInProgress = true;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    dwieDoD = false;
    const QFont tytul = CzcionkaEtykiet();
    const QFont dane = CzcionkaWartosci();
    const int wysTytulu = Global::TextExtentInFont(QStringLiteral("W"), &tytul, u'H');
    const int wysDanych = Global::TextExtentInFont(QStringLiteral("W"), &dane, u'H');
    // Text heights of 13 for captions and 16 for values give rows of 21 pixels, with captions
    // moved 3 down.
    const int wiersz = std::max(wysTytulu, wysDanych) + 5;
    // The smaller text sits lower, so that both share one baseline.
    const int przesEtykiety = wysDanych > wysTytulu ? wysDanych - wysTytulu : 0;
    const int przesWartosci = wysDanych > wysTytulu ? 0 : (wysTytulu - wysDanych) / 2;
    const bool szeroki = width() > SzerokoscDwochKolumn;
    // Index of the last row in the left column, which takes the extra row of an odd count: 5 rows
    // give 2, so rows 0 to 2 go left and 3 to 4 go right.
    const int polowa = (n - 1) / 2;
    // The caption is measured up to the label text and three dots, not the whole row of dots.
    const auto szerokosc = [&](int from, int to) {
        int widest = 0;
        for (int i = from; i <= to; ++i) {
            // For "Nazwa" followed by its dots, ".." is found at 5 and the first 8 characters,
            // "Nazwa...", are measured.
            const QString text = fWin10Look ? Flabels[i]->text() + QStringLiteral("    ")
                                            : Flabels[i]->text().left(Flabels[i]->text().indexOf(QStringLiteral("..")) + 3);
            widest = std::max(widest, Global::TextExtentInFont(text, &tytul, u'W'));
        }
        return widest;
    };
    const QColor kolorEtykiet = KolorEtykiet();
    int labelWidth = szerokosc(0, szeroki ? polowa : n - 1);
    int x = 0;
    int y = 0;
    int zakres = 0;
    for (int i = 0; i < n; ++i) {
        if (szeroki && i == polowa + 1) {
            // Computed from the left column's caption width before that is replaced. With 100,
            // left values span 110 to 360 and right captions start at 370, leaving a gap of 10.
            x = labelWidth + 265;
            labelWidth = szerokosc(polowa + 1, n - 1);
            y = 0;
            dwieDoD = true;
        }
        QLabel* label = Flabels[i];
        label->setGeometry(x + 5, przesEtykiety + y + 5 - (fWin10Look ? 1 : 0), labelWidth, wiersz);
        QPalette paletaEtykiety = label->palette();
        paletaEtykiety.setColor(QPalette::WindowText, kolorEtykiet);
        label->setPalette(paletaEtykiety);
        label->show();
        QWidget* value = FDBtext[i];
        value->move(x + labelWidth + 10, przesWartosci + y + 5);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(value)) {
            if (zg_InterfaceProp) {
                QPalette paleta = memo->palette();
                paleta.setColor(QPalette::Base, Global::ColorToQColor(zg_InterfaceProp->KolorTabel));
                memo->setPalette(paleta);
            }
            memo->setFixedSize(250, FWysokoscMema);
            y += FWysokoscMema;
        } else {
            auto* text = static_cast<QLabel*>(value);
            QFont czcionka = dane;
            czcionka.setUnderline(!fWin10Look);
            text->setFont(czcionka);
            // Left-column values get a fixed width so that long texts cannot run into the right
            // column. Texts with line breaks get the same width in either column.
            if ((szeroki && !dwieDoD) || text->text().contains(u'\n')) {
                text->setFixedWidth(250);
            } else {
                // Lifts the fixed width an earlier layout may have set; otherwise adjustSize could
                // not fit the text and RecordChanged would skip this label.
                text->setMinimumWidth(0);
                text->setMaximumWidth(QWIDGETSIZE_MAX);
                text->adjustSize();
            }
            y += wiersz;
        }
        // Keeps the lower end of the two columns, since y starts again from 0 for the right one.
        zakres = std::max(zakres, y);
    }
    FTresc->resize(ContentRight() + 5, zakres + 10);
    FSetLabelPositionInProgress = false;
}

// QRect::bottom() is the last pixel inside, so 1 is added: top 5 with height 21 gives 26. Hidden
// values count too, and without rows the result is 0.
int TDBfieldsInfo::ContentBottom() const
{
    int bottom = 0;
    for (const QLabel* label : Flabels)
        bottom = std::max(bottom, label->geometry().bottom() + 1);
    for (const QWidget* value : FDBtext)
        bottom = std::max(bottom, value->geometry().bottom() + 1);
    return bottom;
}

int TDBfieldsInfo::ContentRight() const
{
    int right = 0;
    for (const QLabel* label : Flabels)
        right = std::max(right, label->geometry().right() + 1);
    for (const QWidget* value : FDBtext)
        right = std::max(right, value->geometry().right() + 1);
    return right;
}

void TDBfieldsInfo::UlozPrzycisk()
{
    if (FDisplayQueryFieldsBtn)
        FqueryFieldsBtn->move(width() - FqueryFieldsBtn->width() - 2, height() - FqueryFieldsBtn->height() - 2);
    // Rows scroll in the viewport, a sibling of the button, so the button is raised to stay on top
    // of it.
    FqueryFieldsBtn->raise();
}

void TDBfieldsInfo::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // dwieDoD holds what the last layout used. Going from 600 to 800 pixels with two columns
    // leaves the rows alone, while dropping to 500 lays them out in one.
    if ((width() > SzerokoscDwochKolumn) != dwieDoD)
        UlozEtykiety();
    UlozPrzycisk();
}

void TDBfieldsInfo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QScrollArea::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

bool TDBfieldsInfo::event(QEvent* event)
{
    // Takes the table colour from the interface settings again when told that the grid look
    // changed. Without settings the event goes to the base class like any other.
    if (event->type() == TfRE_formaPODSTAWA::WMRefreshGridLookType && zg_InterfaceProp) {
        QPalette paleta = palette();
        paleta.setColor(QPalette::Base, Global::ColorToQColor(zg_InterfaceProp->KolorTabel));
        setPalette(paleta);
        return true;
    }
    return QScrollArea::event(event);
}
