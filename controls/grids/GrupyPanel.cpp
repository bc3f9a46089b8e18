/*
 * Shows a scrolling stack of rows in which the user picks or clears a dictionary group for each
 * kind. A button click reaches RunButton, which hands the current group to the owner's handler by
 * reference and stores the outcome through SetGrupa. The code and name are kept in the labels
 * themselves, so what is displayed is also what Kod and Nazwa return. TGrupyPanel stacks the rows
 * and passes checks and enabling on to them.
 */
#include "controls/grids/GrupyPanel.h"

#include "controls/lists/SlownikBtn.h"
#include "foundation/messages/komunikaty.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TPanelGrupa::TPanelGrupa(QWidget* Aowner, int32_t id_rodzaj, const QString& NazwaRodzaj, bool Wymagany)
    : QFrame(Aowner), Fid_rodzaj(id_rodzaj), FWymagany(Wymagany)
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(RowHeight);
    FlabelRodzaj = new QLineEdit(NazwaRodzaj, this);
    FlabelRodzaj->setFrame(false);
    FlabelRodzaj->setReadOnly(true);
    QFont caption(QStringLiteral("Arial"));
    caption.setPointSize(8);
    caption.setItalic(true);
    // Bold type is how a required kind stands out.
    caption.setBold(Wymagany);
    FlabelRodzaj->setFont(caption);
    QPalette face = FlabelRodzaj->palette();
    // With the button colour as its base and no frame, the read-only edit looks like a label yet
    // can still take the keyboard focus.
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    FlabelRodzaj->setPalette(face);
    FlabelRodzaj->setGeometry(15, 4, QFontMetrics(caption).horizontalAdvance(NazwaRodzaj) + 6, 13);
    FlabelRodzaj->installEventFilter(this);
    FShape = new QFrame(this);
    FShape->setGeometry(35, 10, 380, 3);
    FShape->setAutoFillBackground(true);
    QPalette rule = FShape->palette();
    rule.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));
    FShape->setPalette(rule);
    FSlownikBtn = new TSlownikBtn(this);
    FSlownikBtn->setGeometry(15, 20, 38, 25);
    FSlownikBtn->SetSlowButtons(TSlowBtns{btDictionary, btClear});
    // The handler member is read at the time of the click, so the owner may assign it after the
    // row is built.
    FSlownikBtn->OnDictionaryBtnClick = [this](QObject*) { RunButton(OnBtnClick); };
    FSlownikBtn->OnClearBtnClick = [this](QObject*) { RunButton(OnClearClick); };
    QFont code(QStringLiteral("Arial"));
    code.setPointSize(9);
    code.setBold(true);
    FlabelKod = new QLabel(QStringLiteral("-"), this);
    FlabelKod->setFont(code);
    FlabelKod->move(41, 18);
    QFont name(QStringLiteral("Arial"));
    name.setPointSize(9);
    FlabelNazwa = new QLabel(QStringLiteral("-"), this);
    FlabelNazwa->setFont(name);
    FlabelNazwa->move(41, 31);
}

QString TPanelGrupa::Kod() const { return FlabelKod->text(); }

QString TPanelGrupa::Nazwa() const { return FlabelNazwa->text(); }

bool TPanelGrupa::eventFilter(QObject* watched, QEvent* event)
{
    // The strip's keys work while the caption has the focus.
    if (watched == FlabelRodzaj && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The key is not consumed: the call below still lets the caption receive it.
        FSlownikBtn->ProcessKeyDown(key->key(), key->modifiers());
    }
    return QFrame::eventFilter(watched, event);
}

void TPanelGrupa::RunButton(const TGrupaBtnClick& event)
{
    if (!event)
        return;
    // The handler works on copies; any value it leaves alone is written back unchanged.
    int32_t id = Fid_Grupa;
    QString code = Kod();
    QString name = Nazwa();
    bool none = FZerowaGrupa;
    event(this, Fid_rodzaj, id, code, name, none);
    SetGrupa(id, code, name, none);
}

void TPanelGrupa::SetGrupa(int32_t id_Grupa, const QString& kodGrupy, const QString& nazwaGrupy, bool Zerowa)
{
    Fid_Grupa = id_Grupa;
    FZerowaGrupa = Zerowa;
    FlabelKod->setText(kodGrupy);
    // The labels are placed by hand with no layout, so they must be resized to fit each new text.
    FlabelKod->adjustSize();
    FlabelNazwa->setText(nazwaGrupy);
    FlabelNazwa->adjustSize();
}

bool TPanelGrupa::CheckRequiredData(bool WithMessage, bool WithSetFocus)
{
    // The Zerowa flag alone decides whether a group is lacking; neither the id nor the label text
    // is looked at.
    if (!FWymagany || !FZerowaGrupa)
        return true;
    if (WithMessage)
        Inf(QStringLiteral("Określenie grupy dla rodzaju ") + u'"' + FlabelRodzaj->text() + u'"' +
                QStringLiteral(" jest wymagane."),
            100);
    // The caption gets the focus because its event filter passes keys on to the dictionary
    // buttons.
    if (WithSetFocus)
        FlabelRodzaj->setFocus();
    return false;
}

TGrupyPanel::TGrupyPanel(QWidget* parent) : QScrollArea(parent), FRows(new QWidget(this))
{
    setWidget(FRows);
    // The area does not stretch FRows, so AddRodzaj has to enlarge it for the scroll range to
    // grow.
    setWidgetResizable(false);
    FRows->resize(420, 10);
}

TPanelGrupa* TGrupyPanel::AddRodzaj(int32_t id_rodzaj, const QString& NazwaRodzaj, bool Wymagany)
{
    auto* row = new TPanelGrupa(FRows, id_rodzaj, NazwaRodzaj, Wymagany);
    // The third row lands at 2 * 54 + 10 = 118 and FRows becomes 172 high. The row must not be in
    // the list yet, as the list's size serves as its index.
    row->move(0, int(FpanelsList.size()) * TPanelGrupa::RowHeight + 10);
    row->resize(std::max(420, row->LabelRodzaj()->width() + 15), TPanelGrupa::RowHeight);
    // The vector holds plain pointers; the rows belong to FRows as their Qt parent.
    FpanelsList.push_back(row);
    FRows->resize(std::max(FRows->width(), row->width()), row->y() + row->height());
    // A child added to a parent that is already visible stays hidden until shown.
    row->show();
    return row;
}

bool TGrupyPanel::CheckRequiredData(bool WithMessage, bool WithSetFocus)
{
    // Stopping at the first row that fails gives one message and one change of focus, not one for
    // every lacking group.
    for (TPanelGrupa* row : FpanelsList)
        if (!row->CheckRequiredData(WithMessage, WithSetFocus))
            return false;
    return true;
}

void TGrupyPanel::SetControlsEnable(bool aEnable)
{
    for (TPanelGrupa* row : FpanelsList)
        row->SlownikBtn()->SetEnabled(aEnable);
}

void TGrupyPanel::SetFocusFirst()
{
    if (!FpanelsList.empty())
        FpanelsList.front()->LabelRodzaj()->setFocus();
}
