/*
 * Swaps the shared progress window's heading for the printout's on construction and puts the old
 * one back on destruction, so nested objects must be destroyed in reverse order.
 */
#include "print/engine/NaglowekPostepu.h"

#include "foundation/forms/oPostep.h"

TNaglowekPostepuWydruku::TNaglowekPostepuWydruku(const QString& ATytul)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    FPoprzedni = postep->OpisNagl();
    postep->SetOpisNagl(Naglowek(ATytul));
}

TNaglowekPostepuWydruku::~TNaglowekPostepuWydruku()
{
    PodajZarzadcePostepu()->SetOpisNagl(FPoprzedni);
}

QString TNaglowekPostepuWydruku::Naglowek(const QString& ATytul)
{
    const QString tytul = ATytul.trimmed();
    return tytul.isEmpty() ? QStringLiteral("Wydruk") : QStringLiteral("Wydruk: ") + tytul;
}
