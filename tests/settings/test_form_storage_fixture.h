// A scratch folder standing in for both the program's folder (with a picture folder the test
// writes) and the user's configuration folder (XDG_CONFIG_HOME), where the registry file lives.
// Errors are recorded instead of shown.
#pragma once

#include "core/errors.h"
#include "core/unicode.h"
#include "settings/form_storage.h"
#include "settings/registry.h"
#include "settings/registry_text.h"
#include "support/bmp_fixture.h"
#include "support/letter_colours.h"
#include "support/scratch_dir.h"
#include "support/settings_names.h"
#include "toolkit/qt/native.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::test {

namespace fs = std::filesystem;
using settings::Registry;

// Tests derive from this class to prepare the surroundings before a window exists and to check the
// stored settings directly, without going through the window.
class ConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is copied before setenv replaces it, since the pointer from getenv may not
        // outlive that change. An unset variable leaves the optional empty, which differs from one
        // set to an empty text.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfigHome_ = old;
        ::setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
        Application->SetExeFolder(dir.folder());
        Application->SetErrorBox(
            [this](const std::string&, const std::string& text) { errors.push_back(text); });
        WritePicture("blank.bmp", graphics::rgb(192, 192, 192));
        for (char c = 'A'; c <= 'Z'; ++c)
            WritePicture(std::string(1, c) + ".bmp", LetterColour(c));
    }
    // A derived fixture that owns a window must destroy it before calling this, because the
    // destruction can still store settings and report errors.
    void TearDown() override {
        // The installed handler captures this fixture, so it has to be replaced before the fixture
        // goes away.
        Application->SetErrorBox({});
        Application->SetExeFolder({});
        if (oldConfigHome_)
            ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    void WritePicture(const std::string& name, graphics::Pixel colour) {
        // The pixel at x 0, y 4 is green in each picture; the other 24 take the given colour, so a
        // sample from a drawn cell's middle tells which letter it shows.
        const auto picture = makePicture(5, 5, [&](int x, int y) {
            return x == 0 && y == 4 ? graphics::rgb(0, 255, 0) : colour;
        });
        dir.write("img/" + name, writeBmp(picture, BmpForm(24)));
    }

    Registry Settings() const { return Registry(registryFile); }
    std::optional<std::string> Stored(std::string_view name) const {
        return Settings().readString(kSection, name);
    }
    void Store(std::string_view name, std::string_view text) const {
        Settings().writeString(kSection, name, text);
    }
    bool RegistryFileExists() const { return fs::exists(registryFile); }
    // Returns the bytes unconverted, so a comparison also notices changed line ends.
    std::string RegistryText() const {
        const auto bytes = readFileBytes(registryFile);
        return {bytes.begin(), bytes.end()};
    }
    // The names of the section's values in the order the file holds them, which is the order
    // they were first written in.
    std::vector<std::string> StoredNames() const {
        std::vector<std::string> names;
        auto parsed = settings::parseRegistryText(RegistryText());
        const auto* document = std::get_if<settings::RegistryDocument>(&parsed);
        // Text that does not parse gives an empty list, the same as a missing section.
        if (!document)
            return names;
        for (const auto& key : document->keys())
            if (unicode::asciiEqualIgnoringCase(key.path, kSection))
                for (const auto& value : key.values)
                    names.push_back(value.name);
        return names;
    }

    ScratchDir dir;
    // Must stay declared after dir, which its initialiser reads, and must match the
    // XDG_CONFIG_HOME that SetUp sets.
    fs::path registryFile = dir.path() / "config" / "glyphora" / "registry.reg";
    std::vector<std::string> errors;

private:
    std::optional<std::string> oldConfigHome_;
};

} // namespace glyphora::test
