// The registry kept in a file, for systems without one of their own.
#include "settings/registry.h"

#include "core/user_folders.h"
#include "settings/registry_file.h"
#include "settings/registry_messages.h"
#include "settings/registry_text.h"

#include <cstdio>
#include <cstring>
#include <variant>

namespace glyphora::settings {

namespace {

// A file that exists and cannot be read; each public function turns it into its own message.
struct UnreadableFile {};

// A broken settings file asks nothing of the user, so it gets no message box; but settings that
// start afresh should not go unexplained.
std::function<void(const BrokenFile&)> sayKeptAside(const std::filesystem::path& file) {
    return [file](const BrokenFile& kept) {
        std::string line = "glyphora: the settings file " + file.string() + " could not be read (";
        if (kept.line > 0)
            line += "line " + std::to_string(kept.line) + ": ";
        line += kept.reason + "); it is kept as " + kept.keptAs.string() +
                " and the settings start afresh\n";
        std::fputs(line.c_str(), stderr);
    };
}

} // namespace

std::filesystem::path RegistryPlace::defaultPath() {
    const std::filesystem::path config = xdgBaseFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config / "glyphora" / "registry.reg";
}

RegistryPlace::RegistryPlace() : RegistryPlace(defaultPath()) {}

RegistryPlace::RegistryPlace(std::filesystem::path file, WriteSeam seam)
    : file_(std::move(file)), seam_(std::move(seam)), onBrokenFile_(sayKeptAside(file_)) {}

void RegistryPlace::setBrokenFileHandler(std::function<void(const BrokenFile&)> handler) {
    onBrokenFile_ = std::move(handler);
}

struct RegistryPlace::Parsed {
    bool exists = false; // a missing file reads as no keys, unlike an empty one
    std::string bytes;
    RegistryDocument document;
};

struct RegistryPlace::Loaded {
    std::shared_ptr<Parsed> parsed;
    bool writable = true;           // false while a broken file stays in place
    std::optional<BrokenFile> kept; // reported once the lock is let go

    const RegistryDocument& document() const { return parsed->document; }

