// Reading a certificate folder laid out as Android's: the PEM blocks of its files and nothing else.
#include "engine/net/CertificateFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace ember {
namespace {

const std::string kBlockA = "-----BEGIN CERTIFICATE-----\nQUFB\n-----END CERTIFICATE-----";
const std::string kBlockB = "-----BEGIN CERTIFICATE-----\nQkJC\n-----END CERTIFICATE-----";

TEST(CertificateFolder, KeepsThePemBlocksOfAFileAndDropsTheText) {
    struct Case {
        const char* name;
        std::string text;
        std::string blocks;
        size_t count;
    };
    const Case cases[] = {
        {"PEM then text, as Android's files", kBlockA + "\nCertificate:\n    Data:\n        Version: 3 (0x2)\n", kBlockA + "\n", 1},
        {"text then PEM", "Certificate:\n  Subject: CN=x\n" + kBlockA + "\n", kBlockA + "\n", 1},
        {"two blocks", kBlockA + "\nnoise\n" + kBlockB, kBlockA + "\n" + kBlockB + "\n", 2},
        {"a cut block is no certificate", kBlockA + "\n-----BEGIN CERTIFICATE-----\nQkJC\n", kBlockA + "\n", 1},
        {"a key is not a certificate", "-----BEGIN PRIVATE KEY-----\nS0VZ\n-----END PRIVATE KEY-----\n", "", 0},
        {"nothing", "", "", 0},
    };
    for (const Case& c : cases) {
        size_t count = 99;
        EXPECT_EQ(pemCertificateBlocks(c.text, &count), c.blocks) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(CertificateFolder, ReadsEveryFileOfTheFolderInNameOrder) {
    test::TempDir dir;
    std::ofstream(dir.file("b1c2d3e4.0")) << kBlockB << "\nCertificate:\n";
    std::ofstream(dir.file("a1b2c3d4.0")) << kBlockA << "\nCertificate:\n";
    std::ofstream(dir.file("README")) << "no certificate here\n";
    std::filesystem::create_directory(dir.file("sub"));
    std::ofstream(dir.file("sub/c0ffee00.0")) << kBlockB;  // not in the folder itself
    const CertificateBundle bundle = readCertificateFolder(dir.path());
    EXPECT_EQ(bundle.count, 2u);
    EXPECT_EQ(bundle.pem, kBlockA + "\n" + kBlockB + "\n");

    EXPECT_EQ(readCertificateFolder(dir.file("missing")).count, 0u);
    EXPECT_EQ(firstExistingFolder({dir.file("missing"), dir.file("sub"), dir.path()}), dir.file("sub"));
    EXPECT_EQ(firstExistingFolder({dir.file("missing"), dir.file("README")}), "");
}

}  // namespace
}  // namespace ember
