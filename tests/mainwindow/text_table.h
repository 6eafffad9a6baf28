// One table of texts across scripts, entered into the text box as a user enters them, with the
// text the box holds afterwards: Unicode's simple one-to-one upper case (ß stays ß, ǆ becomes
// Ǆ, final ς becomes Σ), counted and cut in code points. The fixture writes a picture of its
// own colour for every character the table's texts hold, so that the cells tell which
// character each one shows.
#pragma once

#include "core/unicode.h"
#include "window_fixture.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace glyphora::test {

struct TextCase {
    std::string name;
    std::string typed;  // typed key by key into the empty box
    std::string pasted; // then pasted from the clipboard at the end; empty for none
    std::string stored; // the box's text afterwards, UTF-8
};

inline const std::string kForty = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
inline const std::string kFortyUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN";

inline const TextCase kTextCases[] = {
    {"LatinSharpSStaysAndDzDigraphToItsCapital", "straße ǆ", "", "STRAßE Ǆ"},
    {"GreekFinalSigmaToCapitalSigma", "λόγος", "", "ΛΌΓΟΣ"},
    {"Cyrillic", "щётка", "", "ЩЁТКА"},
    {"ArmenianLigatureWithoutOneToOneCapitalStays", "բարև", "", "ԲԱՐև"},
    {"Cherokee", "ꭰꭱ", "", "ᎠᎡ"},
    {"FullwidthForms", "ａｚ", "", "ＡＺ"},
    {"DeseretOutsideTheBasicPlaneIsOneCharacter", "𐐨a", "", "𐐀A"},
    {"CombiningMarksAreCharactersOfTheirOwn", "e\u0301a\u0308", "", "E\u0301A\u0308"},
    {"FortyCharactersFill", kForty, "", kFortyUpper},
    {"TheFortyFirstCharacterIsRefused", kForty + "z", "", kFortyUpper},
    {"FortyCharactersWithOneOutsideTheBasicPlane", kForty.substr(1) + "𐐨", "",
     kFortyUpper.substr(1) + "𐐀"},
    {"APasteFillsTheRoomLeft", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "ǆßab",
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXǄßA"},
    {"APasteOutsideTheBasicPlaneFillsTheRoomLeft", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "𐐨𐐨𐐨",
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX𐐀𐐀"},
};

class TextTableTest : public WindowTest, public ::testing::WithParamInterface<TextCase> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteBlank();
        std::set<char32_t> characters;
        for (const TextCase& c : kTextCases)
            for (const char32_t ch : unicode::fromUtf8(c.stored))
                characters.insert(ch);
        characters.erase(U' ');
        for (const char32_t ch : characters) {
            const Pixel colour =
                rgb(std::uint8_t(16 + 5 * colours_.size()), std::uint8_t(230 - 5 * colours_.size()),
                    std::uint8_t(90 + 3 * colours_.size()));
            colours_.emplace_back(ch, colour);
            std::string name;
            unicode::appendUtf8(name, ch);
            WritePicture(name + ".bmp", SolidPicture(colour));
        }
        CreateWindow();
        frmGlyphora->txtText->SetText("");
    }

    // Types the case's text, then pastes its paste with the cursor at the end.
    void Enter(const TextCase& c) {
        ui::Type(frmGlyphora->txtText, c.typed);
        if (!c.pasted.empty()) {
            ui::SetClipboardText(c.pasted);
            ui::Press(frmGlyphora->txtText, ui::Key::End);
            ui::Paste(frmGlyphora->txtText);
        }
    }

    // What each cell should show for the stored text: the picture of its character, the blank
    // picture past the text's end and for a space.
    std::vector<Pixel> ExpectedCells(const std::string& stored) const {
        const std::u32string text = unicode::fromUtf8(stored);
        std::vector<Pixel> cells(TCellTable::kCount, Rgb(kBlankColour));
        for (std::size_t k = 0; k < text.size() && k < cells.size(); ++k)
            for (const auto& [ch, colour] : colours_)
                if (ch == text[k])
                    cells[k] = Rgb(colour);
        return cells;
    }

private:
    std::vector<std::pair<char32_t, Pixel>> colours_;
};

inline void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string TextCaseName(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

} // namespace glyphora::test
