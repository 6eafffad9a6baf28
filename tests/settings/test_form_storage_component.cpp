// The form-storage component on a small form of the test's own: the reading rules of stored
// integers, position words and texts, the resolution of StoredProps, and how the component sits
// between the form and the form's own handlers.
#include "core/unicode.h"
#include "support/param_name.h"
#include "test_form_storage_fixture.h"
#include "toolkit/extctrls.h"
#include "toolkit/stdctrls.h"

#include <climits>
#include <string>

namespace glyphora::test {
namespace {

using settings::ParseInteger;
using settings::PositionWord;
using settings::TrimControls;

// Runs the settings' small text readers through tables of cases, then follows a TFormStorage
// through the life of a real form. StoredForm builds that form, and its own handlers write to a
// static log, which outlives the form and shows in which order restoring, closing and destroying
// took place. Each FormStorageTest may first put values in the settings, then creates the form,
// shows, closes or frees it, and compares the log and the stored values. The StoredProps list is
// also static, because the form's constructor copies it; a test has to change it before
// CreateForm.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// The whole text has to be a number: blanks may lead but not follow, a tab counts as no blank, and
// a sign must touch the digits. Hexadecimal is introduced by $, x or 0x in either case. Everything
// else gives nullopt, never a partial result.
TEST_P(ParseIntegerTest, ReadsDecimalAndHexadecimalWithin32Bits) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Decimal numbers must fit a signed 32-bit integer, but hexadecimal ones may use all 32 bits and
// wrap: $80000005 is 2147483653, less 4294967296 gives -2147483643. Width is judged by value, not
// by digits, so $00000000FF is 255 while $100000000 is refused. The last case is a full-width
// digit one, U+FF11, which is not an ASCII digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"123", 123}, IntegerCase{"-123", -123},
                      IntegerCase{"+7", 7}, IntegerCase{"   42", 42}, IntegerCase{"00012", 12},
                      IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
                      IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"-2147483649", std::nullopt},
                      IntegerCase{"99999999999999999999999", std::nullopt}, IntegerCase{"$FF", 255},
                      IntegerCase{"$ff", 255}, IntegerCase{"xFf", 255}, IntegerCase{"XfF", 255},
                      IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31}, IntegerCase{"  $10", 16},
                      IntegerCase{"-$10", -16}, IntegerCase{"$80000005", -2147483643},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$00000000FF", 255},
                      IntegerCase{"$100000000", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"   ", std::nullopt}, IntegerCase{"-", std::nullopt},
                      IntegerCase{"+", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"x", std::nullopt}, IntegerCase{"0x", std::nullopt},
                      IntegerCase{"$G", std::nullopt}, IntegerCase{"12a", std::nullopt},
                      IntegerCase{"42 ", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"- 5", std::nullopt}, IntegerCase{"\t5", std::nullopt},
                      IntegerCase{"--5", std::nullopt}, IntegerCase{"0b101", std::nullopt},
                      IntegerCase{"1e3", std::nullopt}, IntegerCase{"\xEF\xBC\x91", std::nullopt}),
    [](const auto& info) { return test::textName(info.param.text); });

// Words are counted from 1, and asking for one past the end gives an empty text, not an error.
struct WordCase {
    const char* text;
    int n;
    const char* word;
};

class PositionWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(PositionWordTest, SplitsAtRunsOfBlanksAndCommas) {
    EXPECT_EQ(PositionWord(GetParam().text, GetParam().n), GetParam().word)
        << '"' << GetParam().text << "\" word " << GetParam().n;
}

// A run of blanks and commas is one separator, and one at the start makes no empty word: in " ,, 7
// ,8" word 1 is 7 and word 2 is 8. Semicolons and tabs do not separate, so they stay inside the
// word.
INSTANTIATE_TEST_SUITE_P(Texts, PositionWordTest,
                         ::testing::Values(WordCase{"1,2,3,4", 1, "1"}, WordCase{"1,2,3,4", 4, "4"},
                                           WordCase{"1,2,3,4", 5, ""}, WordCase{"-1,-2", 2, "-2"},
                                           WordCase{" ,, 7 ,8", 1, "7"},
                                           WordCase{" ,, 7 ,8", 2, "8"}, WordCase{"a,,b", 2, "b"},
                                           WordCase{"1 2", 2, "2"}, WordCase{"1;2", 1, "1;2"},
                                           WordCase{"1\t2", 1, "1\t2"}, WordCase{"", 1, ""},
                                           WordCase{" , ", 1, ""}, WordCase{"9,", 2, ""}),
                         [](const auto& info) {
                             // The same text appears with several word numbers, and GoogleTest
                             // needs unique names, so the number is part of the name.
                             return test::textName(info.param.text) + "_Word" +
                                    std::to_string(info.param.n);
                         });

struct TrimCase {
    const char* text;
    const char* trimmed;
};

class TrimControlsTest : public ::testing::TestWithParam<TrimCase> {};

