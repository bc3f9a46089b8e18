/*
 * Builds and shows the modal message window and turns a button press, Escape or the end of a
 * countdown into a TKomButtonType answer. KomNew runs the whole path: Buduj creates the widgets,
 * DodajPrzyciski lays out the buttons, UlozTekst and UlozPanele size the window from the button
 * row and the text, and PokazModalnie waits in the modal loop. The answer travels in odpowiedz,
 * not in the dialog result, which is the same for every button. Closing is gated by
 * OknoCloseQuery, which needs NacisnietoPrzycick set and, for kTak, potwierdzenie as well.
 */
#include "foundation/forms/oKomunikatyQOR.h"

#include "foundation/messages/vhKonwerterTextToRtf.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The modal result every button carries; the answer itself is odpowiedz.
constexpr int mrNo = 7;
constexpr int GlyphSize = 18;
constexpr int RichEditLeft = 55;

QHash<QString, QPixmap>& GlyphTable()
{
    static QHash<QString, QPixmap> table;
    return table;
}

// Pixmaps must go before the application does.
void ReleaseGlyphs() { GlyphTable().clear(); }

QStyle::StandardPixmap GlyphPicture(const QString& resourceName)
{
    static const QHash<QString, QStyle::StandardPixmap> pictures = {
        {QStringLiteral("NBBOK"), QStyle::SP_DialogOkButton},
        {QStringLiteral("NBBCANCEL"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("NBBHELP"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("NBBYES"), QStyle::SP_DialogYesButton},
        {QStringLiteral("NBBNO"), QStyle::SP_DialogNoButton},
        {QStringLiteral("NBBCLOSE"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("NBBABORT"), QStyle::SP_BrowserStop},
        {QStringLiteral("NBBRETRY"), QStyle::SP_BrowserReload},
        {QStringLiteral("NBBIGNORE"), QStyle::SP_ArrowRight},
        {QStringLiteral("NBBALL"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("NBARCHIW"), QStyle::SP_DriveHDIcon},
    };
    return pictures.value(resourceName, QStyle::SP_CustomBase);
}

QString GlyphResource(TBitBtnKom::TBitBtnKind kind)
{
    switch (kind) {
    case TBitBtnKom::bkCustom:
        break;
    case TBitBtnKom::bkOK:
        return QStringLiteral("NBBOK");
    case TBitBtnKom::bkCancel:
        return QStringLiteral("NBBCANCEL");
    case TBitBtnKom::bkHelp:
        return QStringLiteral("NBBHELP");
    case TBitBtnKom::bkYes:
        return QStringLiteral("NBBYES");
    case TBitBtnKom::bkNo:
        return QStringLiteral("NBBNO");
    case TBitBtnKom::bkClose:
        return QStringLiteral("NBBCLOSE");
    case TBitBtnKom::bkAbort:
        return QStringLiteral("NBBABORT");
    case TBitBtnKom::bkRetry:
        return QStringLiteral("NBBRETRY");
    case TBitBtnKom::bkIgnore:
        return QStringLiteral("NBBIGNORE");
    case TBitBtnKom::bkAll:
        return QStringLiteral("NBBALL");
    }
    return QString();
}

// One standard button: the caption in UTF-8 with & before its shortcut letter, the kind that picks
// the glyph, and the width in pixels at 100 percent. At 150 percent a factor of 65 gives 9750 /
// 100 = 97 pixels.
struct TPrzyciskOpis {
    const char* Caption;
    TBitBtnKom::TBitBtnKind Kind;
    int WidthFactor;
};

// Buttons kTak .. kAnulujWsz; kArchiw and the extra buttons are built apart.
const TPrzyciskOpis StandardButtons[] = {
    {"&Tak", TBitBtnKom::bkYes, 65},
    {"&Nie", TBitBtnKom::bkCancel, 65},
    {"&Anuluj", TBitBtnKom::bkCancel, 70},
    {"&OK", TBitBtnKom::bkOK, 65},
    {"&Pomoc", TBitBtnKom::bkHelp, 70},
    {"&Usuń", TBitBtnKom::bkCancel, 65},
    {"T&ak na wszystkie", TBitBtnKom::bkAll, 130},
    {"Nie na &wszystkie", TBitBtnKom::bkCancel, 130},
    {"A&nuluj wszystko", TBitBtnKom::bkCancel, 130},
};

TBitBtnKom::TBitBtnKind IconKind(TKomKDodIkona icon)
{
    switch (icon) {
    case TKomKDodIkona::kiBrak:
        break;
    case TKomKDodIkona::kiCancel:
        return TBitBtnKom::bkCancel;
    case TKomKDodIkona::kiAll:
        return TBitBtnKom::bkAll;
    case TKomKDodIkona::kiClose:
        return TBitBtnKom::bkClose;
    case TKomKDodIkona::kiHelp:
        return TBitBtnKom::bkHelp;
    case TKomKDodIkona::kiIgnore:
        return TBitBtnKom::bkIgnore;
    case TKomKDodIkona::kiNo:
        return TBitBtnKom::bkNo;
    case TKomKDodIkona::kiOk:
        return TBitBtnKom::bkOK;
    case TKomKDodIkona::kiRetry:
        return TBitBtnKom::bkRetry;
    }
    return TBitBtnKom::bkCustom;
}

bool IsExtraButton(TKomButtonType type) { return type >= TKomButtonType::kDod1 && type <= TKomButtonType::kDod4; }

// The next ";"-separated item, consumed from the list; the last item is the rest.
QString NextCaption(QString& captions)
{
    // For "A;B" the first call returns "A" and leaves "B", the second returns "B" and leaves the
    // list empty, and further calls return empty captions.
    const qsizetype separator = captions.indexOf(u';');
    if (separator < 0)
        return std::exchange(captions, QString());
    QString item = captions.left(separator);
    captions.remove(0, separator + 1);
    return item;
}

// Extra width for tabs, judged by the longest unbroken run and capped at three. With perTab 8, two
// tabs with text between them add 8, two in a row add 16 and four in a row add 24.
int TabBonus(const QString& line, int perTab)
{
    if (line.contains(QStringLiteral("\t\t\t")))
        return 3 * perTab;
    if (line.contains(QStringLiteral("\t\t")))
        return 2 * perTab;
    if (line.contains(u'\t'))
        return perTab;
    return 0;
}

// Wider lists of buttons leave less room beside the text.
int Margin(int screenWidth, int buttons)
{
    // The share applies to each side: with two buttons on a 1920-wide screen, 0.18 gives 345.6,
    // rounded to 346.
    const double share = buttons >= 4 ? 0.14 : buttons == 3 ? 0.16 : buttons == 2 ? 0.18 : 0.20;
    return static_cast<int>(std::nearbyint(screenWidth * share));
}

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

struct TRodzajOpis {
    QString Caption;
    QStyle::StandardPixmap Icon;
};

TRodzajOpis RodzajOpis(TKomRodzajOkna kind, const QString& customCaption)
{
    switch (kind) {
    case TKomRodzajOkna::kPytanie:
        return {QStringLiteral("Pytanie"), QStyle::SP_MessageBoxQuestion};
    case TKomRodzajOkna::kBlad:
        return {QStringLiteral("Błąd"), QStyle::SP_MessageBoxCritical};
    case TKomRodzajOkna::kUwaga:
        return {QStringLiteral("Uwaga"), QStyle::SP_MessageBoxWarning};
    case TKomRodzajOkna::kInformacja:
        break;
    case TKomRodzajOkna::kCustomCaption:
        return {customCaption, QStyle::SP_MessageBoxInformation};
    }
    return {QStringLiteral("Informacja"), QStyle::SP_MessageBoxInformation};
}

} // namespace

QPixmap KomGlyph(const QString& resourceName)
{
    QHash<QString, QPixmap>& table = GlyphTable();
    // The table is empty until the first glyph is stored, so the clean-up is registered before any
    // pixmap is kept.
    if (table.isEmpty())
        qAddPostRoutine(ReleaseGlyphs);
    const auto found = table.constFind(resourceName);
    if (found != table.constEnd())
        return found.value();
    const QStyle::StandardPixmap picture = GlyphPicture(resourceName);
    if (picture == QStyle::SP_CustomBase)
        return QPixmap();
    QPixmap glyph = QApplication::style()->standardIcon(picture).pixmap(GlyphSize, GlyphSize);
    table.insert(resourceName, glyph);
    return glyph;
}

TBitBtnKom::TBitBtnKom(QWidget* parent) : QPushButton(parent) {}

void TBitBtnKom::SetKind(TBitBtnKind value)
{
    FKind = value;
    SetGlyph(GlyphResource(value));
}

void TBitBtnKom::SetGlyph(const QString& resourceName)
{
    const QPixmap glyph = resourceName.isEmpty() ? QPixmap() : KomGlyph(resourceName);
    setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
    setIconSize(glyph.isNull() ? QSize() : glyph.size());
}

TfKomunikat::TfKomunikat(QWidget* parent) : ITKomunikatyForm(parent) {}

TKomButtonType TfKomunikat::KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                                   TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                                   const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox, int aCzas,
                                   const TArrayKDodIkony& aIkony, int aRozmiarProc, const QString& aWndCaption)
{
    Buduj(aKomunikat, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aOpisDodPrzyciskow, aOpisCheckBox, aCzas, aIkony,
          aRozmiarProc, aWndCaption);
    PokazModalnie();
    // The modal result is mrNo for every button, so the answer is read from the field the window
    // kept.
    return odpowiedz;
}

TKomButtonType TfKomunikat::KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                                   TKomButtonType aDomyslnyPrzycisk, const QString& aOpisDodPrzyciskow,
                                   const QList<TKomKDodIkona>& aIkony, TKomRodzajOkna aRodzajOkna,
                                   const QString& aOpisCheckBox, int aCzas, int aRozmiarProc)
{
    return KomNew(aKomunikat, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aOpisDodPrzyciskow, aOpisCheckBox, aCzas,
                  TArrayKDodIkony(aIkony), aRozmiarProc, QString());
}

void TfKomunikat::Buduj(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                        TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                        const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox, int aCzas,
                        const TArrayKDodIkony& aIkony, int aRozmiarProc, const QString& aWndCaption)
{
    // The buttons measure their captions in the font they are shown with.
    QFont font(aRozmiarProc == 100 ? QStringLiteral("MS Sans Serif") : QStringLiteral("Arial"));
    if (aRozmiarProc == 100)
        font.setPixelSize(11);
    else
        font.setPointSize(KomRozmiarCzcionki(aRozmiarProc));
    setFont(font);

    PanelTekst = new QWidget(this);
    Image = new QLabel(PanelTekst);
    RichEdit = new QTextEdit(PanelTekst);
    PanelCheckBox = new QWidget(this);
    wCheckBox = new QCheckBox(PanelCheckBox);
    PanelPrzyciski = new QWidget(this);
    FWysokoscPrzyciskow = aRozmiarProc * 45 / 100;
    RzadPrzyciskow = new QWidget(PanelPrzyciski);
    // FTimer exists only for a message with a countdown, and the other methods test it for null to
    // tell the two apart. It is not started until PokazModalnie, so building the window takes no
    // time from the countdown.
    if (aCzas > 0) {
        FTimer = new QTimer(this);
        FTimer->setInterval(1000);
        connect(FTimer, &QTimer::timeout, this, &TfKomunikat::Timer);
        czas = aCzas;
    }

    RichEdit->move(RichEditLeft, 10);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setReadOnly(true);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit->setFrameShape(QFrame::NoFrame);
    RichEdit->setFocusPolicy(Qt::ClickFocus);
    RichEdit->viewport()->setCursor(Qt::ArrowCursor);
    RichEdit->document()->setDocumentMargin(0);
    RichEdit->installEventFilter(this);

    wCheckBox->move(RichEditLeft, 3);
    wCheckBox->setText(aOpisCheckBox);
    wCheckBox->setVisible(false);
    connect(wCheckBox, &QCheckBox::toggled, this, [this](bool checked) { potwierdzenie = checked; });

    // The buttons come first because the width of their row decides the starting width of the
    // text.
    const int szerokoscRzedu =
        DodajPrzyciski(aPrzyciski, aDomyslnyPrzycisk, aOpisDodPrzyciskow, aOpisCheckBox, aIkony, aRozmiarProc);

    // CustomizeWindowHint drops the default title-bar buttons and just the title is asked for
    // again, so the window has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint
                   | Qt::WindowStaysOnTopHint);
    const TRodzajOpis rodzaj = RodzajOpis(aRodzajOkna, aWndCaption);
    FTytul = rodzaj.Caption;
    UstawTytul();
    const QIcon icon = style()->standardIcon(rodzaj.Icon);
    setWindowIcon(icon);
    Image->setPixmap(icon.pixmap(32, 32));
    Image->setGeometry(10, 10, 32, 32);

    // A row of 320 gives a text 320 wide; a row of 140 gives the minimum, 300 - 55 = 245. The
    // width and the text must both be set before UlozTekst, which measures them.
    RichEdit->resize(szerokoscRzedu > 299 ? szerokoscRzedu : 300 - RichEditLeft, RichEdit->height());
    TvhKonwerterTextToRtf(this, aRozmiarProc, RichEdit).WyswietlZformatowanyTekst(aKomunikat);
    UlozTekst(static_cast<int>(aPrzyciski.size()));
    UlozPanele(aRodzajOkna, szerokoscRzedu);
    QApplication::beep();
}

