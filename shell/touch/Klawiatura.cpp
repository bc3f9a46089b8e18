/*
 * Shows an on-screen keyboard and turns clicks on it into Qt key events for one target widget. The
 * tables give the keys, their widths and their characters, and the TfrKlawiatura constructor
 * builds and sizes the buttons from them. A click arrives in SB_Click, which flips a modifier in
 * fKeyTyp or passes the key to TVirtualKey::SendKey, where Znak finds the text and QtKey the Qt
 * code. OpiszKlawisze then refreshes captions and checked states from fKeyTyp, the one record of
 * the modifiers.
 */
#include "shell/touch/Klawiatura.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>


namespace {

// A key is as large as its caption or picture needs, not a dialog button's usual width.
class TPrzyciskKlawisza : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The TfrKlawiatura constructor compares this with the planned key size to find its scale. An
    // icon is measured instead of the text, and 6 pixels are added on each side: a caption 40 wide
    // and 16 high asks for 52 by 28.
    QSize sizeHint() const override
    {
        constexpr int Margines = 6;
        const QFontMetrics metryka(font());
        const int szerokosc = icon().isNull() ? metryka.horizontalAdvance(text()) : iconSize().width();
        const int wysokosc = icon().isNull() ? metryka.height() : iconSize().height();
        return {szerokosc + 2 * Margines, wysokosc + 2 * Margines};
    }
};

// Kod is a Windows virtual-key code and Szerokosc a width before scaling. A text in Nazwa is a
// fixed caption, an empty text leaves the key blank or to its arrow icon, and a null pointer
// leaves the caption to OpiszKlawisze.
struct TKlawisz {
    uint16_t Kod;
    int Szerokosc;
    const char* Nazwa;
};

// Also sizes before scaling: five rows of 55 starting at y = 10 end at 285, inside the 294 of
// Wysokosc.
constexpr int WysokoscKlawisza = 55;
constexpr int Ramka = 10;

// The rows of the keyboard; a key without a name is labelled by the layout.
const std::vector<std::vector<TKlawisz>>& Rzedy()
{
    // Built once, on the first call. The widths in each row add up to 780, here 65 + 50 + 12 * 50
    // + 65, which with a margin of 10 on both sides makes the 800 of Szerokosc. Widening a key
    // means narrowing another in its row, as the keyboard's size is not taken from the rows.
    static const std::vector<std::vector<TKlawisz>> rzedy = [] {
        std::vector<std::vector<TKlawisz>> r(5);
        r[0] = {{27, 65, "Esc"}, {192, 50, nullptr}};
        for (uint16_t kod : {49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187})
            r[0].push_back({kod, 50, nullptr});
        r[0].push_back({8, 65, "Bksp"});
        r[1] = {{9, 88, "Tab"}};
        for (char c : QByteArray("QWERTYUIOP"))
            r[1].push_back({uint16_t(c), 50, nullptr});
        r[1].insert(r[1].end(), {{219, 50, nullptr}, {221, 50, nullptr}, {13, 92, "Enter"}});
        r[2] = {{20, 115, "Caps"}};
        for (char c : QByteArray("ASDFGHJKL"))
            r[2].push_back({uint16_t(c), 50, nullptr});
        r[2].insert(r[2].end(), {{186, 50, nullptr}, {222, 50, nullptr}, {220, 50, nullptr}, {13, 65, "Enter"}});
        r[3] = {{160, 138, "Shift"}};
        for (char c : QByteArray("ZXCVBNM"))
            r[3].push_back({uint16_t(c), 50, nullptr});
        r[3].insert(r[3].end(), {{188, 50, nullptr}, {190, 50, nullptr}, {191, 50, nullptr}, {161, 142, "Shift"}});
        r[4] = {{162, 88, "Ctrl"}, {164, 50, "Alt"},   {32, 300, ""},  {165, 50, "AltGr"},
                {163, 92, "Ctrl"}, {38, 50, ""},        {40, 50, ""},   {37, 50, ""},        {39, 50, ""}};
        return r;
    }();
    return rzedy;
}

