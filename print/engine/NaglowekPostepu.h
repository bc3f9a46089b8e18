#pragma once

#include <QString>

// Heads the shared progress window with a printout's own headline while its task runs. The window is one for the
// whole program, and a heading left there by another task (a data copy's, say) would tell the user about that one.
// The heading found comes back at the end, for a printout run inside another task.
class TNaglowekPostepuWydruku {
public:
    explicit TNaglowekPostepuWydruku(const QString& ATytul);
    ~TNaglowekPostepuWydruku();
    TNaglowekPostepuWydruku(const TNaglowekPostepuWydruku&) = delete;
    TNaglowekPostepuWydruku& operator=(const TNaglowekPostepuWydruku&) = delete;

    // "Wydruk: " + the printout's title; "Wydruk" for one without a title.
    static QString Naglowek(const QString& ATytul);

private:
    QString FPoprzedni;
};
