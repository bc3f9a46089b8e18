/*
 * Runs a bar of ten buttons that are created once and then shown, placed and enabled as settings
 * change. ArrangeButtons sizes the bar and gives slots to the buttons whose bit is set in
 * FButtons, while RefreshButtons decides which of them are enabled. The data link calls
 * RefreshButtons on each of its notifications, so the enabled state follows the data set without
 * polling. A click does no data work here: it goes out through OnEditButtonClick with the button's
 * type and key code.
 */
#include "controls/buttons/vhEditBtns.h"

#include "controls/images/vhPngImageList.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/DataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbTransaction.h"

#include <QPainter>

#include <bit>

namespace {

constexpr int HorizontalStep = 38;
constexpr int VerticalStep = 28;
// Both sides together: the frame line is half of this, so content starts 2 pixels in.
constexpr int BarBorder = 4;
// The positions of the custom buttons when they keep their default order.
constexpr int FirstCustomPosition = 7;

struct TButtonInfo {
    Global::Tklawisz Key;
    const char* Glyph;
};

// Indexed by TvhEditBtnType, so the rows must keep the enum's order. The three custom types have
// no glyph resource and report F0 as their key.
constexpr std::array<TButtonInfo, EditBtnTypeCount> ButtonInfo{{
    {Global::F2, "BTN_F2"},
    {Global::F3, "BTN_F3"},
    {Global::CtrlF3, "BTN_CF3"},
    {Global::F5, "BTN_F5"},
    {Global::F8, "BTN_F8"},
    {Global::CtrlUp, "BTN_CUP"},
    {Global::CtrlDown, "BTN_CDOWN"},
    {Global::F0, nullptr},
    {Global::F0, nullptr},
    {Global::F0, nullptr},
}};

bool IsCustom(TvhEditBtnType type) { return type >= ebtCustom1; }

// A glyph of the image with its grey twin beside it, as the two-state glyphs are.
QPixmap TwoStateGlyph(const QPixmap& image)
{
    // Converting to 32 bits first gives every pixel its own colour and alpha, which setPixelColor
    // needs; it can't write to palette images.
    QImage grey = image.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const QColor c = grey.pixelColor(x, y);
            const int g = qGray(c.rgb());
            // The grey twin keeps the shape at half opacity: an opaque pixel's alpha of 255
            // becomes 127, and a transparent one stays 0.
            grey.setPixelColor(x, y, QColor(g, g, g, c.alpha() / 2));
        }
    }
    // A 16 by 16 image gives a 32 by 16 glyph, normal half on the left and grey half on the right.
    QPixmap glyph(image.width() * 2, image.height());
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.drawPixmap(0, 0, image);
    painter.drawImage(image.width(), 0, grey);
    return glyph;
}

} // namespace

namespace vhEditBtnsState {

// Answers false for a null data set, another kind of data set, or one without a transaction, so
// these count as modifiable in TvhEditBtns::Modifiable.
bool IsReadOnlyTransaction(const TDataSet* dataSet)
{
    const auto* fbDataSet = dynamic_cast<const TFbDataSet*>(dataSet);
    if (fbDataSet == nullptr || fbDataSet->Transaction() == nullptr)
        return false;
    const TFbTransaction* transaction = fbDataSet->Transaction();
    return transaction->TPBMode() == TTPBMode::tpbDefault
           && transaction->TRParams().contains(QStringLiteral("read"), Qt::CaseInsensitive);
}

} // namespace vhEditBtnsState

TvhEditButton::TvhEditButton(TvhEditBtnType type, TvhEditBtns* bar) : TvhSpeedButton(bar), FBtnType(type), FBar(bar)
{
    SetFlat(true);
    setText(QString());
    setObjectName(QStringLiteral("EditBtn%1").arg(int(type)));
    // Stays hidden until the bar's PlaceButton gives it a slot.
    hide();
}

Global::Tklawisz TvhEditButton::Klawisz() const { return ButtonInfo.at(FBtnType).Key; }

