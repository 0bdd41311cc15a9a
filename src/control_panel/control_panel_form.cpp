/*
 * Applies each choice to the runtime's screen settings at once and keeps two snapshots so that it
 * can be taken back: defaults_ from before the settings file is applied, and saved_ from after it.
 * Choosing a swatch writes one setting, recolours the sample, moves the mark and sets changed_;
 * unloading asks about saving only while changed_ is set. Selecting a wallpaper from code runs the
 * same handler as a user's choice, so Load and undo clear changed_ near their end and hold quiet_
 * meanwhile to keep that handler from moving the focus.
 */
#include "control_panel/control_panel_form.h"

#include "common/files.h"
#include "control_panel/pictures.h"

namespace ludrix {

namespace {

namespace setting = ui::setting;

// The screen elements of the list and the setting of each one's foreground colour; the
// background colour is the setting below it, except for the elements without one.
struct Element {
    const char* item;
    int foreSetting;
    bool hasBackground;
};
// The position of a row is the list index of its element: Form_Load adds the items in this order,
// and foreSetting and hasBackground index by listIndex. With "Menus" selected the index is 5,
// which gives MenuFore, and the background is the setting at MenuFore - 1.
constexpr std::array<Element, 9> kElements = {{
    {"AccessKey", setting::AccessKeyFore, false},
    {"Active Border", setting::ActiveBorderFore, true},
    {"Command Button", setting::ButtonFore, false},
    {"Desktop", setting::DesktopFore, true},
    {"Disabled Items", setting::DisabledFore, false},
    {"Menus", setting::MenuFore, true},
    {"Menu Selected Items", setting::MenuSelectedFore, true},
    {"Scrollbars", setting::ScrollFore, true},
    {"Title Bar", setting::TitleFore, true},
}};

// The wallpapers of the combo box; 0 for the pictures, which are drawn instead.
struct Wallpaper {
    const char* item;
    int pattern;
};
// Positions of the two picture rows in kWallpapers; they must move with the table. The file stores
// such a position as well, so reordering the rows changes what an existing file selects.
constexpr int kLogo = 5, kWindow = 6;
constexpr std::array<Wallpaper, kWallpaperCount> kWallpapers = {{
    {"Default", 176},
    {"Shading 1", 177},
    {"Shading 2", 178},
    {"Faces", 2},
    {"Dots", 254},
    {"Logo", 0},
    {"Window", 0},
}};

constexpr const char* kTitle = "Control Panel";
constexpr const char* kWriteError =
    "Error writing to CONTROLP.INI file. Cannot save current settings.";
constexpr const char* kSaveQuestion = "Save current settings in CONTROLP.INI file?";

// The swatches with a light mark on a dark colour.
bool lightMark(int colour) {
    return colour == 0 || colour == 1 || colour == 6 || colour == 8;
}

// The bounds of the swatch arrays; mark uses this on values read from the settings before it
// indexes with them.
bool isColour(int v) {
    return v >= 0 && v <= 15;
}

}  // namespace

ControlPanelForm::ControlPanelForm(ui::Runtime& rt)
    : ui::Form(rt, "frmControlPanel", "Control Panel", 3, 10, 17, 60),
      lblColorElement(add<ui::Label>({"lblColorElement", 1, 2, 1, 20, "Screen &Element:", 0})),
      lstColorElement(add<ui::ListBox>({"lstColorElement", 2, 1, 8, 23, {}, 1},
                                       {.onClick = [this] { lstColorElement_Click(); }})),
      lblSample(add<ui::Label>({"lblSample", 10, 1, 3, 23, "Sample", 2})),
      fraFC(add<ui::Frame>({"fraFC", 1, 26, 6, 18, "&ForeColor", 3})),
      fraBC(add<ui::Frame>({"fraBC", 7, 26, 6, 18, "&BackColor", 20})),
      chkThreeD(add<ui::CheckBox>({"chkThreeD", 13, 1, 1, 21, "&Three Dimensional", 37},
                                  {.onClick = [this] { chkThreeD_Click(); }})),
      chkShadow(add<ui::CheckBox>({"chkShadow", 14, 1, 1, 17, "Window &Shadow", 38},
                                  {.onClick = [this] { chkShadow_Click(); }})),
      lblWallpaper(add<ui::Label>({"lblWallpaper", 13, 26, 1, 11, "&Wallpaper:", 39})),
      cboWallpaper(add<ui::ComboBox>({"cboWallpaper", 13, 37, 1, 18, {}, 40},
                                     {.onClick = [this] { cboWallpaper_Click(); }})),
      cmdOK(add<ui::CommandButton>({"cmdOK", 1, 46, 3, 11, "OK", 41},
                                   {.onClick = [this] { cmdOK_Click(); }})),
      cmdCancel(add<ui::CommandButton>({"cmdCancel", 4, 46, 3, 11, "Cancel", 42},
                                       {.onClick = [this] { cmdCancel_Click(); }})),
      cmdDefault(add<ui::CommandButton>({"cmdDefault", 7, 46, 3, 11, "&Default", 43},
                                        {.onClick = [this] { cmdDefault_Click(); }})) {
    cmdOK.setDefault(true);
    cboWallpaper.style = ui::ComboBox::Style::DropDownList;
    // Both frames are bound by now, which addSwatch needs, as it passes one of them to each
    // swatch. Until this loop has run the swatch arrays hold null pointers.
    for (int i = 0; i < 16; ++i) {
        picFColor[i] = &addSwatch(Swatches::Fore, i);
        picBColor[i] = &addSwatch(Swatches::Back, i);
    }
}

// The swatches follow their frames in the tab order: fraFC is 3, its swatches 4 to 19;
// fraBC is 20, its swatches 21 to 36.
ui::PictureBox& ControlPanelForm::addSwatch(Swatches which, int i) {
    const bool fore = which == Swatches::Fore;
    const char* name = fore ? "picFColor" : "picBColor";
    // Two rows of eight, each swatch two cells square: i = 11 gives top 2 and left 6, with tab
    // index 15 in fraFC or 32 in fraBC.
    const int top = i < 8 ? 0 : 2, left = 2 * (i % 8), tab = (fore ? 4 : 21) + i;
    ui::PictureBox& swatch = add<ui::PictureBox>(
        {name, top, left, 2, 2, {}, tab, i, fore ? &fraFC : &fraBC},
        {.onClick = [this, which, i] { chooseColor(which, i); },
         .onGotFocus = [this, which] { starCaption(which, true); },
         .onLostFocus = [this, which] { starCaption(which, false); },
         .onKeyDown = [this, which](int keyCode, int) { moveMark(which, keyCode); }});
    swatch.setBackColor(i);
    swatch.setForeColor(lightMark(i) ? 15 : 0);
    swatch.setTabStop(false);  // only the marked swatch is a tab stop
    return swatch;
}

ControlPanelForm::Values ControlPanelForm::readSettings() const {
    Values v{};
    for (int i = 0; i < setting::Count; ++i) v[static_cast<size_t>(i)] = runtime().screenSetting(i);
    return v;
}

void ControlPanelForm::writeSettings(const Values& v) {
    for (int i = 0; i < setting::Count; ++i)
        runtime().setScreenSetting(i, v[static_cast<size_t>(i)]);
}

void ControlPanelForm::Form_Load() {
    // Selecting the wallpaper below runs cboWallpaper_Click, which would otherwise give the focus
    // to a panel that is not shown yet.
    quiet_ = true;
    // Must come before applyFile overwrites the settings, or cmdDefault_Click could not get back
    // behind the file's values.
    defaults_ = readSettings();
    for (const Wallpaper& w : kWallpapers) cboWallpaper.addItem(w.item);
    applyFile();
    // Read back from the runtime rather than taken from the file, so that the snapshot includes
    // what selecting the wallpaper did to the pattern.
    saved_ = readSettings();
    savedWallpaper_ = cboWallpaper.listIndex();
    // A setting holds -1 for on where a check box holds 1, so the sign is flipped here and flipped
    // back in the click handlers.
    chkThreeD.setValue(-runtime().screenSetting(setting::ThreeD));
    chkShadow.setValue(-runtime().screenSetting(setting::Shadow));
    for (const Element& e : kElements) lstColorElement.addItem(e.item);
    lstColorElement.setListIndex(0);
    move((runtime().rows() - height()) / 2, (runtime().cols() - width()) / 2);
    // Cleared after the controls are filled, because the wallpaper handler has set it; otherwise a
    // panel that nobody touched would ask about saving.
    changed_ = false;
    quiet_ = false;
}

// A file that is missing, unreadable or not valid as a whole leaves the defaults in force.
void ControlPanelForm::applyFile() {
    if (const std::optional<PanelSettings> file = readSettingsFile()) {
        writeSettings(file->screen);
        // Comes after the settings so that the wallpaper's pattern prevails: a file with pattern
        // 177 and wallpaper 2 ends up with 178.
        cboWallpaper.setListIndex(file->wallpaper);
    } else {
        writeSettings(defaults_);
        // Puts pattern 176 over the one in defaults_; the other settings stay as the runtime had
        // them.
        cboWallpaper.setListIndex(0);
    }
}

void ControlPanelForm::Form_Unload(int& cancel) {
    // saveSettings clears changed_ only on success, so a failed write leads back to the question
    // until a write succeeds or the answer is No or Cancel. Returning with cancel untouched lets
    // the unload go on.
    while (changed_) {
        const int answer = runtime().msgBox(kSaveQuestion, ui::kYesNoCancel, kTitle);
        if (answer == ui::kYes) {
            if (saveSettings()) return;
        } else if (answer == ui::kNo) {
            undoChanges();
            return;
        } else {
            cancel = 1;
            return;
        }
    }
}

int ControlPanelForm::foreSetting() const {
    // With nothing selected the index is negative; the first element then stands in, so that the
    // table is not read out of range.
    const int e = lstColorElement.listIndex();
    return kElements[static_cast<size_t>(e < 0 ? 0 : e)].foreSetting;
}

bool ControlPanelForm::hasBackground() const {
    const int e = lstColorElement.listIndex();
    return kElements[static_cast<size_t>(e < 0 ? 0 : e)].hasBackground;
}

void ControlPanelForm::lstColorElement_Click() {
    const int f = foreSetting();
    const ui::Runtime& rt = runtime();
    if (hasBackground()) {
        fraBC.setVisible(true);
        lblSample.setBackColor(rt.screenSetting(f - 1));
    } else {
        fraBC.setVisible(false);
        lblSample.setBackColor(backColor);
    }
    lblSample.setForeColor(rt.screenSetting(f));
    // Both old marks go first, since mark does not clear an earlier one. For an element without a
    // background this also leaves markedBack_ at -1, which makes moveMark ignore keys for that
    // frame.
    unmark(Swatches::Fore);
    unmark(Swatches::Back);
    mark(Swatches::Fore, rt.screenSetting(f));
    // An element without a background has no background swatch to mark.
    if (hasBackground()) mark(Swatches::Back, rt.screenSetting(f - 1));
}

void ControlPanelForm::mark(Swatches which, int index) {
    // A value outside 0 to 15 leaves the frame with no mark and no tab stop, as the callers have
    // already unmarked the old swatch.
    if (!isColour(index)) return;
    ui::PictureBox& swatch = which == Swatches::Fore ? *picFColor[index] : *picBColor[index];
    swatch.printAt(0, 0, "\xDA\xBF", ui::kDefaultColor, ui::kDefaultColor);
    swatch.printAt(1, 0, "\xC0\xD9", ui::kDefaultColor, ui::kDefaultColor);
    swatch.setTabStop(true);
    (which == Swatches::Fore ? markedFore_ : markedBack_) = index;
}

void ControlPanelForm::unmark(Swatches which) {
    int& marked = which == Swatches::Fore ? markedFore_ : markedBack_;
    // Makes a second call do nothing, as when moveMark and then chooseColor unmark the same frame.
    if (marked < 0) return;
    ui::PictureBox& swatch = which == Swatches::Fore ? *picFColor[marked] : *picBColor[marked];
    swatch.setTabStop(false);
    swatch.cls();
    marked = -1;
}

void ControlPanelForm::chooseColor(Swatches which, int index) {
    const int f = foreSetting();
    if (which == Swatches::Fore) {
        runtime().setScreenSetting(f, index);
        lblSample.setForeColor(index);
    } else {
        // Has to precede the write, because f - 1 is no background of such an element; for
        // AccessKey, whose setting is 0, it would be -1.
        if (!hasBackground()) return;
        runtime().setScreenSetting(f - 1, index);
        lblSample.setBackColor(index);
    }
    unmark(which);
    mark(which, index);
    // Set even when the colour chosen is the one already in force.
    changed_ = true;
}

void ControlPanelForm::moveMark(Swatches which, int keyCode) {
    int i = which == Swatches::Fore ? markedFore_ : markedBack_;
    if (i < 0) return;
    switch (keyCode) {
        case ui::key::Right:
            i = (i + 1) % 16;
            break;
        case ui::key::Left:
            // Adding 15 steps back without going negative: 3 gives 18 % 16 = 2, and 0 wraps to 15.
            i = (i + 15) % 16;
            break;
        case ui::key::Down:
        case ui::key::Up:
            // Both switch between the two rows of eight.
            i = i >= 8 ? i - 8 : i + 8;
            break;
        default:
            return;
    }
    unmark(which);
    // Stores the colour and marks swatch i, which makes it the frame's tab stop; the focus then
    // follows the mark.
    chooseColor(which, i);
    (which == Swatches::Fore ? picFColor[i] : picBColor[i])->setFocus();
}

void ControlPanelForm::starCaption(Swatches which, bool starred) {
    const char* caption = which == Swatches::Fore ? "&ForeColor" : "&BackColor";
    (which == Swatches::Fore ? fraFC : fraBC)
        .setCaption(starred ? std::string("* ") + caption : caption);
}

void ControlPanelForm::chkThreeD_Click() {
    changed_ = true;
    runtime().setScreenSetting(setting::ThreeD, -chkThreeD.value());
}

void ControlPanelForm::chkShadow_Click() {
    changed_ = true;
    runtime().setScreenSetting(setting::Shadow, -chkShadow.value());
}

void ControlPanelForm::cboWallpaper_Click() {
    const int w = cboWallpaper.listIndex();
    if (w == kLogo || w == kWindow) {
        if (w == kLogo)
            drawLogo(runtime());
        else
            drawWindowPicture(runtime());
        // Hiding the windows for the picture must not leave the focus elsewhere.
        if (!quiet_) cboWallpaper.setFocus();
    } else if (w >= 0) {
        // Reached only for a row with a pattern of its own. An index of -1, no selection, writes
        // no setting.
        runtime().setScreenSetting(setting::DesktopPattern,
                                   kWallpapers[static_cast<size_t>(w)].pattern);
    }
    changed_ = true;
}

bool ControlPanelForm::saveSettings() {
    PanelSettings s;
    s.screen = readSettings();
    // Saved beside the pattern because the pattern does not tell which picture was chosen.
    s.wallpaper = cboWallpaper.listIndex();
    try {
        writeSettingsFile(s);
    } catch (const FileError&) {
        runtime().msgBox(kWriteError, ui::kOkOnly, kTitle);
        return false;
    }
    changed_ = false;
    return true;
}

void ControlPanelForm::cmdOK_Click() {
    // The result needs no test: success has cleared changed_, so the unload asks nothing, while a
    // failure leaves it set and Form_Unload puts the question.
    saveSettings();
    unload();
}

void ControlPanelForm::undoChanges() {
    quiet_ = true;
    hide();
    // Goes before the wallpaper, as in applyFile. When the wallpaper is unchanged this alone
    // restores its pattern.
    writeSettings(saved_);
    // The same wallpaper is in force already; only another one is applied again.
    if (cboWallpaper.listIndex() != savedWallpaper_) cboWallpaper.setListIndex(savedWallpaper_);
    // Cleared after the wallpaper handler, which sets it again; left set, it would make the unload
    // in cmdCancel_Click ask about saving.
    changed_ = false;
    quiet_ = false;
}

void ControlPanelForm::cmdCancel_Click() {
    undoChanges();
    unload();
}

void ControlPanelForm::cmdDefault_Click() {
    changed_ = true;
    // saved_ is left alone, so Cancel can still take back the return to the defaults.
    writeSettings(defaults_);
    chkThreeD.setValue(-runtime().screenSetting(setting::ThreeD));
    chkShadow.setValue(-runtime().screenSetting(setting::Shadow));
    cboWallpaper.setListIndex(0);
    // Writing settings updates no control and the selected element stays the same, so the handler
    // is called directly to refresh the sample and the marks.
    lstColorElement_Click();
}

}  // namespace ludrix
