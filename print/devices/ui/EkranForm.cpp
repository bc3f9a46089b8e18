/*
 * Shows a printout page by page in a zoomable, scrollable window. TEkranForm keeps the shared
 * geometry in Ust and a growing pool of TPanelKartka sheets, which take over the pages in view as
 * the user scrolls. A zoom change runs through UstawSkale and UstawRozmiarKartki, which recompute
 * the geometry, resize the sheets, lay them out and set the scroll bars. Sheets ask RenderujStrone
 * for their content when painted, and it draws from the print job, a callback or a stored image.
 * Toolbar actions run inside Wykonaj, which reports their errors. PokaZEkran must start the
 * showing, because the geometry is not computed before it.
 */
#include "print/devices/ui/EkranForm.h"

#include "print/devices/preview/PodgladFormularza.h"
#include "print/devices/ui/PodpowiedzPodgladu.h"
#include "print/devices/ui/PreviewCanvas.h"
#include "print/engine/PrintManager.h"
#include "print/engine/settings/PrintParamList.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "shell/desktop/VclUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtDebug>

#include <cmath>

namespace {

constexpr int WysokoscPaska = 33;
constexpr int WysokoscStatusu = 23;

// In the default rounding mode nearbyint takes halves to the even neighbour: 112.5 gives 112,
// 187.5 gives 188.
int Zaokraglij(double aValue) { return int(std::nearbyint(aValue)); }

// Fonts given in points on the image take this resolution.
void UstawRozdzielczosc(QImage& aObraz, int aDPI)
{
    // Images store dots per metre, hence the division by 0.0254: 96 DPI becomes 3780.
    const int naMetr = Zaokraglij(aDPI / 0.0254);
    aObraz.setDotsPerMeterX(naMetr);
    aObraz.setDotsPerMeterY(naMetr);
}

// A white page image whose point-sized fonts follow the zoom.
QImage ObrazStrony(QSize aRozmiar, int aDPI)
{
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage obraz(aRozmiar.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    obraz.fill(Qt::white);
    UstawRozdzielczosc(obraz, aDPI);
    return obraz;
}

// Columns are named when there is more than one: page 2 of 5, column 1 of 3 reads "Strona 2 z 5,
// kolumna 1 z 3", while with one column the text ends after the page count.
QString TekstStrony(int aNrStr, int aIloscStr, int aNrKol, int aIloscKol)
{
    QString tekst = QStringLiteral("Strona %1 z %2").arg(aNrStr).arg(aIloscStr);
    if (aIloscKol > 1)
        tekst += QStringLiteral(", kolumna %1 z %2").arg(aNrKol).arg(aIloscKol);
    return tekst;
}

// The glyph of a top-bar button: a symbol drawn on a transparent square.
QIcon Ikona(const QString& aAkcja)
{
    static const QHash<QString, QString> symbole{
        {QStringLiteral("A_MoveLeft"), QStringLiteral("←")},       {QStringLiteral("A_MoveUp"), QStringLiteral("↑")},
        {QStringLiteral("A_MoveDown"), QStringLiteral("↓")},       {QStringLiteral("A_MoveRight"), QStringLiteral("→")},
        {QStringLiteral("A_PageFirst"), QStringLiteral("⤒")},      {QStringLiteral("A_PageUp"), QStringLiteral("⇞")},
        {QStringLiteral("A_PageDown"), QStringLiteral("⇟")},       {QStringLiteral("A_PageLast"), QStringLiteral("⤓")},
        {QStringLiteral("A_PrintAll"), QStringLiteral("P")},       {QStringLiteral("A_PrintPage"), QStringLiteral("1")},
        {QStringLiteral("A_PrintEdit"), QStringLiteral("P")},      {QStringLiteral("A_EDeklar"), QStringLiteral("e")},
        {QStringLiteral("A_GenXML"), QStringLiteral("X")},         {QStringLiteral("AE_WydrukiDodatkowe"), QStringLiteral("≡")},
        {QStringLiteral("A_ZoomPageWidth"), QStringLiteral("↔")},  {QStringLiteral("A_ZoomPageHeight"), QStringLiteral("↕")},
        {QStringLiteral("A_ZoomTwoPage"), QStringLiteral("▯▯")},   {QStringLiteral("A_ZoomDecrease"), QStringLiteral("−")},
        {QStringLiteral("A_ZoomIncrease"), QStringLiteral("+")},   {QStringLiteral("AE_Zatwierdz"), QStringLiteral("✓")},
        {QStringLiteral("AE_Otworz"), QStringLiteral("✗")},        {QStringLiteral("AE_Przelew"), QStringLiteral("$")},
        {QStringLiteral("AE_Zapisz"), QStringLiteral("S")},        {QStringLiteral("AE_Anuluj"), QStringLiteral("×")},
        {QStringLiteral("AE_Wzory"), QStringLiteral("ƒ")},         {QStringLiteral("AE_PoprzedniMies"), QStringLiteral("«")},
        {QStringLiteral("AE_NastepnyMies"), QStringLiteral("»")}};
    QPixmap obraz(20, 20);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    QFont font = p.font();
    font.setPixelSize(15);
    p.setFont(font);
    // An action missing from the table, such as A_FilePDF, gets an empty text and so a fully
    // transparent icon.
    p.drawText(obraz.rect(), Qt::AlignCenter, symbole.value(aAkcja));
    return QIcon(obraz);
}

// The program's own Exception carries its message as a QString; what() of another exception is
// read as UTF-8.
QString TrescBledu(const std::exception& e)
{
    if (const auto* wyjatek = dynamic_cast<const Exception*>(&e))
        return wyjatek->Message();
    return QString::fromUtf8(e.what());
}

// The toolbar's groups of buttons, a small gap between two groups.
const QList<const char*> GrupyPaska[] = {
    {"A_MoveLeft", "A_MoveUp", "A_MoveDown", "A_MoveRight"},
    {"A_PageFirst", "A_PageUp", "A_PageDown", "A_PageLast"},
    {"A_PrintAll", "A_PrintEdit", "A_PrintPage", "A_EDeklar", "A_GenXML", "AE_WydrukiDodatkowe"},
    {"A_ZoomPageWidth", "A_ZoomPageHeight", "A_ZoomTwoPage", "A_ZoomDecrease", "A_ZoomIncrease"},
};

// Buttons that share a place with the one before: only one of the two actions shows at a time.
const QStringList NaMiejscuPoprzedniego{QStringLiteral("A_PrintEdit"), QStringLiteral("A_GenXML"), QStringLiteral("AE_Otworz")};

// Gives the object name by which the window later finds a button, for example SB_DrukiDod for the
// extra printouts menu and SBEmail for the mail button. Actions not listed get the prefix SB_, so
// A_PageUp becomes SB_A_PageUp. A changed name here must be changed in those findChild calls too.
QString NazwaPrzycisku(const QString& aAkcja)
{
    static const QHash<QString, QString> nazwy{
        {QStringLiteral("A_PrintAll"), QStringLiteral("SBPrintPreview")},
        {QStringLiteral("A_PrintEdit"), QStringLiteral("SB_PrintEdit")},
        {QStringLiteral("A_EDeklar"), QStringLiteral("SB_EDeklar")},
        {QStringLiteral("A_GenXML"), QStringLiteral("SB_GenerujXML")},
        {QStringLiteral("AE_WydrukiDodatkowe"), QStringLiteral("SB_DrukiDod")},
        {QStringLiteral("A_FilePDF"), QStringLiteral("SB_FilePDF")},
        {QStringLiteral("A_PrintPdfSendEmail"), QStringLiteral("SBEmail")},
        {QStringLiteral("AE_Zatwierdz"), QStringLiteral("SB_Zatwierdz")},
        {QStringLiteral("AE_Otworz"), QStringLiteral("SB_UnZatwierdz")},
        {QStringLiteral("AE_Przelew"), QStringLiteral("SB_Przelew")},
        {QStringLiteral("AE_Zapisz"), QStringLiteral("SB_Zapisz")},
        {QStringLiteral("AE_Anuluj"), QStringLiteral("SB_Anuluj")},
        {QStringLiteral("AE_Wzory"), QStringLiteral("SB_Wzory")},
        {QStringLiteral("AE_PoprzedniMies"), QStringLiteral("SB_PopMies")},
        {QStringLiteral("AE_NastepnyMies"), QStringLiteral("SB_NastMies")}};
    return nazwy.value(aAkcja, QStringLiteral("SB_") + aAkcja);
}

// A tax-form option's check box: its action, its name and its text where it is not the action's.
struct TPoleFormularza {
    const char* Akcja;
    const char* Nazwa;
    const char* Opis;
};

// The order is the order of the boxes from left to right. UlozPolaFormularza looks them up by
// these names and closes the gaps that hidden ones leave.
const TPoleFormularza PolaFormularza[] = {
    {"AE_ZmienLiczbe", "CB_Konwertuj", "w tys. zł"},
    {"AE_Zaokraglaj", "CB_Zaokraglaj", nullptr},
    {"AE_CzyNip", "CB_CzyNip", nullptr},
    {"AE_CzyNipMalzonka", "CB_CzyNipMalzonek", nullptr},
};

} // namespace

// The printable area of a panel: paints the page and turns mouse drags into the zoom rectangle.
class TPaintBoxStrony : public QWidget {
public:
    explicit TPaintBoxStrony(TPanelKartka* aPanel) : QWidget(aPanel), fPanel(aPanel) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        fPanel->RysujStrone(p);
    }
    // Positions are relative to the printable area, not to the sheet, so PowiekszObszar has to add
    // the margins before it scrolls.
    void mousePressEvent(QMouseEvent* e) override { fPanel->MouseDown(e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { fPanel->MouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { fPanel->MouseUp(e->position().toPoint()); }

private:
    TPanelKartka* fPanel;
};

// The two shadows are children of the sheet's parent, not of the sheet, because they lie outside
// its rectangle and would be clipped by it. They therefore do not follow the sheet by themselves:
// Rozmiar, Pozycja and Oznacz have to size, move and show them.
TPanelKartka::TPanelKartka(TEkranForm* aForm, QWidget* aParent)
    : QWidget(aParent), fForm(aForm), fPaintBox(new TPaintBoxStrony(this)), fCienPion(new QWidget(aParent)),
      fCienPoziom(new QWidget(aParent))
{
    for (QWidget* cien : {fCienPion, fCienPoziom}) {
        cien->setAutoFillBackground(true);
        QPalette paleta = cien->palette();
        paleta.setColor(QPalette::Window, Qt::black);
        cien->setPalette(paleta);
        cien->hide();
    }
    pgUst.clone(aForm->Ust, false);
}

TPanelKartka::~TPanelKartka()
{
    // As siblings the shadows would outlive the sheet, so it deletes them itself. Deleting a
    // widget takes it out of its parent's child list, so the parent does not delete it a second
    // time.
    delete fCienPion;
    delete fCienPoziom;
}

void TPanelKartka::UstawStrone(int aNrStr, int aNrKol)
{
    // The settings are copied even when the page stays the same, because zoom or orientation may
    // have changed. The early return below then keeps the drawn bitmap; a different page or column
    // drops it.
    pgUst.clone(fForm->Ust, fForm->ZmianaOrientacji(aNrStr));
    if (aNrStr == fNrStrony && aNrKol == fNrKolumny)
        return;
    fNarysowanoBitmape = false;
    fNrStrony = aNrStr;
    fNrKolumny = aNrKol;
    // Pages of one printout may differ in orientation, so a sheet that takes over another page may
    // need a new size. Otherwise the costlier resize is skipped.
    if (size() != QSize(pgUst.PageWidth, pgUst.PageHeight))
        Rozmiar();
    setToolTip(aNrStr > 0 ? TekstStrony(aNrStr, pgUst.iloscStr, aNrKol, pgUst.IloscKol) : QString());
}

bool TPanelKartka::event(QEvent* aEvent)
{
    // When the custom hint declines to show, the event falls through to the ordinary Qt tooltip.
    if (aEvent->type() == QEvent::ToolTip && !toolTip().isEmpty() &&
        PodpowiedzPodgladu::Pokaz(this, static_cast<QHelpEvent*>(aEvent)->globalPos(), toolTip()))
        return true;
    return QWidget::event(aEvent);
}

// Hides just the paint box; an unused sheet itself is moved out of view by Pozycja. It needs the
// page number already set by UstawStrone, since it compares that with the current page to decide
// on the marking.
void TPanelKartka::SetStronaWidoczna(bool aVisible)
{
    pgUst.clone(fForm->Ust, fForm->ZmianaOrientacji(fNrStrony));
    fStronaWidoczna = aVisible;
    fPaintBox->setVisible(aVisible);
    Oznacz(aVisible && fNrStrony == fForm->Ust.AktStr && fNrKolumny == fForm->Ust.AktKol);
}

// Brings the sheet to the present zoom. The bitmap was drawn for the old size, so it is marked
// stale here and redrawn at the next paint.
void TPanelKartka::Rozmiar()
{
    pgUst.clone(fForm->Ust, fForm->ZmianaOrientacji(fNrStrony));
    fNarysowanoBitmape = false;
    resize(pgUst.PageWidth, pgUst.PageHeight);
    fPaintBox->setGeometry(PikseleZMM(pgUst.MarLewyFiz, pgUst.PktPerMM), PikseleZMM(pgUst.MarGornyFiz, pgUst.PktPerMM),
                           pgUst.ClientPageWidth, pgUst.ClientPageHeight);
    // Above 150 % RysujStrone keeps no bitmap between paints, so the memory of the old one is
    // released.
    if (pgUst.Skala > 150)
        Bitmap = QImage();
    fCienPion->resize(3, height());
    fCienPoziom->resize(width(), 3);
    update();
}

// A sheet without a page (number below 1) is parked far above and left of the visible area: at a
// width of 800 its x is -10 * (800 + 100) = -9000. A sheet with a page takes its place from Ust,
// based on the largest sheet size so that mixed orientations share one grid.
void TPanelKartka::Pozycja()
{
    const TUstawieniaPodgladu& u = fForm->Ust;
    if (fNrStrony < 1) {
        move(-10 * (width() + 100), -10 * (height() + 100));
    } else {
        int lewa = u.PozycjaX(fNrStrony, fNrKolumny, fForm->GetMaxPageWidth());
        // The page's own shift is added just when the sheet starts more than 30 pixels from the
        // left edge; closer to it the sheet stays where the grid puts it.
        if (lewa > 30)
            lewa += fForm->PrzesuniecieStrony(fNrStrony);
        move(lewa, u.PozycjaY(fNrStrony, fForm->GetMaxPageHeight()));
    }
    // The shadows are siblings, so they are moved after the sheet, starting 3 pixels in from its
    // corner to look like a cast shadow.
    fCienPoziom->move(x() + 3, y() + height());
    fCienPion->move(x() + width(), y() + 3);
}

// The current page shows a black frame and shadows, another one a grey frame. A parked sheet gets
// no shadows even when marked.
void TPanelKartka::Oznacz(bool aAktualna)
{
    fAktualna = aAktualna;
    fCienPion->setVisible(aAktualna && fStronaWidoczna);
    fCienPoziom->setVisible(aAktualna && fStronaWidoczna);
    update();
}

void TPanelKartka::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(fAktualna ? QColor(Qt::black) : QColor(128, 128, 128));
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle on the right
    // and bottom, so it is shrunk by one to stay inside the sheet.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (fForm->Ust.MarginesWidoczny) {
        p.setPen(Qt::yellow);
        // Widened by one pixel to the left and top, the yellow line runs just outside the paint
        // box. Drawn inside, it would be covered by that child widget.
        p.drawRect(fPaintBox->geometry().adjusted(-1, -1, 0, 0));
    }
}

// Up to 150 % the page is rendered once into Bitmap and later paints copy it; fNarysowanoBitmape
// tells whether it is still valid. At a higher zoom the page is rendered anew at each paint,
// trading time for memory. The callback runs first, also for a sheet without a page.
void TPanelKartka::RysujStrone(QPainter& aPainter)
{
    if (fForm->fonRysowanieStrony)
        fForm->fonRysowanieStrony();
    if (fNrStrony < 1)
        return;
    const int dpi = Zaokraglij(fForm->Ust.PktPerInch.ToDouble());
    if (fForm->Ust.Skala <= 150) {
        if (!fNarysowanoBitmape) {
            Bitmap = ObrazStrony(fPaintBox->size(), dpi);
            QPainter obraz(&Bitmap);
            fForm->RenderujStrone(obraz, fNrStrony, fNrKolumny);
            // RenderujStrone catches the standard exceptions itself, so a page that failed also
            // counts as drawn and is not tried again until the sheet changes its page or size.
            fNarysowanoBitmape = true;
        }
        aPainter.drawImage(0, 0, Bitmap);
        return;
    }
    // The screen's resolution is fixed, so the page is drawn on an image of the zoomed one, kept for this paint only.
    Bitmap = QImage();
    QImage strona = ObrazStrony(fPaintBox->size(), dpi);
    {
        // The inner block ends the painter before the image is drawn onto the widget.
        QPainter obraz(&strona);
        fForm->RenderujStrone(obraz, fNrStrony, fNrKolumny);
    }
    aPainter.drawImage(0, 0, strona);
}

void TPanelKartka::MouseDown(QPoint aPoint)
{
    // A press makes the page current even if no drag follows. Both corners start at the same
    // point, so a plain click spans nothing and is ignored in MouseUp.
    Start = Pop = aPoint;
    TrwaPowiekszanie = true;
    fForm->UstawAktualnaStrone(fNrStrony, fNrKolumny);
}

void TPanelKartka::MouseMove(QPoint aPoint)
{
    if (!TrwaPowiekszanie)
        return;
    Pop = aPoint;
    // The rubber band is created at the first move and then reused; as a child of the paint box it
    // uses the same coordinates as the mouse.
    if (!fRamkaZoom)
        fRamkaZoom = new QRubberBand(QRubberBand::Rectangle, fPaintBox);
    fRamkaZoom->setGeometry(QRect(Start, Pop).normalized());
    fRamkaZoom->setVisible(Start != Pop);
}

void TPanelKartka::MouseUp(QPoint aPoint)
{
    if (fRamkaZoom)
        fRamkaZoom->hide();
    if (!TrwaPowiekszanie)
        return;
    TrwaPowiekszanie = false;
    Pop = aPoint;
    // Both sides must reach 10 pixels, so a drag of 9 by 50 does nothing. The corners are passed
    // as drawn, not normalised, because PowiekszObszar reads the direction of the drag.
    if (std::abs(Pop.x() - Start.x()) >= 10 && std::abs(Pop.y() - Start.y()) >= 10)
        fForm->Wykonaj([this] { fForm->PowiekszObszar(this, Start, Pop); });
}

// The order matters: ZbudujPasek creates the bars whose height is read into Ust.PGoraHeight, and
// the first sheet needs Ust and the client panel. More sheets are added by RozmiescStrony as the
// zoom requires.
TEkranForm::TEkranForm(QWidget* owner) : TXPForm(owner)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::Dark));
    setPalette(paleta);

    ZbudujPasek();
    fPanelClient = new QWidget(this);
    fPanelClient->setObjectName(QStringLiteral("PanelClient"));
    fScrollPionowy = new QScrollBar(Qt::Vertical, fPanelClient);
    fScrollPionowy->setObjectName(QStringLiteral("ScrollPionowy"));
    fScrollPoziomy = new QScrollBar(Qt::Horizontal, fPanelClient);
    fScrollPoziomy->setObjectName(QStringLiteral("ScrollPoziomy"));
    for (QScrollBar* bar : {fScrollPionowy, fScrollPoziomy}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // One handler serves both bars and reads both values, so either move refreshes the whole
        // position. The pages in view are settled first, since PozycjonujPanele places sheets by
        // the page numbers assigned to them.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            Ust.PrzesuniecieY = fScrollPionowy->value();
            Ust.PrzesuniecieX = fScrollPoziomy->value();
            UstalWidoczneStrony();
            PozycjonujPanele();
            UstawNawigacje();
        });
    }
    fScrollGap = new QWidget(fPanelClient);
    fScrollGap->resize(17, 17);
    fScrollGap->setAutoFillBackground(true);
    fScrollGap->hide();
    fPDolny = new QWidget(this);
    fLNrStrony = new QLabel(fPDolny);
    fLNrStrony->setObjectName(QStringLiteral("LNrStrony"));
    fLNrStrony->setGeometry(8, 3, 400, 17);
    // Where the focus rests off the pages: a control of no keys of its own, so Home, End and the arrows reach
    // the window.
    fEditFocus = new QWidget(this);
    fEditFocus->setObjectName(QStringLiteral("EditFocus"));
    fEditFocus->setFocusPolicy(Qt::StrongFocus);
    fEditFocus->setGeometry(0, 0, 1, 1);
    fEditFocus->lower();

    Ust.Skala = Ust.PopSkala = 100;
    // QRect::bottom is the last row inside the rectangle, so one is added: a bar at y 22 of height
    // 33 ends at row 54, and the pages start at 55.
    Ust.PGoraHeight = fPGora->geometry().bottom() + 1;
    fListaStron.push_back(new TPanelKartka(this, fPanelClient));
    // The scroll bars share their parent with the sheets and must lie above them.
    fScrollPionowy->raise();
    fScrollPoziomy->raise();
    fScrollGap->raise();
    // During this constructor the call reaches TEkranForm's version even for a derived window,
    // which is why TEkranEditForm calls its own again.
    UstawKontrolki();
    fEditFocus->setFocus();
}