void TvhEditButton::LoadImage()
{
    if (!FLoadImage)
        return;
    // Standard types must return here, since the code below treats every type other than the first
    // two custom ones as the third.
    if (!IsCustom(FBtnType)) {
        SetGlyph(QPixmap(QStringLiteral(":/buttons/%1.png").arg(QLatin1String(ButtonInfo.at(FBtnType).Glyph))));
        return;
    }
    const int index = FBtnType == ebtCustom1   ? FBar->Custom1ImageIndex()
                      : FBtnType == ebtCustom2 ? FBar->Custom2ImageIndex()
                                               : FBar->Custom3ImageIndex();
    const QPixmap image = FBar->ImageList() != nullptr ? FBar->ImageList()->Image(index) : QPixmap();
    // With no list or no image, an empty pixmap replaces the glyph, so an old picture doesn't
    // linger.
    SetGlyph(image.isNull() ? QPixmap() : TwoStateGlyph(image));
}

void TvhEditBtnsDataLink::ActiveChanged() { FEditBtns->RefreshButtons(); }
void TvhEditBtnsDataLink::DataSetChanged() { FEditBtns->RefreshButtons(); }
void TvhEditBtnsDataLink::EditingChanged() { FEditBtns->RefreshButtons(); }

const QString TvhEditBtns::DefaultHints =
    QStringLiteral("Pokaż (F2);Dodaj (F3);Kopiuj (Ctrl-F3);Popraw (F5);Usuń (F8);Przesuń w górę;Przesuń w dół");

TvhEditBtns::TvhEditBtns(QWidget* parent) : QFrame(parent), FDataLink(std::make_unique<TvhEditBtnsDataLink>(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BarBorder / 2);
    for (int i = 0; i < EditBtnTypeCount; ++i) {
        auto* button = new TvhEditButton(TvhEditBtnType(i), this);
        FBtnsTable.at(i) = button;
        connect(button, &QToolButton::clicked, this, [this, button] { ButtonClick(button); });
    }
    // Must run before ArrangeButtons: the field's default order of 0 would put all three custom
    // buttons in front of the first standard one.
    for (int i = 0; i < 3; ++i)
        FCustom.at(i).ButtonOrder = FirstCustomPosition + i;
    for (TvhEditButton* button : FBtnsTable)
        button->LoadImage();
    ApplyHints();
    ArrangeButtons();
    RefreshButtons();
}

TvhEditBtns::~TvhEditBtns()
{
    // The link holds a plain pointer to this bar, so it goes first, while the other members still
    // exist.
    FDataLink.reset();
}

void TvhEditBtns::SetButtons(TvhEditBtnsType value)
{
    if (value == FButtons)
        return;
    // An empty set is ignored and the previous buttons stay.
    if (value != 0)
        FButtons = value;
    ArrangeButtons();
}

void TvhEditBtns::SetDisabledButtons(TvhEditBtnsType value)
{
    FDisabledButtons = value;
    RefreshButtons();
}

void TvhEditBtns::SetOrientation(TvhEditBtnOrient value)
{
    if (value == FOrientation)
        return;
    // Each permission belongs to one orientation, so a switch drops both and the bar returns to
    // its computed size.
    FAllowCustomWidth = false;
    FAllowCustomHeight = false;
    FOrientation = value;
    ArrangeButtons();
}

void TvhEditBtns::SetAllowCustomWidth(bool value)
{
    // Kept only for a horizontal bar, so set the orientation before this.
    FAllowCustomWidth = value && FOrientation == eboHorizontal;
    ArrangeButtons();
}

void TvhEditBtns::SetAllowCustomHeight(bool value)
{
    FAllowCustomHeight = value && FOrientation == eboVertical;
    ArrangeButtons();
}

void TvhEditBtns::SetDataSource(TDataSource* source)
{
    FDataLink->SetDataSource(source);
    // Without this, the destruction of the former source would clear the link to the new one.
    disconnect(FSourceDestroyed);
    if (source != nullptr)
        FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
    RefreshButtons();
}

