/*
 * Edits the appearance settings in a window of four tabs. Each row or check box added by the Add
 * methods holds a reference to one member of zg_InterfaceProp: the user's change is written there
 * at once, and a function stored in FShowSamples copies the setting back to the widget.
 * FormActivate runs those functions, and so does loading a predefined set. The balloon time and
 * the screen resolution have no such link; FormActivate reads them and BBzapiszClick stores them.
 * ShowKonfigWygl runs the window and tells whether it was closed with OK.
 */
#include "shell/alerts/oKonfWygl.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/dialogs/vhFontDialog.h"
#include "controls/pages/vhXPageControl.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "platform/rtl/SysUtils.h"
#include "shell/alerts/uTransSpy.h"
#include "shell/desktop/ResolutionChg.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Stands last in the resolution list; when it is chosen, its text is passed on as the key like
// that of a resolution.
const QString NoForcing = QStringLiteral("<nie wymuszaj>");

// zg_InterfaceProp must be set before the window is made and must stay the same object while the
// window lives, because the rows keep references to its members.
TInterfaceProperties& Look() { return *zg_InterfaceProp; }

QWidget* NewPage(TvhXPageControl* aControl, const char* aName, const QString& aCaption)
{
    auto* page = new QWidget(aControl);
    page->setObjectName(QString::fromLatin1(aName));
    // A layout created with a widget as its parent installs itself there, which is how Form finds
    // it again.
    new QFormLayout(page);
    aControl->addTab(page, aCaption);
    return page;
}

// The cast is unchecked and holds for pages made by NewPage, which gives each one a form layout.
QFormLayout* Form(QWidget* aPage) { return static_cast<QFormLayout*>(aPage->layout()); }

// Seconds with one decimal for the mask: up to two digits, a comma and one digit; a single digit of seconds
// leaves the first place blank.
QString SecondsText(Currency aSeconds)
{
    // Adds half a tenth before cutting to whole tenths, so values round half up. With four decimal
    // places in Raw, 5.25 is 52500, becomes 53000 and then 53 tenths, shown as " 5,3".
    const int64_t tenths = (aSeconds.Raw() + Currency::Scale / 20) / (Currency::Scale / 10);
    return QString::number(tenths / 10).rightJustified(2, u' ') + u',' + QString::number(tenths % 10);
}

// Reads the masked text ("5,5", " 5,5" or "5.5") as a currency value; an empty text is 0.
Currency SecondsOf(const QString& aText)
{
    QString text = aText.trimmed();
    // One separator is enough for the split below once points have become commas.
    text.replace(u'.', u',');
    // A masked field with nothing typed still returns its comma, so a lone comma counts as empty
    // too.
    if (text.isEmpty() || text == QStringLiteral(","))
        return Currency(0);
    const QStringList parts = text.split(u',');
    const int64_t whole = parts[0].isEmpty() ? 0 : parts[0].toLongLong();
    // Pads the fraction to the four decimal places of a currency and cuts what goes beyond: "5"
    // becomes 5000, so "5,5" gives 5 * 10000 + 5000 = 55000. This relies on Scale being 10000.
    const QString fraction = (parts.size() > 1 ? parts[1] : QString()).leftJustified(4, u'0').left(4);
    return Currency::FromRaw(whole * Currency::Scale + fraction.toLongLong());
}

} // namespace

