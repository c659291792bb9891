// The certificates HTTPS trusts, read from a folder laid out as Android lays out its system
// store: one file a certificate, named by its subject's old OpenSSL hash ("5ed36f99.0"), holding
// the PEM block and, after it, the certificate as text. OpenSSL's own folder lookup uses the new
// hash, so it finds none of them; read here, the PEM blocks alone go to libcurl as one bundle
// in memory. The folder is read as it is, so a store the system updates is never stale.
#pragma once
#include <string>
#include <vector>

namespace ember {

struct CertificateBundle {
    std::string pem;   // every PEM certificate block of the folder, one after another
    size_t count = 0;  // how many blocks
};

// The PEM certificate blocks of every regular file of the folder (in file-name order), with
// whatever else the files hold left out. An unreadable or missing folder gives an empty bundle.
CertificateBundle readCertificateFolder(const std::string& folder);

// The PEM certificate blocks of one file's text, in order.
std::string pemCertificateBlocks(const std::string& text, size_t* count = nullptr);

// The first of the folders that exists, or "" when none does.
std::string firstExistingFolder(const std::vector<std::string>& folders);

// Where the device keeps its trusted certificates: on a phone build the live, updatable store
// (Android 14 and later), else the system's folder; elsewhere "" (libcurl's own default stands).
std::string defaultCertificateFolder();

}  // namespace ember