// Characters inside the text are left alone, as in "A  B"; a text of blanks alone becomes empty.
TEST_P(TrimControlsTest, DropsCodes0To32AtBothEnds) {
    EXPECT_EQ(TrimControls(GetParam().text), GetParam().trimmed);
}

// The literal is split after \x01 because A and B are hex digits too and would be taken into the
// escape. The é case guards the comparison: its bytes are above 0x7F and negative in a signed
// char, so a signed test against 32 would strip them. 0x7F is a control code but above 32, so it
// stays.
INSTANTIATE_TEST_SUITE_P(Texts, TrimControlsTest,
                         ::testing::Values(TrimCase{"  AB  ", "AB"},
                                           TrimCase{"\t\r\n\x01"
                                                    "AB\x1F",
                                                    "AB"},
                                           TrimCase{"A  B", "A  B"}, TrimCase{"    ", ""},
                                           TrimCase{"", ""}, TrimCase{"\x7F", "\x7F"},
                                           TrimCase{" \xC3\xA9 ", "\xC3\xA9"}),
                         [](const auto& info) { return test::textName(info.param.text); });

// Kept out of the table, whose C strings would end at the first NUL; the length is given for the
// same reason.
TEST(TrimControls, DropsNullsAtTheEnds) {
    EXPECT_EQ(TrimControls(std::string_view("\0A\0", 3)), "A");
}

// Qt's offscreen platform, which the tests run on, has one screen of 800 x 800 pixels.
TEST(ResolutionSuffix, IsTheScreensWidthByItsHeightInBrackets) {
    // The expected suffix is a fixed text, so a screen of another size stops the test here.
    ASSERT_EQ(ScreenSize(), (TSize{800, 800}));
    EXPECT_EQ(settings::ResolutionSuffix(), "(800x800)");
}

// A form with a text box, a picture and a storage component, whose own show, close-query and
// destroy handlers log what they see.
class StoredForm : public TForm {
public:
    // Edit1 starts out as OWN, and the tests store STORED, so the text in the log tells whether a
    // restore had happened by then.
    explicit StoredForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("StoredForm");
        Edit1 = new TEdit(this);
        Edit1->SetName("Edit1");
        Edit1->SetParent(this);
        Edit1->SetText("OWN");
        Image1 = new TImage(this);
        Image1->SetName("Image1");
        Image1->SetParent(this);
        Storage = new TFormStorage(this);
        Storage->SetName("Storage");
        // Joined with IniSection this gives Software\Tests\StoredForm, the path that kFormSection
        // spells out; the two have to change together.
        Storage->IniFileName = "Software\\Tests\\";
        Storage->IniSection = "StoredForm";
        Storage->StoredProps = nextStoredProps;
        OnShow = [this](TObject*) { log.push_back("show " + Edit1->Text()); };
        OnCloseQuery = [this](TObject*, bool& CanClose) {
            log.push_back("closequery");
            CanClose = mayClose;
        };
        // What the form's own destroy handler finds stored by then.
        OnDestroy = [](TObject*) {
            // Reads through a Registry of its own, so the log shows what has really been stored at
            // this moment, or none.
            const auto visible = settings::Registry(settings::Registry::defaultPath())
                                     .readString("Software\\Tests\\StoredForm", "Visible");
            log.push_back("destroy, Visible " + visible.value_or("none"));
        };
    }

    static inline std::vector<std::string> nextStoredProps;
    static inline std::vector<std::string> log;
    TEdit* Edit1;
    TImage* Image1;
    TFormStorage* Storage;
    // The answer of the form's own close-query handler; false keeps the form open.
    bool mayClose = true;
};

class FormStorageTest : public ConfigFolderTest {
protected:
    static constexpr std::string_view kFormSection = "Software\\Tests\\StoredForm";

    // Both lists are static and would otherwise carry over from one test to the next.
    void SetUp() override {
        ConfigFolderTest::SetUp();
        StoredForm::log.clear();
        StoredForm::nextStoredProps = {"Edit1.Text"};
    }
    // Freeing a form can itself store values, so it happens before the base class tears down. A
    // test that frees the form must set the pointer to null, or it would be freed twice here.
    void TearDown() override {
        if (form)
            form->Free();
        ConfigFolderTest::TearDown();
    }
    std::optional<std::string> FormValue(std::string_view name) const {
        return Settings().readString(kFormSection, name);
    }
    // The names that follow Visible in the form's section, in file order. This relies on the
    // component writing its stored properties after Visible. A registry text that does not parse
    // makes std::get throw and fails the test.
    std::vector<std::string> StoredPropertyNames() const {
        std::vector<std::string> names;
        bool afterVisible = false;
        auto parsed = settings::parseRegistryText(RegistryText());
        for (const auto& key : std::get<settings::RegistryDocument>(parsed).keys())
            if (unicode::asciiEqualIgnoringCase(key.path, kFormSection))
                for (const auto& value : key.values) {
                    // Tested before the flag is updated, so Visible itself is left out.
                    if (afterVisible)
                        names.push_back(value.name);
                    afterVisible = afterVisible || value.name == "Visible";
                }
        return names;
    }

