#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <cstdint>

class TBlobField;

// Keeps the settings of one window between runs. The settings are the saver's stored Qt properties:
// a descendant declares its own, whose accessors read and write the object it serves (SavedClass).
// Saving writes every stored property by name into one image; loading sets them back through their
// setters, in the order the class declares them. Images live in a folder per kind and owner under
// Directory, one file per window and sub id, or in a blob field. While the program-wide cache is on,
// images are kept in memory and a changed one is written once, by SaveAllToDisk (at the program's end).
class TpropSaver : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(int ScrH READ ScrH WRITE SetScrH)
    Q_PROPERTY(int ScrW READ ScrW WRITE SetScrW)
    Q_PROPERTY(int PodpisElSygnX MEMBER FPodpisElSygnX)
    Q_PROPERTY(int PodpisElSygnY MEMBER FPodpisElSygnY)
    Q_PROPERTY(int PodpisElSygnW MEMBER FPodpisElSygnW)
    Q_PROPERTY(int PodpisElSygnS MEMBER FPodpisElSygnS)
    Q_PROPERTY(int Tag MEMBER Tag)

public:
    // The folder families, by the ordinals of TKindPropertySaver: user settings, defined printouts and
    // their state, printouts and their state.
    enum : uint8_t { KindUser = 0, KindWydrukDef = 1, KindWydrukDefStan = 2, KindDruk = 3, KindDrukStan = 4 };
    // The owner id whose folder holds the settings shared by everybody.
    static constexpr int32_t SharedUserId = 9999999;

    explicit TpropSaver(QObject* AOwner = nullptr);
    TpropSaver(QObject* AOwner, uint8_t aKind);

    void Change(int32_t aWindowID, int32_t aUserId, uint8_t aKind);
    int32_t WindowID() const { return FWindowID; }
    // Also names the saver after the window unless a sibling already has that name.
    void SetWindowID(int32_t Value);
    const QString& Directory() const { return FDirectory; }
    void SetDirectory(const QString& Value) { FDirectory = Value; }
    int32_t UserId() const { return FUserId; }
    void SetUserId(int32_t Value) { FUserId = Value; }
    int32_t SubId() const { return FSubId; }
    void SetSubId(int32_t Value) { FSubId = Value; }
    uint8_t Kind() const { return FKind; }
    void SetKind(uint8_t Value) { FKind = Value; }
    const QString& Version() const { return FVersion; }
    void SetVersion(const QString& Value) { FVersion = Value; }
    int ScrH() const { return FScrH; }
    void SetScrH(int Value) { FScrH = Value; }
    int ScrW() const { return FScrW; }
    void SetScrW(int Value) { FScrW = Value; }

    QObject* SavedClass = nullptr;
    int Tag = 0;
    // The field that holds the image for LoadFromField and SaveToField instead of a file; not owned.
    TBlobField* BlobField() const { return FBlobField; }
    void SetBlobField(TBlobField* Value) { FBlobField = Value; }

    // The owner's folder (the shared one for an owner id of 0 or less), the shared and the template
    // folder, and the window's file name: "00001234set", "00001234_00000003set" with a sub id.
    QString GetActUserDir() const;
    QString GetSharedUserDir() const;
    QString GetWzorUserDir() const;
    QString GetWindowFileName() const;
    // Copies the template's file into the owner's folder when the owner has none yet.
    void CheckCopyUserWindowFile() const;

    // False without a window id, an owner or a folder; otherwise true when the stored settings (if any)
    // were read. A broken file is offered for removal, after which the template or the defaults apply.
    // AKomBladOdczytuCzego names what is read in messages ("okna", "ikon").
    virtual bool LoadFromFileNoCache(const QString& AKomBladOdczytuCzego);
    // Through the cache while it is on: the first load of a key reads the file and keeps its image, later
    // ones read the kept image. A window without a usable key loads nothing and still gets true.
    virtual bool LoadFromFile(const QString& AKomBladOdczytuCzego);
    // Writes the settings with version "102" and the screen size; false (with a message) on failure.
    bool SaveToFileNoCache();
    // Through the cache while it is on: the image is kept and marked for writing when it changed.
    bool SaveToFile();
    // The image in the blob field; false without a field or (with a message) on failure.
    bool LoadFromField();
    bool SaveToField();
    // Deletes the owner's settings file; true when there was one and it is gone.
    bool DeleteProfile();

    // Loads of this saver go past the kept image to the file.
    bool GetCacheBypass() const { return FBypass; }
    void SetCacheBypass(bool Value) { FBypass = Value; }
    // The program-wide cache switch; on at start, off for the rest of the run after a failure in it.
    static bool GetUseCache();
    static void SetUseCache(bool Value);
    // Writes every changed kept image to its file and empties the cache; false (with one message naming
    // the count) when some could not be written.
    static bool SaveAllToDisk();
    // Empties the cache without writing.
    static void ClearCache();

    // A position moved by the wsp-th part of the screen's change since the save.
    int ScaleH(int Value, int wsp) const;
    int ScaleW(int Value, int wsp) const;
    // A width or height cut to the desktop's work area.
    int FitW(int Left, int Width) const;
    int FitH(int Top, int Height) const;

    // The settings image: the saver's class and name and every stored property by name; equal settings
    // give equal bytes.
    QByteArray WriteImage() const;
    // Sets the stored properties from an image in their declaration order, and the name it carries
    // (kept unique among the owner's children); a property the class does not have fails the read.
    void ReadImage(const QByteArray& AImage);
    // The plain settings file of the active folder.
    QString PlainFilePath() const;
    // True with a window id, an owner and a folder: the saver has a file to read and write.
    bool HasKey() const;
    // True with a window id and a folder: the cache may keep the image for a later write, settings number 0
    // writing into the shared folder.
    bool NamesAFile() const;

    // One kept image of the program-wide cache.
    struct TCacheRec;

private:
    QString UserDir(int32_t AUserId) const;
    QString SaverClassName() const;
    bool PrepareFolders() const;
    // Reads the class-name file or else the plain file into the saver; FLastRead holds the bytes read.
    void ReadFromDisk();
    void StampScreen();
    void StampForSave();
    // The kept image of the saver's key and class; AConflict tells whether another class has the key.
    TCacheRec* FindCacheRec(bool& AConflict);
    TCacheRec* AddCacheRec(bool AConflict);
    void WriteIntoCacheRec(TCacheRec& rec);
    bool CachedLoad(const QString& AKomBladOdczytuCzego);
    bool CachedSave();

    int FPodpisElSygnX = 0;
    int FPodpisElSygnY = 0;
    int FPodpisElSygnW = 0;
    int FPodpisElSygnS = 0;
    int32_t FWindowID = 0;
    QString FDirectory;
    QString FVersion;
    int32_t FUserId = 0;
    int32_t FSubId = 0;
    int FScrH = 0;
    int FScrW = 0;
    uint8_t FKind = KindUser;
    TBlobField* FBlobField = nullptr;
    QRect FAreaRect;
    bool FBypass = false;
    QByteArray FLastRead; // the bytes of the file read last, kept by the first cached load
};
