// Writes the case tables of the text model (src/core/unicode.cpp) from the Unicode Character
// Database: the simple upper-case mapping of UnicodeData.txt and the simple case folding of
// CaseFolding.txt (statuses C and S).
//
//   glyphora_make_unicode_tables UnicodeData.txt CaseFolding.txt OUTPUT
//
// A mapping is stored as ranges of code points that move by the same distance, every code point
// of a range (stride 1) or every other one (stride 2, the alternating capitals and small letters
// of Latin Extended-A and its kin): about a fifth of the entries of a table of pairs, so that the
// binary search of a keystroke stays within a few cache lines. Ranges never overlap, and a gap
// of a stride-2 range holds no mapping.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Range {
    char32_t first;
    char32_t last;
    std::int32_t delta;
    unsigned stride;
};

std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ';'))
        out.push_back(trim(field));
    return out;
}

char32_t codePoint(const std::string& hex, const std::string& file) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(hex, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != hex.size() || value > 0x10FFFF)
        throw std::runtime_error(file + ": \"" + hex + "\" is no code point");
    return char32_t(value);
}

std::ifstream openInput(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    return in;
}

// Field 12 of UnicodeData.txt: the simple upper-case mapping.
std::map<char32_t, char32_t> readUpper(const std::string& path) {
    std::ifstream in = openInput(path);
    std::map<char32_t, char32_t> upper;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() < 13 || f[12].empty())
            continue;
        upper[codePoint(f[0], path)] = codePoint(f[12], path);
    }
    if (upper.empty())
        throw std::runtime_error(path + ": no upper-case mapping found");
    return upper;
}

// The lines of status C (common) and S (simple) of CaseFolding.txt; F and T fold one code point
// to several, or by the language, and have no place in a one-to-one mapping.
std::map<char32_t, char32_t> readFolding(const std::string& path) {
    std::ifstream in = openInput(path);
    std::map<char32_t, char32_t> fold;
    std::string line;
    while (std::getline(in, line)) {
        const std::string data = line.substr(0, line.find('#'));
        const std::vector<std::string> f = fields(data);
        if (f.size() < 3 || (f[1] != "C" && f[1] != "S"))
            continue;
        fold[codePoint(f[0], path)] = codePoint(f[2], path);
    }
    if (fold.empty())
        throw std::runtime_error(path + ": no case folding found");
    return fold;
}

std::vector<Range> ranges(const std::map<char32_t, char32_t>& mapping) {
    std::vector<Range> out;
    for (const auto& [from, to] : mapping) {
        const std::int32_t delta = std::int32_t(to) - std::int32_t(from);
        if (!out.empty()) {
            Range& r = out.back();
            const bool single = r.first == r.last;
            const char32_t step = from - r.last;
            if (r.delta == delta && ((single && (step == 1 || step == 2)) || step == r.stride)) {
                r.stride = step;
                r.last = from;
                continue;
            }
        }
        out.push_back({from, from, delta, 1});
    }
    return out;
}

void writeRanges(std::ostream& out, const char* name, const std::vector<Range>& table) {
    out << "constexpr CaseRange " << name << "[] = {\n";
    for (const Range& r : table) {
        char line[80];
        std::snprintf(line, sizeof line, "    {0x%05X, 0x%05X, %d, %u},\n", unsigned(r.first),
                      unsigned(r.last), int(r.delta), r.stride);
        out << line;
    }
    out << "};\n\n";
}

void write(std::ostream& out, const std::map<char32_t, char32_t>& upper,
           const std::map<char32_t, char32_t>& fold) {
    // The code points that share a folding, under the folding they share.
    std::map<char32_t, std::vector<char32_t>> classes;
    for (const auto& [from, to] : fold)
        classes[to].push_back(from);
    std::size_t largest = 0;
    for (auto& [key, members] : classes) {
        members.push_back(key);
        std::sort(members.begin(), members.end());
        largest = std::max(largest, members.size());
    }

    out << "// Generated by glyphora_make_unicode_tables from UnicodeData.txt and "
           "CaseFolding.txt;\n"
           "// do not edit.\n\n";
    writeRanges(out, "kUpperRanges", ranges(upper));
    writeRanges(out, "kFoldRanges", ranges(fold));

    out << "constexpr char32_t kFoldClassMembers[] = {\n";
    std::vector<std::size_t> firsts;
    std::size_t at = 0;
    for (const auto& [key, members] : classes) {
        firsts.push_back(at);
        out << "   ";
        for (char32_t m : members) {
            char item[16];
            std::snprintf(item, sizeof item, " 0x%05X,", unsigned(m));
            out << item;
        }
        out << "\n";
        at += members.size();
    }
    out << "};\n\n";

    out << "constexpr FoldClass kFoldClasses[] = {\n";
    std::size_t index = 0;
    for (const auto& [key, members] : classes) {
        char line[64];
        std::snprintf(line, sizeof line, "    {0x%05X, %zu, %zu},\n", unsigned(key),
                      firsts[index++], members.size());
        out << line;
    }
    out << "};\n\n";
    out << "constexpr std::size_t kLargestFoldClass = " << largest << ";\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " UnicodeData.txt CaseFolding.txt OUTPUT\n";
        return 2;
    }
    try {
        const auto upper = readUpper(argv[1]);
        const auto fold = readFolding(argv[2]);
        std::ostringstream text;
        write(text, upper, fold);
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << text.str();
        out.close();
        if (!out)
            throw std::runtime_error(std::string(argv[3]) + ": cannot be written");
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
