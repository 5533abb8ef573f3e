/*
 * Checks signing and verification on a small application bundle built in a temporary folder, and
 * the property list, Base64, Base32 and requirement parsing beside them. The fixture makes keys
 * with the openssl command and lays out the bundle; the tests then sign it, change something and
 * compare the verdict. sign() returns an empty string on success and otherwise the problem as
 * text. verify() takes the bundle, an optional requirement and the pinned maker's public key,
 * which is empty when none is pinned.
 */
#include "RumoCore/Update/UpdateFeed.h"
#include "Support/TemporaryFolder.h"
#include "rumo-codesign/Base64.h"
#include "rumo-codesign/CodeSigning.h"
#include "rumo-codesign/Identity.h"
#include "rumo-codesign/InfoPlist.h"
#include "rumo-codesign/Manifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace rumo::codesign {
namespace {

namespace fs = std::filesystem;

// Sets the mode explicitly after writing, so the umask has no say and a rewritten file does not
// keep its earlier mode.
void write(const fs::path& file, const std::string& text, fs::perms perms = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(file, perms);
}

// LSUIElement is there as a value that is not a string; the parser test checks that it is left out
// of the result without making the parse fail.
std::string plist(const std::string& identifier, const std::string& version) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" +
           identifier + "</string><key>CFBundleShortVersionString</key><string>" + version +
           "</string><key>LSUIElement</key><true/></dict></plist>\n";
}

// Gives each test its own temporary folder. `bundle` is built from `folder`, so `folder` has to
// stay declared first.
class Signing : public ::testing::Test {
protected:
    testing::TemporaryFolder folder{"rumo-codesign"};
    fs::path bundle = folder.path() / "Rumo.app";

    // Makes a new Ed25519 key on each call and needs openssl on the PATH. The file lies beside the
    // bundle, not in it, so it does not show up as an added file.
    PrivateKey key(const std::string& name) {
        fs::path file = folder.path() / (name + ".pem");
        std::string command = "openssl genpkey -algorithm ed25519 -out '" + file.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::string problem;
        auto read = PrivateKey::read(file, problem);
        EXPECT_TRUE(read) << problem;
        return std::move(*read);
    }

    // Lays out one item of each kind the seal covers: a plist, an executable, a plain resource and
    // a relative link. create_symlink throws if the link exists, so a caller that builds the
    // bundle again removes the old one first.
    void makeBundle() {
        write(bundle / "Contents/Info.plist", plist("dev.rumo.app", "1.2.0"));
        write(bundle / "Contents/Linux/rumo", "binary", fs::perms(0755));
        write(bundle / "Contents/Resources/icon.png", "png");
        fs::create_symlink("../Linux/rumo", bundle / "Contents/Resources/rumo");
    }
};

TEST_F(Signing, ASignedBundleVerifiesAndEveryChangeAfterwardsIsFound) {
    PrivateKey maker = key("maker");
    struct Case {
        std::string name;
        std::function<void()> change;
        std::string found;
    };
    // Each change touches one property. "Binary" has the length and mode of "binary", so only the
    // content gives it away, while the mode case leaves the content alone.
    std::vector<Case> cases{
        {"changed file", [&] { write(bundle / "Contents/Linux/rumo", "Binary", fs::perms(0755)); },
         "changed: Contents/Linux/rumo"},
        {"added file", [&] { write(bundle / "Contents/Linux/extra", "x"); }, "added: Contents/Linux/extra"},
        {"removed file", [&] { fs::remove(bundle / "Contents/Resources/icon.png"); },
         "missing: Contents/Resources/icon.png"},
        {"mode", [&] { fs::permissions(bundle / "Contents/Resources/icon.png", fs::perms(0755)); },
         "changed: Contents/Resources/icon.png"},
        {"link target",
         [&] {
             // remove() takes away the link and not its target. The new target does not exist in
             // this bundle, so the link is judged by its text.
             fs::remove(bundle / "Contents/Resources/rumo");
             fs::create_symlink("../Linux/extra", bundle / "Contents/Resources/rumo");
         },
         "changed: Contents/Resources/rumo"},
        {"file for link",
         [&] {
             // The link has to go first, or the write would follow it into Contents/Linux/rumo.
             // The new file holds the old link's target as text, so the two differ in kind but not
             // in that text.
             fs::remove(bundle / "Contents/Resources/rumo");
             write(bundle / "Contents/Resources/rumo", "../Linux/rumo");
         },
         "changed: Contents/Resources/rumo"},
        {"added folder in the signature's",
         [&] { fs::create_directory(bundle / "Contents/_CodeSignature/more"); },
         "added: Contents/_CodeSignature/more"},
    };
    for (const Case& c : cases) {
        // A fresh bundle each round keeps one case's change out of the next.
        fs::remove_all(bundle);
        makeBundle();
        ASSERT_EQ(sign(bundle, maker), "");
        // Valid before the change means that the invalid verdict after it comes from the change
        // alone.
        EXPECT_EQ(verify(bundle, std::nullopt, "").status, valid) << verify(bundle, std::nullopt, "").message;
        c.change();
        Verdict verdict = verify(bundle, std::nullopt, "");
        EXPECT_EQ(verdict.status, invalid) << c.name;
        EXPECT_NE(verdict.message.find(c.found), std::string::npos) << c.name << ": " << verdict.message;
    }
}

