#include "round_entry/round_entry_form.h"

#include <cctype>
#include <functional>
#include <set>
#include <unordered_set>

#include "common/numbers.h"
#include "database/name_walk.h"
#include "platform/store.h"
#include "substitutes/substitute_team.h"

namespace ludrix {

namespace {

const std::string kThirtyBlanks(30, ' ');
const std::string kTwoBlanks(2, ' ');

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A name as NameIndex compares it: without trailing blanks, letter case folded.
std::string nameKey(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    std::string key(name.substr(0, n));
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool isLetter(int ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Columns of the hole boxes: holes 1 to 4 on one row, 5 to 9 on the next.
int holeRow(int hole) {
    return hole <= 4 ? 12 : 14;
}
int holeColumn(int first, int hole) {
    return first + 5 * (hole <= 4 ? hole - 1 : hole - 5);
}

}  // namespace

RoundEntryForm::RoundEntryForm(ui::Runtime& rt, db::League& league, RoundEntryState& state)
    : ui::Form(rt, "Round", "Round Entry", 2, 0, 24, 80),
      CmdReset(add<ui::CommandButton>("CmdReset", 1, 1, 3, 8)),
      Label1(add<ui::Label>("Label1", 3, 36, 1, 5)),
      OptAdd(add<ui::OptionButton>("OptAdd", 1, 67, 3, 10)),
      OptUpdate(add<ui::OptionButton>("OptUpdate", 4, 67, 3, 10)),
      Label2(add<ui::Label>("Label2", 8, 2, 1, 8)),
      TxtName1(add<ui::TextBox>("TxtName1", 8, 10, 1, 24)),
      Label3(add<ui::Label>("Label3", 8, 35, 1, 7)),
      TxtName2(add<ui::TextBox>("TxtName2", 8, 43, 1, 24)),
      Label4(add<ui::Label>("Label4", 10, 0, 1, 9)),
      TxtLxScore1(add<ui::TextBox>("TxtLxScore1", 10, 10, 1, 9)),
      Label5(add<ui::Label>("Label5", 10, 20, 1, 8)),
      TxtTotal1(add<ui::TextBox>("TxtTotal1", 10, 29, 1, 5)),
      Label6(add<ui::Label>("Label6", 10, 35, 1, 8)),
      TxtLxScore2(add<ui::TextBox>("TxtLxScore2", 10, 43, 1, 9)),
      Label7(add<ui::Label>("Label7", 10, 55, 1, 7)),
      TxtTotal2(add<ui::TextBox>("TxtTotal2", 10, 62, 1, 5)),
      Label8(add<ui::Label>("Label8", 11, 10, 1, 19)),
      Label9(add<ui::Label>("Label9", 11, 43, 1, 20)),
      Label10(add<ui::Label>("Label10", 12, 2, 1, 8)),
      Label11(add<ui::Label>("Label11", 13, 10, 1, 25)),
      Label12(add<ui::Label>("Label12", 13, 43, 1, 27)),
      Label13(add<ui::Label>("Label13", 16, 12, 1, 9)),
      CmbCourses(add<ui::ComboBox>("CmbCourses", 16, 22, 1, 35)),
      CmdAdd(add<ui::CommandButton>("CmdAdd", 18, 2, 3, 12)),
      CmdUpdate(add<ui::CommandButton>("CmdUpdate", 18, 16, 3, 12)),
      CmdDelete(add<ui::CommandButton>("CmdDelete", 18, 31, 3, 12)),
      CmdClear(add<ui::CommandButton>("CmdClear", 18, 46, 3, 12)),
      CmdExit(add<ui::CommandButton>("CmdExit", 18, 61, 3, 12)),
      league_(league),
      state_(state) {
    LstPlayers[1] = &add<ui::ListBox>("LstPlayers", 1, 10, 6, 25, nullptr, 1);
    LstPlayers[2] = &add<ui::ListBox>("LstPlayers", 1, 42, 6, 24, nullptr, 2);
    for (int hole = 1; hole <= kHoles; ++hole) {
        TxtScore1[hole] = &add<ui::TextBox>("TxtScore1", holeRow(hole), holeColumn(10, hole), 1, 4,
                                            nullptr, hole);
        TxtScore2[hole] = &add<ui::TextBox>("TxtScore2", holeRow(hole), holeColumn(43, hole), 1, 4,
                                            nullptr, hole);
    }

    CmdReset.setCaption("&Reset");
    Label1.setCaption(" VS");
    OptAdd.setCaption("&New");
    OptUpdate.setCaption("&Old");
    Label2.setCaption("Player:");
    Label3.setCaption("Oppos:");
    Label4.setCaption(" LxScore:");
    Label5.setCaption("  Total:");
    Label6.setCaption("LxScore:");
    Label7.setCaption("Total:");
    Label8.setCaption(" 1    2    3    4   ");
    Label9.setCaption(" 1    2    3    4   ");
    Label10.setCaption("Scores:");
    Label11.setCaption(" 5    6    7    8    9");
    Label12.setCaption(" 5    6    7    8    9  ");
    Label13.setCaption("Courses:");
    CmdAdd.setCaption("&Add");
    CmdUpdate.setCaption("&Update");
    CmdDelete.setCaption("&Delete");
    CmdClear.setCaption("&Clear");
    CmdExit.setCaption("E&xit");

    // Tab order: set in rising order, so that each control lands on its own number. The
    // labels fill 14 to 26.
    ui::Control* order[] = {
        &TxtName1, &TxtLxScore1, &TxtTotal1, &TxtName2, &TxtLxScore2, &TxtTotal2, &CmbCourses,
        &CmdAdd,   &CmdUpdate,   &CmdDelete, &CmdClear, &CmdExit,     &OptUpdate, &OptAdd,
        &Label1,   &Label2,      &Label3,    &Label4,   &Label5,      &Label6,    &Label7,
        &Label8,   &Label9,      &Label10,   &Label11,  &Label12,     &Label13};
    int next = 0;
    for (ui::Control* c : order) c->setTabIndex(next++);
    for (int hole = 1; hole <= kHoles; ++hole) TxtScore1[hole]->setTabIndex(next++);
    for (int hole = 1; hole <= kHoles; ++hole) TxtScore2[hole]->setTabIndex(next++);
    CmdReset.setTabIndex(next++);
    LstPlayers[2]->setTabIndex(next++);
    LstPlayers[1]->setTabIndex(next++);
    CmdReset.setTabStop(false);
    LstPlayers[1]->setTabStop(false);
    LstPlayers[2]->setTabStop(false);

    // New is chosen when the window opens, with all three commands enabled: the value is
    // set before the option's Click procedure is attached.
    OptAdd.setValue(true);

    for (int n = 1; n <= 2; ++n) {
        Side sd = side(n);
        sd.list->onDblClick = [this, n] { LstPlayers_DblClick(n); };
        sd.list->onKeyPress = [this, n](int& ch) { LstPlayers_KeyPress(n, ch); };
        sd.name->onKeyPress = [this, n](int& ch) { TxtName_KeyPress(n, ch); };
        sd.name->onLostFocus = [this, n] { TxtName_LostFocus(n); };
        sd.lxScore->onGotFocus = [this, n] { TxtLxScore_GotFocus(n); };
        sd.lxScore->onKeyPress = [this, n](int& ch) { TxtLxScore_KeyPress(n, ch); };
        sd.lxScore->onLostFocus = [this, n] { TxtLxScore_LostFocus(n); };
        sd.total->onGotFocus = [this, n] { TxtTotal_GotFocus(n); };
        sd.total->onLostFocus = [this, n] { TxtTotal_LostFocus(n); };
        (*sd.holes)[kHoles]->onLostFocus = [this, n] { TxtScore_LostFocus(n, kHoles); };
    }
    CmbCourses.onKeyPress = [this](int& ch) { CmbCourses_KeyPress(ch); };
    OptAdd.onClick = [this] { OptAdd_Click(); };
    OptUpdate.onClick = [this] { OptUpdate_Click(); };
    CmdAdd.onClick = [this] { CmdAdd_Click(); };
    CmdUpdate.onClick = [this] { CmdUpdate_Click(); };
    CmdDelete.onClick = [this] { CmdDelete_Click(); };
    CmdClear.onClick = [this] { CmdClear_Click(); };
    CmdReset.onClick = [this] { CmdReset_Click(); };
    CmdExit.onClick = [this] { CmdExit_Click(); };
    wrapEvents(league_.eachEventReads());  // each event's lookups in one read of the file
}

int RoundEntryForm::ask(std::string_view text, int buttons, std::string_view title) {
    league_.beforeWait();  // no read of the league file is held while the user decides
    return runtime().msgBox(text, buttons, title);
}

RoundEntryForm::Side RoundEntryForm::side(int s) {
    if (s == 1)
        return {&TxtName1,  &TxtLxScore1,  &TxtTotal1,
                &TxtScore1, LstPlayers[1], &state_.RejectedTotal1};
    return {&TxtName2, &TxtLxScore2, &TxtTotal2, &TxtScore2, LstPlayers[2], &state_.RejectedTotal2};
}

// ---- opening and the player lists

void RoundEntryForm::Form_Load() {
    const auto read = league_.reading();
    FillPlayerList("", 1);
    FillPlayerList("", 2);
    auto& course = league_.course;
    course.setIndex("IdIndex");
    course.seek(store::Compare::GreaterOrEqual, {0LL});
    while (!course.eof()) {
        course.retrieve();
        CmbCourses.addItem(course.buf.Name.str());
        course.moveNext();
    }
}

void RoundEntryForm::FillPlayerList(const std::string& prefix, int n) {
    const auto read = league_.reading();
    auto& player = league_.player;
    player.buf.Name = "";
    league_.round.setIndex("IdIndex");
    const std::string wanted = upper(prefix);
    ui::ListBox& list = *LstPlayers[n];
    list.clear();
    const bool oldMode = OptUpdate.value();
    const std::set<int16_t> stored = playersWithRounds(league_);
    db::walkPlayerNames(league_, wanted, {"ID"}, [&] {
        const std::string name = player.buf.Name.str();
        const std::string key = upper(name);
        if (!wanted.empty() && key.substr(0, wanted.size()) > wanted) return false;
        if (stored.contains(player.buf.ID) == oldMode && (wanted.empty() || key.starts_with(wanted)))
            list.addItem(name);
        return true;
    });
}

void RoundEntryForm::LstPlayers_DblClick(int n) {
    Side sd = side(n);
    (*sd.holes)[1]->setText("");  // so that the recall looks the player's match up
    sd.name->setText(sd.list->text());
    sd.lxScore->setText("");
    sd.lxScore->setFocus();
}

void RoundEntryForm::LstPlayers_KeyPress(int n, int& ch) {
    if (ch == ui::key::Return && LstPlayers[n]->listIndex() >= 0) LstPlayers_DblClick(n);
}

void RoundEntryForm::TxtName_KeyPress(int n, int& ch) {
    Side sd = side(n);
    std::string prefix = sd.name->text();
    if (isLetter(ch)) prefix += static_cast<char>(ch);
    FillPlayerList(prefix, n);
    if (sd.list->listCount() == 1) {
        sd.name->setText(sd.list->list(0));
        ch = 0;
        sd.lxScore->setFocus();
        nameTail_[n] = NameTail::Jumped;
    }
}

void RoundEntryForm::TxtName_LostFocus(int n) {
    Side sd = side(n);
    const ui::Control* now = activeControl();
    if (sd.name->text() <= kThirtyBlanks && now != nullptr && now->kind() == ui::Kind::TextBox)
        sd.list->setFocus();
}

// ---- the score boxes

void RoundEntryForm::TxtLxScore_GotFocus(int s) {
    RecallMatch(s);
}

void RoundEntryForm::TxtLxScore_KeyPress(int s, int& ch) {
    if (belongsToName(nameTail_[s], ch) || !quickScoreKeyAllowed(ch)) {
        ch = 0;
        return;
    }
    Side sd = side(s);
    if (ch == ui::key::Back || sd.lxScore->text().size() != kHoles - 1) return;

    const std::string nine = sd.lxScore->text() + static_cast<char>(ch);
    const QuickScoreSpread spread = spreadQuickScore(nine);
    for (int hole = 1; hole <= kHoles; ++hole) (*sd.holes)[hole]->setText(spread.holes[hole - 1]);
    ch = 0;
    // The marker goes in before the focus moves: the total box removes it as it gets the
    // focus, and leaving this box with it does not lead to hole 1.
    sd.lxScore->setText(kNineBlanks);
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
    if (now->tabIndex() == next) sd.total->setFocus();
}

void RoundEntryForm::TxtTotal_GotFocus(int s) {
    Side sd = side(s);
    if (sd.lxScore->text() == kNineBlanks) sd.lxScore->setText("");
}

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
    if (CmdAdd.enabled())
        CmdAdd.setFocus();
    else
        CmdUpdate.setFocus();
}

// ---- recalling a stored match

void RoundEntryForm::RecallMatch(int s) {
    const auto read = league_.reading();
    const int o = 3 - s;
    Side mine = side(s), other = side(o);
    if ((*mine.holes)[1]->text() > kTwoBlanks) return;  // a score is there already
    if (!findPlayerByName(league_, mine.name->text())) {
        emptyScores(s);
        return;
    }
    const int16_t playerId = league_.player.buf.ID;
    auto& round = league_.round;
    if (seekRound(league_, playerId)) {
        round.retrieve();
        const db::RoundRecord stored = round.buf;
        showScores(s, stored.Hole);
        mine.lxScore->setText("");
        // The opponent's records are expected (Add and Delete keep them together); should
        // one be missing, the other side is shown empty or without a name.
        if (stored.Opponentid != 0 && seekRound(league_, stored.Opponentid)) {
            round.retrieve();
            showScores(o, round.buf.Hole);
            other.lxScore->setText("");
            other.name->setText(findPlayerById(league_, round.buf.Playerid)
                                    ? league_.player.buf.Name.str()
                                    : std::string());
        } else {
            emptySide(o);
        }
        if (stored.Courseid != 0 && findCourseById(league_, stored.Courseid))
            CmbCourses.setText(league_.course.buf.Name.str());
        return;
    }
    if (other.name->text().empty()) {
        emptyScores(s);
        return;
    }
    if (findPlayerByName(league_, other.name->text()) &&
        seekRound(league_, league_.player.buf.ID)) {
        round.retrieve();
        if (round.buf.Opponentid > 0) emptySide(o);  // he is paired with somebody already
    }
}

// ---- the checks before storing

std::optional<std::array<int16_t, kHoles>> RoundEntryForm::scoreCheckPasses(int s) {
    Side sd = side(s);
    std::array<std::string_view, kHoles> holes;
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
            ask(check.message);
            *sd.rejectedTotal = check.rejectedTotal;
            sd.total->setFocus();
            return std::nullopt;
    }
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