// The US characters of the punctuation keys, plain and with Shift.
const QHash<uint16_t, QPair<QChar, QChar>>& Znaki()
{
    static const QHash<uint16_t, QPair<QChar, QChar>> znaki = {
        {192, {u'`', u'~'}}, {49, {u'1', u'!'}}, {50, {u'2', u'@'}}, {51, {u'3', u'#'}}, {52, {u'4', u'$'}},
        {53, {u'5', u'%'}},  {54, {u'6', u'^'}}, {55, {u'7', u'&'}}, {56, {u'8', u'*'}}, {57, {u'9', u'('}},
        {48, {u'0', u')'}},  {189, {u'-', u'_'}}, {187, {u'=', u'+'}}, {219, {u'[', u'{'}}, {221, {u']', u'}'}},
        {186, {u';', u':'}}, {222, {u'\'', u'"'}}, {220, {u'\\', u'|'}}, {188, {u',', u'<'}}, {190, {u'.', u'>'}},
        {191, {u'/', u'?'}}, {32, {u' ', u' '}}};
    return znaki;
}

// The Polish letters of the right Alt.
const QHash<QChar, QChar>& PolskieLitery()
{
    // Keyed by the capital, which is what a letter's key code equals; Znak and OpiszKlawisze
    // derive the Polish capitals with toUpper. Z already gives ż, so ź sits on X.
    static const QHash<QChar, QChar> litery = {{u'E', u'ę'}, {u'O', u'ó'}, {u'A', u'ą'}, {u'S', u'ś'}, {u'L', u'ł'},
                                               {u'Z', u'ż'}, {u'X', u'ź'}, {u'C', u'ć'}, {u'N', u'ń'}};
    return litery;
}

bool Litera(uint16_t AKod) { return AKod >= 'A' && AKod <= 'Z'; }

void Wyslij(QWidget* ACel, QEvent::Type ATyp, int AKey, Qt::KeyboardModifiers AModyfikatory, const QString& ATekst)
{
    // sendEvent delivers the event before it returns, so the event can live on the stack.
    QKeyEvent zdarzenie(ATyp, AKey, AModyfikatory, ATekst);
    QApplication::sendEvent(ACel, &zdarzenie);
}

} // namespace

QString TVirtualKey::Znak(uint16_t VirtualKey, TShiftVirtualState Shift, bool ACapsLock)
{
    const bool shift = Shift & svsShift;
    // With Ctrl or the left Alt the key is a shortcut and types no text.
    if ((Shift & (svsCtrl | svsAlt)) != 0)
        return QString();
    if (Litera(VirtualKey)) {
        const QChar litera = QChar(VirtualKey);
        // Shift and Caps Lock cancel each other out: with both on, A gives a small a.
        const bool wielka = shift != ACapsLock;
        if (Shift & svsAltR) {
            // With the right Alt, E gives ę, while a letter missing from the table, such as Q,
            // types nothing.
            const QChar polska = PolskieLitery().value(litera);
            return polska.isNull() ? QString() : QString(wielka ? polska.toUpper() : polska);
        }
        return QString(wielka ? litera : litera.toLower());
    }
    if (Shift & svsAltR)
        return QString();
    const auto znak = Znaki().constFind(VirtualKey);
    // Enter and Tab are not in the table but do carry a control character; other unlisted keys,
    // such as Esc, give an empty text.
    if (znak == Znaki().constEnd())
        return VirtualKey == 13 ? QStringLiteral("\r") : VirtualKey == 9 ? QStringLiteral("\t") : QString();
    return QString(shift ? znak->second : znak->first);
}