TEkranForm::~TEkranForm() = default;

// The name is the key by which Akcja finds the action later. The flag sets both visibility and
// enabling, so a hidden action starts disabled.
QAction* TEkranForm::NowaAkcja(const QString& aName, const QString& aCaption, bool aShown)
{
    auto* akcja = new QAction(aCaption, this);
    akcja->setObjectName(aName);
    akcja->setVisible(aShown);
    akcja->setEnabled(aShown);
    return akcja;
}

// Entries hold name, caption, initial visibility, effect and, where given, tooltip and checkable
// flag. The effects capture nothing and receive the window as an argument, so one static table
// serves any window. They start hidden; UstawKontrolkiWydruku shows those the form supports.
const TEkranForm::TAkcjaPodgladu TEkranForm::AkcjeFormularza[8] = {
    {"AE_Zatwierdz", "Zatwierdź", false,
     [](TEkranForm& f) {
         f.Formularz()->ZatwierdzFormularz();
         f.OdswiezKontrolkiFormularza();
     }},
    {"AE_Otworz", "Otwórz", false,
     [](TEkranForm& f) {
         f.Formularz()->OtworzFormularz();
         f.OdswiezKontrolkiFormularza();
     }},
    {"AE_Przelew", "Wystaw przelew", false, [](TEkranForm& f) { f.Formularz()->WystawPrzelew(); }},
    {"AE_Zapisz", "Zapisz", false,
     [](TEkranForm& f) {
         // The flag is set before done, because done calls the job's OnFormClose on its way out.
         f.Formularz()->SetZapisanoPit(true);
         f.done(1);
     }},
    {"AE_Anuluj", "Anuluj", false, [](TEkranForm& f) { f.done(3); }},
    {"AE_Wzory", " ", false, [](TEkranForm& f) { f.Formularz()->WydrukujWzory(); }, "Drukuj wzory"},
    {"AE_PoprzedniMies", "Poprzedni miesiąc", false,
     [](TEkranForm& f) {
         // A result of 2 closes the preview with code 1; the refresh below runs in either case.
         if (f.Formularz()->PoprzedniMiesiac() == 2)
             f.done(1);
         f.OdswiezKontrolkiFormularza();
         f.UstawTytul();
     }},
    {"AE_NastepnyMies", "Następny miesiąc", false,
     [](TEkranForm& f) {
         if (f.Formularz()->NastepnyMiesiac() == 2)
             f.done(1);
         f.OdswiezKontrolkiFormularza();
         f.UstawTytul();
     }},
};