    const auto course = findCourseByName(league_, CmbCourses.text());
    if (!course) {
        ask("You Must Choose A Course");
        CmbCourses.setFocus();
        return std::nullopt;
    }
    m.courseId = *course;

    if (!findPlayerByName(league_, TxtName1.text())) {
        ask("Player One Does Not Exist");
        TxtName1.setFocus();
        return std::nullopt;
    }
    m.one.playerId = league_.player.buf.ID;
    m.one.teamId = league_.player.buf.Team;

    const auto holes1 = scoreCheckPasses(1);
    if (!holes1) return std::nullopt;
    m.one.holes = *holes1;

    if (findPlayerByName(league_, TxtName2.text())) {
        m.two.playerId = league_.player.buf.ID;
        m.two.teamId = league_.player.buf.Team;
        const auto holes2 = scoreCheckPasses(2);
        if (!holes2) return std::nullopt;
        m.two.holes = *holes2;
        if (m.one.playerId == m.two.playerId) {
            ask("A Player is not Allowed to Play against Himself");
            return std::nullopt;
        }
    } else if (ask("This Player Didn't Play AnyOne?", ui::kYesNo | ui::kDefaultButton1,
                                "No Opponent") != ui::kYes) {
        TxtName2.setFocus();
        return std::nullopt;
    }

