#include "settings/form_storage.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "toolkit/stdctrls.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <utility>

namespace glyphora {

namespace settings {

std::string_view TrimControls(std::string_view text) {
    auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControl(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    auto isX = [](char c) { return c == 'x' || c == 'X'; };

    int base = 10;
    if (i < text.size() && (text[i] == '$' || isX(text[i]))) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && isX(text[i + 1])) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;

    // The magnitude may reach 2^32 - 1 for a hexadecimal number and 2^31 for a negative decimal
    // one; anything beyond is refused as soon as it is seen.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = unicode::hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    const auto bits = std::uint32_t(magnitude);
    return std::int32_t(negative ? 0u - bits : bits);
}

std::string ResolutionSuffix() {
    const TSize size = ScreenSize();
    return "(" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + ")";
}

std::string_view PositionWord(std::string_view text, int n) {
    auto isSeparator = [](char c) { return c == ' ' || c == ','; };
    std::size_t i = 0;
    for (int word = 1;; ++word) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        if (i == text.size())
            return {};
        const std::size_t start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (word == n)
            return text.substr(start, i - start);
    }
}

} // namespace settings

namespace {

using settings::ParseInteger;
using settings::ResolutionSuffix;
using settings::TrimControls;

std::string FormatPoints(int a, int b, int c, int d) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", a, b, c, d);
    return text;
}

int WordAsInteger(std::string_view text, int n, int defaultValue) {
    return ParseInteger(settings::PositionWord(text, n)).value_or(defaultValue);
}

// A published property of a component, read and set as the text it is stored as.
struct PropertyAccess {
    const char* name; // as the component's class declares it
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

// The properties that can be stored: a control's colour, as signed decimal, and a text box's
// text. Property names compare without regard to case, as component names do.
std::optional<PropertyAccess> FindProperty(TComponent* component, std::string_view name) {
    if (auto* edit = dynamic_cast<TEdit*>(component);
        edit && unicode::asciiEqualIgnoringCase(name, "Text"))
        return PropertyAccess{"Text", [edit] { return edit->Text(); },
                              [edit](const std::string& text) { edit->SetText(text); }};
    if (auto* control = dynamic_cast<TControl*>(component);
        control && unicode::asciiEqualIgnoringCase(name, "Color"))
        return PropertyAccess{"Color", [control] { return std::to_string(control->Color()); },
                              [control](const std::string& text) {
                                  control->SetColor(ParseInteger(text).value_or(clBlack));
                              }};
    return std::nullopt;
}

std::string ValueName(const TComponent* component, const PropertyAccess& property) {
    return component->Name() + "_" + property.name;
}

} // namespace

// The settings key, open for the length of one restore. Opening creates the key when it is
// missing (and writes nothing when it exists); when even that fails, the restore finds no values
// and nothing is reported: the form keeps its own settings.
class TFormPlacement::OpenKey {
public:
    explicit OpenKey(TFormPlacement& owner) : owner_(owner) {
        settings::RegistryUpdate open;
        open.openKey(owner_.IniFileName);
        owner_.keyOpen_ = owner_.registry_.commit(open);
    }
    ~OpenKey() { owner_.keyOpen_ = false; }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

private:
    TFormPlacement& owner_;
};

TFormPlacement::TFormPlacement(TComponent* AOwner)
    : TComponent(AOwner), form_(dynamic_cast<TForm*>(AOwner)) {}

TFormPlacement::~TFormPlacement() {
    if (attached_) {
        form_->OnShow = std::move(formOnShow_);
        form_->OnCloseQuery = std::move(formOnCloseQuery_);
        form_->OnDestroy = std::move(formOnDestroy_);
    }
}

void TFormPlacement::Loaded() {
    TComponent::Loaded();
    if (!form_ || attached_)
        return;
    attached_ = true;
    formOnShow_ = std::move(form_->OnShow);
    formOnCloseQuery_ = std::move(form_->OnCloseQuery);
    formOnDestroy_ = std::move(form_->OnDestroy);

    form_->OnShow = [this](TObject* Sender) {
        if (Active)
            RestoreFormPlacement();
        if (formOnShow_)
            formOnShow_(Sender);
    };
    // The store runs inside its own guard, so it never keeps the form from closing.
    form_->OnCloseQuery = [this](TObject* Sender, bool& CanClose) {
        if (formOnCloseQuery_)
            formOnCloseQuery_(Sender, CanClose);
        if (CanClose && Active && form_->HandleAllocated())
            SaveFormPlacement();
    };
    // Only a form destroyed without a completed store since the restore (the store at close
    // failed, or the form was never asked to close) stores here; "Visible" then says "1".
    form_->OnDestroy = [this](TObject* Sender) {
        if (Active && !stored_) {
            destroying_ = true;
            SaveFormPlacement();
            destroying_ = false;
        }
        if (formOnDestroy_)
            formOnDestroy_(Sender);
    };
}