    static Loaded of(std::shared_ptr<Parsed> parsed) {
        Loaded loaded;
        loaded.parsed = std::move(parsed);
        return loaded;
    }
    static Loaded brokenInPlace() {
        Loaded loaded = of(std::make_shared<Parsed>());
        loaded.writable = false;
        return loaded;
    }
    static Loaded keptAside(BrokenFile kept) {
        Loaded loaded = of(std::make_shared<Parsed>());
        loaded.kept = std::move(kept);
        return loaded;
    }
};

RegistryPlace::Loaded RegistryPlace::load(bool locked) {
    FileContent content = readRegistryFile(file_);
    if (content.status == FileContent::Status::Failed)
        throw UnreadableFile{};
    const bool exists = content.status != FileContent::Status::Missing;
    if (cache_.parsed && content.status != FileContent::Status::TooLarge &&
        cache_.parsed->exists == exists && cache_.parsed->bytes == content.bytes)
        return Loaded::of(cache_.parsed);
    if (!exists) {
        cache_.parsed = std::make_shared<Parsed>();
        return Loaded::of(cache_.parsed);
    }

    ParseError error{0, "the file is larger than the registry file may be"};
    if (content.status == FileContent::Status::Read) {
        auto parsed = parseRegistryText(content.bytes);
        if (auto* document = std::get_if<RegistryDocument>(&parsed)) {
            cache_.parsed = std::make_shared<Parsed>(
                Parsed{true, std::move(content.bytes), std::move(*document)});
            return Loaded::of(cache_.parsed);
        }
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

// Settings that can never be stored (no home, a folder that cannot be made) would otherwise be
// lost without a word, since the window's store drops an update whose key cannot be opened.
void RegistryPlace::sayCannotKeep(const std::string& why) {
    if (saidCannotKeep_)
        return;
    saidCannotKeep_ = true;
    std::fputs(("glyphora: the settings cannot be kept: " + why + "\n").c_str(), stderr);
}

// The handler may well ask the user what to do; no other copy of the program waits on the lock
// meanwhile.
void RegistryPlace::reportKept(Loaded& loaded) {
    if (loaded.kept && onBrokenFile_)
        onBrokenFile_(*loaded.kept);
    loaded.kept.reset();
}

RegistryPlace::Loaded RegistryPlace::loadForReading() {
    Loaded loaded = load(false);
    reportKept(loaded);
    return loaded;
}

bool Registry::commit(const RegistryUpdate& update) {
    using Change = RegistryUpdate::Change;
    const auto& changes = update.changes_;
    if (update.unopenable_)
        return false;
    if (changes.empty())
        return true;
    std::optional<Loaded> loaded;
    // The change whose failure the update reports when the file cannot take it.
    const Change* failing = &changes.front();
    // Goes through the changes, `differs` telling whether each would change the file; true when
    // any would.
    auto run = [&](auto differs) {
        bool changed = false;
        failing = nullptr;
        for (const Change& change : changes) {
            const bool differing = differs(change);
            // A registry writes a value even when it holds the same data already; a key that
            // exists is only opened.
            if (!failing && (change.valueName || differing))
                failing = &change;
            changed = changed || differing;
        }
        return changed;
    };
    auto apply = [&](RegistryDocument& document) {
        return run([&](const Change& change) {
            if (change.remove)
                return document.removeValue(change.path, *change.valueName);
            return change.valueName
                       ? document.setValue(change.path, *change.valueName, change.value)
                       : document.ensureKey(change.path);
        });
    };
    // The same test made on the document as read, which stays what the file holds: a change
    // that differs there only because an earlier change adds its key comes after that change,
    // which differs too, so the outcome and the failing change are those of apply.
    auto wouldChange = [&](const RegistryDocument& document) {
        return run([&](const Change& change) {
            if (!change.valueName)
                return !document.lists(change.path);
            const Value* value = document.find(change.path, *change.valueName);
            if (change.remove)
                return value != nullptr;
            return !value || *value != change.value;
        });
    };
    bool heldElsewhere = false;
    const bool stored = [&] {
        if (file_.filename().empty()) {
            sayCannotKeep("neither XDG_CONFIG_HOME nor HOME names a folder for them");
            return false;
        }
        try {
            // An update that changes nothing (a start opening its key) needs no lock, so that
            // another copy holding it never delays the window; nor does a read-only disk fail
            // it.
            loaded = load(false);
            if (!loaded->writable)
                return false;
            if (!wouldChange(loaded->document()))
                return true;
            reportKept(*loaded);

            std::optional<WriterLock> lock;
            if (createFolder(file_.parent_path()))
                lock.emplace(file_);
            else
                sayCannotKeep(file_.string() + ": " + std::strerror(errno));
            if (!lock || !lock->held()) {
                heldElsewhere = lock && lock->busy();
                return false;
            }
            // Read again under the lock: another copy may have stored in the meantime.
            loaded = load(true);
            if (!loaded->writable)
                return false;
            // The document is changed where it lies, so it no longer tells what the file holds.
            if (cache_.parsed == loaded->parsed)
                cache_.parsed.reset();
            RegistryDocument& document = loaded->parsed->document;
            if (!apply(document))
                return true;
            return replaceRegistryFile(file_, writeRegistryText(document), seam_);
        } catch (const UnreadableFile&) {
            return false;
        }
    }();
    if (loaded)
        reportKept(*loaded);
    if (stored)
        return true;
    if (heldElsewhere)
        throw ERegistryException(heldElsewhereMessage());
    if (failing && failing->failure)
        throw ERegistryException(*failing->failure);
    return false;
}

bool Registry::keyExists(std::string_view key) {
    const auto path = normaliseKeyPath(key);
    if (!path)
        return false;
    try {
        return loadForReading().document().hasKey(*path);
    } catch (const UnreadableFile&) {
        return false;
    }
}

std::optional<Value> Registry::read(std::string_view key, std::string_view name) {
    const auto path = normaliseKeyPath(key);
    if (!path)
        return std::nullopt;
    try {
        const Loaded loaded = loadForReading();
        if (const Value* value = loaded.document().find(*path, name))
            return *value;
        return std::nullopt;
    } catch (const UnreadableFile&) {
        failedToGet(name);
    }
}

} // namespace glyphora::settings
