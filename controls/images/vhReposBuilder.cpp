// The builder of the image repository: form files scanned into REPO and REPORELOC.

#include "controls/images/FormBinary.h"
#include "controls/images/FormText.h"
#include "controls/images/vhImageList.h"
#include "controls/images/vhMasterRepos.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QPainter>

namespace {

// A marker, not a message for the user: ScanDFM puts it last in FErrorList when a conversion
// fails, tests for it before parsing, and then overwrites it with a text naming the file.
const QString ConvertError = QStringLiteral("Error: -123");

QByteArray ToPng(const QImage& image)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "PNG");
    return bytes.data();
}

QByteArray BitmapToPng(const QByteArray& bitmap, const QString& what)
{
    QImage image;
    if (!image.loadFromData(bitmap, "BMP"))
        throw Exception(QStringLiteral("Nieczytelna bitmapa obrazu %1").arg(what));
    return ToPng(image);
}

// The icon is painted onto a transparent 32-bit canvas of its own size, so pixels its mask leaves
// out stay transparent in the PNG.
QByteArray IconToPng(const QByteArray& icon, const QString& what)
{
    QImage source;
    if (!source.loadFromData(icon, "ICO"))
        throw Exception(QStringLiteral("Nieczytelna ikona obrazu %1").arg(what));
    QImage canvas(source.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, source);
    painter.end();
    return ToPng(canvas);
}

struct TConverted {
    QString Format;
    QByteArray Data;
};

bool SameClass(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The bytes of an image as the repository keeps them; the format "SKIP" for classes it does not take.
TConverted Convert(const QString& format, const QByteArray& data, const QString& ident)
{
    if (SameClass(format, "PNG") || SameClass(format, "TvhMenuFlatButton"))
        return {QStringLiteral("PNG"), data};
    // These classes store a length byte, the graphic's class name and then its data. For a bitmap
    // the bytes are 7, "TBitmap", then the body from offset 8, whose BMP starts at offset 12. An
    // icon's body is read from its first byte.
    if (SameClass(format, "TvhImage") || SameClass(format, "TvhTreeView")) {
        // Read as unsigned, so a length above 127 doesn't turn negative. Empty data gives length 0
        // and then fails the size check, because even the length byte is absent.
        const int nameLength = data.isEmpty() ? 0 : uint8_t(data[0]);
        if (data.size() < 1 + nameLength)
            throw Exception(QStringLiteral("Niepełny obraz %1").arg(ident));
        const QString graphic = QString::fromLatin1(data.mid(1, nameLength));
        const QByteArray body = data.mid(1 + nameLength);
        if (SameClass(graphic, "TBitmap"))
            return {QStringLiteral("PNG"), BitmapToPng(body.mid(4), ident)};
        if (SameClass(graphic, "TIcon"))
            return {QStringLiteral("PNG"), IconToPng(body, ident)};
        // Another graphic class is kept whole, length byte and name included, under the object's
        // class as its format.
        return {format, data};
    }
    if (SameClass(format, "TvhSpeedButton") || SameClass(format, "TvhFlatSpeedButton") || SameClass(format, "TSpinButton")
        || SameClass(format, "TvhBitBtn"))
        return {QStringLiteral("PNG"), BitmapToPng(data.mid(4), ident)};
    return {QStringLiteral("SKIP"), QByteArray()};
}

} // namespace

// Folders are taken in the given order, but the files of each are sorted first. The first image to
// claim a name or a picture gets the REPO row, so an unsorted directory listing could change the
// result from one run to the next.
void TMasterRepos::ScanDirAllDFM(const QStringList& folders)
{
    for (const QString& folder : folders) {
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.dfm")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& file : files)
            ScanDFM(file);
    }
}

