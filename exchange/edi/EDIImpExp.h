#pragma once

#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>

class TfShowRaportRtf;

// The base of an importer or exporter of one EDI format: a descendant converts between the message file
// and the ERP's documents and writes the errors it found into the report window.
class TEDIImpExp {
public:
    template <std::derived_from<TEDIImpExp> T>
    static std::unique_ptr<T> MCreate(int32_t AEDIVersion)
    {
        return std::make_unique<T>(AEDIVersion);
    }

    explicit TEDIImpExp(int32_t AEDIVersion) : FEDIVersion(AEDIVersion) {}
    virtual ~TEDIImpExp() = default;
    TEDIImpExp(const TEDIImpExp&) = delete;
    TEDIImpExp& operator=(const TEDIImpExp&) = delete;

    const QString& PlikTxt() const { return FPlikTxt; }
    void SetPlikTxt(const QString& Value) { FPlikTxt = Value; }
    int32_t EDIVersion() const { return FEDIVersion; }
    int32_t DocumentIndex() const { return GetDocumentIndex(); }

    // Converts the documents to the message format and writes PlikTxt.
    virtual void ConvertAndSaveFile() = 0;
    // Reads PlikTxt and converts its documents.
    virtual void LoadFromFileAndConvert() = 0;
    // Writes the errors found to fRaportBledow.
    virtual void SaveErrorsToRaport() = 0;
    virtual int32_t GetDocumentIndex() const { return FDocumentIndex; }
    virtual void SetDocumentIndex(int32_t Value) { FDocumentIndex = Value; }
    virtual bool IsValid() { return false; }
    virtual int32_t CountDocuments() { return 0; }
    virtual bool LoadDocument() { return false; }
    virtual bool EDIVersionOk() { return false; }

    // The window that collects the error lines; made and freed by the descendant's owner, never by the base.
    TfShowRaportRtf* fRaportBledow = nullptr;

private:
    QString FPlikTxt;
    int32_t FEDIVersion;
    int32_t FDocumentIndex = 0;
};
