/*
 * Builds a grid of push buttons and turns each click into a key press and release for the widget
 * that has the focus. The constructor binds a key code and a text to every button, a click hands
 * both to Wyslij, and Klawisz finds a button by its caption, which doubles as its object name.
 */
#include "shell/panel/KlawiaturaEkranowa.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const QStringList Rzedy = {QStringLiteral("1234567890"), QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"),
                           QStringLiteral("ZXCVBNM")};

} // namespace

TKlawiaturaEkranowa::TKlawiaturaEkranowa(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("Klawiatura"));
    auto* siatka = new QGridLayout(this);
    const auto dodaj = [this, siatka](const QString& napis, int wiersz, int kolumna, int szerokosc, int key,
                                      const QString& tekst) {
        auto* klawisz = new QPushButton(napis, this);
        klawisz->setObjectName(napis);
        // The typed text goes to the field that had the focus before the touch.
        klawisz->setFocusPolicy(Qt::NoFocus);
        siatka->addWidget(klawisz, wiersz, kolumna, 1, szerokosc);
        connect(klawisz, &QPushButton::clicked, this, [this, key, tekst] { Wyslij(key, tekst); });
    };
    for (int wiersz = 0; wiersz < Rzedy.size(); ++wiersz) {
        for (int kolumna = 0; kolumna < Rzedy[wiersz].size(); ++kolumna) {
            const QChar znak = Rzedy[wiersz][kolumna];
            // For these digits and capital letters the Unicode value equals the Qt key code, so
            // "Q" sends key 81 with the text "q".
            dodaj(znak, wiersz, kolumna, 1, znak.unicode(), QString(znak).toLower());
        }
    }
    const int dol = int(Rzedy.size());
    // The last letter row has seven keys, in columns 0 to 6, so this one fills columns 7 to 9
    // beside them.
    dodaj(QStringLiteral("Usuń"), dol - 1, 7, 3, Qt::Key_Backspace, QString());
    dodaj(QStringLiteral("Spacja"), dol, 0, 7, Qt::Key_Space, QStringLiteral(" "));
    dodaj(QStringLiteral("Enter"), dol, 7, 3, Qt::Key_Return, QStringLiteral("\r"));
}

QPushButton* TKlawiaturaEkranowa::Klawisz(const QString& ANapis) const
{
    return findChild<QPushButton*>(ANapis, Qt::FindDirectChildrenOnly);
}

void TKlawiaturaEkranowa::Wyslij(int AKey, const QString& AText)
{
    QWidget* cel = QApplication::focusWidget();
    if (!cel)
        return;
    QKeyEvent nacisniety(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    // sendEvent delivers before it returns and does not take the event over, so a local event is
    // enough.
    QApplication::sendEvent(cel, &nacisniety);
    QKeyEvent zwolniony(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(cel, &zwolniony);
}
