/*
 * Keeps an image repository in two in-memory tables, the images and the relocation rows that tie a
 * form's objects to them, and serves decoded pictures. Both tables are registered with a local SQL
 * object, through which they are found, queried and removed. Methods that deal with the current
 * image read the image table's current row, so a Locate call comes first. FBuffor owns the decoded
 * pictures under their ID_REPO, and FKeyBuffor points to the same pictures by name, so callers
 * must not delete what they get.
 */
#include "controls/images/vhMasterRepos.h"

#include "controls/images/RepoTableFile.h"
#include "database/vhFastLocalSQL.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace {

const QString RepoName = QStringLiteral("REPO");
const QString RelocName = QStringLiteral("REPORELOC");
const QString SchemaName = QStringLiteral("LocalSQL");

struct TDefaultFiles {
    QString Repo;
    QString Reloc;
};

TDefaultFiles& DefaultFiles()
{
    static TDefaultFiles files;
    return files;
}

QString BesideExecutable(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The highest key of a table plus one.
int NextKey(TDataSet& table, const QString& keyName)
{
    // An empty table gives 1; keys 3 and 7 take the result from 1 to 4 to 8. The scan leaves the
    // cursor at the end of the table.
    int result = 1;
    TField* key = table.FieldByName(keyName);
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next())
        result = std::max(result, key->AsInteger() + 1);
    table.EnableControls();
    return result;
}

} // namespace

TMasterRepos::TMasterRepos(QObject* owner) : TMasterRepos(DefaultRepoFile(), DefaultRelocFile(), owner) {}

TMasterRepos::TMasterRepos(const QString& repoFile, const QString& relocFile, QObject* owner)
    : QObject(owner), FReposLSQL(TvhFastLocalSQLHelper::vhCreateExternalLocalSQL(SchemaName))
{
    LoadDataBase(repoFile, relocFile);
}

TMasterRepos::~TMasterRepos()
{
    RemoveTables();
}

TMasterRepos* TMasterRepos::GetMasterRepos()
{
    return MasterReposInstance();
}

TMasterRepos* MasterReposInstance()
{
    // The application object owns the instance and deletes it; QPointer then turns null, so a
    // later call makes a new one and does not return a dangling pointer.
    static QPointer<TMasterRepos> instance;
    if (!instance)
        instance = new TMasterRepos(QCoreApplication::instance());
    return instance;
}

void TMasterRepos::SetDefaultFiles(const QString& repoFile, const QString& relocFile)
{
    // The files are read when a repository is constructed, so for the shared instance this must
    // come before the first MasterReposInstance() call.
    DefaultFiles() = {repoFile, relocFile};
}

QString TMasterRepos::DefaultRepoFile()
{
    return DefaultFiles().Repo.isEmpty() ? BesideExecutable(QStringLiteral("REPO.BIN")) : DefaultFiles().Repo;
}

QString TMasterRepos::DefaultRelocFile()
{
    return DefaultFiles().Reloc.isEmpty() ? BesideExecutable(QStringLiteral("REPORELOC.BIN")) : DefaultFiles().Reloc;
}

void TMasterRepos::RemoveTables()
{
    FReposLSQL->vhClear(true);
}

void TMasterRepos::AddTable(const QString& name, std::unique_ptr<TMemDataSet> table)
{
    // Ownership is given up only after the registration has returned; if it throws, the unique_ptr
    // still frees the table.
    FReposLSQL->vhAddDataSet(table.get(), name, SchemaName);
    table.release();
}

TMemDataSet* TMasterRepos::FindTable(const QString& name) const
{
    // The cast relies on the tables of this schema being registered through AddTable, which takes
    // nothing but TMemDataSet.
    return static_cast<TMemDataSet*>(FReposLSQL->vhFindDataSet(name, SchemaName));
}

std::unique_ptr<TMemDataSet> TMasterRepos::NewTable(const QString& name, bool relocation) const
{
    auto table = std::make_unique<TMemDataSet>();
    TFieldDefs& defs = table->FieldDefs();
    // The key, ID_REPO or ID_REPORELOC, must stay the first field: AppendWithNewId takes the key's
    // name from position 0.
    defs.Add(QStringLiteral("ID_") + name, ftAutoInc);
    if (relocation) {
        // Points to the image row with the same ID_REPO.
        defs.Add(QStringLiteral("ID_REPO"), ftInteger);
        defs.Add(QStringLiteral("FORMCLASSNAME"), ftString, 128);
        defs.Add(QStringLiteral("OBJECTNAME"), ftString, 128);
        defs.Add(QStringLiteral("OBJECTCLASSNAME"), ftString, 128);
        defs.Add(QStringLiteral("IDENT"), ftString, 128);
    } else {
        defs.Add(QStringLiteral("IDENT"), ftString, 128);
        defs.Add(QStringLiteral("SCHEMA"), ftString, 128);
        defs.Add(QStringLiteral("FORMAT"), ftString, 10);
        defs.Add(QStringLiteral("DATA24"), ftBlob);
        defs.Add(QStringLiteral("DATA32"), ftBlob);
        defs.Add(QStringLiteral("DATA48"), ftBlob);
    }
    table->CreateDataSet();
    return table;
}

