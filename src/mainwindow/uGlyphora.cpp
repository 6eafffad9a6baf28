#include "mainwindow/uGlyphora.h"

#include "core/unicode.h"
#include "graphics/picture_folder.h"
#include "render/translation.h"
#include "settings/form_storage.h"

namespace glyphora {

TfrmGlyphora* frmGlyphora = nullptr;

TfrmGlyphora::TfrmGlyphora(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmGlyphora");
    SetCaption("Glyphora");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu, biMinimize});
    SetClientWidth(611);
    SetClientHeight(273);
    SetLeft(380);
    SetTop(349);
    SetColor(clBtnFace);
    SetFont(TFont{"MS Sans Serif", -11});
    SetDesignTextHeight(13);

    sbTranslation = new TScrollBox(this);
    sbTranslation->SetName("sbTranslation");
    sbTranslation->SetParent(this);
    sbTranslation->SetBounds(0, 0, 611, 249);
    sbTranslation->SetAlign(alTop);
    sbTranslation->SetColor(clWindow);
    sbTranslation->SetTabStop(false);

    for (int k = 1; k <= 10; ++k)
        imgCells[k] = MakeCell(k);

    txtText = new TEdit(this);
    txtText->SetName("txtText");
    txtText->SetParent(this);
    txtText->SetBounds(0, 251, 609, 21);
    txtText->SetCharCase(ecUpperCase);
    txtText->SetMaxLength(render::kCellCount);
    txtText->SetText(kDefaultText);

    for (int k = 11; k <= TCellTable::kCount; ++k)
        imgCells[k] = MakeCell(k);

    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");
    ColorDialog1->Ctl3D = true;

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    SaveDialog1->DefaultExt = ".bmp";
    // BMP stays the first type and the one selected; PNG is the small file to share.
    SaveDialog1->Filter = "Bitmap Files|*.bmp|PNG image (*.png)|*.png";
    SaveDialog1->FilterIndex = 1;
    SaveDialog1->Options = {ofOverwritePrompt, ofHideReadOnly};

    FormStorage1 = new TFormStorage(this);
    FormStorage1->SetName("FormStorage1");
    FormStorage1->IniFileName = "Software\\Quendra\\Korrin\\For Fun\\";
    FormStorage1->IniSection = "Glyphora";
    FormStorage1->Options = {fpPosition, fpActiveControl};
    FormStorage1->StoredProps = {"sbTranslation.Color", "txtText.Text"};
    FormStorage1->Version = 0;
    // Written only once the user has chosen an alphabet other than the default, so that a user
    // who never does keeps the settings of old.
    FormStorage1->StoredValues = {{kAlphabetValue,
                                   std::string(graphics::kDefaultAlphabet),
                                   std::string(graphics::kDefaultAlphabet),
                                   {}}};

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    SaveTranslation1 = new TMenuItem(this);
    SaveTranslation1->SetName("SaveTranslation1");
    SaveTranslation1->SetCaption("&Save Translation");
    SaveTranslation1->SetShortCut({'S', {ssCtrl}});
    N1 = new TMenuItem(this);
    N1->SetName("N1");
    N1->SetCaption("-");
    ChangeBGColor1 = new TMenuItem(this);
    ChangeBGColor1->SetName("ChangeBGColor1");
    ChangeBGColor1->SetCaption("&Change BG Color");
    // Ctrl+B, not a key of the text box's: it does nothing there.
    ChangeBGColor1->SetShortCut({'B', {ssCtrl}});
    // Made after the first three, so that they keep their places among the components; in the
    // menu it stands with Save, the other item that takes the picture.
    CopyTranslation1 = new TMenuItem(this);
    CopyTranslation1->SetName("CopyTranslation1");
    CopyTranslation1->SetCaption("C&opy Translation");
    // Ctrl+C stays the text box's copy of its selected text.
    CopyTranslation1->SetShortCut({'C', {ssCtrl, ssShift}});
    // Below the first items, which keep their places; filled each time the menu opens, so
    // that an alphabet made while the program runs is offered.
    N2 = new TMenuItem(this);
    N2->SetName("N2");
    N2->SetCaption("-");
    Alphabet1 = new TMenuItem(this);
    Alphabet1->SetName("Alphabet1");
    Alphabet1->SetCaption("&Alphabet");
    for (TMenuItem* item : {SaveTranslation1, CopyTranslation1, N1, ChangeBGColor1, N2, Alphabet1})
        PopupMenu1->Add(item);

    SetActiveControl(txtText);
    WireEvents();
}

