// The floor of the program's start-up: a curses program that opens the league file, reads
// its settings record, draws one screen (a title row, the settings' title, the rest of the
// terminal filled with a pattern in colour) and waits for a key. Run by startup_bench in
// a terminal of its own, as the program is.
#include <curses.h>
#include <sqlite3.h>

#include <clocale>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_floor LEAGUE.mdb\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    sqlite3* db = nullptr;
    std::string title = "?";
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Title FROM Config WHERE RcdType = 'X'", -1, &st, nullptr) !=
        SQLITE_OK)
        return 1;
    if (sqlite3_step(st) == SQLITE_ROW)
        title = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);

    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(1, COLOR_BLACK, COLOR_WHITE);
    init_pair(2, COLOR_WHITE, COLOR_BLUE);
    attron(COLOR_PAIR(2));
    for (int y = 1; y < LINES; ++y) mvhline(y, 0, ACS_CKBOARD, COLS);
    attroff(COLOR_PAIR(2));
    attron(COLOR_PAIR(1));
    mvhline(0, 0, ' ', COLS);
    mvaddstr(0, 1, "Files  Rounds  Generate Reports  Edit/Print Reports  Utilities  Help");
    attroff(COLOR_PAIR(1));
    mvaddstr(LINES / 2, (COLS - static_cast<int>(title.size())) / 2, title.c_str());
    refresh();
    getch();
    endwin();
    sqlite3_close(db);
    return 0;
}