// Builds the pages and links them to the settings but shows no values yet; FormActivate does that.
// The size is worked out at the end, when the rows exist and their texts can be measured.
TfKonfigWygl::TfKonfigWygl(QWidget* AOwner) : TformaEDYCJA(AOwner)
{
    setObjectName(QStringLiteral("fKonfigWygl"));
    setWindowTitle(QStringLiteral("Ustawienia wyglądu"));
    setProperty("HelpContext", 10011);
    BBanuluj->hide();
    BBzapisz->setText(QStringLiteral("&Ok"));
    // The result that ShowKonfigWygl compares with to report OK.
    BBzapiszModalResult = mrOk;
    // ChooseColor and ChooseFont share one contract: true means that the argument holds the new
    // choice, false that it was left untouched. The rows use both through these members, so either
    // can be replaced by another function.
    ChooseColor = [this](QColor& aColor) {
        const QColor chosen = QColorDialog::getColor(aColor, this, QString(), QColorDialog::DontUseNativeDialog);
        // Qt's colour dialog returns an invalid colour when it is cancelled.
        if (!chosen.isValid())
            return false;
        aColor = chosen;
        return true;
    };
    fvhFontDialog = new TvhFontDialog(this);
    fvhFontDialog->setObjectName(QStringLiteral("fvhFontDialog"));
    ChooseFont = [this](TColoredFont& aFont) {
        // One dialog object serves all font rows, so it has to be loaded with the row's font and
        // colour before each use.
        fvhFontDialog->setCurrentFont(aFont);
        fvhFontDialog->SetColor(Global::ColorToQColor(aFont.Color));
        if (fvhFontDialog->exec() != QDialog::Accepted)
            return false;
        // A QFont carries no colour, so the colour is fetched from the dialog separately and
        // joined to the font here.
        aFont = TColoredFont(fvhFontDialog->selectedFont(), Global::QColorToColor(fvhFontDialog->Color()));
        return true;
    };

    auto* layout = new QVBoxLayout(Pedycja);
    PC_Main = new TvhXPageControl(Pedycja);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    // All four tabs stay in sight: the window grows to the tab bar instead of scrolling it.
    PC_Main->setUsesScrollButtons(false);
    layout->addWidget(PC_Main);
    TS_Standard = NewPage(PC_Main, "TS_Standard", QStringLiteral("1 Standardowe"));
    TS_NowaTabela = NewPage(PC_Main, "TS_NowaTabela", QStringLiteral("2 Nowa tabela"));
    TS_NowyWykres = NewPage(PC_Main, "TS_NowyWykres", QStringLiteral("3 Nowy wykres"));
    TS_Alerty = NewPage(PC_Main, "TS_Alerty", QStringLiteral("&4 Alerty"));

    TInterfaceProperties& look = Look();
    AddColorRow(TS_Standard, QStringLiteral("Kolor tła tabel"), QStringLiteral("P_TloColor"),
                QStringLiteral("SpeedButton1"), look.KolorTabel);
    AddColorRow(TS_Standard, QStringLiteral("Kolor tła parzystych wierszy w tabeli"), QStringLiteral("P_TloParzyste"),
                QStringLiteral("SB_TloParzyste"), look.KolorParzystyTabel);
    // Found by the object name that the row above has just given its button, so the two names must
    // agree and this line must follow that call.
    SB_TloParzyste = ChangeButton(QStringLiteral("SB_TloParzyste"));
    CB_KolorWierszaParzystego = AddCheckBox(TS_Standard, QStringLiteral("CB_KolorWierszaParzystego"),
                                            QStringLiteral("Użyj innego tła parzystych wierszy w tabeli"),
                                            look.KolorowanieWierszyParzystych);
    // Follows the user's clicks; the state at opening is set in FormActivate.
    connect(CB_KolorWierszaParzystego, &QCheckBox::clicked, this,
            [this](bool on) { SB_TloParzyste->setEnabled(on); });
    AddColorRow(TS_Standard, QStringLiteral("Kolor pola edycyjnego aktywnego"), QStringLiteral("P_EditEna"),
                QStringLiteral("SpeedButton2"), look.KolorEditActiv);
    AddColorRow(TS_Standard, QStringLiteral("Kolor pola edycyjnego nieaktywnego"), QStringLiteral("P_EditDis"),
                QStringLiteral("SpeedButton3"), look.KolorEditInActiv);
    AddFontRow(TS_Standard, QStringLiteral("Czcionka w nagłówkach tabel"), QStringLiteral("P_ttfont"),
               QStringLiteral("SpeedButton4"), look.GridTitleFont);
    AddFontRow(TS_Standard, QStringLiteral("Czcionka w  tabelach"), QStringLiteral("T_tFont"),
               QStringLiteral("SpeedButton5"), look.GridFont);
    // Made by hand instead of through AddCheckBox, because the setting is a drawing style and not
    // a bool: ticked is gdsClassic, unticked is gdsGradient.
    ChB_NoGridEfects = new QCheckBox(QStringLiteral("Kursor tabeli bez cieniowania"), TS_Standard);
    ChB_NoGridEfects->setObjectName(QStringLiteral("ChB_NoGridEfects"));
    Form(TS_Standard)->addRow(ChB_NoGridEfects);
    connect(ChB_NoGridEfects, &QCheckBox::clicked, this, [](bool on) {
        Look().GridDrawingStyle = on ? TGridDrawingStyle::gdsClassic : TGridDrawingStyle::gdsGradient;
    });
    // Any style other than gdsClassic shows as unticked.
    FShowSamples << [this] { ChB_NoGridEfects->setChecked(Look().GridDrawingStyle == TGridDrawingStyle::gdsClassic); };
    ChB_MarkBitmapDarkStyle = AddCheckBox(TS_Standard, QStringLiteral("ChB_MarkBitmapDarkStyle"),
                                          QStringLiteral("Ciemniejszy symbol zaznaczenia w tabeli"),
                                          look.MarkBitmapDarkStyle);
    CB_SaveOnExit = AddCheckBox(TS_Standard, QStringLiteral("CB_SaveOnExit"),
                                QStringLiteral("Zapisuj ustawienia przy wyjściu z okienek"), look.AutoSaveOnExit);
    CB_MultiLinesInPageControl = AddCheckBox(TS_Standard, QStringLiteral("CB_MultiLinesInPageControl"),
                                             QStringLiteral("Zakładki w oknach edycyjnych na wielu liniach"),
                                             look.MultiLinesInPageControl);
    // This list and the check box below it are not tied to a member of the look settings:
    // FormActivate fills them from TResolutionChg and BBzapiszClick hands them back.
    vhCBRozdzielczosc = new QComboBox(TS_Standard);
    vhCBRozdzielczosc->setObjectName(QStringLiteral("vhCBRozdzielczosc"));
    // Wide enough for its longest choice, which is known before the screen's resolutions are.
    vhCBRozdzielczosc->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    vhCBRozdzielczosc->addItem(NoForcing);
    Form(TS_Standard)->addRow(QStringLiteral("Wymuś rozdzielczość ekranu"), vhCBRozdzielczosc);
    CB_ZachowajRozdzielczosc =
        new QCheckBox(QStringLiteral("Zachowaj rozdzielczość aż do zamknięcia aplikacji"), TS_Standard);
    CB_ZachowajRozdzielczosc->setObjectName(QStringLiteral("CB_ZachowajRozdzielczosc"));
    Form(TS_Standard)->addRow(CB_ZachowajRozdzielczosc);

    // Choosing this colour also sets the grid's second data colour, derived by SecondGridColor, so
    // the pair changes together.
    AddColorRow(TS_NowaTabela, QStringLiteral("Kolor tła tabeli"), QStringLiteral("P_vhCxGrid_DataColor1"),
                QStringLiteral("SB_vhCxGrid_DataColor1"), look.vhCxGrid_DataColor1, [](const QColor& aColor) {
                    Look().vhCxGrid_DataColor2 = Global::QColorToColor(SecondGridColor(aColor));
                });
    AddColorRow(TS_NowaTabela, QStringLiteral("Kolor nagłówka tabeli"), QStringLiteral("P_vhCxGrid_HeaderColor"),
                QStringLiteral("SB_vhCxGrid_HeaderColor"), look.vhCxGrid_HeaderColor);
    AddColorRow(TS_NowaTabela, QStringLiteral("Kolor paska podsumowań"), QStringLiteral("P_vhCxGrid_FooterColor"),
                QStringLiteral("SB_vhCxGrid_FooterColor"), look.vhCxGrid_FooterColor);
    AddColorRow(TS_NowaTabela, QStringLiteral("Kolor pola grupowania"), QStringLiteral("P_vhCxGrid_GroupByBoxColor"),
                QStringLiteral("SB_vhCxGrid_GroupByBoxColor"), look.vhCxGrid_GroupByBoxColor);
    AddColorRow(TS_NowaTabela, QStringLiteral("Kolor aktywnego wiersza"), QStringLiteral("P_vhCxGrid_SelectionColor"),
                QStringLiteral("SB_vhCxGrid_SelectionColor"), look.vhCxGrid_SelectionColor);
    AddFontRow(TS_NowaTabela, QStringLiteral("Czcionka w nagłówkach tabel"), QStringLiteral("P_vhCxGrid_HeaderFont"),
               QStringLiteral("SB_vhCxGrid_HeaderFont"), look.vhCxGrid_HeaderFont);
    AddFontRow(TS_NowaTabela, QStringLiteral("Czcionka w  tabelach"), QStringLiteral("P_vhCxGrid_DataFont"),
               QStringLiteral("SB_vhCxGrid_DataFont"), look.vhCxGrid_DataFont);
    ChB_vhCxGrid_ShowRecordHorizontalLines =
        AddCheckBox(TS_NowaTabela, QStringLiteral("ChB_vhCxGrid_ShowRecordHorizontalLines"),
                    QStringLiteral("Pokaż linie oddzielające wiersze"), look.vhCxGridShowRecordHorizontalLines);
    SB_xcGridSets = new TvhSpeedButton(TS_NowaTabela);
    SB_xcGridSets->setObjectName(QStringLiteral("SB_xcGridSets"));
    SB_xcGridSets->setText(QStringLiteral("Predefiniowane zestawy"));
    Form(TS_NowaTabela)->addRow(SB_xcGridSets);
    PM_xcGridSets = new QMenu(this);
    // The position in this list is the number given to LoadvhCxGridSet, so the captions must stay
    // in the order of its sets.
    const QStringList sets = {QStringLiteral("Szary (standardowy)"), QStringLiteral("Błękitny"),
                              QStringLiteral("Żółty"), QStringLiteral("Zielony")};
    // Each menu entry keeps its own copy of the set number. Loading changes the settings without
    // going through the rows, so the samples have to be shown again afterwards.
    for (int set = 0; set < sets.size(); ++set)
        connect(PM_xcGridSets->addAction(sets[set]), &QAction::triggered, this, [this, set] {
            Look().LoadvhCxGridSet(set);
            ShowSamples();
        });
    connect(SB_xcGridSets, &QToolButton::clicked, this, [this] {
        const QPoint below(SB_xcGridSets->x() + PC_Main->x(), SB_xcGridSets->geometry().bottom() + 4);
        PM_xcGridSets->popup(mapToGlobal(below));
    });

    AddColorRow(TS_NowyWykres, QStringLiteral("Kolor tła wykresu"), QStringLiteral("P_vhCxChart_BackgroundColor"),
                QStringLiteral("SB_vhCxChart_BackgroundColor"), look.vhCxChart_BackgroundColor);
    AddFontRow(TS_NowyWykres, QStringLiteral("Czcionka w opisie danych"), QStringLiteral("P_vhCxChart_DataFont"),
               QStringLiteral("SB_vhCxChart_DataFont"), look.vhCxChart_DataFont);
    AddFontRow(TS_NowyWykres, QStringLiteral("Czcionka w tytule"), QStringLiteral("P_vhCxChart_HeaderFont"),
               QStringLiteral("SB_vhCxChart_HeaderFont"), look.vhCxChart_HeaderFont);

    AddFontRow(TS_Alerty, QStringLiteral("Czcionka tytułu alertu"), QStringLiteral("P_AlertTitleFont"),
               QStringLiteral("SB_AlertTitleFont"), look.AlertTitleFont);
    AddFontRow(TS_Alerty, QStringLiteral("Czcionka treści alertu"), QStringLiteral("P_AlertTextFont"),
               QStringLiteral("SB_AlertTextFont"), look.AlertTextFont);
    ME_BalloonHintHideAfter = new QLineEdit(TS_Alerty);
    ME_BalloonHintHideAfter->setObjectName(QStringLiteral("ME_BalloonHintHideAfter"));
    // Up to two digits of seconds, a decimal comma and one digit; an empty place shows blank, so that five seconds
    // read "5,0", and a single digit typed before the comma is still a whole entry.
    ME_BalloonHintHideAfter->setInputMask(QStringLiteral("00,9; "));
    // What was typed shows again in the mask's shape, its seconds right-aligned before the comma.
    connect(ME_BalloonHintHideAfter, &QLineEdit::editingFinished, this, [this] {
        // Reading and writing the text back tidies it: "7," is read as 70000 and shown as " 7,0".
        // Setting the text from code does not emit editingFinished, so the handler does not call
        // itself.
        ME_BalloonHintHideAfter->setText(SecondsText(SecondsOf(ME_BalloonHintHideAfter->text())));
    });
    Form(TS_Alerty)->addRow(QStringLiteral("Czas pokazywania dymka (sek.)"), ME_BalloonHintHideAfter);
    CB_AlertGlyphFlashing = AddCheckBox(TS_Alerty, QStringLiteral("CB_AlertGlyphFlashing"),
                                        QStringLiteral("Migaj ikoną przycisku, gdy są nieprzeczytane alerty"),
                                        look.AlertGlyphFlashing);
    AddFontRow(TS_Alerty, QStringLiteral("Czcionka tytułu okna alertów"), QStringLiteral("P_AlertWindowTitleFont"),
               QStringLiteral("SB_AlertWindowTitleFont"), look.AlertWindowTitleFont);
    AddColorRow(TS_Alerty, QStringLiteral("Kolor tła okna alertów"), QStringLiteral("P_AlertWindowBackground"),
                QStringLiteral("SB_AlertWindowBackground"), look.AlertWindowBackground);
    AddColorRow(TS_Alerty, QStringLiteral("Kolor tła tytułu okna alertów"),
                QStringLiteral("P_AlertWindowTitleBackground"), QStringLiteral("SB_AlertWindowTitleBackground"),
                look.AlertWindowTitleBackground);
    AddColorRow(TS_Alerty, QStringLiteral("Kolor tła alertu"), QStringLiteral("P_AlertBackground"),
                QStringLiteral("SB_AlertBackground"), look.AlertBackground);

    AST_CheckActiveTransEd = new QAction(QStringLiteral("Sprawdź otwarte transakcje edycyjne"), this);
    AST_CheckActiveTransEd->setObjectName(QStringLiteral("AST_CheckActiveTransEd"));
    AST_CheckActiveTransEd->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Backslash));
    AST_CheckActiveTransEd->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu; adding it to the window is what makes its shortcut work there.
    addAction(AST_CheckActiveTransEd);
    connect(AST_CheckActiveTransEd, &QAction::triggered, this, [] {
        // Without a database object or an open connection the key does nothing.
        if (GlobalFirmaDatabase && GlobalFirmaDatabase->Connected())
            CheckActiveTransactions();
    });

    // Grown from the base's size to what the pages' texts need, before the buttons follow the edges.
    const QSize base = size();
    // Asked for now, with all rows in place, so the hint covers the longest texts of the pages.
    const QSize pages = Pedycja->sizeHint();
    // 366 x 432 is the lower limit: pages that need 420 pixels give a width of 420, pages that
    // need 300 leave it at 366. The height adds the strip below the pages that holds the buttons.
    resize(std::max(366, pages.width()), std::max(432, pages.height() + OdstepPodPEdycja));
    Pedycja->resize(width(), height() - OdstepPodPEdycja);
    // Each button moves by as much as the window grew, for instance 54 right and 68 down, and so
    // keeps its distance from the lower right corner. The hidden cancel button moves too, because
    // FormActivate takes its place for OK.
    for (QWidget* button : {static_cast<QWidget*>(BBzapisz), static_cast<QWidget*>(BBanuluj),
                            static_cast<QWidget*>(BBpomoc)})
        button->move(button->pos() + QPoint(width() - base.width(), height() - base.height()));
    AnchorToEdges();
}

