#!/usr/bin/env python3
"""The cells of a tmux screen as `capture-pane -p -e` gives it, with their attributes.

    cells.py at ROW COL [COUNT]   one line per cell: its character, then fg=, bg= and the
                                  attributes it has (bold dim underline reverse acs)
    cells.py find TEXT            the row and column where TEXT first shows, or nothing

Rows and columns count from 0. Colours are as tmux names them: a number 0-255, or "d"
for the terminal's default.
"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse(screen):
    rows = []
    state = {"fg": "d", "bg": "d", "bold": False, "dim": False, "underline": False,
             "reverse": False, "acs": False}
    for line in screen.split("\n"):
        row, i = [], 0
        while i < len(line):
            m = SGR.match(line, i)
            if m:
                apply(state, [int(p) if p else 0 for p in re.split("[;:]", m.group(1))])
                i = m.end()
                continue
            ch = line[i]
            i += 1
            if ch == "\x0e":
                state["acs"] = True
            elif ch == "\x0f":
                state["acs"] = False
            elif ch != "\x1b":
                row.append((ch, dict(state)))
        rows.append(row)
    return rows


def apply(state, params):
    k = 0
    while k < len(params):
        p = params[k]
        if p == 0:
            state.update(fg="d", bg="d", bold=False, dim=False, underline=False, reverse=False)
        elif p in (1, 2, 4, 7):
            state[{1: "bold", 2: "dim", 4: "underline", 7: "reverse"}[p]] = True
        elif p == 22:
            state.update(bold=False, dim=False)
        elif p in (24, 27):
            state[{24: "underline", 27: "reverse"}[p]] = False
        elif 30 <= p <= 37 or 90 <= p <= 97:
            state["fg"] = str(p - 30 if p < 90 else p - 82)
        elif 40 <= p <= 47 or 100 <= p <= 107:
            state["bg"] = str(p - 40 if p < 100 else p - 92)
        elif p in (38, 48) and k + 2 < len(params) and params[k + 1] == 5:
            state["fg" if p == 38 else "bg"] = str(params[k + 2])
            k += 2
        elif p == 39:
            state["fg"] = "d"
        elif p == 49:
            state["bg"] = "d"
        k += 1


def describe(cell):
    ch, s = cell
    flags = [f for f in ("bold", "dim", "underline", "reverse", "acs") if s[f]]
    return " ".join([repr(ch), "fg=" + s["fg"], "bg=" + s["bg"]] + flags)


def main():
    rows = parse(sys.stdin.read())
    if sys.argv[1] == "at":
        r, c = int(sys.argv[2]), int(sys.argv[3])
        n = int(sys.argv[4]) if len(sys.argv) > 4 else 1
        row = rows[r] if r < len(rows) else []
        for cell in row[c:c + n]:
            print(describe(cell))
    elif sys.argv[1] == "find":
        for r, row in enumerate(rows):
            c = "".join(ch for ch, _ in row).find(sys.argv[2])
            if c >= 0:
                print(r, c)
                return


main()
