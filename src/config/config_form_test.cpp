/*
 * Drives the configuration window through a headless user interface against a league in a
 * temporary folder. Each test opens the window, types or clicks, and then compares up to three
 * things: the record in the table, the shared buffer league.config.buf and what the window shows
 * or reports. Table and buffer are looked at separately because a refused update must leave both
 * alone and a successful one must change both. The parameterised suite further down runs the same
 * steps for values at and just beyond the ends of each range.
 */
#include "config/config_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "platform/ui/headless.h"
#include "testing/temp_dir.h"
#include "undo/steps.h"

namespace ludrix {
namespace {

using db::ConfigRecord;

// The members' order matters: they are destroyed in reverse, so the form goes before the harness
// and the league it refers to, and the temporary folder goes last.
class ConfigWindow : public ::testing::Test {
protected:
    ConfigWindow() { league.openOrCreate(); }

    // The Config record as stored (read without touching the shared buffer).
    std::optional<ConfigRecord> stored() {
        // Goes to the table itself and unpacks into a local record. Reading through
        // league.config.buf would overwrite the very buffer the tests compare with the result.
        auto& t = league.config.table();
        t.setIndex("IDIndex");
        t.seek(store::Compare::Equal, {std::string("X")});
        // Without a record the result is empty, so tests that write *stored() rely on the record
        // openOrCreate() has made.
        if (t.eof()) return std::nullopt;
        std::array<uint8_t, ConfigRecord::kLength> bytes{};
        t.retrieve(bytes);
        ConfigRecord r;
        db::unpack(bytes, r);
        return r;
    }
    long long storedCount() { return league.config.table().count(); }

    void open() {
        // A second call replaces the earlier form; the new one is constructed before the old one
        // is destroyed.
        form = std::make_unique<ConfigForm>(h.rt, league);
        form->show();
        h.runUntilIdle();
    }
    // Clicks a control, then answers the message boxes it is expected to bring up.
    void click(const ui::Control& c, std::initializer_list<int> answers = {}) {
        h.click(c);
        for (int a : answers) h.answer(a);
        h.runUntilIdle();
    }
    const ui::Control* focused() const { return form->activeControl(); }