TEST_F(Signing, TheManifestAndItsSignatureCannotBeAlteredOrSwappedForAnotherSigner) {
    PrivateKey maker = key("maker");
    PrivateKey other = key("other");
    makeBundle();
    ASSERT_EQ(sign(bundle, maker), "");
    fs::path manifest = bundle / manifestPath;
    std::ifstream in(manifest);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The manifest's own key replaced by another signer's: the signature no longer matches it.
    auto decoded = Manifest::decode(text);
    ASSERT_TRUE(decoded);
    // Encoding the altered manifest again keeps it well formed, so the failure comes from the
    // signature check and not from parsing.
    decoded->publicKey = other.publicKey();
    write(manifest, *decoded->encode());
    EXPECT_EQ(verify(bundle, std::nullopt, "").message, "the signature does not match its manifest");

    // A single added space must already be noticed. Putting the exact text back makes the bundle
    // valid again, which shows that nothing else had changed.
    write(manifest, text + " ");
    EXPECT_EQ(verify(bundle, std::nullopt, "").status, invalid);
    write(manifest, text);
    EXPECT_EQ(verify(bundle, std::nullopt, "").status, valid);

    // With the signature file gone the bundle counts as unsigned, which has its own message.
    fs::remove(bundle / signaturePath);
    EXPECT_EQ(verify(bundle, std::nullopt, "").message, "code object is not signed at all");

    // A link in place of the bundle folder is not followed.
    ASSERT_EQ(sign(bundle, maker), "");
    // The bundle was just signed again, so the link is the only thing left to object to.
    fs::path linkTop = folder.path() / "Linked.app";
    fs::create_directory_symlink(bundle, linkTop);
    EXPECT_EQ(verify(linkTop, std::nullopt, "").status, invalid) << "the bundle itself may not be a link";
}

TEST_F(Signing, ARequirementIsMetOnlyByThePinnedMakersKeyInFull) {
    PrivateKey maker = key("maker");
    PrivateKey other = key("other");
    makeBundle();
    // A requirement names a signer by the identity derived from its public key, so these two
    // strings differ only through the keys.
    std::string mine = UpdateFeed::signer(identityOf(maker.publicKey()));
    std::string theirs = UpdateFeed::signer(identityOf(other.publicKey()));

    ASSERT_EQ(sign(bundle, maker), "");
    EXPECT_EQ(verify(bundle, mine, maker.publicKey()).status, valid);
    // The requirement that passed a line earlier fails without a pinned key: the identity in the
    // text does not suffice by itself.
    EXPECT_EQ(verify(bundle, mine, "").status, requirementUnmet) << "a build that pins no maker";
    EXPECT_EQ(verify(bundle, theirs, maker.publicKey()).status, requirementUnmet) << "names another maker";
    // Text that is not in the supported form is reported as wrong usage, apart from a requirement
    // that was understood but not met.
    EXPECT_EQ(verify(bundle, "anchor apple generic", maker.publicKey()).status, usage);

    // From here the other key is the signer. Without a requirement the pinned key does not matter,
    // so the first check is still valid.
    ASSERT_EQ(sign(bundle, other), "");
    EXPECT_EQ(verify(bundle, std::nullopt, maker.publicKey()).status, valid) << "a valid signature alone";
    EXPECT_EQ(verify(bundle, mine, maker.publicKey()).status, requirementUnmet);
    // Claiming the maker's identity is not enough: the pinned key itself must have signed.
    EXPECT_EQ(verify(bundle, theirs, maker.publicKey()).status, requirementUnmet);
}