    // Also without an opponent: a player stored against somebody may not be stored alone,
    // which would leave the other record naming him.
    switch (checkLinks(league_, m.one.playerId, m.two.playerId)) {
        case LinkFault::None:
            break;
        case LinkFault::PlayerOne:
            ask("Link Already Made to Player One.  You Must Delete Before Changing");
            return std::nullopt;
        case LinkFault::PlayerTwo:
            ask("Link Already Made to Player Two.  You Must Delete Before Changing");
            return std::nullopt;
    }

    if (m.one.teamId == 0) {
        const auto team = substituteTeam(1, m.one.playerId);
        if (!team) return std::nullopt;
        m.one.teamId = *team;
    }
    if (m.two.teamId == 0 && m.two.playerId != 0) {
        const auto team = substituteTeam(2, m.two.playerId);
        if (!team) return std::nullopt;
        m.two.teamId = *team;
    }
    return m;
}

// ---- commands

void RoundEntryForm::CmdAdd_Click() {
    const auto m = ValidateMatch();
    if (!m) return;
    try {
        insertMatch(league_, *m);
    } catch (const store::DuplicateKey&) {
        // Reachable by typing a stored player's full name in New mode.
        ask("This Match Is Already Entered.  Choose Old To Change It.");
        return;
    }
    ResetMatchEntry();
    PreselectTeamMates(m->one.teamId, m->two.teamId);
}

void RoundEntryForm::CmdUpdate_Click() {
    const auto m = ValidateMatch();
    if (!m) return;
    updateMatch(league_, *m);  // a player without a stored record is left alone
    ResetMatchEntry();
}

void RoundEntryForm::CmdDelete_Click() {
    if (!findPlayerByName(league_, TxtName1.text())) {
        ResetMatchEntry();
        return;
    }
    const int16_t playerId = league_.player.buf.ID;
    if (!seekRound(league_, playerId)) {
        ask("No Valid Match Selected.");
        ResetMatchEntry();
        return;
    }
    if (ask("Do you Really Want To Delete This Match?",
                         ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes) {
        TxtName1.setFocus();
        return;
    }
    deleteMatch(league_, playerId);
    ResetMatchEntry();
}

void RoundEntryForm::CmdClear_Click() {
    if (ask("Do You Really Want To Clear This Entire Round?",
                         ui::kYesNo | ui::kDefaultButton2, "Double Check") != ui::kYes)
        return;
    clearRound(league_);
    ResetMatchEntry();
}

void RoundEntryForm::CmdReset_Click() {
    ResetMatchEntry();
}

void RoundEntryForm::CmdExit_Click() {
    unload();
}

void RoundEntryForm::ResetMatchEntry() {
    TxtName2.setText("");
    FillPlayerList("", 2);
    emptyScores(2);
    TxtName1.setText("");
    emptyScores(1);
    FillPlayerList("", 1);
    TxtName1.setFocus();
}

// The names (as nameKey gives them) of the players of a team, from a walk of the team's
// part of TeamNameIndex; none for team 0.
std::unordered_set<std::string> RoundEntryForm::namesOnTeam(int16_t team) {
    std::unordered_set<std::string> names;
    if (team == 0) return names;
    auto& player = league_.player;
    player.setIndex("TeamNameIndex");
    player.walkFields({static_cast<long long>(team)}, {"Team", "Name"}, [&] {
        if (player.buf.Team != team) return false;
        names.insert(nameKey(player.buf.Name.view()));
        return true;
    });
    return names;
}

void RoundEntryForm::PreselectTeamMates(int16_t team1, int16_t team2) {
    const auto read = league_.reading();
    ui::ListBox& list1 = *LstPlayers[1];
    league_.player.setIndex("NameIndex");
    if (list1.listCount() == 0) return;
    const db::PlayerRecord kept = league_.player.buf;
    const auto mates1 = namesOnTeam(team1), mates2 = namesOnTeam(team2);
    league_.player.buf = kept;
    int position1 = -1, position2 = -1;
    for (int i = 0; i < list1.listCount(); ++i) {
        if (mates1.empty() && mates2.empty()) break;
        const std::string key = nameKey(list1.list(i));
        if (mates1.contains(key)) position1 = i;
        if (mates2.contains(key)) position2 = i;
    }
    // The Player buffer and cursor as a seek per listed name leaves them: the last player
    // found read, then the last name sought.
    const int last = list1.listCount() - 1;
    int found = last;
    while (found >= 0 && !findPlayerByName(league_, list1.list(found))) --found;
    if (found != last) findPlayerByName(league_, list1.list(last));
    if (position1 >= 0) list1.setListIndex(position1);
    if (position2 >= 0 && position2 < LstPlayers[2]->listCount())
        LstPlayers[2]->setListIndex(position2);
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
    setButtons(false, true, true);
    ResetMatchEntry();
}

}  // namespace ludrix