// Searches all descendants by object name and returns null when none has it, as ChangeButton below
// does; names must therefore be unique within the window.
QLabel* TfKonfigWygl::Sample(const QString& aName) const { return findChild<QLabel*>(aName); }

TvhSpeedButton* TfKonfigWygl::ChangeButton(const QString& aName) const { return findChild<TvhSpeedButton*>(aName); }

QColor TfKonfigWygl::SecondGridColor(const QColor& aFirst)
{
    // 384 is three channels of 128. White adds up to 765 and is darkened, (40, 40, 40) adds up to
    // 120 and is lightened, and a sum of exactly 384 counts as light.
    const bool dark = aFirst.red() + aFirst.green() + aFirst.blue() < 384;
    return dark ? Global::LightenColor(aFirst, 15) : Global::DarkenColor(aFirst, 15);
}

// Adds a row whose button changes aSetting directly. The functions made here keep a reference to
// the setting and not a copy, so it must outlive the window. aAlso, when given, runs after the
// setting is written and not when the choice was cancelled.
void TfKonfigWygl::AddColorRow(QWidget* aPage, const QString& aLabel, const QString& aSample, const QString& aButton,
                               Global::TColor& aSetting, const std::function<void(const QColor&)>& aAlso)
{
    auto* sample = new QLabel(aPage);
    sample->setObjectName(aSample);
    sample->setAutoFillBackground(true);
    // A frame keeps a sample of the page's own colour, white above all, from looking like a gap in the row.
    sample->setFrameShape(QFrame::Box);
    sample->setFixedSize(60, 20);
    auto* button = AddSampleRow(aPage, aLabel, sample, aButton);
    // Stored for ShowSamples and also copied into the click handler. Capturing the reference
    // parameter binds the setting itself, so the function still works after this method has
    // returned.
    const auto show = [sample, &aSetting] {
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Window, Global::ColorToQColor(aSetting));
        // The frame stands out from the colour: dark round a light one, light round a dark one.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Window).lightness() >= 128 ? QColor(96, 96, 96)
                                                                                                : QColor(192, 192, 192));
        sample->setPalette(palette);
    };
    FShowSamples << show;
    connect(button, &QToolButton::clicked, this, [this, &aSetting, show, aAlso] {
        // Works on a copy, so a cancelled dialog leaves the setting as it was.
        QColor color = Global::ColorToQColor(aSetting);
        if (!ChooseColor(color))
            return;
        aSetting = Global::QColorToColor(color);
        // An empty function object raises when called, and rows that need no follow-up pass none.
        if (aAlso)
            aAlso(color);
        show();
    });
}

