#include "mainwindow/uGlyphora.h"

#include "graphics/picture_folder.h"
#include "settings/form_storage.h"

#include <iostream>

namespace glyphora {

namespace {

// A name as a caption shows it: "&" would mark an access key.
std::string CaptionOf(const std::string& name) {
    std::string caption;
    for (char c : name) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

} // namespace

// The items are made here, not in the description, since the folders decide them; each is
// wired to the one handler of them all.
void TfrmGlyphora::ListAlphabets() {
    Alphabet1->Clear();
    alphabetNames_.clear();
    const std::optional<std::string> inUse = graphics::alphabetInUse();
    for (const graphics::Alphabet& alphabet : graphics::userAlphabets(Application->ExeFolder())) {
        auto* item = new TMenuItem(Alphabet1);
        item->SetCaption(CaptionOf(alphabet.name));
        item->SetRadioItem(true);
        item->SetChecked(alphabet.name == inUse);
        item->OnClick = [this](TObject* Sender) { AlphabetItemClick(Sender); };
        Alphabet1->Add(item);
        alphabetNames_.push_back(alphabet.name);
    }
}

// Kept for the next start, unless it is the default, and drawn at once.
void TfrmGlyphora::ChooseAlphabet(const TMenuItem* item) {
    const int index = Alphabet1->IndexOf(item);
    if (index < 0)
        return;
    const std::string& name = alphabetNames_.at(std::size_t(index));
    graphics::useAlphabet(name);
    FormStorage1->FindStoredValue(kAlphabetValue)->Value = name;
    RenderText();
}

// An alphabet named on the command line holds for this run, and the stored one stays as it
// is. A stored alphabet whose folder has gone gives way to the default, which the next store
// keeps; the window has no console, but a start from one says why.
void TfrmGlyphora::RestoreAlphabet() {
    if (graphics::commandLineChosePictures())
        return;
    TStoredValue& stored = *FormStorage1->FindStoredValue(kAlphabetValue);
    if (!graphics::findUserAlphabet(stored.Value, Application->ExeFolder())) {
        std::cerr << "glyphora: the alphabet '" << stored.Value
                  << "' is missing: the Default alphabet is used\n";
        stored.Value = graphics::kDefaultAlphabet;
    }
    graphics::useAlphabet(stored.Value);
}

} // namespace glyphora