const TEkranForm::TAkcjaPodgladu TEkranForm::OpcjeFormularza[4] = {
    {"AE_ZmienLiczbe", "Konwertuj", false,
     [](TEkranForm& f) {
         // The action has already toggled when its effect runs, so isChecked gives the new choice.
         f.Formularz()->SetCzyZL(f.Akcja(QStringLiteral("AE_ZmienLiczbe"))->isChecked() ? 1 : 0);
         f.Formularz()->Konwertuj();
     },
     nullptr, true},
    {"AE_Zaokraglaj", "Nie obcinaj wartości (zaokrąglaj)", false,
     [](TEkranForm& f) {
         f.Formularz()->SetCzyZaokraglac(f.Akcja(QStringLiteral("AE_Zaokraglaj"))->isChecked() ? 1 : 0);
         f.Formularz()->Zaokraglaj();
     },
     nullptr, true},
    {"AE_CzyNip", "Zamień PESEL na NIP", false,
     [](TEkranForm& f) {
         f.Formularz()->SetCzyNip(f.Akcja(QStringLiteral("AE_CzyNip"))->isChecked());
         f.Formularz()->ZamienPeselNip();
         // The pages are drawn from cached bitmaps, so they are dropped to make the changed number
         // appear.
         f.OdswiezStrony();
     },
     nullptr, true},
    {"AE_CzyNipMalzonka", "Zamień PESEL na NIP małżonka", false,
     [](TEkranForm& f) {
         f.Formularz()->SetCzyNipMalzonka(f.Akcja(QStringLiteral("AE_CzyNipMalzonka"))->isChecked());
         f.Formularz()->ZamienPeselNipMalzonka();
         f.OdswiezStrony();
     },
     nullptr, true},
};

// Menus and the bar come first, then the actions, then the buttons that look the actions up by
// name, and the print menu last. The running x is advanced by each helper, also past hidden
// buttons, so a button shown later already has its place.
void TEkranForm::ZbudujPasek()
{
    ZbudujMenu();
    ZbudujAkcje();
    int x = 2;
    for (const QList<const char*>& grupa : GrupyPaska) {
        if (x > 2)
            x += 6;
        for (const char* name : grupa)
            DodajPrzycisk(Akcja(QLatin1String(name)), x);
    }
    DodajSkale(x);
    // The window never shows its PDF buttons.
    for (const char* name : {"A_FilePDF", "A_PrintPdfSendEmail"}) {
        QToolButton* b = DodajPrzycisk(Akcja(QLatin1String(name)), x);
        // Without this, a later change that shows the action would show its button again. Other
        // code can still show the button directly, as UstawAkcjeDrukowania does for mail.
        disconnect(Akcja(QLatin1String(name)), &QAction::changed, b, nullptr);
        b->hide();
    }
    auto* bvEdycja = new QFrame(fPGora);
    bvEdycja->setObjectName(QStringLiteral("BV_Edycja"));
    bvEdycja->setFrameShape(QFrame::VLine);
    bvEdycja->setFrameShadow(QFrame::Raised);
    bvEdycja->setGeometry(x + 2, 3, 2, 26);
    bvEdycja->hide();
    x += 6;
    for (const TAkcjaPodgladu& a : AkcjeFormularza)
        DodajPrzycisk(Akcja(QLatin1String(a.Nazwa)), x);
    DodajPolaFormularza(x);
    WypelnijMenuWydruk();
}

// Creates the print menu empty, to be filled by WypelnijMenuWydruk once the actions exist. The
// menu of extra printouts is not in the menu bar; its toolbar button pops it up. The legal help
// menu stays hidden until the job supplies topics.
void TEkranForm::ZbudujMenu()
{
    auto* menu = fMenuBar = new QMenuBar(this);
    fMenuWydruk = menu->addMenu(QStringLiteral("Wydruk"));
    fMenuWydruk->setObjectName(QStringLiteral("MI_Wydruk"));
    auto* wydrukiDodatkowe = new QMenu(this);
    wydrukiDodatkowe->setObjectName(QStringLiteral("PM_WydrukiDodatkowe"));
    QMenu* pomoc = menu->addMenu(QStringLiteral("Pomoc prawna"));
    pomoc->setObjectName(QStringLiteral("MI_PomocPrawna"));
    pomoc->menuAction()->setVisible(false);
    pomoc->setEnabled(false);
    // The bars take the window's width as it changes, so they never widen the window beyond its screen.
    menu->setGeometry(0, 0, width(), menu->sizeHint().height());
    fPGora = new QWidget(this);
    fPGora->setObjectName(QStringLiteral("PGora"));
    fPGora->setGeometry(0, menu->height(), width(), WysokoscPaska);
    fPGora->setAutoFillBackground(true);
    // The constructor darkened the window colour for the page area; the bar would inherit that, so
    // it gets the application's palette back.
    fPGora->setPalette(QApplication::palette());
}

void TEkranForm::ZbudujAkcje()
{
    // Effects are stored in the table and connected by DodajAkcje. The navigation and zoom entries
    // start shown and have their enabling kept up to date by UstawNawigacje; printing entries
    // start hidden until a handler or a form asks for them.
    static const TAkcjaPodgladu akcje[] = {
        {"A_MoveLeft", "Przesuń w lewo", true, [](TEkranForm& f) { f.PrzesunSuwak(f.fScrollPoziomy, -f.fScrollPoziomy->singleStep()); }},
        {"A_MoveUp", "Przesuń w górę", true, [](TEkranForm& f) { f.PrzesunSuwak(f.fScrollPionowy, -f.fScrollPionowy->singleStep()); }},
        {"A_MoveDown", "Przesuń w dół", true, [](TEkranForm& f) { f.PrzesunSuwak(f.fScrollPionowy, f.fScrollPionowy->singleStep()); }},
        {"A_MoveRight", "Przesuń w prawo", true, [](TEkranForm& f) { f.PrzesunSuwak(f.fScrollPoziomy, f.fScrollPoziomy->singleStep()); }},
        {"A_PageFirst", "Pierwsza strona", true, [](TEkranForm& f) { f.PrzesunStrone(-2); }},
        {"A_PageUp", "Poprzednia strona", true, [](TEkranForm& f) { f.PrzesunStrone(-1); }},
        {"A_PageDown", "Następna strona", true, [](TEkranForm& f) { f.PrzesunStrone(1); }},
        {"A_PageLast", "Ostatnia strona", true, [](TEkranForm& f) { f.PrzesunStrone(2); }},
        {"A_PrintAll", "Drukuj", false, [](TEkranForm& f) { f.DrukujWszystko(); }},
        {"A_PrintEdit", "", false,
         [](TEkranForm& f) {
             f.Lock();
             // The guard unlocks even when printing throws; otherwise the window would stay
             // without updates while the error is on its way to Wykonaj.
             const TFinally odblokuj([&f] { f.Unlock(); });
             if (f.fPreviewCanvas)
                 f.fPreviewCanvas->PrintManager()->ExecuteOnEdit();
         },
         "Drukuj"},
        {"A_PrintPage", "Drukuj aktualną stronę", false,
         [](TEkranForm& f) {
             if (f.fonPrintDruk) {
                 f.fonPrintDruk(f.Ust.AktStr, f.Ust.AktKol, nullptr);
                 // Set after the handler returns, so a printing that threw does not count as
                 // printed.
                 f.FWasPrintedOnPodglad = true;
             }
         }},
        {"A_EDeklar", "Wyślij do systemu e-deklaracji", false, [](TEkranForm& f) { f.Formularz()->WyslijDoEDeklar(); }},
        {"A_GenXML", "Generuj plik XML", false, [](TEkranForm& f) { f.Formularz()->GenerujXML(); }},
        {"AE_WydrukiDodatkowe", "Wydruki dodatkowe", false,
         [](TEkranForm& f) {
             auto* menu = f.findChild<QMenu*>(QStringLiteral("PM_WydrukiDodatkowe"));
             auto* przycisk = f.fPGora->findChild<QToolButton*>(QStringLiteral("SB_DrukiDod"));
             if (menu && przycisk)
                 menu->popup(przycisk->mapToGlobal(przycisk->rect().topRight()));
         }},
        {"A_ZoomPageWidth", "Powiększ do szerokości strony", true, [](TEkranForm& f) { f.SkalaSzerokosciStrony(); }},
        {"A_ZoomPageHeight", "Powiększ do wysokości strony", true, [](TEkranForm& f) { f.SkalaWysokosciStrony(); }},
        {"A_ZoomTwoPage", "Strony sąsiadująco", true, [](TEkranForm& f) { f.SkalaDwochStron(); }},
        {"A_ZoomDecrease", "Pomniejsz", true, [](TEkranForm& f) { f.Pomniejsz(); }},
        {"A_ZoomIncrease", "Powiększ", true, [](TEkranForm& f) { f.Powieksz(); }},
        {"A_ShowMargines", "Pokaż margines drukarki", true,
         [](TEkranForm& f) { f.MarginesNaPodgladzie(f.Akcja(QStringLiteral("A_ShowMargines"))->isChecked()); }, nullptr, true},
        {"A_FilePDF", "Zapisz jako PDF", false,
         [](TEkranForm& f) {
             if (!f.fPreviewCanvas)
                 return;
             TPrintParamList* p = f.fPreviewCanvas->ParamList();
             const TPrintType typ = p->PrintType();
             // Printing to PDF is ordinary printing with the type switched for its duration. The
             // guard restores the user's type on failure as well.
             p->SetPrintType(ptPDFFile);
             const TFinally przywroc([p, typ] { p->SetPrintType(typ); });
             f.DrukujWszystko();
         }},
        {"A_PrintPdfSendEmail", "Wyślij emailem jako PDF", true,
         [](TEkranForm& f) {
             // A print job sends its own mail; without one, as in a line report, the callback does
             // it if there is one.
             if (f.fPreviewCanvas)
                 f.fPreviewCanvas->PrintManager()->onPrintEmail();
             else if (f.fonEmailAll)
                 f.fonEmailAll();
         }},
    };
    for (const TAkcjaPodgladu& a : akcje)
        DodajAkcje(a);
    // Hidden but enabled: triggering it still saves the PDF.
    Akcja(QStringLiteral("A_FilePDF"))->setEnabled(true);
    for (const TAkcjaPodgladu& a : AkcjeFormularza)
        DodajAkcje(a);
    for (const TAkcjaPodgladu& a : OpcjeFormularza)
        DodajAkcje(a);
    DodajAkcje({"A_KVIRTA", "KVIRTA", false, [](TEkranForm& f) { f.Formularz()->ZapiszDoKvirta(); }});
}