// Left and right variants of a modifier fold into one Qt key, except that the right Alt becomes
// AltGr.
int TVirtualKey::QtKey(uint16_t VirtualKey, const QString& AZnak)
{
    switch (VirtualKey) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 16:
    case 160:
    case 161:
        return Qt::Key_Shift;
    case 17:
    case 162:
    case 163:
        return Qt::Key_Control;
    case 18:
    case 164:
        return Qt::Key_Alt;
    case 165:
        return Qt::Key_AltGr;
    case 20:
        return Qt::Key_CapsLock;
    case 27:
        return Qt::Key_Escape;
    case 35:
        return Qt::Key_End;
    case 36:
        return Qt::Key_Home;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    case 46:
        return Qt::Key_Delete;
    default:
        break;
    }
    // Both ranges are contiguous, so code 115 is F1 + 3, that is F4.
    if (VirtualKey >= 112 && VirtualKey <= 123)
        return int(Qt::Key_F1) + (VirtualKey - 112);
    // Qt's codes for letters and digits are their ASCII values, so Shift with 1 stays Key_1 while
    // its text is "!".
    if (Litera(VirtualKey) || (VirtualKey >= '0' && VirtualKey <= '9'))
        return VirtualKey;
    // Punctuation takes its Qt code from the typed character: 188 is Key_Comma, and with Shift
    // Key_Less. The text must therefore come from Znak first; without one the key is unknown.
    return AZnak.isEmpty() ? int(Qt::Key_unknown) : int(AZnak[0].toUpper().unicode());
}

void TVirtualKey::SendKey(QWidget* Target, uint16_t VirtualKey, TShiftVirtualState Shift, bool ACapsLock)
{
    if (!Target)
        return;
    // Focus is moved before any key event, so the target handles the keys as the focused widget.
    if (Target->isVisible() && Target->isEnabled() && !Target->hasFocus())
        Target->setFocus(Qt::OtherFocusReason);
    Qt::KeyboardModifiers modyfikatory;
    // The modifier is added before its own press is sent and, in zwolnij, removed before its
    // release, so later events carry just the modifiers still held.
    const auto wcisnij = [&](TShiftVirtualStateFlag flaga, int key, Qt::KeyboardModifier modyfikator) {
        if (!(Shift & flaga))
            return;
        modyfikatory |= modyfikator;
        Wyslij(Target, QEvent::KeyPress, key, modyfikatory, QString());
    };
    const auto zwolnij = [&](TShiftVirtualStateFlag flaga, int key, Qt::KeyboardModifier modyfikator) {
        if (!(Shift & flaga))
            return;
        modyfikatory &= ~modyfikator;
        Wyslij(Target, QEvent::KeyRelease, key, modyfikatory, QString());
    };
    // The modifiers enclose the key as on a real keyboard and are released in reverse order. Shift
    // with A sends four events: Shift down, A down, A up, Shift up.
    wcisnij(svsShift, Qt::Key_Shift, Qt::ShiftModifier);
    wcisnij(svsAlt, Qt::Key_Alt, Qt::AltModifier);
    wcisnij(svsAltR, Qt::Key_AltGr, Qt::GroupSwitchModifier);
    wcisnij(svsCtrl, Qt::Key_Control, Qt::ControlModifier);
    const QString znak = Znak(VirtualKey, Shift, ACapsLock);
    const int key = QtKey(VirtualKey, znak);
    Wyslij(Target, QEvent::KeyPress, key, modyfikatory, znak);
    Wyslij(Target, QEvent::KeyRelease, key, modyfikatory, znak);
    zwolnij(svsCtrl, Qt::Key_Control, Qt::ControlModifier);
    zwolnij(svsAltR, Qt::Key_AltGr, Qt::GroupSwitchModifier);
    zwolnij(svsAlt, Qt::Key_Alt, Qt::AltModifier);
    zwolnij(svsShift, Qt::Key_Shift, Qt::ShiftModifier);
}

