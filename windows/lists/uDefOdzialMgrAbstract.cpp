/*
 * Stores the button, query and table prefix for the derived managers, with the owner widget as
 * QObject parent.
 */
#include "windows/lists/uDefOdzialMgrAbstract.h"

#include <QWidget>

TDefOdzialMgrAbstract::TDefOdzialMgrAbstract(QWidget* AOwner, TvhSpeedButton* ABtn, TvhQuery* aQueryMain,
                                             const QString& aId_MscWystDok_TablePref)
    : QObject(AOwner), FBtn(ABtn), fQueryMain(aQueryMain), fId_MscWystDok_TablePref(aId_MscWystDok_TablePref)
{
}