QAction* TEkranForm::DodajAkcje(const TAkcjaPodgladu& aOpis)
{
    QAction* a = NowaAkcja(QLatin1String(aOpis.Nazwa), QString::fromUtf8(aOpis.Opis), aOpis.Widoczna);
    if (aOpis.Podpowiedz)
        a->setToolTip(QString::fromUtf8(aOpis.Podpowiedz));
    a->setCheckable(aOpis.Zaznaczana);
    // The effect is copied because the description may be a temporary, as it is for A_KVIRTA, and
    // would be gone when the action is triggered.
    const auto efekt = aOpis.Efekt;
    connect(a, &QAction::triggered, this, [this, efekt] {
        // Moving the focus away and back makes the focused control go through its focus-out
        // handling before the effect runs, and leaves the focus where it was.
        if (QWidget* f = focusWidget()) {
            focusNextChild();
            f->setFocus();
        }
        Wykonaj([this, efekt] { efekt(*this); });
    });
    return a;
}

QToolButton* TEkranForm::DodajPrzycisk(QAction* aAkcja, int& aX)
{
    auto* b = new QToolButton(fPGora);
    b->setObjectName(NazwaPrzycisku(aAkcja->objectName()));
    aAkcja->setIcon(Ikona(aAkcja->objectName()));
    b->setDefaultAction(aAkcja);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    // A paired button steps back onto the place of the one before. If A_PrintAll sits at 100, x is
    // 128 afterwards; A_PrintEdit goes back to 100, and the next button still starts at 128.
    if (NaMiejscuPoprzedniego.contains(aAkcja->objectName()))
        aX -= 28;
    b->setGeometry(aX, 3, 28, 26);
    // A hidden action hides its button too.
    b->setVisible(aAkcja->isVisible());
    connect(aAkcja, &QAction::changed, b, [aAkcja, b] { b->setVisible(aAkcja->isVisible()); });
    aX += 28;
    return b;
}

void TEkranForm::DodajSkale(int& aX)
{
    fSkalaBox = new QComboBox(fPGora);
    fSkalaBox->setObjectName(QStringLiteral("vhSkala"));
    fSkalaBox->setEditable(true);
    fSkalaBox->setInsertPolicy(QComboBox::NoInsert);
    fSkalaBox->setFont(QFont(QStringLiteral("Arial"), 9));
    fSkalaBox->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"),
                         QStringLiteral("125"), QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("300"),
                         QStringLiteral("500")});
    fSkalaBox->setEditText(QStringLiteral("100"));
    // Digits alone can be typed, yet the field may be empty or hold a number too large for an int;
    // ZastosujTekstSkali deals with both.
    fSkalaBox->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), fSkalaBox));
    fSkalaBox->setGeometry(aX + 2, 5, 53, 22);
    // Both the box and its inner editor are watched, because a key may be delivered to either one;
    // the focus-out handling looks at the editor.
    fSkalaBox->installEventFilter(this);
    fSkalaBox->lineEdit()->installEventFilter(this);
    connect(fSkalaBox, &QComboBox::textActivated, this, [this] { Wykonaj([this] { ZastosujTekstSkali(); }); });
    aX += 58;
}

// Boxes and actions are tied both ways: a click triggers the action, and a changed action updates
// its box. The boxes start hidden and are spaced 134 pixels apart until UlozPolaFormularza moves
// them together.
void TEkranForm::DodajPolaFormularza(int& aX)
{
    for (const TPoleFormularza& p : PolaFormularza) {
        QAction* a = Akcja(QLatin1String(p.Akcja));
        auto* pole = new QCheckBox(p.Opis ? QString::fromUtf8(p.Opis) : a->text(), fPGora);
        pole->setObjectName(QLatin1String(p.Nazwa));
        pole->setGeometry(aX + 4, 5, 130, 22);
        pole->setVisible(false);
        // Triggering a checkable action toggles it to the box's new state.
        connect(pole, &QCheckBox::clicked, a, [a, pole] {
            // The box has already changed when clicked arrives. A newly ticked box sets the action
            // to unticked, and trigger then toggles it to ticked and runs the effect with that
            // state.
            a->setChecked(!pole->isChecked());
            a->trigger();
        });
        // setChecked on the box does not emit clicked, so this direction cannot set off the one
        // above and loop.
        connect(a, &QAction::changed, pole, [a, pole] {
            pole->setVisible(a->isVisible());
            pole->setEnabled(a->isEnabled());
            pole->setChecked(a->isChecked());
        });
        aX += 134;
    }
    QAction* kvirta = Akcja(QStringLiteral("A_KVIRTA"));
    auto* sbKvirta = new QToolButton(fPGora);
    sbKvirta->setObjectName(QStringLiteral("SB_KVIRTA"));
    sbKvirta->setDefaultAction(kvirta);
    sbKvirta->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbKvirta->setGeometry(aX + 4, 3, 70, 26);
    sbKvirta->setVisible(false);
    connect(kvirta, &QAction::changed, sbKvirta, [kvirta, sbKvirta] { sbKvirta->setVisible(kvirta->isVisible()); });
}

// The menu uses the same action objects as the toolbar, so enabling and visibility stay equal in
// both places.
void TEkranForm::WypelnijMenuWydruk()
{
    for (const char* name : {"A_PageDown", "A_PageUp", "A_PageLast", "A_PageFirst"})
        fMenuWydruk->addAction(Akcja(QLatin1String(name)));
    fMenuWydruk->addSeparator();
    QAction* ustawienia = fMenuWydruk->addAction(QStringLiteral("Ustawienia wydruku"));
    // Although created by the menu, this action is found by Akcja too, as findChild searches all
    // descendants. UstawAkcjeDrukowania shows it when there is a settings handler.
    ustawienia->setObjectName(QStringLiteral("MI_UstawieniaWydruku"));
    ustawienia->setVisible(false);
    ustawienia->setEnabled(false);
    connect(ustawienia, &QAction::triggered, this, [this] {
        // This action does not pass through DodajAkcje, so it needs its own Wykonaj to have errors
        // reported.
        Wykonaj([this] {
            if (fonPrintSettings)
                fonPrintSettings(this);
        });
    });
    for (const char* name : {"A_PrintAll", "A_PrintPage", "A_ShowMargines"})
        fMenuWydruk->addAction(Akcja(QLatin1String(name)));
    fMenuWydruk->addSeparator();
    for (const char* name : {"A_ZoomIncrease", "A_ZoomDecrease", "A_ZoomPageHeight", "A_ZoomPageWidth", "A_ZoomTwoPage"})
        fMenuWydruk->addAction(Akcja(QLatin1String(name)));
    fMenuWydruk->addSeparator();
    for (const char* name : {"AE_PoprzedniMies", "AE_NastepnyMies"})
        fMenuWydruk->addAction(Akcja(QLatin1String(name)));
}

// Giving the sheets the invalid page -100 first makes the following assignment count as a change,
// which discards the cached bitmaps. Without it UstawStrone would return early and the old drawing
// would stay.
void TEkranForm::OdswiezStrony()
{
    for (TPanelKartka* panel : fListaStron)
        panel->UstawStrone(-100, -100);
    PrzydzielStrony();
    OdmalujPanele();
}

// Returns null for an unknown name, and callers use the result without a test, so a name must
// match the one given to NowaAkcja exactly.
QAction* TEkranForm::Akcja(const QString& aName) const { return findChild<QAction*>(aName); }

// Throws instead of returning null, so the form actions can use the result directly; when run by
// an action, the message reaches the user through Wykonaj.
IPodgladFormularza* TEkranForm::Formularz() const
{
    auto* formularz = fPreviewCanvas ? dynamic_cast<IPodgladFormularza*>(fPreviewCanvas->PrintManager()) : nullptr;
    if (!formularz)
        throw Exception(QStringLiteral("Wydruk nie jest formularzem podatkowym."));
    return formularz;
}

// The common frame for user actions and for layout run from Qt events, where an exception must not
// escape into Qt. It notes the lock depth at entry and, after a failure, unlocks down to that
// depth before showing the message. With depth 0 at entry and two locks left behind, Unlock runs
// twice, so the window repaints again while the message is open. An enclosing lock stays
// untouched.
void TEkranForm::Wykonaj(const std::function<void()>& aEfekt)
{
    const int blokady = fLockCount;
    try {
        aEfekt();
    } catch (const std::exception& e) {
        while (fLockCount > blokady)
            Unlock();
        Blad(TrescBledu(e));
    }
}

// The source is chosen in order: the print job, the painting callback, then the stored image
// FStrona. That image holds a single page, so it is drawn for the current page or a printout of at
// most one page, and it is stretched to the target's size.
void TEkranForm::RenderujStrone(QPainter& aPainter, int aNrStr, int aNrKol)
{
    try {
        if (fPreviewCanvas) {
            fPreviewCanvas->SetPreviewCanvas(&aPainter, Zaokraglij(Ust.PktPerInch.ToDouble()));
            fPreviewCanvas->PrintManager()->PrintPage(aNrStr, aNrKol);
        } else if (fonPaintDruk) {
            fonPaintDruk(aNrStr, aNrKol, &aPainter);
        } else if (aNrStr == Ust.AktStr || Ust.iloscStr <= 1) {
            aPainter.drawImage(QRect(0, 0, aPainter.device()->width(), aPainter.device()->height()), FStrona.PaintBox());
        }
    } catch (const std::exception& e) {
        // Reported after the paint event, once for the showing, so painting goes on with a blank page.
        if (!fZgloszonoBlad) {
            fZgloszonoBlad = true;
            // The text is copied now, since the exception no longer exists when the timer fires.
            // PokaZEkran clears the flag for a new showing.
            const QString tresc = TrescBledu(e);
            QTimer::singleShot(0, this, [tresc] { Blad(tresc); });
        }
    }
}

void TEkranForm::Lock()
{
    // Locks nest: the first one stops the repainting, and deeper ones just count. ShowKlepsydra is
    // called at each level and needs its matching Unlock.
    if (fLockCount++ == 0)
        setUpdatesEnabled(false);
    Global::ShowKlepsydra(false, Global::rklZwykla);
}

void TEkranForm::Unlock()
{
    // An unlock too many is brought back to 0, so the count cannot go negative and make a later
    // Lock leave updates on.
    if (--fLockCount <= 0) {
        fLockCount = 0;
        setUpdatesEnabled(true);
    }
    Global::HideKlepsydra(false);
}

// Sizes the stored page image and copies the paper into Ust. With a print job attached,
// UstawRozmiarKartki overwrites these lengths from the job's settings.
void TEkranForm::UstawStroneMM(const Tpapier& aPapier)
{
    FStrona.NowaStrona(QSize(Zaokraglij(aPapier.SzerokoscMM.ToDouble() * PikseleNaMM()),
                             Zaokraglij(aPapier.WysokoscMM.ToDouble() * PikseleNaMM())));
    Ust.CalSzerMM = aPapier.CalSzerMM;
    Ust.CalWysMM = aPapier.CalWysMM;
    Ust.SzerokoscMM = aPapier.SzerokoscMM;
    Ust.WysokoscMM = aPapier.WysokoscMM;
    Ust.MarLewyFiz = aPapier.MarLewyFiz;
    Ust.MarGornyFiz = aPapier.MarGornyFiz;
}

void TEkranForm::SetDPI(int aDPI)
{
    if (aDPI == fDPI)
        return;
    fDPI = aDPI;
    UstawRozmiarKartki();
}

