// The form-storage component: keeps a form's placement, its focused control and chosen
// properties of its components in the current user's registry. It reads them back each time the
// form is shown and writes them when the form closes, or when the form is destroyed without a
// store having completed since.
//
// All values are strings in one subkey (the section) of the settings key; numbers are decimal
// text. The restore and the store each run inside the application frame: an error ends the one
// that raised it and is shown in the error box, and the form goes on being shown or closing.
#pragma once

#include "settings/registry.h"
#include "toolkit/forms.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphora {

enum TPlacementOption {
    fpPosition,     // the window's position is restored
    fpActiveControl // the control that had the focus gets it again
};
using TPlacementOptions = std::set<TPlacementOption>;

// Keeps the placement, the focused control and the version of the stored settings.
class TFormPlacement : public TComponent {
public:
    // AOwner is the form whose settings are kept; the component attaches to its OnShow,
    // OnCloseQuery and OnDestroy once the form has loaded, and gives the form back the handlers
    // it found there when it is destroyed.
    explicit TFormPlacement(TComponent* AOwner);
    ~TFormPlacement() override;

    // Restore and store are on.
    bool Active = true;
    // Path of the settings key below HKEY_CURRENT_USER, and the name of its subkey that holds
    // the values.
    std::string IniFileName;
    std::string IniSection;
    // What a restore brings back; the store writes everything whatever they say.
    TPlacementOptions Options = {fpPosition};
    // Stored settings of a lower version are not restored.
    int Version = 0;
    // Called during the restore, once the placement and the stored properties are back.
    TNotifyEvent OnRestorePlacement;

    // The registry the settings live in: the current user's (settings::Registry()) unless
    // another one is put in its place. On Windows that is HKEY_CURRENT_USER itself. Elsewhere it
    // is the registry file, and one that cannot be parsed is kept aside by the registry and the
    // settings start afresh with no message box, only a line on standard error: nothing is
    // lost, and there is nothing the user must answer.
    settings::Registry& Registry() { return registry_; }
    void SetRegistry(settings::Registry registry) { registry_ = std::move(registry); }

    // The restore and the store, each inside the application frame.
    void RestoreFormPlacement();
    void SaveFormPlacement();

    void Loaded() override;

protected:
    TForm* Form() const { return form_; }

    // The stored properties' part of the restore and of the store.
    virtual void RestoreProperties() {}
    virtual void StoreProperties() {}

    // A value of the section, while the settings key is open: nullopt when it is missing, or
    // when the key could not be opened. Throws ERegistryException for a value that is not a
    // string or cannot be read.
    std::optional<std::string> ReadString(std::string_view name);
    // Adds the removal of a value to the store's update, during StoreProperties.
    void RemoveValue(std::string_view name);
    // Adds a string value to the store's update, during StoreProperties. Throws
    // ERegistryException "Failed to set data for '<name>'" for a text that cannot be stored; the
    // store then stores nothing.
    void WriteString(std::string_view name, std::string_view text);

private:
    class OpenKey;

    void Restore();
    void RestoreStoredValues();
    void Store();
    void ReadPlacement();
    void WritePlacement();
    void RestoreActiveControl();
    void SetMaximizedPosition();
    int ReadInteger(std::string_view name, int defaultValue);
    // name followed by the resolution suffix, or else name alone: the first that is not empty.
    std::string ReadPositionText(const std::string& name);
    std::string SectionPath() const;

    TForm* form_;
    settings::Registry registry_;
    bool keyOpen_ = false;
    bool restored_ = false;
    bool stored_ = false;
    bool destroying_ = false;
    bool attached_ = false;
    settings::RegistryUpdate* update_ = nullptr; // the store's update while it is gathered
    TNotifyEvent formOnShow_;
    TCloseQueryEvent formOnCloseQuery_;
    TNotifyEvent formOnDestroy_;
};

// A named value that a form keeps besides its components' properties. It is stored only while
// it differs from its default, and a store that finds it back at its default removes it: settings
// in which it never left the default hold no trace of it.
struct TStoredValue {
    std::string Name;
    std::string Value;
    std::string DefaultValue;
    // Runs once the restore has read Value back (the default when it is missing or cannot be
    // read), before the stored properties are restored.
    TNotifyEvent OnRestore;
};

// Adds properties of the form's components, named "Component.Property" in StoredProps, each
// stored as a value "Component_Property", and the StoredValues after them.
class TFormStorage : public TFormPlacement {
public:
    using TFormPlacement::TFormPlacement;

    std::vector<TStoredValue> StoredValues;
    // The stored value of that name; nullptr when there is none.
    TStoredValue* FindStoredValue(std::string_view name);

    // Resolved when the form has loaded: blanks around either name are dropped and neither may
    // be empty; an entry whose component the form does not own is dropped, and one whose
    // property the component lacks is skipped at every restore and store.
    std::vector<std::string> StoredProps;

    void Loaded() override;

protected:
    void RestoreProperties() override;
    void StoreProperties() override;

private:
    struct StoredProperty {
        TComponent* component;
        std::string property;
    };
    std::vector<StoredProperty> properties_;
};

namespace settings {

// The stored text without leading and trailing characters of codes 0 to 32 (blanks and control
// characters).
std::string_view TrimControls(std::string_view text);

// A stored integer: decimal with an optional sign after leading blanks, or hexadecimal after
// "$", "x" or "0x" (either case); nullopt for any other text or a number beyond 32 bits. A
// hexadecimal number takes the 32 bits as they are, so "$80000005" is -2147483643.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The suffix of the position values stored for the primary screen as it is now: "(%dx%d)" with
// its width and height in pixels.
std::string ResolutionSuffix();

// Word n (from 1) of a stored position: words are the runs of characters between blanks and
// commas. Empty when the text has fewer words.
std::string_view PositionWord(std::string_view text, int n);

} // namespace settings

} // namespace glyphora