TImage* TfrmGlyphora::MakeCell(int k) {
    auto* cell = new TImage(this);
    cell->SetName("img" + std::to_string(k));
    cell->SetParent(sbTranslation);
    cell->SetBounds(render::cellLeft(k), render::cellTop(k), render::kCellSize, render::kCellSize);
    cell->SetStretch(true);
    cell->SetCenter(true);
    cell->SetTransparent(true);
    cell->SetIncrementalDisplay(true);
    return cell;
}

// Resolved once every component exists. The text box has its text already, so attaching its
// handler renders nothing.
void TfrmGlyphora::WireEvents() {
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    txtText->OnChange = [this](TObject* Sender) { txtTextChange(Sender); };
    sbTranslation->SetPopupMenu(PopupMenu1);
    sbTranslation->OnDblClick = [this](TObject* Sender) { sbTranslationDblClick(Sender); };
    for (int i = 0; i < sbTranslation->ControlCount(); ++i) {
        TControl* cell = sbTranslation->Controls(i);
        cell->SetPopupMenu(PopupMenu1);
        cell->OnDblClick = [this](TObject* Sender) { img1DblClick(Sender); };
    }
    SaveTranslation1->OnClick = [this](TObject* Sender) { img1DblClick(Sender); };
    ChangeBGColor1->OnClick = [this](TObject* Sender) { sbTranslationDblClick(Sender); };
    CopyTranslation1->OnClick = [this](TObject* Sender) { CopyTranslation1Click(Sender); };
    PopupMenu1->OnPopup = [this](TObject* Sender) { PopupMenu1Popup(Sender); };
    FormStorage1->FindStoredValue(kAlphabetValue)->OnRestore = [this](TObject* Sender) {
        FormStorage1AlphabetRestore(Sender);
    };
    FormStorage1->OnRestorePlacement = [this](TObject* Sender) {
        FormStorage1RestorePlacement(Sender);
    };
}

// ---- handlers ----

void TfrmGlyphora::FormCreate(TObject*) {
    LoadBlankPictures();
}

void TfrmGlyphora::txtTextChange(TObject*) {
    RenderText();
}

void TfrmGlyphora::img1DblClick(TObject*) {
    SaveTranslation();
}

void TfrmGlyphora::sbTranslationDblClick(TObject*) {
    ChooseBackground();
}

void TfrmGlyphora::FormStorage1RestorePlacement(TObject*) {
    RestoreText();
}

void TfrmGlyphora::CopyTranslation1Click(TObject*) {
    CopyTranslation();
}

void TfrmGlyphora::PopupMenu1Popup(TObject*) {
    ListAlphabets();
}

void TfrmGlyphora::AlphabetItemClick(TObject* Sender) {
    ChooseAlphabet(dynamic_cast<const TMenuItem*>(Sender));
}

void TfrmGlyphora::FormStorage1AlphabetRestore(TObject*) {
    RestoreAlphabet();
}

// ---- operations ----

std::string TfrmGlyphora::PictureFolder() const {
    return graphics::pictureFolderFor(Application->ExeFolder());
}

void TfrmGlyphora::LoadBlankPictures() {
    const std::string blank = PictureFolder() + std::string(graphics::kBlankPictureName);
    txtText->SetAlign(alClient);
    for (int k = 1; k <= TCellTable::kCount; ++k) {
        imgCells[k]->Picture()->LoadFromFile(blank);
        imgCells[k]->SetTransparent(true);
    }
}

// cellPicturePaths gives the blank picture past the end of the text, so an empty text loads it
// into every cell.
void TfrmGlyphora::RenderText() {
    const auto paths =
        render::cellPicturePaths(PictureFolder(), unicode::fromUtf8(txtText->Text()));
    for (int k = 1; k <= TCellTable::kCount; ++k)
        imgCells[k]->Picture()->LoadFromFile(paths[std::size_t(k - 1)]);
}

// An empty text gets the default one, and the text is rendered in any case, since setting a
// text equal to the box's own renders nothing.
void TfrmGlyphora::RestoreText() {
    if (txtText->Text().empty())
        txtText->SetText(kDefaultText);
    txtTextChange(this);
}

} // namespace glyphora