void TvhEditBtns::SetHint(const QString& value)
{
    FHint = value;
    ApplyHints();
}

void TvhEditBtns::ApplyHints()
{
    const QString& hints = FHint.isEmpty() ? DefaultHints : FHint;
    for (int i = 0; i < EditBtnTypeCount; ++i) {
        // A bar hint supplies all ten tooltips, with fields counted from 1. Without one, the
        // defaults cover the seven standard buttons and the custom ones use their own hints below.
        if (i < ebtCustom1 || !FHint.isEmpty())
            FBtnsTable.at(i)->setToolTip(Global::GetNazwaPola(hints, i + 1));
    }
    if (FHint.isEmpty()) {
        for (int i = 0; i < 3; ++i)
            FBtnsTable.at(ebtCustom1 + i)->setToolTip(FCustom.at(i).Hint);
    }
}

void TvhEditBtns::SetTag(int value)
{
    FTag = value;
    setProperty("Tag", value);
    for (TvhEditButton* button : FBtnsTable)
        button->setProperty("Tag", value);
}

void TvhEditBtns::SetEnabledFromDataSet(bool value)
{
    FEnabledFromDataSet = value;
    RefreshButtons();
}

void TvhEditBtns::SetEnabled(bool value)
{
    setEnabled(value);
    // When the buttons follow the data set, their own flags are left alone; Qt disables them along
    // with the bar and restores them with it.
    if (!FEnabledFromDataSet) {
        for (TvhEditButton* button : FBtnsTable)
            button->setEnabled(value);
    }
}

void TvhEditBtns::SetCustomHint(int c, const QString& value)
{
    FCustom.at(c).Hint = value;
    FBtnsTable.at(ebtCustom1 + c)->setToolTip(value);
}

void TvhEditBtns::SetCustomImageIndex(int c, int value)
{
    FCustom.at(c).ImageNo = value;
    FBtnsTable.at(ebtCustom1 + c)->LoadImage();
}

void TvhEditBtns::SetCustomButtonOrder(int c, int value)
{
    // An order from 0 to 6 puts the button in front of the standard one at that position; its own
    // position, 7 + c, keeps it at the end.
    FCustom.at(c).ButtonOrder = value;
    ArrangeButtons();
}

void TvhEditBtns::SetImageList(TvhPngImageList* value)
{
    // Drops the former list's signal, so its changes no longer reload the glyphs of this bar.
    disconnect(FImageChangeLink);
    FImageList = value;
    if (value != nullptr) {
        FImageChangeLink = connect(value, &TvhPngImageList::Changed, this, [this] {
            for (TvhEditButton* button : FBtnsTable)
                button->LoadImage();
        });
    }
    for (TvhEditButton* button : FBtnsTable)
        button->LoadImage();
}

int TvhEditBtns::GetBtnCount() const { return std::popcount(unsigned(FButtons)); }

void TvhEditBtns::ButtonClick(TvhEditButton* button)
{
    // Calling an empty std::function throws, so a bar without a handler ignores clicks.
    if (OnEditButtonClick)
        OnEditButtonClick(this, button->BtnType(), button->Klawisz());
}

void TvhEditBtns::PlaceButton(TvhEditButton* button, int& slot)
{
    // A button outside the set takes no slot, so the next one closes the gap.
    if ((FButtons & EditBtnBit(button->BtnType())) == 0) {
        button->move(button->x(), -100);
        button->hide();
        return;
    }
    const QPoint origin = contentsRect().topLeft();
    if (FOrientation == eboHorizontal)
        button->setGeometry(origin.x() + slot * HorizontalStep, origin.y(), HorizontalStep, 22);
    else
        button->setGeometry(origin.x(), origin.y() + slot * VerticalStep, 30, VerticalStep);
    button->show();
    ++slot;
}

