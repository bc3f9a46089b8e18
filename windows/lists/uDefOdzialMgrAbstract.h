#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QWidget;
class TJoinTable;
class TvhQuery;
class TvhSpeedButton;

// The base of a branch filter manager: restricts a list window's rows to a document-issue place and to
// defined dictionaries, shown on a button of the window. Made through Create, which runs Init at the end.
class TDefOdzialMgrAbstract : public QObject {
    Q_OBJECT

public:
    template <class T>
    static std::unique_ptr<T> Create(QWidget* AOwner, TvhSpeedButton* ABtn, TvhQuery* aQueryMain,
                                     const QString& aId_MscWystDok_TablePref)
    {
        auto manager = std::make_unique<T>(AOwner, ABtn, aQueryMain, aId_MscWystDok_TablePref);
        manager->Init();
        return manager;
    }

    TDefOdzialMgrAbstract(QWidget* AOwner, TvhSpeedButton* ABtn, TvhQuery* aQueryMain,
                          const QString& aId_MscWystDok_TablePref);

    // The initialisation hook; empty here.
    virtual void Init() {}
    virtual bool PokazOkienkoSlownikow() = 0;
    virtual bool SlownikiDefiniowaneDostepne() = 0;
    // Puts the dictionary condition into the master table of a join builder.
    virtual void SetSqlWhereDefAnalForJoinTable(TJoinTable* aMasterJoinTable) = 0;
    virtual void GetNewFiltrDefAfterChangeContext() = 0;
    virtual bool WszystkieSlownikiPodane() = 0;
    virtual QString GetCaptionForFiltrAction() = 0;
    // The filter definition the list window keeps in its settings.
    virtual QString FilterDef() const { return FFilterDef; }
    virtual void SetFilterDef(const QString& AValue) { FFilterDef = AValue; }

protected:
    QString FFilterDef;
    TvhSpeedButton* FBtn = nullptr;
    TvhQuery* fQueryMain = nullptr;
    QString fId_MscWystDok_TablePref;
};