TfrKlawiatura::TfrKlawiatura(QWidget* AOwner) : QFrame(AOwner)
{
    setObjectName(QStringLiteral("frKlawiatura"));
    const QHash<uint16_t, QStyle::StandardPixmap> strzalki = {{38, QStyle::SP_ArrowUp}, {40, QStyle::SP_ArrowDown},
                                                             {37, QStyle::SP_ArrowLeft}, {39, QStyle::SP_ArrowRight}};
    // Holds the unscaled key rectangles in the same order as FKlawisze, as the loops below pair
    // the two by index.
    QList<QRect> siatka;
    int y = Ramka;
    for (const std::vector<TKlawisz>& rzad : Rzedy()) {
        int x = Ramka;
        for (const TKlawisz& k : rzad) {
            auto* przycisk = new TPrzyciskKlawisza(this);
            // The x position keeps names distinct where a code occurs twice: the two Enter keys
            // are SB_13_698 and SB_13_725.
            przycisk->setObjectName(QStringLiteral("SB_%1_%2").arg(k.Kod).arg(x));
            siatka << QRect(x, y, k.Szerokosc, WysokoscKlawisza);
            // Clicking a key must not take the focus away from the widget being typed into.
            przycisk->setFocusPolicy(Qt::NoFocus);
            przycisk->setProperty("Tag", int(k.Kod));
            if (k.Nazwa)
                przycisk->setText(QString::fromLatin1(k.Nazwa));
            const bool modyfikator = k.Kod == 20 || (k.Kod >= 160 && k.Kod <= 165);
            przycisk->setCheckable(modyfikator);
            if (strzalki.contains(k.Kod))
                przycisk->setIcon(style()->standardIcon(strzalki.value(k.Kod)));
            connect(przycisk, &QPushButton::clicked, this, [this, kod = k.Kod] { SB_Click(kod); });
            FKlawisze << przycisk;
            x += k.Szerokosc;
        }
        y += WysokoscKlawisza;
    }
    // Has to come before the measuring below, because the captions it sets decide the size hints.
    OpiszKlawisze();
    // The grid keeps its proportions; a font whose captions do not fit the keys enlarges the whole keyboard.
    double skala = 1.0;
    for (qsizetype i = 0; i < FKlawisze.size(); ++i) {
        const QSize potrzeba = FKlawisze[i]->sizeHint();
        // The most demanding key sets one scale for all. A caption needing 60 pixels on a key of
        // 50 gives 1.2, so a height of 55 becomes 66; starting from 1.0, the keyboard never
        // shrinks.
        skala = std::max({skala, double(potrzeba.width()) / siatka[i].width(), double(potrzeba.height()) / siatka[i].height()});
    }
    const auto skaluj = [skala](int AWartosc) { return int(std::ceil(AWartosc * skala)); };
    for (qsizetype i = 0; i < FKlawisze.size(); ++i) {
        const QRect& r = siatka[i];
        // Edges are scaled, not widths, so neighbours meet without gaps. At 1.25 a key from 10 to
        // 75 starts at 13 and the next one at 94; the - 1 is there because QRect includes its
        // bottom-right point.
        FKlawisze[i]->setGeometry(QRect(QPoint(skaluj(r.left()), skaluj(r.top())),
                                        QPoint(skaluj(r.left() + r.width()) - 1, skaluj(r.top() + r.height()) - 1)));
    }
    setFixedSize(skaluj(Szerokosc), skaluj(Wysokosc));
}

// Searches in the order of creation, so 13 finds the Enter of the second row; a code without a key
// gives nullptr.
QAbstractButton* TfrKlawiatura::Klawisz(uint16_t AVirtualKey) const
{
    for (QPushButton* k : FKlawisze) {
        if (k->property("Tag").toInt() == AVirtualKey)
            return k;
    }
    return nullptr;
}

void TfrKlawiatura::Przelacz(TKeyTypFlag AFlaga)
{
    fKeyTyp ^= AFlaga;
}