void TfKonfigWygl::AddFontRow(QWidget* aPage, const QString& aLabel, const QString& aSample, const QString& aButton,
                              TColoredFont& aSetting)
{
    auto* sample = new QLabel(QStringLiteral("Czcionka"), aPage);
    sample->setObjectName(aSample);
    auto* button = AddSampleRow(aPage, aLabel, sample, aButton);
    // The font sets the sample's typeface and the palette its colour, because the label does not
    // take the colour from the font.
    const auto show = [sample, &aSetting] {
        sample->setFont(aSetting);
        QPalette palette = sample->palette();
        palette.setColor(QPalette::WindowText, Global::ColorToQColor(aSetting.Color));
        sample->setPalette(palette);
    };
    FShowSamples << show;
    connect(button, &QToolButton::clicked, this, [this, &aSetting, show] {
        // Edited as a copy and written back after acceptance, as in the colour rows.
        TColoredFont font = aSetting;
        if (!ChooseFont(font))
            return;
        aSetting = font;
        show();
    });
}

// Puts the sample and a change button side by side under one label and returns the button, leaving
// it to the caller to connect it.
TvhSpeedButton* TfKonfigWygl::AddSampleRow(QWidget* aPage, const QString& aLabel, QLabel* aSample,
                                           const QString& aButton)
{
    auto* button = new TvhSpeedButton(aPage);
    button->setObjectName(aButton);
    button->setText(QStringLiteral("Zmień"));
    auto* row = new QHBoxLayout;
    row->addWidget(aSample);
    row->addWidget(button);
    Form(aPage)->addRow(aLabel, row);
    return button;
}

