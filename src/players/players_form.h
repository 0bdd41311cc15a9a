// The players window: adds, changes and deletes league members (the Player table). A
// player is found by name: the name box narrows the player list letter by letter, and a
// name chosen from the list fills the form. Adding a player, or changing a handicap by
// hand, seeds the round history from which round processing recomputes the handicap.
// "Stats" shows the player's scoring statistics and can append them to PLAYSTAT.PRT,
// which the window deletes each time it is opened. Not modal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/league.h"
#include "platform/ui.h"

namespace ludrix {

class PlayersForm : public ui::Form {
public:
    PlayersForm(ui::Runtime& rt, db::League& league);

    ui::Label& Label1;
    ui::TextBox& TxtName;
    ui::Label& Label6;
    ui::TextBox& TxtAddress1;
    ui::Label& Label7;
    ui::TextBox& TxtAddress2;
    ui::Label& Label8;
    ui::TextBox& TxtCity;
    ui::Label& Label9;
    ui::TextBox& TxtState;
    ui::Label& Label10;
    ui::TextBox& TxtZipCode;
    ui::Label& Label2;
    ui::TextBox& txtPhone;
    ui::Label& Label3;
    ui::TextBox& txtHandicap;
    ui::Label& Label4;
    ui::TextBox& TxtTeam;
    ui::Label& Label5;
    ui::ListBox& LstPlayers;
    ui::CommandButton& CmdUpdate;
    ui::CommandButton& CmdAdd;
    ui::CommandButton& CmdDelete;
    ui::CommandButton& CmdStats;
    ui::CommandButton& CmdExit;

    // Lists every player and deletes a statistics file left from before; all four
    // buttons off.
    void Form_Load() override;

    // Fills the list with the names (all 30 characters, in name order) that begin with
    // the prefix, letter case ignored; an empty prefix lists everyone. Leaves the Player
    // buffer holding the last player read.
    void FilterPlayerList(const std::string& prefix);
    // After the records changed behind the window (an undo or redo): the window as newly
    // opened, every player listed, the boxes empty and the buttons off.
    void Refill();

    void TxtName_GotFocus();
    void TxtName_KeyPress(int& ch);
    void TxtName_LostFocus();
    void LstPlayers_Click();
    void LstPlayers_DblClick();
    void LstPlayers_KeyPress(int& ch);
    void CmdAdd_Click();
    void CmdUpdate_Click();
    void CmdDelete_Click();
    void CmdStats_Click();
    void CmdExit_Click();

private:
    // The next free player number into the buffer's ID (the highest + 1, or 1 for the
    // first player); the rest of the buffer then holds the last player. False, with a
    // message, when the highest number in use is already the largest there can be.
    bool NextPlayerId();
    // Sets the buffer's Handicap and history from the handicap box, asking whether the
    // handicap is established and, if not, on how many rounds (0 to 20) it rests; the
    // question repeats until an acceptable answer. zeroRounds is the Handicap for 0 rounds.
    void SetHandicapHistory(double zeroRounds);
    void takeBoxes(db::PlayerRecord& p, int16_t team) const;
    bool accepted(const std::string& refusal, ui::TextBox& box);

    // The name check of Add and Update, with its message and focus; false when it failed.
    bool nameIsDescriptive();
    // The team box rounded to a 16-bit team number (0 when empty). A value that does not
    // fit is refused with a message naming the box, which gets the focus.
    std::optional<int16_t> teamNumber();
    // False, with a message naming the box, which gets the focus, when the handicap box
    // holds a number too large for any field ("1E999").
    bool handicapIsFinite();
    // Puts a name into the name box with its beginning in view.
    void showName(const std::string& name);
    // The player's address into the address boxes, so Update writes back what is stored.
    void showAddress(const db::PlayerRecord& p);
    void clearPlayerBoxes();
    void setButtons(bool add, bool update, bool remove, bool stats);
    // A message box or input box, once the event's read of the league file has ended.
    int ask(std::string_view text, int buttons = ui::kOkOnly, std::string_view title = {});
    std::string askText(std::string_view prompt);

    db::League& league_;
};

}  // namespace ludrix
