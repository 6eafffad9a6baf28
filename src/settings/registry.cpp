#include "settings/registry.h"

#include "core/errors.h"
#include "core/user_folders.h"
#include "settings/registry_file.h"
#include "settings/registry_text.h"

#include <span>
#include <variant>

namespace glyphora::settings {

namespace {

// A file that exists and cannot be read; each public function turns it into its own message.
struct UnreadableFile {};

std::string quotedName(std::string_view name) {
    return "'" + std::string(name) + "'";
}

[[noreturn]] void failedToSet(std::string_view name) {
    throw ERegistryException("Failed to set data for " + quotedName(name));
}

[[noreturn]] void failedToGet(std::string_view name) {
    throw ERegistryException("Failed to get data for " + quotedName(name));
}

} // namespace

Value Value::dword(std::uint32_t number) {
    return Value{kRegDword,
                 {std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(number >> 16),
                  std::uint8_t(number >> 24)}};
}

std::filesystem::path Registry::defaultPath() {
    const std::filesystem::path config = xdgBaseFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config / "glyphora" / "registry.reg";
}

Registry::Registry(std::filesystem::path file, WriteSeam seam)
    : file_(std::move(file)), seam_(std::move(seam)) {}

void Registry::setBrokenFileHandler(std::function<void(const BrokenFile&)> handler) {
    onBrokenFile_ = std::move(handler);
}

struct Registry::Loaded {
    RegistryDocument document;
    std::optional<std::string> text; // the file as read, when it was there and parsed
    bool writable = true;            // false while a broken file stays in place
    std::optional<BrokenFile> kept;  // reported once the lock is let go

    static Loaded parsed(RegistryDocument document, std::string text) {
        Loaded loaded;
        loaded.document = std::move(document);
        loaded.text = std::move(text);
        return loaded;
    }
    static Loaded brokenInPlace() {
        Loaded loaded;
        loaded.writable = false;
        return loaded;
    }
    static Loaded keptAside(BrokenFile kept) {
        Loaded loaded;
        loaded.kept = std::move(kept);
        return loaded;
    }
};

Registry::Loaded Registry::load(bool locked) {
    FileContent content = readRegistryFile(file_);
    if (content.status == FileContent::Status::Missing)
        return {};
    if (content.status == FileContent::Status::Failed)
        throw UnreadableFile{};

    ParseError error{0, "the file is larger than the registry file may be"};
    if (content.status == FileContent::Status::Read) {
        auto parsed = parseRegistryText(content.bytes);
        if (auto* document = std::get_if<RegistryDocument>(&parsed))
            return Loaded::parsed(std::move(*document), std::move(content.bytes));
        error = std::get<ParseError>(parsed);
    }

    // A broken file is moved aside under the writers' lock, after reading it once more: another
    // copy of the program may have replaced it or moved it already.
    if (!locked) {
        WriterLock lock(file_);
        if (!lock.held())
            return Loaded::brokenInPlace();
        return load(true);
    }
    const auto kept = keepAside(file_);
    if (!kept)
        return Loaded::brokenInPlace();
    return Loaded::keptAside(BrokenFile{*kept, error.line, error.what});
}

// The handler may well ask the user what to do; no other copy of the program waits on the lock
// meanwhile.
void Registry::reportKept(Loaded& loaded) {
    if (loaded.kept && onBrokenFile_)
        onBrokenFile_(*loaded.kept);
    loaded.kept.reset();
}

Registry::Loaded Registry::loadForReading() {
    Loaded loaded = load(false);
    reportKept(loaded);
    return loaded;
}

template <class Change> bool Registry::change(Change&& apply) {
    if (file_.filename().empty())
        return false;
    std::optional<Loaded> loaded;
    const bool changed = [&] {
        try {
            std::optional<WriterLock> lock;
            if (createFolder(file_.parent_path()))
                lock.emplace(file_);
            const bool locked = lock && lock->held();
            // Without the lock nothing is written, but a change that changes nothing (opening a
            // key that exists) still succeeds, as it does on a disk that is read-only.
            loaded = load(locked);
            if (!loaded->writable)
                return false;
            apply(loaded->document);
            const std::string text = writeRegistryText(loaded->document);
            if (loaded->text && *loaded->text == text)
                return true;
            return locked && replaceFile(file_, text, seam_);
        } catch (const UnreadableFile&) {
            return false;
        }
    }();
    if (loaded)
        reportKept(*loaded);
    return changed;
}

bool Registry::keyExists(std::string_view key) {
    const auto path = normaliseKeyPath(key);
    if (!path)
        return false;
    try {
        return loadForReading().document.hasKey(*path);
    } catch (const UnreadableFile&) {
        return false;
    }
}

void Registry::createKey(std::string_view key) {
    const auto path = normaliseKeyPath(key);
    if (!path || !change([&](RegistryDocument& document) { document.ensureKey(*path); }))
        throw ERegistryException("Failed to create key " + std::string(key));
}

void Registry::createKey(std::string_view parent, std::string_view subKey) {
    const auto parentPath = normaliseKeyPath(parent);
    const auto subPath = normaliseKeyPath(subKey);
    if (!parentPath || !subPath || subPath->empty() || !change([&](RegistryDocument& document) {
            document.ensureKey(parentPath->empty() ? *subPath : *parentPath + "\\" + *subPath);
        }))
        throw ERegistryException("Failed to create key " + std::string(subKey));
}

std::optional<Value> Registry::read(std::string_view key, std::string_view name) {
    const auto path = normaliseKeyPath(key);
    if (!path)
        return std::nullopt;
    try {
        const Loaded loaded = loadForReading();
        if (const Value* value = loaded.document.find(*path, name))
            return *value;
        return std::nullopt;
    } catch (const UnreadableFile&) {
        failedToGet(name);
    }
}

std::optional<std::string> Registry::readString(std::string_view key, std::string_view name) {
    const auto value = read(key, name);
    if (!value)
        return std::nullopt;
    if (value->type != kRegSz)
        throw ERegistryException("Invalid data type for " + quotedName(name));
    std::span<const std::uint8_t> data(value->data);
    if (data.size() >= 2 && data[data.size() - 2] == 0 && data[data.size() - 1] == 0)
        data = data.first(data.size() - 2);
    auto text = utf16leToUtf8(data);
    if (!text)
        failedToGet(name);
    return text;
}

void Registry::write(std::string_view key, std::string_view name, const Value& value) {
    const auto path = normaliseKeyPath(key);
    if (!path || !isWritableName(name) ||
        !change([&](RegistryDocument& document) { document.setValue(*path, name, value); }))
        failedToSet(name);
}

void Registry::writeString(std::string_view key, std::string_view name, std::string_view text) {
    auto data = utf8ToUtf16le(text);
    if (!data)
        failedToSet(name);
    data->insert(data->end(), {0, 0});
    write(key, name, Value{kRegSz, std::move(*data)});
}

} // namespace glyphora::settings