// A missing file is passed over silently; other failures go to FErrorList and the scan can go on
// with the next file. Read and parse failures add two entries, the file and the reason, while a
// failed conversion ends up as one.
void TMasterRepos::ScanDFM(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (const int error = TWholeFile::OpenToRead(file); error != 0) {
        FErrorList << QStringLiteral("Problem z analizą DFM - Plik: ") + fileName
                   << TWholeFile::ErrorText(error, TWholeFile::TUse::Read);
        return;
    }
    const QByteArray data = file.readAll();
    QString text;
    // The byte 0xFF can't occur in UTF-8, so as a first byte it tells a binary form from a text
    // one.
    if (!data.isEmpty() && uint8_t(data[0]) == 0xFF) {
        if (!FormBinary::ToText(data, text))
            FErrorList << ConvertError;
    } else {
        // Form text files are UTF-8.
        text = QString::fromUtf8(data);
    }
    // Only a conversion that failed just now stops the parse. Errors left by earlier files don't,
    // since their marker has already been replaced.
    if (FErrorList.isEmpty() || FErrorList.last() != ConvertError) {
        TFormTextParser parser([this](const QString& formClass, const QString& objectClass, const QByteArray& bytes,
                                      const QString& imageName, const QString& objectName) {
            AddImageUse(formClass, objectClass, bytes, imageName, objectName);
        });
        try {
            // The parser hands each image to AddImageUse while it runs, so rows posted before an
            // exception stay in the tables.
            parser.Parse(text);
        } catch (const Exception& error) {
            FErrorList << QStringLiteral("Problem z analizą DFM - Plik: ") + fileName << error.Message();
        }
    }
    if (!FErrorList.isEmpty() && FErrorList.last() == ConvertError)
        FErrorList.last() = QStringLiteral("Błąd konwersji DFM (BIN -> TXT) dla pliku: ") + fileName;
}

// Finds or adds the picture in REPO, then records this use in REPORELOC. A picture used on two
// forms thus has one REPO row and two REPORELOC rows.
void TMasterRepos::AddImageUse(const QString& formClass, const QString& objectClass, const QByteArray& data,
                               const QString& imageName, const QString& objectName)
{
    QBuffer stream;
    stream.setData(data);
    stream.open(QIODevice::ReadOnly);
    TMemDataSet* reloc = GetREPORELOC();
    if (!reloc)
        return;
    // An object class with PNG anywhere in its name counts as plain PNG data. SplitImageList
    // relies on this when it adds "asPNG" to the class of a list.
    const QString format = objectClass.toUpper().contains(QStringLiteral("PNG")) ? QStringLiteral("PNG") : objectClass;
    // An image without a name gets one built from its place: Btn1 of class TvhBitBtn on TMain
    // becomes "@TMain.Btn1(TvhBitBtn)".
    const TRelocRow row{formClass, objectName, objectClass,
                        imageName.isEmpty() ? QLatin1Char('@') + formClass + QLatin1Char('.') + objectName + QLatin1Char('(')
                                                  + objectClass + QLatin1Char(')')
                                            : imageName};
    // Must be set before AddOrFindToREPO, because SplitImageList takes the form, object and name
    // of its images from here.
    FStartedReloc = row;
    const int idRepo = AddOrFindToREPO(&stream, row.Ident, fCurrentDefImageSize, format);
    // Zero comes from a split image list, whose images have already recorded their own uses;
    // negative results mean nothing was stored.
    if (idRepo <= 0)
        return;
    AppendWithNewId(reloc);
    reloc->FieldByName(QStringLiteral("ID_REPO"))->SetAsInteger(idRepo);
    reloc->FieldByName(QStringLiteral("FORMCLASSNAME"))->SetAsString(row.FormClassName);
    reloc->FieldByName(QStringLiteral("OBJECTNAME"))->SetAsString(row.ObjectName);
    reloc->FieldByName(QStringLiteral("OBJECTCLASSNAME"))->SetAsString(row.ObjectClassName);
    reloc->FieldByName(QStringLiteral("IDENT"))->SetAsString(row.Ident);
    reloc->Post();
}

