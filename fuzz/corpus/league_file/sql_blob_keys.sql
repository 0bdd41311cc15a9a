--sql
INSERT INTO Player(ID, Name, Team) VALUES (x'01', x'00ff', x'02'), (2, 'Jones', 1);
INSERT INTO Team(ID, TotalPoints) VALUES (x'0102', x'ff');