/*
 * Turns registry export text into a list of keys with typed values, and that list back into text.
 * Parsing decodes UTF-16LE to UTF-8 if marked so, then one Parser walks the lines: a key line
 * selects the current key, and the value lines after it store into that key. The first mistake
 * throws, and the entry function turns it into a returned error. Writing picks for each value the
 * shortest notation that reads back to the same bytes, with raw hex as the fallback. The document
 * in between is a plain ordered list searched without regard to ASCII case, which can be edited
 * between the two.
 */
#include "settings/registry_text.h"

#include "core/unicode.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace glyphora::settings {

namespace {

// The registry editor wraps long hex data after a comma, ending the line with a back slash and
// indenting the next by two blanks; lines stay within this width.
constexpr std::size_t kHexLineWidth = 80;
constexpr std::string_view kHexIndent = "  ";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::size_t kMaxTypeDigits = 8;  // hex(N): N is a 32-bit type number
constexpr std::size_t kMaxDwordDigits = 8; // dword:0000000a
// A key with this many values is given an index of them while it is parsed.
constexpr std::size_t kValuesLookedThrough = 16;

// 1 to maxDigits hex digits, the whole of `digits`.
std::optional<std::uint32_t> parseHexNumber(std::string_view digits, std::size_t maxDigits) {
    // Leading zeros count too: "00000000a" has nine digits and is refused, though its value would
    // fit in 32 bits.
    if (digits.size() > maxDigits)
        return std::nullopt;
    return unicode::parseHex(digits);
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Whether `path` lies strictly below `parent`; a key is not in its own subtree. The back slash
// test keeps "Software\AppX" from passing as a child of "Software\App", and the size test before
// it keeps the index in range.
bool inSubtree(std::string_view path, std::string_view parent) {
    if (parent.empty())
        return !path.empty();
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           unicode::asciiEqualIgnoringCase(path.substr(0, parent.size()), parent);
}

// Key paths compare without regard to ASCII case; these hash and compare them so.
struct FoldedHash {
    // Must fold exactly as FoldedEqual does: two paths that compare equal have to hash equal, or
    // the map would list one key twice.
    std::size_t operator()(std::string_view text) const {
        std::size_t hash = 14695981039346656037ull; // FNV-1a
        for (char c : text)
            hash = (hash ^ std::uint8_t(unicode::asciiLower(c))) * 1099511628211ull;
        return hash;
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        return unicode::asciiEqualIgnoringCase(a, b);
    }
};

// Carries a ParseError from any depth of the Parser up to parseRegistryText, which catches it and
// returns the error as a plain value.
class ParseFailure {
public:
    ParseFailure(std::size_t line, std::string what) : error{line, std::move(what)} {}
    ParseError error;
};

// Good for one run, since run() moves the keys out. It holds only views of the text, so the text
// must stay alive and unchanged while it works.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    RegistryDocument run() {
        if (text_.starts_with(kUtf8Bom))
            pos_ = kUtf8Bom.size();
        std::string_view line;
        // The comparison is exact, so even a blank after the header is refused.
        if (!nextLine(line) || line != kRegistryHeader)
            fail("the first line is not \"" + std::string(kRegistryHeader) + "\"");
        // Has to follow the header's nextLine, because it starts from pos_ - 1, which is the line
        // feed that ended the header.
        reserveForLines();
        while (nextLine(line)) {
            // Also guards the front() calls below, which need a line of at least one character.
            if (isBlank(line))
                continue;
            if (line.front() == '[')
                keyLine(line);
            else if (line.front() == '"' || line.front() == '@')
                valueLine(line);
            else
                fail("a line that is neither a key nor a value");
        }
        return RegistryDocument(std::move(keys_));
    }

private:
    // Lines end at LF; a CR before it is dropped, so files with Windows line endings read alike.
    bool nextLine(std::string_view& line) {
        // After a last line without a line feed pos_ is one past the size, hence >= and not ==. A
        // text that ends in a line feed yields no extra empty line.
        if (pos_ >= text_.size())
            return false;
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, end - pos_);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        pos_ = end + 1;
        // Continuation lines of hex data are counted here as well, so an error in them names the
        // line it stands on.
        ++lineNumber_;
        return true;
    }

    // Room for as many keys as lines start like one, made at once: a file of many keys otherwise
    // grows its table and list step by step, each step moving all of them.
    void reserveForLines() {
        std::size_t keys = 0;
        for (std::size_t at = text_.find('\n', pos_ - 1); at != std::string_view::npos;
             at = text_.find('\n', at + 1)) {
            const char first = at + 1 < text_.size() ? text_[at + 1] : '\n';
            // An upper bound: a key listed twice is counted twice but stored once.
            keys += first == '[';
        }
        keys_.reserve(keys);
        keyIndex_.reserve(keys);
    }

    [[noreturn]] void fail(std::string what) const { throw ParseFailure(lineNumber_, what); }

    void keyLine(std::string_view line) {
        // Also refuses a lone "[", so the line has at least two characters and size() - 2 cannot
        // wrap around.
        if (!line.ends_with(']'))
            fail("a key line without its closing bracket");
        std::string_view inner = line.substr(1, line.size() - 2);
        // The notation that deletes a key, "[-HKEY_CURRENT_USER\...]", fails here too, as its
        // leading minus is compared with the root's first letter.
        if (inner.size() < kRootKeyName.size() ||
            !unicode::asciiEqualIgnoringCase(inner.substr(0, kRootKeyName.size()), kRootKeyName))
            fail("a key outside HKEY_CURRENT_USER");
        inner.remove_prefix(kRootKeyName.size());
        std::string_view path;
        if (!inner.empty()) {
            // Without this, a longer root name such as "HKEY_CURRENT_USERS" would pass on its
            // first 17 characters.
            if (inner.front() != '\\')
                fail("a key outside HKEY_CURRENT_USER");
            path = inner.substr(1);
            // The empty path is tested separately because isNormalisedKeyPath accepts it as the
            // root; here it means a back slash with nothing after it.
            if (path.empty() || !isNormalisedKeyPath(path))
                fail("a key name with an empty part or a character it cannot hold");
        }
        // The size before the push is the position the new key will get. For a path already seen,
        // the map gives the first position, so the values that follow merge into that key and its
        // first spelling stays.
        const auto [it, added] = keyIndex_.try_emplace(path, keys_.size());
        if (added)
            keys_.push_back(RegistryKey{std::string(path), {}});
        current_ = it->second;
    }

    void valueLine(std::string_view line) {
        if (!current_)
            fail("a value before the first key");
        // Ends just past the name: 1 for @, past the closing quote otherwise. A name written as ""
        // is the default value too, the same as @.
        std::size_t at = 0;
        std::string name;
        if (line.front() == '@')
            at = 1;
        else
            name = quoted(line, at);
        if (at >= line.size() || line[at] != '=')
            fail("a value name without \"=\" after it");
        // May read further lines when hex data continues. The deletion notation "name"=- is
        // refused in there, as a minus starts no known data.
        Value value = data(line.substr(at + 1));

        auto& values = keys_[*current_].values;
        // When the name is new, findValue may already have indexed it at values.size(), so the
        // push_back below must follow before any other look-up in this key. A repeated name keeps
        // its first place and spelling and takes the later data.
        const auto same = findValue(*current_, name);
        if (same == values.size())
            values.push_back(NamedValue{std::move(name), std::move(value)});
        else
            values[same].value = std::move(value);
    }

    // The position of the named value in the key, or the number of its values when it has none
    // of that name. A key's few values are looked through; one of many gets an index of its own,
    // which then takes each value added to it.
    std::size_t findValue(std::size_t key, std::string_view name) {
        const auto& values = keys_[key].values;
        if (values.size() < kValuesLookedThrough) {
            for (std::size_t i = 0; i < values.size(); ++i)
                if (unicode::asciiEqualIgnoringCase(values[i].name, name))
                    return i;
            return values.size();
        }
        // With 16 values present, a 17th name arrives here first: the index is filled with
        // positions 0 to 15, then the new name is entered at 16, which is where valueLine appends
        // it.
        auto& index = valueIndex_[key];
        // Empty can only mean not yet built, since the key holds at least 16 values by now.
        if (index.empty())
            for (std::size_t i = 0; i < values.size(); ++i)
                index.emplace(unicode::asciiLowered(values[i].name), i);
        return index.try_emplace(unicode::asciiLowered(name), values.size()).first->second;
    }

    // A double-quoted text from `at`, in which only \\ and \" are escapes; `at` ends past it.
    std::string quoted(std::string_view line, std::size_t& at) const {
        std::string text;
        // The first step skips the opening quote, so `at` must point to it on entry.
        for (++at; at < line.size(); ++at) {
            const char c = line[at];
            if (c == '"') {
                ++at;
                // Checked on the finished text, as a character of several bytes is gathered one
                // byte at a time.
                if (!unicode::isUtf8(text))
                    fail("a quoted text that is not UTF-8");
                return text;
            }
            if (c == '\\') {
                if (++at == line.size() || (line[at] != '\\' && line[at] != '"'))
                    fail("a back slash that escapes neither \\ nor \"");
            }
            text += line[at];
        }
        fail("a quoted text without its closing quote");
    }

    Value data(std::string_view notation) {
        if (notation.starts_with('"')) {
            std::size_t at = 0;
            const std::string text = quoted(notation, at);
            if (at != notation.size())
                fail("text after the closing quote");
            // Dereferenced without a test because quoted() has already refused text that is not
            // UTF-8.
            auto bytes = utf8ToUtf16le(text);
            // The closing quote stands for a terminating null of two bytes: "A" is stored as 41 00
            // 00 00, and "" as 00 00.
            bytes->insert(bytes->end(), {0, 0});
            return Value{kRegSz, std::move(*bytes)};
        }
        if (notation.starts_with("dword:")) {
            const auto number = parseHexNumber(notation.substr(6), kMaxDwordDigits);
            if (!number)
                fail("a dword that is not 1 to 8 hex digits");
            return Value::dword(*number);
        }
        if (notation.starts_with("hex:"))
            return Value{kRegBinary, hexBytes(notation.substr(4))};
        if (notation.starts_with("hex(")) {
            const std::size_t close = notation.find("):");
            // For "hex(2):61,00" close is 5, so the type is the one character from position 4 and
            // the bytes start at 7.
            const auto type = close == std::string_view::npos
                                  ? std::nullopt
                                  : parseHexNumber(notation.substr(4, close - 4), kMaxTypeDigits);
            if (!type)
                fail("a hex(N): type that is not 1 to 8 hex digits");
            return Value{*type, hexBytes(notation.substr(close + 2))};
        }
        fail("value data that is neither quoted text, dword: nor hex:");
    }

    // Bytes as two hex digits each, separated by commas; a back slash after a comma (or right
    // after the colon) continues the list on the next line, whose leading blanks are skipped.
    std::vector<std::uint8_t> hexBytes(std::string_view rest) {
        std::vector<std::uint8_t> bytes;
        // True after a comma or a continuation, when the list may not end yet. It starts false, so
        // "hex:" with nothing after it is a value of no bytes.
        bool expectByte = false;
        for (;;) {
            // Reached with a lone back slash only after a comma or the colon: "61\" without a
            // comma fails below as bytes not separated.
            if (rest == "\\") {
                // Replaces `rest` and advances the parser itself, so run() goes on after the last
                // continued line.
                if (!nextLine(rest))
                    fail("hex data continued past the end of the file");
                // A line of blanks only gives npos, which min turns into the whole length; `rest`
                // is then empty and the list is refused as ending in a comma.
                rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
                expectByte = true;
                continue;
            }
            if (rest.empty()) {
                if (expectByte)
                    fail("hex data that ends in a comma");
                return bytes;
            }
            const int high = unicode::hexDigit(rest[0]);
            const int low = rest.size() > 1 ? unicode::hexDigit(rest[1]) : -1;
            if (high < 0 || low < 0)
                fail("hex data that is not two hex digits a byte");
            bytes.push_back(std::uint8_t(high << 4 | low));
            rest.remove_prefix(2);
            expectByte = false;
            if (rest.starts_with(',')) {
                rest.remove_prefix(1);
                expectByte = true;
            } else if (!rest.empty()) {
                fail("hex data with bytes not separated by commas");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lineNumber_ = 0;
    std::vector<RegistryKey> keys_;
    // Keys by their path as the text spells it (the text outlives the parse), so that a file of
    // many keys parses in time linear in its size.
    std::unordered_map<std::string_view, std::size_t, FoldedHash, FoldedEqual> keyIndex_;
    // The values of each key with many, by folded name.
    std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> valueIndex_;
    // A position in keys_, empty until the first key line.
    std::optional<std::size_t> current_;
};

// The inverse of Parser::quoted. Line breaks are not escaped, so a text that holds one must not
// come here; quotableText sorts such data out.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A REG_SZ is written as quoted text when it reads back byte for byte: UTF-16LE with one
// terminating null and no line break or null inside. Any other is written as hex(1):.
std::optional<std::string> quotableText(const Value& value) {
    const auto& data = value.data;
    if (value.type != kRegSz || data.size() < 2 || data[data.size() - 2] != 0 ||
        data[data.size() - 1] != 0)
        return std::nullopt;
    // An odd number of bytes or a lone surrogate gives no text, and the value goes out as hex. So
    // does "A" with two terminating nulls, as one of them stays inside the text.
    auto text = utf16leToUtf8(std::span(data).first(data.size() - 2));
    // The length is given because the list starts with a null, which would otherwise end it at
    // once.
    if (!text || text->find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
        return std::nullopt;
    return text;
}

// `lineStart` is where the current line begins in `out`, so that the name and prefix already
// written count towards its width.
void appendHexData(std::string& out, std::size_t lineStart, const std::vector<std::uint8_t>& data) {
    char digits[3];
    for (std::size_t i = 0; i < data.size(); ++i) {
        const bool last = i + 1 == data.size();
        // Room for this byte, its comma and a possible closing back slash.
        const std::size_t need = last ? 2 : 4;
        // At column 76 a byte with more to follow just fits (76 + 4 = 80); at 77 it wraps. After a
        // very long name the first byte wraps too, leaving the back slash right after the colon,
        // which hexBytes accepts.
        if (out.size() - lineStart + need > kHexLineWidth) {
            out += "\\\n";
            lineStart = out.size();
            out += kHexIndent;
        }
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out += digits;
        if (!last)
            out += ',';
    }
}

void appendValue(std::string& out, const NamedValue& named) {
    const std::size_t lineStart = out.size();
    out += named.name.empty() ? "@" : quote(named.name);
    out += '=';
    const Value& value = named.value;
    // Tried from the most readable notation down. Text that cannot be quoted and a kRegDword that
    // is not four bytes long fall through to hex with their type number, so no data is lost.
    if (const auto text = quotableText(value)) {
        out += quote(*text);
    } else if (value.type == kRegDword && value.data.size() == 4) {
        char number[16];
        // The first byte is the lowest: 0a 00 00 00 becomes dword:0000000a. The top byte is made
        // unsigned before its shift, since 0x80 or more moved up by 24 does not fit a signed int.
        std::snprintf(number, sizeof number, "dword:%08x",
                      unsigned(value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                               std::uint32_t(value.data[3]) << 24));
        out += number;
    } else {
        char prefix[24];
        if (value.type == kRegBinary)
            std::snprintf(prefix, sizeof prefix, "hex:");
        else
            std::snprintf(prefix, sizeof prefix, "hex(%x):", unsigned(value.type));
        out += prefix;
        appendHexData(out, lineStart, value.data);
    }
    out += '\n';
}

} // namespace

std::optional<std::vector<std::uint8_t>> utf8ToUtf16le(std::string_view text) {
    const auto units = unicode::utf8ToUtf16(text, unicode::Mode::Strict);
    if (!units)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    // The two spare bytes are for the terminating null that Parser::data appends.
    out.reserve(units->size() * 2 + 2);
    for (char16_t unit : *units) {
        // Low byte first whatever the machine's own order: U+20AC becomes AC 20.
        out.push_back(std::uint8_t(unit & 0xFF));
        out.push_back(std::uint8_t(unit >> 8));
    }
    return out;
}

std::optional<std::string> utf16leToUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return unicode::utf16ToUtf8(units, unicode::Mode::Strict);
}

bool isWritableName(std::string_view name) {
    // A line break would split the line the name is written on. An empty name passes, being the
    // default value's.
    return unicode::isUtf8(name) &&
           name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

bool isNormalisedKeyPath(std::string_view path) {
    for (std::size_t start = 0; !path.empty();) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        // A closing back slash ends up here too: for "a\" the second part starts at the path's end
        // and is empty. The empty path never enters the loop and counts as normalised.
        if (part.empty() || !isWritableName(part))
            return false;
        if (end == path.size())
            break;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> normaliseKeyPath(std::string_view key) {
    // Just one is dropped: "a\" becomes "a" and "\" becomes the root, while a second closing back
    // slash leaves an empty part and is refused.
    if (key.ends_with('\\'))
        key.remove_suffix(1);
    if (!isNormalisedKeyPath(key))
        return std::nullopt;
    return std::string(key);
}

const RegistryKey* RegistryDocument::findKey(std::string_view path) const {
    const auto it = std::find_if(keys_.begin(), keys_.end(), [&](const RegistryKey& k) {
        return unicode::asciiEqualIgnoringCase(k.path, path);
    });
    // Points into keys_, so it holds only until a key is added.
    return it == keys_.end() ? nullptr : &*it;
}

RegistryKey* RegistryDocument::findKey(std::string_view path) {
    return const_cast<RegistryKey*>(std::as_const(*this).findKey(path));
}

bool RegistryDocument::hasKey(std::string_view path) const {
    // The root exists even in an empty document.
    return path.empty() || std::any_of(keys_.begin(), keys_.end(), [&](const RegistryKey& k) {
               return unicode::asciiEqualIgnoringCase(k.path, path) || inSubtree(k.path, path);
           });
}

const Value* RegistryDocument::find(std::string_view path, std::string_view name) const {
    // A key that is merely implied by one below it is not found here, and has no values to find.
    const RegistryKey* key = findKey(path);
    if (!key)
        return nullptr;
    const auto it = std::find_if(key->values.begin(), key->values.end(), [&](const NamedValue& v) {
        return unicode::asciiEqualIgnoringCase(v.name, name);
    });
    return it == key->values.end() ? nullptr : &it->value;
}

bool RegistryDocument::ensureKey(std::string_view path) {
    if (findKey(path))
        return false;
    if (path.empty()) {
        // The root goes first, ahead of the keys below it. It is added only when asked for by
        // name: a path without a back slash does not bring it in.
        keys_.insert(keys_.begin(), RegistryKey{});
        return true;
    }
    const std::size_t cut = path.rfind('\\');
    const std::string_view parent = cut == std::string_view::npos ? "" : path.substr(0, cut);
    std::string spelling(path);
    if (!parent.empty()) {
        // Recurses up to the nearest listed ancestor. It must come first, as the next line relies
        // on the parent being there and the positions below are counted after its insertion.
        ensureKey(parent);
        // Takes over the parent's spelling: with "Software" listed, adding "software\New" gives
        // "Software\New".
        spelling = findKey(parent)->path + std::string(path.substr(cut));
    }

    // A key that was only implied by keys below it takes their spelling and goes before them;
    // a new one goes after the last key below its parent.
    const auto below = std::find_if(keys_.begin(), keys_.end(),
                                    [&](const RegistryKey& k) { return inSubtree(k.path, path); });
    std::size_t at = keys_.size();
    if (below != keys_.end()) {
        // The prefix has the same length in either spelling, because folding ASCII letters changes
        // no byte count.
        spelling = below->path.substr(0, path.size());
        at = std::size_t(below - keys_.begin());
    } else if (!parent.empty()) {
        // Runs through the whole list, as a parsed file may have other keys between those of one
        // subtree.
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (unicode::asciiEqualIgnoringCase(keys_[i].path, parent) ||
                inSubtree(keys_[i].path, parent))
                at = i + 1;
    }
    keys_.insert(keys_.begin() + std::ptrdiff_t(at), RegistryKey{std::move(spelling), {}});
    return true;
}

bool RegistryDocument::setValue(std::string_view path, std::string_view name, Value value) {
    // Ensured before the look-up, so that findKey cannot return nullptr; the reference stays good
    // because no key is added after it.
    const bool added = ensureKey(path);
    RegistryKey& key = *findKey(path);
    const auto it = std::find_if(key.values.begin(), key.values.end(), [&](const NamedValue& v) {
        return unicode::asciiEqualIgnoringCase(v.name, name);
    });
    if (it == key.values.end()) {
        key.values.push_back(NamedValue{std::string(name), std::move(value)});
        return true;
    }
    // Equal data is left alone, so the result tells a caller whether the document changed.
    if (it->value == value)
        return added;
    it->value = std::move(value);
    return true;
}

bool RegistryDocument::removeValue(std::string_view path, std::string_view name) {
    RegistryKey* key = findKey(path);
    if (!key)
        return false;
    // The key itself stays listed, even with its last value gone.
    return std::erase_if(key->values, [&](const NamedValue& v) {
               return unicode::asciiEqualIgnoringCase(v.name, name);
           }) != 0;
}

std::variant<RegistryDocument, ParseError> parseRegistryText(std::string_view text) {
    // Declared outside the branch because the Parser reads through views of it until run()
    // returns.
    std::string decoded;
    if (text.starts_with(kUtf16Bom)) {
        text.remove_prefix(kUtf16Bom.size());
        auto utf8 = utf16leToUtf8(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        if (!utf8)
            return ParseError{0, "UTF-16 text with an odd number of bytes or a lone surrogate"};
        decoded = std::move(*utf8);
        text = decoded;
    }
    try {
        return Parser(text).run();
    } catch (const ParseFailure& failure) {
        return failure.error;
    }
}

// Writes UTF-8 without a mark and with bare line feeds, which the parser accepts as they are. A
// key without values still gets its line, so it is listed again when read back.
std::string writeRegistryText(const RegistryDocument& document) {
    std::string out(kRegistryHeader);
    out += "\n\n";
    for (const RegistryKey& key : document.keys()) {
        out += '[';
        out += kRootKeyName;
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\n";
        for (const NamedValue& value : key.values)
            appendValue(out, value);
        out += '\n';
    }
    return out;
}

} // namespace glyphora::settings
