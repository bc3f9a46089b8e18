/*
 * Decides from a label's text whether it is a link and, if so, gives the label a shared event
 * filter that colours it and opens the address on a left click. The text tests work on a
 * lowercased copy, while the address is built from the text as written. Being a link and having an
 * address to open are separate questions: a path passes the first and gives an empty address for
 * the second.
 */
#include "windows/info/URLLabel.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The handlers are shared by every link label; they keep no state of their own.
TURLLabel& Obsluga()
{
    // One object serves all labels, so ClearWWW can remove the very filter that ForceWWW
    // installed.
    static TURLLabel obsluga;
    return obsluga;
}

bool KonczySieNa(const QString& AText, const QString& ASuffix)
{
    // "firma.pl" ends with ".pl" because 5 == 8 - 3; a text that is nothing but the suffix is
    // refused by the last condition.
    const qsizetype at = AText.indexOf(ASuffix);
    return at >= 0 && at == AText.size() - ASuffix.size() && AText.size() > ASuffix.size();
}

bool JestSciezka(const QString& ALower)
{
    return ALower.mid(1, 2) == QStringLiteral(":\\") || ALower.startsWith(QStringLiteral("\\\\"));
}

bool MaPrefiksWWW(const QString& ALower)
{
    return ALower.startsWith(QStringLiteral("http:")) || ALower.startsWith(QStringLiteral("https:"))
        || ALower.startsWith(QStringLiteral("www."));
}

bool MaZnanaKoncowke(const QString& ALower)
{
    const QStringList& domeny = TURLLabel::DomainList();
    return std::any_of(domeny.begin(), domeny.end(), [&](const QString& d) { return KonczySieNa(ALower, d); });
}

void UstawKolor(QLabel* ALabel, QPalette::ColorRole ARole, const QColor& AColor)
{
    QPalette palette = ALabel->palette();
    palette.setColor(ARole, AColor);
    ALabel->setPalette(palette);
}

} // namespace

TURLLabel::TURLLabel(QObject* AParent) : QObject(AParent) {}

const QStringList& TURLLabel::DomainList()
{
    static const QStringList list = QStringLiteral(
        ".com, .net, .org, .biz, .info, .us, .asia, .eu, .am, .ag, .at, .be, .bz, .cc, .ch, .co, .com.co, .net.co, "
        ".nom.co, .cx, .cz, .de, .fm, .gs, .hn, .in, .la, .lc, .li, .me, .mn, .mobi, .ms, .mx, .co.nz, .net.nz, "
        ".org.nz, .pl, .sc, .tv, .tw").remove(u' ').split(u',');
    return list;
}

bool TURLLabel::JestLinkiem(const QString& AText)
{
    const QString lower = AText.toLower();
    return MaPrefiksWWW(lower) || JestSciezka(lower) || MaZnanaKoncowke(lower);
}

QUrl TURLLabel::AdresDoOtwarcia(const QString& AText)
{
    const QString lower = AText.toLower();
    // Paths are turned away before the suffix test, which a path such as "c:\dane.pl" would
    // otherwise pass.
    if (AText.isEmpty() || JestSciezka(lower))
        return QUrl();
    QString adres = AText;
    if (!MaPrefiksWWW(lower)) {
        if (!MaZnanaKoncowke(lower))
            return QUrl();
        adres = QStringLiteral("www.") + adres;
    }
    if (adres.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        adres = QStringLiteral("http://") + adres;
    const QUrl url(adres, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        ? url
        : QUrl();
}

void TURLLabel::CheckWWW(QLabel* ALabel)
{
    if (JestLinkiem(ALabel->text()))
        ForceWWW(ALabel);
    else
        ClearWWW(ALabel);
}

void TURLLabel::ClearWWW(QLabel* ALabel)
{
    ALabel->removeEventFilter(&Obsluga());
    ALabel->unsetCursor();
}

void TURLLabel::ForceWWW(QLabel* ALabel)
{
    ALabel->removeEventFilter(&Obsluga());
    ALabel->installEventFilter(&Obsluga());
    ALabel->setCursor(Qt::PointingHandCursor);
}

bool TURLLabel::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        UstawKolor(label, QPalette::WindowText, QColor(0, 0, 255));
        break;
    case QEvent::Leave:
        // The shared filter saves no colour per label, so the normal one is taken from the parent,
        // or from the default palette without a parent.
        UstawKolor(label, QPalette::WindowText, label->parentWidget() != nullptr
                                                    ? label->parentWidget()->palette().color(QPalette::WindowText)
                                                    : QPalette().color(QPalette::WindowText));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The address is worked out at the click, so a text changed since CheckWWW counts as
            // it now stands.
            const QUrl url = AdresDoOtwarcia(label->text());
            if (url.isValid())
                QDesktopServices::openUrl(url);
        }
        break;
    default:
        break;
    }
    // The label still handles the event itself.
    return false;
}
