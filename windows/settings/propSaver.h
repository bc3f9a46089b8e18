#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <cstdint>

// Keeps the settings of one window between runs. The settings are the saver's stored Qt properties:
// a descendant declares its own, whose accessors read and write the object it serves (SavedClass).
// Saving writes every stored property by name into one image; loading sets them back through their
// setters. Images live in a folder per kind and owner under Directory, one file per window and sub id.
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
    virtual bool LoadFromFile(const QString& AKomBladOdczytuCzego);
    // Writes the settings with version "102" and the screen size; false (with a message) on failure.
    bool SaveToFileNoCache();
    bool SaveToFile();
    // Deletes the owner's settings file; true when there was one and it is gone.
    bool DeleteProfile();

    // A position moved by the wsp-th part of the screen's change since the save.
    int ScaleH(int Value, int wsp) const;
    int ScaleW(int Value, int wsp) const;
    // A width or height cut to the desktop's work area.
    int FitW(int Left, int Width) const;
    int FitH(int Top, int Height) const;

    // The settings image: the saver's class and name and every stored property by name; equal settings
    // give equal bytes.
    QByteArray WriteImage() const;
    // Sets the stored properties from an image; a property the class does not have fails the read.
    void ReadImage(const QByteArray& AImage);

private:
    QString UserDir(int32_t AUserId) const;
    QString PlainFilePath() const;
    bool PrepareFolders() const;
    void ReadFromDisk();
    void StampForSave();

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
    QRect FAreaRect;
};
