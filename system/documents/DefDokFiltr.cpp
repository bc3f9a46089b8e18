/*
 * Turns a filter's id lists and flags into the text of an SQL condition. Each limit that applies
 * adds one bracketed part and the parts are joined with " and ", so a filter with no limit in
 * force gives an empty string. Ids pass through one strict integer parser before they reach the
 * text, and the query around the condition must define the aliases R and D.
 */
#include "system/documents/DefDokFiltr.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"

#include <QStringList>

namespace {

int32_t IdZListy(const QString& APole, const QString& ALista)
{
    bool ok = false;
    // An empty field fails here too, so "5,,7" raises the exception instead of closing the gap.
    const int32_t id = APole.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Niepoprawny identyfikator \"%1\" na liście \"%2\" definicji dokumentów.")
                            .arg(APole, ALista));
    return id;
}

// "(" + one "(column = id)" per ";"-field joined with " or " + ")".
QString Alternatywa(const QString& AKolumna, const QString& ALista)
{
    QStringList terms;
    for (int32_t i = 1, n = Global::GetIloscPol(ALista); i <= n; ++i)
        terms << QStringLiteral("(%1 = %2)").arg(AKolumna).arg(IdZListy(Global::GetNazwaPola(ALista, i), ALista));
    return u'(' + terms.join(QStringLiteral(" or ")) + u')';
}

// The comma-separated ids rewritten from their integers.
QString ListaId(const QString& ALista)
{
    QStringList ids;
    for (const QString& pole : ALista.split(u','))
        ids << QString::number(IdZListy(pole, ALista));
    return ids.join(u',');
}

} // namespace

QString TDefDokFiltr::GetWhereSql() const
{
    QStringList parts;
    bool ok = false;
    // A leading 0 skips the whole list: "0;10" sets no group limit, while "10;20" gives
    // ((R.Id_GrupaDok = 10) or (R.Id_GrupaDok = 20)).
    if (Global::GetNazwaPola(GrupyDok, 1).toInt(&ok) != 0 && ok)
        parts << Alternatywa(QStringLiteral("R.Id_GrupaDok"), GrupyDok);
    if (!RodzajeDok.isEmpty())
        parts << Alternatywa(QStringLiteral("R.Id_RodzajDok"), RodzajeDok);
    if (!BezRodzajeDok.isEmpty())
        parts << QStringLiteral("(R.Id_RodzajDok not in (%1))").arg(ListaId(BezRodzajeDok));
    if (!BezDefDok.isEmpty())
        parts << QStringLiteral("(D.Id_DefDok not in (%1))").arg(ListaId(BezDefDok));
    if (TylkoAktywne) {
        switch (RodzModul) {
        case TRodzModul::rmGM: parts << QStringLiteral("(D.Aktywny = 1)"); break;
        case TRodzModul::rmFK: parts << QStringLiteral("(D.AktywnyKH = 1)"); break;
        case TRodzModul::rmGMFK: parts << QStringLiteral("((D.Aktywny = 1) OR (D.AktywnyKH = 1))"); break;
        }
    }
    // With both flags false the limit is still D.AKTYWNY, whatever RodzModul holds; TylkoAktywne
    // wins over ShowActivAndNotActiv.
    if (!TylkoAktywne && !ShowActivAndNotActiv)
        parts << QStringLiteral("(D.AKTYWNY = 1)");
    if (ShowPodlegaIntrastat)
        parts << QStringLiteral("(D.PODLEGAINTRASTAT = 1)");
    return parts.join(QStringLiteral(" and "));
}
