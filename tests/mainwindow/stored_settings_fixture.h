// The main window started, closed and destroyed as the program does it, with the settings it
// stores read back from wherever the platform keeps them.
#pragma once

#include "core/errors.h"
#include "settings/form_storage.h"
#include "settings/registry.h"
#include "support/settings_names.h"
#include "window_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::test {

using settings::Registry;

inline const std::string kDefaultText = TfrmGlyphora::kDefaultText;

class StoredSettingsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        for (char c = 'A'; c <= 'Z'; ++c)
            WriteLetter(c);
    }

    // Creates the main window and shows it; beforeShow runs in between, while the window
    // exists and nothing has been restored yet.
    void Start(const std::function<void()>& beforeShow = {}) {
        renders = 0;
        Application->CreateForm(frmGlyphora);
        // Every render ends by loading cell 40; FormCreate's loads are behind us here.
        TPicture* last = frmGlyphora->imgCells[40]->Picture();
        last->OnChange = [this, changed = last->OnChange] {
            ++renders;
            changed();
        };
        if (beforeShow)
            beforeShow();
        frmGlyphora->Show();
    }
    void Close() { frmGlyphora->Close(); }
    void Destroy() {
        if (frmGlyphora) {
            frmGlyphora->Free();
            frmGlyphora = nullptr;
        }
    }
    // The user closes the window and the program ends.
    void Quit() {
        Close();
        Destroy();
    }

    TPoint Position() const { return {frmGlyphora->Left(), frmGlyphora->Top()}; }
    TColor Colour() const { return frmGlyphora->sbTranslation->Color(); }
    std::string Text() const { return frmGlyphora->txtText->Text(); }
    // The colour that cell k's picture shows in its middle.
    Pixel CellCentre(int k) const {
        return Rgb(frmGlyphora->imgCells[k]->Picture()->Bitmap()->Pixels().at(27, 27));
    }

    static Registry Settings() { return Registry(); }
    static std::optional<std::string> Stored(std::string_view name) {
        return Settings().readString(kSection, name);
    }
    static void Store(std::string_view name, std::string_view text) {
        Settings().writeString(kSection, name, text);
    }
    // The section's value names, sorted: the registry lists them in an order of its own.
    std::vector<std::string> StoredNames() const {
        std::vector<std::string> names = SettingsHome().ValueNames(kSection);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Everything the section holds, to compare before and after.
    std::map<std::string, std::optional<settings::Value>> StoredValues() const {
        std::map<std::string, std::optional<settings::Value>> values;
        for (const std::string& name : StoredNames())
            values[name] = Settings().read(kSection, name);
        return values;
    }

    // A registry with every value a restore reads, none of them the window's own.
    static void StoreEverything() {
        Store("FormVersion", "0");
        Store("NormPos", "100,200,711,500");
        Store("ActiveControl", "sbTranslation");
        Store("sbTranslation_Color", "255");
        Store("txtText_Text", "ABC");
    }
};

} // namespace glyphora::test