// Shift, Ctrl and both Alt keys only change fKeyTyp here; the target hears of them when SendKey
// wraps them round the next key. Caps Lock is sent at once, with its new state.
void TfrKlawiatura::SB_Click(uint16_t ATag)
{
    switch (ATag) {
    case 160:
    case 161:
        Przelacz(ktShift);
        break;
    case 162:
    case 163:
        Przelacz(ktCtrl);
        break;
    case 164:
        Przelacz(ktAltL);
        break;
    case 165:
        Przelacz(ktAltGr);
        break;
    case 20:
        Przelacz(ktCaps);
        TVirtualKey::SendKey(fTarget, 20, 0, fKeyTyp & ktCaps);
        break;
    default: {
        // Code 35 is End: in a line edit the cursor goes behind the last character first, so the
        // key acts at the end of the text.
        if (qobject_cast<QLineEdit*>(fTarget.data()))
            TVirtualKey::SendKey(fTarget, 35, 0);
        TShiftVirtualState stan = 0;
        // The flags are translated one by one because the two sets number them differently:
        // ktShift is 2, which in the other set is svsAlt.
        if (fKeyTyp & ktShift)
            stan |= svsShift;
        if (fKeyTyp & ktCtrl)
            stan |= svsCtrl;
        if (fKeyTyp & ktAltL)
            stan |= svsAlt;
        if (fKeyTyp & ktAltGr)
            stan |= svsAltR;
        TVirtualKey::SendKey(fTarget, ATag, stan, fKeyTyp & ktCaps);
        // Cleared only after sending, since stan was built from these flags.
        fKeyTyp &= TKeyTyp(~(ktShift | ktCtrl | ktAltL));
        break;
    }
    }
    OpiszKlawisze();
}

void TfrKlawiatura::OpiszKlawisze()
{
    for (QPushButton* k : FKlawisze) {
        const uint16_t kod = uint16_t(k->property("Tag").toInt());
        switch (kod) {
        case 160:
        case 161:
            // setChecked does not emit clicked, so this cannot lead back into SB_Click. Both Shift
            // keys follow the same flag and light up together.
            k->setChecked(fKeyTyp & ktShift);
            continue;
        case 162:
        case 163:
            k->setChecked(fKeyTyp & ktCtrl);
            continue;
        case 164:
            k->setChecked(fKeyTyp & ktAltL);
            continue;
        case 165:
            k->setChecked(fKeyTyp & ktAltGr);
            continue;
        case 20:
            k->setChecked(fKeyTyp & ktCaps);
            continue;
        // The space is in Znaki so that it types, and is skipped here to keep its empty caption.
        case 32:
            continue;
        default:
            break;
        }
        if (!Litera(kod) && !Znaki().contains(kod))
            continue;
        QString napis;
        const bool shift = fKeyTyp & ktShift;
        // While AltGr is on, keys without a Polish letter go blank, digits and punctuation
        // included.
        if (fKeyTyp & ktAltGr) {
            const QChar polska = Litera(kod) ? PolskieLitery().value(QChar(kod)) : QChar();
            if (!polska.isNull())
                napis = (shift || (fKeyTyp & ktCaps)) ? polska.toUpper() : polska;
        } else if (Litera(kod))
            napis = (shift || (fKeyTyp & ktCaps)) ? QChar(kod) : QChar(kod).toLower();
        else
            napis = shift ? Znaki().value(kod).second : Znaki().value(kod).first;
        // Qt reads a single & in a button's text as a shortcut mark, so the caption of Shift with
        // 7 is doubled to show one.
        k->setText(napis == u"&" ? QStringLiteral("&&") : napis);
    }
}

TPanelKlawiatura::TPanelKlawiatura(QWidget* AOwner) : QFrame(AOwner)
{
    setObjectName(QStringLiteral("PanelKlawiatura"));
    setFrameShape(QFrame::NoFrame);
    // The frame paints its palette's Window colour only with this set; that colour is replaced by
    // the highlight colour below.
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::Active, QPalette::Highlight));
    setPalette(paleta);
    FRamka = new TfrKlawiatura(this);
    FRamka->move(0, 0);
    // The keyboard has fixed its scaled size in its constructor, so the holder can copy it here.
    setFixedSize(FRamka->size());
}