int TfKomunikat::DodajPrzyciski(const QList<TKomButtonType>& aPrzyciski, TKomButtonType aDomyslnyPrzycisk,
                                const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox,
                                const TArrayKDodIkony& aIkony, int aRozmiarProc)
{
    const int wysokosc = aRozmiarProc * 25 / 100;
    QString opisy = aOpisDodPrzyciskow;
    int dodatkowe = 0;
    int x = 0;
    int rangaPrzyciskuEsc = 0;
    // all_of is true for an empty list, so emptiness is tested first; otherwise Escape would
    // answer a message that has no buttons.
    FTylkoDodatkowe = !aPrzyciski.isEmpty() && std::all_of(aPrzyciski.begin(), aPrzyciski.end(), IsExtraButton);
    for (const TKomButtonType type : aPrzyciski) {
        auto* przycisk = new TBitBtnKom(RzadPrzyciskow);
        int szerokosc = 0;
        if (IsExtraButton(type)) {
            // Captions and icons are matched to the extra buttons by their order among themselves:
            // in the list kTak, kDod1 the first caption and the first icon go to kDod1. A missing
            // icon leaves the button without a glyph.
            przycisk->setText(NextCaption(opisy));
            if (dodatkowe < aIkony.size())
                przycisk->SetKind(IconKind(aIkony[dodatkowe]));
            ++dodatkowe;
            // Measured after the kind is set, because a glyph changes the sum: a caption 80 wide
            // gives 100 without one and 108 with one 18 wide. Longer captions stop at 300.
            const int tekst = QFontMetrics(przycisk->font()).horizontalAdvance(przycisk->text());
            szerokosc = przycisk->HasGlyph() ? przycisk->iconSize().width() + tekst + 10 : tekst + 20;
            szerokosc = std::min(szerokosc, 300);
        } else if (type == TKomButtonType::kArchiw) {
            przycisk->setText(QStringLiteral("A&rchiwizuj"));
            przycisk->SetGlyph(QStringLiteral("NBARCHIW"));
            szerokosc = aRozmiarProc * 100 / 100;
        } else {
            const TPrzyciskOpis& opis = StandardButtons[static_cast<int>(type)];
            przycisk->setText(QString::fromUtf8(opis.Caption));
            przycisk->SetKind(opis.Kind);
            szerokosc = aRozmiarProc * opis.WidthFactor / 100;
        }
        // The check box appears just for a message that has kTak or whose sole button is kOK; its
        // text alone is not enough.
        if (!aOpisCheckBox.isEmpty()
            && (type == TKomButtonType::kTak || (type == TKomButtonType::kOK && aPrzyciski.size() == 1)))
            wCheckBox->setVisible(true);
        przycisk->setProperty("tag", static_cast<int>(type));
        przycisk->setDefault(false);
        przycisk->setGeometry(x, 14, szerokosc, wysokosc);
        connect(przycisk, &QPushButton::clicked, this, [this, przycisk] { PrzyciskClick(przycisk); });
        // The higher rank wins wherever the buttons stand in the row: for kNie, kAnuluj the rank
        // goes from 2 to 3 and Escape moves to kAnuluj. An equal rank keeps the earlier button.
        int rangaEsc = 0;
        if (type == TKomButtonType::kAnuluj)
            rangaEsc = 3;
        else if (type == TKomButtonType::kNie)
            rangaEsc = 2;
        else if (type == TKomButtonType::kOK && aPrzyciski.size() == 1)
            rangaEsc = 1;
        if (rangaEsc > rangaPrzyciskuEsc) {
            rangaPrzyciskuEsc = rangaEsc;
            FPrzyciskEsc = przycisk;
        }
        // Besides the focus, the default button gives odpowiedz its starting value, which a
        // countdown returns if nothing was clicked. When the default is not in the list, button
        // stays null and odpowiedz stays kOK.
        if (type == aDomyslnyPrzycisk) {
            przycisk->setFocus();
            button = przycisk;
            odpowiedz = type;
        }
        x += 10 + szerokosc;
    }
    // The last gap is taken off: two buttons of 65 give 65 + 10 + 65 + 10 - 10 = 140.
    return x - 10;
}