void TEkranForm::UstawZakresSkali(int aMin, int aMax)
{
    // The present zoom is not adjusted here; the range takes effect at the next UstawSkale. The
    // minimum must not exceed the maximum, as std::clamp requires.
    fMinSkala = aMin;
    fMaxSkala = aMax;
}

// Mind the order of the arguments: the counts go page then column, the current position column
// then page. A column count below 1 is raised to 1.
void TEkranForm::SetIloscStron(int aIloscStr, int aIloscKol, int aAktKol, int aAktStr)
{
    Ust.iloscStr = aIloscStr;
    Ust.IloscKol = std::max(1, aIloscKol);
    UstawAktualnaStrone(aAktStr, aAktKol);
}

// The single way to change the zoom. It clamps the value, recomputes the layout, tells the edit
// canvas or the callback, and brings title, navigation and zoom box in line. A zoom set here ends
// a fit mode, so Dopasuj has to record its mode afterwards.
void TEkranForm::UstawSkale(int aSkala, bool aNoRepaint)
{
    Lock();
    const TFinally odblokuj([this] { Unlock(); });
    fDopasowanie = TDopasowanie::Brak;
    aSkala = std::clamp(aSkala, fMinSkala, fMaxSkala);
    // The shortcut holds for a visible window alone; while it is hidden, setting the same zoom
    // still recomputes the layout.
    if (isVisible() && aSkala == Ust.Skala)
        return;
    // The previous zoom is kept so that PowiekszObszar can convert positions from the old scale to
    // the new one.
    Ust.PopSkala = Ust.Skala;
    Ust.Skala = aSkala;
    UstawRozmiarKartki();
    if (fPreviewCanvas && fEditCanvas)
        fEditCanvas->SetScale(aSkala);
    else if (!fPreviewCanvas && fonZmianaSkali)
        fonZmianaSkali();
    if (!aNoRepaint)
        OdmalujPanele();
    UstawTytul();
    UstawNawigacje();
    if (fSkalaBox->currentText() != QString::number(aSkala)) {
        // The flag makes ZastosujTekstSkali ignore a text written by the program, which would
        // otherwise start another zoom change.
        fNoChange = true;
        fSkalaBox->setEditText(QString::number(aSkala));
        fNoChange = false;
    }
    // While the zoom box has the focus, ObslugaKlawiszy ignores the keys. Once the zoom is applied
    // the focus moves away, so arrows and Page Down work on the pages again.
    if ((fSkalaBox->hasFocus() || fSkalaBox->lineEdit()->hasFocus()) && TVclUtils::CanFocus(fEditFocus))
        fEditFocus->setFocus();
}

// Steps are rounded and clamped by UstawSkale: 100 goes to 150, then 225, then 337.5, which rounds
// to 338.
void TEkranForm::Powieksz() { UstawSkale(Zaokraglij(Ust.Skala * 1.5), false); }

// Not an exact inverse because of the rounding: 100 goes to 67, and enlarging 67 gives 100.5,
// rounded to 100.
void TEkranForm::Pomniejsz() { UstawSkale(Zaokraglij(Ust.Skala / 1.5), false); }

// The page length in pixels at 100 %, with 2 pixels added: 210 mm at 96 DPI gives about 795.7.
double TEkranForm::PikseleStrony(const Currency& aMM) const { return aMM.ToDouble() * fDPI / 25.4 + 2; }

// The zoom at which the page fills the panel's width, less 30 pixels and, unless a single page
// fits without it, the vertical scroll bar. With a panel of 1000, a bar of 17 and a 210 mm page at
// 96 DPI: 953 / 795.7 is 1.1977, so 119 %. The fraction is cut off, so the page does not come out
// wider than the room.
int TEkranForm::SkalaSzerokosci() const
{
    const int w = fPanelClient->width();
    const int h = fPanelClient->height();
    const bool bezSuwaka = double(h) / Ust.PageHeight >= double(w) / Ust.PageWidth && Ust.iloscStr <= 1;
    const int a = w - (bezSuwaka ? 0 : fScrollPionowy->sizeHint().width()) - 30;
    return int((Currency::FromDouble(a / PikseleStrony(Ust.CalSzerMM)) * Currency(100)).ToDouble());
}

// Fits the height in the same way, leaving out the horizontal bar's height when the panel is wide
// enough for the page's proportions.
int TEkranForm::SkalaCalejStrony() const
{
    const int w = fPanelClient->width();
    const int h = fPanelClient->height();
    const bool bezSuwaka = double(w) / Ust.PageWidth >= double(h) / Ust.PageHeight;
    const int a = h - (bezSuwaka ? 0 : fScrollPoziomy->sizeHint().height()) - 30;
    const int doWysokosci = int((Currency::FromDouble(a / PikseleStrony(Ust.CalWysMM)) * Currency(100)).ToDouble());
    // In a window narrower than the page's proportions its width decides.
    return std::min(doWysokosci, SkalaSzerokosci());
}

int TEkranForm::SkalaDwochStronObok() const
{
    // Room for two pages side by side: a panel of 1600 with a bar of 17 leaves 1523, and two 210
    // mm pages at 96 DPI need about 1591.4, so 95 %.
    const int a = fPanelClient->width() - 60 - fScrollPionowy->sizeHint().width();
    const int obok = int(a / (2 * PikseleStrony(Ust.CalSzerMM)) * 100);
    // Two whole pages: no higher than one page fits.
    return std::min(obok, SkalaCalejStrony());
}

// Applies a fit and remembers it, so that resizeEvent can repeat it for the new window size. The
// mode is stored last because UstawSkale clears it. The argument is a copy, which matters when
// resizeEvent passes fDopasowanie itself.
void TEkranForm::Dopasuj(TDopasowanie aRodzaj)
{
    switch (aRodzaj) {
    case TDopasowanie::Szerokosc: UstawSkale(SkalaSzerokosci(), false); break;
    case TDopasowanie::CalaStrona: UstawSkale(SkalaCalejStrony(), false); break;
    case TDopasowanie::DwieStrony: UstawSkale(SkalaDwochStronObok(), false); break;
    case TDopasowanie::Brak: return;
    }
    fDopasowanie = aRodzaj;
}

void TEkranForm::ZastosujTekstSkali()
{
    if (fNoChange)
        return;
    bool ok = false;
    const int wartosc = fSkalaBox->currentText().toInt(&ok);
    // An empty or overlarge number does not convert; the box returns to the zoom in force.
    if (!ok) {
        fNoChange = true;
        fSkalaBox->setEditText(QString::number(Ust.Skala));
        fNoChange = false;
        return;
    }
    UstawSkale(wartosc, false);
    // Rewritten here because UstawSkale may return early. In an edit window at 200 %, a typed 900
    // is clamped to 200, nothing changes, and without these lines the box would keep showing 900.
    fNoChange = true;
    fSkalaBox->setEditText(QString::number(Ust.Skala));
    fNoChange = false;
}

bool TEkranForm::eventFilter(QObject* aObject, QEvent* aEvent)
{
    if (aObject == fSkalaBox->lineEdit() || aObject == fSkalaBox) {
        if (aEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(aEvent)->key();
            // Up and Down apply the typed text too and are used up here, so they do not step
            // through the list.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
                Wykonaj([this] { ZastosujTekstSkali(); });
                return true;
            }
        } else if (aEvent->type() == QEvent::FocusOut && aObject == fSkalaBox->lineEdit()) {
            // Text left without confirming is discarded: the box shows the real zoom again.
            fNoChange = true;
            fSkalaBox->setEditText(QString::number(Ust.Skala));
            fNoChange = false;
        }
    }
    return TXPForm::eventFilter(aObject, aEvent);
}

void TEkranForm::UstawTytul()
{
    // A tax form being edited has its own title; other printouts show the zoom, so the title must
    // be set again after each zoom change.
    if (fPreviewCanvas && fPreviewCanvas->ParamList()->EditState()
        && dynamic_cast<IPodgladFormularza*>(fPreviewCanvas->PrintManager())) {
        setWindowTitle(fPreviewCanvas->PrintManager()->GetTitle());
        return;
    }
    setWindowTitle(QStringLiteral("Podgląd wydruku - powiększenie %1 %").arg(Ust.Skala));
}

void TEkranForm::UstawNawigacje()
{
    // isVisibleTo tells whether a bar is meant to be shown even before the window itself is
    // visible, when isVisible would still be false. Page movement depends on the vertical bar, so
    // it is disabled when the pages fit without scrolling.
    const bool pion = fScrollPionowy->isVisibleTo(this);
    const bool poziom = fScrollPoziomy->isVisibleTo(this);
    const bool wGore = pion && fScrollPionowy->value() > 0;
    const bool wDol = pion && fScrollPionowy->value() < fScrollPionowy->maximum();
    for (const char* name : {"A_MoveUp", "A_PageUp", "A_PageFirst"})
        Akcja(QLatin1String(name))->setEnabled(wGore);
    for (const char* name : {"A_MoveDown", "A_PageDown", "A_PageLast"})
        Akcja(QLatin1String(name))->setEnabled(wDol);
    Akcja(QStringLiteral("A_MoveLeft"))->setEnabled(poziom && fScrollPoziomy->value() > 0);
    Akcja(QStringLiteral("A_MoveRight"))->setEnabled(poziom && fScrollPoziomy->value() < fScrollPoziomy->maximum());
    Akcja(QStringLiteral("A_ZoomIncrease"))->setEnabled(Ust.Skala < fMaxSkala);
    Akcja(QStringLiteral("A_ZoomDecrease"))->setEnabled(Ust.Skala > fMinSkala);
}

// A handler decides whether its command is shown; FEnablePrint further decides whether it can be
// used. Settings are an exception and are hidden altogether when printing is off.
void TEkranForm::UstawAkcjeDrukowania()
{
    QAction* strona = Akcja(QStringLiteral("A_PrintPage"));
    strona->setVisible(bool(fonPrintDruk));
    strona->setEnabled(bool(fonPrintDruk) && FEnablePrint);
    QAction* wszystko = Akcja(QStringLiteral("A_PrintAll"));
    wszystko->setVisible(bool(fonPrintAll));
    wszystko->setEnabled(bool(fonPrintAll) && FEnablePrint);
    QAction* ustawienia = Akcja(QStringLiteral("MI_UstawieniaWydruku"));
    ustawienia->setVisible(FEnablePrint && bool(fonPrintSettings));
    ustawienia->setEnabled(ustawienia->isVisible());
    // A line report offers its mail on the button the print job's window keeps hidden; the mail is a
    // printout, offered as far as printing is.
    if (auto* email = fPGora->findChild<QToolButton*>(QStringLiteral("SBEmail")))
        email->setVisible(!fPreviewCanvas && bool(fonEmailAll));
    if (!fPreviewCanvas)
        Akcja(QStringLiteral("A_PrintPdfSendEmail"))->setEnabled(bool(fonEmailAll) && FEnablePrint);
}

