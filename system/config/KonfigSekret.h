#pragma once

#include <QByteArray>
#include <QString>

// Secrets kept in configuration tables (passwords of devices) are stored encrypted (AES-256-GCM) with a
// key read from a file outside the database: VH_CONFIG_KEY_FILE, else "konfig.key" in the program's data
// folder. Encrypting creates a missing key file with a fresh random key, readable by its owner only;
// decrypting without it raises Exception.
namespace KonfigSekret {

QString KeyFilePath();
// The stored form "enc1:" followed by base64 of nonce, cipher text and tag.
QString Zaszyfruj(const QString& plain);
// Texts without the prefix are taken as stored in clear by older programs. Raises Exception when the
// text was not encrypted with this key.
QString Odszyfruj(const QString& stored);
bool Zaszyfrowany(const QString& stored);
// A password of a configuration parameter. Older programs kept these in the text coding of StrCoded,
// whose key travels with the text; that form is still read, and replaced by the encrypted one when the
// password is next saved. Any other text without the prefix is taken as stored in clear.
QString OdszyfrujHaslo(const QString& stored);
// HMAC-SHA256 of the data under a key derived from the same key file: records kept outside the database
// (service registrations) carry it so that a changed record is noticed.
QByteArray Mac(const QByteArray& data);

} // namespace KonfigSekret
