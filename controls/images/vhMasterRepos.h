#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class TDataSet;
class TMemDataSet;
class TvhFastLocalSQLHelper;
class QIODevice;

enum TRepoImageSize { isAuto, is24pix, is32pix, is48pix };
enum TRepoImageType { typNone, typPNG, typImage, typBtn };

// The program's PNG icons in 24, 32 and 48 pixels: table REPO holds the images, REPORELOC where each was
// placed on a form. Both are in-memory tables registered in a Local SQL engine and kept in two SQLite
// files. Decoded images are cached and owned here; callers never free them.
class TMasterRepos : public QObject {
    Q_OBJECT

public:
    explicit TMasterRepos(QObject* owner = nullptr);
    // A repository over the given files instead of the default ones.
    TMasterRepos(const QString& repoFile, const QString& relocFile, QObject* owner = nullptr);
    ~TMasterRepos() override;

    static TMasterRepos* GetMasterRepos();
    // Where the process-wide repository finds its files; "REPO.BIN" and "REPORELOC.BIN" beside the
    // executable unless set before its first use.
    static void SetDefaultFiles(const QString& repoFile, const QString& relocFile);
    static QString DefaultRepoFile();
    static QString DefaultRelocFile();

    void LoadDataBase(const QString& repoFile, const QString& relocFile);
    void SaveDataBase(const QString& repoFile, const QString& relocFile);
    void CreateDataBase(const QString& repoFile, const QString& relocFile);
    TMemDataSet* GetREPO() const;
    TMemDataSet* GetREPORELOC() const;
    std::unique_ptr<TMemDataSet> GetFromLSQL(const QString& sql);

    TRepoImageSize CurrentDefImageSize() const { return fCurrentDefImageSize; }
    void SetCurrentDefImageSize(TRepoImageSize size) { fCurrentDefImageSize = size; }

    bool SizeImageStreamOperation(QIODevice& stream, bool write, TRepoImageSize size);
    TRepoImageType GetCurrentImageType() const;
    bool GetCurrentImageToStream(QIODevice& stream, TRepoImageSize size);
    QImage* GetCurrentImageAsPNG(TRepoImageSize size);
    QImage* GetPngImage(const QString& imageName, TRepoImageSize size);
    QImage* GetPngImage(const QString& formClassName, const QString& listName, const QString& imageName);
    static void SetColorForPng(QImage& png, const QColor& colour);
    static void ToGrayscale(QImage& png);

    // The builder: fills the tables from form files.
    void ScanDirAllDFM(const QStringList& folders);
    void ScanDFM(const QString& fileName);
    int AddOrFindToREPO(QIODevice* stream, const QString& ident, TRepoImageSize size, const QString& format);
    bool ReplaceImageFromFiles(const QString& ident, const QString& file48, const QString& file32,
                               const QString& file24);
    QString GetAllErrors() const { return FErrorList.join(QLatin1Char('\n')); }
    const QStringList& ErrorList() const { return FErrorList; }
    const QStringList& FormsInBuffor() const { return FFormsInBuffor; }
    // The cache key an image is kept under ("id", or "id:size" beside the default size).
    bool BufforHas(const QString& key) const { return FBuffor.count(key) > 0; }

    // Records one image found on a form (the form scanner's callback).
    void AddImageUse(const QString& formClass, const QString& objectClass, const QByteArray& data,
                     const QString& imageName, const QString& objectName);

private:
    void RemoveTables();
    // Registers the table in the engine, which frees it when the tables are removed.
    void AddTable(const QString& name, std::unique_ptr<TMemDataSet> table);
    TMemDataSet* FindTable(const QString& name) const;
    std::unique_ptr<TMemDataSet> NewTable(const QString& name, bool relocation) const;
    QString DataColumn(TRepoImageSize size) const;
    QImage* LoadCurrentToBuffor();
    QImage* FindKey(const QString& key) const;
    void AddKey(const QString& key, QImage* image);
    bool LocateRepoById(int idRepo);
    bool LocateRepoByIdent(const QString& ident, bool caseInsensitive);
    int SplitImageList(const QByteArray& data);
    void AppendWithNewId(TMemDataSet* table);

    std::unique_ptr<TvhFastLocalSQLHelper> FReposLSQL;
    QStringList FErrorList;
    QStringList FFormsInBuffor;
    std::map<QString, std::unique_ptr<QImage>> FBuffor;
    std::map<QString, QImage*> FKeyBuffor;
    TRepoImageSize fCurrentDefImageSize = is24pix;
    // The REPORELOC row the current image use started, while AddOrFindToREPO runs.
    struct TRelocRow {
        QString FormClassName;
        QString ObjectName;
        QString ObjectClassName;
        QString Ident;
    };
    TRelocRow FStartedReloc;
};

// The process-wide repository, created on first use and freed with the application object.
TMasterRepos* MasterReposInstance();

// PNG bytes as hexadecimal text and back.
namespace PngHex {
// Two upper-case digits per byte, nothing between.
QString SaveToHexStream(const QImage& png);
// Half as many bytes as characters; an empty text leaves the image as it is.
void LoadFromHexString(QImage& png, const QString& text);
} // namespace PngHex
