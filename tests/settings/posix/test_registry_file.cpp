// The registry through its file: values of every type stored and read back by another copy of
// the program, names matched without regard to case, keys created with their parents.
#include "settings/registry_test_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

namespace glyphora::settings {
namespace {

TEST_F(RegistryFile, MissingFileHasNoKeysAndReadingCreatesNothing) {
    Registry registry(file);
    EXPECT_TRUE(registry.keyExists(""));
    EXPECT_FALSE(registry.keyExists(kSettingsKey));
    EXPECT_EQ(registry.read(kSection, "FormVersion"), std::nullopt);
    EXPECT_EQ(registry.readString(kSection, "FormVersion"), std::nullopt);
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

// After a first start only the settings key exists: its line alone, below its parents.
TEST_F(RegistryFile, KeyWithoutValuesIsItsLineAlone) {
    Registry registry(file);
    registry.createKey(kSettingsKey);
    EXPECT_TRUE(registry.keyExists(kSettingsKey));
    EXPECT_FALSE(registry.keyExists(kSection));
    EXPECT_EQ(readText(file), kHeader +
                                  "[HKEY_CURRENT_USER\\Software]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Quendra]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For Fun]\n\n");
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Opening an existing key writes nothing, so it works where the folder cannot be written.
TEST_F(RegistryFile, CreatingAnExistingKeyLeavesTheFileAlone) {
    Registry registry(file);
    registry.writeString(kSection, "FormVersion", "0");
    struct stat before, after;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    registry.createKey(kSettingsKey);
    registry.createKey("SOFTWARE\\quendra\\korrin\\for fun\\glyphora");
    registry.writeString(kSection, "FormVersion", "0");
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

struct TypeCase {
    const char* label;
    Value value;
    std::string line; // the value's line in the file, named "V"
};

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.label;
}

class RegistryRoundTrip : public RegistryFile, public ::testing::WithParamInterface<TypeCase> {};

// Stored, the value has its line in the file; read by another copy of the program, it comes
// back with its type and bytes; the file read with CR LF line ends gives the same.
TEST_P(RegistryRoundTrip, KeepsTypeAndData) {
    const TypeCase& c = GetParam();
    Registry(file).write(kSection, "V", c.value);
    const std::string text = readText(file);
    EXPECT_EQ(text, kHeader + kSectionLines + c.line + "\n\n");
    EXPECT_EQ(Registry(file).read(kSection, "V"), c.value);

    std::string crlf;
    for (char ch : text)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    dir.write("crlf.reg", crlf);
    EXPECT_EQ(Registry(dir.path() / "crlf.reg").read(kSection, "V"), c.value);
}

std::string longHexLines() {
    std::string line = "\"V\"=hex:";
    for (int i = 0; i < 23; ++i)
        line += "00,";
    line += "\\\n  ";
    for (int i = 0; i < 25; ++i)
        line += "01,";
    line += "\\\n  02,03";
    return line;
}

std::vector<std::uint8_t> longHexBytes() {
    std::vector<std::uint8_t> bytes(23, 0);
    bytes.insert(bytes.end(), 25, 1);
    bytes.insert(bytes.end(), {2, 3});
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Types, RegistryRoundTrip,
    ::testing::Values(
        TypeCase{"String", {kRegSz, utf16z("TRANSLATOR    BY")}, "\"V\"=\"TRANSLATOR    BY\""},
        TypeCase{"Escapes", {kRegSz, utf16z("C:\\a \"b\"\\")}, "\"V\"=\"C:\\\\a \\\"b\\\"\\\\\""},
        TypeCase{"Unicode", {kRegSz, utf16z("Grüße €𝄞")}, "\"V\"=\"Grüße €𝄞\""},
        TypeCase{"EmptyString", {kRegSz, utf16z("")}, "\"V\"=\"\""},
        TypeCase{
            "LineBreakString", {kRegSz, utf16z("a\nb")}, "\"V\"=hex(1):61,00,0a,00,62,00,00,00"},
        TypeCase{"UnterminatedString", {kRegSz, {0x61, 0}}, "\"V\"=hex(1):61,00"},
        TypeCase{"Dword", Value::dword(10), "\"V\"=dword:0000000a"},
        TypeCase{"DwordHigh", Value::dword(0x80000005), "\"V\"=dword:80000005"},
        TypeCase{"ShortDword", {kRegDword, {1, 2, 3}}, "\"V\"=hex(4):01,02,03"},
        TypeCase{"Binary", {kRegBinary, {0x00, 0xff, 0x10}}, "\"V\"=hex:00,ff,10"},
        TypeCase{"EmptyBinary", {kRegBinary, {}}, "\"V\"=hex:"},
        TypeCase{"LongBinary", {kRegBinary, longHexBytes()}, longHexLines()},
        TypeCase{
            "ExpandString", {kRegExpandSz, utf16z("%A%")}, "\"V\"=hex(2):25,00,41,00,25,00,00,00"},
        TypeCase{"MultiString",
                 {kRegMultiSz, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
                 "\"V\"=hex(7):61,00,00,00,62,00,00,00,00,00"},
        TypeCase{"Qword",
                 {kRegQword, {1, 0, 0, 0, 0, 0, 0, 0x80}},
                 "\"V\"=hex(b):01,00,00,00,00,00,00,80"},
        TypeCase{"None", {kRegNone, {0xAB}}, "\"V\"=hex(0):ab"},
        TypeCase{"UnknownType", {0x1234, {0x7F}}, "\"V\"=hex(1234):7f"},
        TypeCase{"HighestType", {0xFFFFFFFF, {}}, "\"V\"=hex(ffffffff):"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RegistryFile, StringsComeBackAsWritten) {
    Registry registry(file);
    const std::string texts[] = {
        "", "0", "  AB  ", "C:\\dir\\\"x\"", "Grüße €𝄞", "a\r\nb", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        registry.writeString(kSection, "txtText_Text", text);
        EXPECT_EQ(Registry(file).readString(kSection, "txtText_Text"), text);
    }
    registry.writeString(kSection, "", "default");
    EXPECT_EQ(registry.readString(kSection, ""), "default");
    EXPECT_NE(readText(file).find("\n@=\"default\"\n"), std::string::npos);
}

// Text that is not UTF-8 has no UTF-16 form to store; nothing of it reaches the file.
TEST_F(RegistryFile, TextThatIsNotUtf8IsNotStored) {
    Registry registry(file);
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "txtText_Text", "A\xFF"); }),
              "Failed to set data for 'txtText_Text'");
    EXPECT_EQ(registryError([&] { registry.writeString(kSection, "Bad\nName", "A"); }),
              "Failed to set data for 'Bad\nName'");
    EXPECT_FALSE(fs::exists(file));
}

// Keys and value names match whatever their case; the first spelling stays in the file.
TEST_F(RegistryFile, NamesMatchWithoutRegardToCase) {
    Registry registry(file);
    registry.writeString(kSection, "ActiveControl", "txtText");
    registry.writeString("SOFTWARE\\QUENDRA\\KORRIN\\FOR FUN\\GLYPHORA\\", "activecontrol",
                         "TXTTEXT");
    EXPECT_EQ(registry.readString("software\\quendra\\korrin\\for fun\\glyphora", "ACTIVECONTROL"),
              "TXTTEXT");
    EXPECT_EQ(readText(file), kHeader + kSectionLines + "\"ActiveControl\"=\"TXTTEXT\"\n\n");
}

// Each store replaces its own value only: what other copies stored in between stays.
TEST_F(RegistryFile, WritesKeepWhatOthersStored) {
    Registry first(file), second(file);
    first.writeString(kSection, "FormVersion", "0");
    second.writeString(kSection, "Flags", "0");
    first.writeString(kSection, "Visible", "0");
    second.writeString(kSection, "FormVersion", "1");
    EXPECT_EQ(readText(file), kHeader + kSectionLines +
                                  "\"FormVersion\"=\"1\"\n\"Flags\"=\"0\"\n\"Visible\"=\"0\"\n\n");
}

// A read looks at the file each time, however little changed in it: another program's edit in
// place that keeps the file's size is seen.
TEST_F(RegistryFile, AReadSeesAnEditInPlace) {
    Registry registry(file);
    registry.writeString(kSection, "txtText_Text", "AAAA");
    ASSERT_EQ(registry.readString(kSection, "txtText_Text"), "AAAA");
    std::string text = readText(file);
    text.replace(text.find("AAAA"), 4, "BBBB");
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary)
        .write(text.data(), std::streamsize(text.size()));
    EXPECT_EQ(registry.readString(kSection, "txtText_Text"), "BBBB");
}

// A store that fails changes what later reads find no more than it changes the file: neither
// through the registry that tried it nor through one it was copied from.
TEST_F(RegistryFile, AFailedStoreLeavesReadsAsTheFileIs) {
    Registry(file).writeString(kSection, "txtText_Text", "KEPT");
    WriteSeam fullDisk;
    fullDisk.write = [](int, const void*, std::size_t) -> std::ptrdiff_t {
        errno = ENOSPC;
        return -1;
    };
    Registry original(file, fullDisk);
    ASSERT_EQ(original.readString(kSection, "txtText_Text"), "KEPT");
    Registry copy = original;
    for (Registry* writer : {&original, &copy}) {
        EXPECT_EQ(registryError([&] { writer->writeString(kSection, "txtText_Text", "LOST"); }),
                  "Failed to set data for 'txtText_Text'");
        EXPECT_EQ(original.readString(kSection, "txtText_Text"), "KEPT");
        EXPECT_EQ(copy.readString(kSection, "txtText_Text"), "KEPT");
    }
}

// A file shared with 100,000 keys of other programs reads, and a store changes its one value
// and nothing else of the file.
TEST_F(RegistryFile, AFileOfManyKeysKeepsThemByteForByte) {
    std::string others;
    for (int i = 0; i < 100000; ++i)
        others += "[HKEY_CURRENT_USER\\Software\\Other\\Key" + std::to_string(i) +
                  "]\n\"Name\"=\"value " + std::to_string(i) + "\"\n\n";
    const auto text = [&](const std::string& stored) {
        return kHeader + kSectionLines + "\"txtText_Text\"=\"" + stored + "\"\n\n" + others;
    };
    dir.write("glyphora/registry.reg", text("OLD"));
    Registry registry(file);
    EXPECT_EQ(registry.readString("Software\\Other\\Key99999", "Name"), "value 99999");
    EXPECT_EQ(registry.readString(kSection, "txtText_Text"), "OLD");
    RegistryUpdate open;
    open.openKey(kSection);
    EXPECT_TRUE(registry.commit(open));
    EXPECT_EQ(readText(file), text("OLD"));
    registry.writeString(kSection, "txtText_Text", "NEW");
    EXPECT_EQ(readText(file), text("NEW"));
}

// Only a REG_SZ reads as a string; any other type is refused with the registry's message, and
// the value stays as it is.
TEST_F(RegistryFile, ValueOfAnotherTypeIsNoString) {
    Registry registry(file);
    registry.write(kSection, "Flags", Value::dword(0));
    registry.write(kSection, "Path", Value{kRegExpandSz, utf16z("%HOME%")});
    registry.write(kSection, "List", Value{kRegMultiSz, utf16z("a")});
    for (const char* name : {"Flags", "Path", "List"})
        EXPECT_EQ(registryError([&] { registry.readString(kSection, name); }),
                  "Invalid data type for '" + std::string(name) + "'");
    EXPECT_EQ(registryError([&] { registry.readString(kSection, "FLAGS"); }),
              "Invalid data type for 'FLAGS'");
    EXPECT_EQ(registry.read(kSection, "Flags"), Value::dword(0));
}

// A REG_SZ whose bytes are no UTF-16 text cannot be delivered as a string.
TEST_F(RegistryFile, StringThatIsNoUtf16CannotBeRead) {
    Registry registry(file);
    registry.write(kSection, "Odd", Value{kRegSz, {0x61, 0, 0x62}});
    registry.write(kSection, "Lone", Value{kRegSz, {0x00, 0xD8, 0, 0}});
    EXPECT_EQ(registryError([&] { registry.readString(kSection, "Odd"); }),
              "Failed to get data for 'Odd'");
    EXPECT_EQ(registryError([&] { registry.readString(kSection, "Lone"); }),
              "Failed to get data for 'Lone'");
}

// The registry editor exports UTF-16LE with a byte-order mark and CR LF line ends: such a file is
// read as it is, with nothing kept aside; the next store writes the registry's own format,
// keeping every value.
TEST_F(RegistryFile, AnExportOfTheRegistryEditorIsRead) {
    const std::string exported = "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For "
                                 "Fun\\Glyphora]\r\n"
                                 "\"txtText_Text\"=\"Grüße €𝄞\"\r\n"
                                 "\"Flags\"=dword:00000002\r\n\r\n";
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    const auto utf16 = *utf8ToUtf16le(exported);
    bytes.insert(bytes.end(), utf16.begin(), utf16.end());
    dir.write("glyphora/registry.reg", bytes);

    Registry registry(file);
    int kept = 0;
    registry.setBrokenFileHandler([&](const BrokenFile&) { ++kept; });
    EXPECT_TRUE(registry.keyExists(kSettingsKey));
    EXPECT_EQ(registry.readString(kSection, "txtText_Text"), "Grüße €𝄞");
    EXPECT_EQ(registry.read(kSection, "Flags"), Value::dword(2));
    EXPECT_EQ(test::readFileBytes(file), bytes);

    registry.writeString(kSection, "Visible", "0");
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(readText(file), kHeader + "[HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For "
                                        "Fun\\Glyphora]\n"
                                        "\"txtText_Text\"=\"Grüße €𝄞\"\n"
                                        "\"Flags\"=dword:00000002\n"
                                        "\"Visible\"=\"0\"\n\n");
    EXPECT_EQ(strayFiles(file.parent_path()), std::set<std::string>{});
}

struct LinkCase {
    const char* label;
    std::string target; // where the linked file lies, from the scratch folder
    std::string link;   // what the link holds: relative to the link's folder, or "/" for absolute
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.label;
}

class RegistryThroughALink : public RegistryFile, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override {
        target = dir.path() / GetParam().target;
        fs::create_directories(target.parent_path());
        fs::create_directories(file.parent_path());
        const std::string& link = GetParam().link;
        fs::create_symlink(link == "/" ? target : fs::path(link), file);
    }
    fs::path target;
};

// The file the link names is replaced in its own folder; the link stays a link, and neither
// folder is left with a temporary file.
TEST_P(RegistryThroughALink, ReplacesTheLinkedFileAndKeepsTheLink) {
    Registry(file).writeString(kSection, "FormVersion", "0");
    Registry(file).commit([] {
        RegistryUpdate update;
        update.writeString(kSection, "txtText_Text", "LINKED");
        return update;
    }());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readText(target),
              kHeader + kSectionLines + "\"FormVersion\"=\"0\"\n\"txtText_Text\"=\"LINKED\"\n\n");
    std::set<std::string> names;
    for (const fs::path& folder : {file.parent_path(), target.parent_path()})
        for (const auto& entry : fs::directory_iterator(folder))
            if (!entry.is_directory())
                names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"registry.reg", "registry.reg.lock",
                                            target.filename().string()}));
}

// A broken file behind the link is kept aside beside itself, and the link is left to name the
// fresh file that the next store makes.
TEST_P(RegistryThroughALink, KeepsABrokenLinkedFileAsideAndStoresThroughTheLink) {
    dir.write(GetParam().target, std::string("not a registry file"));
    Registry registry(file);
    std::vector<BrokenFile> kept;
    registry.setBrokenFileHandler([&](const BrokenFile& b) { kept.push_back(b); });
    registry.writeString(kSection, "FormVersion", "0");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::equivalent(kept[0].keptAs.parent_path(), target.parent_path()));
    EXPECT_EQ(readText(kept[0].keptAs), "not a registry file");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readText(target), kHeader + kSectionLines + "\"FormVersion\"=\"0\"\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    Links, RegistryThroughALink,
    ::testing::Values(LinkCase{"Absolute", "dotfiles/glyphora.reg", "/"},
                      LinkCase{"Relative", "dotfiles/glyphora.reg", "../dotfiles/glyphora.reg"},
                      LinkCase{"ToALinkBeside", "glyphora/real.reg", "real.reg"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace glyphora::settings