QCheckBox* TfKonfigWygl::AddCheckBox(QWidget* aPage, const QString& aName, const QString& aLabel, bool& aSetting)
{
    auto* box = new QCheckBox(aLabel, aPage);
    box->setObjectName(aName);
    Form(aPage)->addRow(box);
    // clicked comes from the user alone, while setChecked from code does not raise it; ShowSamples
    // can therefore tick boxes without writing settings. The bool is held by reference and must
    // outlive the window.
    connect(box, &QCheckBox::clicked, this, [&aSetting](bool on) { aSetting = on; });
    FShowSamples << [box, &aSetting] { box->setChecked(aSetting); };
    return box;
}

// Copies settings to widgets and not the other way, in the order the rows were added. The balloon
// time and the resolution are not among the functions.
void TfKonfigWygl::ShowSamples()
{
    for (const auto& show : FShowSamples)
        show();
}

// Brings every widget in line with the current settings after the base has done its part.
void TfKonfigWygl::FormActivate()
{
    TformaEDYCJA::FormActivate();
    // OK takes the hidden cancel button's place, clear of the help button when the buttons grew to their texts.
    BBzapisz->move(std::min(BBanuluj->x(), BBpomoc->x() - 1 - BBzapisz->width()), BBzapisz->y());
    ShowSamples();
    ME_BalloonHintHideAfter->setText(SecondsText(Look().AlertBalloonHintHideAfter));
    // Showing the samples ticks the check box from code, which does not raise clicked, so the
    // button's state has to be set here as well.
    SB_TloParzyste->setEnabled(Look().KolorowanieWierszyParzystych);
    // Removes the entry put in by the constructor, and those of an earlier activation, which would
    // otherwise appear twice.
    vhCBRozdzielczosc->clear();
    QStringList resolutions;
    TResolutionChg::FillResolutionStringList(resolutions);
    vhCBRozdzielczosc->addItems(resolutions);
    // Added after the resolutions so that their positions still equal the indexes from
    // GetCurrentResolutionIdx.
    vhCBRozdzielczosc->addItem(NoForcing);
    const int current = TResolutionChg::GetCurrentResolutionIdx();
    // An index outside the list selects the last entry: with five resolutions, 2 selects the third
    // one and -1 selects position 5, the entry for no forcing.
    vhCBRozdzielczosc->setCurrentIndex(current >= 0 && current < resolutions.size() ? current
                                                                                   : vhCBRozdzielczosc->count() - 1);
    CB_ZachowajRozdzielczosc->setChecked(TResolutionChg::GetDisableAutoChg());
}

void TfKonfigWygl::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape closes the window as rejected, so ShowKonfigWygl returns false. Escape with a
    // modifier, like the other keys, goes to the base.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        reject();
        return;
    }
    TformaEDYCJA::keyPressEvent(event);
}

// Stores what the rows have not written already: the balloon time, the resolution and whether to
// keep it. Colours, fonts and the other check boxes were written when they were changed.
void TfKonfigWygl::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    // Reads the text itself, so a value such as "5,5" is stored as 5.5 seconds whether or not
    // editingFinished has tidied it.
    Look().AlertBalloonHintHideAfter = SecondsOf(ME_BalloonHintHideAfter->text());
    TResolutionChg::SetApplicationResolutionByKey(vhCBRozdzielczosc->currentText(), true);
    TResolutionChg::SetDisableAutoChg(CB_ZachowajRozdzielczosc->isChecked());
    TResolutionChg::StoreResolution(-1, -1);
}

bool ShowKonfigWygl(bool aAlerts)
{
    TfKonfigWygl window;
    // The page is chosen before exec, so the window opens on it.
    window.PC_Main->setCurrentWidget(aAlerts ? window.TS_Alerty : window.TS_Standard);
    return window.exec() == mrOk;
}