void TfKomunikat::UlozTekst(int przyciskow)
{
    QTextDocument* dokument = RichEdit->document();
    const QFont czcionka = dokument->defaultFont();

    // The widest line is estimated by character count plus 8 per tab step, and just that line is
    // then measured in pixels. Starting at -1 lets even an empty line win, and on a tie the first
    // one stays.
    QTextBlock najdluzsza = dokument->begin();
    int miara = -1;
    for (QTextBlock linia = dokument->begin(); linia.isValid(); linia = linia.next()) {
        const int m = static_cast<int>(linia.text().size()) + TabBonus(linia.text(), 8);
        if (m > miara) {
            miara = m;
            najdluzsza = linia;
        }
    }

    QFont pogrubiona = czcionka;
    pogrubiona.setBold(true);
    FWysokoscLinii = QFontMetrics(pogrubiona).height();
    int szerokosc = 0;
    for (auto it = najdluzsza.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // A fragment's own font settings win, and those it lacks come from the document's default
        // font.
        const QFontMetrics metryka(fragment.charFormat().font().resolve(czcionka));
        for (const QChar znak : fragment.text())
            szerokosc += metryka.horizontalAdvance(znak);
    }
    szerokosc += TabBonus(najdluzsza.text(), 40) + 20;

    const int ekran = ScreenSize().width();
    const int margines = Margin(ekran, przyciskow);
    // The text is widened to fit its longest line, but not past the screen less both margins, the
    // icon column and 10 pixels. On a 1920-wide screen with two buttons the limit is 1920 - 692 -
    // 65 = 1163: a line needing 1500 gets 1163 and wraps, while one needing 400 gets 405.
    if (RichEdit->width() < szerokosc) {
        if (ekran - 2 * margines - RichEditLeft - 10 < szerokosc)
            RichEdit->resize(ekran - 2 * margines - RichEditLeft - 10, RichEdit->height());
        else if (300 - RichEditLeft - 10 < szerokosc)
            RichEdit->resize(szerokosc + 5, RichEdit->height());
    }

    RichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    dokument->setTextWidth(RichEdit->width());
    dokument->size(); // lays the text out at the new width before its lines are counted
    int linie = 0;
    for (QTextBlock akapit = dokument->begin(); akapit.isValid(); akapit = akapit.next())
        linie += akapit.layout()->lineCount();
    // One spare line is added: three lines at 14 pixels give 4 * 14 = 56.
    RichEdit->resize(RichEdit->width(), (linie + 1) * FWysokoscLinii);
}

