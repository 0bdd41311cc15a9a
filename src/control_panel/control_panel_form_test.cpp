/*
 * Drives the panel through a headless screen the way a user would, with clicks, keys and dialog
 * answers, and checks the outcome in the runtime's settings, the drawn cells, the dialog log and
 * the text of controlp.ini. The settings belong to the runtime and not to the panel, so they
 * outlast a panel object and can be compared before, during and after its life. Input is given
 * first and takes effect in run(), which is why an answer is supplied before the run that raises
 * its dialog. A panel is good for one load: tests that open it twice drop the old object first,
 * and a new start of the program also needs a new runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control_panel/control_panel_form.h"
#include "control_panel/pictures.h"
#include "control_panel/settings_file.h"
#include "platform/ui/headless.h"
#include "testing/temp_dir.h"

namespace ludrix {
namespace {

using ui::Harness;
namespace key = ui::key;
namespace setting = ui::setting;
using Values = std::array<int, setting::Count>;

constexpr const char* kQuestion = "Save current settings in CONTROLP.INI file?";
constexpr const char* kWriteError =
    "Error writing to CONTROLP.INI file. Cannot save current settings.";

// Element list indexes.
constexpr int kAccessKey = 0, kCommandButton = 2, kMenus = 5;

// A file of settings that differ from the runtime's own in many places.
PanelSettings fileSettings() {
    PanelSettings s;
    s.screen = {14, 4, 14, 0, 1, 2, 10, 177, 7, 3, 15, 4, 14, 8, 9, 0, 5, 11};
    s.wallpaper = 2;  // Shading 2
    return s;
}

// Takes a snapshot by value, so a test can alter single entries to build its expectation and
// compare all settings at once; a setting changed by mistake then shows up too.
Values runtimeSettings(const ui::Runtime& rt) {
    Values v{};
    for (int i = 0; i < setting::Count; ++i) v[static_cast<size_t>(i)] = rt.screenSetting(i);
    return v;
}

// Members are destroyed in reverse order: the panel goes before the runtime it was built on, and
// the temporary directory goes last. Keep that order when adding members. Tests also use the bare
// name controlp.ini with std::filesystem, which must reach the same file as dir.
class ControlPanelTest : public ::testing::Test {
protected:
    explicit ControlPanelTest(int rows = 25) : h(std::make_unique<Harness>(rows, 80)) {}

    // As at start-up: loaded without being shown.
    void load() {
        panel = std::make_unique<ControlPanelForm>(h->rt);
        panel->load();
    }
    // As from the menu.
    void open() {
        // Reuses a panel that is already loaded, so a test can load, take a snapshot and then show
        // the same panel without a second Load. An unloaded panel still counts as present, so call
        // panel.reset() before opening again.
        if (!panel) load();
        panel->show();
        h->runUntilIdle();
    }
    void run() { h->runUntilIdle(); }
    // A new start of the program: a fresh runtime with its own settings.
    void restart() {
        // The panel must go first, because it was built on the runtime that the next line
        // replaces. The temporary directory stays, so the new runtime finds the file the old one
        // saved.
        panel.reset();
        h = std::make_unique<Harness>(h->backend.rows(), h->backend.cols());
    }
    int setting(int i) const { return h->rt.screenSetting(i); }
    void writeFile(const PanelSettings& s) { dir.write("controlp.ini", settingsFileText(s)); }
    // The line of the file from 1, without its line end.
    std::string fileLine(int n) const {
        const std::string text = dir.read("controlp.ini");
        size_t start = 0;
        for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    }
    // A mark is recognised by the corner pieces in its first and last cell (0xDA top left, 0xD9
    // bottom right). Being a tab stop is part of it, since Tab must land on the marked swatch of a
    // frame. The casts compare the characters as unsigned bytes.
    bool marked(const ui::PictureBox& swatch) const {
        return static_cast<uint8_t>(swatch.cellAt(0, 0).ch) == 0xDA &&
               static_cast<uint8_t>(swatch.cellAt(1, 1).ch) == 0xD9 && swatch.tabStop();
    }
    // The swatches of an array that are marked.
    std::vector<int> markedOf(const std::array<ui::PictureBox*, 16>& swatches) const {
        // Returns all marked indexes and not just the first, so a comparison with a single value
        // also fails when an old mark was left behind.
        std::vector<int> out;
        for (int i = 0; i < 16; ++i)
            if (marked(*swatches[i])) out.push_back(i);
        return out;
    }

    testing::TempDir dir;
    std::unique_ptr<Harness> h;
    std::unique_ptr<ControlPanelForm> panel;
};

TEST_F(ControlPanelTest, WithoutAFileKeepsTheSettingsButSetsTheDefaultPatternAndSavesThem) {
    h->rt.setScreenSetting(setting::DesktopPattern, 2);
    h->rt.setScreenSetting(setting::MenuBack, 4);
    Values expected = runtimeSettings(h->rt);
    expected[setting::DesktopPattern] = 176;

    load();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(runtimeSettings(h->rt), expected);
    EXPECT_EQ(panel->cboWallpaper.text(), "Default");
    EXPECT_FALSE(panel->changed());
    EXPECT_TRUE(h->messages().empty());

    open();
    // OK writes the file even though nothing was changed.
    h->click(panel->cmdOK);
    run();
    EXPECT_FALSE(panel->loaded());
    // Settings 0 to 17, then wallpaper 0, as the runtime prints integers.
    EXPECT_EQ(dir.read("controlp.ini"),
              " 4 \r\n 7 \r\n 15 \r\n-1 \r\n 0 \r\n 1 \r\n 7 \r\n 176 \r\n 8 \r\n 4 \r\n"
              " 0 \r\n 0 \r\n 15 \r\n 1 \r\n 7 \r\n-1 \r\n 3 \r\n 0 \r\n 0 \r\n");
    EXPECT_TRUE(h->messages().empty());
}

TEST_F(ControlPanelTest, AppliesTheFileAtLoad) {
    writeFile(fileSettings());
    load();
    Values expected = fileSettings().screen;
    expected[setting::DesktopPattern] = 178;  // the wallpaper's pattern wins
    EXPECT_EQ(runtimeSettings(h->rt), expected);
    EXPECT_EQ(panel->cboWallpaper.listIndex(), 2);
    EXPECT_EQ(panel->chkShadow.value(), 0);
    EXPECT_EQ(panel->chkThreeD.value(), 0);
    EXPECT_FALSE(panel->changed());
}

// The runtime's shadow is switched off first, so the -1 seen after the load can only come from the
// file. A setting that is on reads -1, while its check box reads 1.
TEST_F(ControlPanelTest, AShadowOnLineFourTicksWindowShadow) {
    PanelSettings s = fileSettings();
    s.screen[setting::Shadow] = -1;
    writeFile(s);
    h->rt.setScreenSetting(setting::Shadow, 0);
    load();
    EXPECT_EQ(setting(setting::Shadow), -1);
    EXPECT_EQ(panel->chkShadow.value(), 1);
    EXPECT_EQ(panel->chkThreeD.value(), 0);
}

TEST_F(ControlPanelTest, AnUnreadableFileLeavesTheDefaultsWithoutAMessage) {
    const Values before = runtimeSettings(h->rt);
    // The first text ends after two of its values. The second turns the opening " 14" into "99",
    // which is no colour from 0 to 15. Both also contain usable values, so a load that applied
    // part of a file would differ from the snapshot.
    for (const std::string& text :
         {std::string(" 15 \r\n 3 \r\n"),
          std::string(settingsFileText(fileSettings())).replace(0, 3, "99")}) {
        dir.write("controlp.ini", text);
        load();
        EXPECT_EQ(runtimeSettings(h->rt), before) << text;
        EXPECT_EQ(panel->cboWallpaper.listIndex(), 0);
        // Each text needs a new panel, because the file is read in Load.
        panel.reset();
    }
    // A directory of that name exists but cannot be read as a settings file. The file has to be
    // removed first, as a directory cannot be created under a name already taken by one.
    std::filesystem::remove("controlp.ini");
    std::filesystem::create_directory("controlp.ini");
    load();
    EXPECT_EQ(runtimeSettings(h->rt), before);
    EXPECT_TRUE(h->messages().empty());
}

TEST_F(ControlPanelTest, IsCentredOnTheScreen) {
    load();
    // The positions here and on the 50-row screen agree with a panel 17 rows high: (25 - 17) / 2 =
    // 4 and (50 - 17) / 2 = 16 in whole numbers.
    EXPECT_EQ(panel->top(), 4);
    EXPECT_EQ(panel->left(), 10);
    EXPECT_EQ(panel->caption(), "Control Panel");
    EXPECT_EQ(panel->name(), "frmControlPanel");
}

// The fixture builds its runtime in the constructor, so a different screen height needs a class of
// its own to pass the row count.
class TallScreen : public ControlPanelTest {
protected:
    TallScreen() : ControlPanelTest(50) {}
};

TEST_F(TallScreen, CentresThePanel) {
    load();
    EXPECT_EQ(panel->top(), 16);
    EXPECT_EQ(panel->left(), 10);
}

TEST_F(ControlPanelTest, LogoAndOkSavesPatternZeroAndWallpaperFiveAndTheNextStartDrawsIt) {
    open();
    // The wallpaper box by its access key, then down to "Logo"; Enter presses OK.
    h->alt('W');
    for (int i = 0; i < 5; ++i) h->press(key::Down);
    run();
    EXPECT_EQ(panel->cboWallpaper.text(), "Logo");
    EXPECT_EQ(setting(setting::DesktopPattern), 0);
    // Drawing the logo hides and shows the windows again; the focus must still be on the wallpaper
    // box afterwards. Enter then reaches OK as the default button, without moving there.
    EXPECT_EQ(h->rt.activeControl(), &panel->cboWallpaper);
    h->press(key::Return);
    run();
    EXPECT_FALSE(panel->loaded());
    EXPECT_EQ(fileLine(8), " 0 ");
    EXPECT_EQ(fileLine(19), " 5 ");

    restart();
    // The fresh runtime starts with 176, which proves that the 0 after the load comes from the
    // saved wallpaper and not from the earlier run.
    EXPECT_EQ(setting(setting::DesktopPattern), 176);
    load();
    h->rt.refresh();
    EXPECT_EQ(setting(setting::DesktopPattern), 0);
    // The logo's top and bottom rows on the bare screen (rows 2 and 22).
    const std::string top = std::string(20, ' ') + '\xDA' + std::string(34, '\xC4') + '\xBF';
    // The 20 blanks are the 19 columns before the picture and the blank that opens each of its
    // lines. Only this left part of the row is compared.
    EXPECT_EQ(h->screenRow(1).substr(0, top.size()), top);
    const std::string bottom = std::string(20, ' ') + '\xC0' + std::string(34, '\xC4') + '\xD9';
    EXPECT_EQ(h->screenRow(21).substr(0, bottom.size()), bottom);
}

// The sixteen swatches act as a ring: Left and Right step by 1, Up and Down by 8, all modulo 16.
// So Right from 15 gives 0, and Up from 3 gives 3 - 8 + 16 = 11, the same as Down from 3.
TEST_F(ControlPanelTest, ArrowKeysMoveTheMarkAndChooseTheColour) {
    struct Case {
        int from, key, to;
    };
    const Case cases[] = {{15, key::Right, 0}, {3, key::Up, 11},   {11, key::Down, 3},
                          {0, key::Left, 15},  {3, key::Down, 11}, {12, key::Up, 4},
                          {6, key::Right, 7}};
    open();
    // Menus have both a foreground and a background, so both frames are visible and can be tested
    // in one loop.
    h->clickItem(panel->lstColorElement, kMenus);
    run();
    for (const Case& c : cases) {
        for (bool fore : {true, false}) {
            auto& swatches = fore ? panel->picFColor : panel->picBColor;
            const int s = fore ? setting::MenuFore : setting::MenuBack;
            h->click(*swatches[c.from]);
            run();
            swatches[c.from]->setFocus();
            h->press(c.key);
            run();
            EXPECT_EQ(setting(s), c.to) << c.from << " key " << c.key;
            // Exactly one mark may remain, and the focus must move along with it; otherwise the
            // next arrow key would start from the old swatch.
            EXPECT_EQ(markedOf(swatches), std::vector<int>{c.to}) << c.from << " key " << c.key;
            EXPECT_EQ(h->rt.activeControl(), swatches[c.to]);
            EXPECT_EQ(panel->lblSample.foreColor(), setting(setting::MenuFore));
            EXPECT_EQ(panel->lblSample.backColor(), setting(setting::MenuBack));
        }
    }
    // Other keys leave the mark alone.
    h->press(key::Home);
    // The loop ended on the background frame, so the focus is on swatch 7 there and these keys go
    // to it.
    h->press('A');
    run();
    EXPECT_EQ(markedOf(panel->picBColor), std::vector<int>{cases[6].to});
}

TEST_F(ControlPanelTest, TheFocusedFrameCarriesAStar) {
    open();
    h->press(key::Tab);  // from the list to the marked foreground swatch
    run();
    EXPECT_EQ(h->rt.activeControl(), panel->picFColor[setting(setting::AccessKeyFore)]);
    EXPECT_EQ(panel->fraFC.caption(), "* &ForeColor");
    h->press(key::Tab);  // AccessKey has no background: on to the check box
    run();
    EXPECT_EQ(panel->fraFC.caption(), "&ForeColor");
    EXPECT_EQ(h->rt.activeControl(), &panel->chkThreeD);
}

// Only the marked swatch of each frame takes part in the tab order, so two stops stand for 32
// swatches. The list is where the focus starts and also the last entry, which checks that Tab
// comes full circle.
TEST_F(ControlPanelTest, TabVisitsTheControlsInOrder) {
    open();
    h->clickItem(panel->lstColorElement, kMenus);
    run();
    std::vector<const ui::Control*> expected = {panel->picFColor[setting(setting::MenuFore)],
                                                panel->picBColor[setting(setting::MenuBack)],
                                                &panel->chkThreeD,
                                                &panel->chkShadow,
                                                &panel->cboWallpaper,
                                                &panel->cmdOK,
                                                &panel->cmdCancel,
                                                &panel->cmdDefault,
                                                &panel->lstColorElement};
    for (const ui::Control* c : expected) {
        h->press(key::Tab);
        run();
        EXPECT_EQ(h->rt.activeControl(), c) << c->name() << " " << c->index();
    }
    EXPECT_TRUE(panel->cmdOK.isDefault());
}

// Goes from an element without a background to one with it and back, so both showing and hiding
// the frame are covered. The final check matters because selecting an element marks swatches by
// program, and that must not count as a change.
TEST_F(ControlPanelTest, ElementsWithoutBackgroundHideTheBackColorFrame) {
    open();
    EXPECT_EQ(panel->lstColorElement.listCount(), 9);
    EXPECT_EQ(panel->lstColorElement.listIndex(), kAccessKey);
    EXPECT_FALSE(panel->fraBC.visible());
    h->clickItem(panel->lstColorElement, kMenus);
    run();
    EXPECT_TRUE(panel->fraBC.visible());
    h->clickItem(panel->lstColorElement, kCommandButton);
    run();
    EXPECT_FALSE(panel->fraBC.visible());
    EXPECT_EQ(markedOf(panel->picFColor), std::vector<int>{setting(setting::ButtonFore)});
    EXPECT_EQ(panel->lblSample.backColor(), ui::kDefaultColor);  // the window's own
    EXPECT_EQ(panel->lblSample.foreColor(), setting(setting::ButtonFore));

    h->clickItem(panel->lstColorElement, kMenus);
    run();
    EXPECT_TRUE(panel->fraBC.visible());
    EXPECT_EQ(markedOf(panel->picBColor), std::vector<int>{setting(setting::MenuBack)});
    EXPECT_EQ(markedOf(panel->picFColor), std::vector<int>{setting(setting::MenuFore)});
    EXPECT_EQ(panel->lblSample.backColor(), setting(setting::MenuBack));
    EXPECT_FALSE(panel->changed());
}

TEST_F(ControlPanelTest, ClickingASwatchSetsTheElementsColour) {
    open();
    h->clickItem(panel->lstColorElement, kMenus);
    h->click(*panel->picFColor[12]);
    h->click(*panel->picBColor[1]);
    run();
    EXPECT_EQ(setting(setting::MenuFore), 12);
    EXPECT_EQ(setting(setting::MenuBack), 1);
    EXPECT_EQ(markedOf(panel->picFColor), std::vector<int>{12});
    EXPECT_EQ(markedOf(panel->picBColor), std::vector<int>{1});
    EXPECT_EQ(panel->lblSample.foreColor(), 12);
    EXPECT_EQ(panel->lblSample.backColor(), 1);
    EXPECT_TRUE(panel->changed());
    // The mark of the dark swatch 1 is white, of the light swatch 12 black.
    EXPECT_EQ(panel->picBColor[1]->cellAt(0, 0).fg, 15);
    EXPECT_EQ(panel->picFColor[12]->cellAt(0, 0).fg, 0);
}

// Both boxes start ticked on a fresh runtime, so the first click clears them and a second one on
// the shadow brings back -1.
TEST_F(ControlPanelTest, CheckBoxesSetTheLookAndShadow) {
    open();
    h->click(panel->chkThreeD);
    h->click(panel->chkShadow);
    run();
    EXPECT_EQ(setting(setting::ThreeD), 0);
    EXPECT_EQ(setting(setting::Shadow), 0);
    h->click(panel->chkShadow);
    run();
    EXPECT_EQ(setting(setting::Shadow), -1);
    EXPECT_TRUE(panel->changed());
}

// Several changes, then Cancel: everything as after the load, file untouched.
TEST_F(ControlPanelTest, CancelRestoresTheSettingsAndTheWallpaper) {
    struct Case {
        int savedWallpaper, chosenWallpaper;
    };
    // The pairs make Cancel work in different directions: from 5 to 4 the logo has been replaced
    // and must be drawn again, and from 6 to 5 the logo must give way to the saved wallpaper.
    for (const Case c : {Case{2, 6}, Case{5, 4}, Case{6, 5}}) {
        PanelSettings s = fileSettings();
        s.wallpaper = c.savedWallpaper;
        writeFile(s);
        const std::string fileBefore = dir.read("controlp.ini");
        load();
        // The panel is loaded but not yet shown, so the refreshed screen holds the desktop alone
        // and can be compared with the one left after Cancel.
        h->rt.refresh();
        const Values afterLoad = runtimeSettings(h->rt);
        const std::vector<std::string> screenAfterLoad = h->screenText();  // the bare desktop
        open();

        h->clickItem(panel->lstColorElement, kMenus);
        h->click(*panel->picFColor[1]);
        h->click(*panel->picBColor[14]);
        // Colours are changed on two elements, so restoring only the selected one would not be
        // enough.
        h->clickItem(panel->lstColorElement, kAccessKey);
        h->click(*panel->picFColor[9]);
        h->click(panel->chkThreeD);
        h->click(panel->chkShadow);
        run();
        panel->cboWallpaper.setListIndex(c.chosenWallpaper);
        run();
        // Guards the test itself: if nothing had changed, the comparison after Cancel would hold
        // without Cancel doing anything.
        ASSERT_NE(runtimeSettings(h->rt), afterLoad);

        h->click(panel->cmdCancel);
        run();
        EXPECT_FALSE(panel->loaded());
        EXPECT_EQ(runtimeSettings(h->rt), afterLoad) << c.savedWallpaper;
        EXPECT_EQ(panel->cboWallpaper.listIndex(), c.savedWallpaper);
        EXPECT_EQ(dir.read("controlp.ini"), fileBefore);
        // Cancel unloads a changed panel, yet the save question must not appear, because the
        // changes are undone before the unload.
        EXPECT_TRUE(h->messages().empty());
        // Back to the same screen: the same pattern, or the same picture drawn again.
        h->rt.refresh();
        EXPECT_EQ(h->screenText(), screenAfterLoad) << c.savedWallpaper;
        panel.reset();
    }
}

// The title background has three candidates: 2 set here, 5 in the file, and the runtime's own.
// Default must give 2, the value in force just before Load. The pattern becomes 176 because
// Default also selects wallpaper 0.
TEST_F(ControlPanelTest, DefaultReturnsToTheSettingsInForceBeforeTheLoad) {
    h->rt.setScreenSetting(setting::TitleBack, 2);
    Values expected = runtimeSettings(h->rt);
    expected[setting::DesktopPattern] = 176;
    writeFile(fileSettings());
    open();
    h->clickItem(panel->lstColorElement, kMenus);
    run();
    h->click(panel->cmdDefault);
    run();
    EXPECT_EQ(runtimeSettings(h->rt), expected);
    EXPECT_EQ(panel->cboWallpaper.listIndex(), 0);
    EXPECT_EQ(panel->chkThreeD.value(), 1);
    EXPECT_EQ(panel->chkShadow.value(), 1);
    EXPECT_EQ(markedOf(panel->picBColor), std::vector<int>{expected[setting::MenuBack]});
    // Default is itself a change that still has to be saved or dropped, so the panel stays open
    // and closing it would ask.
    EXPECT_TRUE(panel->changed());
    EXPECT_TRUE(panel->loaded());
}

TEST_F(ControlPanelTest, ClosingWithoutAChangeAsksNothing) {
    open();
    h->clickItem(panel->lstColorElement, kMenus);  // looking is no change
    h->press(key::F4, ui::kCtrlMask);
    run();
    EXPECT_FALSE(panel->loaded());
    EXPECT_TRUE(h->dialogs().empty());
    EXPECT_FALSE(std::filesystem::exists("controlp.ini"));
}

TEST_F(ControlPanelTest, ClosingAfterAChangeAsksWhetherToSave) {
    struct Case {
        int answer;
        bool stays, saved;
    };
    for (const Case c : {Case{ui::kYes, false, true}, Case{ui::kNo, false, false},
                         Case{ui::kCancel, true, false}}) {
        // All rounds share one directory and one runtime. A file left by the Yes round would spoil
        // the check that No and Cancel write nothing, and old log entries would spoil the count of
        // one dialog.
        std::filesystem::remove("controlp.ini");
        h->rt.clearDialogLog();
        open();
        const int before = setting(setting::AccessKeyFore);
        h->click(*panel->picFColor[4]);
        h->press(key::F4, ui::kCtrlMask);
        h->answer(c.answer);
        run();
        ASSERT_EQ(h->dialogs().size(), 1u) << c.answer;
        EXPECT_EQ(h->dialogs()[0].text, kQuestion);
        EXPECT_EQ(h->dialogs()[0].title, "Control Panel");
        // The low three bits select the set of buttons; the mask leaves the other bits, such as an
        // icon, out of the comparison.
        EXPECT_EQ(h->dialogs()[0].buttons & 7, ui::kYesNoCancel);
        EXPECT_EQ(panel->loaded(), c.stays) << c.answer;
        EXPECT_EQ(panel->isVisible(), c.stays) << c.answer;
        EXPECT_EQ(std::filesystem::exists("controlp.ini"), c.saved) << c.answer;
        EXPECT_EQ(setting(setting::AccessKeyFore), c.answer == ui::kNo ? before : 4);
        if (c.saved) {
            EXPECT_EQ(fileLine(1), " 4 ");
        }
        if (c.stays) {
            EXPECT_TRUE(panel->changed());
        }
        panel.reset();
    }
}

TEST_F(ControlPanelTest, AFailedSaveSaysSoAndAsksAgain) {
    // A directory in the file's place makes every attempt to write fail. The load before it still
    // succeeds, with the defaults and without a message.
    std::filesystem::create_directory("controlp.ini");
    open();
    const int before = setting(setting::AccessKeyFore);
    h->click(*panel->picFColor[4]);
    h->click(panel->cmdOK);
    h->answer(ui::kOk);      // the error
    h->answer(ui::kCancel);  // the question: stay
    run();
    ASSERT_EQ(h->messages(), (std::vector<std::string>{kWriteError, kQuestion}));
    EXPECT_EQ(h->dialogs()[0].title, "Control Panel");
    EXPECT_EQ(h->dialogs()[0].buttons & 7, ui::kOkOnly);
    EXPECT_TRUE(panel->loaded());
    EXPECT_TRUE(panel->changed());

    h->rt.clearDialogLog();
    // OK fails and reports it, and the unload it starts asks the question. Yes saves again, which
    // gives the second error and the question once more, until No ends the loop. That makes four
    // dialogs, so four answers are needed in this order.
    h->click(panel->cmdOK);
    h->answer(ui::kOk);
    h->answer(ui::kYes);  // tries again, fails again
    h->answer(ui::kOk);
    h->answer(ui::kNo);  // gives up: the change is undone
    run();
    EXPECT_EQ(h->messages(),
              (std::vector<std::string>{kWriteError, kQuestion, kWriteError, kQuestion}));
    EXPECT_FALSE(panel->loaded());
    EXPECT_EQ(setting(setting::AccessKeyFore), before);
    EXPECT_TRUE(std::filesystem::is_directory("controlp.ini"));
}

// Opened again after being unloaded, the panel reads the file again and takes the settings
// in force at that moment as its defaults.
TEST_F(ControlPanelTest, ANewPanelTakesTheSettingsInForceAsItsDefaults) {
    open();
    h->click(*panel->picFColor[9]);
    h->click(panel->cmdOK);
    run();
    ASSERT_FALSE(panel->loaded());
    // The file holds 3 for this setting, and the runtime now has 6. The new panel must show 3
    // after loading and return to 6 on Default, which separates the file's values from the
    // defaults.
    h->rt.setScreenSetting(setting::TitleBack, 6);  // behind the panel's back
    panel.reset();
    open();
    EXPECT_EQ(setting(setting::AccessKeyFore), 9);
    EXPECT_EQ(setting(setting::TitleBack), 3);  // the file's value
    h->click(panel->cmdDefault);
    run();
    EXPECT_EQ(setting(setting::TitleBack), 6);
    // Still 9, because the first panel's saved choice was also in force in the runtime when the
    // second one loaded.
    EXPECT_EQ(setting(setting::AccessKeyFore), 9);
}

}  // namespace
}  // namespace ludrix
