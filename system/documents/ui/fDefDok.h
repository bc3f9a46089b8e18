#pragma once

#include "system/documents/DefDokFiltr.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QList>
#include <QString>
#include <cstdint>

class QAction;
class QMenu;
class TvhMenuFlatButton;
class TvhMenuPanel;

// The list of document definitions with their kind and group, to choose one or several of them.
class TfDefDok : public TfRE_formaBazyProsta {
    Q_OBJECT

public:
    explicit TfDefDok(QWidget* AOwner = nullptr);

    // A pick list (or a plain list) limited by the arguments; with EnableMark rows can be marked.
    void McreateDokMark(const QString& GrupyDok, bool Dictionary, bool EnableMark, const QString& RodzajeDok,
                        TRodzModul RodzModul, const QString& ABezRodzajeDok, const QString& ABezDefDok,
                        bool AShowActivAndNotActiv, const QString& aDodWhere, bool AShowPodlegaIntrastat,
                        bool AShowObsPozBezMagField);
    // A pick list of every group whose query is built but not opened.
    void McreateWybDok(bool TylkoAktywne);
    // The hidden window in filter state for the groups.
    void CreateFilterDok(const QString& AGrupyDok);
    void Mcreate(bool Dictionary) override;
    // The program condition of the list.
    virtual QString GetWhereSql() const;
    // The marked definitions' ids.
    QList<int32_t> ZaznaczoneId() const;

    QAction* AkcjaPokaz = nullptr;
    QAction* AkcjaDodaj = nullptr;
    QAction* AkcjaPopraw = nullptr;
    QAction* AkcjaUsun = nullptr;
    QMenu* MenuOkna = nullptr;
    TvhMenuPanel* PanelEdycji = nullptr;
    TvhMenuFlatButton* BDrukuj = nullptr;
    TvhMenuPanel* PanelSzukaj = nullptr;

protected:
    bool FNieOtwQuery = false;
    QString FGrupyDok;
    QString FRodzajeDok;
    QString FBezRodzajeDok;
    QString FBezDefDok;
    bool FShowActivAndNotActiv = false;
    bool FShowPodlegaIntrastat = false;
    bool FShowObsPozBezMagField = false;
    QString FDodWhere;
    TRodzModul FRodzModul = TRodzModul::rmGM;

private:
    void FormCreate();
};

// The list of document definitions whose whole condition comes from the caller.
class TfDefDokExt : public TfDefDok {
    Q_OBJECT

public:
    using TfDefDok::TfDefDok;

    void McreateDokMark(const QString& AWhereSql, bool Dictionary, bool EnableMark, TRodzModul RodzModul);
    // "(" + the caller's condition + ")"; no condition for an empty one, so the list shows every definition.
    QString GetWhereSql() const override;

private:
    QString FWhereSql;
};