void TFormPlacement::RestoreFormPlacement() {
    if (!form_)
        return;
    if (Application->Dispatch([this] { Restore(); }))
        SetMaximizedPosition();
}

void TFormPlacement::SaveFormPlacement() {
    if (form_)
        Application->Dispatch([this] { Store(); });
}

void TFormPlacement::Restore() {
    stored_ = false;
    // A value of the wrong type ends the restore with its message, as an older version skips
    // it; the store at close then writes the whole set again over that value. Left unstored, it
    // would stop this and every later store for good.
    try {
        RestoreStoredValues();
    } catch (const EInvalidDataType&) {
        restored_ = true;
        throw;
    }
    restored_ = true;
}

void TFormPlacement::RestoreStoredValues() {
    OpenKey key(*this);
    if (ReadInteger("FormVersion", 0) >= Version) {
        if (Options.contains(fpPosition))
            ReadPlacement();
        // From here on a store may overwrite what was stored: the values it reads back have
        // been read.
        restored_ = true;
        RestoreProperties();
        if (OnRestorePlacement)
            OnRestorePlacement(this);
        if (Options.contains(fpActiveControl))
            RestoreActiveControl();
    }
}

void TFormPlacement::ReadPlacement() {
    TWindowPlacement placement = form_->WindowPlacement();
    // Applying the record must move the window, not show it before its show has run.
    if (!form_->Showing())
        placement.ShowCmd = swHide;
    placement.Flags = ReadInteger("Flags", placement.Flags);

    bool found = false;
    if (const std::string text = ReadPositionText("MinMaxPos"); !text.empty()) {
        found = true;
        placement.MinPosition = {WordAsInteger(text, 1, 0), WordAsInteger(text, 2, 0)};
        placement.MaxPosition = {WordAsInteger(text, 3, 0), WordAsInteger(text, 4, 0)};
    }
    if (const std::string text = ReadPositionText("NormPos"); !text.empty()) {
        found = true;
        TRect& r = placement.NormalPosition;
        r = {WordAsInteger(text, 1, r.Left), WordAsInteger(text, 2, r.Top),
             WordAsInteger(text, 3, r.Right), WordAsInteger(text, 4, r.Bottom)};
    }
    // Positions stored at another pixel density would put the window somewhere else.
    const int pixelsPerInch = ScreenPixelsPerInch();
    if (ReadInteger("PixelsPerInch", pixelsPerInch) != pixelsPerInch || !found)
        return;

    TRect& r = placement.NormalPosition;
    if (form_->BorderStyle() != bsSizeable) {
        // A window that cannot be resized keeps its own size; only the stored corner counts.
        r.Right = r.Left + form_->Width();
        r.Bottom = r.Top + form_->Height();
    }
    if (r.Right > r.Left)
        form_->SetWindowPlacement(placement);
}

void TFormPlacement::RestoreActiveControl() {
    const std::string name = ReadString("ActiveControl").value_or("");
    auto* control = dynamic_cast<TWinControl*>(form_->FindComponent(name));
    if (control && control->CanFocus())
        form_->SetActiveControl(control);
}

void TFormPlacement::SetMaximizedPosition() {
    TWindowPlacement placement = form_->WindowPlacement();
    const TSize border = form_->BorderSize();
    placement.MaxPosition = {-border.Width, -border.Height};
    if (!form_->Showing())
        placement.ShowCmd = swHide;
    form_->SetWindowPlacement(placement);
}

// The values are gathered in their order and stored as one update of the registry. In the
// registry file, another copy of the program closing at the same time, or a crash, leaves this
// store's whole set or none of it, never a mixture; the Windows registry has no such update, and
// a store cut short there leaves the values up to where it stopped (Registry::commit). The
// opening of the settings key is part of the update, so that the registry file is read once;
// when the key cannot be opened the store ends without a word.
void TFormPlacement::Store() {
    if (!restored_)
        return;
    settings::RegistryUpdate update;
    update.openKey(IniFileName);
    update.createKey(IniFileName, IniSection);
    struct Gathering {
        settings::RegistryUpdate*& into;
        ~Gathering() { into = nullptr; }
    } gathering{update_ = &update};
    WriteString("FormVersion", std::to_string(Version));
    WritePlacement();
    if (const TWinControl* active = form_->ActiveControl())
        WriteString("ActiveControl", active->Name());
    WriteString("Visible", destroying_ ? "1" : "0");
    StoreProperties();
    stored_ = registry_.commit(update);
}

