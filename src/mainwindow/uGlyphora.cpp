#include "mainwindow/uGlyphora.h"

#include "graphics/picture_folder.h"
#include "settings/form_storage.h"

#include <QString>

namespace glyphora {

TfrmGlyphora* frmGlyphora = nullptr;

namespace {

// Left edges of the ten columns and top edges of the four rows, in the picture area's inner
// coordinates. The uneven steps are the window's own and are kept exactly.
constexpr int kColumnX[10] = {4, 65, 126, 187, 247, 307, 367, 428, 488, 548};
constexpr int kRowY[4] = {5, 63, 123, 181};
constexpr int kCellSize = 55;

constexpr TImage* TfrmGlyphora::*kCells[TCellTable::kCount] = {
    &TfrmGlyphora::img1,  &TfrmGlyphora::img2,  &TfrmGlyphora::img3,  &TfrmGlyphora::img4,
    &TfrmGlyphora::img5,  &TfrmGlyphora::img6,  &TfrmGlyphora::img7,  &TfrmGlyphora::img8,
    &TfrmGlyphora::img9,  &TfrmGlyphora::img10, &TfrmGlyphora::img11, &TfrmGlyphora::img12,
    &TfrmGlyphora::img13, &TfrmGlyphora::img14, &TfrmGlyphora::img15, &TfrmGlyphora::img16,
    &TfrmGlyphora::img17, &TfrmGlyphora::img18, &TfrmGlyphora::img19, &TfrmGlyphora::img20,
    &TfrmGlyphora::img21, &TfrmGlyphora::img22, &TfrmGlyphora::img23, &TfrmGlyphora::img24,
    &TfrmGlyphora::img25, &TfrmGlyphora::img26, &TfrmGlyphora::img27, &TfrmGlyphora::img28,
    &TfrmGlyphora::img29, &TfrmGlyphora::img30, &TfrmGlyphora::img31, &TfrmGlyphora::img32,
    &TfrmGlyphora::img33, &TfrmGlyphora::img34, &TfrmGlyphora::img35, &TfrmGlyphora::img36,
    &TfrmGlyphora::img37, &TfrmGlyphora::img38, &TfrmGlyphora::img39, &TfrmGlyphora::img40,
};

std::string PictureFolder() {
    return graphics::pictureFolderFor(Application->ExeFolder());
}

} // namespace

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

    auto makeCell = [this](int k) {
        auto* cell = new TImage(this);
        cell->SetName("img" + std::to_string(k));
        cell->SetParent(sbTranslation);
        cell->SetBounds(kColumnX[(k - 1) % 10], kRowY[(k - 1) / 10], kCellSize, kCellSize);
        cell->SetStretch(true);
        cell->SetCenter(true);
        cell->SetTransparent(true);
        cell->SetIncrementalDisplay(true);
        this->*kCells[k - 1] = cell;
    };
    for (int k = 1; k <= 10; ++k)
        makeCell(k);

    txtText = new TEdit(this);
    txtText->SetName("txtText");
    txtText->SetParent(this);
    txtText->SetBounds(0, 251, 609, 21);
    txtText->SetCharCase(ecUpperCase);
    txtText->SetMaxLength(40);
    txtText->SetText(kDefaultText);

    for (int k = 11; k <= TCellTable::kCount; ++k)
        makeCell(k);

    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");
    ColorDialog1->Ctl3D = true;

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    SaveDialog1->DefaultExt = ".bmp";
    SaveDialog1->Filter = "Bitmap Files|*.bmp";
    SaveDialog1->FilterIndex = 1;
    SaveDialog1->Options = {ofOverwritePrompt, ofHideReadOnly};

    FormStorage1 = new TFormStorage(this);
    FormStorage1->SetName("FormStorage1");
    FormStorage1->IniFileName = "Software\\Quendra\\Korrin\\For Fun\\";
    FormStorage1->IniSection = "Glyphora";
    FormStorage1->Options = {fpPosition, fpActiveControl};
    FormStorage1->StoredProps = {"sbTranslation.Color", "txtText.Text"};
    FormStorage1->Version = 0;

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    SaveTranslation1 = new TMenuItem(this);
    SaveTranslation1->SetName("SaveTranslation1");
    SaveTranslation1->SetCaption("&Save Translation");
    PopupMenu1->Add(SaveTranslation1);
    N1 = new TMenuItem(this);
    N1->SetName("N1");
    N1->SetCaption("-");
    PopupMenu1->Add(N1);
    ChangeBGColor1 = new TMenuItem(this);
    ChangeBGColor1->SetName("ChangeBGColor1");
    ChangeBGColor1->SetCaption("&Change BG Color");
    PopupMenu1->Add(ChangeBGColor1);

    // References between components and the event wiring are resolved once every component
    // exists. The text box has its text already, so attaching its handler renders nothing.
    SetActiveControl(txtText);
    sbTranslation->SetPopupMenu(PopupMenu1);
    sbTranslation->OnDblClick = [this](TObject* Sender) { sbTranslationDblClick(Sender); };
    for (TImage* TfrmGlyphora::*cell : kCells) {
        (this->*cell)->SetPopupMenu(PopupMenu1);
        (this->*cell)->OnDblClick = [this](TObject* Sender) { img1DblClick(Sender); };
    }
    txtText->OnChange = [this](TObject* Sender) { txtTextChange(Sender); };
    SaveTranslation1->OnClick = [this](TObject* Sender) { img1DblClick(Sender); };
    ChangeBGColor1->OnClick = [this](TObject* Sender) { sbTranslationDblClick(Sender); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    FormStorage1->OnRestorePlacement = [this](TObject* Sender) {
        FormStorage1RestorePlacement(Sender);
    };
}

void TfrmGlyphora::FormCreate(TObject*) {
    const std::string blank = PictureFolder() + std::string(graphics::kBlankPictureName);
    txtText->SetAlign(alClient);
    for (int k = 1; k <= TCellTable::kCount; ++k)
        imgCells[k] = this->*kCells[k - 1];
    for (int k = 1; k <= TCellTable::kCount; ++k) {
        imgCells[k]->Picture()->LoadFromFile(blank);
        imgCells[k]->SetTransparent(true);
    }
}

void TfrmGlyphora::txtTextChange(TObject*) {
    const std::string folder = PictureFolder();
    const std::u32string text = QString::fromStdString(txtText->Text()).toStdU32String();
    // cellPicturePath gives the blank picture past the end of the text, so an empty text
    // loads it into every cell.
    for (int k = 1; k <= TCellTable::kCount; ++k)
        imgCells[k]->Picture()->LoadFromFile(graphics::cellPicturePath(folder, text, k));
}

} // namespace glyphora
