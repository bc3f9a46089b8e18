#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;

// The e-declaration sender as a form's print job drives it: the job wires these events to itself and
// starts one of the three runs. The e-declaration subsystem gives the concrete senders.
class IEDeklarSender {
public:
    virtual ~IEDeklarSender() = default;

    // Writes the declaration's XML body.
    std::function<void(QIODevice& aXmlFile)> OnWpiszdoXML;
    // Saves the printout as a PDF file in the folder under the name.
    std::function<void(const QString& aDirectory, const QString& aFileName)> OnWpiszdoPDF;
    std::function<bool()> OnGetCzyKorekta;
    std::function<QString()> OnGetOkres;
    int32_t IdPodmiotWydruku = 0;

    // aKatalogXML: the folder last used, in and out.
    virtual void SendToEDeklar(QString& aKatalogXML, const QString& aPitName, int32_t aIdFormWyst,
                               int32_t aIdMiesObr, int32_t aWersja, const QString& aSufiksNazwyPliku) = 0;
    virtual void SendToEDeklarUBD(QString& aKatalogXML, const QString& aPitName, int32_t aIdFormWyst,
                                  int32_t aIdMiesObr, int32_t aWersja, const QString& aSufiksNazwyPliku) = 0;
    virtual void ZapiszXML(QString& aKatalogXML, const QString& aPitName, int32_t aIdFormWyst, int32_t aIdMiesObr,
                           int32_t aWersja, const QString& aSufiksNazwyPliku) = 0;
};

// Makes a form's own sender; an empty class is the base sender, which sends nothing.
using TEDeklarSenderClass = std::function<std::unique_ptr<IEDeklarSender>()>;
