// The application frame and the toolkit's small rules: the error box text, what the frame does
// with each kind of exception, scaling, component names.
#include "core/errors.h"
#include "support/param_name.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace glyphora {
namespace {

struct FullStopCase {
    const char* message;
    const char* shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<FullStopCase> {};

// The last character decides, by its place in the character order relative to the full stop. A
// slash comes just after it, so "a/" gains one; a hyphen comes just before it, so "a-" stays as it
// is. The accented letter ends in byte 0xA9, which is negative as a signed char and must still
// count as coming after. An empty message stays empty.
TEST_P(ErrorBoxTextTest, AddsAFullStopOnlyAfterCharactersThatComeAfterIt) {
    EXPECT_EQ(TApplication::ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest,
                         ::testing::Values(FullStopCase{"abc", "abc."},
                                           FullStopCase{"abc.", "abc."},
                                           FullStopCase{"abc!", "abc!"},
                                           FullStopCase{"abc )", "abc )"}, FullStopCase{"", ""},
                                           FullStopCase{"Code 8", "Code 8."},
                                           FullStopCase{"a/", "a/."}, FullStopCase{"a-", "a-"},
                                           FullStopCase{"Stream read error", "Stream read error."},
                                           FullStopCase{"caf\xC3\xA9", "caf\xC3\xA9."}),
                         [](const auto& info) { return test::textName(info.param.message); });

// Collects each caption and text that the frame would show. The box captures the fixture, so
// TearDown removes it before the fixture is gone.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->SetErrorBox([this](const std::string& caption, const std::string& text) {
            shown.emplace_back(caption, text);
        });
    }
    void TearDown() override { Application->SetErrorBox({}); }
    std::vector<std::pair<std::string, std::string>> shown;
};

// Dispatch catches what the handler throws and returns false. The exceptions' own messages carry
// no full stop here; the box text adds it.
TEST_F(FrameTest, ShowsTheProgramsErrorsWithTheTitleAsCaption) {
    EXPECT_FALSE(Application->Dispatch([] { throw EFOpenError("/x/img/blank.bmp"); }));
    EXPECT_FALSE(Application->Dispatch([] { throw EInvalidGraphic(); }));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Glyphora");
    EXPECT_EQ(shown[0].second, "Cannot open file /x/img/blank.bmp.");
    EXPECT_EQ(shown[1].second, "Bitmap image is not valid.");
}

// Exceptions from outside the program's own hierarchy are caught as well. For bad_alloc the box
// shows a fixed sentence in place of the library's what() text.
TEST_F(FrameTest, ShowsStandardExceptionsToo) {
    EXPECT_FALSE(Application->Dispatch([] { throw std::runtime_error("disk on fire"); }));
    EXPECT_FALSE(Application->Dispatch([] { throw std::bad_alloc(); }));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].second, "disk on fire.");
    EXPECT_EQ(shown[1].second, "Out of memory.");
}

// The result is still false, so a caller can tell that the handler was cut short although no box
// appeared.
TEST_F(FrameTest, DropsASilentAbort) {
    EXPECT_FALSE(Application->Dispatch([] { throw EAbort(); }));
    EXPECT_TRUE(shown.empty());
}

TEST_F(FrameTest, AHandlerThatEndsNormallyShowsNothing) {
    int ran = 0;
    EXPECT_TRUE(Application->Dispatch([&] { ++ran; }));
    TObject* sender = nullptr;
    TObject object;
    EXPECT_TRUE(Application->Dispatch([&](TObject* s) { sender = s; }, &object));
    // An event with no handler set counts as a normal end: the result is true and nothing is
    // shown.
    EXPECT_TRUE(Application->Dispatch(TNotifyEvent{}, &object));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(sender, &object);
    EXPECT_TRUE(shown.empty());
}

struct ScaleCase {
    int value, m, d, scaled;
};

class ScaleValueTest : public ::testing::TestWithParam<ScaleCase> {};

// The result is value * m / d, rounded. 120 * 16 / 13 is 147.69 and gives 148, while 55 * 15 / 13
// is 63.46 and gives 63. The halves go outwards on both sides of zero: 13 * 3 / 2 is 19.5 and
// gives 20, and -13 gives -20.
TEST_P(ScaleValueTest, RoundsToTheNearestPixelHalvesAwayFromZero) {
    const ScaleCase c = GetParam();
    EXPECT_EQ(ScaleValue(c.value, c.m, c.d), c.scaled);
}

INSTANTIATE_TEST_SUITE_P(Edges, ScaleValueTest,
                         ::testing::Values(ScaleCase{611, 13, 13, 611}, ScaleCase{611, 16, 13, 752},
                                           ScaleCase{65, 16, 13, 80}, ScaleCase{120, 16, 13, 148},
                                           ScaleCase{13, 3, 2, 20}, ScaleCase{-13, 3, 2, -20},
                                           ScaleCase{-11, 16, 13, -14}, ScaleCase{0, 16, 13, 0},
                                           ScaleCase{55, 15, 13, 63}),
                         [](const auto& info) {
                             // GoogleTest needs a different name for each case, so all three
                             // inputs go into it; 611 and 13 both occur twice as the value.
                             const ScaleCase& c = info.param;
                             return test::numberName(c.value) + "Times" + test::numberName(c.m) +
                                    "Over" + test::numberName(c.d);
                         });

TEST(ComponentTest, OwnerFindsByNameWithoutRegardToCaseAndFreesItsComponents) {
    // Static because a member function of a local class cannot use the test's automatic variables.
    // It therefore outlives one run, and is set back to 0 below for when the test is repeated.
    static int freed = 0;
    struct Counted : TComponent {
        using TComponent::TComponent;
        ~Counted() override { ++freed; }
    };
    freed = 0;
    auto* owner = new TComponent(nullptr);
    auto* a = new Counted(owner);
    a->SetName("txtText");
    auto* b = new Counted(owner);
    b->SetName("img1");
    EXPECT_EQ(owner->FindComponent("TXTTEXT"), a);
    EXPECT_EQ(owner->FindComponent("Img1"), b);
    // Neither an empty name nor the mere beginning of one, "img" for "img1", is a match.
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    EXPECT_EQ(owner->FindComponent("img"), nullptr);
    ASSERT_EQ(owner->ComponentCount(), 2);
    // A component freed on its own must leave its owner's list, or the owner would free it again.
    // The final count of 2 is one destructor for b here and one for a when the owner goes.
    b->Free();
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner->Free();
    EXPECT_EQ(freed, 2);
}

} // namespace
} // namespace glyphora