void TMasterRepos::LoadDataBase(const QString& repoFile, const QString& relocFile)
{
    RemoveTables();
    // With either file absent the repository stays without tables, and the methods that look for
    // them must cope with null.
    if (!QFileInfo::exists(repoFile) || !QFileInfo::exists(relocFile))
        return;
    std::unique_ptr<TMemDataSet> repo = NewTable(RepoName, false);
    std::unique_ptr<TMemDataSet> reloc = NewTable(RelocName, true);
    // Both files are loaded before either table is registered, so a failure in the second does not
    // leave the repository with only one of them.
    RepoTableFile::Load(*repo, RepoName, repoFile);
    RepoTableFile::Load(*reloc, RelocName, relocFile);
    AddTable(RepoName, std::move(repo));
    AddTable(RelocName, std::move(reloc));
}

void TMasterRepos::SaveDataBase(const QString& repoFile, const QString& relocFile)
{
    if (TMemDataSet* reloc = GetREPORELOC())
        RepoTableFile::Save(*reloc, RelocName, relocFile);
    if (TMemDataSet* repo = GetREPO())
        RepoTableFile::Save(*repo, RepoName, repoFile);
}

void TMasterRepos::CreateDataBase(const QString& repoFile, const QString& relocFile)
{
    RemoveTables();
    AddTable(RelocName, NewTable(RelocName, true));
    AddTable(RepoName, NewTable(RepoName, false));
    // The tables are registered by now, so neither getter returns null here.
    RepoTableFile::Save(*GetREPORELOC(), RelocName, relocFile);
    RepoTableFile::Save(*GetREPO(), RepoName, repoFile);
}

TMemDataSet* TMasterRepos::GetREPO() const
{
    return FindTable(RepoName);
}

TMemDataSet* TMasterRepos::GetREPORELOC() const
{
    return FindTable(RelocName);
}

std::unique_ptr<TMemDataSet> TMasterRepos::GetFromLSQL(const QString& sql)
{
    return FReposLSQL->vhDoSQL(sql);
}

void TMasterRepos::AppendWithNewId(TMemDataSet* table)
{
    const QString keyName = table->Fields()[0]->FieldName();
    // Worked out before Append, because the scan moves the cursor and would leave the new row. The
    // row is not posted here: the caller fills in the rest and posts it.
    const int key = NextKey(*table, keyName);
    table->Append();
    table->FieldByName(keyName)->SetAsInteger(key);
}

QString TMasterRepos::DataColumn(TRepoImageSize size) const
{
    // isAuto stands for the default size. If that is isAuto as well, neither test below matches
    // and DATA24 is used.
    if (size == isAuto)
        size = fCurrentDefImageSize;
    if (size == is32pix)
        return QStringLiteral("DATA32");
    if (size == is48pix)
        return QStringLiteral("DATA48");
    return QStringLiteral("DATA24");
}

bool TMasterRepos::SizeImageStreamOperation(QIODevice& stream, bool write, TRepoImageSize size)
{
    TMemDataSet* repo = GetREPO();
    if (!repo)
        return false;
    TField* column = repo->FieldByName(DataColumn(size));
    if (write)
        column->SetAsBytes(stream.readAll());
    else if (!column->IsNull())
        stream.write(column->AsBytes());
    // True says only that the table exists: a null column writes nothing and still gives true.
    // Callers therefore look at the stream to learn whether there was an image.
    return true;
}

TRepoImageType TMasterRepos::GetCurrentImageType() const
{
    TMemDataSet* repo = GetREPO();
    if (!repo || repo->IsEmpty())
        return typNone;
    const QString format = repo->FieldByName(QStringLiteral("FORMAT"))->AsString();
    if (format.compare(QStringLiteral("PNG"), Qt::CaseInsensitive) == 0)
        return typPNG;
    if (format.compare(QStringLiteral("TvhImage"), Qt::CaseInsensitive) == 0)
        return typImage;
    return typNone;
}

