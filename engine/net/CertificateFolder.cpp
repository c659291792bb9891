/*
 * Gathers the PEM certificate blocks of a folder's small regular files into one in-memory string
 * with their count. The folder reader lists and sorts paths first, then runs each file's text
 * through the block extractor. Choosing a default folder is separate and reads no certificates.
 */
#include "engine/net/CertificateFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace ember {
namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
// A system certificate file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMostBytesOfAFile = 1 << 20;

}  // namespace

std::string pemCertificateBlocks(const std::string& text, size_t* count) {
    std::string out;
    size_t found = 0;
    for (size_t at = text.find(kBegin); at != std::string::npos; at = text.find(kBegin, at)) {
        const size_t end = text.find(kEnd, at + kBegin.size());
        if (end == std::string::npos) break;  // a cut block is no certificate
        // Both markers are kept: with `at` 10, `end` 100 and a 25-character end marker, 115
        // characters are copied.
        out.append(text, at, end + kEnd.size() - at);
        // Without this newline the next block's BEGIN marker would share a line with this END
        // marker.
        out += '\n';
        ++found;
        at = end + kEnd.size();
    }
    if (count) *count = found;
    return out;
}

CertificateBundle readCertificateFolder(const std::string& folder) {
    CertificateBundle bundle;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        // A failed file_size returns the largest uintmax_t, so the size test rejects it too.
        if (it->is_regular_file(fileError) && it->file_size(fileError) <= kMostBytesOfAFile && !fileError)
            files.push_back(it->path());
    }
    // Directory iteration order is unspecified; sorting keeps the bundle's order repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        // An empty or unopened file only sets this per-file stream's failbit and yields no blocks.
        text << in.rdbuf();
        size_t count = 0;
        bundle.pem += pemCertificateBlocks(text.str(), &count);
        bundle.count += count;
    }
    return bundle;
}

std::string firstExistingFolder(const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        std::error_code error;
        // An error counts as "not a folder", so the search moves on to the next candidate.
        if (std::filesystem::is_directory(folder, error)) return folder;
    }
    return {};
}

std::string defaultCertificateFolder() {
#ifdef __ANDROID__
    // The Conscrypt module's store is updated with the module (Android 14 and later); the system
    // folder only with the system.
    return firstExistingFolder({"/apex/com.android.conscrypt/cacerts", "/system/etc/security/cacerts"});
#else
    return {};
#endif
}

}  // namespace ember
