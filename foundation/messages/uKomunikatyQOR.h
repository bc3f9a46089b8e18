#pragma once

#include "foundation/messages/komunikaty.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The message window as the message API sees it. The concrete window registers itself under its class
// name ("TfKomunikat"); KomNew is asked only when no unattended hook has answered (see
// KomUnattendedAnswer), so it just builds the window, shows it modally and returns its answer.
class ITKomunikatyForm : public QDialog {
    Q_OBJECT

public:
    explicit ITKomunikatyForm(QWidget* parent = nullptr);

    virtual TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                                  TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                                  const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox, int aCzas,
                                  const TArrayKDodIkony& aIkony, int aRozmiarProc, const QString& aWndCaption) = 0;
    virtual TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                                  TKomButtonType aDomyslnyPrzycisk, const QString& aOpisDodPrzyciskow,
                                  const QList<TKomKDodIkona>& aIkony, TKomRodzajOkna aRodzajOkna,
                                  const QString& aOpisCheckBox, int aCzas, int aRozmiarProc) = 0;
};

// Window classes by name, so that the API does not depend on the window's unit.
using TKomunikatyFormFactory = std::function<std::unique_ptr<ITKomunikatyForm>()>;
void RegisterKomunikatyFormClass(const QString& className, TKomunikatyFormFactory factory);
void UnRegisterKomunikatyFormClass(const QString& className);
// A new window of the registered class with no owner; null when no class has that name.
std::unique_ptr<ITKomunikatyForm> CreateKomunikatyForm(const QString& className);
bool KomunikatyFormClassRegistered(const QString& className);

// Whether a question gets a real answer: an answer is preset, or the message window is registered and neither
// automatic answers nor a host taking the texts stand in for the person. Without one a question takes its default unseen, so a question whose yes repeats an attempt
// must not be asked.
bool MoznaZapytac();

// A host that takes message texts instead of the window (for example a remote session).
struct TMessageRedirect {
    bool Active = false;
    std::function<void(const QString&)> TextReceiver;
};

// The unattended hooks, checked in this order before any window is built.
extern QList<TKomButtonType> PresetAnswers;
extern bool AutoAnswerOn;
extern TKomButtonType AutoAnswer;
extern bool LargeMessages;
// Not owned: the host sets and clears it.
extern TMessageRedirect* MessageRedirect;

// Decides a message without a window when a hook answers it: the next preset answer, the automatic
// answer, kAnuluj for an empty button list, or the default button after handing the text to an active
// redirect. Large messages change aKomunikat and aRozmiarProc for the window that follows.
std::optional<TKomButtonType> KomUnattendedAnswer(QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                                                  TKomButtonType aDomyslnyPrzycisk, int& aRozmiarProc);