    testing::TempDir dir;
    db::League league;
    ui::Harness h;
    std::unique_ptr<ConfigForm> form;
};

TEST_F(ConfigWindow, LayoutAndTabOrder) {
    open();
    EXPECT_EQ(form->caption(), "Config");
    EXPECT_EQ((std::array{form->top(), form->left(), form->height(), form->width()}),
              (std::array{0, 15, 25, 65}));
    // Listed in tab order, since the same table gives the expected walk below. Index 14 is absent
    // because it belongs to Label11, which Tab passes over.
    struct Place {
        const ui::Control* c;
        int top, left, width, tab;
    } places[] = {
        {&form->TxtTitle, 1, 16, 36, 0},         {&form->TxtHolePoints, 5, 16, 6, 1},
        {&form->TxtTeamPoints, 7, 16, 8, 2},     {&form->TxtHcapNumber, 9, 16, 8, 3},
        {&form->TxtHcapPercent, 11, 16, 8, 4},   {&form->TxtHandicapCap, 13, 16, 8, 5},
        {&form->TxtHighDrop, 15, 16, 8, 6},      {&form->TxtLowDrop, 17, 16, 8, 7},
        {&form->TxtNoShowPenalty, 5, 45, 10, 8}, {&form->TxtBuFiles, 7, 45, 10, 9},
        {&form->TxtLines, 9, 45, 10, 10},        {&form->TxtLabelLines, 11, 45, 4, 11},
        {&form->TxtLabelLength, 13, 45, 4, 12},  {&form->TxtLabelColumns, 15, 45, 4, 13},
        {&form->CmdUpdate, 19, 28, 12, 15},      {&form->CmdNoUpdate, 19, 44, 12, 16},
    };
    for (const Place& p : places) {
        EXPECT_EQ((std::array{p.c->top(), p.c->left(), p.c->width(), p.c->tabIndex()}),
                  (std::array{p.top, p.left, p.width, p.tab}))
            << p.c->name();
    }
    EXPECT_EQ(form->Label8.caption(), "BackUps Retained:");
    EXPECT_EQ((std::array{form->Label8.top(), form->Label8.left(), form->Label8.width()}),
              (std::array{7, 27, 17}));
    EXPECT_EQ(form->CmdNoUpdate.caption(), "&No UpDate");

    // Tab walks the boxes in the order of the table above.
    std::vector<const ui::Control*> walk{focused()};
    // The walk starts with the control focused on opening, so 15 presses give the 16 stops of the
    // table.
    for (int i = 0; i < 15; ++i) {
        h.press(ui::key::Tab);
        h.runUntilIdle();
        walk.push_back(focused());
    }
    std::vector<const ui::Control*> expected;
    for (const Place& p : places) expected.push_back(p.c);
    EXPECT_EQ(walk, expected);
}

TEST_F(ConfigWindow, LoadShowsTheStoredSettings) {
    ConfigRecord r;
    r.Title = "Tuesday Night League";
    r.NoshowPenalty = -2;
    r.Lines = 66;
    league.config.buf = r;
    // The seek makes the stored record the current one, which update() then overwrites with the
    // buffer.
    league.config.setIndex("IDIndex");
    league.config.seekEqual({std::string("X")});
    league.config.update();
    league.config.buf = ConfigRecord{};  // the window reads the record itself

    open();
    // The expected text goes through Text<40> as well, because the field holds 40 characters and
    // the box shows them all, not just the words typed.
    EXPECT_EQ(form->TxtTitle.text(), db::Text<40>("Tuesday Night League").str());
    // The title, the no-show penalty and the lines were set above; the other rows are the defaults
    // of a new ConfigRecord.
    struct Shown {
        const ui::TextBox& box;
        const char* text;
    } shown[] = {
        {form->TxtHolePoints, " 2"},   {form->TxtTeamPoints, " 4"},
        {form->TxtHcapNumber, " 5"},   {form->TxtHcapPercent, " 80"},
        {form->TxtHandicapCap, " 99"}, {form->TxtHighDrop, " 0"},
        {form->TxtLowDrop, " 0"},      {form->TxtNoShowPenalty, "-2"},
        {form->TxtBuFiles, " 10"},     {form->TxtLines, " 66"},
        {form->TxtLabelLines, " 6"},   {form->TxtLabelLength, " 40"},
        {form->TxtLabelColumns, " 1"},
    };
    for (const Shown& s : shown) EXPECT_EQ(s.box.text(), s.text) << s.box.name();
    EXPECT_EQ(league.config.buf, r);
    // The 40-character title in its 36-cell box is seen from its start.
    bool seen = false;
    for (const std::string& row : h.screenText()) {
        // The label covers columns 3 to 14 and the box starts at 16, which gives the single blank
        // after the colon. A box scrolled to the title's end would have lost the first letters and
        // the row would not match.
        seen = seen || row.find("League Name: Tuesday Night League") != std::string::npos;
    }
    EXPECT_TRUE(seen);
}

// Update is a step: Undo puts the settings back, in the table and in use, and an open
// window shows them.
TEST_F(ConfigWindow, UpdateIsAStepAndRefillShowsWhatUndoPutBack) {
    const ConfigRecord before = league.config.buf;
    open();
    form->TxtTitle.setText("Sunday League");
    form->TxtHolePoints.setText("3");
    click(form->CmdUpdate);
    EXPECT_EQ(undo::listSteps(league),
              (std::vector<undo::StepInfo>{{"Update configuration", false}}));
    // The first window closed itself after the update. This one loads the new settings, so the
    // undo happens behind an open window and Refill() has something to correct.
    open();
    ASSERT_TRUE(undo::undoStep(league).done);
    form->Refill();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(league.config.buf, before);
    EXPECT_EQ(form->TxtTitle.text(), before.Title.str());
    EXPECT_EQ(form->TxtHolePoints.text(), str(before.HolePoints));
}

TEST_F(ConfigWindow, UpdateStoresEverySettingAndCloses) {
    open();
    form->TxtTitle.setText("Marlowby Thursday Twilight League And Friends Of The Club");
    // The checked settings mostly sit on an end of their range, such as 20, 50, 19 and 1. Others
    // show that unchecked settings may be zero or negative, and that text after a number is
    // dropped.
    struct Typed {
        ui::TextBox& box;
        const char* text;
    } typed[] = {
        {form->TxtHolePoints, "-3"},
        {form->TxtTeamPoints, "0"},
        {form->TxtHcapNumber, "20"},
        {form->TxtHcapPercent, "50"},
        {form->TxtHandicapCap, "12.5"},
        {form->TxtHighDrop, "19"},
        {form->TxtLowDrop, "abc"},
        {form->TxtNoShowPenalty, "-7"},
        {form->TxtBuFiles, "1"},
        {form->TxtLines, "0"},
        {form->TxtLabelLines, "-1"},
        {form->TxtLabelLength, "13.5"},
        {form->TxtLabelColumns, "3 across"},
    };
    for (const Typed& t : typed) t.box.setText(t.text);
    click(form->CmdUpdate);

    EXPECT_TRUE(h.messages().empty());
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(h.rt.notice(), "Configuration updated");
    ConfigRecord expected;
    expected.Title = "Marlowby Thursday Twilight League And Fr";  // cut to 40
    expected.HolePoints = -3;
    expected.TeamPoints = 0;
    expected.hcapnumber = 20;
    expected.hcappercent = 50;
    expected.HandicapCap = 12;  // halves go to the even neighbour
    expected.HighDrop = 19;
    expected.LowDrop = 0;  // no number counts as 0
    expected.NoshowPenalty = -7;
    expected.Bufiles = 1;
    expected.Lines = 0;
    expected.LabelLines = -1;
    // 13.5 goes up to 14 where 12.5 above went down to 12: in both cases the even neighbour wins.
    expected.LabelLength = 14;
    expected.LabelColumns = 3;
    EXPECT_EQ(stored(), expected);
    // The existing record was updated in place; an insert would have made a second one.
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(league.config.buf, expected);
}

struct RangeCase {
    const char* box;
    const char* typed;
    const char* message;  // nullptr: accepted
};

// Inherits the fixture, so each parameter set gets a fresh folder, league and harness.
class ConfigRange : public ConfigWindow, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ConfigRange, RefusedValuesAreNotWrittenAndKeepTheWindowOpen) {
    const RangeCase& c = GetParam();
    const ConfigRecord before = *stored();
    open();
    auto* box = dynamic_cast<ui::TextBox*>(form->control(c.box));
    // Catches a control name in the table that is misspelt or does not belong to a text box.
    ASSERT_NE(box, nullptr);
    box->setText(c.typed);
    if (c.message) {
        click(form->CmdUpdate, {ui::kOk});
        EXPECT_EQ(h.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(focused(), box);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(league.config.buf, before);  // the settings in use are those on disk
    } else {
        click(form->CmdUpdate);
        EXPECT_TRUE(h.messages().empty());
        EXPECT_FALSE(form->loaded());
        // An accepted value has to differ from the default for this to hold. That is why the upper
        // end of the handicap cap is tried with 98: 99 is what a new record already has.
        EXPECT_NE(stored(), before);
        EXPECT_EQ(stored(), league.config.buf);
    }
}

// These repeat the messages of the range checks word for word; the comparison is exact, so a
// change of wording there has to be made here too.
constexpr const char* kCap = "Handicap Cap Must Be an Integer from 1 to 99";
constexpr const char* kWeeks = "Handicap Weeks must be an integer ranging from 1 to 20";
constexpr const char* kBackups = "Backups Retained Must be an integer ranging from 1 to 20";
constexpr const char* kHigh = "High Scores Dropped must be a number ranging from 0 to 19";
constexpr const char* kLow = "Low Scores Dropped must be a number ranging from 0 to 19";
constexpr const char* kPercent = "Handicap Percent Must Be an Integer ranging from 50 to 100";

// Some refusals depend on the conversion that comes before the check. "99.5" rounds to the even
// 100 and is past the cap's limit of 99, while "x", "none" and an empty box count as 0, below the
// lower ends of 1 and 50. The last two rows use settings without a range check, which accept the
// whole 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    BothEnds, ConfigRange,
    ::testing::Values(
        RangeCase{"TxtHandicapCap", "98", nullptr}, RangeCase{"TxtHandicapCap", "1", nullptr},
        RangeCase{"TxtHandicapCap", "0", kCap}, RangeCase{"TxtHandicapCap", "100", kCap},
        RangeCase{"TxtHandicapCap", "99.5", kCap}, RangeCase{"TxtHandicapCap", "x", kCap},
        RangeCase{"TxtHcapNumber", "20", nullptr}, RangeCase{"TxtHcapNumber", "1", nullptr},
        RangeCase{"TxtHcapNumber", "21", kWeeks}, RangeCase{"TxtHcapNumber", "0", kWeeks},
        RangeCase{"TxtHcapNumber", "", kWeeks}, RangeCase{"TxtBuFiles", "20", nullptr},
        RangeCase{"TxtBuFiles", "1", nullptr}, RangeCase{"TxtBuFiles", "21", kBackups},
        RangeCase{"TxtBuFiles", "0", kBackups}, RangeCase{"TxtBuFiles", "none", kBackups},
        RangeCase{"TxtHighDrop", "19", nullptr}, RangeCase{"TxtHighDrop", "20", kHigh},
        RangeCase{"TxtHighDrop", "-1", kHigh}, RangeCase{"TxtLowDrop", "19", nullptr},
        RangeCase{"TxtLowDrop", "20", kLow}, RangeCase{"TxtLowDrop", "-1", kLow},
        RangeCase{"TxtHcapPercent", "50", nullptr}, RangeCase{"TxtHcapPercent", "100", nullptr},
        RangeCase{"TxtHcapPercent", "49", kPercent}, RangeCase{"TxtHcapPercent", "101", kPercent},
        RangeCase{"TxtHcapPercent", "", kPercent}, RangeCase{"TxtHolePoints", "-32768", nullptr},
        RangeCase{"TxtLines", "32767", nullptr}));

// Both settings are out of range. The cap is reported first although its box follows the percent
// box in tab order, so it is the order of the checks that decides here.
TEST_F(ConfigWindow, OnlyTheFirstFailedCheckIsShown) {
    const ConfigRecord before = *stored();
    open();
    form->TxtHandicapCap.setText("0");
    form->TxtHcapPercent.setText("40");
    click(form->CmdUpdate, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{kCap});
    EXPECT_EQ(focused(), &form->TxtHandicapCap);

    // With the cap corrected, the second failure comes to light. The log is cleared so that the
    // earlier message does not count in the comparison.
    form->TxtHandicapCap.setText("30");
    h.rt.clearDialogLog();
    click(form->CmdUpdate, {ui::kOk});
    EXPECT_EQ(h.messages(), std::vector<std::string>{kPercent});
    EXPECT_EQ(focused(), &form->TxtHcapPercent);
    EXPECT_EQ(stored(), before);

    // Leaving without storing keeps the settings in use as they are on disk.
    click(form->CmdNoUpdate);
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(league.config.buf, before);
    EXPECT_EQ(stored(), before);
}

TEST_F(ConfigWindow, NoUpdateWritesNothing) {
    const ConfigRecord before = *stored();
    open();
    form->TxtTitle.setText("Changed");
    form->TxtLines.setText("40");
    click(form->CmdNoUpdate);
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(league.config.buf, before);
    // The notice belongs to a successful update, so its absence shows that the other button did
    // not go through the storing path.
    EXPECT_EQ(h.rt.notice(), "");
}

TEST_F(ConfigWindow, AMissingRecordIsInsertedOnUpdate) {
    league.config.setIndex("IDIndex");
    league.config.seekEqual({std::string("X")});
    league.config.remove();
    ASSERT_EQ(storedCount(), 0);
    // With no record to load, loading leaves the buffer as it is. The unusual value 55 therefore
    // shows up in the box and can be followed into the inserted record.
    league.config.buf.Lines = 55;  // the buffer is shown as it is

    open();
    EXPECT_EQ(form->TxtLines.text(), " 55");
    click(form->CmdUpdate);
    EXPECT_TRUE(h.messages().empty());
    ASSERT_EQ(storedCount(), 1);
    EXPECT_EQ(stored()->Lines, 55);
    // The key has to come from the buffer along with the settings, or a later search for "X" would
    // not find the new record.
    EXPECT_EQ(stored()->RcdType, "X");
}

TEST_F(ConfigWindow, ANumberThatDoesNotFitIsRefusedNamingTheBox) {
    const ConfigRecord before = *stored();
    // The message quotes the number as it was read, not as typed: "1E9" appears as 1000000000. For
    // the handicap cap this also shows that the overflow is reported in place of the range
    // message.
    struct Case {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"TxtLines", "40000", "Print Lines/Page: 40000 does not fit (-32768 to 32767)"},
        {"TxtNoShowPenalty", "-32769", "NoShow Penalty: -32769 does not fit (-32768 to 32767)"},
        {"TxtHandicapCap", "1E9", "Handicap Cap: 1000000000 does not fit (-32768 to 32767)"},
        {"TxtLabelColumns", "32767.5",  // rounds to 32768
         "Label Columns: 32767.5 does not fit (-32768 to 32767)"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = dynamic_cast<ui::TextBox*>(form->control(c.box));
        ASSERT_NE(box, nullptr);
        const std::string old = box->text();
        box->setText(c.typed);
        h.rt.clearDialogLog();
        click(form->CmdUpdate, {ui::kOk});
        ASSERT_EQ(h.messages().size(), 1u);
        EXPECT_EQ(h.messages()[0], c.message);
        EXPECT_EQ(focused(), box);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(league.config.buf, before);
        // The window stays open for the next case, so the bad value has to go. Left in TxtLines,
        // 40000 would be converted ahead of TxtLabelColumns and reported in its place.
        box->setText(old);
    }
}

TEST_F(ConfigWindow, TypedThroughTheKeyboard) {
    open();
    // The box shows " 0" at first. End and Back remove the digit, so typing 7 gives " 7"; without
    // them the 0 would remain part of the text.
    h.click(form->TxtHighDrop);
    h.press(ui::key::End);
    h.press(ui::key::Back);
    h.type("7");
    click(form->CmdUpdate);
    EXPECT_EQ(stored()->HighDrop, 7);
}

}  // namespace
}  // namespace ludrix
