// The screen control panel: the colours of the screen elements, the desktop wallpaper (a
// fill pattern or a drawn picture), the three-dimensional look and window shadows. Every
// choice shows on the screen at once; OK keeps the choices and saves them in controlp.ini,
// Cancel puts back the settings in force when the panel was loaded.
//
// The main window loads the panel hidden at start-up, so that its Load applies the saved
// settings for the whole run, and shows it from the Screen Control menu entry. Once unloaded
// (OK, Cancel or closing) the panel object is spent: create a new one to open it again,
// which reads the file again and takes the settings in force then as its defaults.
#pragma once
#include <array>

#include "control_panel/settings_file.h"
#include "platform/ui.h"

namespace ludrix {

class ControlPanelForm : public ui::Form {
public:
    explicit ControlPanelForm(ui::Runtime& rt);  // the form "frmControlPanel"

    // Controls, in tab order. The swatch arrays are indexed by colour 0 to 15.
    ui::Label& lblColorElement;
    ui::ListBox& lstColorElement;
    ui::Label& lblSample;
    ui::Frame& fraFC;
    std::array<ui::PictureBox*, 16> picFColor{};
    ui::Frame& fraBC;
    std::array<ui::PictureBox*, 16> picBColor{};
    ui::CheckBox& chkThreeD;
    ui::CheckBox& chkShadow;
    ui::Label& lblWallpaper;
    ui::ComboBox& cboWallpaper;
    ui::CommandButton& cmdOK;
    ui::CommandButton& cmdCancel;
    ui::CommandButton& cmdDefault;

    // Takes the settings in force as the defaults, applies controlp.ini (the defaults and
    // wallpaper 0 when it is missing or unreadable, without a message), keeps the result as
    // the values Cancel returns to, and centres the panel on the screen.
    void Form_Load() override;
    // Unchanged: unloads. Changed: asks whether to save; Yes saves (a failed save says so and
    // asks again), No undoes the changes, Cancel keeps the panel open.
    void Form_Unload(int& cancel) override;

    // Shows the selected element: its colours on the sample, its swatches marked, the
    // BackColor frame only for elements with a background.
    void lstColorElement_Click();
    void chkThreeD_Click();
    void chkShadow_Click();
    void cboWallpaper_Click();
    // Saves to controlp.ini and unloads; a failed save shows a message and the unload then
    // asks the save question.
    void cmdOK_Click();
    // Puts back the settings and wallpaper in force after Load and unloads.
    void cmdCancel_Click();
    // Returns to the settings in force when Load began, with wallpaper 0.
    void cmdDefault_Click();

    // The marked swatch of each frame (-1: none, as for an element without background).
    int markedFore() const { return markedFore_; }
    int markedBack() const { return markedBack_; }
    bool changed() const { return changed_; }

private:
    enum class Swatches { Fore, Back };
    using Values = std::array<int, ui::setting::Count>;

    Values readSettings() const;
    void writeSettings(const Values& v);
    void applyFile();
    int foreSetting() const;     // the selected element's foreground setting
    bool hasBackground() const;  // the selected element has a background setting
    void mark(Swatches which, int index);
    void unmark(Swatches which);
    void chooseColor(Swatches which, int index);
    void moveMark(Swatches which, int keyCode);
    // Swatch i of a frame: a click chooses its colour, the arrow keys move the frame's mark
    // and choose that colour, and the frame's caption is starred while a swatch has the focus.
    ui::PictureBox& addSwatch(Swatches which, int i);
    void starCaption(Swatches which, bool starred);
    // Writes the file; false (after the message) when that failed.
    bool saveSettings();
    // Puts back the saved values and wallpaper, without unloading.
    void undoChanges();

    Values defaults_{};
    Values saved_{};
    int savedWallpaper_ = 0;
    bool changed_ = false;
    bool quiet_ = false;
    int markedFore_ = -1;
    int markedBack_ = -1;
};

}  // namespace ludrix
