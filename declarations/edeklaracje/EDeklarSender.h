#pragma once

#include "declarations/edeklaracje/EDeklarPodpisy.h"

#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>

class TfKreatorEksportuDoEDeklaracje;

using TWpiszdoXMLEvent = std::function<void(QTextStream& aXmlFile)>;
using TWpiszDoPDFEvent = std::function<void(const QString& fileDirectory, const QString& fileName)>;
using TPrzedPodpisemEvent = std::function<int(const QString& NazwaPliku)>;
using TGetOpisEvent = std::function<QString()>;
using TGetOkresEvent = std::function<QString()>;
using TGetCzyKorektaEvent = std::function<bool()>;

// Turns a declaration form into an electronic declaration: names and writes the XML file, provides the
// signing certificate and runs the export wizard, which signs and posts it. The hooks that store the
// result and the certificate do nothing here; the sender of a concrete form overrides them.
class TEDeklarSenderWsp {
public:
    TEDeklarSenderWsp();
    virtual ~TEDeklarSenderWsp();
    TEDeklarSenderWsp(const TEDeklarSenderWsp&) = delete;
    TEDeklarSenderWsp& operator=(const TEDeklarSenderWsp&) = delete;

    bool PominNaglowekXML = false;
    TWpiszdoXMLEvent OnWpiszdoXML;
    TWpiszDoPDFEvent OnWpiszdoPDF;
    TPrzedPodpisemEvent fOnPrzedPodpisem;
    TGetOpisEvent OnGetOpis;
    TGetOkresEvent OnGetOkres;
    TGetCzyKorektaEvent OnGetCzyKorekta;
    QString fNazwaPitu;
    QString fRozszezenieNazwydDoXML;
    int fNumerWersji = 0;
    int fId_MiesObr = 0;
    int fId_FormWyst = 0;
    int IdPodmiotWydruku = 0;
    bool bIsPodpisUproszczony = false;

    // Where the services are reached and what signs; the configured ones unless a caller sets others.
    TEDeklarAdresy Adresy;
    TEDeklarPodpisy Podpisy;
    // The certificates that may sign, and the user's choice among them (null: none chosen).
    std::function<QList<TX509CertificateRef>()> DostepneCertyfikaty;
    std::function<TX509CertificateRef(const QList<TX509CertificateRef>&)> WybierzCertyfikat;
    // Shows the wizard modally and gives its result.
    std::function<int(TfKreatorEksportuDoEDeklaracje&)> PokazKreator;

    virtual bool WpiszDoBazy(const QString& NazwaPliku, const QString& RefId, int Status);
    virtual int PrzedPodpisem(const QString& NazwaPliku);
    virtual int PodpisUproszczony(QString& NazwaPliku);
    virtual QString PobierzZapisanyCertyfikat();
    virtual void ZapiszCertyfikat(const TX509CertificateRef& aCertificate);
    virtual bool NowaObsluga();
    virtual QString KatalogZapisu();
    virtual void SendToEDeklar(QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst, int aId_MiesObr,
                               int aNumerWersji, const QString& aRozszezenieNazwydDoXML);
    virtual void SendToEDeklarUBD(QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst, int aId_MiesObr,
                                  int aNumerWersji, const QString& aRozszezenieNazwydDoXML);
    virtual void SendToIntrastat(const QString& AnazwaPliku, const QString& AkatalogZapisu, const QString& aUsr,
                                 const QString& aDPass);
    virtual void ZapiszXML(QString& aKatalogXML, const QString& aNazwaPitu, int aId_FormWyst, int aId_MiesObr,
                           int aNumerWersji, const QString& aRozszezenieNazwydDoXML);

    // Writes the XML file: the declaration line unless left out, then the body through OnWpiszdoXML.
    bool ZapiszDoXML(const QString& aFileName);
    // The stored certificate when it is still available, else the user's choice (which is then stored).
    TX509CertificateRef PobierzCertyfikat();

private:
    // Without a folder given, the user's own one; false, with the reason shown, when it cannot be made ready.
    bool KatalogGotowy(QString& aKatalogXML);
    std::unique_ptr<TfKreatorEksportuDoEDeklaracje> Przygotuj(QString& aKatalogXML, const QString& aNazwaPitu,
                                                              int aId_FormWyst, int aId_MiesObr, int aNumerWersji,
                                                              const QString& aRozszezenieNazwydDoXML, bool aUBD);
    void Wyslij(QString& aKatalogXML, TfKreatorEksportuDoEDeklaracje& aKreator,
                const std::function<bool()>& aWysylka);
};

// Makes a form's own sender; empty stands for this base class, with which a form sends nothing.
using TEDeklarSenderClass = std::function<std::unique_ptr<TEDeklarSenderWsp>()>;