bool TMasterRepos::GetCurrentImageToStream(QIODevice& stream, TRepoImageSize size)
{
    TMemDataSet* repo = GetREPO();
    if (!repo || repo->IsEmpty())
        return false;
    // Success is judged by how far the stream has moved, so the stream need not be empty at the
    // start.
    const qint64 start = stream.pos();
    SizeImageStreamOperation(stream, false, size);
    // Only isAuto falls back to another size, trying 24, 32 and 48 in turn. With a default of 32
    // and only DATA48 filled, the first attempt writes nothing and the loop then takes DATA48; a
    // size asked for by name is never replaced.
    if (size == isAuto && stream.pos() == start) {
        for (const TRepoImageSize each : {is24pix, is32pix, is48pix}) {
            if (!repo->FieldByName(DataColumn(each))->IsNull()) {
                SizeImageStreamOperation(stream, false, each);
                break;
            }
        }
    }
    return stream.pos() > start;
}

QImage* TMasterRepos::GetCurrentImageAsPNG(TRepoImageSize size)
{
    TMemDataSet* repo = GetREPO();
    if (!repo || repo->IsEmpty())
        return nullptr;
    // The default size is cached under the bare ID, the key LoadCurrentToBuffor uses too; another
    // size adds its number. Row 12 is thus "12", or "12:" and the number of the size.
    QString key = repo->FieldByName(QStringLiteral("ID_REPO"))->AsString();
    if (size != isAuto && size != fCurrentDefImageSize)
        key += QLatin1Char(':') + QString::number(int(size));
    if (const auto found = FBuffor.find(key); found != FBuffor.end())
        return found->second.get();
    QBuffer bytes;
    bytes.open(QIODevice::ReadWrite);
    SizeImageStreamOperation(bytes, false, size);
    // A missing image is not cached, so a later call reads the column again.
    if (bytes.data().isEmpty())
        return nullptr;
    auto image = std::make_unique<QImage>();
    // For a row that is not PNG, the caller gets an empty QImage and not nullptr, and that is
    // cached as well.
    if (GetCurrentImageType() == typPNG)
        image->loadFromData(bytes.data(), "PNG");
    // The map holds the picture by pointer, so the address handed out stays valid when other
    // entries are added.
    return FBuffor.emplace(key, std::move(image)).first->second.get();
}

bool TMasterRepos::LocateRepoById(int idRepo)
{
    TMemDataSet* repo = GetREPO();
    return repo && repo->Locate(QStringLiteral("ID_REPO"), idRepo);
}

bool TMasterRepos::LocateRepoByIdent(const QString& ident, bool caseInsensitive)
{
    TMemDataSet* repo = GetREPO();
    if (!repo)
        return false;
    return repo->Locate(QStringLiteral("IDENT"), ident, caseInsensitive ? TLocateOptions(loCaseInsensitive) : TLocateOptions());
}

QImage* TMasterRepos::GetPngImage(const QString& imageName, TRepoImageSize size)
{
    if (!LocateRepoByIdent(imageName, true))
        return nullptr;
    // The Locate above has left the cursor on the row this call reads.
    return GetCurrentImageAsPNG(size);
}

QImage* TMasterRepos::LoadCurrentToBuffor()
{
    TMemDataSet* repo = GetREPO();
    // The image table must exist and stand on the wanted row; nothing here checks it.
    const QString key = repo->FieldByName(QStringLiteral("ID_REPO"))->AsString();
    if (const auto found = FBuffor.find(key); found != FBuffor.end())
        return found->second.get();
    const QByteArray bytes = repo->FieldByName(DataColumn(isAuto))->AsBytes();
    auto image = std::make_unique<QImage>();
    // Unlike GetCurrentImageAsPNG, this throws on data that is not a PNG, empty data included, and
    // caches nothing in that case.
    if (!image->loadFromData(bytes, "PNG"))
        throw Exception(QStringLiteral("Obraz \"%1\" repozytorium nie jest poprawnym plikiem PNG")
                            .arg(repo->FieldByName(QStringLiteral("IDENT"))->AsString()));
    return FBuffor.emplace(key, std::move(image)).first->second.get();
}

QImage* TMasterRepos::FindKey(const QString& key) const
{
    const auto found = FKeyBuffor.find(key);
    return found == FKeyBuffor.end() ? nullptr : found->second;
}

void TMasterRepos::AddKey(const QString& key, QImage* image)
{
    // emplace leaves an existing entry alone, so the first picture recorded under a name keeps it.
    FKeyBuffor.emplace(key, image);
}