void TvhEditBtns::ArrangeButtons()
{
    // The resize below can call resizeEvent, which comes back here; the flag stops that recursion.
    if (FArranging)
        return;
    FArranging = true;
    const int n = GetBtnCount();
    if (FOrientation == eboHorizontal) {
        const int w = n * HorizontalStep + BarBorder;
        // The default three buttons need 3 * 38 + 4 = 118 pixels. A larger width survives only
        // with the permission, a smaller one never does.
        resize(FAllowCustomWidth && width() > w ? width() : w, 26);
    } else {
        const int h = n * VerticalStep + BarBorder;
        resize(34, FAllowCustomHeight && height() > h ? height() : h);
    }
    for (TvhEditButton* button : FBtnsTable) {
        button->hide();
        button->move(button->x(), -100);
    }
    int slot = 0;
    for (int j = 0; j < EditBtnTypeCount; ++j) {
        // A custom button with a changed order is skipped at its own position. With order 2,
        // custom button 1 is placed by the inner loop at j = 2, just before ebtKopiuj, and passed
        // over at j = 7.
        if (j >= FirstCustomPosition && FCustom.at(j - FirstCustomPosition).ButtonOrder != j)
            continue;
        for (int c = 0; c < 3; ++c) {
            if (FirstCustomPosition + c != j && FCustom.at(c).ButtonOrder == j)
                PlaceButton(FBtnsTable.at(ebtCustom1 + c), slot);
        }
        PlaceButton(FBtnsTable.at(j), slot);
    }
    FArranging = false;
}

void TvhEditBtns::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Snaps the bar back to its computed size after a resize from outside, unless a larger one is
    // permitted.
    ArrangeButtons();
}

bool TvhEditBtns::Modifiable() const
{
    // With this flag set the transaction isn't examined at all, and the editing buttons are not
    // held back by it.
    if (FTransactionReadOnly)
        return true;
    return !vhEditBtnsState::IsReadOnlyTransaction(FDataLink->DataSet());
}

void TvhEditBtns::RefreshButtons()
{
    const auto allowed = [this](int type) { return (FDisabledButtons & (1u << type)) == 0; };
    // Here only FDisabledButtons counts, and the data set is not consulted.
    if (!FEnabledFromDataSet) {
        for (int i = 0; i < EditBtnTypeCount; ++i)
            FBtnsTable.at(i)->setEnabled(allowed(i));
        return;
    }
    const bool source = FDataLink->DataSource() != nullptr;
    const TDataSet* dataSet = FDataLink->DataSet();
    // The later data set calls rely on this short circuit, which keeps a null data set from being
    // used.
    const bool active = source && dataSet != nullptr && dataSet->Active();
    const bool editing = active && FDataLink->Editing();
    // Being at the beginning and the end at once means there are no rows.
    const bool empty = active && dataSet->Bof() && dataSet->Eof();
    const bool modifiable = Modifiable();
    // Without a source every button that isn't in FDisabledButtons is enabled. With one, row
    // operations need an open data set with a row, no edit in progress and a modifiable
    // transaction.
    const bool rows = !source || (active && !empty && !editing && modifiable);
    // Needs a row but not a modifiable transaction, so it stays available when the transaction
    // only reads; ebtDodaj below is the reverse and works on an empty data set.
    FBtnsTable.at(ebtPokaz)->setEnabled(allowed(ebtPokaz) && (!source || (active && !empty && !editing)));
    FBtnsTable.at(ebtDodaj)->setEnabled(allowed(ebtDodaj) && (!source || (active && !editing && modifiable)));
    for (int type : {ebtKopiuj, ebtPopraw, ebtUsun, ebtDoGory, ebtWDol})
        FBtnsTable.at(type)->setEnabled(allowed(type) && rows);
    for (int c = 0; c < 3; ++c) {
        const int type = ebtCustom1 + c;
        const TCustomButton& custom = FCustom.at(c);
        bool enabled = false;
        if (!allowed(type))
            enabled = false;
        else if (!source)
            enabled = true;
        else if (custom.EnabledWhenF2 && !modifiable && !empty)
            enabled = true;
        else
            enabled = active && (!empty || custom.EnabledWhenEmpty) && !editing && modifiable;
        FBtnsTable.at(type)->setEnabled(enabled);
    }
}
