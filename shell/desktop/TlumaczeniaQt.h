#pragma once

#include <QString>
#include <QTranslator>

// Qt's own texts in Polish while it lives: the buttons of standard dialogs and message boxes, the colour, font
// and file dialogs, the context menus of edits. Read from the system's Qt translations (Debian's
// qt6-translations-l10n); without them Qt keeps its English texts and one line says so.
class TTlumaczeniaQt {
public:
    explicit TTlumaczeniaQt(const QString& AKatalog = DomyslnyKatalog());
    ~TTlumaczeniaQt();
    TTlumaczeniaQt(const TTlumaczeniaQt&) = delete;
    TTlumaczeniaQt& operator=(const TTlumaczeniaQt&) = delete;

    bool Zaladowane() const { return FZaladowane; }

    // Where the system's Qt keeps its translations.
    static QString DomyslnyKatalog();

private:
    QTranslator FTlumacz;
    bool FZaladowane = false;
};