void TfKomunikat::UlozPanele(TKomRodzajOkna aRodzajOkna, int szerokoscRzedu)
{
    const int szerokosc = RichEditLeft + RichEdit->width() + 15;
    // At least 50, so that the icon, which ends at 10 + 32 = 42, fits beside a short text.
    int wysokoscTekstu = std::max(RichEdit->height() + 10, 50);

    QPalette paleta = RichEdit->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    RichEdit->setPalette(paleta);

    // isVisibleTo ignores that the window itself is still hidden; isVisible would be false here
    // even for a box that is to be shown. Without a box potwierdzenie must be true, or
    // OknoCloseQuery would refuse every kTak.
    const bool zPotwierdzeniem = wCheckBox->isVisibleTo(PanelCheckBox);
    if (!zPotwierdzeniem)
        potwierdzenie = true;
    PanelCheckBox->setVisible(zPotwierdzeniem);

    int wysokoscFormy = wysokoscTekstu + (zPotwierdzeniem ? 24 : 0) + FWysokoscPrzyciskow;
    const QSize ekran = ScreenSize();
    // A long information text scrolls instead of running off the screen: at a height of 1080 the
    // window becomes 980, the text panel 910 and the edit 900.
    if (aRodzajOkna == TKomRodzajOkna::kInformacja && wysokoscFormy > ekran.height() - 100) {
        wysokoscFormy = ekran.height() - 100;
        wysokoscTekstu = wysokoscFormy - 70;
        RichEdit->resize(RichEdit->width(), wysokoscTekstu - 10);
        RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    int y = 0;
    PanelTekst->setGeometry(0, y, szerokosc, wysokoscTekstu);
    y += wysokoscTekstu;
    PanelCheckBox->setGeometry(0, y, szerokosc, 24);
    wCheckBox->resize(szerokosc, wCheckBox->sizeHint().height());
    if (zPotwierdzeniem)
        y += 24;
    PanelPrzyciski->setGeometry(0, y, szerokosc, FWysokoscPrzyciskow);
    RzadPrzyciskow->setGeometry((szerokosc - szerokoscRzedu) / 2, 0, szerokoscRzedu, FWysokoscPrzyciskow);
    setFixedSize(szerokosc, wysokoscFormy);
    move((ekran.width() - width()) / 2, (ekran.height() - height()) / 2);
}

void TfKomunikat::PokazModalnie()
{
    // A stay-on-top window would hide the message: it steps back while the message is shown.
    QPointer<QWidget> aktywna = QApplication::activeWindow();
    const bool zdejmij = aktywna != nullptr && aktywna != this && aktywna->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (zdejmij) {
        Global::SetStayOnTop(aktywna, false);
        QCoreApplication::processEvents();
    }
    // Started before exec(), which does not return until the window closes; the ticks arrive
    // inside its loop.
    if (FTimer != nullptr)
        FTimer->start();
    exec();
    // The pointer is tested again because the window may have been destroyed while the modal loop
    // ran; QPointer is then null.
    if (zdejmij && aktywna != nullptr) {
        Global::SetStayOnTop(aktywna, true);
        QCoreApplication::processEvents();
    }
}

bool TfKomunikat::OknoCloseQuery() const
{
    // Without a press the window does not close. A kTak also waits for the confirmation: pressed
    // with the box unticked it is refused, and the window stays open.
    return NacisnietoPrzycick && (odpowiedz != TKomButtonType::kTak || potwierdzenie);
}

void TfKomunikat::OknoActivate()
{
    raise();
    activateWindow();
}

void TfKomunikat::PrzyciskClick(const TBitBtnKom* sender)
{
    odpowiedz = static_cast<TKomButtonType>(sender->property("tag").toInt());
    // A ticked box turns the sole OK into kTak, so the caller can tell it from an unticked one,
    // which stays kOK.
    if (odpowiedz == TKomButtonType::kOK && wCheckBox->isVisibleTo(PanelCheckBox) && wCheckBox->isChecked())
        odpowiedz = TKomButtonType::kTak;
    NacisnietoPrzycick = true;
    done(mrNo);
}

void TfKomunikat::UstawTytul()
{
    setWindowTitle(FTimer != nullptr ? QStringLiteral("%1 %2s").arg(FTytul).arg(czas) : FTytul);
}

void TfKomunikat::Timer()
{
    --czas;
    UstawTytul();
    // With czas at 3 the title goes to 2s, 1s and 0s, and the third tick ends the countdown.
    // Setting NacisnietoPrzycick makes it count as a press, since OknoCloseQuery refuses without
    // one; odpowiedz is left as it stands.
    if (czas == 0) {
        NacisnietoPrzycick = true;
        done(mrNo);
    }
}

void TfKomunikat::done(int result)
{
    // Button clicks, the countdown and Escape all pass here. A refused close returns before the
    // timer is stopped, so the countdown goes on.
    if (!OknoCloseQuery())
        return;
    if (FTimer != nullptr)
        FTimer->stop();
    ITKomunikatyForm::done(result);
}

void TfKomunikat::closeEvent(QCloseEvent* event)
{
    if (!OknoCloseQuery()) {
        event->ignore();
        return;
    }
    ITKomunikatyForm::closeEvent(event);
}

bool TfKomunikat::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OknoActivate();
    return ITKomunikatyForm::event(event);
}

bool TfKomunikat::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the text does not answer the message: it moves the focus to the default button and
    // the key is consumed, so a further Enter is needed to press it. Without a default button the
    // key goes on as usual.
    if (watched == RichEdit && event->type() == QEvent::KeyPress && button != nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            button->setFocus();
            return true;
        }
    }
    return ITKomunikatyForm::eventFilter(watched, event);
}

void TfKomunikat::keyPressEvent(QKeyEvent* event)
{
    // Escape with a modifier held is left to the base class. A plain one counts as a click on the
    // chosen button, under the same check box rule.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (FPrzyciskEsc != nullptr) {
            PrzyciskClick(FPrzyciskEsc);
            return;
        }
        if (FTylkoDodatkowe) {
            // kAnuluj is not among the buttons here, so the caller can tell it from a choice.
            odpowiedz = TKomButtonType::kAnuluj;
            NacisnietoPrzycick = true;
            done(mrNo);
            return;
        }
    }
    ITKomunikatyForm::keyPressEvent(event);
}

void RegisterTfKomunikat()
{
    // Registers a factory, not a window: each call of it makes a new TfKomunikat, as the window is
    // built for one message.
    RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"), [] { return std::make_unique<TfKomunikat>(); });
}