QImage* TMasterRepos::GetPngImage(const QString& formClassName, const QString& listName, const QString& imageName)
{
    TMemDataSet* repo = GetREPO();
    TMemDataSet* reloc = GetREPORELOC();
    if (imageName.isEmpty() || !repo || !reloc)
        return nullptr;
    // Runs however the method is left from here on, so a named form has its rows scanned only
    // once. An empty class name is not remembered.
    const TFinally remembered([this, &formClassName] {
        if (!formClassName.isEmpty() && !FFormsInBuffor.contains(formClassName))
            FFormsInBuffor << formClassName;
    });

    // The way round the relocation rows: the image whose IDENT equals the name, case included. It
    // is recorded under that name, so the next request finds it in FKeyBuffor.
    const auto loadByName = [&]() -> QImage* {
        if (!LocateRepoByIdent(imageName, false))
            return nullptr;
        QImage* image = LoadCurrentToBuffor();
        AddKey(imageName, image);
        return image;
    };

    // A form already scanned, or a name already known, is answered by the image name alone;
    // listName matters only during the scan below.
    if (FFormsInBuffor.contains(formClassName) || FindKey(imageName)) {
        if (QImage* image = FindKey(imageName))
            return image;
        return loadByName();
    }

    // The form's rows in table order; the form class is compared as a value, never spliced into SQL.
    QImage* answer = nullptr;
    bool formHasRows = false;
    TField* formField = reloc->FieldByName(QStringLiteral("FORMCLASSNAME"));
    std::vector<TBookmark> rows;
    for (reloc->First(); !reloc->Eof(); reloc->Next()) {
        if (formField->AsString() == formClassName)
            rows.push_back(reloc->GetBookmark());
    }
    for (const TBookmark& row : rows) {
        formHasRows = true;
        reloc->GotoBookmark(row);
        const QString idRepo = reloc->FieldByName(QStringLiteral("ID_REPO"))->AsString();
        const QString objectName = reloc->FieldByName(QStringLiteral("OBJECTNAME"))->AsString();
        const QString ident = reloc->FieldByName(QStringLiteral("IDENT"))->AsString();
        QImage* image = nullptr;
        // A picture already decoded is used whatever the object's class. Otherwise the class name
        // must contain PNG in any case, as TPngImageList does, before the row is located and
        // decoded.
        if (const auto found = FBuffor.find(idRepo); found != FBuffor.end())
            image = found->second.get();
        else if (reloc->FieldByName(QStringLiteral("OBJECTCLASSNAME"))->AsString().toUpper().contains(QStringLiteral("PNG"))
                 && LocateRepoById(idRepo.toInt()))
            image = LoadCurrentToBuffor();
        if (!image)
            continue;
        // The loop goes on after a match: the other rows must still be recorded, since this form
        // will not be scanned again. If several rows match, the last one is the answer.
        if (objectName == listName && ident == imageName)
            answer = image;
        // A row without an IDENT is recorded under its form and object: TMainForm and Logo give
        // "TMainForm&Logo&".
        AddKey(ident.isEmpty() ? formClassName + QLatin1Char('&') + objectName + QLatin1Char('&') : ident, image);
    }
    // Without a matching relocation row, the image table is searched by the name itself.
    if (!formHasRows || !answer)
        return loadByName();
    return answer;
}

void TMasterRepos::SetColorForPng(QImage& png, const QColor& colour)
{
    // This format holds one QRgb a pixel, which the cast of scanLine needs, and its colours are
    // not premultiplied, so they can be replaced without touching alpha.
    png.convertTo(QImage::Format_ARGB32);
    // The alpha of the given colour is ignored; each pixel keeps its own, so the shape and its
    // soft edges remain.
    const QRgb rgb = colour.rgb();
    for (int y = 0; y < png.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(png.scanLine(y));
        for (int x = 0; x < png.width(); ++x)
            line[x] = qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(line[x]));
    }
}

void TMasterRepos::ToGrayscale(QImage& png)
{
    png.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < png.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(png.scanLine(y));
        for (int x = 0; x < png.width(); ++x) {
            const QRgb p = line[x];
            // The weights add up to 1, so the level stays within 0 to 255. Red 200, green 100 and
            // blue 100 give 60 + 59 + 11 = 130.
            const int level = int(std::lround(0.3 * qRed(p) + 0.59 * qGreen(p) + 0.11 * qBlue(p)));
            line[x] = qRgba(level, level, level, qAlpha(p));
        }
    }
}

namespace PngHex {

QString SaveToHexStream(const QImage& png)
{
    // The PNG is made in memory and written as two upper-case digits a byte. A null image saves
    // nothing and gives an empty text, which LoadFromHexString accepts.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    png.save(&bytes, "PNG");
    return QString::fromLatin1(bytes.data().toHex().toUpper());
}

void LoadFromHexString(QImage& png, const QString& text)
{
    // An empty text means no image: png keeps what it held, and no exception is thrown.
    if (text.isEmpty())
        return;
    // fromHex skips characters that are not hex digits, so text broken by blanks or line ends
    // loads too.
    if (!png.loadFromData(QByteArray::fromHex(text.toLatin1()), "PNG"))
        throw Exception(QStringLiteral("Tekst szesnastkowy nie zawiera obrazu PNG"));
}

} // namespace PngHex
