// The Round Entry window: the week's matches, each two players of opposing teams (or one
// player against the course), one course and nine hole scores per player, are entered,
// checked, recalled, changed and deleted here. Every command writes to the Round table at
// once; a match's two records are written together or not at all. Not modal.
//
// New mode lists the players without a Round record, Old mode those with one. A player is
// picked by typing letters of his name (the list narrows; a single remaining name is taken)
// or from the list (double click or Enter). When a side's quick-score box gets the focus,
// his stored match (if any) is recalled onto the window.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/league.h"
#include "platform/ui.h"
#include "round_cards/hole_scores.h"
#include "round_cards/round_records.h"

namespace ludrix {

// What round entry keeps for the whole run, also while its window is closed: the rounded
// value of a total the score check refused, per side, 0 for none. The main window owns
// it and hands it to each Round window it opens.
struct RoundEntryState {
    double RejectedTotal1 = 0;
    double RejectedTotal2 = 0;
};

class RoundEntryForm : public ui::Form {
public:
    RoundEntryForm(ui::Runtime& rt, db::League& league, RoundEntryState& state);

    // Controls. Arrays are indexed from 1 (entry 0 unused): LstPlayers by side, the hole
    // boxes by hole number.
    ui::CommandButton& CmdReset;
    std::array<ui::ListBox*, 3> LstPlayers{};
    ui::Label& Label1;  // " VS"
    ui::OptionButton& OptAdd;
    ui::OptionButton& OptUpdate;
    ui::Label& Label2;  // "Player:"
    ui::TextBox& TxtName1;
    ui::Label& Label3;  // "Oppos:"
    ui::TextBox& TxtName2;
    ui::Label& Label4;  // " LxScore:"
    ui::TextBox& TxtLxScore1;
    ui::Label& Label5;  // "  Total:"
    ui::TextBox& TxtTotal1;
    ui::Label& Label6;  // "LxScore:"
    ui::TextBox& TxtLxScore2;
    ui::Label& Label7;  // "Total:"
    ui::TextBox& TxtTotal2;
    ui::Label& Label8;   // hole numbers 1 to 4, side 1
    ui::Label& Label9;   // hole numbers 1 to 4, side 2
    ui::Label& Label10;  // "Scores:"
    std::array<ui::TextBox*, 10> TxtScore1{};
    std::array<ui::TextBox*, 10> TxtScore2{};
    ui::Label& Label11;  // hole numbers 5 to 9, side 1
    ui::Label& Label12;  // hole numbers 5 to 9, side 2
    ui::Label& Label13;  // "Courses:"
    ui::ComboBox& CmbCourses;
    ui::CommandButton& CmdAdd;
    ui::CommandButton& CmdUpdate;
    ui::CommandButton& CmdDelete;
    ui::CommandButton& CmdClear;
    ui::CommandButton& CmdExit;

    // Fills both player lists (New mode) and the course box with every course's Name in
    // ID order; no course is chosen.
    void Form_Load() override;

    // Refills list n (1 or 2) with the Names (all 30 characters) of the players eligible in
    // the current mode whose names begin with the prefix (letter case does not count).
    void FillPlayerList(const std::string& prefix, int n);
    void FillPlayerLists();  // both, with every player of the mode
    // The checks before a match is stored, in order: course, player 1, his scores, player
    // 2 (or the "No Opponent" question), his scores, the same player twice, the stored
    // links, then a team for each substitute from the substitute window. The first that
    // fails shows its message, sets the focus and gives nullopt; nothing is written.
    std::optional<Match> ValidateMatch();
    // Empties both sides, refills both lists and gives TxtName1 the focus. The course box
    // keeps its text.
    void ResetMatchEntry();
    // After the records changed behind the window (an undo or redo): both sides empty,
    // both lists and the course box filled anew; the focus stays where it is.
    void Refill();
    // Highlights in each list the last listed player of the given team (0: none).
    void PreselectTeamMates(int16_t team1, int16_t team2);
    // Shows side s's stored match, if any, unless its hole box 1 holds a score already.
    void RecallMatch(int s);

    // Event procedures. Side or list number n / s is 1 or 2.
    void LstPlayers_DblClick(int n);
    void LstPlayers_KeyPress(int n, int& ch);
    void TxtName_KeyPress(int n, int& ch);
    void TxtName_LostFocus(int n);
    void TxtLxScore_GotFocus(int s);
    void TxtLxScore_KeyPress(int s, int& ch);
    void TxtLxScore_LostFocus(int s);
    void TxtScore_LostFocus(int s, int hole);
    void TxtTotal_GotFocus(int s);
    void TxtTotal_LostFocus(int s);
    void CmbCourses_KeyPress(int& ch);
    void OptAdd_Click();
    void OptUpdate_Click();
    void CmdAdd_Click();
    void CmdUpdate_Click();
    void CmdDelete_Click();
    void CmdClear_Click();
    void CmdReset_Click();
    void CmdExit_Click();

private:
    std::string matchNotice(const Match& m) const;  // what the notices call the match
    struct Side {
        ui::TextBox* name;
        ui::TextBox* lxScore;
        ui::TextBox* total;
        std::array<ui::TextBox*, 10>* holes;
        ui::ListBox* list;
        double* rejectedTotal;
    };
    Side side(int s);
    // The event procedures of side n's boxes and list.
    ui::Events nameEvents(int n);
    ui::Events lxScoreEvents(int s);
    ui::Events totalEvents(int s);
    ui::Events listEvents(int n);
    ui::Events scoreEvents(int s, int hole);
    void emptyScores(int s);
    void emptyMatchEntry();  // both sides empty, both lists filled anew
    void emptySide(int s);
    void showScores(int s, const std::array<int16_t, kHoles>& holes);
    // The score check of side s with its message and focus; the values to store, or
    // nullopt when it failed.
    std::optional<std::array<int16_t, kHoles>> scoreCheckPasses(int s);
    // Asks the substitute window for side s's team; nullopt (with a message) when it was
    // closed without a choice.
    std::optional<int16_t> substituteTeam(int s, int16_t playerId);
    void setButtons(bool add, bool update, bool remove);
    // A message box, once the event's read of the league file has ended.
    int ask(std::string_view text, int buttons = ui::kOkOnly, std::string_view title = {});

    // The steps of ValidateMatch, in its order; each gives false once it has refused.
    bool checkCourse(Match& m);
    bool checkPlayerOne(Match& m);
    // Player two with his scores, or none when the user says player one had no opponent.
    bool checkOpponent(Match& m);
    bool linksAllowStoring(const Match& m);
    bool chooseSubstituteTeams(Match& m);
    // Side s's player as named in its box; false, with nothing shown, when there is none.
    bool readPlayer(int s, CardSide& card);
    bool readScores(int s, CardSide& card);  // false when the score check refused them
    // Shows the message and gives the focus to the control, if any; false.
    bool refuse(std::string_view message, ui::Control* focus = nullptr);

    db::League& league_;
    RoundEntryState& state_;
    // Per side (1, 2): whether keys typed after the jump from the name box still belong to
    // the name.
    std::array<NameTail, 3> nameTail_{};
};

}  // namespace ludrix
