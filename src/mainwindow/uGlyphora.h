// The unit uGlyphora: the main window, its components and its handlers.
#pragma once

#include "graphics/bitmap.h"
#include "render/layout.h"
#include "toolkit/dialogs.h"
#include "toolkit/extctrls.h"
#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/stdctrls.h"

#include <array>
#include <string>
#include <vector>

namespace glyphora {

class TFormStorage;

// The picture cells in reading order, numbered from 1 like the cells themselves.
class TCellTable {
public:
    static constexpr int kCount = render::kCellCount;
    TImage*& operator[](int k) { return cells_.at(std::size_t(k - 1)); }
    TImage* operator[](int k) const { return cells_.at(std::size_t(k - 1)); }

private:
    std::array<TImage*, kCount> cells_{};
};

class TfrmGlyphora : public TForm {
public:
    // Builds the window as its description gives it: every component in the description's
    // order, owned by the window.
    explicit TfrmGlyphora(TComponent* AOwner);

    TScrollBox* sbTranslation;
    // The cells img1 ... img40, made in the description's order (cells 1 to 10, the text box,
    // cells 11 to 40) and kept only here.
    TCellTable imgCells;
    TEdit* txtText;
    TColorDialog* ColorDialog1;
    TSaveDialog* SaveDialog1;
    TFormStorage* FormStorage1;
    TPopupMenu* PopupMenu1;
    TMenuItem* SaveTranslation1;
    TMenuItem* N1;
    TMenuItem* ChangeBGColor1;
    TMenuItem* CopyTranslation1;
    TMenuItem* N2;
    TMenuItem* Alphabet1;

    void txtTextChange(TObject* Sender);
    void FormCreate(TObject* Sender);
    void img1DblClick(TObject* Sender);
    void sbTranslationDblClick(TObject* Sender);
    void FormStorage1RestorePlacement(TObject* Sender);
    void CopyTranslation1Click(TObject* Sender);
    void PopupMenu1Popup(TObject* Sender);
    void AlphabetItemClick(TObject* Sender);
    void FormStorage1AlphabetRestore(TObject* Sender);

    // The stored value that keeps the alphabet chosen from the menu.
    static constexpr const char* kAlphabetValue = "Alphabet";

    // The text the description gives the text box.
    static constexpr const char* kDefaultText = "TRANSLATOR    BY      TALVEN    DESIGN";

private:
    TImage* MakeCell(int k);
    // The description's event wiring, all in one place.
    void WireEvents();

    // What the handlers do.
    void LoadBlankPictures();
    void RenderText();
    void SaveTranslation();
    void CopyTranslation();
    void ChooseBackground();
    void RestoreText();
    void ListAlphabets();
    void ChooseAlphabet(const TMenuItem* item);
    void RestoreAlphabet();

    std::string PictureFolder() const;
    // What the picture area shows now, as a saved translation holds it.
    graphics::Bitmap TranslationPicture() const;

    // The names of the alphabets that Alphabet1's items show, in their order.
    std::vector<std::string> alphabetNames_;
};

extern TfrmGlyphora* frmGlyphora;

} // namespace glyphora