// Adapts the window to the attached job. The first part applies to tax forms, whose abilities
// decide which actions appear; the second applies to any job and fills the menus of extra
// printouts and legal help.
void TEkranForm::UstawKontrolkiWydruku()
{
    UstawAkcjeDrukowania();
    if (auto* f = fPreviewCanvas ? dynamic_cast<IPodgladFormularza*>(fPreviewCanvas->PrintManager()) : nullptr) {
        TPrintParamList* p = fPreviewCanvas->ParamList();
        const bool edycja = p->EditState() && !p->EditStateReadOnly();
        const auto ustaw = [this](const char* name, bool shown, bool enabled) {
            QAction* a = Akcja(QLatin1String(name));
            a->setVisible(shown);
            // A hidden action is also disabled.
            a->setEnabled(shown && enabled);
        };
        // For a form that is not limited to printing, printing from the edit state replaces both
        // ordinary print commands; its button sits on the place of A_PrintAll.
        if (!f->JuzTylkoWydruk()) {
            ustaw("A_PrintAll", false, false);
            ustaw("A_PrintPage", false, false);
            ustaw("A_PrintEdit", true, true);
        }
        if (f->JestObslugaWrite())
            ustaw("AE_Zapisz", true, edycja);
        ustaw("AE_Anuluj", true, true);
        // With nothing to save there is nothing to cancel, so the button reads as a plain close.
        if (!(f->JestObslugaWrite() && edycja)) {
            Akcja(QStringLiteral("AE_Anuluj"))->setText(QStringLiteral("Zamknij"));
            Akcja(QStringLiteral("AE_Anuluj"))->setToolTip(QStringLiteral("Zamknij"));
        }
        ustaw("AE_Wzory", f->WydrukujWzoryAvaible(), true);
        ustaw("AE_Przelew", f->JestPrzelew(), true);
        // Approving needs an editable form not yet approved. Reopening is offered when approving
        // is not possible, and since the two buttons share a place, showing one hides the other.
        const bool zatwierdz = f->JestObslugaZatwierdzania() && edycja && !f->Zatwierdzony();
        ustaw("AE_Zatwierdz", f->JestObslugaZatwierdzania(), zatwierdz);
        ustaw("AE_Otworz", f->JestObslugaOtwierania() && !zatwierdz, true);
        if (Akcja(QStringLiteral("AE_Otworz"))->isVisible())
            ustaw("AE_Zatwierdz", false, false);
        ustaw("AE_PoprzedniMies", f->JestObslugaZmianyMies(), f->AllowClickPoprzedniMies());
        ustaw("AE_NastepnyMies", f->JestObslugaZmianyMies(), f->AllowClickNastepnyMies());
        ustaw("A_EDeklar", f->JestObslugaEDeklar(), true);
        ustaw("A_GenXML", f->JestObslugaGenXML(), true);
        bool edycjaWidoczna = false;
        // The separator is shown if at least one of these actions is visible.
        for (const char* name : {"AE_Zapisz", "AE_Przelew", "AE_Zatwierdz", "AE_Otworz", "AE_PoprzedniMies", "AE_NastepnyMies"})
            edycjaWidoczna = edycjaWidoczna || Akcja(QLatin1String(name))->isVisible();
        fPGora->findChild<QFrame*>(QStringLiteral("BV_Edycja"))->setVisible(edycjaWidoczna);
        const bool opcjeWlaczone = edycja && !f->Zatwierdzony();
        const auto opcja = [&](const char* akcja, const char* pole, bool shown, const QString& caption, bool ticked) {
            QAction* a = Akcja(QLatin1String(akcja));
            auto* cb = fPGora->findChild<QCheckBox*>(QLatin1String(pole));
            if (!caption.isEmpty()) {
                cb->setText(caption);
                // The width is estimated at 10 pixels a character, so a caption of 12 characters
                // gets 120.
                cb->resize(10 * int(caption.size()), cb->height());
            }
            // setChecked does not emit triggered, so showing the form's state does not run the
            // option's effect.
            a->setChecked(ticked);
            ustaw(akcja, shown, opcjeWlaczone);
        };
        opcja("AE_ZmienLiczbe", "CB_Konwertuj", f->JestKonwertowanie(), f->ZmienCaptionKonwertowanie(), f->CzyZL() == 1);
        // Writes the value back as 0 or 1, matching what the box shows: a value other than 1
        // counts as unticked and is stored as 0.
        if (f->JestKonwertowanie())
            f->SetCzyZL(f->CzyZL() == 1 ? 1 : 0);
        opcja("AE_Zaokraglaj", "CB_Zaokraglaj", f->JestObslugaZaokraglania(), QString(), f->CzyZaokraglac() == 1);
        if (f->JestObslugaZaokraglania())
            f->SetCzyZaokraglac(f->CzyZaokraglac() == 1 ? 1 : 0);
        opcja("AE_CzyNip", "CB_CzyNip", f->JestObslPeselNip(), f->ZmienCaptionCzyNip(), f->CzyNip());
        opcja("AE_CzyNipMalzonka", "CB_CzyNipMalzonek", f->JestObslPeselNipMalzonka(), f->ZmienCaptionCzyNipMalzonka(),
              f->CzyNipMalzonka());
        UlozPolaFormularza();
        QAction* kvirta = Akcja(QStringLiteral("A_KVIRTA"));
        ustaw("A_KVIRTA", f->JestObslugaKvirta(), true);
        kvirta->setToolTip(QStringLiteral("Wysyła informację o zamknięciu lub otwarciu miesiąca do portalu księgowego"));
    }
    if (fPreviewCanvas) {
        TPrintManager* job = fPreviewCanvas->PrintManager();
        UstawWydrukiDodatkowe();
        QMenu* pomoc = findChild<QMenu*>(QStringLiteral("MI_PomocPrawna"));
        // This may run more than once for a window, so old topics are removed before the job adds
        // its own.
        pomoc->clear();
        job->FillTematyPomocPrawna(pomoc);
        const bool tematy = !pomoc->isEmpty();
        pomoc->menuAction()->setVisible(tematy);
        pomoc->setEnabled(tematy);
        const auto opis = [this](const char* name, const QString& tekst) {
            // An empty text means the job has no wording of its own, and the standard caption
            // stays.
            if (tekst.isEmpty())
                return;
            QAction* a = Akcja(QLatin1String(name));
            a->setText(tekst);
            a->setToolTip(tekst);
        };
        opis("AE_PoprzedniMies", job->SetOpisPrzyciskuPoprzMiesiac());
        opis("AE_NastepnyMies", job->SetOpisPrzyciskuNastMiesiac());
        opis("AE_WydrukiDodatkowe", job->SetOpisPrzyciskuWydrukiDodatkowe());
    }
}

// Needs an attached job. Both callers see to that: UstawKontrolkiWydruku tests the canvas, and
// OdswiezKontrolkiFormularza gets past Formularz just when there is one.
void TEkranForm::UstawWydrukiDodatkowe()
{
    QMenu* menu = findChild<QMenu*>(QStringLiteral("PM_WydrukiDodatkowe"));
    menu->clear();
    fPreviewCanvas->PrintManager()->FillListaWydrukow(menu);
    const bool dodatkowe = !menu->isEmpty();
    QAction* a = Akcja(QStringLiteral("AE_WydrukiDodatkowe"));
    a->setVisible(dodatkowe);
    a->setEnabled(dodatkowe);
}

// Moves the option boxes together so that hidden ones leave no gap. It works from left to right,
// since a box's place depends on the one before: a box at 500 that is 130 wide ends at 629, so the
// next starts at 630.
void TEkranForm::UlozPolaFormularza()
{
    auto* konwertuj = fPGora->findChild<QCheckBox*>(QStringLiteral("CB_Konwertuj"));
    auto* zaokraglaj = fPGora->findChild<QCheckBox*>(QStringLiteral("CB_Zaokraglaj"));
    auto* nip = fPGora->findChild<QCheckBox*>(QStringLiteral("CB_CzyNip"));
    auto* nipMalzonka = fPGora->findChild<QCheckBox*>(QStringLiteral("CB_CzyNipMalzonek"));
    const auto widoczne = [this](QWidget* w) { return w->isVisibleTo(this); };
    zaokraglaj->move(widoczne(konwertuj) ? konwertuj->geometry().right() + 1 : konwertuj->x(), zaokraglaj->y());
    if (widoczne(zaokraglaj))
        nip->move(zaokraglaj->geometry().right() + 1, nip->y());
    else if (widoczne(konwertuj))
        nip->move(zaokraglaj->x(), nip->y());
    else
        nip->move(konwertuj->x(), nip->y());
    // The spouse's box is pulled back by 90 pixels at 96 DPI, scaled with the resolution: at 144
    // DPI it is 135.
    if (widoczne(nipMalzonka) && nip->isEnabled())
        nipMalzonka->move(nip->geometry().right() + 1 - int(90 * logicalDpiX() / 96), nipMalzonka->y());
}

// Tells whether a page is turned against the orientation in the settings: a landscape page in a
// portrait printout gives true. Pages beyond the list count as not turned. The bounds are tested
// before the list is indexed, so parked sheets with the number -100 get a fixed answer instead of
// an invalid index.
bool TEkranForm::ZmianaOrientacji(int aNrStr) const
{
    auto* f = fPreviewCanvas ? dynamic_cast<IPodgladFormularza*>(fPreviewCanvas->PrintManager()) : nullptr;
    if (!f)
        return false;
    const QList<int> orientacje = f->GetPageOrientations();
    if (aNrStr > orientacje.size())
        return false;
    if (aNrStr < 1)
        return true;
    return orientacje[aNrStr - 1] != int(fPreviewCanvas->ParamList()->Orientation());
}

int TEkranForm::PrzesuniecieStrony(int aNrStr) const
{
    auto* f = fPreviewCanvas ? dynamic_cast<IPodgladFormularza*>(fPreviewCanvas->PrintManager()) : nullptr;
    return f ? f->PageViewShiftX(aNrStr) : 0;
}

// Called after an action that may have changed the form's state. It chooses again between
// approving and reopening: a form that cannot be reopened keeps its approve button, greyed out.
// The month buttons, the print menu and the extra printouts are refreshed as well.
void TEkranForm::OdswiezKontrolkiFormularza()
{
    IPodgladFormularza* f = Formularz();
    QAction* zatwierdz = Akcja(QStringLiteral("AE_Zatwierdz"));
    QAction* otworz = Akcja(QStringLiteral("AE_Otworz"));
    zatwierdz->setEnabled(!f->Zatwierdzony() && f->JestObslugaZatwierdzania());
    if (zatwierdz->isEnabled()) {
        zatwierdz->setVisible(true);
        otworz->setVisible(false);
        otworz->setEnabled(false);
    } else {
        zatwierdz->setVisible(!f->JestObslugaOtwierania());
        otworz->setVisible(f->JestObslugaOtwierania());
        otworz->setEnabled(f->JestObslugaOtwierania());
    }
    fMenuWydruk->menuAction()->setVisible(f->JestMenu());
    QAction* pop = Akcja(QStringLiteral("AE_PoprzedniMies"));
    pop->setVisible(f->JestObslugaZmianyMies());
    pop->setEnabled(pop->isVisible() && f->AllowClickPoprzedniMies());
    QAction* nast = Akcja(QStringLiteral("AE_NastepnyMies"));
    nast->setVisible(f->JestObslugaZmianyMies());
    nast->setEnabled(nast->isVisible() && f->AllowClickNastepnyMies());
    // Once approving is no longer possible, cancelling is disabled and the form is marked as
    // saved.
    Akcja(QStringLiteral("AE_Anuluj"))->setEnabled(zatwierdz->isEnabled());
    if (!zatwierdz->isEnabled())
        f->SetZapisanoPit(true);
    UstawWydrukiDodatkowe();
}

void TEkranForm::DrukujWszystko()
{
    if (fonPrintAll) {
        fonPrintAll();
        // As with a single page, the mark is set after the handler has returned without an
        // exception.
        FWasPrintedOnPodglad = true;
    }
}

