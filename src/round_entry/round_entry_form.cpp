/*
 * Turns the user's keystrokes, clicks and commands into stored matches. The constructor places the
 * controls and wires their events to procedures that take a side number, 1 or 2, and reach that
 * side's boxes through side(). The boxes themselves hold the match being entered; beyond them only
 * nameTail_ and the refused totals in state_ are kept between events. Add and Update let
 * ValidateMatch turn the boxes into a Match, write it as one undo step, give a notice and reset
 * the window. Player lookups leave their result in the shared league_.player.buf, so it must be
 * read before the next lookup.
 */
#include "round_entry/round_entry_form.h"

#include <cctype>

#include "common/numbers.h"
#include "platform/store.h"
#include "substitutes/substitute_team.h"
#include "undo/steps.h"

namespace ludrix {

namespace {

// Upper bound for a name box that counts as blank: an empty text or one of up to 30 blanks
// compares less or equal, while a text starting with a letter compares greater.
const std::string kThirtyBlanks(30, ' ');
// A hole box counts as filled when its text compares greater than this: "", " " and "  " do not, "
// 4" and "4" do.
const std::string kTwoBlanks(2, ' ');

// A name box's text without its padding blanks.
std::string shownName(const ui::TextBox& box) {
    const std::string& t = box.text();
    // For a text of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the result is empty.
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// Takes the key code as an int and compares ranges, so codes outside the range of a char are
// simply no letters.
bool isLetter(int ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Columns of the hole boxes: holes 1 to 4 on one row, 5 to 9 on the next.
int holeRow(int hole) {
    return hole <= 4 ? 12 : 14;
}
// Boxes stand 5 columns apart and the second row starts again at the first column: hole 7 of side
// 1 is at 10 + 5 * 2 = 20, hole 8 of side 2 at 43 + 5 * 3 = 58.
int holeColumn(int first, int hole) {
    return first + 5 * (hole <= 4 ? hole - 1 : hole - 5);
}

// The tab order: the name, score and total boxes of side 1, then side 2's, the course,
// the commands and the options take 0 to 13, the labels 14 to 26; then the hole boxes of
// side 1 and of side 2 (hole h of side 1 is kScoreTab1 + h), Reset and the two lists.
constexpr int kScoreTab1 = 26, kScoreTab2 = 35;

}  // namespace

// Members are initialized in the order the header declares them, so the controls come before
// league_ and state_. The event helpers called here may therefore only capture this and their
// numbers; the controls and the league are first touched when an event runs.
RoundEntryForm::RoundEntryForm(ui::Runtime& rt, db::League& league, RoundEntryState& state)
    : ui::Form(rt, "Round", "Round Entry", 2, 0, 24, 80),
      CmdReset(add<ui::CommandButton>({"CmdReset", 1, 1, 3, 8, "&Reset", 45},
                                      {.onClick = [this] { CmdReset_Click(); }})),
      Label1(add<ui::Label>({"Label1", 3, 36, 1, 5, " VS", 14})),
      OptAdd(add<ui::OptionButton>({"OptAdd", 1, 67, 3, 10, "&New", 13})),
      OptUpdate(add<ui::OptionButton>({"OptUpdate", 4, 67, 3, 10, "&Old", 12},
                                      {.onClick = [this] { OptUpdate_Click(); }})),
      Label2(add<ui::Label>({"Label2", 8, 2, 1, 8, "Player:", 15})),
      TxtName1(add<ui::TextBox>({"TxtName1", 8, 10, 1, 24, {}, 0}, nameEvents(1))),
      Label3(add<ui::Label>({"Label3", 8, 35, 1, 7, "Oppos:", 16})),
      TxtName2(add<ui::TextBox>({"TxtName2", 8, 43, 1, 24, {}, 3}, nameEvents(2))),
      Label4(add<ui::Label>({"Label4", 10, 0, 1, 9, " LxScore:", 17})),
      TxtLxScore1(add<ui::TextBox>({"TxtLxScore1", 10, 10, 1, 9, {}, 1}, lxScoreEvents(1))),
      Label5(add<ui::Label>({"Label5", 10, 20, 1, 8, "  Total:", 18})),
      TxtTotal1(add<ui::TextBox>({"TxtTotal1", 10, 29, 1, 5, {}, 2}, totalEvents(1))),
      Label6(add<ui::Label>({"Label6", 10, 35, 1, 8, "LxScore:", 19})),
      TxtLxScore2(add<ui::TextBox>({"TxtLxScore2", 10, 43, 1, 9, {}, 4}, lxScoreEvents(2))),
      Label7(add<ui::Label>({"Label7", 10, 55, 1, 7, "Total:", 20})),
      TxtTotal2(add<ui::TextBox>({"TxtTotal2", 10, 62, 1, 5, {}, 5}, totalEvents(2))),
      Label8(add<ui::Label>({"Label8", 11, 10, 1, 19, " 1    2    3    4   ", 21})),
      Label9(add<ui::Label>({"Label9", 11, 43, 1, 20, " 1    2    3    4   ", 22})),
      Label10(add<ui::Label>({"Label10", 12, 2, 1, 8, "Scores:", 23})),
      Label11(add<ui::Label>({"Label11", 13, 10, 1, 25, " 5    6    7    8    9", 24})),
      Label12(add<ui::Label>({"Label12", 13, 43, 1, 27, " 5    6    7    8    9  ", 25})),
      Label13(add<ui::Label>({"Label13", 16, 12, 1, 9, "Courses:", 26})),
      CmbCourses(add<ui::ComboBox>({"CmbCourses", 16, 22, 1, 35, {}, 6},
                                   {.onKeyPress = [this](int& ch) { CmbCourses_KeyPress(ch); }})),
      CmdAdd(add<ui::CommandButton>({"CmdAdd", 18, 2, 3, 12, "&Add", 7},
                                    {.onClick = [this] { CmdAdd_Click(); }})),
      CmdUpdate(add<ui::CommandButton>({"CmdUpdate", 18, 16, 3, 12, "&Update", 8},
                                       {.onClick = [this] { CmdUpdate_Click(); }})),
      CmdDelete(add<ui::CommandButton>({"CmdDelete", 18, 31, 3, 12, "&Delete", 9},
                                       {.onClick = [this] { CmdDelete_Click(); }})),
      CmdClear(add<ui::CommandButton>({"CmdClear", 18, 46, 3, 12, "&Clear", 10},
                                      {.onClick = [this] { CmdClear_Click(); }})),
      CmdExit(add<ui::CommandButton>({"CmdExit", 18, 61, 3, 12, "E&xit", 11},
                                     {.onClick = [this] { CmdExit_Click(); }})),
      league_(league),
      state_(state) {
    LstPlayers[1] = &add<ui::ListBox>({"LstPlayers", 1, 10, 6, 25, {}, 47, 1}, listEvents(1));
    LstPlayers[2] = &add<ui::ListBox>({"LstPlayers", 1, 42, 6, 24, {}, 46, 2}, listEvents(2));
    for (int hole = 1; hole <= kHoles; ++hole) {
        // The nine boxes of a side share one name and are told apart by the last value, their
        // index. Tab indexes run from 27 to 35 for side 1 and from 36 to 44 for side 2, without a
        // gap; TxtScore_LostFocus depends on that.
        TxtScore1[hole] = &add<ui::TextBox>(
            {"TxtScore1", holeRow(hole), holeColumn(10, hole), 1, 4, {}, kScoreTab1 + hole, hole},
            scoreEvents(1, hole));
        TxtScore2[hole] = &add<ui::TextBox>(
            {"TxtScore2", holeRow(hole), holeColumn(43, hole), 1, 4, {}, kScoreTab2 + hole, hole},
            scoreEvents(2, hole));
    }
    // Reset and the lists have the tab indexes 45 to 47, behind the last hole box. Because Tab
    // skips them, it wraps from side 2's hole 9 (44) to index 0, which TxtScore_LostFocus checks
    // for.
    CmdReset.setTabStop(false);
    LstPlayers[1]->setTabStop(false);
    LstPlayers[2]->setTabStop(false);

    // New is chosen when the window opens, with all three commands enabled: the value is
    // set before the option's Click procedure is attached.
    OptAdd.setValue(true);
    OptAdd.onClick = [this] { OptAdd_Click(); };
    wrapEvents(league_.eachEventReads());  // each event's lookups in one read of the file
}

int RoundEntryForm::ask(std::string_view text, int buttons, std::string_view title) {
    league_.beforeWait();  // no read of the league file is held while the user decides
    return runtime().msgBox(text, buttons, title);
}

ui::Events RoundEntryForm::nameEvents(int n) {
    // The number is captured by value because the helper has long returned when the event comes.
    // The key is passed by reference so that a procedure can drop it by setting it to 0.
    return {.onLostFocus = [this, n] { TxtName_LostFocus(n); },
            .onKeyPress = [this, n](int& ch) { TxtName_KeyPress(n, ch); }};
}

ui::Events RoundEntryForm::lxScoreEvents(int s) {
    return {.onGotFocus = [this, s] { TxtLxScore_GotFocus(s); },
            .onLostFocus = [this, s] { TxtLxScore_LostFocus(s); },
            .onKeyPress = [this, s](int& ch) { TxtLxScore_KeyPress(s, ch); }};
}

ui::Events RoundEntryForm::totalEvents(int s) {
    return {.onGotFocus = [this, s] { TxtTotal_GotFocus(s); },
            .onLostFocus = [this, s] { TxtTotal_LostFocus(s); }};
}

ui::Events RoundEntryForm::listEvents(int n) {
    return {.onDblClick = [this, n] { LstPlayers_DblClick(n); },
            .onKeyPress = [this, n](int& ch) { LstPlayers_KeyPress(n, ch); }};
}

// Only leaving the last hole box of a side has a procedure of its own.
ui::Events RoundEntryForm::scoreEvents(int s, int hole) {
    // An empty set of events leaves holes 1 to 8 to the normal tab order.
    if (hole != kHoles) return {};
    return {.onLostFocus = [this, s] { TxtScore_LostFocus(s, kHoles); }};
}

// Gathers pointers to one side's controls and its refused total, so that the procedures need no
// code per side. Any number other than 1 gives side 2.
RoundEntryForm::Side RoundEntryForm::side(int s) {
    if (s == 1)
        return {&TxtName1,  &TxtLxScore1,  &TxtTotal1,
                &TxtScore1, LstPlayers[1], &state_.RejectedTotal1};
    return {&TxtName2, &TxtLxScore2, &TxtTotal2, &TxtScore2, LstPlayers[2], &state_.RejectedTotal2};
}

// ---- opening and the player lists

void RoundEntryForm::Form_Load() {
    // One read spans the players and the courses; FillPlayerLists takes its own inside it.
    const auto read = league_.reading();
    FillPlayerLists();
    for (const std::string& name : courseNamesFromZero(league_)) CmbCourses.addItem(name);
}

void RoundEntryForm::FillPlayerList(const std::string& prefix, int n) {
    const auto read = league_.reading();
    // The mode is taken from the Old option at each call, so a refill after a mode switch lists
    // the right players without a separate mode field.
    LstPlayers[n]->setItems(playerNamesForEntry(league_, prefix, OptUpdate.value()));
}

// Both lists hold every player of the mode: one walk of the names serves them.
void RoundEntryForm::FillPlayerLists() {
    const auto read = league_.reading();
    std::vector<std::string> names = playerNamesForEntry(league_, "", OptUpdate.value());
    // The first list gets a copy, because the names are still needed for the second, which may
    // take them over.
    LstPlayers[1]->setItems(names);
    LstPlayers[2]->setItems(std::move(names));
}

void RoundEntryForm::LstPlayers_DblClick(int n) {
    Side sd = side(n);
    (*sd.holes)[1]->setText("");  // so that the recall looks the player's match up
    sd.name->setText(sd.list->text());
    sd.lxScore->setText("");
    // Getting the focus makes TxtLxScore_GotFocus recall the player's match, so the name and the
    // emptied hole 1 must be in place before this line.
    sd.lxScore->setFocus();
}

void RoundEntryForm::LstPlayers_KeyPress(int n, int& ch) {
    if (ch == ui::key::Return && LstPlayers[n]->listIndex() >= 0) LstPlayers_DblClick(n);
}

// Runs before the key reaches the box, so the text still lacks it and a letter is added for the
// lookup. With "sm" in the box and "y" typed, the prefix is "smy"; if only Smythe Ann is left, her
// full name goes into the box and the cursor moves on. Other keys, such as Backspace, look up the
// text as it was.
void RoundEntryForm::TxtName_KeyPress(int n, int& ch) {
    Side sd = side(n);
    std::string prefix = sd.name->text();
    if (isLetter(ch)) prefix += static_cast<char>(ch);
    FillPlayerList(prefix, n);
    if (sd.list->listCount() == 1) {
        sd.name->setText(sd.list->list(0));
        // The full name is already in the box, so the letter that completed the choice must not be
        // typed as well.
        ch = 0;
        sd.lxScore->setFocus();
        // The user may go on typing the name after the jump. With Adams Al found by "A", the
        // remaining "dams Al" then arrives at the quick-score box, where TxtLxScore_KeyPress drops
        // it.
        nameTail_[n] = NameTail::Jumped;
    }
}

void RoundEntryForm::TxtName_LostFocus(int n) {
    Side sd = side(n);
    // The active control is already the one the focus went to. Only another text box sends the
    // user to the list; commands, options and the course box stay reachable with a blank name.
    const ui::Control* now = activeControl();
    if (sd.name->text() <= kThirtyBlanks && now != nullptr && now->kind() == ui::Kind::TextBox)
        sd.list->setFocus();
}

// ---- the score boxes

void RoundEntryForm::TxtLxScore_GotFocus(int s) {
    RecallMatch(s);
}

void RoundEntryForm::TxtLxScore_KeyPress(int s, int& ch) {
    // belongsToName is asked first, so it sees each key that arrives here, also those that
    // quickScoreKeyAllowed would refuse.
    if (belongsToName(nameTail_[s], ch) || !quickScoreKeyAllowed(ch)) {
        ch = 0;
        return;
    }
    Side sd = side(s);
    // The text does not hold the new key yet, so 8 characters mean that this key is the ninth.
    // Earlier keys, and Backspace at any length, go to the box as usual.
    if (ch == ui::key::Back || sd.lxScore->text().size() != kHoles - 1) return;

    // "45346 54" with "3" as the ninth key gives "45346 543": hole 6 gets the blank and the focus,
    // and the other holes get their digits.
    const std::string nine = sd.lxScore->text() + static_cast<char>(ch);
    const QuickScoreSpread spread = spreadQuickScore(nine);
    for (int hole = 1; hole <= kHoles; ++hole) (*sd.holes)[hole]->setText(spread.holes[hole - 1]);
    ch = 0;
    // The marker goes in before the focus moves: the total box removes it as it gets the
    // focus, and leaving this box with it does not lead to hole 1.
    sd.lxScore->setText(kNineBlanks);
    // 0 means that no hole needs attention, so the user goes straight to the total. An earlier
    // total is emptied first, since it was not typed for these scores.
    if (spread.focusHole != 0) {
        (*sd.holes)[spread.focusHole]->setFocus();
    } else {
        sd.total->setText("");
        sd.total->setFocus();
    }
}

void RoundEntryForm::TxtLxScore_LostFocus(int s) {
    nameTail_[s] = NameTail::None;  // the name is behind the user now
    Side sd = side(s);
    const ui::Control* now = activeControl();
    // An empty box or one with fewer than nine blanks compares less than the marker; the marker
    // itself and typed digits do not. The next tab index is the side's total (1 to 2, or 4 to 5),
    // so leaving an unused quick-score box for the total leads to hole 1 instead.
    if (sd.lxScore->text() < kNineBlanks && now != nullptr &&
        now->tabIndex() == sd.lxScore->tabIndex() + 1)
        (*sd.holes)[1]->setFocus();
}

void RoundEntryForm::TxtScore_LostFocus(int s, int hole) {
    if (hole != kHoles) return;
    const ui::Control* now = activeControl();
    if (now == nullptr) return;
    Side sd = side(s);
    // After the last hole of a side the cursor goes to that side's total: for side 1 the
    // next box is side 2's first hole, for side 2 the tab order wraps round to the start.
    const int next = s == 1 ? (*sd.holes)[kHoles]->tabIndex() + 1 : 0;
    // Side 1's hole 9 has index 35, so the box to catch is 36, side 2's hole 1. Any other target
    // keeps the focus.
    if (now->tabIndex() == next) sd.total->setFocus();
}

void RoundEntryForm::TxtTotal_GotFocus(int s) {
    Side sd = side(s);
    if (sd.lxScore->text() == kNineBlanks) sd.lxScore->setText("");
}

// The refused total is used up once it has led back to hole 1, so the next time the box can be
// left. A changed total keeps the stored value. 0 stands for no refused total and must not match,
// hence the test for more than 0.
void RoundEntryForm::TxtTotal_LostFocus(int s) {
    Side sd = side(s);
    // A refused total left unchanged means a hole score is wrong: back to the holes.
    if (*sd.rejectedTotal > 0 && *sd.rejectedTotal == val(sd.total->text())) {
        (*sd.holes)[1]->setFocus();
        *sd.rejectedTotal = 0;
    }
}

void RoundEntryForm::emptyScores(int s) {
    Side sd = side(s);
    sd.lxScore->setText("");
    sd.total->setText("");
    for (int hole = 1; hole <= kHoles; ++hole) (*sd.holes)[hole]->setText("");
}

void RoundEntryForm::emptySide(int s) {
    emptyScores(s);
    side(s).name->setText("");
}

// The total is not read from the record but added up from the holes, in an int because nine 16-bit
// scores can exceed 16 bits. str puts a blank before the number, as in " 4", which RecallMatch
// still counts as a score.
void RoundEntryForm::showScores(int s, const std::array<int16_t, kHoles>& holes) {
    Side sd = side(s);
    int sum = 0;
    for (int hole = 1; hole <= kHoles; ++hole) {
        (*sd.holes)[hole]->setText(str(holes[hole - 1]));
        sum += holes[hole - 1];
    }
    sd.total->setText(str(sum));
}

void RoundEntryForm::CmbCourses_KeyPress(int& ch) {
    if (ch != ui::key::Return) return;
    // Old mode disables Add, so Enter leads to Update there. Right after opening all commands are
    // enabled and Enter leads to Add.
    if (CmdAdd.enabled())
        CmdAdd.setFocus();
    else
        CmdUpdate.setFocus();
}

// ---- recalling a stored match

void RoundEntryForm::RecallMatch(int s) {
    const auto read = league_.reading();
    // Gives the other side: 3 - 1 = 2 and 3 - 2 = 1.
    const int o = 3 - s;
    Side mine = side(s), other = side(o);
    // Without this return, coming back to the quick-score box would replace scores being edited
    // with the stored ones.
    if ((*mine.holes)[1]->text() > kTwoBlanks) return;  // a score is there already
    if (!findPlayerByName(league_, mine.name->text())) {
        emptyScores(s);
        return;
    }
    // Uses the ID that findPlayerByName has just left in the shared buffer; no other lookup may
    // come between.
    if (const auto stored = storedMatch(league_, league_.player.buf.ID)) {
        showScores(s, stored->holes);
        mine.lxScore->setText("");
        // The opponent's records are expected (Add and Delete keep them together); should
        // one be missing, the other side is shown empty or without a name.
        if (stored->opponent) {
            showScores(o, stored->opponent->holes);
            other.lxScore->setText("");
            other.name->setText(stored->opponent->name);
        } else {
            emptySide(o);
        }
        if (stored->courseName) CmbCourses.setText(*stored->courseName);
        return;
    }
    // From here on the player has no stored match. With no opponent named, leftover scores are
    // taken to belong to somebody else and go. With one named, this side's scores stay.
    if (other.name->text().empty()) {
        emptyScores(s);
        return;
    }
    // A named opponent who is already paired cannot be the opponent of a player without a record,
    // so his side is emptied.
    if (pairedWithSomebody(league_, other.name->text())) emptySide(o);
}

// ---- the checks before storing

std::optional<std::array<int16_t, kHoles>> RoundEntryForm::scoreCheckPasses(int s) {
    Side sd = side(s);
    std::array<std::string_view, kHoles> holes;
    // The views borrow the text of the boxes, so no box may be changed until checkScores has
    // returned.
    for (int hole = 1; hole <= kHoles; ++hole) holes[hole - 1] = (*sd.holes)[hole]->text();
    const ScoreCheck check = checkScores(s, holes, sd.total->text());
    switch (check.fault) {
        case ScoreCheck::Fault::None:
            return check.holes;
        case ScoreCheck::Fault::InvalidHole:
        case ScoreCheck::Fault::HoleTooLarge:
            ask(check.message);
            (*sd.holes)[check.hole]->setFocus();
            return std::nullopt;
        case ScoreCheck::Fault::TotalMismatch:
            // The refused total is kept for TxtTotal_LostFocus: with holes adding up to 41 and a
            // total of 40, 40 is remembered and the total gets the focus. Leaving it at 40 then
            // leads to hole 1.
            ask(check.message);
            *sd.rejectedTotal = check.rejectedTotal;
            sd.total->setFocus();
            return std::nullopt;
    }
    // Reached only by a fault value outside the cases above.
    return std::nullopt;
}

std::optional<int16_t> RoundEntryForm::substituteTeam(int s, int16_t playerId) {
    league_.beforeWait();  // the substitute window waits for the user
    auto team = chooseSubstituteTeam(runtime(), league_, playerId);
    if (!team) {
        ask(std::string("No Team Was Chosen For Player ") + (s == 1 ? "One" : "Two") +
                         ".  Nothing Was Stored.");
        side(s).name->setFocus();
    }
    return team;
}

std::optional<Match> RoundEntryForm::ValidateMatch() {
    Match m;  // the teams start at 0
    // && stops at the first refusal, so one message appears at a time. The order matters: the link
    // check needs both player IDs, and the substitute teams come last so that the user chooses
    // them only for a match that has passed everything else.
    if (checkCourse(m) && checkPlayerOne(m) && checkOpponent(m) && linksAllowStoring(m) &&
        chooseSubstituteTeams(m))
        return m;
    return std::nullopt;
}

bool RoundEntryForm::refuse(std::string_view message, ui::Control* focus) {
    ask(message);
    if (focus != nullptr) focus->setFocus();
    return false;
}

bool RoundEntryForm::readPlayer(int s, CardSide& card) {
    if (!findPlayerByName(league_, side(s).name->text())) return false;
    // Copied at once, because reading the other player overwrites the shared buffer. A team of 0
    // marks a substitute, whose team chooseSubstituteTeams fills in later.
    card.playerId = league_.player.buf.ID;
    card.teamId = league_.player.buf.Team;
    return true;
}

bool RoundEntryForm::readScores(int s, CardSide& card) {
    const auto holes = scoreCheckPasses(s);
    if (!holes) return false;
    card.holes = *holes;
    return true;
}

bool RoundEntryForm::checkCourse(Match& m) {
    // The name has to match with its padding blanks: "Oak Hills" typed without them is refused,
    // while an item chosen from the box fits.
    const auto course = findCourseByName(league_, CmbCourses.text());
    if (!course) return refuse("You Must Choose A Course", &CmbCourses);
    m.courseId = *course;
    return true;
}

bool RoundEntryForm::checkPlayerOne(Match& m) {
    if (!readPlayer(1, m.one)) return refuse("Player One Does Not Exist", &TxtName1);
    return readScores(1, m.one);
}

bool RoundEntryForm::checkOpponent(Match& m) {
    if (!readPlayer(2, m.two)) {
        const int answer = ask("This Player Didn't Play AnyOne?",
                                            ui::kYesNo | ui::kDefaultButton1, "No Opponent");
        // Yes leaves playerId of side 2 at 0, which the later steps take as no opponent. Its
        // scores are not checked, whatever the boxes hold.
        if (answer == ui::kYes) return true;
        TxtName2.setFocus();
        return false;
    }
    if (!readScores(2, m.two)) return false;
    // Compares the IDs and not the texts, because "smith john" and "Smith John" find the same
    // player.
    if (m.one.playerId == m.two.playerId)
        return refuse("A Player is not Allowed to Play against Himself");
    return true;
}

// Also without an opponent: a player stored against somebody may not be stored alone,
// which would leave the other record naming him.
bool RoundEntryForm::linksAllowStoring(const Match& m) {
    // Two players already stored against each other pass, since Update needs that. Adding the same
    // match again is caught later, as a duplicate key in CmdAdd_Click.
    switch (checkLinks(league_, m.one.playerId, m.two.playerId)) {
        case LinkFault::PlayerOne:
            return refuse("Link Already Made to Player One.  You Must Delete Before Changing");
        case LinkFault::PlayerTwo:
            return refuse("Link Already Made to Player Two.  You Must Delete Before Changing");
        case LinkFault::None:
            break;
    }
    return true;
}

bool RoundEntryForm::chooseSubstituteTeams(Match& m) {
    for (int s = 1; s <= 2; ++s) {
        CardSide& card = s == 1 ? m.one : m.two;
        const bool noPlayer = s == 2 && card.playerId == 0;  // side 2 may have none
        if (card.teamId != 0 || noPlayer) continue;
        const auto team = substituteTeam(s, card.playerId);
        if (!team) return false;
        // The chosen team goes only into this match's card; the Player record keeps team 0, so an
        // update of the match asks again.
        card.teamId = *team;
    }
    return true;
}

// ---- commands

void RoundEntryForm::CmdAdd_Click() {
    const auto m = ValidateMatch();
    if (!m) return;
    try {
        undo::asStep(league_, undo::caption("Add round", TxtName1.text()),
                     [&] { insertMatch(league_, *m); });
    } catch (const store::DuplicateKey&) {
        // Reachable by typing a stored player's full name in New mode.
        ask("This Match Is Already Entered.  Choose Old To Change It.");
        return;
    }
    // The notice reads the name boxes, so it has to be built before ResetMatchEntry empties them.
    runtime().notify(matchNotice(*m) + " added");
    ResetMatchEntry();
    // Must follow the reset, because the positions to highlight are those in the refilled lists.
    // The teams come from the match, so a substitute counts for the team chosen for him.
    PreselectTeamMates(m->one.teamId, m->two.teamId);
}

// "Match Adams Bob against Clark Dan", or "... against the course" without an opponent.
std::string RoundEntryForm::matchNotice(const Match& m) const {
    // Decides by the ID and not by the box, which may hold an unknown name although the match was
    // stored without an opponent.
    return "Match " + shownName(TxtName1) + " against " +
           (m.two.playerId == 0 ? std::string("the course") : shownName(TxtName2));
}

void RoundEntryForm::CmdUpdate_Click() {
    const auto m = ValidateMatch();
    if (!m) return;
    // A player without a stored record is left alone, and the notice says so.
    const bool updated = undo::asStep(league_, undo::caption("Update round", TxtName1.text()),
                                      [&] { return updateMatch(league_, *m); });
    runtime().notify(matchNotice(*m) +
                     (updated ? " updated" : " not updated: player 1 has no match entered"));
    ResetMatchEntry();
}

void RoundEntryForm::CmdDelete_Click() {
    // An unknown or empty name resets the window without a message.
    if (!findPlayerByName(league_, TxtName1.text())) {
        ResetMatchEntry();
        return;
    }
    // Kept in a local variable, because the shared buffer may hold another player by the time the
    // question is answered and the match is deleted.
    const int16_t playerId = league_.player.buf.ID;
    if (!seekRound(league_, playerId)) {
        ask("No Valid Match Selected.");
        ResetMatchEntry();
        return;
    }
    // No is the default button, so a hasty Enter deletes nothing.
    if (ask("Do you Really Want To Delete This Match?",
                         ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes) {
        TxtName1.setFocus();
        return;
    }
    undo::asStep(league_, undo::caption("Delete round", TxtName1.text()),
                 [&] { deleteMatch(league_, playerId); });
    runtime().notify("Match of " + shownName(TxtName1) + " deleted");
    ResetMatchEntry();
}

void RoundEntryForm::CmdClear_Click() {
    if (ask("Do You Really Want To Clear This Entire Round?",
                         ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes)
        return;
    // The whole clearing is one step, so a single Undo brings every match back.
    undo::asStep(league_, "Clear the round", [&] { clearRound(league_); });
    runtime().notify("Round cleared: every match of the week deleted");
    ResetMatchEntry();
}

void RoundEntryForm::CmdReset_Click() {
    ResetMatchEntry();
}

void RoundEntryForm::CmdExit_Click() {
    unload();
}

void RoundEntryForm::ResetMatchEntry() {
    emptyMatchEntry();
    // The boxes are emptied first: leaving a total box that still showed a refused total would
    // send the focus to hole 1.
    TxtName1.setFocus();
}

void RoundEntryForm::emptyMatchEntry() {
    TxtName2.setText("");
    emptyScores(2);
    TxtName1.setText("");
    emptyScores(1);
    // Refilled on each reset because a command may just have moved players between those with and
    // those without a record.
    FillPlayerLists();
}

void RoundEntryForm::Refill() {
    const auto read = league_.reading();
    emptyMatchEntry();
    // Emptied before filling, or each course would be listed twice.
    CmbCourses.clear();
    for (const std::string& name : courseNamesFromZero(league_)) CmbCourses.addItem(name);
}

void RoundEntryForm::PreselectTeamMates(int16_t team1, int16_t team2) {
    const auto read = league_.reading();
    ui::ListBox& list1 = *LstPlayers[1];
    // Both positions are found in list 1, and position2 is then used in list 2. That fits only
    // while the lists hold the same names, as after FillPlayerLists; the count test below covers a
    // shorter list 2. A negative position means that no team mate is listed.
    const TeamMates mates = findTeamMates(league_, list1.items(), team1, team2);
    if (mates.position1 >= 0) list1.setListIndex(mates.position1);
    if (mates.position2 >= 0 && mates.position2 < LstPlayers[2]->listCount())
        LstPlayers[2]->setListIndex(mates.position2);
}

// ---- modes

void RoundEntryForm::setButtons(bool add, bool update, bool remove) {
    CmdAdd.setEnabled(add);
    CmdUpdate.setEnabled(update);
    CmdDelete.setEnabled(remove);
}

void RoundEntryForm::OptAdd_Click() {
    setButtons(true, false, false);
    ResetMatchEntry();
}

void RoundEntryForm::OptUpdate_Click() {
    // The option already has its new value when Click runs, so the refill inside ResetMatchEntry
    // lists the players with a record.
    setButtons(false, true, true);
    ResetMatchEntry();
}

}  // namespace ludrix
