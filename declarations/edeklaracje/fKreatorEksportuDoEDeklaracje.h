#pragma once

#include "declarations/edeklaracje/EDeklarPodpisy.h"
#include "platform/net/SoapPost.h"
#include "windows/edit/formaEDYCJA.h"

#include <QString>
#include <functional>

class QFileDialog;
class QFileInfo;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TSlownikBtn;

// A post whose transport failed, in the user's words: whether the document may have reached the service.
class EWysylkaEDeklaracji : public Exception {
    using Exception::Exception;
};

using TZapiszDoXML = std::function<bool(const QString& NazwaPliku)>;
using TWpiszDoBazy = std::function<bool(const QString& NazwaPliku, const QString& RefId, int Status)>;
using TPobierzCertificate = std::function<TX509CertificateRef()>;
using TPrzedPodpisem = std::function<int(const QString& NazwaPliku)>;
using TPodpisUproszczony = std::function<int(QString& NazwaPliku)>;

// "Kreator eksportu do e-Deklaracje": writes, signs and posts one declaration, either at once
// (NowaObsluga) or page by page with the signing done outside the program.
class TfKreatorEksportuDoEDeklaracje : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TfKreatorEksportuDoEDeklaracje(QWidget* AOwner = nullptr);
    ~TfKreatorEksportuDoEDeklaracje() override;

    enum TStrona { sProlog, sKatalog, sPodpis, sSprPodpis, sZakonczenie, sNowaObsluga };

    QStackedWidget* NKreator = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnPrew = nullptr;
    QLineEdit* Edit1 = nullptr;
    TSlownikBtn* SlownikBtn1 = nullptr;
    TSlownikBtn* SlownikBtn2 = nullptr;
    QLabel* LPlik = nullptr;
    QLabel* LPodpisPlik = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Image1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* SaveDialog2 = nullptr;

    QString nazwaPliku;
    QString katalogZapisu;
    QString NowaBiblKatalogZapisu;
    bool bIsPodpisUproszczony = false;
    TZapiszDoXML OnZapiszDoXML;
    TWpiszDoBazy OnWpiszDoBazy;
    TPobierzCertificate OnPobierzCertificate;
    TPrzedPodpisem OnPrzedPodpisem;
    TPodpisUproszczony OnPodpisUproszczony;
    bool NowaObsluga = false;
    // A collective declaration: the send button posts it to the collective gateway.
    bool UBD = false;

    TEDeklarAdresy Adresy;
    TEDeklarPodpisy Podpisy;
    // Shows a file dialog modally; true when a file was chosen. Tests answer it themselves.
    std::function<bool(QFileDialog&)> PokazDialog;
    // Opens a folder in the system's file browser.
    std::function<void(const QString&)> OtworzKatalog;

    void SetnazwaPliku(const QString& v) { nazwaPliku = v; }
    void SetkatalogZapisu(const QString& v) { katalogZapisu = v; }
    void SetOnZapiszDoXML(TZapiszDoXML v) { OnZapiszDoXML = std::move(v); }
    void SetOnWpiszDoBazy(TWpiszDoBazy v) { OnWpiszDoBazy = std::move(v); }
    void SetOnPobierzCertificate(TPobierzCertificate v) { OnPobierzCertificate = std::move(v); }
    void SetOnPrzedPodpisem(TPrzedPodpisem v) { OnPrzedPodpisem = std::move(v); }
    void SetOnPodpisUproszczony(TPodpisUproszczony v) { OnPodpisUproszczony = std::move(v); }

    // The working folder of the immediate sending, with its trailing delimiter; where none is set, the user's own
    // folder of the temporary folder, made ready for the user alone.
    QString KatalogRoboczy() const;
    QString ZapiszXML();
    bool WyslijDoEDeklaracje();
    bool WyslijDoEDeklaracjeUBD();
    bool WyslijIntrastat(const QString& aDpass, const QString& aUsr);
    virtual QString PodpiszXAdES(const QString& aFile);
    virtual QString PodpiszPKCS7(const QString& aFile);
    QString PodpiszXAdESPUESC(const QString& aFile);

    void SetButtons() override;
    void FormActivate() override;
    void BBzapiszClick(QObject* Sender) override;
    void BBanulujClick(QObject* Sender) override;
    void BtnNextClick();
    void BtnPrewClick();
    void SlownikBtn1Click();
    void SlownikBtn2Click();
    void Button1Click();
    void done(int r) override;

private:
    void BuildPages();
    QString ZapiszPlikXML();
    // Hands the file aPlik names to OnZapiszDoXML; a failure, or aPlik's own, is shown and gives false.
    bool ZapiszZKomunikatem(const std::function<QString()>& aPlik);
    void PokazBladZapisu(const QString& aMessage);
    // A name inside the working folder; a name that would leave it is refused.
    QString WKatalogu(const QString& aKatalog, const QString& aNazwa) const;
    QString Podpisz(const QString& aFile, const QString& aRozszerzenie,
                    const std::function<void(const QString&, const QString&, const TX509CertificateRef&)>& aSigner);
    // Offers the simplified (unsigned) sending first: its answer 0 sends the file it names, 1 gives up,
    // anything else signs with the certificate.
    QString PodpiszLubUprosc(
        const QString& aFile, const QString& aRozszerzenie,
        const std::function<void(const QString&, const QString&, const TX509CertificateRef&)>& aSigner);
    // The file to post, or empty (with the manual way's message) when it does not exist.
    QString PlikDoWyslania(const QString& aXml, const QString& aPodpisany);
    // Posts to a gateway and hands its answer to OnWpiszDoBazy; a rejection is told with its status.
    bool WyslijDoBramki(const QString& aXml, const QString& aPlik, bool aUBD);
    // Posts an envelope; a failed transport raises EWysylkaEDeklaracji telling whether the document left.
    static TSoapReply Wyslij(const TSoapPost& aPost, const QByteArray& aKoperta);
    void PokazZakonczenie();
    void PokazStrone(int aIndex);
    void PokazKatalog();
    // Keeps the folder and name typed on the folder page.
    QFileInfo ZapamietajCel();

    bool FAktywowany = false;
    // The result a close through the cancel button gives, set by its handler.
    int FZamkniecie = mrNone;
};