// The codes are those produced by keyPressEvent: 27 for Escape, 33 to 40 for Page Up through Down,
// 107 and 187 for plus, 109 and 189 for minus. The edit window accepts fewer of them.
bool TEkranForm::KlawiszEdycyjny(int aKey) const
{
    return aKey == 27 || (aKey >= 33 && aKey <= 40) || aKey == 107 || aKey == 187 || aKey == 109 || aKey == 189;
}

void TEkranForm::ObslugaKlawiszy(int aKey)
{
    // In the zoom box the same keys edit its text, so the window leaves them alone.
    if (fSkalaBox->hasFocus() || fSkalaBox->lineEdit()->hasFocus() || !KlawiszEdycyjny(aKey))
        return;
    const auto uruchom = [this](const char* name) {
        QAction* a = Akcja(QLatin1String(name));
        if (a->isEnabled())
            a->trigger();
    };
    switch (aKey) {
    case 27: close(); break;
    case 33: uruchom("A_PageUp"); break;
    case 34: uruchom("A_PageDown"); break;
    case 35: uruchom("A_PageLast"); break;
    case 36: uruchom("A_PageFirst"); break;
    case 37: uruchom("A_MoveLeft"); break;
    case 38: uruchom("A_MoveUp"); break;
    case 39: uruchom("A_MoveRight"); break;
    case 40: uruchom("A_MoveDown"); break;
    case 107:
    case 187:
        if (!fEdycja)
            Wykonaj([this] { Powieksz(); });
        break;
    // Just the two minus codes arrive here, as KlawiszEdycyjny has already turned away codes
    // without a case.
    default:
        if (!fEdycja)
            Wykonaj([this] { Pomniejsz(); });
        break;
    }
}

// Translates Qt keys into the numeric codes used by ObslugaKlawiszy. Plus and minus have different
// codes on the keypad, and the equals key counts as plus, so no Shift is needed on layouts where
// they share a key. Keys without a code go to the base class.
void TEkranForm::keyPressEvent(QKeyEvent* aEvent)
{
    const bool numeryczna = aEvent->modifiers() & Qt::KeypadModifier;
    int kod = 0;
    switch (aEvent->key()) {
    case Qt::Key_Escape: kod = 27; break;
    case Qt::Key_PageUp: kod = 33; break;
    case Qt::Key_PageDown: kod = 34; break;
    case Qt::Key_End: kod = 35; break;
    case Qt::Key_Home: kod = 36; break;
    case Qt::Key_Left: kod = 37; break;
    case Qt::Key_Up: kod = 38; break;
    case Qt::Key_Right: kod = 39; break;
    case Qt::Key_Down: kod = 40; break;
    case Qt::Key_Plus: kod = numeryczna ? 107 : 187; break;
    case Qt::Key_Equal: kod = 187; break;
    case Qt::Key_Minus: kod = numeryczna ? 109 : 189; break;
    default: break;
    }
    if (kod == 0) {
        TXPForm::keyPressEvent(aEvent);
        return;
    }
    ObslugaKlawiszy(kod);
}

void TEkranForm::wheelEvent(QWheelEvent* aEvent)
{
    // Just the sign counts: one event scrolls by one step, however large its delta.
    const int delta = aEvent->angleDelta().y();
    if (delta != 0)
        Wykonaj([this, delta] { PrzesunSuwak(fScrollPionowy, delta < 0 ? fScrollPionowy->singleStep() : -fScrollPionowy->singleStep()); });
    aEvent->accept();
}