    StoredForm* form = nullptr;
};

TEST_F(FormStorageTest, ResolvesStoredPropsOnceTheFormHasLoaded) {
    // Three of the eight entries resolve. Blanks around either part are ignored, and edit1.COLOR
    // finds its property without regard to case but is stored under the proper names, as
    // Edit1_Color. Unknown components, unknown properties and entries lacking a part are skipped
    // without an error.
    StoredForm::nextStoredProps = {" Edit1 . Text ", "Nobody.Text", "Edit1.NoSuchProperty",
                                   ".Text",          "Edit1.",      "Edit1",
                                   "edit1.COLOR",    "Image1.Color"};
    Application->CreateForm(form);
    // Set after the form was created, so the 255 found below proves that the value is read when
    // storing, not when the entry is resolved.
    form->Image1->SetColor(clRed);
    form->Show();
    form->Close();
    EXPECT_EQ(StoredPropertyNames(),
              (std::vector<std::string>{"Edit1_Text", "Edit1_Color", "Image1_Color"}));
    EXPECT_EQ(FormValue("Edit1_Text"), "OWN");
    EXPECT_EQ(FormValue("Edit1_Color"), std::to_string(form->Edit1->Color()));
    EXPECT_EQ(FormValue("Image1_Color"), "255");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormStorageTest, AnUnreadableStoredPropertyKeepsItsValueWithoutAWord) {
    // A dword where a string is expected. The text keeps its value, and the next property must
    // still be restored: 255 is clRed.
    Settings().write(kFormSection, "Edit1_Text", settings::Value::dword(5));
    Settings().writeString(kFormSection, "Edit1_Color", "255");
    StoredForm::nextStoredProps = {"Edit1.Text", "Edit1.Color"};
    Application->CreateForm(form);
    form->Show();
    EXPECT_EQ(form->Edit1->Text(), "OWN");
    EXPECT_EQ(form->Edit1->Color(), clRed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormStorageTest, RestoresBeforeTheFormsOwnShowHandler) {
    Settings().writeString(kFormSection, "Edit1_Text", "STORED");
    Application->CreateForm(form);
    form->Show();
    // The handler already sees STORED, so the restore came first.
    EXPECT_EQ(StoredForm::log, std::vector<std::string>{"show STORED"});
}

TEST_F(FormStorageTest, StoresOnlyWhenTheFormsOwnCloseQueryLetsItClose) {
    Application->CreateForm(form);
    form->Show();
    form->mayClose = false;
    form->Close();
    // The refused close must leave nothing behind, not even Visible.
    EXPECT_EQ(FormValue("Visible"), std::nullopt);
    form->mayClose = true;
    form->Close();
    EXPECT_EQ(FormValue("Visible"), "0");
    form->Free();
    form = nullptr;
    // Both attempts asked the form's own handler, and the value was there before its destroy
    // handler ran.
    EXPECT_EQ(StoredForm::log, (std::vector<std::string>{"show OWN", "closequery", "closequery",
                                                         "destroy, Visible 0"}));
    EXPECT_EQ(FormValue("Visible"), "0");
}

TEST_F(FormStorageTest, ADestructionWithoutAStoreStoresBeforeTheFormsOwnDestroyHandler) {
    Application->CreateForm(form);
    form->Show();
    form->Free();
    form = nullptr;
    // No closequery in the log, as Free does not ask. Visible is 1 here, against 0 after a close,
    // because the form was still showing.
    EXPECT_EQ(StoredForm::log, (std::vector<std::string>{"show OWN", "destroy, Visible 1"}));
}

TEST_F(FormStorageTest, GivesTheFormItsOwnHandlersBackWhenDestroyed) {
    Settings().writeString(kFormSection, "Edit1_Text", "STORED");
    Application->CreateForm(form);
    // Freed before the form is shown, so neither restoring nor storing may happen, yet each of the
    // form's own handlers must still run once. A handler left pointing at the freed component
    // would be called by Show.
    form->Storage->Free();
    form->Storage = nullptr;
    form->Show();
    EXPECT_EQ(StoredForm::log, std::vector<std::string>{"show OWN"});
    form->Close();
    form->Free();
    form = nullptr;
    EXPECT_EQ(StoredForm::log,
              (std::vector<std::string>{"show OWN", "closequery", "destroy, Visible none"}));
}

TEST_F(FormStorageTest, AnInactiveComponentNeitherRestoresNorStores) {
    Settings().writeString(kFormSection, "Edit1_Text", "STORED");
    Application->CreateForm(form);
    // Unlike in the test above the component still exists; switched off before Show, it must let
    // the form's handlers run and leave both the text and the settings alone.
    form->Storage->Active = false;
    form->Show();
    EXPECT_EQ(form->Edit1->Text(), "OWN");
    form->Close();
    form->Free();
    form = nullptr;
    EXPECT_EQ(StoredForm::log,
              (std::vector<std::string>{"show OWN", "closequery", "destroy, Visible none"}));
}

} // namespace
} // namespace glyphora::test