void TFormPlacement::WritePlacement() {
    // A minimised window reports itself as shown minimised (2) by its placement already.
    const TWindowPlacement placement = form_->WindowPlacement();
    WriteString("Flags", std::to_string(placement.Flags));
    WriteString("ShowCmd", std::to_string(placement.ShowCmd));
    WriteString("PixelsPerInch", std::to_string(ScreenPixelsPerInch()));
    const std::string suffix = ResolutionSuffix();
    const std::string minMax = FormatPoints(placement.MinPosition.X, placement.MinPosition.Y,
                                            placement.MaxPosition.X, placement.MaxPosition.Y);
    WriteString("MinMaxPos" + suffix, minMax);
    WriteString("MinMaxPos", minMax);
    const TRect& r = placement.NormalPosition;
    const std::string normal = FormatPoints(r.Left, r.Top, r.Right, r.Bottom);
    WriteString("NormPos" + suffix, normal);
    WriteString("NormPos", normal);
}

std::optional<std::string> TFormPlacement::ReadString(std::string_view name) {
    if (!keyOpen_)
        return std::nullopt;
    return registry_.readString(SectionPath(), name);
}

void TFormPlacement::RemoveValue(std::string_view name) {
    update_->removeValue(SectionPath(), name);
}

void TFormPlacement::WriteString(std::string_view name, std::string_view text) {
    update_->writeString(SectionPath(), name, text);
}

int TFormPlacement::ReadInteger(std::string_view name, int defaultValue) {
    const auto text = ReadString(name);
    return text ? ParseInteger(*text).value_or(defaultValue) : defaultValue;
}

std::string TFormPlacement::ReadPositionText(const std::string& name) {
    std::string text = ReadString(name + ResolutionSuffix()).value_or("");
    if (text.empty())
        text = ReadString(name).value_or("");
    return text;
}

std::string TFormPlacement::SectionPath() const {
    if (IniFileName.empty())
        return IniSection;
    return IniFileName.back() == '\\' ? IniFileName + IniSection : IniFileName + "\\" + IniSection;
}

// ---- TFormStorage ----

void TFormStorage::Loaded() {
    TFormPlacement::Loaded();
    properties_.clear();
    for (const std::string& entry : StoredProps) {
        const std::size_t point = entry.find('.');
        if (point == std::string::npos)
            continue;
        const std::string_view whole(entry);
        const std::string_view componentName = TrimControls(whole.substr(0, point));
        const std::string_view propertyName = TrimControls(whole.substr(point + 1));
        if (componentName.empty() || propertyName.empty() || !Form())
            continue;
        if (TComponent* component = Form()->FindComponent(componentName))
            properties_.push_back({component, std::string(propertyName)});
    }
}

TStoredValue* TFormStorage::FindStoredValue(std::string_view name) {
    for (TStoredValue& stored : StoredValues)
        if (stored.Name == name)
            return &stored;
    return nullptr;
}

// The values come first, so that what they choose holds when the restored text renders.
void TFormStorage::RestoreProperties() {
    for (TStoredValue& stored : StoredValues) {
        // As a property's: a value that cannot be read is dropped without a word.
        try {
            stored.Value = ReadString(stored.Name).value_or(stored.DefaultValue);
        } catch (const std::exception&) {
            stored.Value = stored.DefaultValue;
        }
        if (stored.OnRestore)
            stored.OnRestore(this);
    }
    for (const StoredProperty& stored : properties_) {
        // A property that cannot be read back or set keeps its value without a word; the
        // rest are restored all the same.
        try {
            const auto property = FindProperty(stored.component, stored.property);
            if (!property)
                continue;
            const std::string text =
                ReadString(ValueName(stored.component, *property)).value_or(property->get());
            property->set(std::string(TrimControls(text)));
        } catch (const std::exception&) {
        }
    }
}

void TFormStorage::StoreProperties() {
    for (const StoredProperty& stored : properties_)
        if (const auto property = FindProperty(stored.component, stored.property))
            WriteString(ValueName(stored.component, *property), TrimControls(property->get()));
    for (const TStoredValue& stored : StoredValues) {
        if (stored.Value == stored.DefaultValue)
            RemoveValue(stored.Name);
        else
            WriteString(stored.Name, stored.Value);
    }
}

} // namespace glyphora