// Returns the ID_REPO of the row found or added. Otherwise it returns 0 for an image list, -1
// without a stream, -2 without the table, -3 for empty data and -99 for a class that isn't taken.
// The checks run from name to raw bytes to converted bytes, and a matching name wins even if the
// picture differs.
int TMasterRepos::AddOrFindToREPO(QIODevice* stream, const QString& ident, TRepoImageSize size, const QString& format)
{
    if (!stream)
        return -1;
    TMemDataSet* repo = GetREPO();
    if (!repo)
        return -2;
    // The field reads the table's current row, so its value follows the cursor that the searches
    // below move.
    TField* key = repo->FieldByName(QStringLiteral("ID_REPO"));
    if (!ident.isEmpty() && LocateRepoByIdent(ident, false))
        return key->AsInteger();
    stream->seek(0);
    const QByteArray bytes = stream->readAll();
    if (bytes.isEmpty())
        return -3;
    TField* column = repo->FieldByName(DataColumn(size));
    // Compares only the column of the requested size and leaves the cursor on the match. Zero
    // means no match, so a real ID_REPO must not be 0.
    const auto findEqual = [&](const QByteArray& wanted) {
        for (repo->First(); !repo->Eof(); repo->Next()) {
            if (column->AsBytes() == wanted)
                return key->AsInteger();
        }
        return 0;
    };
    if (const int found = findEqual(bytes))
        return found;
    if (SameClass(format, "TvhImageList"))
        return SplitImageList(bytes);
    const TConverted converted = Convert(format, bytes, ident);
    if (converted.Format == QLatin1String("SKIP"))
        return -99;
    // A converted picture is compared once more, so that one bitmap on many forms is kept once.
    if (converted.Data != bytes) {
        if (const int found = findEqual(converted.Data))
            return found;
    }
    AppendWithNewId(repo);
    repo->FieldByName(QStringLiteral("IDENT"))->SetAsString(ident);
    column->SetAsBytes(converted.Data);
    repo->FieldByName(QStringLiteral("FORMAT"))->SetAsString(converted.Format);
    repo->Post();
    return key->AsInteger();
}

// Wraps the raw list in a small form text, so that the form parser turns it back into the bytes
// vhImageList::Read takes. Each image then goes through AddImageUse as a PNG, with its index after
// the list's name: "Icons" gives "Icons_0", "Icons_1" and so on.
int TMasterRepos::SplitImageList(const QByteArray& data)
{
    const QString hex = QString::fromLatin1(data.toHex().toUpper());
    QString body = QStringLiteral("{\r\n");
    for (qsizetype i = 0; i < data.size(); ++i) {
        body += hex.mid(i * 2, 2);
        // Ten bytes, or 20 digits, go on a line.
        if ((i + 1) % 10 == 0)
            body += QStringLiteral("\r\n");
    }
    body += u'}';
    QString text = QStringLiteral("object IL: TvhImageList\r\n Left = 1\r\n  Top = 1\r\n Bitmap = {}\r\nend");
    text.replace(QStringLiteral("{}"), body);
    QByteArray stream;
    TFormTextParser parser([&stream](const QString&, const QString&, const QByteArray& bytes, const QString&, const QString&) {
        stream = bytes;
    });
    parser.Parse(text);
    const QList<QImage> images = vhImageList::Read(stream);
    // A copy is needed because each AddImageUse below overwrites FStartedReloc.
    const TRelocRow started = FStartedReloc;
    for (int i = 0; i < images.size(); ++i) {
        // The "asPNG" suffix makes AddImageUse choose the PNG format, which also keeps the image
        // from being split again as a list.
        AddImageUse(started.FormClassName, started.ObjectClassName + QStringLiteral("asPNG"),
                    ToPng(images[i].convertToFormat(QImage::Format_RGB32)), started.Ident + u'_' + QString::number(i),
                    started.ObjectName);
    }
    FStartedReloc = started;
    return 0;
}

// Updates every row whose name matches, ignoring case. A size whose file name is empty or can't be
// opened keeps its old image. The result is false only when the table is absent; true doesn't mean
// that a row matched.
bool TMasterRepos::ReplaceImageFromFiles(const QString& ident, const QString& file48, const QString& file32,
                                         const QString& file24)
{
    TMemDataSet* repo = GetREPO();
    if (!repo)
        return false;
    // The rows are matched as values; the identifier never becomes part of a filter text.
    const QString wanted = ident.toUpper();
    TField* identField = repo->FieldByName(QStringLiteral("IDENT"));
    const std::pair<TRepoImageSize, QString> files[] = {{is24pix, file24}, {is32pix, file32}, {is48pix, file48}};
    for (repo->First(); !repo->Eof(); repo->Next()) {
        if (identField->AsString().toUpper() != wanted)
            continue;
        repo->Edit();
        for (const auto& [size, fileName] : files) {
            QFile file(fileName);
            if (!fileName.isEmpty() && file.open(QIODevice::ReadOnly))
                SizeImageStreamOperation(file, true, size);
        }
        repo->Post();
    }
    return true;
}
