/*
 * Makes a new Ed25519 key pair with OpenSSL on construction and keeps both halves as PEM text, so
 * the key object itself does not outlive the constructor.
 */
#pragma once

#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace serwistest {

// An Ed25519 key pair of a test, both halves in PEM.
struct TParaKluczy {
    QByteArray Prywatny;
    QByteArray Publiczny;

    TParaKluczy()
    {
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        Prywatny = Pem(key, true);
        Publiczny = Pem(key, false);
        EVP_PKEY_free(key);
    }
    static QByteArray Pem(EVP_PKEY* key, bool prywatny)
    {
        BIO* bio = BIO_new(BIO_s_mem());
        if (prywatny)
            PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        // The pointer leads into memory owned by the BIO, so the bytes are copied before BIO_free.
        const long len = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, qsizetype(len));
        BIO_free(bio);
        return pem;
    }
};

} // namespace serwistest