// Here the change comes before signing, and sign() itself must refuse with exactly the given text,
// which names the offending path.
TEST_F(Signing, RefusesBundlesThatCannotBeSealedSafely) {
    PrivateKey maker = key("maker");
    struct Case {
        std::string name;
        std::function<void()> change;
        std::string problem;
    };
    std::vector<Case> cases{
        {"set-user-ID", [&] { fs::permissions(bundle / "Contents/Linux/rumo", fs::perms(04755)); },
         "Contents/Linux/rumo has the mode 4755, which a bundle may not have"},
        {"world-writable", [&] { fs::permissions(bundle / "Contents/Resources", fs::perms(0777)); },
         "Contents/Resources has the mode 0777, which a bundle may not have"},
        {"FIFO", [&] { ::mkfifo((bundle / "Contents/pipe").c_str(), 0644); },
         "Contents/pipe is neither a file, a folder nor a link"},
        {"no version", [&] { write(bundle / "Contents/Info.plist", plist("dev.rumo.app", "")); },
         "Contents/Info.plist names no bundle identifier or version"},
    };
    for (const Case& c : cases) {
        fs::remove_all(bundle);
        makeBundle();
        c.change();
        EXPECT_EQ(sign(bundle, maker), c.problem) << c.name;
    }
}

TEST(InfoPlistReading, KeepsStringValuesAndRefusesWhatIsNotOneDictionary) {
    auto info = parseInfoPlist(plist("dev.rumo.app", "1.4"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->at("CFBundleIdentifier"), "dev.rumo.app");
    EXPECT_EQ(info->at("CFBundleShortVersionString"), "1.4");
    EXPECT_FALSE(info->contains("LSUIElement"));
    // In order: empty input, a top level that is not a dictionary, a key without a value, a key
    // given twice, and a missing closing plist tag.
    for (std::string bad :
         {"", "<plist><array/></plist>", "<plist><dict><key>a</key></dict></plist>",
          "<plist><dict><key>a</key><string>1</string><key>a</key><string>2</string></dict></plist>",
          "<plist><dict><key>a</key><string>1</string></dict>"}) {
        EXPECT_FALSE(parseInfoPlist(bad)) << bad;
    }
}

TEST(Encodings, Base64AndBase32FollowTheirStandard) {
    EXPECT_EQ(base64Encode("foobar"), "Zm9vYmFy");
    // Two bytes are 16 bits, which fill three characters of 6 bits with 2 bits to spare, and one
    // "=" completes the group of four.
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Decode("Zm8="), "fo");
    // "Zm8" lacks its padding. In "Zm9=" the 9 stands for 61, binary 111101, whose two spare low
    // bits are not zero; the 8 of "Zm8=" is 60, binary 111100. The others have padding inside the
    // group, a space, and data after the padding.
    for (std::string bad : {"Zm8", "Zm9=", "Zm=8", "Z m8=", "Zm8=Zm8="}) {
        EXPECT_FALSE(base64Decode(bad)) << bad;
    }
    // Six bytes are 48 bits, so ten characters of 5 bits, written without padding.
    EXPECT_EQ(base32("foobar"), "MZXW6YTBOI");
    EXPECT_EQ(identityOf(std::string(32, '\0')).size(), identityLength);
    EXPECT_EQ(requiredIdentity("identity \"ABCDE23456\""), "ABCDE23456");
    // In order: nine characters instead of ten, lower case, the digit 0, which Base32 does not
    // use, a leading space, and text after the closing quote.
    for (std::string bad : {"identity \"ABCDE2345\"", "identity \"abcde23456\"", "identity \"ABCDE23450\"",
                            " identity \"ABCDE23456\"", "identity \"ABCDE23456\" or true"}) {
        EXPECT_FALSE(requiredIdentity(bad)) << bad;
    }
}

} // namespace
} // namespace rumo::codesign
