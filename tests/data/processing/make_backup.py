#!/usr/bin/env python3
"""Writes 1.buf, the backup set the golden run must produce, straight from the record
layouts (offsets in the comments) and the league of src/testing/golden_league.h as it
stands after the double check: rounds still unprocessed, team week fields cleared."""
import struct


def text(s, n):
    return s.encode('ascii')[:n].ljust(n, b' ')


def i16(*v):
    return struct.pack('<%dh' % len(v), *v)


def f64(*v):
    return struct.pack('<%dd' % len(v), *v)


def player(id, name, team, hcap, hist, addr1='', city='', state='', zip='', phone='',
           oldhcap=0, counters=((0,) * 3,) * 6, oldgross=0.0):
    r = b'P' + i16(id) + text(name, 30)                     # 0 type, 1 ID, 3 Name
    r += text(addr1, 30) + text('', 30) + text(city, 20)    # 33 Address1, 63 Address2, 93 City
    r += text(state, 2) + text(zip, 10) + text(phone, 16)   # 113 State, 115 ZipCode, 125 Phone
    r += f64(hcap) + i16(oldhcap)                           # 141 Handicap, 149 OldHcap
    for c in counters:                                      # 151 Eagle ... 181 Other
        r += i16(*c)
    r += f64(oldgross) + f64(*([hist] * 20)) + i16(team)    # 187 OldGross, 195 history, 355 Team
    assert len(r) == 357
    return r


def team(id, name, total):
    # 33 Player1, 35 Player2, 37 Opponent, 39 Net: all cleared; 41 TotalPoints, 49 WeekPoints
    r = b'T' + i16(id) + text(name, 30) + i16(0, 0, 0, 0) + f64(total, 0.0)
    assert len(r) == 57
    return r


def course(id, name, ranks, pars):
    r = b'C' + i16(id) + text(name, 20) + i16(*ranks) + i16(*pars)  # 23 Handicap, 41 Par
    assert len(r) == 59
    return r


def round_(course, pl, tm, opp, holes):
    r = b'R' + i16(course, pl, tm, opp) + i16(*holes)  # 1 Courseid 3 Playerid 5 Teamid 7 Opp
    assert len(r) == 27
    return r


def config():
    # Title, HolePoints, TeamPoints, Bufiles, hcapnumber, hcappercent, HighDrop, LowDrop,
    # HandicapCap (9), LabelLines, LabelColumns, LabelLength, Lines, NoshowPenalty (1)
    r = b'X' + text('Marlowby Golf League', 40) + i16(2, 4, 10, 5, 80, 0, 0, 9, 6, 1, 40, 60, 1)
    assert len(r) == 67
    return r


NO = -999.0
header = text(' 1. Date:12-22-2026  Time:19:30:00', 100)
players = [
    player(1, 'Ann Archer', 1, 8, 8, '12 Elm Street', 'Marlowby', 'MA', '01234',
           '(555) 010-1010', 8, ((0, 0, 0), (0, 0, 0), (1, 2, 0), (0, 3, 1), (0, 0, 0),
                                 (0, 0, 0)), 44.0),
    player(2, 'Bob Baker', 1, 10, 10),
    player(3, 'Cid Cole', 2, 6, 6),
    player(4, 'Dot Dunn', 2, 12, 12),
    player(5, 'Sam Sub', 0, NO, NO),
    player(6, 'Eve Ennis', 3, 4, 4),
    player(7, 'Fred Fox', 3, 9.6, 9.6),
    player(8, 'Gus Gray', 3, NO, NO),
    player(9, 'Hal Hunt', 4, 7, 7),
    player(10, 'Ida Ives', 5, 5, 5),
]
teams = [team(1, 'Aces', 10), team(2, 'Birdies', 8), team(3, 'Condors', 6),
         team(4, 'Drivers', 4), team(5, 'Eagles', 2)]
courses = [course(1, 'Elm Park', (3, 9, 1, 5, 7, 8, 2, 4, 6), (4, 3, 5, 4, 4, 3, 4, 5, 4)),
           course(2, 'Oak Hill', range(1, 10), (4,) * 9)]
rounds = [round_(1, 1, 1, 3, (5, 3, 6, 4, 5, 4, 5, 6, 5)),
          round_(1, 2, 1, 5, (6, 4, 7, 5, 5, 3, 5, 6, 6)),
          round_(1, 3, 2, 1, (4, 4, 5, 5, 4, 3, 5, 6, 4)),
          round_(1, 5, 2, 2, (6, 5, 10, 5, 6, 4, 5, 6, 5)),
          round_(1, 6, 3, 9, (4, 3, 5, 5, 4, 3, 4, 5, 4)),
          round_(1, 7, 3, 0, (5, 4, 6, 5, 5, 4, 5, 6, 5)),
          round_(1, 8, 3, 0, (4, 3, 5, 4, 3, 3, 4, 4, 4)),
          round_(1, 9, 4, 6, (5, 3, 6, 4, 5, 3, 5, 5, 5))]
data = header + b''.join(players + teams + courses + rounds) + config()
assert len(data) == 100 + 10 * 357 + 5 * 57 + 2 * 59 + 8 * 27 + 67
open('1.buf', 'wb').write(data)
