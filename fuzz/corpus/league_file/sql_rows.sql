--sql
INSERT INTO Player(ID, Name, Team, Handicap) VALUES (1, 'Smith', 1, 12.5), (2, 'Jones', 1, 8), (3, 'Brown', 2, NULL);
INSERT INTO Team(ID, Name, Player1, Player2, TotalPoints) VALUES (1, 'One', 1, 2, 10.5), (2, 'Two', 3, 0, 3);
INSERT INTO Course(ID, Name) VALUES (1, 'Home');
INSERT INTO Round(Courseid, Playerid, Teamid) VALUES (1, 1, 1);