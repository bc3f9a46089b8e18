/*
 * Paints a tool button as a single frame part, through either the widget's own style or a shared
 * classic one. For sbNone, paintEvent leaves the work to QToolButton; for the other types it opens
 * a painter, exposes it through FCanvas while painting lasts and hands it to DrawPart. DrawPart
 * builds one base option from the enabled, pressed and hover state, copies it into the option the
 * part needs and centres the part in the button.
 */
#include "controls/lists/SPSysFrameButton.h"

#include "controls/buttons/xptheme.h"

#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

namespace {

// The classic drawing of frame parts, made on first use.
QStyle* ClassicStyle()
{
    // One instance serves every button until the program ends; the static owns it, so callers must
    // not delete the pointer.
    static std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    return style.get();
}

QStyle::PrimitiveElement ArrowOf(TSysBtnType type)
{
    switch (type) {
    case sbScrollUp:
        return QStyle::PE_IndicatorArrowUp;
    case sbScrollLeft:
        return QStyle::PE_IndicatorArrowLeft;
    case sbScrollRight:
        return QStyle::PE_IndicatorArrowRight;
    default:
        // sbScrollDown ends here too; DrawPart asks only for the four scroll arrows.
        return QStyle::PE_IndicatorArrowDown;
    }
}

QStyle::StandardPixmap CaptionPixmapOf(TSysBtnType type)
{
    switch (type) {
    case sbCaptionHelp:
        return QStyle::SP_TitleBarContextHelpButton;
    case sbCaptionMax:
        return QStyle::SP_TitleBarMaxButton;
    case sbCaptionMin:
        return QStyle::SP_TitleBarMinButton;
    case sbCaptionRestore:
        return QStyle::SP_TitleBarNormalButton;
    default:
        return QStyle::SP_TitleBarCloseButton;
    }
}

// The rectangle of a part of the given size centred in the area.
QRect Shrunk(const QRect& area, int size)
{
    // The part is a square that never exceeds the area. Size 16 in a 20 by 23 area at the origin
    // gives side 16 at x 2, y 3, as halves round down; size 30 gives side 20 at x 0, y 1.
    const int side = std::min({size, area.width(), area.height()});
    return QRect(area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side);
}

} // namespace

TSPSysFrameButton::TSPSysFrameButton(QWidget* parent) : QToolButton(parent)
{
    // DrawPart reads underMouse, so the button must be repainted when the mouse enters or leaves;
    // this attribute asks Qt for that.
    setAttribute(Qt::WA_Hover);
}

void TSPSysFrameButton::SetBtnType(TSysBtnType type)
{
    if (FBtnType == type)
        return;
    FBtnType = type;
    update();
}

void TSPSysFrameButton::paintEvent(QPaintEvent* event)
{
    if (FBtnType == sbNone) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    FCanvas = &painter;
    DrawPart(painter, Txptheme::ThemesEnabled());
    // The painter is a local object, so the pointer is cleared before it dangles.
    FCanvas = nullptr;
}

void TSPSysFrameButton::DrawPart(QPainter& painter, bool themed)
{
    QStyle* style = themed ? this->style() : ClassicStyle();
    QStyleOption option;
    option.initFrom(this);
    option.rect = rect();
    // initFrom may have set some of these flags from the widget; clearing them lets the tests
    // below alone decide.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_Raised);
    if (DrawsDisabled())
        option.state &= ~QStyle::State_Enabled;
    // Pressed wins over hover, and a checked button counts as pressed wherever the mouse is.
    if (DrawsPressed())
        option.state |= QStyle::State_Sunken;
    else if (underMouse() && isEnabled())
        option.state |= QStyle::State_MouseOver;
    if (!themed && !autoRaise())
        option.state |= QStyle::State_Raised;
    // Only the classic look can be flat; a themed button gets its panel even with autoRaise set.
    const bool flat = !themed && autoRaise();
    switch (FBtnType) {
    case sbNone:
        return;
    case sbButton3State:
    case sbCheckBox:
    case sbRadio: {
        const bool radio = FBtnType == sbRadio;
        const int size = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                            nullptr, this);
        QStyleOptionButton indicator;
        // Assigning through the base class fills only the common fields, such as state, rectangle
        // and palette; the indicator's own fields keep their defaults.
        indicator.QStyleOption::operator=(option);
        indicator.rect = Shrunk(rect(), size);
        indicator.state |= QStyle::State_Off;
        style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &indicator,
                             &painter, this);
        return;
    }
    case sbCaptionClose:
    case sbCaptionHelp:
    case sbCaptionMax:
    case sbCaptionMin:
    case sbCaptionRestore: {
        if (!flat)
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        const int size = style->pixelMetric(QStyle::PM_TitleBarButtonIconSize, nullptr, this);
        const QRect place = Shrunk(rect(), size > 0 ? size : 16);
        const QIcon icon = style->standardIcon(CaptionPixmapOf(FBtnType), &option, this);
        icon.paint(&painter, place, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    case sbScrollCombo: {
        // This option serves only the size query below; the panel and the arrow are drawn from the
        // plain option.
        QStyleOptionComboBox combo;
        combo.QStyleOption::operator=(option);
        combo.subControls = QStyle::SC_ComboBoxArrow;
        combo.activeSubControls = DrawsPressed() ? QStyle::SC_ComboBoxArrow : QStyle::SC_None;
        combo.frame = !flat;
        combo.editable = true;
        if (DrawsPressed())
            combo.state |= QStyle::State_Sunken;
        if (!flat)
            style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        QStyleOption arrow = option;
        arrow.rect = Shrunk(rect(), style->pixelMetric(QStyle::PM_MenuButtonIndicator, &combo, this));
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
        return;
    }
    case sbScrollDown:
    case sbScrollUp:
    case sbScrollLeft:
    case sbScrollRight: {
        if (!flat)
            style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        QStyleOption arrow = option;
        arrow.rect = Shrunk(rect(), style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
        style->drawPrimitive(ArrowOf(FBtnType), &arrow, &painter, this);
        return;
    }
    case sbSizeGrip: {
        QStyleOptionSizeGrip grip;
        grip.QStyleOption::operator=(option);
        grip.corner = Qt::BottomRightCorner;
        grip.rect = Shrunk(rect(), style->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this));
        style->drawControl(QStyle::CE_SizeGrip, &grip, &painter, this);
        return;
    }
    }
}