// The sign of aKrok gives the direction; the distance is the bar's own single step. A hidden bar
// or one already at its end is left alone.
void TEkranForm::PrzesunSuwak(QScrollBar* aBar, int aKrok)
{
    if (!aBar->isVisibleTo(this))
        return;
    if ((aKrok < 0 && aBar->value() <= 0) || (aKrok > 0 && aBar->value() >= aBar->maximum()))
        return;
    aBar->triggerAction(aKrok < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

// -2 and 2 go to the first and last page, -1 and 1 move by one page height plus the gap. setValue
// keeps the result within the bar's range, and its signal reassigns the sheets; the lock holds
// back repainting until they are in place.
void TEkranForm::PrzesunStrone(int aKierunek)
{
    QScrollBar* bar = fScrollPionowy;
    if (!bar->isVisibleTo(this) || (aKierunek < 0 && bar->value() <= 0) || (aKierunek > 0 && bar->value() >= bar->maximum()))
        return;
    Lock();
    const TFinally odblokuj([this] { Unlock(); });
    const int krok = Ust.PageHeight + TUstawieniaPodgladu::Odstep;
    switch (aKierunek) {
    case -2: bar->setValue(0); break;
    case -1: bar->setValue(bar->value() - krok); break;
    case 1: bar->setValue(bar->value() + krok); break;
    default: bar->setValue(bar->maximum()); break;
    }
    OdmalujPanele();
}

void TEkranForm::resizeEvent(QResizeEvent* aEvent)
{
    TXPForm::resizeEvent(aEvent);
    fMenuBar->resize(width(), fMenuBar->height());
    fPGora->resize(width(), WysokoscPaska);
    // The pages get what the bars leave: a window 800 high with 55 above and 23 below leaves 722.
    // max keeps a very low window from giving a negative height.
    fPanelClient->setGeometry(0, Ust.PGoraHeight, width(), std::max(0, height() - Ust.PGoraHeight - WysokoscStatusu));
    fPDolny->setGeometry(0, height() - WysokoscStatusu, width(), WysokoscStatusu);
    // Before PokaZEkran has prepared the geometry there are no pages to lay out, so only the bars
    // follow the size.
    if (fJuzPokazuje) {
        Ust.Width = width();
        Ust.Height = height();
        Wykonaj([this] {
            RozmiescStrony();
            UstawSuwaki();
            // Repeats the chosen fit for the new size; without one this does nothing.
            Dopasuj(fDopasowanie);
        });
    }
}

void TEkranForm::showEvent(QShowEvent* aEvent)
{
    TXPForm::showEvent(aEvent);
    UstawTytul();
    if (!fPreviewCanvas)
        UstawAkcjeDrukowania();
    const int skala = Ust.Skala;
    Wykonaj([this, skala] {
        // The window already counts as visible here, so setting the same zoom would return early.
        // Going through a different one, 200 or, when that is the present zoom, 100, forces a full
        // layout at the real window size.
        UstawSkale(skala == 200 ? 100 : 200, true);
        UstawSkale(skala, true);
    });
}

// Prepares the pages and runs the window modally, returning the code given to done. The inner
// block ends the lock before ShowModal; otherwise the window would run with its updates off.
int TEkranForm::PokaZEkran()
{
    Lock();
    {
        // Unlocking repaints and can fail as well; after a failed preparation its error is the one reported.
        const TFinally odblokuj([this] { Unlock(); });
        UpdateFont();
        Ust.AktStr = 1;
        Ust.AktKol = 1;
        // Must be set before UstawRozmiarKartki, which returns at once without it. The pages are
        // prepared last, when the sheets have their sizes.
        fJuzPokazuje = true;
        FWasPrintedOnPodglad = false;
        fZgloszonoBlad = false;
        UstawRozmiarKartki();
        PrzygotujStrony();
    }
    // The window opens at its screen's size, so that its pages are laid out for it before the maximising
    // reaches it.
    if (!isVisible())
        if (QScreen* ekran = screen())
            setGeometry(ekran->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return ShowModal();
}

// The common exit of the window. The job may refuse to close, and then nothing has been changed
// yet. After its consent the layout is switched off first, so a late resize no longer touches the
// pages.
void TEkranForm::done(int aResult)
{
    if (fPreviewCanvas) {
        bool zgoda = true;
        try {
            zgoda = fPreviewCanvas->PrintManager()->OnFormClose();
        } catch (const std::exception& e) {
            // A printout whose closing check fails must not keep the window open for good.
            qWarning().noquote() << QStringLiteral("Sprawdzenie przed zamknięciem podglądu nie powiodło się: %1").arg(TrescBledu(e));
            zgoda = true;
        }
        if (!zgoda)
            return;
    }
    fJuzPokazuje = false;
    // The device measures at its own resolution again once the preview is gone.
    UpdateFontResolution();
    // The edit components were handed to the sheets' paint boxes in PrzygotujStrony; they are
    // taken off again before the window ends.
    if (fEditCanvas)
        fEditCanvas->SetComponentsParent(nullptr);
    TXPForm::done(aResult);
}

void TEkranForm::UpdateFont()
{
    // Without a callback the factor is 1, and the fonts of the stored page follow the zoomed
    // resolution alone.
    const double skala = fonSkalaCzcionki ? fonSkalaCzcionki() : 1.0;
    FStrona.SetFontPixelsPerInch(Zaokraglij(skala * Ust.PktPerInch.ToDouble()));
}

// Recomputes everything that depends on paper, zoom or DPI. The order is fixed: geometry first,
// then sheet sizes, then the layout that measures the sheets, then the scroll bars that measure
// the layout. Until the window is being shown it does nothing, so settings may be changed freely
// beforehand.
void TEkranForm::UstawRozmiarKartki()
{
    if (!fJuzPokazuje)
        return;
    if (fPreviewCanvas) {
        TPrintParamList* p = fPreviewCanvas->ParamList();
        Ust.CalWysMM = p->PageHeight();
        Ust.CalSzerMM = p->PageWidth();
        Ust.WysokoscMM = p->ClientPageHeightFiz();
        Ust.SzerokoscMM = p->ClientPageWidthFiz();
        Ust.MarGornyFiz = p->MarginesGornyFiz();
        Ust.MarLewyFiz = p->MarginesLewyFiz();
    }
    Ust.ObliczGeometrie(fDPI);
    Ust.PrzesuniecieY = fScrollPionowy->value();
    Ust.PrzesuniecieX = fScrollPoziomy->value();
    for (TPanelKartka* panel : fListaStron)
        panel->Rozmiar();
    Ust.Width = width();
    Ust.Height = height();
    RozmiescStrony();
    UstawSuwaki();
    UpdateFont();
    // The offsets are converted once per zoom change, from the zoom they were last brought to.
    const int skalaPrzesuniec = fSkalaPrzesuniec;
    // Stored before the bars are moved, so a nested call finds the offsets already accounted for
    // and does not convert them again.
    fSkalaPrzesuniec = Ust.Skala;
    if (Ust.Skala != skalaPrzesuniec) {
        Ust.PrzesuniecieY = TUstawieniaPodgladu::PrzeliczPrzesuniecie(Ust.PrzesuniecieY, Ust.PageHeight, Ust.Skala, skalaPrzesuniec);
        Ust.PrzesuniecieX = TUstawieniaPodgladu::PrzeliczPrzesuniecie(Ust.PrzesuniecieX, Ust.PageWidth, Ust.Skala, skalaPrzesuniec);
        // Copies are needed because moving the first bar fires the handler, which overwrites both
        // offsets with the bars' values, and the second bar still holds its old one.
        const int y = Ust.PrzesuniecieY;
        const int x = Ust.PrzesuniecieX;
        fScrollPionowy->setValue(y);
        fScrollPoziomy->setValue(x);
        // A bar whose value did not change sends no signal, so the sheets are assigned and placed
        // here explicitly.
        UstalWidoczneStrony();
        PozycjonujPanele();
    }
}

// Sheets can differ in height when pages are turned, so the tallest sets the grid; the parked ones
// count too.
int TEkranForm::GetMaxPageHeight() const
{
    int h = 0;
    for (const TPanelKartka* panel : fListaStron)
        h = std::max(h, panel->height());
    return fListaStron.empty() ? Ust.PageHeight : h;
}

int TEkranForm::GetMaxPageWidth() const
{
    int w = 0;
    for (const TPanelKartka* panel : fListaStron)
        w = std::max(w, panel->width());
    return fListaStron.empty() ? Ust.PageWidth : w;
}

// Null when the page is not held by a sheet, for example when it is scrolled out of view.
TPanelKartka* TEkranForm::GetStr(int aNrStr, int aNrKol) const
{
    for (TPanelKartka* panel : fListaStron)
        if (panel->NrStrony() == aNrStr && panel->NrKolumny() == aNrKol)
            return panel;
    return nullptr;
}

void TEkranForm::RozmiescStrony()
{
    Ust.RozmiescStrony(GetMaxPageWidth(), GetMaxPageHeight(), fEdycja);
    // The pool just grows; surplus sheets are parked, not deleted. A widget added to a visible
    // parent stays hidden until shown, and it lies on top of its siblings, so the bars are raised
    // again below.
    while (int(fListaStron.size()) < Ust.IleMaxStron) {
        auto* panel = new TPanelKartka(this, fPanelClient);
        panel->Rozmiar();
        panel->show();
        fListaStron.push_back(panel);
    }
    fScrollPionowy->raise();
    fScrollPoziomy->raise();
    fScrollGap->raise();
    UstalWidoczneStrony();
    PozycjonujPanele();
}

// Decides which bars are needed and gives them range, steps and place. The available area left in
// Ust is also used by PowiekszObszar to work out its zoom.
void TEkranForm::UstawSuwaki()
{
    if (Ust.IleKartekDoObslugiNaEkranieX == 0)
        return;
    const int h = GetMaxPageHeight();
    const int w = GetMaxPageWidth();
    const int a = Ust.WysokoscTresci(h);
    const int c = Ust.SzerokoscTresci(w);
    Ust.DostepnyObszarY = fPanelClient->height();
    Ust.DostepnyObszarX = fPanelClient->width();
    const int szerPion = fScrollPionowy->sizeHint().width();
    const int wysPoziom = fScrollPoziomy->sizeHint().height();
    bool poziom = Ust.DostepnyObszarX < c;
    bool pion = Ust.DostepnyObszarY < a;
    if (pion)
        Ust.DostepnyObszarX -= szerPion;
    if (poziom)
        Ust.DostepnyObszarY -= wysPoziom;
    // One bar takes room from the other direction, so both are tested again: content 990 wide fits
    // in 1000, but not in the 983 left beside a vertical bar of 17.
    poziom = Ust.DostepnyObszarX < c;
    pion = Ust.DostepnyObszarY < a;
    if (pion) {
        fScrollPionowy->setMaximum(a - Ust.DostepnyObszarY);
        // Steps are parts of a page with its gap: a sheet 1122 high gives 1152 / 32 = 36 for a
        // step and 576 for a bar page.
        fScrollPionowy->setSingleStep((h + 30) / 32);
        fScrollPionowy->setPageStep((h + 30) / 2);
        fScrollPionowy->setGeometry(fPanelClient->width() - szerPion, 0, szerPion,
                                    fPanelClient->height() - (poziom ? wysPoziom : 0));
    } else {
        // Without a bar there is no offset; a leftover one would keep the pages shifted with no
        // means to scroll back.
        fScrollPionowy->setValue(0);
        Ust.PrzesuniecieY = 0;
    }
    fScrollPionowy->setVisible(pion);
    if (poziom) {
        fScrollPoziomy->setMaximum(c - Ust.DostepnyObszarX);
        fScrollPoziomy->setSingleStep((w + 30) / 16);
        fScrollPoziomy->setPageStep((w + 30) / 4);
        fScrollPoziomy->setGeometry(0, fPanelClient->height() - wysPoziom,
                                    fPanelClient->width() - (pion ? szerPion : 0), wysPoziom);
    } else {
        fScrollPoziomy->setValue(0);
        Ust.PrzesuniecieX = 0;
    }
    fScrollPoziomy->setVisible(poziom);
    fScrollGap->setVisible(pion && poziom);
    fScrollGap->setGeometry(fPanelClient->width() - szerPion, fPanelClient->height() - wysPoziom, szerPion, wysPoziom);
    UstawNawigacje();
}

// Keeps the current page among those in view: if it was scrolled out at the top, the first visible
// page becomes current, if at the bottom, the last. Then the sheets are handed out, but not yet
// moved; callers follow with PozycjonujPanele.
void TEkranForm::UstalWidoczneStrony()
{
    Ust.UstalWidoczneStrony(fEdycja);
    if (Ust.iloscStr > 0) {
        if (Ust.AktStr < Ust.PierwszaWidocznaStrona)
            UstawAktualnaStrone(Ust.PierwszaWidocznaStrona, Ust.AktKol);
        else if (Ust.AktStr > Ust.OstatniaWidocznaStrona && Ust.OstatniaWidocznaStrona >= 1)
            UstawAktualnaStrone(Ust.OstatniaWidocznaStrona, Ust.AktKol);
    }
    PrzydzielStrony();
}

void TEkranForm::PrzydzielStrony()
{
    const int kolumny = Ust.IloscKol;
    const int widoczne = std::max(0, Ust.OstatniaWidocznaStrona - Ust.PierwszaWidocznaStrona + 1);
    const int panele = int(fListaStron.size());
    std::vector<bool> zajete(fListaStron.size(), false);
    // With several columns a page needs one sheet per column, so 7 sheets and 3 columns serve 2
    // whole pages.
    const int n = std::min(widoczne, kolumny > 1 ? panele / kolumny : panele);
    for (int i = 0; i < n; ++i)
        for (int j = 1; j <= (kolumny > 1 ? kolumny : 1); ++j) {
            // Sheets are grouped by page: with 3 columns and page 4 first in view, i = 1 and j = 2
            // give index 4, which holds page 5, column 2.
            const int indeks = kolumny > 1 ? i * kolumny + j - 1 : i;
            // The number goes first, because SetStronaWidoczna compares it with the current page.
            fListaStron[indeks]->UstawStrone(Ust.PierwszaWidocznaStrona + i, j);
            fListaStron[indeks]->SetStronaWidoczna(true);
            zajete[indeks] = true;
        }
    for (int i = 0; i < panele; ++i)
        if (!zajete[i]) {
            fListaStron[i]->UstawStrone(-100, -100);
            fListaStron[i]->SetStronaWidoczna(false);
        }
}

void TEkranForm::PozycjonujPanele()
{
    for (TPanelKartka* panel : fListaStron)
        panel->Pozycja();
}

void TEkranForm::OdmalujPanele()
{
    for (TPanelKartka* panel : fListaStron)
        panel->update();
}

// The old sheet is looked up before Ust changes, since it is found by the old numbers. Either page
// may have no sheet at the moment; the label is updated regardless. This does not scroll.
void TEkranForm::UstawAktualnaStrone(int aNrStr, int aNrKol)
{
    if (TPanelKartka* stary = GetStr(Ust.AktStr, Ust.AktKol))
        stary->Oznacz(false);
    Ust.AktStr = aNrStr;
    Ust.AktKol = aNrKol;
    if (TPanelKartka* nowy = GetStr(aNrStr, aNrKol))
        nowy->Oznacz(true);
    fLNrStrony->setText(TekstStrony(aNrStr, Ust.iloscStr, aNrKol, Ust.IloscKol));
}

void TEkranForm::MarginesNaPodgladzie(bool aVisible)
{
    Ust.MarginesWidoczny = aVisible;
    OdmalujPanele();
}

// A drag up and to the left zooms out: from 300 to 100, and from 80 to 40 unless the range stops
// it. Another direction enlarges the framed area and scrolls to it.
void TEkranForm::PowiekszObszar(const TPanelKartka* aPanel, QPoint aStart, QPoint aKoniec)
{
    if (aKoniec.x() < aStart.x() && aKoniec.y() < aStart.y()) {
        UstawSkale(Ust.Skala <= 100 ? Ust.Skala / 2 : 100, false);
        return;
    }
    if (aStart == QPoint(0, 0))
        return;
    Lock();
    const TFinally odblokuj([this] { Unlock(); });
    // The smaller factor wins so that the whole frame fits: an area of 1000 by 700 and a frame of
    // 200 by 100 give 5 and 7, so 60 % becomes 300 %.
    const Currency fx = Currency::FromDouble(double(Ust.DostepnyObszarX) / std::abs(aKoniec.x() - aStart.x()));
    const Currency fy = Currency::FromDouble(double(Ust.DostepnyObszarY) / std::abs(aKoniec.y() - aStart.y()));
    UstawSkale(Zaokraglij(Ust.Skala * std::min(fx, fy).ToDouble()), true);
    // The ratio is taken from the zooms actually set, because UstawSkale may have clamped the
    // wanted one. The frame's corner is scaled by it and moved by the margins, as the mouse
    // positions start at the printable area.
    const double r = Currency::FromDouble(double(Ust.Skala) / Ust.PopSkala).ToDouble();
    const int x = Zaokraglij(std::min(aStart.x(), aKoniec.x()) * r + (Ust.MarLewyFiz * Ust.PktPerMM).ToDouble());
    const int y = Zaokraglij(std::min(aStart.y(), aKoniec.y()) * r + (Ust.MarGornyFiz * Ust.PktPerMM).ToDouble());
    const int nr = aPanel->NrStrony();
    if (fScrollPionowy->isVisibleTo(this))
        fScrollPionowy->setValue((Ust.Wiersz(nr) - 1) * (Ust.PageHeight + 30) + y + 15);
    if (fScrollPoziomy->isVisibleTo(this))
        fScrollPoziomy->setValue((Ust.Miejsce(nr, aPanel->NrKolumny()) - 1) * (Ust.PageWidth + 30) + x + 15);
}

// The base constructor could run just its own version of UstawKontrolki, so the edit window's
// settings are applied here.
TEkranEditForm::TEkranEditForm(QWidget* owner) : TEkranForm(owner) { UstawKontrolki(); }

void TEkranEditForm::UstawKontrolki()
{
    // The list is replaced to match the narrower range of 75 to 200. 75 is not in the list but can
    // be typed or reached by zooming out.
    vhSkala()->clear();
    vhSkala()->addItems({QStringLiteral("100"), QStringLiteral("125"), QStringLiteral("150"), QStringLiteral("200")});
    Akcja(QStringLiteral("A_FilePDF"))->setVisible(false);
    Akcja(QStringLiteral("A_PrintPdfSendEmail"))->setVisible(false);
    UstawZakresSkali(75, 200);
    WszystkieStrony(true);
}

// Sheet i is taken to hold page i + 1, column 1. The pages are all rendered first, on images that
// are then thrown away, and just afterwards is the edit canvas given the paint boxes and the zoom.
void TEkranEditForm::PrzygotujStrony()
{
    const std::vector<TPanelKartka*>& panele = Panele();
    for (size_t i = 0; i < panele.size(); ++i) {
        QImage strona(panele[i]->PaintBox()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter p(&strona);
        RenderujStrone(p, int(i) + 1, 1);
    }
    if (fEditCanvas) {
        for (size_t i = 0; i < panele.size(); ++i)
            fEditCanvas->SetComponents(panele[i]->PaintBox(), int(i) + 1, 1);
        fEditCanvas->SetScale(Skala());
    }
}

bool TEkranEditForm::KlawiszEdycyjny(int aKey) const
{
    // Compared with the base window, Home, End and the arrows are missing, so the window does not
    // act on them while a form is edited.
    return aKey == 27 || aKey == 33 || aKey == 34 || aKey == 107 || aKey == 109 || aKey == 187 || aKey == 189;
}
